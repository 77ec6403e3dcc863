#pragma once

#include "tablefile.h"

#include <QList>
#include <QString>

namespace tav {

class Query;

// Where the students of a sheet are: the header row and the two columns (-1: none).
struct ClassListColumns
{
    int headerRow = -1;
    int numberColumn = -1;
    int nameColumn = -1;
};

// A student already in the class.
struct ClassMember
{
    qint32 id = 0;
    QString name;
};

// What becomes of one row of the sheet below the header.
struct ClassListRow
{
    enum class Status
    {
        Import,
        NoName,
        NameInClass,
        NumberInClass,
        NameTwice,
        NumberTwice,
        NoNumberLeft // the largest number is taken: none comes after it
    };
    int sheetRow = 0;         // 0-based row of the sheet
    QString numberText;       // the number cell as written
    QString name;             // trimmed
    qint32 number = 0;        // the number the student gets
    bool numberGiven = false; // missing or not a whole number: the next free one
    Status status = Status::Import;
    int firstRow = -1; // NameTwice, NumberTwice: the sheet row that came first

    bool imported() const { return status == Status::Import; }
    // Why the row is skipped, in the teacher's words; empty for an imported row.
    QString reason() const;
};

namespace ClassListPlan {

// The blanks around a name go, full-width ones too; a name of Chinese characters loses the
// blanks inside as well, which lists put there to line up two-character names.
QString CleanName(const QString &text);

// The rank of a number column's title, blanks ignored: 学号 0, 编号 1, 序号 2; else -1.
int NumberTitleRank(const QString &cell);

// The number a cell stands for: digits only (full-width too), 1 to 2147483647; else 0.
qint32 WholeNumber(const QString &text);

// The first row among the first twenty whose titles name a name column, and the columns those
// titles name: 学号 before 编号 before 序号 for the number, 姓名 or 名字 for the name. Without
// such a row, the columns are guessed from the content.
ClassListColumns Guess(const TableSheet &sheet);

// Every row below the header that holds anything, in sheet order.
QList<ClassListRow> Plan(const TableSheet &sheet, const ClassListColumns &columns,
                         const QList<ClassMember> &members);

// The students of a class, for Plan.
QList<ClassMember> LoadMembers(Query &query, qint32 classId);

// Inserts the rows to import into the class inside the caller's transaction.
int Insert(Query &query, qint32 classId, const QList<ClassListRow> &rows);

} // namespace ClassListPlan

} // namespace tav
