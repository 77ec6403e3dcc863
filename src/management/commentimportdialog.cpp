/*
 * Fills in the hooks of the table preview dialog for importing comments into one class. guess
 * proposes columns, replan rebuilds the plan whenever the header or a column box changes, and
 * rowView, summary and canImport describe that plan. import writes it. The class's students are
 * loaded once in the constructor, and every replan matches against that list. m_planOfRow maps a
 * sheet row to its index in m_plan so rowView can find it. import asks at most one question about
 * replacing comments, takes a backup, and stores all rows in one transaction.
 */
#include "commentimportdialog.h"

#include "autobackup.h"
#include "connection.h"
#include "datamodule.h"
#include "messagebox.h"
#include "transaction.h"

#include <QComboBox>
#include <exception>

namespace tav {

namespace {

using Status = CommentTableRow::Status;
// The most student names listed in the replace question, and the most skip reasons listed in the
// result text.
constexpr int ShownNames = 10;
constexpr int ShownReasons = 5;
// Indexes of the column boxes, in the order the constructor adds them; column(NumberBox) and the
// rest depend on that order.
enum Box
{
    NumberBox,
    NameBox,
    CommentBox
};

int CountOf(const QList<CommentTableRow> &plan, Status status)
{
    return int(std::count_if(plan.cbegin(), plan.cend(), [status](const CommentTableRow &row) {
        return row.status == status;
    }));
}

} // namespace

TCommentImportDialog::TCommentImportDialog(const TMyTheme &theme, QList<TableSheet> sheets,
                                           const QString &source, Query &query, AutoBackup &backups,
                                           qint32 classId, bool plainText, const QFont &font,
                                           QWidget *parent)
    : TTablePreviewDialog(theme, std::move(sheets), source, QStringLiteral("从表格导入评语"),
                          parent),
      m_query(query), m_backups(backups), m_classId(classId), m_plainText(plainText), m_font(font)
{
    setObjectName(QStringLiteral("CommentImportDialog"));
    // The list is loaded once. A comment saved after the dialog opened does not change a student's
    // hasComment here.
    m_students = CommentTablePlan::LoadStudents(m_query, m_classId);
    // The third argument labels the choice of no column. The number and name boxes can be left
    // empty, but the comment box has no such choice.
    cbNumberColumn = addColumnBox(QStringLiteral("学号列(&N)："), QStringLiteral("cbNumberColumn"),
                                  QStringLiteral("（无，按姓名对应）"));
    cbNameColumn = addColumnBox(QStringLiteral("姓名列(&M)："), QStringLiteral("cbNameColumn"),
                                QStringLiteral("（无，按学号对应）"));
    cbCommentColumn =
        addColumnBox(QStringLiteral("评语列(&E)："), QStringLiteral("cbCommentColumn"));
    start();
}

PreviewColumns TCommentImportDialog::guess(const TableSheet &sheet) const
{
    const CommentTableColumns found = CommentTablePlan::Guess(sheet);
    // The list is in Box order: number, name, comment.
    return {found.headerRow, {found.numberColumn, found.nameColumn, found.commentColumn}};
}

void TCommentImportDialog::replan()
{
    m_plan = CommentTablePlan::Plan(
        sheet(), {headerRow(), column(NumberBox), column(NameBox), column(CommentBox)}, m_students);
    // The map is rebuilt on every plan. Blank rows and rows at or above the header get no entry,
    // so rowView returns an empty view for them.
    m_planOfRow.clear();
    for (int i = 0; i < m_plan.size(); ++i)
        m_planOfRow.insert(m_plan.at(i).sheetRow, i);
}

PreviewRow TCommentImportDialog::rowView(int sheetRow) const
{
    const auto it = m_planOfRow.constFind(sheetRow);
    if (it == m_planOfRow.cend())
        return {};
    const CommentTableRow &row = m_plan.at(*it);
    // A skipped row shows its reason and is flagged with true.
    if (!row.imported())
        return {QStringLiteral("跳过：") + row.reason(), true};
    // An imported row shows the student's name and id, and adds a note when it replaces a comment.
    return {QStringLiteral("%1（%2）%3")
                .arg(row.studentName)
                .arg(row.studentId)
                .arg(row.status == Status::Replace ? QStringLiteral("，替换原有评语") : QString()),
            false};
}

QString TCommentImportDialog::summary() const
{
    const int fresh = CountOf(m_plan, Status::New);
    const int replace = CountOf(m_plan, Status::Replace);
    if (fresh + replace == 0)
        return QStringLiteral("没有可以导入的评语。");
    // Skipped means every planned row that is not imported. For example, 30 rows with 20 New and 5
    // Replace give 25 to import, 5 with comments, and 5 skipped.
    return QStringLiteral("将导入 %1 条评语（其中 %2 名学生已有评语），跳过 %3 行。")
        .arg(fresh + replace)
        .arg(replace)
        .arg(m_plan.size() - fresh - replace);
}

bool TCommentImportDialog::canImport() const
{
    return std::any_of(m_plan.cbegin(), m_plan.cend(),
                       [](const CommentTableRow &row) { return row.imported(); });
}

QString TCommentImportDialog::ResultText(const QList<CommentTableRow> &plan, bool replaced)
{
    const int fresh = CountOf(plan, Status::New);
    const int replace = CountOf(plan, Status::Replace);
    const int unmatched = int(std::count_if(
        plan.cbegin(), plan.cend(), [](const CommentTableRow &r) { return r.unmatched(); }));
    // When the user keeps existing comments, Replace rows count as neither imported nor replaced.
    // For example, 20 New and 5 Replace with replaced false give "20, 0", and the next line
    // reports the 5 that were kept.
    QString text =
        QStringLiteral("已导入 %1 条评语，其中替换原有评语 %2 条；%3 行未对应到本班学生。")
            .arg(fresh + (replaced ? replace : 0))
            .arg(replaced ? replace : 0)
            .arg(unmatched);
    if (!replaced && replace > 0)
        text += QStringLiteral("\n%1 名学生已有评语，保留原有评语。").arg(replace);
    // Replace rows count as imported(), so they never appear among the skip reasons, even when
    // they were kept.
    QStringList reasons;
    int skipped = 0;
    for (const CommentTableRow &row : plan) {
        if (row.imported())
            continue;
        // Only the first five skipped rows get a line, numbered from 1 as in the sheet. Any more
        // skipped rows are marked with an ellipsis.
        if (++skipped <= ShownReasons)
            reasons.append(QStringLiteral("第 %1 行：%2").arg(row.sheetRow + 1).arg(row.reason()));
    }
    if (!reasons.isEmpty())
        text += QLatin1Char('\n') + reasons.join(QLatin1Char('\n'));
    if (skipped > ShownReasons)
        text += QStringLiteral("\n……");
    return text;
}

void TCommentImportDialog::import()
{
    QStringList names;
    for (const CommentTableRow &row : std::as_const(m_plan)) {
        if (row.status == Status::Replace)
            names.append(row.studentName);
    }
    // With no Replace rows, no question is asked and replace stays false.
    bool replace = false;
    if (!names.isEmpty()) {
        QString list = names.mid(0, ShownNames).join(QStringLiteral("、"));
        if (names.size() > ShownNames)
            list += QStringLiteral("等");
        // No is the default button, so pressing Enter only adds comments to students who have
        // none.
        const MessageBox::Result answer = MessageBox::show(
            QStringLiteral("%1 名学生已有本班评语：%2。\n是否用表格中的评语替换？\n"
                           "选“否”只导入还没有评语的学生。")
                .arg(names.size())
                .arg(list),
            QStringLiteral("从表格导入评语"), MessageBox::Icon::Question,
            MessageBox::Buttons::YesNoCancel, MessageBox::Result::No);
        if (answer == MessageBox::Result::Cancel)
            return;
        replace = answer == MessageBox::Result::Yes;
    }
    // The backup is taken before any write, and it is taken even if storing then fails.
    m_backups.before(AutoBackup::Occasion::Import);
    int stored = 0;
    try {
        // If Store throws, commit is never reached. The error is shown and the dialog stays open.
        Transaction transaction(*m_query.connection());
        stored = CommentTablePlan::Store(m_query, m_classId, m_plan, replace, m_plainText, m_font);
        transaction.commit();
    } catch (const std::exception &e) {
        MessageBox::error(QStringLiteral("导入评语失败！") + QString::fromUtf8(e.what()));
        return;
    }
    // Set only after a successful commit, so storedCount stays 0 after a failure.
    m_stored = stored;
    MessageBox::info(ResultText(m_plan, replace), QStringLiteral("从表格导入评语"));
    accept();
}

} // namespace tav
