/*
 * Loads, from the caller's query, the sentence library and the other comments of a class for the
 * composer: each loader sets its SQL, walks the rows from first to eof into plain values, and
 * closes the query before returning, so the caller can reuse the same query afterwards.
 */
#include "composersources.h"

#include "connection.h"
#include "rtftotext.h"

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
        // A row whose fl maps to a negative category is dropped; the tone is worked out from fl
        // and lx together.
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
    query.setSql(QStringLiteral(
        "select student.name as name, remark.remark as remark from remark, student where "
        "remark.classid=student.classid and remark.id=student.id and remark.classid=? and "
        "remark.id<>?"));
    query.bind(classId).bind(exceptStudentId);
    query.open();
    for (query.first(); !query.eof(); query.next()) {
        // Each stored comment goes through RtfToPlainText, so the composer gets only its text,
        // paired with the classmate's name.
        comments.append({query.fieldByName(QStringLiteral("name")).asString(),
                         RtfToPlainText(query.fieldByName(QStringLiteral("remark")).asBytes())});
    }
    query.close();
    return comments;
}

} // namespace tav
