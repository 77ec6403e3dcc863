// "起草评语": a first draft of the current student's comment, inserted like any other text.
#include "appcontext.h"
#include "commanditems.h"
#include "datamodule.h"
#include "dialogservice.h"
#include "firstdraftdialog.h"
#include "firstdraftsources.h"
#include "mainform.h"
#include "messagebox.h"

#include <QAction>
#include <QMenu>
#include <QRandomGenerator>
#include <QTextCursor>
#include <QToolBar>
#include <QToolButton>
#include <stdexcept>

namespace tav {

void Tmainform::CreateFirstDraftCommand()
{
    // The menu item does the work. The toolbar button only triggers it, and passes its enabled
    // state on to it, so enabling the button is enough.
    m_select_compose = MakeAction(this, QStringLiteral("m_select_compose"),
                                  QStringLiteral("起草评语(&D)"), {}, "compose");
    m_select_compose->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_D));
    m_select_compose->setShortcutContext(Qt::WindowShortcut);
    // Goes just above the mode switch, with a separator between them.
    m_select->insertAction(m_select_mode, m_select_compose);
    m_select->insertSeparator(m_select_mode);

    BtnCompose = MakeAction(this, QStringLiteral("BtnCompose"), QStringLiteral("起草评语"),
                            QStringLiteral("起草评语 (Ctrl+Shift+D)"), "compose");
    tbPY->addAction(BtnCompose);
    // The button widget gets the same object name as the action, so it can be found by name.
    if (QWidget *button = tbPY->widgetForAction(BtnCompose))
        button->setObjectName(QStringLiteral("BtnCompose"));
    connect(BtnCompose, &QAction::triggered, m_select_compose, &QAction::trigger);
    connect(m_select_compose, &QAction::triggered, this, &Tmainform::m_select_composeClick);
    // The button follows the comment toolbar, which is on while a student is current.
    connect(BtnCompose, &QAction::enabledChanged, m_select_compose, &QAction::setEnabled);
    // Both start disabled until the comment toolbar turns on for a student.
    BtnCompose->setEnabled(false);
    m_select_compose->setEnabled(false);
}

void Tmainform::m_select_composeClick()
{
    // Requires a current student and an editable editor.
    if (!FormattingAllowed())
        return;
    TFirstDraftRequest request;
    // Any std::exception while either source loads shows the error and inserts nothing.
    try {
        Query library(&m_data.ADOConn);
        request.Library = LoadComposerLibrary(library);
        Query comments(&m_data.Conn);
        request.ClassComments = LoadClassmateComments(comments, CurrentSelection().ClassId,
                                                      CurrentSelection().StudentId);
    } catch (const std::exception &e) {
        MessageBox::show(QStringLiteral("对不起！意外错误，无法起草评语。") +
                             QString::fromUtf8(e.what()),
                         QStringLiteral("错误"), MessageBox::Icon::Error);
        return;
    }
    request.StudentName = CurrentSelection().StudentName;
    // The key joins the class and student ids, e.g. class 3 and student 17 give "3/17".
    request.StudentKey =
        QStringLiteral("%1/%2").arg(CurrentSelection().ClassId).arg(CurrentSelection().StudentId);
    request.Present = RTFPY->toPlainText();
    // A fresh seed for each opening of the dialog.
    request.Seed = QRandomGenerator::global()->generate();

    TFirstDraftDialog dialog(request, m_context.firstDraft, this);
    const bool accepted = DialogService::exec(&dialog) == QDialog::Accepted;
    // Focus returns to the editor whether the dialog was accepted or not.
    activateWindow();
    RTFPY->setFocus();
    if (!accepted || dialog.FirstDraftText().isEmpty())
        return;
    // The draft takes the comment's form of address, which may show a hint in the status bar.
    const QString draft = InCommentAddress(dialog.FirstDraftText());
    // One edit block: one undo takes the whole draft out again.
    QTextCursor cursor = RTFPY->textCursor();
    cursor.beginEditBlock();
    // A selection is replaced by the draft.
    cursor.removeSelectedText();
    // The name line starts a line of its own, not the end of what is already written.
    if (!cursor.atBlockStart())
        cursor.insertBlock();
    cursor.insertText(draft);
    cursor.endEditBlock();
    // Leaves the caret after the draft.
    RTFPY->setTextCursor(cursor);
}

} // namespace tav
