/*
 * Lays out a class's comments in one of two ways: as a grid of cut-out slips on A4 paper, or as
 * one booklet page per student with the comment and fields placed at the template's boxes. The
 * constructor works out the slip grid. setStudents then fits each comment into its box by
 * shrinking the font in half-point steps, and it fills the entries that pageCount and every
 * painting call read. paintPage draws one page and is shared by paint (any paged device), writePdf
 * (built in memory, then written out) and pageImage (a preview). All text is measured on one
 * shared PDF writer at LayoutDpi, so line breaks in the preview match the PDF.
 */
#include "slipsheet.h"

#include "pagelayout.h"
#include "safefile.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <cmath>
#include <stdexcept>

namespace tav {

namespace {

constexpr qreal kMmPerInch = 25.4;
// Converts millimetres into layout-device units, the units in which comment documents are
// measured.
constexpr qreal kUnitsPerMm = SlipSheet::LayoutDpi / kMmPerInch;
// Inside a slip the comment keeps off the cut line.
constexpr qreal kSlipPadding = 3;
// Point size of the name line in a slip's corner; the comment box is moved down to make room for
// it.
constexpr qreal kLabelPointSize = 7.5;
constexpr qreal kShrinkStep = 0.5;

// A device of the layout resolution for the documents' font metrics, as the PDF has them.
class LayoutDevice
{
public:
    // m_sink is declared before m_writer, so the buffer already exists when the writer takes its
    // address.
    LayoutDevice() : m_writer(&m_sink)
    {
        m_sink.open(QIODevice::WriteOnly);
        m_writer.setResolution(SlipSheet::LayoutDpi);
    }
    QPdfWriter &device() { return m_writer; }

private:
    QBuffer m_sink;
    QPdfWriter m_writer;
};

LayoutDevice &SharedLayoutDevice()
{
    // Made on first use, after the application object; it owns no painter and no file.
    static LayoutDevice *device = new LayoutDevice;
    return *device;
}

qreal BasePointSize(const QFont &font)
{
    // A font sized in pixels reports a point size of -1, so 10.5 points is used as the base
    // instead.
    return font.pointSizeF() > 0 ? font.pointSizeF() : 10.5;
}

QRectF ToDevice(const QRectF &mm, qreal dotsPerMm, QPointF origin)
{
    // Measures from origin, then scales. For example, a box at (20,30) mm with origin (10,10) at
    // 10 dots/mm starts at device point (100,200).
    return QRectF((mm.topLeft() - origin) * dotsPerMm, mm.size() * dotsPerMm);
}

// Keeps the comment's family but drops bold, italic and underline, so labels stay plain whatever
// the comment font is.
QFont LabelFont(const QFont &commentFont, qreal points)
{
    QFont font = commentFont;
    font.setBold(false);
    font.setItalic(false);
    font.setUnderline(false);
    font.setPointSizeF(points);
    return font;
}

QString Mm(qreal value)
{
    // The test page shows sizes in millimetres to one decimal place.
    return QString::number(RoundToTenth(value), 'f', 1);
}

} // namespace

SlipSheet::SlipSheet(const SlipTemplate &layout, const SlipJob &job)
    : m_template(layout), m_job(job)
{
    // Booklet pages have no grid: slipsPerPage and slipRect handle that kind without the columns
    // and rows.
    if (m_template.kind != SlipTemplate::Kind::Slips)
        return;
    const QPageLayout page = pageLayout();
    QRectF area = page.paintRect(QPageLayout::Millimeter);
    if (!m_job.pageNumberPattern.isEmpty()) {
        const QFontMetricsF metrics(m_job.commentFont, &SharedLayoutDevice().device());
        // Leaves two lines of the comment font free at the bottom for the page number. The metrics
        // are in layout units, so dividing by kUnitsPerMm gives millimetres.
        area.setBottom(area.bottom() - metrics.height() * 2 / kUnitsPerMm);
    }
    const QSizeF slip = m_template.slip;
    const qreal gap = m_template.gap;
    // n slips fit when n*w+(n-1)*gap ≤ width, i.e. n ≤ (width+gap)/(w+gap). For example, width
    // 190, w 90 and gap 5 give 195.01/95, which floors to 2 columns. The 0.01 absorbs rounding,
    // and at least one slip is always placed.
    m_columns = qMax(1, int(std::floor((area.width() + gap + 0.01) / (slip.width() + gap))));
    m_rows = qMax(1, int(std::floor((area.height() + gap + 0.01) / (slip.height() + gap))));
    // Width of the grid as placed; with the numbers above, 185 mm, which leaves a 2.5 mm offset on
    // each side.
    const qreal used = m_columns * slip.width() + (m_columns - 1) * gap;
    // Centred across the page, so both outer edges are cut alike.
    m_gridOrigin = QPointF(area.left() + qMax<qreal>(0, (area.width() - used) / 2), area.top());
}

SlipSheet::~SlipSheet() = default;

QPageLayout SlipSheet::pageLayout() const
{
    // The page is exactly the template's paper with no margins, so the template's boxes are
    // measured from the paper's top-left corner.
    if (m_template.kind == SlipTemplate::Kind::Booklet) {
        return QPageLayout(QPageSize(m_template.paper, QPageSize::Millimeter),
                           QPageLayout::Portrait, QMarginsF(), QPageLayout::Millimeter);
    }
    // Keeps the job's margins but forces A4 portrait, which is what the grid was computed for.
    // Without a job layout, 10 mm margins are used.
    if (m_job.slipPage.isValid()) {
        QPageLayout page = m_job.slipPage;
        page.setPageSize(QPageSize(QPageSize::A4));
        page.setOrientation(QPageLayout::Portrait);
        return page;
    }
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(10, 10, 10, 10),
                       QPageLayout::Millimeter);
}

FittedComment SlipSheet::fit(const QByteArray &remark, const QFont &font, const QSizeF &box,
                             qreal minimumPointSize)
{
    FittedComment fitted;
    // Shared, so copies of a FittedComment refer to the same laid-out document.
    fitted.document = std::make_shared<QTextDocument>();
    QTextDocument *doc = fitted.document.get();
    doc->setDefaultFont(font);
    QTextCursor cursor(doc);
    ClassCommentDocument::InsertComment(cursor, remark, font);
    // Laid out on the shared PDF device, so measured heights match what the PDF will print.
    doc->documentLayout()->setPaintDevice(&SharedLayoutDevice().device());
    doc->setDocumentMargin(0);

    // Every size shrunk by one factor lays out as the unshrunk text on a line wider by that
    // factor: one document, laid out again per size, keeps each run's size and weight.
    const qreal base = BasePointSize(font);
    const qreal width = box.width() * kUnitsPerMm;
    const qreal height = box.height() * kUnitsPerMm;
    // Allows half a layout unit of overshoot. For example, at base 10.5 and size 7.5 the scale is
    // about 0.714: the line becomes 1.4 times wider, and the height is scaled back down before the
    // comparison.
    const auto fitsAt = [&](qreal size) {
        const qreal scale = size / base;
        doc->setTextWidth(width / scale);
        return doc->documentLayout()->documentSize().height() * scale <= height + 0.5;
    };
    const auto take = [&](qreal size, bool fits) {
        fitted.pointSize = size;
        fitted.scale = size / base;
        fitted.fits = fits;
        // Sets the width again because the last fitsAt call may have tried a different size;
        // painting relies on the document being laid out at the chosen size.
        doc->setTextWidth(width / fitted.scale);
        return fitted;
    };

    // Counts the smaller sizes allowed. Base 10.5 with minimum 7 gives 7 steps, down to 7.0; the
    // 1e-6 keeps 6.9999 from flooring to 6.
    const int steps = int(std::floor((base - minimumPointSize) / kShrinkStep + 1e-6));
    // With no room to shrink, the base size is used and fits reports what was measured.
    if (fitsAt(base) || steps <= 0)
        return take(base, fitsAt(base));
    const qreal smallest = base - steps * kShrinkStep;
    // If even the smallest size overflows, that size is kept with fits false, so overflowing()
    // names the student.
    if (!fitsAt(smallest))
        return take(smallest, false);
    // The largest size that fits: sizes only grow taller, so halve the steps between.
    int tooBig = 0;
    int fitting = steps;
    // Invariant: step tooBig does not fit (step 0, the base, was already tested) and step fitting
    // does. The loop stops when they are adjacent, after about log2(steps) layouts.
    while (fitting - tooBig > 1) {
        const int middle = (tooBig + fitting) / 2;
        if (fitsAt(base - middle * kShrinkStep))
            fitting = middle;
        else
            tooBig = middle;
    }
    return take(base - fitting * kShrinkStep, true);
}

void SlipSheet::setStudents(const QList<ClassStudentComment> &students)
{
    // Replaces any earlier students; the entries keep the order of the list given.
    m_entries.clear();
    m_entries.reserve(students.size());
    for (const ClassStudentComment &student : students) {
        Entry entry{student, {}};
        // Every slip has the same size, so the first slip's box serves every student. For booklets
        // it is the template's comment box.
        const QRectF box = commentRect(0);
        if (student.hasComment()) {
            entry.comment =
                fit(student.remark, m_job.commentFont, box.size(), m_job.minimumPointSize);
        } else {
            // A student without a comment has no document and counts as fitting; drawComment then
            // draws nothing.
            entry.comment.fits = true;
        }
        m_entries.push_back(std::move(entry));
    }
}

QStringList SlipSheet::overflowing() const
{
    QStringList names;
    for (const Entry &entry : m_entries) {
        if (!entry.comment.fits)
            names << entry.student.name;
    }
    return names;
}

const FittedComment &SlipSheet::fitted(int student) const
{
    return m_entries.at(student).comment;
}

int SlipSheet::slipsPerPage() const
{
    return m_template.kind == SlipTemplate::Kind::Slips ? m_columns * m_rows : 1;
}

QRectF SlipSheet::slipRect(int indexOnPage) const
{
    if (m_template.kind == SlipTemplate::Kind::Booklet)
        return QRectF(QPointF(0, 0), m_template.paper);
    // Slips are filled row by row. For example, index 5 with 2 columns lands in row 2, column 1.
    const int row = indexOnPage / m_columns;
    const int column = indexOnPage % m_columns;
    const QSizeF size = m_template.slip;
    return QRectF(m_gridOrigin + QPointF(column * (size.width() + m_template.gap),
                                         row * (size.height() + m_template.gap)),
                  size);
}

QRectF SlipSheet::commentRect(int indexOnPage) const
{
    if (m_template.kind == SlipTemplate::Kind::Booklet)
        return m_template.commentBox;
    QRectF box =
        slipRect(indexOnPage).adjusted(kSlipPadding, kSlipPadding, -kSlipPadding, -kSlipPadding);
    // 7.5 pt is 7.5 × 25.4 / 72 ≈ 2.65 mm; times 1.6 for line spacing, that is about 4.2 mm taken
    // from the top.
    if (m_template.nameInCorner) {
        // The name's line above the comment, in the label's size.
        box.setTop(box.top() + kLabelPointSize * kMmPerInch / 72 * 1.6);
    }
    // Keeps the box at least 5 × 5 mm, growing from its top-left corner, so fit always gets a
    // usable width and height.
    if (box.width() < 5 || box.height() < 5)
        box.setSize(box.size().expandedTo(QSizeF(5, 5)));
    return box;
}

int SlipSheet::pageCount() const
{
    const int count = int(m_entries.size());
    const int perPage = slipsPerPage();
    // Rounds up. For example, 31 students at 8 per page make 4 pages, and no students make 0
    // pages.
    return (count + perPage - 1) / perPage;
}

QString SlipSheet::fieldText(SlipTemplate::Field field, const Entry &entry) const
{
    switch (field) {
    case SlipTemplate::Name:
        return entry.student.name;
    case SlipTemplate::Number:
        return QString::number(entry.student.number);
    case SlipTemplate::ClassName:
        return m_job.className;
    case SlipTemplate::Teacher:
        // The teacher's name is shown after a fixed prefix.
        return QStringLiteral("班主任：") + m_job.teacher;
    case SlipTemplate::Date:
        return ClassCommentDocument::DateText(m_job.date);
    // FieldCount is not a real field and gives empty text.
    case SlipTemplate::FieldCount:
        break;
    }
    return QString();
}

void SlipSheet::paintPage(QPainter &painter, int page, qreal dotsPerMm, QPointF origin,
                          bool outlines) const
{
    const auto drawComment = [&](const FittedComment &comment, const QRectF &boxMm) {
        if (!comment.document)
            return;
        const QRectF box = ToDevice(boxMm, dotsPerMm, origin);
        // Device dots per layout unit, times the comment's shrink scale. The clip is set in
        // document coordinates, so text cut off by the box is clipped at its edges.
        const qreal scale = dotsPerMm / kUnitsPerMm * comment.scale;
        painter.save();
        painter.translate(box.topLeft());
        painter.scale(scale, scale);
        const QRectF clip(0, 0, box.width() / scale, box.height() / scale);
        painter.setClipRect(clip);
        comment.document->drawContents(&painter, clip);
        painter.restore();
    };

    if (m_template.kind == SlipTemplate::Kind::Booklet) {
        // On a booklet, page number n is student n.
        if (page < 0 || page >= int(m_entries.size()))
            return;
        const Entry &entry = m_entries.at(page);
        // Dashed outlines of every box are drawn only when asked for, such as in a preview image,
        // so the boxes can be seen against the printed page.
        if (outlines) {
            painter.save();
            painter.setPen(QPen(QColor(160, 190, 230), 0, Qt::DashLine));
            painter.drawRect(ToDevice(m_template.commentBox, dotsPerMm, origin));
            for (const SlipTemplate::Placed &placed : m_template.fields) {
                if (placed.shown)
                    painter.drawRect(ToDevice(placed.box, dotsPerMm, origin));
            }
            painter.restore();
        }
        drawComment(entry.comment, m_template.commentBox);
        painter.save();
        for (int f = 0; f < SlipTemplate::FieldCount; ++f) {
            const SlipTemplate::Placed &placed = m_template.fields[f];
            if (!placed.shown)
                continue;
            const QRectF box = ToDevice(placed.box, dotsPerMm, origin);
            painter.setFont(LabelFont(m_job.commentFont, BasePointSize(m_job.commentFont)));
            // Clipped to its box, so a long field does not run into the next box.
            painter.setClipRect(box);
            painter.drawText(box, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                             fieldText(SlipTemplate::Field(f), entry));
        }
        painter.restore();
        return;
    }

    const int perPage = slipsPerPage();
    for (int i = 0; i < perPage; ++i) {
        // Page p holds entries p*perPage onward; the last page may be partly empty.
        const int index = page * perPage + i;
        if (index >= int(m_entries.size()))
            break;
        const Entry &entry = m_entries.at(index);
        const QRectF slip = slipRect(i);
        if (m_template.cutLines) {
            painter.save();
            // The cut line is 0.15 mm wide, but never thinner than one device dot.
            QPen pen(QColor(120, 120, 120), qMax<qreal>(1, 0.15 * dotsPerMm), Qt::DashLine);
            painter.setPen(pen);
            painter.drawRect(ToDevice(slip, dotsPerMm, origin));
            painter.restore();
        }
        if (m_template.nameInCorner) {
            painter.save();
            painter.setFont(LabelFont(m_job.commentFont, kLabelPointSize));
            painter.setPen(QColor(90, 90, 90));
            const QRectF label = ToDevice(
                slip.adjusted(kSlipPadding, kSlipPadding * 0.6, -kSlipPadding, -kSlipPadding),
                dotsPerMm, origin);
            // Name and number are set at the slip's top right, inside the padding and above the
            // comment box that commentRect lowered.
            painter.drawText(
                label, Qt::AlignRight | Qt::AlignTop | Qt::TextSingleLine,
                QStringLiteral("%1  %2号").arg(entry.student.name).arg(entry.student.number));
            painter.restore();
        }
        drawComment(entry.comment, commentRect(i));
    }
    if (!m_job.pageNumberPattern.isEmpty()) {
        const QRectF area =
            ToDevice(pageLayout().paintRect(QPageLayout::Millimeter), dotsPerMm, origin);
        painter.save();
        painter.setFont(LabelFont(m_job.commentFont, BasePointSize(m_job.commentFont)));
        // A positive m_pagesShown is used as the total in place of this sheet's own count.
        PaintPageNumber(painter, area, m_job.pageNumberPattern, page + 1,
                        m_pagesShown > 0 ? m_pagesShown : pageCount());
        painter.restore();
    }
}

int SlipSheet::paint(QPagedPaintDevice &device, QPointF origin,
                     const std::function<void(int, int)> &progress) const
{
    QPainter painter;
    // Returns -1 when painting cannot start; writePdf treats this as an error.
    if (!painter.begin(&device))
        return -1;
    const qreal dotsPerMm = device.logicalDpiX() / kMmPerInch;
    const int pages = pageCount();
    for (int page = 0; page < pages; ++page) {
        // A new page is opened only between pages, because the device already starts on one.
        if (page > 0)
            device.newPage();
        paintPage(painter, page, dotsPerMm, origin);
        if (progress)
            progress(page + 1, pages);
    }
    painter.end();
    return pages;
}

int SlipSheet::writePdf(const QString &path, const QString &title,
                        const std::function<void(int, int)> &progress) const
{
    // The whole file is made in memory first: the writer finishes it when its painter ends.
    QBuffer content;
    content.open(QIODevice::WriteOnly);
    int pages = 0;
    {
        // Kept inside the block, so the writer is gone before the buffer's bytes are read.
        QPdfWriter pdf(&content);
        pdf.setResolution(LayoutDpi);
        pdf.setCreator(QStringLiteral("Tavorin"));
        pdf.setTitle(title);
        const QPageLayout page = pageLayout();
        pdf.setPageLayout(page);
        // Positions are measured from the paper's edge while the painter starts at the printable
        // area, so the area's top-left is passed as the origin to subtract.
        pages = paint(pdf, page.paintRect(QPageLayout::Millimeter).topLeft(), progress);
    }
    // Both a painter that would not start and a sheet with no pages end here.
    if (pages <= 0)
        throw std::runtime_error("no page was written");
    QString error;
    if (!WriteFileSafely(path, content.data(), &error))
        throw std::runtime_error(FileNotWrittenText(path, error).toStdString());
    return pages;
}

QImage SlipSheet::pageImage(int page, qreal dpi, bool outlines) const
{
    // The whole sheet of paper is drawn with origin 0, so the margins show as white.
    const QSizeF paper = pageLayout().fullRect(QPageLayout::Millimeter).size();
    const qreal dotsPerMm = dpi / kMmPerInch;
    // For example, A4 at 96 dpi is about 3.78 dots/mm, which gives roughly 793 × 1122 pixels.
    QImage image((paper * dotsPerMm).toSize(), QImage::Format_RGB32);
    // The image stores its resolution in dots per metre, i.e. dots per mm times 1000.
    image.setDotsPerMeterX(int(std::lround(dotsPerMm * 1000)));
    image.setDotsPerMeterY(int(std::lround(dotsPerMm * 1000)));
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    paintPage(painter, page, dotsPerMm, QPointF(0, 0), outlines);
    return image;
}

void SlipSheet::paintTestPage(QPainter &painter, qreal dotsPerMm, QPointF origin) const
{
    // Draws only the template's boxes with their positions and sizes, for checking the booklet
    // layout against real paper.
    const QFont font = LabelFont(m_job.commentFont, 8);
    painter.save();
    painter.setFont(font);
    const auto outline = [&](const QRectF &boxMm, const QString &title) {
        const QRectF box = ToDevice(boxMm, dotsPerMm, origin);
        painter.setPen(QPen(Qt::black, qMax<qreal>(1, 0.2 * dotsPerMm)));
        painter.drawRect(box);
        // Top left: what and where; bottom right: how large.
        painter.drawText(box, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                         QStringLiteral("%1 %2,%3").arg(title, Mm(boxMm.x()), Mm(boxMm.y())));
        painter.drawText(box, Qt::AlignRight | Qt::AlignBottom | Qt::TextSingleLine,
                         QStringLiteral("%1×%2").arg(Mm(boxMm.width()), Mm(boxMm.height())));
    };
    // How to use it, along the paper's top edge, clear of the boxes where it can be.
    const QRectF note = ToDevice(QRectF(0, 3, m_template.paper.width(), 6), dotsPerMm, origin);
    painter.drawText(
        note, Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine,
        QStringLiteral("测试页：与报告册的一页叠在一起对着光看，方框应与册上的格子重合"));
    // The comment box is always outlined; fields are outlined only when they are shown.
    outline(m_template.commentBox, QStringLiteral("评语"));
    for (int f = 0; f < SlipTemplate::FieldCount; ++f) {
        if (m_template.fields[f].shown)
            outline(m_template.fields[f].box, SlipTemplate::fieldTitle(SlipTemplate::Field(f)));
    }
    painter.restore();
}

bool SlipSheet::paintTestPage(QPagedPaintDevice &device, QPointF origin) const
{
    QPainter painter;
    // Returns false, without drawing, when the device will not take a painter.
    if (!painter.begin(&device))
        return false;
    paintTestPage(painter, device.logicalDpiX() / kMmPerInch, origin);
    painter.end();
    return true;
}

} // namespace tav
