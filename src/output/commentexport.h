#pragma once

#include <QByteArray>
#include <QString>

class QTextEdit;

namespace tav {

class Query;
class TRichEdit;

// Writes comments into a document file that a word processor opens: one student's comment as
// the editor holds it, or every stored comment of a class in one document. The files go into
// the data directory; errors arrive as std::runtime_error with the system's message.
namespace CommentExport {

// A name as it may stand in a file name (FileNameSafe); the names of the files below are
// shortened to fit the file system (FitFileName), the class's and the student's alike.
QString FileNamePart(const QString &name);
QString StudentFileName(const QString &dir, const QString &className, const QString &studentName);
QString ClassFileName(const QString &dir, const QString &className);

// Writes through a temporary file renamed into place; an existing file is replaced.
void WriteFile(const QString &path, const QByteArray &bytes);

// The editor's content the way the editor saves it: RTF, or GB18030 text with CR LF lines in
// plain-text mode.
QByteArray EditorBytes(const TRichEdit *editor);

// Opens the class's comment rows on query, joined with the students and in the given order;
// when that statement fails, the rows alone by id. False when there is no row.
bool OpenClassRows(Query &query, int classId, int sortMode);

// A comment saved in plain-text mode as its text: GBK lines, trailing line ends dropped.
QString PlainCommentText(const QByteArray &remark);

// Fills document with one paragraph per row holding the name (or the id when the rows carry
// no names) followed by the stored comment with its own formatting.
void AssembleClass(Query &query, QTextEdit *document);

// The assembled class as file content: RTF, or its plain text in plain-text mode (through the
// conversion library, or the program's own reader when the library fails, which
// *conversionFailure then reports).
QByteArray ClassBytes(const QTextEdit *document, bool plainText,
                      QString *conversionFailure = nullptr);

} // namespace CommentExport

} // namespace tav
