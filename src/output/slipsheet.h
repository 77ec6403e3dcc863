#pragma once

#include "classcommentdocument.h"
#include "sliptemplate.h"

#include <QDate>
#include <QFont>
#include <QImage>
#include <QPageLayout>
#include <QPointF>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

class QPagedPaintDevice;
class QPainter;
class QPdfWriter;
class QTextDocument;

namespace tav {

// A comment laid out in its box: shrunk in half-point steps until it fits, down to the
// smallest size allowed.
struct FittedComment
{
    // Laid out in layout units at the comment's own sizes, on a line as much wider as the
    // text is printed smaller.
    std::shared_ptr<QTextDocument> document;
    qreal scale = 1;     // how much smaller it is printed
    qreal pointSize = 0; // the comment font's size as printed
    bool fits = false;
};

// What a run of slips or booklet pages knows besides the template and the students.
struct SlipJob
{
    QString className;
    QString teacher;
    QDate date;
    QFont commentFont;
    qreal minimumPointSize = 8;
    // Slips: the page of the outputs (A4, their margins). Booklet pages ignore it.
    QPageLayout slipPage;
    // Under every slip page, "%1" the page and "%2" the count; empty for none.
    QString pageNumberPattern;
};

// Lays a class's comments out as slips or booklet pages and paints them on any paged device:
// a PDF writer, a printer, a preview image.
class SlipSheet
{
public:
    // Positions are computed at this resolution and scaled to the device's.
    static constexpr int LayoutDpi = 1200;

    SlipSheet(const SlipTemplate &layout, const SlipJob &job);
    ~SlipSheet();
    SlipSheet(const SlipSheet &) = delete;
    SlipSheet &operator=(const SlipSheet &) = delete;

    // Fits every student's comment into the box; a student without a comment gets an empty
    // slip or page.
    void setStudents(const QList<ClassStudentComment> &students);

    // The students whose comment does not fit even at the smallest size.
    QStringList overflowing() const;
    int studentCount() const { return int(m_entries.size()); }
    const FittedComment &fitted(int student) const;

    // Slip pages: how many slips fit on one, and where each stands (mm from the paper's
    // top-left corner). Booklets: one student per page.
    int slipsPerPage() const;
    QRectF slipRect(int indexOnPage) const;
    // The box the comment goes in, in mm from the paper's top-left corner.
    QRectF commentRect(int indexOnPage) const;
    int pageCount() const;
    // The count the page numbers give, for a sheet that holds only the first page of a run.
    void setPageCountShown(int pages) { m_pagesShown = pages; }

    // The page the device must be given: A4 with the outputs' margins for slips, the booklet's
    // paper without margins (boxes are measured from its corner) for booklet pages.
    QPageLayout pageLayout() const;

    // Paints every page; origin is where the device's painter starts, in mm from the paper's
    // corner. Returns the pages painted, -1 when the device cannot be painted on.
    int paint(QPagedPaintDevice &device, QPointF origin,
              const std::function<void(int page, int pages)> &progress = {}) const;
    // Writes every page into a PDF file, through a temporary file renamed into place. Returns
    // the pages; errors arrive as std::runtime_error with the system's message.
    int writePdf(const QString &path, const QString &title,
                 const std::function<void(int page, int pages)> &progress = {}) const;
    // One page, with the device's resolution in dots per millimetre. outlines: the boxes drawn
    // faintly, for the dialog's preview.
    void paintPage(QPainter &painter, int page, qreal dotsPerMm, QPointF origin,
                   bool outlines = false) const;
    // A page as an image at dpi, on white.
    QImage pageImage(int page, qreal dpi, bool outlines) const;

    // The booklet's test page: every box's outline with its name and measures, for holding
    // against a booklet page on plain paper.
    void paintTestPage(QPainter &painter, qreal dotsPerMm, QPointF origin) const;
    bool paintTestPage(QPagedPaintDevice &device, QPointF origin) const;

    // Fits one comment into a box (mm) at the layout resolution.
    static FittedComment fit(const QByteArray &remark, const QFont &font, const QSizeF &box,
                             qreal minimumPointSize);

private:
    struct Entry
    {
        ClassStudentComment student;
        FittedComment comment;
    };
    QString fieldText(SlipTemplate::Field field, const Entry &entry) const;

    SlipTemplate m_template;
    SlipJob m_job;
    std::vector<Entry> m_entries;
    int m_columns = 1;
    int m_rows = 1;
    QPointF m_gridOrigin; // top-left of the first slip, mm
    int m_pagesShown = 0;
};

} // namespace tav
