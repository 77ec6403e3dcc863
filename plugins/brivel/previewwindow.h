#pragma once

#include <QDialog>

class QLabel;
class QPrinter;
class QPrintPreviewWidget;
class QTextDocument;

namespace tav {

struct PageOptions;

// The print library's texts, from the [brivel] section of the language dialog file.
struct BrivelTexts
{
    QString caption;
    QString print;
    QString close;
    QString zoomIn;
    QString zoomOut;
    QString pageNumber; // "%1" the page, "%2" the count
    QString pageOf;     // the preview's position: "%1" the page, "%2" the count

    static BrivelTexts load(const QString &lanDlgPath);
};

// The print preview: the pages as they will print, zoom, and a print button that opens the
// print dialog on the same printer.
class BrivelPreview : public QDialog
{
    Q_OBJECT
public:
    BrivelPreview(QPrinter *printer, const QTextDocument *document, const PageOptions &options,
                  const BrivelTexts &texts, int previewScale, QWidget *owner);

    // True once the pages went to the printer from the preview.
    bool printed() const { return m_printed; }

    QPrintPreviewWidget *PreviewWidget = nullptr;

private:
    void printFromPreview();
    void showPosition();

    QPrinter *m_printer;
    const QTextDocument *m_document;
    const PageOptions &m_options;
    const BrivelTexts &m_texts;
    QLabel *m_position = nullptr;
    bool m_printed = false;
};

} // namespace tav
