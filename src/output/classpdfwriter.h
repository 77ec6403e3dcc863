#pragma once

#include "printersettings.h"

#include <QString>
#include <functional>

class QTextDocument;

namespace tav {

// Writes a class document straight into a PDF file, on the paper, orientation and margins of
// the printer settings, with the printed pages' page numbers under every page.
class ClassPdfWriter
{
public:
    // The file the save dialog proposes: the class name + " 全班评语.pdf" in dir.
    static QString ProposedFileName(const QString &dir, const QString &className);
    explicit ClassPdfWriter(const TPrinterSettings &settings);

    // Called after each page is written, with its number and the page count.
    void setProgress(std::function<void(int page, int pages)> progress);

    // Lays the document out (keepTogether: no student split over two pages unless the part is
    // longer than one) and writes it through a temporary file renamed into place. Returns the
    // number of pages; errors arrive as std::runtime_error with the system's message.
    int write(QTextDocument *document, bool keepTogether, const QString &path) const;

private:
    TPrinterSettings m_settings;
    std::function<void(int, int)> m_progress;
};

} // namespace tav
