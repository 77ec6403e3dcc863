#pragma once

#include "printersettings.h"

#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QSizeF>
#include <QString>
#include <functional>

class QPagedPaintDevice;
class QPainter;
class QRectF;
class QTextDocument;

namespace tav {

// Paper size codes of the settings record (9 = A4 and the other standard codes).
QPageSize PageSizeFromCode(quint16 code);
// The code of a page size; 0 when it has none (a custom size).
quint16 PaperCodeOf(const QPageSize &size);

// The page of the settings: the custom size when one is given, else the paper code;
// orientation 2 is landscape, anything else portrait; margins in hundredths of a millimetre,
// never inside the device's unprintable edge (minimumMargins, in millimetres).
QPageLayout PageLayoutFor(const TPrinterSettings &settings,
                          const QMarginsF &minimumMargins = QMarginsF());

// The footer under every printed or written page, "%1" the page and "%2" the page count: one
// text for the printer, the PDFs and the slips alike.
QString PageNumberPattern();

// A page's orientation and paper into the settings: the paper's code, or its width and height
// when it has none. Margins stay as they are.
void TakePaper(const QPageLayout &layout, TPrinterSettings &settings);

// The page chosen in a page setup dialog into the settings: margins, orientation and paper (its
// code, or its width and height when it has none).
void TakePageLayout(const QPageLayout &layout, TPrinterSettings &settings);

// How a document is put on pages.
struct PageOptions
{
    int zoomPercent = 100; // the text's scale on the page
    // Footer of every page, "%1" the page number and "%2" the page count; empty for none.
    QString pageNumberPattern;
    // Called after each painted page with its number and the page count.
    std::function<void(int page, int pages)> pagePainted;
};

// The size of one page of text on the device, in the device's pixels before the zoom: what
// PaintDocumentPages gives the document to lay out (the page number's footer kept free).
QSizeF TextPageSize(const QTextDocument &document, QPagedPaintDevice &device,
                    const PageOptions &options);

// Lays the document out on the device's pages (its page layout already set) and paints it,
// page by page. Returns the number of pages, or -1 when the device cannot be painted on.
int PaintDocumentPages(const QTextDocument &document, QPagedPaintDevice &device,
                       const PageOptions &options);

// The page number centred at the bottom of area in the painter's font: "%1" in pattern is the
// page, "%2" the page count.
void PaintPageNumber(QPainter &painter, const QRectF &area, const QString &pattern, int page,
                     int pages);

} // namespace tav
