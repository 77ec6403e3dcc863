// Tables into the current class: a class list read from a spreadsheet or the clipboard, and
// comments read from a table.
#include "appcontext.h"
#include "classlistimportdialog.h"
#include "classoverview.h"
#include "commanditems.h"
#include "commentimportdialog.h"
#include "datamodule.h"
#include "dialogservice.h"
#include "mainform.h"
#include "messagebox.h"
#include "settings.h"
#include "tablesource.h"

#include <QAction>
#include <QMenu>
#include <algorithm>
#include <exception>

namespace tav {

// Creates the two import actions, disabled to begin with, and connects each one to its handler.
void Tmainform::CreateTableCommands()
{
    m_bjgl_importstudents = MakeAction(
        this, QStringLiteral("m_bjgl_importstudents"), QStringLiteral("导入学生名单(&I)..."),
        QStringLiteral("从 Excel、WPS 表格、CSV 文件或剪贴板导入学生"));
    m_bjgl_importcomments = MakeAction(this, QStringLiteral("m_bjgl_importcomments"),
                                       QStringLiteral("从表格导入评语(&M)..."),
                                       QStringLiteral("把表格中的评语存为本班学生的评语"));
    // Beside the commands that add students one by one.
    const QList<QAction *> classItems = m_bjgl->actions();
    m_bjgl->insertAction(classItems.value(classItems.indexOf(m_bjgl_addstudent) + 1),
                         m_bjgl_importstudents);
    // classItems is the list from before the first insert, so both inserts go in front of the same
    // following item. The order becomes: add student, import students, import comments.
    m_bjgl->insertAction(classItems.value(classItems.indexOf(m_bjgl_addstudent) + 1),
                         m_bjgl_importcomments);
    for (QAction *a : {m_bjgl_importstudents, m_bjgl_importcomments})
        a->setEnabled(false);
    connect(m_bjgl_importcomments, &QAction::triggered, this,
            &Tmainform::m_bjgl_importcommentsClick);
    connect(m_bjgl_importstudents, &QAction::triggered, this,
            &Tmainform::m_bjgl_importstudentsClick);
}

// Needs a selected class and an accepted save prompt, then a chosen table source. The dialog does
// the import and reports how many students it imported.
void Tmainform::m_bjgl_importstudentsClick()
{
    if (!IsClassSelected(CurrentSelection()) || !AskToSaveComment())
        return;
    const QString caption = QStringLiteral("导入学生名单");
    TableSource::Choice choice;
    if (!TableSource::Choose(this, caption, m_context.tableFolder, &choice))
        return;
    int imported = 0;
    try {
        Query query(&m_data.Conn);
        TClassListImportDialog dialog(m_context.theme, choice.sheets, choice.source, query,
                                      CurrentSelection().ClassId, this);
        DialogService::exec(&dialog);
        // The count is taken while the dialog still exists, because the dialog and the query end
        // with the try block.
        imported = dialog.importedCount();
    } catch (const std::exception &e) {
        MessageBox::error(QStringLiteral("读取班级学生失败！") + QString::fromUtf8(e.what()));
        return;
    }
    // With nothing imported, the window is left exactly as it was.
    if (imported == 0)
        return;
    // The new students are in the lists at once; a class without a current student gets its
    // first one.
    if (IsStudentSelected())
        UpdateNavigationCommands();
    else
        EnterClass(CurrentSelection());
}

// Needs a selected class, an accepted save prompt and a chosen table, as the student import does.
// A cancelled dialog, or one that stored no comments, returns with nothing refreshed.
void Tmainform::m_bjgl_importcommentsClick()
{
    if (!IsClassSelected(CurrentSelection()) || !AskToSaveComment())
        return;
    const QString caption = QStringLiteral("从表格导入评语");
    TableSource::Choice choice;
    if (!TableSource::Choose(this, caption, m_context.tableFolder, &choice))
        return;
    bool currentChanged = false;
    try {
        Query query(&m_data.Conn);
        TCommentImportDialog dialog(m_context.theme, choice.sheets, choice.source, query,
                                    m_data.Backups, CurrentSelection().ClassId,
                                    RTFPY->plainTextMode(), m_context.options.pyfont.toQFont(),
                                    this);
        if (DialogService::exec(&dialog) != QDialog::Accepted || dialog.storedCount() == 0)
            return;
        // Checks whether any imported row belongs to the current student; the editor is reloaded
        // only in that case.
        currentChanged = std::any_of(
            dialog.plan().cbegin(), dialog.plan().cend(), [this](const CommentTableRow &row) {
                return row.imported() && row.studentId == CurrentSelection().StudentId;
            });
    } catch (const std::exception &e) {
        MessageBox::error(QStringLiteral("读取本班学生失败！") + QString::fromUtf8(e.what()));
        return;
    }
    // The current student's comment may have come in with the others.
    if (currentChanged && IsStudentSelected()) {
        ShowCurrentStudent();
        // The reloaded comment is the stored one, so the editor is marked unmodified to avoid a
        // needless save prompt.
        RTFPY->setModified(false);
    }
    // The usage counts are rebuilt whenever comments were stored, even if the current student was
    // not among them.
    RecountSentenceUse();
}

} // namespace tav
