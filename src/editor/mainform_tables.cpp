// The class's comments written as one table.
#include "appcontext.h"
#include "classoverview.h"
#include "classtableexport.h"
#include "commanditems.h"
#include "datamodule.h"
#include "dialogservice.h"
#include "mainform.h"
#include "messagebox.h"
#include "outputfolder.h"
#include "settings.h"
#include "writtenfile.h"

#include <QAction>
#include <QMenu>
#include <exception>

namespace tav {

void Tmainform::CreateTableCommands()
{
    m_file_exporttable = MakeAction(this, QStringLiteral("m_file_exporttable"),
                                    QStringLiteral("全班评语导出为表格(&T)..."),
                                    QStringLiteral("学号、姓名、评语和字数，每名学生一行"));
    // Beside the other class outputs.
    const QList<QAction *> fileItems = m_file->actions();
    m_file->insertAction(fileItems.value(fileItems.indexOf(m_file_pdfclass) + 1),
                         m_file_exporttable);
    m_file_exporttable->setEnabled(false);
    connect(m_file_exporttable, &QAction::triggered, this, &Tmainform::m_file_exporttableClick);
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
