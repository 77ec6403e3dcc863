/*
 * Reads the composer's inputs from the database. The library query is reset to all remark_library
 * rows, ordered by fl, lx and remark, and turned into sentences with a category and a tone. The
 * classmates' comments come from LoadClassComments, filtered down to the other students' non-empty
 * texts.
 */
#include "firstdraftsources.h"

#include "classoverview.h"
#include "connection.h"

namespace tav {

QList<TLibrarySentence> LoadComposerLibrary(Query &libraryQuery)
{
    QList<TLibrarySentence> library;
    libraryQuery.setSql(
        QStringLiteral("select fl,lx,remark from remark_library order by fl,lx,remark"));
    libraryQuery.open();
    for (libraryQuery.first(); !libraryQuery.eof(); libraryQuery.next()) {
        const int fl = libraryQuery.fieldByName(QStringLiteral("fl")).asInteger();
        const int category = SentenceCategory(fl);
        // Rows whose fl maps to a negative category are skipped.
        if (category < 0)
            continue;
        library.append(
            {category, SentenceTone(fl, libraryQuery.fieldByName(QStringLiteral("lx")).asInteger()),
             libraryQuery.fieldByName(QStringLiteral("remark")).asString()});
    }
    libraryQuery.close();
    return library;
}

QList<TCommentText> LoadClassmateComments(Query &query, qint32 classId, qint32 exceptStudentId)
{
    QList<TCommentText> comments;
    for (const TStudentComment &student : LoadClassComments(query, classId, 1)) {
        // Leaves out the student being written for, and every student whose comment is empty.
        if (student.StudentId != exceptStudentId && !student.Text.isEmpty())
            comments.append({student.Name, student.Text});
    }
    return comments;
}

} // namespace tav
