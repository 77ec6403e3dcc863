/*
 * Finds a text in the stored comments of classes, replaces chosen occurrences of it, and can undo
 * that. SearchClasses lists the classes to look through. FindInClass turns each student's comment
 * into plain text and yields one hit per occurrence, with its ordinal, the comment's total count
 * and a line of context. ReplaceHits groups the hits by class and student and reloads each
 * comment. ReplaceInComment then rewrites a comment only if it still holds the same number of
 * occurrences. The writes of one ReplaceHits or RestoreComments call share one transaction, and
 * the before and after bytes that ReplaceHits returns let RestoreComments undo it.
 */
#include "commentreplace.h"

#include "connection.h"
#include "records.h"
#include "rtfreader.h"
#include "rtftotext.h"
#include "rtfwriter.h"
#include "stringhelpers.h"

#include <QBuffer>
#include <QHash>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>

namespace tav {

namespace {

// Characters shown on each side of a hit.
constexpr int kContextChars = 18;

// Each character is folded on its own, so the folded text keeps the original's length and a
// position found in it is a position in the original too.
QString Folded(const QString &text)
{
    QString folded = text;
    for (QChar &c : folded)
        c = FoldWidth(c);
    return folded;
}

bool EndsLine(QChar c)
{
    return c == QLatin1Char('\n') || c == QLatin1Char('\r');
}

// The line the hit stands in, cut to a few characters around it.
void SetContext(TCommentHit &hit, const QString &text, qsizetype at, qsizetype length)
{
    // Walks left at most kContextChars characters and stops at a line break. For example, a hit at
    // 30 in a line starting at 5 gives from 12.
    qsizetype from = at;
    while (from > 0 && !EndsLine(text.at(from - 1)) && at - from < kContextChars)
        --from;
    qsizetype to = at + length;
    while (to < text.size() && !EndsLine(text.at(to)) && to - at - length < kContextChars)
        ++to;
    // An ellipsis marks only a cut inside the line, never the start or end of a line or of the
    // text.
    const bool cutBefore = from > 0 && !EndsLine(text.at(from - 1));
    const bool cutAfter = to < text.size() && !EndsLine(text.at(to));
    const QString ellipsis = QStringLiteral("…");
    hit.Context = (cutBefore ? ellipsis : QString()) + text.mid(from, to - from) +
                  (cutAfter ? ellipsis : QString());
    // ContextStart counts the leading ellipsis, so with from 12, at 30 and a cut before, it is 19.
    hit.ContextStart = int(at - from + (cutBefore ? ellipsis.size() : 0));
    hit.ContextLength = int(length);
}

// Replaces at the given positions, last first so that the earlier ones stay where they are.
template <typename ReplaceAt>
void ReplaceFromTheEnd(const QList<qsizetype> &positions, QList<int> ordinals, ReplaceAt replace)
{
    // Sorting descending and dropping duplicates means an ordinal chosen twice is replaced once,
    // so {0, 2, 2} becomes {2, 0}; ordinals outside positions are ignored.
    std::sort(ordinals.begin(), ordinals.end(), std::greater<int>());
    ordinals.erase(std::unique(ordinals.begin(), ordinals.end()), ordinals.end());
    for (int ordinal : std::as_const(ordinals)) {
        if (ordinal >= 0 && ordinal < positions.size())
            replace(positions.at(ordinal));
    }
}

QByteArray StoredRemark(Query &query, qint32 studentId, qint32 classId)
{
    // Collects what LoadRemark writes into an in-memory buffer and returns those bytes.
    QBuffer stored;
    stored.open(QIODevice::ReadWrite);
    LoadRemark(query, stored, studentId, classId);
    return stored.data();
}

void StoreRemark(Query &query, QByteArray bytes, qint32 studentId, qint32 classId)
{
    QBuffer stream(&bytes);
    stream.open(QIODevice::ReadOnly);
    SaveRemark(query, stream, studentId, classId);
}

// One transaction around the writes: all of them or none.
template <typename Writes> void InOneTransaction(Connection &connection, Writes writes)
{
    // A failure in any write rolls all of them back, and the same exception reaches the caller;
    // the rollback runs only while the transaction is still open.
    connection.beginTrans();
    try {
        writes();
        connection.commitTrans();
    } catch (...) {
        if (connection.inTransaction())
            connection.rollbackTrans();
        throw;
    }
}

} // namespace

// Maps the full-width ASCII block onto ASCII by one offset: U+FF21 minus 0xFEE0 is U+0041, 'A'.
// Each result is one UTF-16 unit, so folding never changes a text's length.
QChar FoldWidth(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= 0xFF01 && u <= 0xFF5E)
        return QChar(char16_t(u - 0xFEE0));
    if (u == 0x3000)
        return QLatin1Char(' ');
    return c;
}

QList<qsizetype> FindOccurrences(const QString &text, const QString &find,
                                 const TFindOptions &options)
{
    QList<qsizetype> positions;
    // An empty needle would match again at the same position and the search below would never
    // advance.
    if (find.isEmpty())
        return positions;
    const QString haystack = options.WidthSensitive ? text : Folded(text);
    const QString needle = options.WidthSensitive ? find : Folded(find);
    // The next search starts after the whole match, so matches never overlap: "aa" in "aaa" is
    // found at 0 only.
    for (qsizetype at = haystack.indexOf(needle); at >= 0;
         at = haystack.indexOf(needle, at + needle.size()))
        positions.append(at);
    return positions;
}

QList<TSearchClass> SearchClasses(Query &query, qint32 first)
{
    // Newest year and term come first, and within them the higher class ids.
    query.setSql(QStringLiteral("select classid, classname, classyear, term, teacher from class "
                                "order by classyear desc, term desc, classid desc"));
    query.open();
    QList<TSearchClass> classes;
    for (query.first(); !query.eof(); query.next()) {
        TClassInfo info;
        info.ClassId = query.fieldByName(QStringLiteral("classid")).asInteger();
        info.ClassName = query.fieldByName(QStringLiteral("classname")).asString();
        info.ClassYear = query.fieldByName(QStringLiteral("classyear")).asInteger();
        info.Term = quint8(query.fieldByName(QStringLiteral("term")).asInteger());
        QString label = ClassLabel(info);
        if (label.isEmpty())
            label = info.ClassName;
        const TSearchClass cls{info.ClassId, label};
        // The class matching first goes to the front and the rest keep the query order; when no id
        // matches, the list is just the query order.
        if (info.ClassId == first)
            classes.prepend(cls);
        else
            classes.append(cls);
    }
    query.close();
    return classes;
}

QList<TCommentHit> FindInClass(Query &query, const TSearchClass &cls, int sortMode,
                               const QString &find, const TFindOptions &options)
{
    QList<TCommentHit> hits;
    if (find.isEmpty())
        return hits;
    // Both orders keep the rows of one student next to each other (same name, same id), which the
    // duplicate check below relies on.
    query.setSql(QStringLiteral("select a.id, a.name, b.remark from student a join remark b "
                                "on b.id=a.id and b.classid=a.classid where a.classid=?") +
                 (sortMode == 0 ? QStringLiteral(" order by a.name, a.id")
                                : QStringLiteral(" order by a.id")));
    query.bind(cls.ClassId);
    query.open();
    qint32 last = 0;
    // The flag lets the first row through even when its id is 0, the starting value of last.
    bool any = false;
    for (query.first(); !query.eof(); query.next()) {
        const qint32 id = query.fieldByName(QStringLiteral("id")).asInteger();
        // A second comment row of a student is not the one the editor shows.
        if (any && id == last)
            continue;
        any = true;
        last = id;
        // Hits are positions in this plain text. The replace later finds the occurrences again and
        // picks them by ordinal, not by these positions.
        const QString text = RtfToPlainText(query.fieldByName(QStringLiteral("remark")).asBytes());
        const QList<qsizetype> positions = FindOccurrences(text, find, options);
        const QString name = query.fieldByName(QStringLiteral("name")).asString();
        for (int i = 0; i < positions.size(); ++i) {
            TCommentHit hit;
            hit.ClassId = cls.ClassId;
            hit.ClassName = cls.Label;
            hit.StudentId = id;
            hit.StudentName = name;
            hit.Ordinal = i;
            hit.Occurrences = int(positions.size());
            // The context is for display only; Ordinal and Occurrences are what ReplaceInComment
            // uses.
            SetContext(hit, text, positions.at(i), find.size());
            hits.append(hit);
        }
    }
    query.close();
    return hits;
}

std::optional<QByteArray> ReplaceInComment(const QByteArray &stored, const QString &find,
                                           const QString &replacement, const TFindOptions &options,
                                           const QList<int> &ordinals, int occurrences)
{
    QTextDocument document;
    // A comment that ReadRtf accepts is edited as a document; anything else is taken as GBK plain
    // text.
    if (ReadRtf(stored, &document)) {
        const QList<qsizetype> positions = FindOccurrences(document.toPlainText(), find, options);
        // A different count means the comment changed since the search, so the ordinals might
        // point at other occurrences; the caller counts this as skipped.
        if (positions.size() != occurrences)
            return std::nullopt;
        ReplaceFromTheEnd(positions, ordinals, [&](qsizetype at) {
            QTextCursor cursor(&document);
            // The format of the first replaced character, which the new text takes over.
            cursor.setPosition(int(at) + 1);
            const QTextCharFormat format = cursor.charFormat();
            // Anchoring at the start and extending by the find text's length selects exactly the
            // occurrence that insertText overwrites.
            cursor.setPosition(int(at));
            cursor.setPosition(int(at + find.size()), QTextCursor::KeepAnchor);
            cursor.insertText(replacement, format);
        });
        return WriteRtf(&document);
    }
    QString text = FromGbk(stored);
    const QList<qsizetype> positions = FindOccurrences(text, find, options);
    if (positions.size() != occurrences)
        return std::nullopt;
    // Working from the last ordinal keeps earlier positions valid even when the replacement has a
    // different length.
    ReplaceFromTheEnd(positions, ordinals,
                      [&](qsizetype at) { text.replace(at, find.size(), replacement); });
    return ToGbk(text);
}

TReplaceOutcome ReplaceHits(Connection &connection, const QList<TCommentHit> &hits,
                            const QString &find, const QString &replacement,
                            const TFindOptions &options)
{
    // The chosen occurrences per comment, comments in the order of the hits.
    struct Comment
    {
        qint32 ClassId;
        qint32 StudentId;
        int Occurrences;
        QList<int> Ordinals;
    };
    QList<Comment> comments;
    // Maps (class, student) to its entry in comments, so each comment is loaded and written once
    // however many of its hits are chosen. Occurrences comes from its first hit.
    QHash<QPair<qint32, qint32>, qsizetype> index;
    for (const TCommentHit &hit : hits) {
        const QPair<qint32, qint32> key(hit.ClassId, hit.StudentId);
        auto found = index.constFind(key);
        if (found == index.cend()) {
            found = index.insert(key, comments.size());
            comments.append({hit.ClassId, hit.StudentId, hit.Occurrences, {}});
        }
        comments[found.value()].Ordinals.append(hit.Ordinal);
    }

    TReplaceOutcome outcome;
    Query query(&connection);
    InOneTransaction(connection, [&] {
        for (const Comment &c : std::as_const(comments)) {
            // The comment is read again inside the transaction, so the count check in
            // ReplaceInComment sees it as it is stored now.
            const QByteArray before = StoredRemark(query, c.StudentId, c.ClassId);
            const std::optional<QByteArray> after =
                ReplaceInComment(before, find, replacement, options, c.Ordinals, c.Occurrences);
            if (!after) {
                // A comment that no longer matches stays untouched while the others still go
                // ahead.
                ++outcome.Skipped;
                continue;
            }
            StoreRemark(query, *after, c.StudentId, c.ClassId);
            // Before and after are kept so that RestoreComments can undo this change.
            outcome.Changed.append({c.ClassId, c.StudentId, before, *after});
            outcome.Replaced += int(c.Ordinals.size());
        }
    });
    return outcome;
}

int RestoreComments(Connection &connection, const QList<TReplacedComment> &changed)
{
    int skipped = 0;
    Query query(&connection);
    InOneTransaction(connection, [&] {
        for (const TReplacedComment &c : changed) {
            // Only a comment still exactly as the replace left it is put back; one edited since is
            // left alone and counted.
            if (StoredRemark(query, c.StudentId, c.ClassId) != c.After) {
                ++skipped;
                continue;
            }
            StoreRemark(query, c.Before, c.StudentId, c.ClassId);
        }
    });
    return skipped;
}

} // namespace tav
