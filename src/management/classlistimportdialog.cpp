/*
 * Brings a spreadsheet class list into one class through a table preview dialog. The constructor
 * loads the class's current members once, adds the number and name column boxes, and then calls
 * start. guess turns the header and columns that ClassListPlan finds into the preview's columns.
 * replan rebuilds the plan, and an index by sheet row, from the chosen header row and boxes;
 * rowView, summary and canImport all read that plan. import writes the importable rows in one
 * transaction and stores the count before accepting.
 */
#include "classlistimportdialog.h"

#include "connection.h"
#include "datamodule.h"
#include "messagebox.h"
#include "transaction.h"

#include <QComboBox>
#include <exception>

namespace tav {

namespace {

// At most this many skipped rows get their reason listed in ResultText; further skipped rows are
// only counted and marked with an ellipsis.
constexpr int ShownReasons = 5;
// Positions of the column boxes for column(), matching the order in which the constructor adds
// them: number box first, then name box.
enum Box
{
    NumberBox,
    NameBox
};

} // namespace

TClassListImportDialog::TClassListImportDialog(const TMyTheme &theme, QList<TableSheet> sheets,
                                               const QString &source, Query &query, qint32 classId,
                                               QWidget *parent)
    : TTablePreviewDialog(theme, std::move(sheets), source, QStringLiteral("导入学生名单"), parent),
      m_query(query), m_classId(classId)
{
    setObjectName(QStringLiteral("ClassListImportDialog"));
    // Members are loaded once, so every replan checks against the class as it was when the dialog
    // opened.
    m_members = ClassListPlan::LoadMembers(m_query, m_classId);
    // Only the number box gets an extra label for choosing no column, since Plan still numbers
    // rows that have no number.
    cbNumberColumn = addColumnBox(QStringLiteral("学号列(&N)："), QStringLiteral("cbNumberColumn"),
                                  QStringLiteral("（无，依次编号）"));
    cbNameColumn = addColumnBox(QStringLiteral("姓名列(&M)："), QStringLiteral("cbNameColumn"));
    // start comes last because guess and replan read the boxes and m_members, which must exist
    // first.
    start();
}

PreviewColumns TClassListImportDialog::guess(const TableSheet &sheet) const
{
    const ClassListColumns found = ClassListPlan::Guess(sheet);
    return {found.headerRow, {found.numberColumn, found.nameColumn}};
}

void TClassListImportDialog::replan()
{
    m_plan =
        ClassListPlan::Plan(sheet(), {headerRow(), column(NumberBox), column(NameBox)}, m_members);
    // The plan leaves out the header and blank rows, so a plan index is not a sheet row. With the
    // header at row 0 and row 3 blank, sheet row 4 is plan index 2.
    m_planOfRow.clear();
    for (int i = 0; i < m_plan.size(); ++i)
        m_planOfRow.insert(m_plan.at(i).sheetRow, i);
}

PreviewRow TClassListImportDialog::rowView(int sheetRow) const
{
    const auto it = m_planOfRow.constFind(sheetRow);
    // The header, the rows above it and blank rows have no plan entry and get an empty view.
    if (it == m_planOfRow.cend())
        return {};
    const ClassListRow &row = m_plan.at(*it);
    if (!row.imported())
        return {QStringLiteral("跳过：") + row.reason(), true};
    return {QStringLiteral("学号 %1").arg(row.number) +
                (row.numberGiven ? QStringLiteral("（顺延）") : QString()),
            false};
}

QString TClassListImportDialog::summary() const
{
    const auto imported = std::count_if(m_plan.cbegin(), m_plan.cend(),
                                        [](const ClassListRow &row) { return row.imported(); });
    if (imported == 0)
        return QStringLiteral("没有可以导入的学生。");
    return QStringLiteral("将导入 %1 名学生，跳过 %2 行。")
        .arg(imported)
        .arg(m_plan.size() - imported);
}

bool TClassListImportDialog::canImport() const
{
    return std::any_of(m_plan.cbegin(), m_plan.cend(),
                       [](const ClassListRow &row) { return row.imported(); });
}

QString TClassListImportDialog::ResultText(int imported, const QList<ClassListRow> &plan)
{
    QStringList reasons;
    int skipped = 0;
    for (const ClassListRow &row : plan) {
        if (row.imported())
            continue;
        // Every skipped row is counted, but only the first five keep a line. sheetRow is 0-based
        // and is shown 1-based. With seven skipped rows there are five reason lines and then the
        // ellipsis.
        if (++skipped <= ShownReasons)
            reasons.append(QStringLiteral("第 %1 行：%2").arg(row.sheetRow + 1).arg(row.reason()));
    }
    QString text = QStringLiteral("已导入 %1 名学生，跳过 %2 行。").arg(imported).arg(skipped);
    if (!reasons.isEmpty())
        text += QLatin1Char('\n') + reasons.join(QLatin1Char('\n'));
    if (skipped > ShownReasons)
        text += QStringLiteral("\n……");
    return text;
}

void TClassListImportDialog::import()
{
    int added = 0;
    try {
        // Insert and commit both sit inside the try, so a failure on any row shows the error,
        // leaves m_imported alone and keeps the dialog open.
        Transaction transaction(*m_query.connection());
        added = ClassListPlan::Insert(m_query, m_classId, m_plan);
        transaction.commit();
    } catch (const std::exception &e) {
        MessageBox::error(QStringLiteral("导入学生名单失败！") + QString::fromUtf8(e.what()));
        return;
    }
    m_imported = added;
    MessageBox::info(ResultText(added, m_plan), QStringLiteral("导入学生名单"));
    accept();
}

} // namespace tav
