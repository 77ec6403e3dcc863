/*
 * Converts between the printer settings record and Qt page layouts, and paints a text document
 * onto a paged device. PageLayoutFor builds the page from the record, TakePaper and TakePageLayout
 * write a chosen page back, and the paper code table links both directions. PaintDocumentPages
 * clones the document, lays it out at TextPageSize and paints it page by page, with the
 * PageNumberPattern footer below the text area.
 */
#include "pagelayout.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QTextDocument>
#include <memory>

namespace tav {

namespace {

struct PaperCode
{
    quint16 code;
    QPageSize::PageSizeId id;
};

// The standard codes; the small and the extra variants print on their base size.
constexpr PaperCode kPaperCodes[] = {
    {1, QPageSize::Letter},
    {2, QPageSize::Letter},
    {3, QPageSize::Tabloid},
    {4, QPageSize::Ledger},
    {5, QPageSize::Legal},
    {6, QPageSize::Statement},
    {7, QPageSize::Executive},
    {8, QPageSize::A3},
    {9, QPageSize::A4},
    {10, QPageSize::A4},
    {11, QPageSize::A5},
    {12, QPageSize::JisB4},
    {13, QPageSize::JisB5},
    {14, QPageSize::Folio},
    {15, QPageSize::Quarto},
    {16, QPageSize::Imperial10x14},
    {17, QPageSize::Tabloid},
    {18, QPageSize::Note},
    {19, QPageSize::Envelope9},
    {20, QPageSize::Envelope10},
    {21, QPageSize::Envelope11},
    {22, QPageSize::Envelope12},
    {23, QPageSize::Envelope14},
    {27, QPageSize::EnvelopeDL},
    {28, QPageSize::EnvelopeC5},
    {29, QPageSize::EnvelopeC3},
    {30, QPageSize::EnvelopeC4},
    {31, QPageSize::EnvelopeC6},
    {32, QPageSize::EnvelopeC65},
    {33, QPageSize::EnvelopeB4},
    {34, QPageSize::EnvelopeB5},
    {35, QPageSize::EnvelopeB6},
    {36, QPageSize::EnvelopeItalian},
    {37, QPageSize::EnvelopeMonarch},
    {38, QPageSize::EnvelopePersonal},
    {39, QPageSize::FanFoldUS},
    {40, QPageSize::FanFoldGerman},
    {41, QPageSize::FanFoldGermanLegal},
    {66, QPageSize::A2},
    {70, QPageSize::A6},
};

} // namespace

QPageSize PageSizeFromCode(quint16 code)
{
    // Linear search of the table; an unknown code, 0 included, gives A4.
    for (const PaperCode &p : kPaperCodes) {
        if (p.code == code) {
            return QPageSize(p.id);
        }
    }
    return QPageSize(QPageSize::A4);
}

quint16 PaperCodeOf(const QPageSize &size)
{
    // The first matching entry wins, so Letter gives 1 and A4 gives 9, never 2 or 10; a custom
    // size matches none and gives 0.
    for (const PaperCode &p : kPaperCodes) {
        if (p.id == size.id()) {
            return p.code;
        }
    }
    return 0;
}

QPageLayout PageLayoutFor(const TPrinterSettings &settings, const QMarginsF &minimumMargins)
{
    // Both custom sizes must be positive: 2100 by 2970 tenths becomes 210 by 297 mm; otherwise the
    // paper code decides.
    const QPageSize size =
        settings.PaperWidth > 0 && settings.PaperHeight > 0
            ? QPageSize(QSizeF(settings.PaperWidth / 10.0, settings.PaperHeight / 10.0),
                        QPageSize::Millimeter)
            : PageSizeFromCode(settings.PaperSize);
    // Negative margins count as 0; 2000 hundredths is 20 mm. Each margin is then raised to at
    // least the device's minimum.
    const auto mm = [](qint32 hundredths) { return qMax(0, hundredths) / 100.0; };
    const QMarginsF stored(mm(settings.LeftMargin), mm(settings.TopMargin),
                           mm(settings.RightMargin), mm(settings.BottomMargin));
    const QMarginsF margins(qMax(stored.left(), minimumMargins.left()),
                            qMax(stored.top(), minimumMargins.top()),
                            qMax(stored.right(), minimumMargins.right()),
                            qMax(stored.bottom(), minimumMargins.bottom()));
    QPageLayout layout(size,
                       settings.Orientation == 2 ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF(), QPageLayout::Millimeter, minimumMargins);
    // Margins that leave no room for text fall back to the printable minimum.
    if (!layout.setMargins(margins)) {
        layout.setMargins(minimumMargins);
    }
    return layout;
}

void TakePaper(const QPageLayout &layout, TPrinterSettings &settings)
{
    settings.Orientation = layout.orientation() == QPageLayout::Landscape ? 2 : 1;
    const quint16 code = PaperCodeOf(layout.pageSize());
    if (code != 0) {
        // Clearing the custom size makes PageLayoutFor go by the code again.
        settings.PaperSize = code;
        settings.PaperWidth = 0;
        settings.PaperHeight = 0;
    } else {
        // A size without a code travels as its width and height in tenths of a millimetre.
        const QSizeF mm = layout.pageSize().size(QPageSize::Millimeter);
        // 215.9 mm is stored as 2159; PaperSize keeps its old value, which PageLayoutFor ignores
        // while both sizes are positive.
        settings.PaperWidth = qRound(mm.width() * 10);
        settings.PaperHeight = qRound(mm.height() * 10);
    }
}

void TakePageLayout(const QPageLayout &layout, TPrinterSettings &settings)
{
    const QMarginsF margins = layout.margins(QPageLayout::Millimeter);
    // Millimetres to hundredths, rounded: 19.05 mm becomes 1905.
    settings.LeftMargin = qRound(margins.left() * 100);
    settings.TopMargin = qRound(margins.top() * 100);
    settings.RightMargin = qRound(margins.right() * 100);
    settings.BottomMargin = qRound(margins.bottom() * 100);
    TakePaper(layout, settings);
}

QString PageNumberPattern()
{
    return QStringLiteral("第 %1 页，共 %2 页");
}

namespace {

qreal FooterHeight(const QFont &font, QPagedPaintDevice &device, const PageOptions &options)
{
    // Two lines of the document's default font measured on the device itself, so the footer's room
    // follows the device's resolution; no pattern, no room.
    return options.pageNumberPattern.isEmpty() ? 0 : QFontMetricsF(font, &device).height() * 2;
}

qreal Zoom(const PageOptions &options)
{
    // The percent is bounded to 10..1000: 5 gives 0.1, 150 gives 1.5.
    return qBound(10, options.zoomPercent, 1000) / 100.0;
}

} // namespace

QSizeF TextPageSize(const QTextDocument &document, QPagedPaintDevice &device,
                    const PageOptions &options)
{
    // The painter starts at the top left of the printable area, in device pixels.
    const qreal footer = FooterHeight(document.defaultFont(), device, options);
    const qreal zoom = Zoom(options);
    // Dividing by the zoom gives the size the layout works in: a 4000 by 5600 device with a
    // 200-pixel footer at 200% gives 2000 by 2700; the height stays at least 1 even when the
    // footer fills the device.
    return QSizeF(device.width() / zoom, qMax<qreal>(1, device.height() - footer) / zoom);
}

void PaintPageNumber(QPainter &painter, const QRectF &area, const QString &pattern, int page,
                     int pages)
{
    painter.drawText(area, Qt::AlignHCenter | Qt::AlignBottom, pattern.arg(page).arg(pages));
}

int PaintDocumentPages(const QTextDocument &document, QPagedPaintDevice &device,
                       const PageOptions &options)
{
    QPainter painter;
    if (!painter.begin(&device)) {
        return -1;
    }
    // The clone is laid out for this device, so the caller's document keeps its own layout and
    // page size.
    const std::unique_ptr<QTextDocument> doc(document.clone());
    doc->documentLayout()->setPaintDevice(&device);
    // No document margin: the text starts at the top left of the printable area, as TextPageSize
    // assumes.
    doc->setDocumentMargin(0);

    const QSizeF area(device.width(), device.height());
    const QFont footerFont = doc->defaultFont();
    const qreal footer = FooterHeight(footerFont, device, options);
    const qreal zoom = Zoom(options);
    const QSizeF page = TextPageSize(*doc, device, options);
    doc->setPageSize(page);

    const int pages = doc->pageCount();
    for (int index = 0; index < pages; ++index) {
        if (index > 0) {
            device.newPage();
        }
        painter.save();
        painter.scale(zoom, zoom);
        // The page's window into the one long laid-out document: with a page height of 2700, index
        // 2 shows 5400 to 8100.
        const QRectF shown(0, index * page.height(), page.width(), page.height());
        painter.translate(0, -shown.top());
        // The layout paints every line that touches the clip, and a line that starts the next
        // page touches its bottom edge: it would be written, clipped away but still there for
        // copy and search, on this page too.
        doc->drawContents(&painter, shown.adjusted(0, 0, 0, -1));
        painter.restore();
        // Drawn after restore, unscaled in device pixels, at the bottom of the whole area: the
        // strip TextPageSize left free.
        if (footer > 0) {
            painter.setFont(footerFont);
            PaintPageNumber(painter, QRectF(QPointF(0, 0), area), options.pageNumberPattern,
                            index + 1, pages);
        }
        if (options.pagePainted) {
            options.pagePainted(index + 1, pages);
        }
    }
    painter.end();
    return pages;
}

} // namespace tav
