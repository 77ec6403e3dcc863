// Tables in and out of the current class: a class list read from a spreadsheet or the
// clipboard, and the class's comments written as one table.
#include "appcontext.h"
#include "classlistimportdialog.h"
#include "classoverview.h"
#include "classtableexport.h"
#include "commanditems.h"
#include "commentimportdialog.h"
#include "datamodule.h"
#include "dialogservice.h"
#include "mainform.h"
#include "messagebox.h"
#include "outputfolder.h"
#include "settings.h"
#include "tablesource.h"
#include "writtenfile.h"

#include <QAction>
#include <QMenu>
#include <algorithm>
#include <exception>

namespace tav {

void Tmainform::CreateTableCommands()
{
    m_bjgl_importstudents = MakeAction(
        this, QStringLiteral("m_bjgl_importstudents"), QStringLiteral("导入学生名单(&I)..."),
        QStringLiteral("从 Excel、WPS 表格、CSV 文件或剪贴板导入学生"));
    m_bjgl_importcomments = MakeAction(this, QStringLiteral("m_bjgl_importcomments"),
                                       QStringLiteral("从表格导入评语(&M)..."),
                                       QStringLiteral("把表格中的评语存为本班学生的评语"));
    m_file_exporttable = MakeAction(this, QStringLiteral("m_file_exporttable"),
                                    QStringLiteral("全班评语导出为表格(&T)..."),
                                    QStringLiteral("学号、姓名、评语和字数，每名学生一行"));
    // Beside the commands that add students one by one, and beside the other class outputs.
    const QList<QAction *> classItems = m_bjgl->actions();
    m_bjgl->insertAction(classItems.value(classItems.indexOf(m_bjgl_addstudent) + 1),
                         m_bjgl_importstudents);
    m_bjgl->insertAction(classItems.value(classItems.indexOf(m_bjgl_addstudent) + 1),
                         m_bjgl_importcomments);
    const QList<QAction *> fileItems = m_file->actions();
    m_file->insertAction(fileItems.value(fileItems.indexOf(m_file_pdfclass) + 1),
                         m_file_exporttable);
    for (QAction *a : {m_bjgl_importstudents, m_bjgl_importcomments, m_file_exporttable})
        a->setEnabled(false);
    connect(m_bjgl_importcomments, &QAction::triggered, this,
            &Tmainform::m_bjgl_importcommentsClick);
    connect(m_bjgl_importstudents, &QAction::triggered, this,
            &Tmainform::m_bjgl_importstudentsClick);
    connect(m_file_exporttable, &QAction::triggered, this, &Tmainform::m_file_exporttableClick);
}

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
        imported = dialog.importedCount();
    } catch (const std::exception &e) {
        MessageBox::error(QStringLiteral("读取班级学生失败！") + QString::fromUtf8(e.what()));
        return;
    }
    if (imported == 0)
        return;
    // The new students are in the lists at once; a class without a current student gets its
    // first one.
    if (IsStudentSelected())
        UpdateNavigationCommands();
    else
        EnterClass(CurrentSelection());
}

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
        RTFPY->setModified(false);
    }
    RecountSentenceUse();
}

void Tmainform::m_file_exporttableClick()
{
    if (!IsClassSelected(CurrentSelection()) || !AskToSaveComment())
        return;
    const QString caption = QStringLiteral("全班评语导出为表格");
    QList<TStudentComment> students;
    try {
        Query query(&m_data.Conn);
        students = LoadClassComments(query, CurrentSelection().ClassId,
                                     m_context.options.DefaultStudentSortMode);
    } catch (const std::exception &e) {
        MessageBox::error(QStringLiteral("读取全班评语失败\n") + QString::fromUtf8(e.what()));
        return;
    }
    if (students.isEmpty()) {
        MessageBox::info(QStringLiteral("该班还没有学生，无法导出！"));
        return;
    }
    QString proposed;
    try {
        proposed = ClassTableExport::ProposedFileName(OutputFolder::LastDir(),
                                                      CurrentSelection().ClassName);
    } catch (const std::exception &) {
        // No documents folder to offer: the dialog opens where it likes.
        proposed = ClassTableExport::ProposedFileName(QString(), CurrentSelection().ClassName);
    }
    const QString path = DialogService::getSaveFileName(
        this, caption, proposed, QStringLiteral("Excel 工作簿 (*.xlsx);;CSV 文件（UTF-8） (*.csv)"),
        QStringLiteral(".xlsx"), {QStringLiteral(".csv")});
    if (path.isEmpty())
        return;
    try {
        ClassTableExport::Write(path, CurrentSelection().ClassName, students);
    } catch (const std::exception &e) {
        MessageBox::error(QStringLiteral("全班评语导出为表格失败\n") + QString::fromUtf8(e.what()));
        return;
    }
    OutputFolder::Remember(path);
    WrittenFile::Open(caption, path);
}

} // namespace tav
