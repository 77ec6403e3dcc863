/*
 * Loads the preview's texts and builds a print preview dialog around the caller's printer and
 * document. The QPrintPreviewWidget asks for pages through paintRequested, and the dialog answers
 * by painting the stored document with the stored page options. previewChanged refreshes the page
 * label. Printing from the preview opens the print dialog on the same printer, paints again,
 * records whether any page came out in m_printed, and accepts.
 */
#include "previewwindow.h"

#include "pagelayout.h"
#include "profilefile.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPushButton>
#include <QTextDocument>
#include <QVBoxLayout>

namespace tav {

BrivelTexts BrivelTexts::load(const QString &lanDlgPath)
{
    ProfileFile file;
    // An empty path skips loading, and the fallbacks below are passed to every lookup.
    if (!lanDlgPath.isEmpty())
        file.load(lanDlgPath);
    const QString section = QStringLiteral("brivel");
    const auto text = [&](const char *key, const QString &fallback) {
        return file.readString(section, QLatin1String(key), fallback);
    };
    BrivelTexts t;
    t.caption = text("PreviewCaption", QStringLiteral("打印预览"));
    t.print = text("PreviewPrint", QStringLiteral("打印(&P)..."));
    t.close = text("PreviewClose", QStringLiteral("关闭(&C)"));
    t.zoomIn = text("PreviewZoomIn", QStringLiteral("放大(&I)"));
    t.zoomOut = text("PreviewZoomOut", QStringLiteral("缩小(&O)"));
    // The page-number pattern takes "%1" as the page and "%2" as the count.
    t.pageNumber = text("PageNumber", PageNumberPattern());
    t.pageOf = text("PreviewPage", QStringLiteral("第 %1 页 / 共 %2 页"));
    return t;
}

// m_options and m_texts are references, so the caller's objects must outlive the dialog; rtfprint
// keeps both as locals across exec().
BrivelPreview::BrivelPreview(QPrinter *printer, const QTextDocument *document,
                             const PageOptions &options, const BrivelTexts &texts, int previewScale,
                             QWidget *owner)
    : QDialog(owner), m_printer(printer), m_document(document), m_options(options), m_texts(texts)
{
    setObjectName(QStringLiteral("BrivelPreview"));
    setWindowTitle(texts.caption);
    resize(820, 900);

    PreviewWidget = new QPrintPreviewWidget(printer, this);
    PreviewWidget->setObjectName(QStringLiteral("PreviewWidget"));
    connect(PreviewWidget, &QPrintPreviewWidget::paintRequested, this,
            [this](QPrinter *target) { PaintDocumentPages(*m_document, *target, m_options); });
    connect(PreviewWidget, &QPrintPreviewWidget::previewChanged, this,
            &BrivelPreview::showPosition);

    auto *print = new QPushButton(texts.print, this);
    print->setObjectName(QStringLiteral("btnPreviewPrint"));
    auto *zoomIn = new QPushButton(texts.zoomIn, this);
    zoomIn->setObjectName(QStringLiteral("btnPreviewZoomIn"));
    auto *zoomOut = new QPushButton(texts.zoomOut, this);
    zoomOut->setObjectName(QStringLiteral("btnPreviewZoomOut"));
    auto *close = new QPushButton(texts.close, this);
    close->setObjectName(QStringLiteral("btnPreviewClose"));
    m_position = new QLabel(this);
    m_position->setObjectName(QStringLiteral("lblPreviewPage"));

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(print);
    buttons->addWidget(zoomIn);
    buttons->addWidget(zoomOut);
    buttons->addStretch(1);
    buttons->addWidget(m_position);
    buttons->addStretch(1);
    buttons->addWidget(close);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(PreviewWidget, 1);

    connect(print, &QPushButton::clicked, this, &BrivelPreview::printFromPreview);
    connect(zoomIn, &QPushButton::clicked, PreviewWidget, [this] { PreviewWidget->zoomIn(); });
    connect(zoomOut, &QPushButton::clicked, PreviewWidget, [this] { PreviewWidget->zoomOut(); });
    connect(close, &QPushButton::clicked, this, &QDialog::reject);

    PreviewWidget->setZoomMode(QPrintPreviewWidget::CustomZoom);
    // The scale is clamped to 10–500 percent, then made a factor: 0 becomes 0.1, and 150 becomes
    // 1.5.
    PreviewWidget->setZoomFactor(qBound(10, previewScale, 500) / 100.0);
    print->setFocus();
}

void BrivelPreview::printFromPreview()
{
    QPrintDialog dialog(m_printer, this);
    // Cancelling the print dialog keeps the preview open and m_printed unchanged.
    if (dialog.exec() != QDialog::Accepted) {
        return;
    }
    // m_printed becomes true only if at least one page was painted; the dialog is accepted either
    // way.
    m_printed = PaintDocumentPages(*m_document, *m_printer, m_options) > 0;
    accept();
}

void BrivelPreview::showPosition()
{
    // The first arg fills %1 with the current page and the second fills %2 with the count, for
    // example "第 2 页 / 共 5 页".
    m_position->setText(
        m_texts.pageOf.arg(PreviewWidget->currentPage()).arg(PreviewWidget->pageCount()));
}

} // namespace tav
