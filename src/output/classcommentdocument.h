#pragma once

#include <QByteArray>
#include <QDate>
#include <QFont>
#include <QList>
#include <QString>

class QPageLayout;
class QTextCursor;
class QTextDocument;

namespace tav {

class Query;
struct PageOptions;

// How a whole class goes on paper; the last choice is kept in the per-user store.
struct ClassPrintLayout
{
    bool onePerPage = true; // else one comment after another, with a separator
    bool keepEmpty = false; // students without a comment get an empty box
    bool signature = false; // the class teacher's name and the date under each comment
    bool title = false;     // a title line with the school's name above each student
    bool operator==(const ClassPrintLayout &) const = default;

    static ClassPrintLayout read(const QString &key);
    void write(const QString &key) const;
};

// One student of the class with the stored comment (empty when there is none).
struct ClassStudentComment
{
    int number = 0;
    QString name;
    QByteArray remark;
    bool hasComment() const;
};

// Builds one document of a class's comments, a heading per student, for printing or a PDF.
namespace ClassCommentDocument {

// Every student of the class with the comment, by name (sortMode 0) or number.
QList<ClassStudentComment> LoadStudents(Query &query, int classId, int sortMode);

struct Header
{
    QString className;
    QString teacher;
    QDate date;
    QString title; // above each student's part; empty for none
};

// The F9 phrase's way of writing a date.
QString DateText(const QDate &date);

// "<school> <year>学年<上/下>学期 期末评语", without the school when it has no name.
QString TitleText(const QString &school, int year, int term);
// The school's name, a setting kept in the per-user store; empty by default.
QString SchoolName();
void SetSchoolName(const QString &name);

// One comment at the cursor: its formatting kept, a plain-text comment in commentFont.
void InsertComment(QTextCursor &cursor, const QByteArray &remark, const QFont &commentFont);

// Fills document: headings, comments with their formatting (plain-text comments in
// commentFont), separators or page breaks, optional signature lines. Returns the number of
// students in it.
int Build(QTextDocument *document, const QList<ClassStudentComment> &students, const Header &header,
          const ClassPrintLayout &layout, const QFont &commentFont);

// In the flowing layout, moves a student to the next page where the part would otherwise be
// split over two, unless it is longer than a page. The pages are those PaintDocumentPages
// makes of the document on a page of pageLayout with options.
void KeepStudentsTogether(QTextDocument *document, const QPageLayout &pageLayout,
                          const PageOptions &options);

} // namespace ClassCommentDocument

} // namespace tav
