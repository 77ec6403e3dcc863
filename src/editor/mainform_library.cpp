// The library and writing commands as parts of the main window: what they ask of it, and where
// their items go in its menus and toolbars.
#include "appcontext.h"
#include "commanditems.h"
#include "commentpane.h"
#include "librarycommands.h"
#include "mainform.h"
#include "overviewcommands.h"
#include "settings.h"
#include "statuspanel.h"
#include "writingcommands.h"

#include <QAction>
#include <QMenu>
#include <QToolBar>

namespace tav {

void Tmainform::CreateLibraryCommands()
{
    LibraryCommands::Callbacks library;
    library.askToSaveComment = [this] { return m_pane->AskToSaveComment(); };
    library.formattingAllowed = [this] { return m_pane->FormattingAllowed(); };
    library.inCommentAddress = [this](const QString &text) {
        return m_pane->InCommentAddress(text);
    };
    library.insertFromTree = [this](QTreeWidget *tree) { m_writing->InsertFromKeyboard(tree); };
    library.panelsLoaded = [this] {
        ShowSentenceForms();
        m_overview->showSentenceUse();
    };
    library.commentsReplaced = [this] {
        // The editor shows the stored comment again; the counts follow the class's comments.
        if (IsStudentSelected())
            ShowCurrentStudent();
        m_overview->recountSentenceUse();
    };
    library.startProgress = [this](int maximum) { m_status->startProgress(maximum); };
    library.setProgress = [this](int value) { m_status->setProgress(value); };
    library.endProgress = [this] { m_status->endProgress(); };
    m_library = new LibraryCommands(m_context, *m_panels, RTFPY, std::move(library), this);

    WritingCommands::Callbacks writing;
    writing.commentAddress = [this] { return m_pane->CommentAddress(); };
    writing.inCommentAddress = [this](const QString &text) {
        return m_pane->InCommentAddress(text);
    };
    writing.showHint = [this](const QString &hint) { ShowHintInStatusBar(hint); };
    m_writing = new WritingCommands(m_context.options, m_selection, *m_panels, RTFPY,
                                    std::move(writing), this);
}

void Tmainform::PlaceLibraryCommands()
{
    m_select->insertAction(m_select_mode, m_library->compose());
    m_select->insertSeparator(m_select_mode);
    AddItems(tbPY, {m_library->composeButton()});

    // Writing without the mouse: the switch, the category keys and the way back to the editor.
    m_select_mode->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_E));
    m_select_mode->setShortcutContext(Qt::WindowShortcut);
    BtnSwitch->setToolTip(QStringLiteral("评语编辑模式切换（快捷键为:Ctrl+E）"));
    BtnSwitch->setStatusTip(BtnSwitch->toolTip());
    BtnSwitch->setProperty("tavHint", BtnSwitch->toolTip());
    QList<QAction *> items = m_select->actions();
    QAction *after = items.value(items.indexOf(m_select_mode) + 1);
    m_select->insertMenu(after, m_writing->categoryMenu());
    m_select->insertAction(after, m_writing->backToEditor());

    // With the other commands over the whole class, after the overview.
    items = m_select->actions();
    m_select->insertAction(items.value(items.indexOf(m_overview->items().m_select_overview) + 1),
                           m_library->replace());
}

void Tmainform::ShowSentenceForms()
{
    m_panels->ShowSentenceForms(m_context.options.UnifyAddress ? m_pane->CommentAddress()
                                                               : Address::None);
}

} // namespace tav
