#pragma once

#include "managementform.h"
#include "tablefile.h"

class QComboBox;
class QFormLayout;
class QLabel;
class QPushButton;
class QSpinBox;
class QTableWidget;

namespace tav {

// The header row and the columns an import takes from a sheet (-1: none).
struct PreviewColumns
{
    int headerRow = -1;
    QList<int> columns;
};

// What the preview says about one row below the header.
struct PreviewRow
{
    QString status;
    bool skipped = false;
};

// A table on its way into the class: the sheet, the header row found or chosen by hand, the
// columns preset from the header in combo boxes, and the first rows with what becomes of each.
// The imports fill in how columns are found, what a row becomes and what importing does.
class TTablePreviewDialog : public TManagementForm
{
    Q_OBJECT
public:
    static constexpr int PreviewRows = 200;

    QComboBox *cbSheet = nullptr;
    QSpinBox *spHeaderRow = nullptr;
    QTableWidget *tblPreview = nullptr;
    QLabel *lblSummary = nullptr;
    QPushButton *btnImport = nullptr;
    QPushButton *btnCancel = nullptr;

protected:
    explicit TTablePreviewDialog(const TMyTheme &theme, QList<TableSheet> sheets,
                                 const QString &source, const QString &caption, QWidget *parent);

    // A column box under the header row box; noneText adds a first entry for no column.
    QComboBox *addColumnBox(const QString &label, const QString &objectName,
                            const QString &noneText = QString());
    // Shows the first sheet; the last step of the import's constructor.
    void start();

    const TableSheet &sheet() const;
    int headerRow() const { return m_columns.headerRow; }
    int column(int box) const { return m_columns.columns.value(box, -1); }

    virtual PreviewColumns guess(const TableSheet &sheet) const = 0;
    // Works out every row from sheet(), headerRow() and column().
    virtual void replan() = 0;
    // Rows the plan does not name (empty ones) get no status.
    virtual PreviewRow rowView(int sheetRow) const = 0;
    // The line beside the buttons, and whether anything can be imported.
    virtual QString summary() const = 0;
    virtual bool canImport() const = 0;
    virtual void import() = 0;

private:
    void sheetChanged();
    void headerChanged();
    void columnsChanged();
    void fillColumnBoxes();
    void showPlan();

    QList<TableSheet> m_sheets;
    QList<QComboBox *> m_boxes;
    QList<bool> m_boxHasNone;
    PreviewColumns m_columns;
    bool m_updating = false;
    QFormLayout *m_form = nullptr;
};

// "A", "B", ... "Z", "AA": the letters a spreadsheet shows over a column.
QString ColumnLetters(int column);

} // namespace tav
