// The comments leave the program: export as a document, printer and page setup, printing.
#include "appdir.h"
#include "commentexport.h"
#include "commentprint.h"
#include "datamodule.h"
#include "dialogservice.h"
#include "mainform.h"
#include "messagebox.h"
#include "mytheme.h"
#include "opener.h"
#include "printerplatform.h"
#include "settings.h"

#include <QAction>
#include <QPageSetupDialog>
#include <QPrinter>
#include <stdexcept>

namespace tav {

namespace {

void ShowExportError(const std::exception &e)
{
    MessageBox::show(QStringLiteral("导出当前学生评语到Word失败\n\r") + QString::fromUtf8(e.what()),
                     QStringLiteral("错误"), MessageBox::Icon::Error);
}

void OpenExport(const QString &path)
{
    if (!Opener::openFile(path))
        throw std::runtime_error(
            (QStringLiteral("没有可以打开此文件的程序：") + path).toStdString());
}

} // namespace

void Tmainform::ConnectOutput()
{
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
}

void Tmainform::btnExportCurrentStudentClick()
{
    try {
        const QString path = CommentExport::StudentFileName(AppDir(), StudentInfo.ClassName,
                                                            StudentInfo.StudentName);
        CommentExport::WriteFile(path, CommentExport::EditorBytes(RTFPY));
        OpenExport(path);
    } catch (const std::exception &e) {
        ShowExportError(e);
    }
}

void Tmainform::btnExportCurrentClassClick()
{
    Query &query = dm().Query;
    try {
        if (!CommentExport::OpenClassRows(query, StudentInfo.ClassId,
                                          UserOptions.DefaultStudentSortMode)) {
            query.close();
            MessageBox::show(QStringLiteral("该班没有学生评语，无法导出！"), QStringLiteral("提示"),
                             MessageBox::Icon::Information);
            return;
        }
        CommentExport::AssembleClass(query, RTFTemp);
        query.close();
        const QString path = CommentExport::ClassFileName(AppDir(), StudentInfo.ClassName);
        QString conversionFailure;
        CommentExport::WriteFile(
            path, CommentExport::ClassBytes(RTFTemp, UserOptions.PureTextOnly, &conversionFailure));
        ReportConversionFailure(conversionFailure);
        OpenExport(path);
    } catch (const std::exception &e) {
        query.close();
        ShowExportError(e);
    }
}

void Tmainform::m_file_printersetupClick()
{
    ReadPrinterSettings(SettingsKey, PrinterSettings);
    QtPrinterPlatform &printers = ProgramPrinters();
    if (CurrentPrinterPlatform().printerCount() <= 0) {
        MessageBox::show(QStringLiteral("对不起，您的系统中尚未安装打印机！") +
                             QStringLiteral("系统没有列出任何打印机。"),
                         QStringLiteral("系统信息"), MessageBox::Icon::Error);
        return;
    }
    if (!DialogService::print(&printers.printer(), this))
        return;
    PrinterSettings.PrinterIndex = CurrentPrinterPlatform().currentPrinterIndex();
    WritePrinterSettings(SettingsKey, PrinterSettings);
}

void Tmainform::m_file_pagesetupClick()
{
    ReadPrinterSettings(SettingsKey, PrinterSettings);
    QPrinter page(QPrinter::HighResolution);
    page.setOutputFormat(QPrinter::PdfFormat); // the dialog shows the page, not a printer
    page.setPageLayout(QPageLayout(
        QPageSize(QSizeF(210, 297), QPageSize::Millimeter), QPageLayout::Portrait,
        QMarginsF(PrinterSettings.LeftMargin / 100.0, PrinterSettings.TopMargin / 100.0,
                  PrinterSettings.RightMargin / 100.0, PrinterSettings.BottomMargin / 100.0),
        QPageLayout::Millimeter));
    if (!DialogService::pageSetup(&page, this))
        return;
    const QMarginsF margins = page.pageLayout().margins(QPageLayout::Millimeter);
    PrinterSettings.LeftMargin = qRound(margins.left() * 100);
    PrinterSettings.TopMargin = qRound(margins.top() * 100);
    PrinterSettings.RightMargin = qRound(margins.right() * 100);
    PrinterSettings.BottomMargin = qRound(margins.bottom() * 100);
    WritePrinterSettings(SettingsKey, PrinterSettings);
}

void Tmainform::BitBtn_printClick()
{
    if (StudentInfo.StudentId < 1)
        return;
    CommentPrint::PrintWithStoredSettings(
        this, [this](const TPrinterSettings &settings, const QString &pdfPath) {
            return CommentPrint::Print(RTFPY, settings, this, pdfPath);
        });
    activateWindow();
}

} // namespace tav
