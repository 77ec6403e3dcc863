// The comments leave the program: export as a document, printer and page setup, printing.
#include "appcontext.h"
#include "appdir.h"
#include "commentexport.h"
#include "commentprint.h"
#include "datamodule.h"
#include "dialogservice.h"
#include "mainform.h"
#include "messagebox.h"
#include "mytheme.h"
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
    // The message is the command's caption, then a fixed suffix, then the exception's what() text
    // read as UTF-8, so the two export commands differ only in the caption they pass.
    MessageBox::show(command + QStringLiteral("到Word失败\n\r") + QString::fromUtf8(e.what()),
                     QStringLiteral("错误"), MessageBox::Icon::Error);
}

// Each caption is passed both to ShowExportError and to WrittenFile::Open, so a failure and a
// successful open are reported under the same command name.
const QString kExportStudent = QStringLiteral("导出当前学生评语");
const QString kExportClass = QStringLiteral("导出全班学生评语");

} // namespace

// Wires each output command to its handler. In three cases a menu item and a toolbar button share
// one slot, so both run identical code.
void Tmainform::ConnectOutput()
{
    // This must run before any handler can fire: printer setup, page setup and printing all go
    // through CurrentPrinterPlatform(), which this sets to ProgramPrinters().
    SetPrinterPlatform(&ProgramPrinters());
    connect(m_file_search, &QAction::triggered, this, &Tmainform::m_file_searchClick);
    for (QAction *action : {m_File_ExportCurrentStudent, btnExportCurrentStudent})
        connect(action, &QAction::triggered, this, &Tmainform::btnExportCurrentStudentClick);
    for (QAction *action : {m_file_exportcurrentclass, btnExportCurrentClass})
        connect(action, &QAction::triggered, this, &Tmainform::btnExportCurrentClassClick);
    connect(m_file_printersetup, &QAction::triggered, this, &Tmainform::m_file_printersetupClick);
    connect(m_file_pagesetup, &QAction::triggered, this, &Tmainform::m_file_pagesetupClick);
    for (QAction *action : {btnPrint, BitBtn_print})
        connect(action, &QAction::triggered, this, &Tmainform::BitBtn_printClick);
    connect(m_file_printclass, &QAction::triggered, this, &Tmainform::m_file_printclassClick);
    connect(m_file_pdfclass, &QAction::triggered, this, &Tmainform::m_file_pdfclassClick);
    connect(m_file_slips, &QAction::triggered, this, &Tmainform::m_file_slipsClick);
}

// Builds the file name from the default output folder and the selected class and student names,
// then writes the editor's bytes there. The file is opened only when both steps succeeded.
void Tmainform::btnExportCurrentStudentClick()
{
    // Declared outside the try so that the path is still in scope for WrittenFile::Open after the
    // catch.
    QString path;
    try {
        path =
            CommentExport::StudentFileName(OutputFolder::DefaultDir(), CurrentSelection().ClassName,
                                           CurrentSelection().StudentName);
        CommentExport::WriteFile(path, CommentExport::EditorBytes(RTFPY));
    } catch (const std::exception &e) {
        ShowExportError(kExportStudent, e);
        // Returning here keeps WrittenFile::Open from running on a path that was never written or
        // was only partly written.
        return;
    }
    WrittenFile::Open(kExportStudent, path);
}

// Reads the class's comment rows in the configured sort order and assembles them into RTFTemp,
// then writes that document to the class file. The query is closed on each of the three exits.
void Tmainform::btnExportCurrentClassClick()
{
    Query query(&m_data.Conn);
    QString path;
    try {
        // A false result ends the command with an information message, and no file is written or
        // opened.
        if (!CommentExport::OpenClassRows(query, CurrentSelection().ClassId,
                                          m_context.options.DefaultStudentSortMode)) {
            query.close();
            MessageBox::show(QStringLiteral("该班没有学生评语，无法导出！"), QStringLiteral("提示"),
                             MessageBox::Icon::Information);
            return;
        }
        // The rows are read before the query is closed; closing it first would leave AssembleClass
        // nothing to read.
        CommentExport::AssembleClass(query, RTFTemp);
        query.close();
        path =
            CommentExport::ClassFileName(OutputFolder::DefaultDir(), CurrentSelection().ClassName);
        QString conversionFailure;
        // Whatever ClassBytes records in conversionFailure does not stop the write;
        // ReportConversionFailure gets that text afterwards, empty or not.
        CommentExport::WriteFile(
            path,
            CommentExport::ClassBytes(RTFTemp, m_context.options.PureTextOnly, &conversionFailure));
        ReportConversionFailure(conversionFailure);
    } catch (const std::exception &e) {
        // The throw can come from the read, the assembly or the write, so the query is closed here
        // as well.
        query.close();
        ShowExportError(kExportClass, e);
        return;
    }
    WrittenFile::Open(kExportClass, path);
}

// Re-reads the stored printer settings and stops with an error when no printer is listed. The new
// printer index is stored only if the print dialog is accepted; a cancel leaves the settings as
// they were read.
void Tmainform::m_file_printersetupClick()
{
    ReadPrinterSettings(SettingsKey, m_context.printer);
    QtPrinterPlatform &printers = ProgramPrinters();
    if (CurrentPrinterPlatform().printerCount() <= 0) {
        MessageBox::show(QStringLiteral("对不起，您的系统中尚未安装打印机！") +
                             QStringLiteral("系统没有列出任何打印机。"),
                         QStringLiteral("系统信息"), MessageBox::Icon::Error);
        return;
    }
    if (!DialogService::print(&printers.printer(), this))
        return;
    // The index is read back from the platform, which holds the printer the dialog just worked on.
    m_context.printer.PrinterIndex = CurrentPrinterPlatform().currentPrinterIndex();
    WritePrinterSettings(SettingsKey, m_context.printer);
}

// A PDF-format QPrinter serves only as the page model for the dialog, so page setup works with no
// printer installed. The accepted layout goes into m_context.printer and is written to the
// settings.
void Tmainform::m_file_pagesetupClick()
{
    ReadPrinterSettings(SettingsKey, m_context.printer);
    QPrinter page(QPrinter::HighResolution);
    page.setOutputFormat(QPrinter::PdfFormat); // the dialog shows the page, not a printer
    // It opens on the stored paper, orientation and margins, printer or not.
    page.setPageLayout(PageLayoutFor(m_context.printer));
    if (!DialogService::pageSetup(&page, this))
        return;
    // Only an accepted dialog reaches this point, and its paper, orientation and margins overwrite
    // those in m_context.printer.
    TakePageLayout(page.pageLayout(), m_context.printer);
    // A printer in use takes the chosen page, so that writing reads it back from there.
    if (CurrentPrinterPlatform().printerAvailable())
        CurrentPrinterPlatform().applyPage(m_context.printer);
    WritePrinterSettings(SettingsKey, m_context.printer);
}

// Does nothing unless a student id of at least 1 is selected. The callback prints RTFPY with
// whatever settings PrintWithStoredSettings hands it. The suggested PDF name is the class part, a
// space, the student part and ".pdf", for example "ClassA Li.pdf", with each name passed through
// FileNamePart.
void Tmainform::BitBtn_printClick()
{
    if (CurrentSelection().StudentId < 1)
        return;
    CommentPrint::PrintWithStoredSettings(
        m_context.printer, this,
        [this](const TPrinterSettings &settings, const QString &pdfPath) {
            return CommentPrint::Print(RTFPY, settings, this, pdfPath);
        },
        CommentExport::FileNamePart(CurrentSelection().ClassName) + QLatin1Char(' ') +
            CommentExport::FileNamePart(CurrentSelection().StudentName) + QStringLiteral(".pdf"));
    // Brings the main window back to the front after the print or PDF dialogs have closed.
    activateWindow();
}

} // namespace tav
