#include "classpdfwriter.h"

#include "classcommentdocument.h"
#include "commentexport.h"
#include "pagelayout.h"
#include "stringhelpers.h"

#include <QPdfWriter>
#include <QSaveFile>
#include <QTextDocument>
#include <stdexcept>

namespace tav {

QString ClassPdfWriter::ProposedFileName(const QString &dir, const QString &className)
{
    return IncludeTrailingSeparator(dir) + CommentExport::FileNamePart(className) +
           QStringLiteral(" 全班评语.pdf");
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
    if (keepTogether)
        ClassCommentDocument::KeepStudentsTogether(document, page, options);

    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw std::runtime_error(file.errorString().toStdString());
    int pages = 0;
    {
        // The writer finishes the file when its painter ends, before the rename.
        QPdfWriter pdf(&file);
        pdf.setResolution(1200);
        pdf.setCreator(QStringLiteral("Tavorin"));
        pdf.setTitle(document->metaInformation(QTextDocument::DocumentTitle));
        pdf.setPageLayout(page);
        pages = PaintDocumentPages(*document, pdf, options);
    }
    if (pages <= 0 || !file.commit())
        throw std::runtime_error(file.errorString().toStdString());
    return pages;
}

} // namespace tav
