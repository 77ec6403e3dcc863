#include "commentprint.h"

#include "appdir.h"
#include "brivel.h"
#include "dialogservice.h"
#include "language.h"
#include "messagebox.h"
#include "mytheme.h"
#include "outputfolder.h"
#include "printerplatform.h"
#include "richedit.h"
#include "rtfwriter.h"

#include <QFile>
#include <QLibrary>
#include <QPrinter>
#include <QScopeGuard>

namespace tav::CommentPrint {

QString LibraryPath()
{
    return PluginDir() + QStringLiteral("/libbrivel.so");
}

Outcome Print(TRichEdit *editor, const TPrinterSettings &settings, QWidget *owner,
              const QString &pdfPath)
{
    QByteArray rtf;
    {
        // The library reads RTF only: a plain-text comment is saved as rich text for it.
        const bool plain = editor->plainTextMode();
        const auto restore = qScopeGuard([editor, plain] { editor->setPlainTextMode(plain); });
        editor->setPlainTextMode(false);
        rtf = WriteRtf(editor->document());
    }
    return PrintRtf(rtf, settings, owner, pdfPath);
}

Outcome PrintRtf(const QByteArray &rtf, const TPrinterSettings &settings, QWidget *owner,
                 const QString &pdfPath)
{
    QLibrary library(LibraryPath());
    if (!library.load()) {
        return Outcome::NoLibrary;
    }
    const auto unload = qScopeGuard([&library] { library.unload(); });
    const auto entry = reinterpret_cast<rtfprint_fn>(library.resolve("rtfprint"));
    if (!entry) {
        return Outcome::NoEntry;
    }

    const brivel_stream stream{rtf.constData(), quint64(rtf.size()), 0};
    const QByteArray pdf = QFile::encodeName(pdfPath);
    // The language files come with the program, not with the data.
    const QByteArray lanIni = QFile::encodeName(ResourceFile(QStringLiteral("lan.ini")));
    const QByteArray lanDlg = QFile::encodeName(ResourceFile(QStringLiteral("lan.dlg")));
    const auto s = settings.slotValues();
    entry(reinterpret_cast<uintptr_t>(owner), reinterpret_cast<uintptr_t>(&stream), s[0], s[1],
          s[2], s[3], s[4], s[5], s[6], s[7], s[8], s[9], s[10], s[11], s[12],
          pdfPath.isEmpty() ? 0 : reinterpret_cast<uintptr_t>(pdf.constData()),
          reinterpret_cast<uintptr_t>(lanIni.constData()),
          reinterpret_cast<uintptr_t>(lanDlg.constData()));
    return Outcome::Called;
}

Outcome PrintWithStoredSettings(
    TPrinterSettings &settings, QWidget *owner,
    const std::function<Outcome(const TPrinterSettings &, const QString &)> &print,
    const QString &pdfFileName)
{
    ReadPrinterSettings(SettingsKey, settings);
    PrinterPlatform &platform = CurrentPrinterPlatform();
    platform.selectPrinter(settings.PrinterIndex);
    QString pdfPath;
    if (settings.PrintDirectly) {
        QPrinter &printer = ProgramPrinters().printer();
        // Without a printer the dialog still offers a PDF file, in the outputs' folder.
        if (platform.printerCount() <= 0 && !pdfFileName.isEmpty()) {
            try {
                printer.setOutputFileName(OutputFolder::ProposedPath(pdfFileName));
            } catch (const std::exception &) {
                // No documents folder: the dialog proposes its own place.
            }
        }
        if (!DialogService::print(&printer, owner))
            return Outcome::Cancelled;
        if (printer.outputFormat() == QPrinter::PdfFormat) {
            pdfPath = printer.outputFileName();
            if (!pdfPath.isEmpty())
                OutputFolder::Remember(pdfPath);
        }
    }
    settings.PrinterIndex = platform.currentPrinterIndex();
    WritePrinterSettings(SettingsKey, settings);

    const Outcome outcome = print(settings, pdfPath);
    // A library of another program, or one without its entry, is reported like a missing one:
    // nothing printed must never pass without a word.
    if (outcome == Outcome::NoLibrary || outcome == Outcome::NoEntry)
        MessageBox::show(LibraryFailureText(LibraryPath()), ErrorCaption(),
                         MessageBox::Icon::Error);
    return outcome;
}

} // namespace tav::CommentPrint
