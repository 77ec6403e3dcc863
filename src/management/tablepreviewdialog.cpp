/*
 * Base dialog for importing a spreadsheet table, with a sheet chooser, a header-row spin box, the
 * column combo boxes a subclass adds, and a preview grid. A subclass adds its boxes with
 * addColumnBox and then calls start. A change of sheet, header row or box ends in columnsChanged,
 * which reads the boxes into m_columns, lets the subclass replan and redraws the preview.
 * m_updating is shared by the handlers so that refills done in code do not re-enter them halfway.
 */
#include "tablepreviewdialog.h"

#include "formfont.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tav {

namespace {

// Foreground for rows that the subclass's rowView marks as skipped.
const QColor SkippedColor(0xc0, 0x28, 0x1e);
// Foreground for rows at or above the header row, which showPlan never passes to rowView.
const QColor OutsideColor(0x80, 0x80, 0x80);

} // namespace

// Bijective base 26: each turn takes the last letter from (c - 1) % 26 and drops it with (c - 1) /
// 26. Column 27 gives c = 28, letter B, then c = 1, letter A, so "AB"; column 25 gives "Z".
QString ColumnLetters(int column)
{
    QString letters;
    for (int c = column + 1; c > 0; c = (c - 1) / 26)
        letters.prepend(QChar(u'A' + (c - 1) % 26));
    return letters;
}

TTablePreviewDialog::TTablePreviewDialog(const TMyTheme &theme, QList<TableSheet> sheets,
                                         const QString &source, const QString &caption,
                                         QWidget *parent)
    : TManagementForm(theme, parent), m_sheets(std::move(sheets))
{
    setWindowTitle(caption);
    ApplyDefaultFormFont(this);

    auto *sourceLabel = new QLabel(QStringLiteral("来源：") + source, this);
    sourceLabel->setObjectName(QStringLiteral("lblSource"));

    cbSheet = new QComboBox(this);
    cbSheet->setObjectName(QStringLiteral("cbSheet"));
    for (const TableSheet &s : std::as_const(m_sheets))
        cbSheet->addItem(s.name);
    spHeaderRow = new QSpinBox(this);
    spHeaderRow->setObjectName(QStringLiteral("spHeaderRow"));
    // The box counts rows from 1. Its minimum, 0, shows this text and maps to headerRow -1,
    // meaning no header.
    spHeaderRow->setSpecialValueText(QStringLiteral("无"));

    m_form = new QFormLayout;
    auto *sheetLabel = new QLabel(QStringLiteral("工作表(&S)："), this);
    sheetLabel->setBuddy(cbSheet);
    m_form->addRow(sheetLabel, cbSheet);
    // One sheet needs no choice.
    sheetLabel->setVisible(m_sheets.size() > 1);
    cbSheet->setVisible(m_sheets.size() > 1);
    auto *headerLabel = new QLabel(QStringLiteral("标题行(&H)："), this);
    headerLabel->setBuddy(spHeaderRow);
    m_form->addRow(headerLabel, spHeaderRow);

    tblPreview = new QTableWidget(this);
    tblPreview->setObjectName(QStringLiteral("tblPreview"));
    tblPreview->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tblPreview->setSelectionBehavior(QAbstractItemView::SelectRows);
    tblPreview->setSelectionMode(QAbstractItemView::SingleSelection);
    tblPreview->setWordWrap(false);
    auto *previewLabel =
        new QLabel(QStringLiteral("预览(&P)（前 %1 行）：").arg(PreviewRows), this);
    previewLabel->setBuddy(tblPreview);

    lblSummary = new QLabel(this);
    lblSummary->setObjectName(QStringLiteral("lblSummary"));
    btnImport = new QPushButton(QStringLiteral("导入(&O)"), this);
    btnImport->setObjectName(QStringLiteral("btnImport"));
    btnImport->setDefault(true);
    btnCancel = new QPushButton(QStringLiteral("取消"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(lblSummary, 1);
    buttons->addWidget(btnImport);
    buttons->addWidget(btnCancel);

    auto *column = new QVBoxLayout(this);
    column->addWidget(sourceLabel);
    column->addLayout(m_form);
    column->addWidget(previewLabel);
    column->addWidget(tblPreview, 1);
    column->addLayout(buttons);
    resize(760, 600);

    connect(cbSheet, &QComboBox::currentIndexChanged, this, [this] { sheetChanged(); });
    connect(spHeaderRow, &QSpinBox::valueChanged, this, [this] { headerChanged(); });
    connect(btnImport, &QPushButton::clicked, this, [this] { import(); });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

QComboBox *TTablePreviewDialog::addColumnBox(const QString &label, const QString &objectName,
                                             const QString &noneText)
{
    auto *box = new QComboBox(this);
    box->setObjectName(objectName);
    auto *boxLabel = new QLabel(label, this);
    boxLabel->setBuddy(box);
    m_form->addRow(boxLabel, box);
    // m_boxes and m_boxHasNone stay parallel, and a box's position in them is its index in
    // m_columns.columns and in column().
    m_boxes.append(box);
    m_boxHasNone.append(!noneText.isEmpty());
    // Kept on the box because fillColumnBoxes clears and refills its items on every change of
    // sheet or header.
    box->setProperty("noneText", noneText);
    connect(box, &QComboBox::currentIndexChanged, this, [this] { columnsChanged(); });
    return box;
}

void TTablePreviewDialog::start()
{
    // Not done in the base constructor, which cannot reach the subclass's pure virtuals and runs
    // before any box is added.
    sheetChanged();
    tblPreview->setFocus();
}

const TableSheet &TTablePreviewDialog::sheet() const
{
    return m_sheets.at(std::max(0, cbSheet->currentIndex()));
}

void TTablePreviewDialog::sheetChanged()
{
    // guess replaces both the header row and the columns on every sheet change, so choices made on
    // the previous sheet are lost.
    m_columns = guess(sheet());
    // setRange may clamp the value and setValue emits valueChanged, and the flag makes
    // headerChanged ignore both. For example, headerRow 2 shows as 3, and headerRow -1 shows as 0,
    // "无".
    m_updating = true;
    spHeaderRow->setRange(0, std::max(1, int(sheet().rows.size())));
    spHeaderRow->setValue(m_columns.headerRow + 1);
    m_updating = false;
    // m_updating is false again here, so columnsChanged runs and reads the refilled boxes back.
    fillColumnBoxes();
    columnsChanged();
}

void TTablePreviewDialog::headerChanged()
{
    if (m_updating)
        return;
    // Titles in the row chosen by hand preset the columns; otherwise the choice stays.
    const int row = spHeaderRow->value() - 1;
    // A one-row sheet holding only the chosen row. rows.value gives an empty row when the index is
    // out of range.
    TableSheet header;
    if (row >= 0)
        header.rows.append(sheet().rows.value(row));
    const PreviewColumns found = guess(header);
    m_columns.headerRow = row;
    // If guess puts the header at row 0 of that one-row sheet, it recognized titles there and its
    // columns are taken.
    if (found.headerRow == 0)
        m_columns.columns = found.columns;
    fillColumnBoxes();
    columnsChanged();
}

void TTablePreviewDialog::fillColumnBoxes()
{
    m_updating = true;
    const int columns = std::max(1, sheet().columnCount());
    for (int b = 0; b < m_boxes.size(); ++b) {
        QComboBox *box = m_boxes.at(b);
        box->clear();
        if (m_boxHasNone.at(b))
            box->addItem(box->property("noneText").toString(), -1);
        for (int c = 0; c < columns; ++c) {
            QString label = ColumnLetters(c) + QStringLiteral(" 列");
            const QString title = m_columns.headerRow >= 0
                                      ? sheet().cell(m_columns.headerRow, c).simplified()
                                      : QString();
            if (!title.isEmpty())
                label += QStringLiteral("：") + title;
            box->addItem(label, c);
        }
        // findData gives -1 when the kept column is not in this sheet, such as column 5 on a
        // three-column sheet. The box then falls back to index 0, which is the none entry or
        // column A, and columnsChanged stores that.
        box->setCurrentIndex(std::max(0, box->findData(column(b))));
    }
    m_updating = false;
}

void TTablePreviewDialog::columnsChanged()
{
    if (m_updating)
        return;
    m_columns.columns.clear();
    for (QComboBox *box : std::as_const(m_boxes))
        m_columns.columns.append(box->currentData().toInt());
    // replan comes first because showPlan asks rowView, summary and canImport about the plan it
    // builds.
    replan();
    showPlan();
}

void TTablePreviewDialog::showPlan()
{
    const TableSheet &s = sheet();
    // Only the first PreviewRows (200) rows are shown; replan is not limited to them.
    const int rows = std::min<int>(int(s.rows.size()), PreviewRows);
    const int columns = s.columnCount();
    tblPreview->clear();
    tblPreview->clearSpans();
    tblPreview->setRowCount(rows);
    tblPreview->setColumnCount(columns + 1);
    QStringList titles{QStringLiteral("导入为")};
    for (int c = 0; c < columns; ++c)
        titles.append(ColumnLetters(c));
    tblPreview->setHorizontalHeaderLabels(titles);
    QStringList rowNumbers;
    for (int r = 0; r < rows; ++r)
        rowNumbers.append(QString::number(r + 1));
    tblPreview->setVerticalHeaderLabels(rowNumbers);

    for (int r = 0; r < rows; ++r) {
        PreviewRow view;
        QColor color;
        if (r < headerRow()) {
            color = OutsideColor;
        } else if (r == headerRow()) {
            view.status = QStringLiteral("标题行");
            color = OutsideColor;
        } else {
            // Only rows below the header reach the subclass. The other rows keep a default
            // PreviewRow with an empty status.
            view = rowView(r);
            if (view.skipped)
                color = SkippedColor;
        }
        auto *item = new QTableWidgetItem(view.status);
        if (color.isValid())
            item->setForeground(color);
        tblPreview->setItem(r, 0, item);
        const QStringList &cells = s.rows.at(r);
        // A title above the header, usually merged over the table, reads across it.
        if (r < headerRow() && cells.size() == 1 && columns > 1)
            tblPreview->setSpan(r, 1, 1, columns);
        for (int c = 0; c < cells.size(); ++c) {
            if (cells.at(c).isEmpty())
                continue;
            auto *cell = new QTableWidgetItem(cells.at(c).simplified());
            if (color.isValid())
                cell->setForeground(color);
            // Bold marks cells in a chosen column. The -1 of a box set to none matches no column.
            if (m_columns.columns.contains(c)) {
                QFont bold = cell->font();
                bold.setBold(true);
                cell->setFont(bold);
            }
            tblPreview->setItem(r, c + 1, cell);
        }
    }
    // Widths from the header row down: titles above it (often merged over the whole table)
    // and long cells such as comments would make a column wider than the window.
    QFont bold = tblPreview->font();
    bold.setBold(true);
    const QFontMetrics metrics(bold);
    const int padding = metrics.horizontalAdvance(QLatin1Char('M'));
    constexpr int WidestColumn = 320;
    for (int c = 0; c < tblPreview->columnCount(); ++c) {
        int width = metrics.horizontalAdvance(titles.at(c));
        for (int r = std::max(0, headerRow()); r < rows; ++r) {
            if (const QTableWidgetItem *item = tblPreview->item(r, c))
                width = std::max(width, metrics.horizontalAdvance(item->text()));
        }
        tblPreview->setColumnWidth(c, std::min(width + 2 * padding, WidestColumn));
    }
    lblSummary->setText(summary());
    btnImport->setEnabled(canImport());
}

} // namespace tav
