/*
 * Builds file names and file contents for exporting comments to word-processor documents: one
 * student's editor content, or a whole class assembled from database rows. A class export opens
 * the rows with OpenClassRows, fills a QTextEdit from the same query with AssembleClass, turns it
 * into bytes with ClassBytes and stores them with WriteFile, which throws std::runtime_error on
 * failure. Stored comments are read as RTF first, and as GBK plain text when that fails.
 */
#include "commentexport.h"

#include "connection.h"
#include "conversion.h"
#include "filenames.h"
#include "richedit.h"
#include "rtfreader.h"
#include "rtfwriter.h"
#include "safefile.h"
#include "stringhelpers.h"

#include <QBuffer>
#include <QDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <stdexcept>

namespace tav::CommentExport {

QString FileNamePart(const QString &name)
{
    return FileNameSafe(name);
}

QString StudentFileName(const QString &dir, const QString &className, const QString &studentName)
{
    return IncludeTrailingSeparator(dir) +
           FitFileName({FileNamePart(className), FileNamePart(studentName)}, QStringLiteral(" "),
                       QStringLiteral(".doc"));
}

QString ClassFileName(const QString &dir, const QString &className)
{
    return IncludeTrailingSeparator(dir) +
           FitFileName({FileNamePart(className)}, QString(), QStringLiteral(" 全班评语.doc"));
}

void WriteFile(const QString &path, const QByteArray &bytes)
{
    QString error;
    if (!WriteFileSafely(path, bytes, &error))
        throw std::runtime_error(FileNotWrittenText(path, error).toStdString());
}

QByteArray EditorBytes(const TRichEdit *editor)
{
    if (!editor->plainTextMode()) {
        // Rich mode saves the document as RTF; plain mode streams the editor's text into a QBuffer
        // and returns the bytes collected there.
        return WriteRtf(editor->document());
    }
    QBuffer text;
    TextToStream(editor->toPlainText(), text);
    return text.data();
}

bool OpenClassRows(Query &query, int classId, int sortMode)
{
    // If setting up or opening the join throws, the fallback reads the remark rows alone, ordered
    // by id whatever sortMode says; those rows may have no name field, which AssembleClass covers
    // by showing the id.
    try {
        query.setSql(
            QStringLiteral("select * from remark a,student b where  a.id=b.id and "
                           "a.classid=b.classid and a.classid=? ") +
            (sortMode != 0 ? QStringLiteral(" order by a.id") : QStringLiteral(" order by name")));
        query.bind(classId);
        query.open();
    } catch (const std::exception &) {
        query.setSql(QStringLiteral("select * from remark where  classid=?  order by id"));
        query.bind(classId);
        query.open();
    }
    return query.recordCount() > 0;
}

QString PlainCommentText(const QByteArray &remark)
{
    QString text = FromGbk(remark);
    // CR LF pairs become LF before trailing LFs are dropped, so "a\r\nb\r\n\r\n" gives "a\nb".
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    while (text.endsWith(QLatin1Char('\n'))) {
        text.chop(1);
    }
    return text;
}

void AssembleClass(Query &query, QTextEdit *document)
{
    document->clear();
    document->setAcceptRichText(true);
    QTextCursor cursor(document->document());
    const bool named = query.hasField(QStringLiteral("name"));
    for (query.first(); !query.eof(); query.next()) {
        try {
            const QString name = named ? query.fieldByName(QStringLiteral("name")).asString()
                                       : query.fieldByName(QStringLiteral("id")).asString();
            const QByteArray remark = query.fieldByName(QStringLiteral("remark")).asBytes();
            cursor.movePosition(QTextCursor::End);
            // Only students after the first open a new block, so the document never starts with an
            // empty paragraph.
            if (!document->document()->isEmpty()) {
                cursor.insertBlock();
            }
            // The name stands in plain type whatever the comment before it ended with.
            cursor.setBlockFormat(QTextBlockFormat());
            cursor.insertText(name, QTextCharFormat());
            // The comment gets its own block with default block and character formats, so the
            // name's formatting does not carry into it.
            cursor.insertBlock(QTextBlockFormat(), QTextCharFormat());
            // A remark that does not read as RTF is taken as a comment saved in plain-text mode.
            if (!InsertRtf(remark, cursor)) {
                cursor.insertText(PlainCommentText(remark));
            }
        } catch (const std::exception &) {
            // What was added for this student stays; the next one follows.
        }
    }
}

QByteArray ClassBytes(const QTextEdit *document, bool plainText, QString *conversionFailure)
{
    const QByteArray rtf = WriteRtf(document->document());
    if (!plainText) {
        return rtf;
    }
    // The plain-text result is still derived from the RTF just written, so both outputs start from
    // the same document.
    return ConvertRtfBytesToText(rtf, conversionFailure);
}

} // namespace tav::CommentExport
