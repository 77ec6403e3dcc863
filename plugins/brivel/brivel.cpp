// The print library: lays an RTF document out on pages with the stored margins, paper and
// orientation, previews it unless told to print directly, and prints it or writes a PDF.
#include "brivel.h"

#include "pagelayout.h"
#include "previewwindow.h"
#include "printersettings.h"
#include "rtfreader.h"

#include <QFile>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTextDocument>
#include <QWidget>

namespace {

using namespace tav;

QByteArray StreamBytes(uintptr_t handle)
{
    const auto *stream = reinterpret_cast<const brivel_stream *>(handle);
    if (!stream || !stream->data || stream->position >= stream->size) {
        return {};
    }
    return QByteArray(stream->data + stream->position, qsizetype(stream->size - stream->position));
}

QString PathArgument(uintptr_t handle)
{
    const auto *text = reinterpret_cast<const char *>(handle);
    return text ? QFile::decodeName(text) : QString();
}

// The printer of the settings; its page keeps the text inside the printable area.
void PreparePrinter(QPrinter &printer, const TPrinterSettings &settings, const QString &pdfPath)
{
    if (!pdfPath.isEmpty()) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdfPath);
    } else {
        const QList<QPrinterInfo> printers = QPrinterInfo::availablePrinters();
        if (settings.PrinterIndex >= 0 && settings.PrinterIndex < printers.size()) {
            printer.setPrinterName(printers.at(settings.PrinterIndex).printerName());
        }
    }
    // The device reports its unprintable edge only once it has a page of the chosen size.
    printer.setPageLayout(PageLayoutFor(settings));
    const QMarginsF minimum = printer.pageLayout().minimumMargins();
    printer.setPageLayout(PageLayoutFor(settings, minimum));
}

} // namespace

extern "C" __attribute__((visibility("default"))) int
rtfprint(uintptr_t owner, uintptr_t stream, uint32_t slot0, uint32_t slot1, uint32_t slot2,
         uint32_t slot3, uint32_t slot4, uint32_t slot5, uint32_t slot6, uint32_t slot7,
         uint32_t slot8, uint32_t slot9, uint32_t slot10, uint32_t slot11, uint32_t slot12,
         uintptr_t outputPdf, uintptr_t lanIni, uintptr_t lanDlg)
{
    Q_UNUSED(lanIni);
    const quint32 values[TPrinterSettings::SlotCount] = {slot0,  slot1,  slot2, slot3, slot4,
                                                         slot5,  slot6,  slot7, slot8, slot9,
                                                         slot10, slot11, slot12};
    const TPrinterSettings settings = TPrinterSettings::fromSlots(values);
    const BrivelTexts texts = BrivelTexts::load(PathArgument(lanDlg));
    const QString pdfPath = PathArgument(outputPdf);

    QTextDocument document;
    const QByteArray rtf = StreamBytes(stream);
    if (!ReadRtf(rtf, &document)) {
        document.setPlainText(QString::fromUtf8(rtf));
    }

    PageOptions options;
    options.zoomPercent = settings.ZoomScale;
    options.pageNumberPattern = texts.pageNumber;

    QPrinter printer(QPrinter::HighResolution);
    PreparePrinter(printer, settings, pdfPath);

    // Without a printer to go to, the preview offers the print dialog and its PDF output.
    const bool noTarget = pdfPath.isEmpty() && QPrinterInfo::availablePrinters().isEmpty();
    if (settings.PrintDirectly && !noTarget) {
        return PaintDocumentPages(document, printer, options) > 0 ? BRIVEL_PRINTED : BRIVEL_FAILED;
    }
    BrivelPreview preview(&printer, &document, options, texts, settings.PreviewScale,
                          reinterpret_cast<QWidget *>(owner));
    preview.exec();
    return preview.printed() ? BRIVEL_PRINTED : BRIVEL_CANCELLED;
}
