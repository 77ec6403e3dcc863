/*
 * Writes a built class document into a PDF file whose pages match the printed ones. write takes
 * the page layout, zoom and page-number pattern from the printer settings, optionally moves split
 * students to the next page, paints every page into an in-memory PDF and hands the bytes to
 * WriteFileSafely. Failures come back as std::runtime_error.
 */
#include "classpdfwriter.h"

#include "classcommentdocument.h"
#include "commentexport.h"
#include "filenames.h"
#include "pagelayout.h"
#include "safefile.h"
#include "stringhelpers.h"

#include <QBuffer>
#include <QPdfWriter>
#include <QTextDocument>
#include <stdexcept>

namespace tav {

QString ClassPdfWriter::ProposedFileName(const QString &dir, const QString &className)
{
    // The class name becomes a file-name part with the fixed suffix; dir gets a trailing separator
    // first.
    return IncludeTrailingSeparator(dir) + FitFileName({CommentExport::FileNamePart(className)},
                                                       QString(), QStringLiteral(" 全班评语.pdf"));
}

ClassPdfWriter::ClassPdfWriter(const TPrinterSettings &settings) : m_settings(settings) {}

void ClassPdfWriter::setProgress(std::function<void(int, int)> progress)
{
    m_progress = std::move(progress);
}

int ClassPdfWriter::write(QTextDocument *document, bool keepTogether, const QString &path) const
{
    // The page the printer would print: the same paper, margins and page numbers.
    const QPageLayout page = PageLayoutFor(m_settings);
    PageOptions options;
    options.zoomPercent = m_settings.ZoomScale;
    options.pageNumberPattern = PageNumberPattern();
    options.pagePainted = m_progress;
    // This changes the caller's document: the page breaks it adds stay after writing.
    if (keepTogether)
        ClassCommentDocument::KeepStudentsTogether(document, page, options);

    // The whole file is made in memory first: the writer finishes it when its painter ends.
    QBuffer content;
    content.open(QIODevice::WriteOnly);
    int pages = 0;
    {
        // Scoped so the writer is destroyed, finishing the PDF, before the buffer's bytes are
        // read.
        QPdfWriter pdf(&content);
        pdf.setResolution(1200);
        pdf.setCreator(QStringLiteral("Tavorin"));
        pdf.setTitle(document->metaInformation(QTextDocument::DocumentTitle));
        pdf.setPageLayout(page);
        pages = PaintDocumentPages(*document, pdf, options);
    }
    // With no painted page, no file is written at all.
    if (pages <= 0)
        throw std::runtime_error("no page was written");
    QString error;
    if (!WriteFileSafely(path, content.data(), &error))
        throw std::runtime_error(FileNotWrittenText(path, error).toStdString());
    return pages;
}

} // namespace tav
