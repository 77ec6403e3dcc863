#pragma once

#include "tablefile.h"

#include <QByteArray>
#include <QFont>
#include <QList>
#include <QString>

namespace tav {

class Query;

// Where the comments of a sheet are: the header row, the columns that name the student and
// the comment column (-1: none).
struct CommentTableColumns
{
    int headerRow = -1;
    int numberColumn = -1;
    int nameColumn = -1;
    int commentColumn = -1;
};

// A student of the class, and whether a comment of this class is stored for them.
struct CommentTableStudent
{
    qint32 id = 0;
    QString name;
    bool hasComment = false;
};

// What becomes of one row of the sheet below the header.
struct CommentTableRow
{
    enum class Status
    {
        New,          // the student has no comment yet
        Replace,      // replaces the student's comment
        NoComment,    // the comment cell is empty
        NoStudent,    // no student of the class has this number or name
        NameMismatch, // the number's student has another name
        SameName,     // several students of the class have the name
        Twice         // the student's comment came in an earlier row
    };
    int sheetRow = 0;
    QString numberText;
    QString name;
    QString comment;
    qint32 studentId = 0;
    QString studentName;
    Status status = Status::NoStudent;
    int firstRow = -1; // Twice: the sheet row that came first

    bool imported() const { return status == Status::New || status == Status::Replace; }
    bool unmatched() const
    {
        return status == Status::NoStudent || status == Status::NameMismatch ||
               status == Status::SameName;
    }
    QString reason() const;
};

namespace CommentTablePlan {

// The first row among the first twenty with a comment title (评语, 寄语, 评价) and a 学号 or
// 姓名 title; without one, the columns are guessed from the content: the comment is the
// column with the longest texts.
CommentTableColumns Guess(const TableSheet &sheet);

QList<CommentTableStudent> LoadStudents(Query &query, qint32 classId);

// A row is matched by its number when the number column holds one, else by its name; when
// both are given, they must name the same student.
QList<CommentTableRow> Plan(const TableSheet &sheet, const CommentTableColumns &columns,
                            const QList<CommentTableStudent> &students);

// The comment as the editor would have saved it: GB18030 text with CR LF lines in plain-text
// mode, else RTF in the comment font.
QByteArray RemarkBytes(const QString &text, bool plainText, const QFont &font);

// Stores the comments of the imported rows inside the caller's transaction; rows that would
// replace a comment only when replace is set. Returns the number stored.
int Store(Query &query, qint32 classId, const QList<CommentTableRow> &rows, bool replace,
          bool plainText, const QFont &font);

} // namespace CommentTablePlan

} // namespace tav
