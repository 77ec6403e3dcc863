/*
 * Turns one sheet of a table file into a plan for importing comments into a class. Guess finds the
 * header row and columns, LoadStudents reads the class's students, and Plan matches each non-blank
 * row below the header to one student and gives it a Status. Store writes the New and Replace rows
 * through SaveRemark, in the format the editor would have used. reason() gives the text for a
 * skipped row, using the numberText, studentName and firstRow that Plan set.
 */
#include "commenttableplan.h"

#include "classlistplan.h"
#include "classoverview.h"
#include "records.h"
#include "rtfwriter.h"
#include "stringhelpers.h"

#include <QBuffer>
#include <QHash>
#include <QTextDocument>
#include <limits>

namespace tav {

// The reason text. It is empty for the two imported statuses.
QString CommentTableRow::reason() const
{
    switch (status) {
    case Status::New:
    case Status::Replace:
        return QString();
    case Status::NoComment:
        return QStringLiteral("没有评语");
    case Status::NoStudent:
        return QStringLiteral("本班没有这名学生");
    case Status::NameMismatch:
        // studentName here is the class's name for that number, which Plan sets before rejecting
        // the row.
        return QStringLiteral("学号 %1 是%2，姓名不符").arg(numberText, studentName);
    case Status::SameName:
        return QStringLiteral("本班有同名学生，请用学号对应");
    case Status::Twice:
        // firstRow is a 0-based sheet row; the text shows it counted from 1.
        return QStringLiteral("与第 %1 行是同一名学生").arg(firstRow + 1);
    }
    return QString();
}

namespace CommentTablePlan {

namespace {

using Status = CommentTableRow::Status;
constexpr int HeaderSearchRows = 20;
constexpr int GuessSampleRows = 200;

// Removes all whitespace, inside the text as well, so "评 语" compares as "评语".
QString Title(const QString &cell)
{
    QString title;
    for (QChar c : cell) {
        if (!c.isSpace())
            title += c;
    }
    return title;
}

// A title is short; a comment that mentions 评语 is not one.
bool IsCommentTitle(const QString &title)
{
    // The length is counted after spaces are removed. "学生期末评语" (6 characters) counts as a title,
    // but a 40-character comment that mentions 评语 does not.
    constexpr int TitleLength = 10;
    if (title.size() > TitleLength)
        return false;
    return title.contains(QStringLiteral("评语")) || title.contains(QStringLiteral("寄语")) ||
           title == QStringLiteral("评价") || title == QStringLiteral("综合评价");
}

// Without a header: the students' columns as in a class list, the comment the column whose
// texts are longest on average.
CommentTableColumns GuessFromContent(const TableSheet &sheet)
{
    // headerRow stays -1, so Plan starts at row 0.
    CommentTableColumns columns;
    const ClassListColumns students = ClassListPlan::Guess(sheet);
    columns.numberColumn = students.numberColumn;
    // Only the first 200 rows are sampled. Blank cells don't lower a column's average.
    const int rows = std::min<int>(int(sheet.rows.size()), GuessSampleRows);
    double longest = 0;
    for (int c = 0; c < sheet.columnCount(); ++c) {
        qint64 chars = 0;
        int cells = 0;
        for (int r = 0; r < rows; ++r) {
            const QString cell = sheet.cell(r, c).trimmed();
            if (!cell.isEmpty()) {
                chars += cell.size();
                ++cells;
            }
        }
        const double average = cells ? double(chars) / cells : 0;
        // The comparison is strict, so on a tie the leftmost column wins. If no column has any
        // text, commentColumn stays -1.
        if (average > longest) {
            longest = average;
            columns.commentColumn = c;
        }
    }
    // If the longest texts are in the column taken for names, that column becomes the comment
    // column and no name column is set.
    if (students.nameColumn != columns.commentColumn)
        columns.nameColumn = students.nameColumn;
    return columns;
}

} // namespace

CommentTableColumns Guess(const TableSheet &sheet)
{
    const int rows = std::min<int>(int(sheet.rows.size()), HeaderSearchRows);
    for (int r = 0; r < rows; ++r) {
        CommentTableColumns columns;
        const QStringList &cells = sheet.rows.at(r);
        for (int c = 0; c < cells.size(); ++c) {
            // Only the first cell with a comment title in the row counts.
            if (columns.commentColumn < 0 && IsCommentTitle(Title(cells.at(c))))
                columns.commentColumn = c;
        }
        if (columns.commentColumn < 0)
            continue;
        // The row is wrapped alone in a sheet, so the class-list guess judges just this row; a
        // headerRow of 0 means it took this row as a header.
        TableSheet header;
        header.rows.append(cells);
        const ClassListColumns students = ClassListPlan::Guess(header);
        const bool numbered = std::any_of(cells.cbegin(), cells.cend(), [](const QString &cell) {
            return ClassListPlan::NumberTitleRank(cell) >= 0;
        });
        // The row is accepted if it holds student titles or at least one number title. Otherwise
        // the search moves to the next row.
        if (students.headerRow == 0 || numbered) {
            columns.headerRow = r;
            columns.numberColumn = students.headerRow == 0 ? students.numberColumn : -1;
            columns.nameColumn = students.headerRow == 0 ? students.nameColumn : -1;
            if (!numbered || columns.numberColumn >= 0)
                return columns;
            // Numbers without a name title: the best-ranked number title.
            int best = 3;
            for (int c = 0; c < cells.size(); ++c) {
                const int rank = ClassListPlan::NumberTitleRank(cells.at(c));
                if (rank >= 0 && rank < best) {
                    best = rank;
                    columns.numberColumn = c;
                }
            }
            return columns;
        }
    }
    // No row in the first twenty qualifies, so the columns come from the content.
    return GuessFromContent(sheet);
}

QList<CommentTableStudent> LoadStudents(Query &query, qint32 classId)
{
    QList<CommentTableStudent> students;
    for (const TStudentComment &s : LoadClassComments(query, classId, 1))
        students.append({s.StudentId, s.Name, !s.Text.trimmed().isEmpty()});
    return students;
}

QList<CommentTableRow> Plan(const TableSheet &sheet, const CommentTableColumns &columns,
                            const QList<CommentTableStudent> &students)
{
    // If two students share an id, the later one wins in byNumber. byName keeps every student with
    // a name, cleaned the same way as the sheet's names.
    QHash<qint32, int> byNumber;
    QMultiHash<QString, int> byName;
    for (int i = 0; i < students.size(); ++i) {
        byNumber.insert(students.at(i).id, i);
        byName.insert(ClassListPlan::CleanName(students.at(i).name), i);
    }
    QList<CommentTableRow> plan;
    QHash<qint32, int> seen; // student -> sheet row of the first comment
    // A headerRow of -1 makes the loop start at row 0.
    for (int r = columns.headerRow + 1; r < sheet.rows.size(); ++r) {
        const QStringList &cells = sheet.rows.at(r);
        // A row with only blank cells gets no plan entry at all.
        if (std::all_of(cells.cbegin(), cells.cend(),
                        [](const QString &cell) { return cell.trimmed().isEmpty(); }))
            continue;
        CommentTableRow row;
        row.sheetRow = r;
        // cells.value gives an empty string for a row shorter than the column index.
        if (columns.numberColumn >= 0)
            row.numberText = cells.value(columns.numberColumn).trimmed();
        if (columns.nameColumn >= 0)
            row.name = ClassListPlan::CleanName(cells.value(columns.nameColumn));
        if (columns.commentColumn >= 0)
            row.comment = cells.value(columns.commentColumn).trimmed();

        int student = -1;
        const qint32 number = ClassListPlan::WholeNumber(row.numberText);
        // A positive number decides the match on its own, and the name only confirms it. A number
        // not in the class gives NoStudent even if the name would have matched.
        if (number > 0) {
            student = byNumber.value(number, -1);
            row.status = Status::NoStudent;
            if (student >= 0 && !row.name.isEmpty() &&
                ClassListPlan::CleanName(students.at(student).name) != row.name) {
                row.studentName = students.at(student).name;
                row.status = Status::NameMismatch;
                student = -1;
            }
        } else if (!row.name.isEmpty()) {
            const QList<int> named = byName.values(row.name);
            if (named.size() == 1)
                student = named.first();
            // Zero matches give NoStudent and two or more give SameName; only an exact single
            // match is taken.
            row.status = named.size() > 1 ? Status::SameName : Status::NoStudent;
        }
        if (student >= 0) {
            row.studentId = students.at(student).id;
            row.studentName = students.at(student).name;
            // An empty comment is checked before Twice, so a row without a comment does not claim
            // the student. Only a row that becomes New or Replace is recorded in seen.
            if (row.comment.isEmpty()) {
                row.status = Status::NoComment;
            } else if (seen.contains(row.studentId)) {
                row.status = Status::Twice;
                row.firstRow = seen.value(row.studentId);
            } else {
                row.status = students.at(student).hasComment ? Status::Replace : Status::New;
                seen.insert(row.studentId, r);
            }
        } else if (row.comment.isEmpty() && row.status == Status::NoStudent) {
            row.status = Status::NoComment;
        }
        plan.append(row);
    }
    return plan;
}

QByteArray RemarkBytes(const QString &text, bool plainText, const QFont &font)
{
    // Plain-text mode writes through TextToStream. Otherwise the font is set before the text, so
    // the RTF carries the comment font.
    if (plainText) {
        QBuffer stream;
        stream.open(QIODevice::WriteOnly);
        TextToStream(text, stream);
        return stream.data();
    }
    QTextDocument document;
    document.setDefaultFont(font);
    document.setPlainText(text);
    return WriteRtf(&document);
}

int Store(Query &query, qint32 classId, const QList<CommentTableRow> &rows, bool replace,
          bool plainText, const QFont &font)
{
    int stored = 0;
    for (const CommentTableRow &row : rows) {
        // Skipped rows are not stored, and Replace rows are stored only when the user agreed to
        // replace.
        if (!row.imported() || (row.status == CommentTableRow::Status::Replace && !replace))
            continue;
        QByteArray bytes = RemarkBytes(row.comment, plainText, font);
        // The buffer reads the local bytes, which live until the end of this iteration.
        QBuffer stream(&bytes);
        stream.open(QIODevice::ReadOnly);
        SaveRemark(query, stream, row.studentId, classId);
        // The count covers only rows handed to SaveRemark, so it matches what the caller commits.
        ++stored;
    }
    return stored;
}

} // namespace CommentTablePlan

} // namespace tav
