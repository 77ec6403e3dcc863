#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

namespace tav {

class Connection;
class Query;

// How a find text meets the comments. Unless widths count, a full-width character and its
// half-width twin are the same (，and , ：and : Ａ and A, the ideographic blank and a blank).
struct TFindOptions
{
    bool WidthSensitive = false;
};

// The half-width twin of a full-width character; any other character as it is.
QChar FoldWidth(QChar c);

// Where the find text stands in a text, left to right, without overlaps.
QList<qsizetype> FindOccurrences(const QString &text, const QString &find,
                                 const TFindOptions &options);

// One place where the find text stands in a stored comment.
struct TCommentHit
{
    qint32 ClassId = 0;
    QString ClassName;
    qint32 StudentId = 0;
    QString StudentName;
    int Ordinal = 0;      // which occurrence in the comment, from 0
    int Occurrences = 0;  // how many the comment holds in all
    QString Context;      // the text around it on one line
    int ContextStart = 0; // where the hit stands in Context
    int ContextLength = 0;
};

// A class as the search takes it.
struct TSearchClass
{
    qint32 ClassId = 0;
    QString Label; // as the hits show it
};

// The classes of the store, newest school year and term first, the given class before all.
QList<TSearchClass> SearchClasses(Query &query, qint32 first);

// The hits in the stored comments of one class, students in the given sort order (0 by name
// then number, otherwise number).
QList<TCommentHit> FindInClass(Query &query, const TSearchClass &cls, int sortMode,
                               const QString &find, const TFindOptions &options);

// The stored comment with the chosen occurrences (by ordinal) replaced. An RTF comment is
// edited as a document, each replacement taking the format of the text it replaces; a plain
// comment stays plain, line breaks as they were. Nothing when the comment does not hold
// exactly `occurrences` of the find text any more.
std::optional<QByteArray> ReplaceInComment(const QByteArray &stored, const QString &find,
                                           const QString &replacement, const TFindOptions &options,
                                           const QList<int> &ordinals, int occurrences);

// A comment as it was and as a replace left it.
struct TReplacedComment
{
    qint32 ClassId = 0;
    qint32 StudentId = 0;
    QByteArray Before;
    QByteArray After;
};

struct TReplaceOutcome
{
    QList<TReplacedComment> Changed;
    int Replaced = 0; // occurrences
    int Skipped = 0;  // comments that no longer matched what was found
};

// Replaces the given hits in one transaction on connection; throws the store's error, nothing
// written, when it fails.
TReplaceOutcome ReplaceHits(Connection &connection, const QList<TCommentHit> &hits,
                            const QString &find, const QString &replacement,
                            const TFindOptions &options);

// Puts comments back as they were before a replace, in one transaction. A comment changed
// since the replace is left as it is now and counted in the result.
int RestoreComments(Connection &connection, const QList<TReplacedComment> &changed);

} // namespace tav
