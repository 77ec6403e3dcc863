// The comments leave the program: export as a document, printer and page setup, printing the
// current student's comment, and the class's comments as one table.
#include "outputcommands.h"

#include "appcontext.h"
#include "classoverview.h"
#include "classtableexport.h"
#include "commanditems.h"
#include "commentexport.h"
#include "commentprint.h"
#include "datamodule.h"
#include "dialogservice.h"
#include "messagebox.h"
#include "outputfolder.h"
#include "pagelayout.h"
#include "printerplatform.h"
#include "settings.h"
#include "writtenfile.h"

#include <QAction>
#include <QPageSetupDialog>
#include <QPrinter>
#include <stdexcept>

namespace tav {

namespace {

// Each command's failure names that command.
void ShowExportError(const QString &command, const std::exception &e)
{
    // The message joins the command's caption, a line break and the exception's text, shown with
    // the error icon; each export passes its own caption, so the box says which export failed.
    MessageBox::show(command + QStringLiteral("到Word失败\n\r") + QString::fromUtf8(e.what()),
                     QStringLiteral("错误"), MessageBox::Icon::Error);
}

// The same captions serve twice: the error box names the failed export with them, and
// WrittenFile::Open receives them once the file has been written.
const QString kExportStudent = QStringLiteral("导出当前学生评语");
const QString kExportClass = QStringLiteral("导出全班学生评语");

} // namespace

// QObject(window) makes the window the part's parent, so Qt deletes the part together with the
// window.
OutputCommands::OutputCommands(AppContext &context, TRichEdit *editor, QTextEdit *assembly,
                               QWidget *window, Host host)
    : QObject(window), m_context(context), m_data(*context.data), m_editor(editor),
      m_assembly(assembly), m_window(window), m_host(std::move(host))
{
    // The program's printer set is made the current platform before any handler can run; the setup
    // handlers below ask CurrentPrinterPlatform() for counts, indexes and availability while the
    // printer dialog edits ProgramPrinters().
    SetPrinterPlatform(&ProgramPrinters());
    Items &i = m_items;
    // Several commands have both a menu item and a toolbar item; each pair is wired to one handler
    // below, so both run the same code.
    i.m_File_ExportCurrentStudent =
        MakeAction(this, QStringLiteral("m_File_ExportCurrentStudent"),
                   QStringLiteral("导出当前学生评语"), {}, "exportstudent");
    i.m_file_exportcurrentclass = MakeAction(this, QStringLiteral("m_file_exportcurrentclass"),
                                             QStringLiteral("导出全班学生评语"), {}, "exportclass");
    i.m_file_printclass = MakeAction(this, QStringLiteral("m_file_printclass"),
                                     QStringLiteral("打印全班评语(&B)..."), {}, "printer");
    i.m_file_pdfclass = MakeAction(this, QStringLiteral("m_file_pdfclass"),
                                   QStringLiteral("全班评语导出为PDF(&D)..."), {}, "exportclass");
    // The table item gets a status tip of its own and, unlike the others, no icon name.
    i.m_file_exporttable = MakeAction(this, QStringLiteral("m_file_exporttable"),
                                      QStringLiteral("全班评语导出为表格(&T)..."),
                                      QStringLiteral("学号、姓名、评语和字数，每名学生一行"));
    i.m_file_slips = MakeAction(this, QStringLiteral("m_file_slips"),
                                QStringLiteral("评语条与报告册打印(&L)..."), {}, "printer");
    i.m_file_printersetup = MakeAction(this, QStringLiteral("m_file_printersetup"),
                                       QStringLiteral("打印机设置(&S)"), {}, "printer");
    i.m_file_pagesetup = MakeAction(this, QStringLiteral("m_file_pagesetup"),
                                    QStringLiteral("页面设置(&A)"), {}, "pagesetup");
    i.ToolButton_PageSetup = MakeAction(this, QStringLiteral("ToolButton_PageSetup"),
                                        QStringLiteral("页面设置"), {}, "pagesetup");
    i.btnPrint = MakeAction(this, QStringLiteral("btnPrint"), QStringLiteral("打印"),
                            QStringLiteral("打印"), "print");
    i.BitBtn_print = MakeAction(this, QStringLiteral("BitBtn_print"), QStringLiteral("打印"),
                                QStringLiteral("打印"), "print");
    i.btnExportCurrentStudent = MakeAction(this, QStringLiteral("btnExportCurrentStudent"),
                                           QStringLiteral("导出当前学生评语"),
                                           QStringLiteral("导出当前学生评语"), "exportstudent");
    i.btnExportCurrentClass = MakeAction(this, QStringLiteral("btnExportCurrentClass"),
                                         QStringLiteral("导出全班学生评语"),
                                         QStringLiteral("导出全班学生评语"), "exportclass");
    // The table export starts disabled; updateCommands enables it together with the other class
    // commands once a class is selected.
    i.m_file_exporttable->setEnabled(false);

    // run connects each listed action's triggered signal to one member handler; the signal's
    // checked flag is dropped because the handlers take no arguments.
    auto run = [this](std::initializer_list<QAction *> actions, void (OutputCommands::*handler)()) {
        for (QAction *action : actions)
            connect(action, &QAction::triggered, this, handler);
    };
    run({i.m_File_ExportCurrentStudent, i.btnExportCurrentStudent},
        &OutputCommands::btnExportCurrentStudentClick);
    run({i.m_file_exportcurrentclass, i.btnExportCurrentClass},
        &OutputCommands::btnExportCurrentClassClick);
    run({i.m_file_printersetup}, &OutputCommands::m_file_printersetupClick);
    run({i.m_file_pagesetup}, &OutputCommands::m_file_pagesetupClick);
    // The toolbar page-setup button fires the menu item's trigger instead of the handler, so page
    // setup has a single path to its handler.
    connect(i.ToolButton_PageSetup, &QAction::triggered, i.m_file_pagesetup, &QAction::trigger);
    run({i.btnPrint, i.BitBtn_print}, &OutputCommands::BitBtn_printClick);
    run({i.m_file_printclass}, &OutputCommands::m_file_printclassClick);
    run({i.m_file_pdfclass}, &OutputCommands::m_file_pdfclassClick);
    run({i.m_file_slips}, &OutputCommands::m_file_slipsClick);
    run({i.m_file_exporttable}, &OutputCommands::m_file_exporttableClick);
}

// Outputs of the comment in the editor follow studentSelected, and those reading the whole class
// from the store follow classSelected; printer and page setup are not touched here and stay as
// created.
void OutputCommands::updateCommands(const CommandState &state)
{
    const Items &i = m_items;
    SetEnabled(
        {i.btnPrint, i.BitBtn_print, i.btnExportCurrentStudent, i.m_File_ExportCurrentStudent},
        state.studentSelected);
    SetEnabled({i.btnExportCurrentClass, i.m_file_exportcurrentclass, i.m_file_printclass,
                i.m_file_pdfclass, i.m_file_exporttable, i.m_file_slips},
               state.classSelected);
}

// The file receives what the editor holds now, not the stored comment, so unsaved edits are
// exported without a save prompt.
void OutputCommands::btnExportCurrentStudentClick()
{
    const TStudentInfo &current = m_context.selection->current();
    QString path;
    // Naming and writing share one try block, so the written file is opened only when both
    // succeeded.
    try {
        path = CommentExport::StudentFileName(OutputFolder::DefaultDir(), current.ClassName,
                                              current.StudentName);
        CommentExport::WriteFile(path, CommentExport::EditorBytes(m_editor));
    } catch (const std::exception &e) {
        ShowExportError(kExportStudent, e);
        return;
    }
    WrittenFile::Open(kExportStudent, path);
}

// The class's stored comments are read in the teacher's default sort order, put together in the
// hidden assembly editor, then converted and written.
void OutputCommands::btnExportCurrentClassClick()
{
    const TStudentInfo &current = m_context.selection->current();
    Query query(&m_data.Conn);
    QString path;
    try {
        // OpenClassRows returns false when there is nothing to export; the query is closed on each
        // way out of the method: here, after assembling, and in the catch block.
        if (!CommentExport::OpenClassRows(query, current.ClassId,
                                          m_context.options.DefaultStudentSortMode)) {
            query.close();
            MessageBox::show(QStringLiteral("该班没有学生评语，无法导出！"), QStringLiteral("提示"),
                             MessageBox::Icon::Information);
            return;
        }
        // Assembly reads from the still-open query, so it has to come before the close.
        CommentExport::AssembleClass(query, m_assembly);
        query.close();
        path = CommentExport::ClassFileName(OutputFolder::DefaultDir(), current.ClassName);
        // The conversion reports its problem through conversionFailure instead of throwing; the
        // host receives that text every time, empty or not, and the file is still written and
        // opened.
        QString conversionFailure;
        CommentExport::WriteFile(path, CommentExport::ClassBytes(m_assembly,
                                                                 m_context.options.PureTextOnly,
                                                                 &conversionFailure));
        m_host.reportConversionFailure(conversionFailure);
    } catch (const std::exception &e) {
        query.close();
        ShowExportError(kExportClass, e);
        return;
    }
    WrittenFile::Open(kExportClass, path);
}

// The stored settings are read first, so m_context.printer matches storage when the chosen printer
// index is written back with the rest.
void OutputCommands::m_file_printersetupClick()
{
    ReadPrinterSettings(SettingsKey, m_context.printer);
    QtPrinterPlatform &printers = ProgramPrinters();
    // With no printer listed, no dialog opens and nothing is saved.
    if (CurrentPrinterPlatform().printerCount() <= 0) {
        MessageBox::show(QStringLiteral("对不起，您的系统中尚未安装打印机！") +
                             QStringLiteral("系统没有列出任何打印机。"),
                         QStringLiteral("系统信息"), MessageBox::Icon::Error);
        return;
    }
    // Cancelling the dialog saves nothing.
    if (!DialogService::print(&printers.printer(), m_window))
        return;
    // The index of the printer chosen in the dialog is taken from the platform and stored with the
    // other settings.
    m_context.printer.PrinterIndex = CurrentPrinterPlatform().currentPrinterIndex();
    WritePrinterSettings(SettingsKey, m_context.printer);
}

void OutputCommands::m_file_pagesetupClick()
{
    ReadPrinterSettings(SettingsKey, m_context.printer);
    QPrinter page(QPrinter::HighResolution);
    page.setOutputFormat(QPrinter::PdfFormat); // the dialog shows the page, not a printer
    // It opens on the stored paper, orientation and margins, printer or not.
    page.setPageLayout(PageLayoutFor(m_context.printer));
    if (!DialogService::pageSetup(&page, m_window))
        return;
    // The chosen paper, orientation and margins go into m_context.printer first, then to a printer
    // if one is available, and last to storage.
    TakePageLayout(page.pageLayout(), m_context.printer);
    // A printer in use takes the chosen page, so that writing reads it back from there.
    if (CurrentPrinterPlatform().printerAvailable())
        CurrentPrinterPlatform().applyPage(m_context.printer);
    WritePrinterSettings(SettingsKey, m_context.printer);
}

// Prints the editor's current content. A StudentId below 1 means no student is chosen, and then
// nothing happens.
void OutputCommands::BitBtn_printClick()
{
    const TStudentInfo &current = m_context.selection->current();
    if (current.StudentId < 1)
        return;
    // The callback prints the editor with whatever settings and PDF path the shared routine passes
    // in; the proposed PDF name is the class and student name parts joined by a space, e.g. Class
    // 3 and Li give "Class 3 Li.pdf" when FileNamePart leaves them as they are.
    CommentPrint::PrintWithStoredSettings(
        m_context.printer, m_window,
        [this](const TPrinterSettings &settings, const QString &pdfPath) {
            return CommentPrint::Print(m_editor, settings, m_window, pdfPath);
        },
        CommentExport::FileNamePart(current.ClassName) + QLatin1Char(' ') +
            CommentExport::FileNamePart(current.StudentName) + QStringLiteral(".pdf"));
    // Activating the main window afterwards returns focus to it from the print dialogs.
    m_window->activateWindow();
}

void OutputCommands::m_file_exporttableClick()
{
    const TStudentInfo &current = m_context.selection->current();
    // The save prompt comes before loading, so the table reads the stored comments after any save;
    // cancelling it ends the command.
    if (!IsClassSelected(current) || !m_host.askToSaveComment())
        return;
    const QString caption = QStringLiteral("全班评语导出为表格");
    QList<TStudentComment> students;
    try {
        Query query(&m_data.Conn);
        students =
            LoadClassComments(query, current.ClassId, m_context.options.DefaultStudentSortMode);
    } catch (const std::exception &e) {
        MessageBox::error(QStringLiteral("读取全班评语失败\n") + QString::fromUtf8(e.what()));
        return;
    }
    // An empty class ends here, before any file dialog opens.
    if (students.isEmpty()) {
        MessageBox::info(QStringLiteral("该班还没有学生，无法导出！"));
        return;
    }
    QString proposed;
    try {
        // LastDir can throw; the proposal then carries only the class-based name without a folder.
        proposed = ClassTableExport::ProposedFileName(OutputFolder::LastDir(), current.ClassName);
    } catch (const std::exception &) {
        // No documents folder to offer: the dialog opens where it likes.
        proposed = ClassTableExport::ProposedFileName(QString(), current.ClassName);
    }
    const QString path = DialogService::getSaveFileName(
        m_window, caption, proposed,
        QStringLiteral("Excel 工作簿 (*.xlsx);;CSV 文件（UTF-8） (*.csv)"), QStringLiteral(".xlsx"),
        {QStringLiteral(".csv")});
    // A cancelled dialog returns an empty path, which ends the command.
    if (path.isEmpty())
        return;
    try {
        ClassTableExport::Write(path, current.ClassName, students);
    } catch (const std::exception &e) {
        MessageBox::error(QStringLiteral("全班评语导出为表格失败\n") + QString::fromUtf8(e.what()));
        return;
    }
    // Only a written file updates the remembered folder that LastDir offers next time, and is then
    // opened.
    OutputFolder::Remember(path);
    WrittenFile::Open(caption, path);
}

} // namespace tav
