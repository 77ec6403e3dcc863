/*
 * Turns a class-list sheet into a plan of students to add. Guess finds the header row and the
 * number and name columns, by their titles in the first twenty rows or else by the cells' content.
 * Plan walks each non-blank row below the header, cleans its name, reads its number, and marks the
 * row imported or skipped against the class's members and earlier rows. Rows without a usable
 * number are then numbered after the largest number in use. LoadMembers supplies the members Plan
 * needs, Insert writes the imported rows, and reason gives the text for a skipped row.
 */
#include "classlistplan.h"

#include "connection.h"

#include <QHash>
#include <algorithm>
#include <limits>

namespace tav {

QString ClassListRow::reason() const
{
    switch (status) {
    case Status::Import:
        return QString();
    case Status::NoName:
        return QStringLiteral("没有姓名");
    case Status::NameInClass:
        return QStringLiteral("姓名已在本班");
    case Status::NumberInClass:
        return QStringLiteral("学号 %1 已在本班").arg(number);
    case Status::NameTwice:
        // firstRow is 0-based; adding 1 gives the row number as the sheet shows it.
        return QStringLiteral("姓名与第 %1 行重复").arg(firstRow + 1);
    case Status::NumberTwice:
        return QStringLiteral("学号与第 %1 行重复").arg(firstRow + 1);
    case Status::NoNumberLeft:
        return QStringLiteral("没有可用的学号");
    }
    // Reached only for a status value outside the enum.
    return QString();
}

namespace ClassListPlan {

namespace {

bool IsHan(char32_t c)
{
    // Ranges covering CJK unified and compatibility ideographs, including the supplementary planes
    // from U+20000. The middle dot U+00B7 and the katakana middle dot U+30FB also count, so a
    // dotted name still counts as all Han in CleanName.
    return (c >= 0x3400 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0x20000 && c <= 0x3FFFF) || c == 0x00B7 || c == 0x30FB;
}

// The title of a header cell without any blanks: "姓  名" is 姓名.
QString Title(const QString &cell)
{
    QString title;
    for (QChar c : cell) {
        if (!c.isSpace())
            title += c;
    }
    return title;
}

} // namespace

int NumberTitleRank(const QString &cell)
{
    const QString title = Title(cell);
    static const QStringList ranks = {QStringLiteral("学号"), QStringLiteral("编号"),
                                      QStringLiteral("序号")};
    for (int i = 0; i < ranks.size(); ++i) {
        // A title matches its word alone or with 学生 in front, so 学生学号 ranks 0 like 学号; the index
        // is the rank, and lower is better.
        if (title == ranks[i] || title == QStringLiteral("学生") + ranks[i])
            return i;
    }
    return -1;
}

namespace {

bool IsNameTitle(const QString &title)
{
    for (const QString &name : {QStringLiteral("姓名"), QStringLiteral("名字")}) {
        if (title == name || title == QStringLiteral("学生") + name)
            return true;
    }
    return false;
}

constexpr int HeaderSearchRows = 20;
constexpr int GuessSampleRows = 200;

// Without a header: the first column whose cells are all whole numbers, and the first column
// with text that is not a number.
ClassListColumns GuessFromContent(const TableSheet &sheet)
{
    ClassListColumns columns;
    // Only the first 200 rows are sampled, which bounds the work on long sheets.
    const int rows = std::min<int>(int(sheet.rows.size()), GuessSampleRows);
    for (int c = 0; c < sheet.columnCount(); ++c) {
        int numbers = 0, texts = 0;
        for (int r = 0; r < rows; ++r) {
            const QString cell = sheet.cell(r, c).trimmed();
            if (cell.isEmpty())
                continue;
            // WholeNumber gives 0 for anything outside 1 to 2147483647, so "0" or "12a" counts as
            // text.
            if (WholeNumber(cell) > 0)
                ++numbers;
            else
                ++texts;
        }
        // A number column needs at least one number and no text; a name column needs more text
        // than numbers. Each takes only the first column that fits, and the else keeps one column
        // from becoming both.
        if (columns.numberColumn < 0 && numbers > 0 && texts == 0)
            columns.numberColumn = c;
        else if (columns.nameColumn < 0 && texts > numbers)
            columns.nameColumn = c;
    }
    return columns;
}

} // namespace

QString CleanName(const QString &text)
{
    const QString trimmed = text.trimmed();
    bool onlyHan = true;
    bool blankInside = false;
    for (auto it = trimmed.cbegin(); it != trimmed.cend(); ++it) {
        char32_t c = it->unicode();
        // A surrogate pair is joined so that an ideograph from U+20000 up is tested as one code
        // point; a lone high surrogate at the end is tested by itself.
        if (it->isHighSurrogate() && it + 1 != trimmed.cend()) {
            c = QChar::surrogateToUcs4(*it, *(it + 1));
            ++it;
        }
        if (QChar::isSpace(c))
            blankInside = true;
        else if (!IsHan(c))
            onlyHan = false;
    }
    // With no inner blank the trimmed text is kept. An all-Han name loses every blank ("张  三"
    // becomes 张三). Any other name has each run of blanks collapsed to one space ("Li   Ming"
    // becomes "Li Ming").
    if (!blankInside)
        return trimmed;
    if (onlyHan)
        return Title(trimmed);
    return trimmed.simplified();
}

qint32 WholeNumber(const QString &text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return 0;
    qint64 value = 0;
    for (QChar c : t) {
        const int digit = c.digitValue();
        // digitValue alone also gives values for digit forms such as superscripts; isDigit limits
        // the match to decimal digits, and full-width digits pass both tests.
        if (digit < 0 || !c.isDigit())
            return 0;
        value = value * 10 + digit;
        // Checked after each digit in 64 bits, so "2147483648" gives 0 instead of wrapping.
        // Leading zeros pass ("007" is 7), and "0" gives 0, the same as text.
        if (value > std::numeric_limits<qint32>::max())
            return 0;
    }
    return qint32(value);
}

ClassListColumns Guess(const TableSheet &sheet)
{
    const int rows = std::min<int>(int(sheet.rows.size()), HeaderSearchRows);
    for (int r = 0; r < rows; ++r) {
        ClassListColumns columns;
        int bestRank = std::numeric_limits<int>::max();
        const QStringList &cells = sheet.rows.at(r);
        for (int c = 0; c < cells.size(); ++c) {
            const QString title = Title(cells.at(c));
            if (columns.nameColumn < 0 && IsNameTitle(title))
                columns.nameColumn = c;
            const int rank = NumberTitleRank(cells.at(c));
            // The lowest rank wins, and the strict < keeps the earlier column on a tie: in a row
            // 序号|学号|姓名 the number column is 1.
            if (rank >= 0 && rank < bestRank) {
                bestRank = rank;
                columns.numberColumn = c;
            }
        }
        // Only a name title makes a row the header; a number title alone does not.
        if (columns.nameColumn >= 0) {
            columns.headerRow = r;
            return columns;
        }
    }
    // With no header, headerRow stays -1, so Plan starts at sheet row 0.
    return GuessFromContent(sheet);
}

QList<ClassListRow> Plan(const TableSheet &sheet, const ClassListColumns &columns,
                         const QList<ClassMember> &members)
{
    QHash<QString, int> memberNames;
    QHash<qint32, int> memberNumbers;
    // Starting at 0 means an empty class with no numbers on the sheet numbers its students from 1.
    qint32 largest = 0;
    for (const ClassMember &m : members) {
        // Member names go through the same CleanName as sheet names, so "张 三" in the store matches
        // 张三 in the sheet. Both hashes serve as sets, and their values are unused.
        memberNames.insert(CleanName(m.name), 0);
        memberNumbers.insert(m.id, 0);
        largest = std::max(largest, m.id);
    }

    QList<ClassListRow> plan;
    QHash<QString, int> namesSeen;  // name -> sheet row it came first in
    QHash<qint32, int> numbersSeen; // number -> sheet row
    for (int r = columns.headerRow + 1; r < sheet.rows.size(); ++r) {
        const QStringList &cells = sheet.rows.at(r);
        if (std::all_of(cells.cbegin(), cells.cend(),
                        [](const QString &cell) { return cell.trimmed().isEmpty(); }))
            continue;
        ClassListRow row;
        row.sheetRow = r;
        row.numberText =
            columns.numberColumn >= 0 ? cells.value(columns.numberColumn).trimmed() : QString();
        row.name = columns.nameColumn >= 0 ? CleanName(cells.value(columns.nameColumn)) : QString();
        row.number = WholeNumber(row.numberText);
        // True whenever there is no number column, the cell is empty, or the cell is not a whole
        // number.
        row.numberGiven = row.number == 0;
        // The first check that fails decides the status, and clashes with the class come before
        // clashes within the sheet: a name already in the class that also repeats on the sheet
        // reports NameInClass.
        if (row.name.isEmpty()) {
            row.status = ClassListRow::Status::NoName;
        } else if (memberNames.contains(row.name)) {
            row.status = ClassListRow::Status::NameInClass;
        } else if (!row.numberGiven && memberNumbers.contains(row.number)) {
            row.status = ClassListRow::Status::NumberInClass;
        } else if (namesSeen.contains(row.name)) {
            row.status = ClassListRow::Status::NameTwice;
            row.firstRow = namesSeen.value(row.name);
        } else if (!row.numberGiven && numbersSeen.contains(row.number)) {
            row.status = ClassListRow::Status::NumberTwice;
            row.firstRow = numbersSeen.value(row.number);
        }
        // Skipped rows are recorded too. If rows 2 and 5 both hold 张三, row 5 gets NameTwice with
        // firstRow 2, whatever became of row 2.
        if (!row.name.isEmpty() && !namesSeen.contains(row.name))
            namesSeen.insert(row.name, r);
        if (!row.numberGiven && !numbersSeen.contains(row.number))
            numbersSeen.insert(row.number, r);
        // Only the numbers of imported rows raise largest, so the number of a skipped row may be
        // handed out again.
        if (row.imported() && !row.numberGiven)
            largest = std::max(largest, row.number);
        plan.append(row);
    }
    // This second pass runs after every written number is known, so assigned numbers never clash
    // with a later row. With a class maximum of 30 and rows (none), 45, (none), the numberless
    // rows get 46 and 47.
    for (ClassListRow &row : plan) {
        if (!row.imported() || !row.numberGiven)
            continue;
        // Once largest reaches the qint32 maximum, each remaining numberless row becomes
        // NoNumberLeft instead of overflowing.
        if (largest == std::numeric_limits<qint32>::max()) {
            row.status = ClassListRow::Status::NoNumberLeft;
            continue;
        }
        row.number = ++largest;
    }
    return plan;
}

QList<ClassMember> LoadMembers(Query &query, qint32 classId)
{
    QList<ClassMember> members;
    query.setSql(QStringLiteral("select id, name from student where classid=?"));
    query.bind(classId);
    query.open();
    // One ClassMember per student row of the class, in the order the query returns them.
    for (query.first(); !query.eof(); query.next())
        members.append({query.fieldByName(QStringLiteral("id")).asInteger(),
                        query.fieldByName(QStringLiteral("name")).asString()});
    query.close();
    return members;
}

int Insert(Query &query, qint32 classId, const QList<ClassListRow> &rows)
{
    int count = 0;
    for (const ClassListRow &row : rows) {
        if (!row.imported())
            continue;
        // No transaction is opened here; TClassListImportDialog::import opens one around the call.
        // count counts only the rows whose insert was executed.
        query.setSql(QStringLiteral("insert into student(id,name,classid) values(?,?,?)"));
        query.bind(row.number).bind(row.name).bind(classId);
        query.execute();
        ++count;
    }
    return count;
}

} // namespace ClassListPlan

} // namespace tav
