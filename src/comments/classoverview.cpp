/*
 * Loads a class's students with their stored comments, and the comments stored for the same
 * students in earlier classes, and turns them into the rows of an overview. ClassOverview
 * normalises line breaks and compares the written comments with one CommentSimilarity. It keeps
 * two index maps between rows and compared comments, because students without a comment are rows
 * but are not compared. Each written comment is also measured against the student's own earlier
 * comments, with a separate comparison for each student.
 */
#include "classoverview.h"

#include "connection.h"
#include "rtftotext.h"

#include <cmath>

namespace tav {

// The left join keeps students who have no remark row. An empty remark gives a null Text, which
// CommentLength counts as 0.
QList<TStudentComment> LoadClassComments(Query &query, qint32 classId, int sortMode)
{
    // One row per student; a student without a comment row still comes, with a null remark.
    query.setSql(QStringLiteral("select a.id, a.name, b.remark from student a left join remark b "
                                "on b.id=a.id and b.classid=a.classid where a.classid=?") +
                 (sortMode == 0 ? QStringLiteral(" order by a.name, a.id")
                                : QStringLiteral(" order by a.id")));
    query.bind(classId);
    query.open();
    QList<TStudentComment> students;
    students.reserve(query.recordCount());
    // Duplicate rows of one id arrive next to each other, because both sort orders group by id
    // (name then id, or id alone). Comparing with the previous id is therefore enough. The isEmpty
    // test keeps a first row whose id is 0.
    qint32 last = 0;
    for (query.first(); !query.eof(); query.next()) {
        const qint32 id = query.fieldByName(QStringLiteral("id")).asInteger();
        // A second comment row of the same student (not written by this program) is ignored.
        if (!students.isEmpty() && id == last)
            continue;
        last = id;
        const QByteArray remark = query.fieldByName(QStringLiteral("remark")).asBytes();
        students.append({id, query.fieldByName(QStringLiteral("name")).asString(),
                         remark.isEmpty() ? QString() : RtfToPlainText(remark)});
    }
    query.close();
    return students;
}

// The count is of UTF-16 units, not code points, so a character outside the Basic Multilingual
// Plane counts twice.
int CommentLength(const QString &text)
{
    int length = 0;
    for (const QChar c : text) {
        if (!c.isSpace())
            ++length;
    }
    return length;
}

QList<TCommentText> WrittenComments(const QList<TStudentComment> &students)
{
    QList<TCommentText> written;
    for (const TStudentComment &student : students) {
        if (CommentLength(student.Text) > 0)
            written.append({student.Name, student.Text});
    }
    return written;
}

// Joins the current class k with each earlier class c that holds a remark. By name, o ranges over
// same-named students of other classes; otherwise the remark's student id must match and its class
// must differ. Rows arrive oldest first, so each list is in year-then-term order.
TEarlierComments LoadEarlierComments(Query &query, qint32 classId, bool byName)
{
    // Earlier: a smaller school year, or the same year's first term before its second.
    const QString earlier =
        QStringLiteral(" and (c.classyear<k.classyear or (c.classyear=k.classyear and "
                       "c.term<k.term)) order by c.classyear, c.term");
    query.setSql(
        byName ? QStringLiteral("select s.id as sid, r.remark from student s, class k, student o, "
                                "remark r, class c where s.classid=? and k.classid=s.classid and "
                                "o.name=s.name and o.classid<>s.classid and r.id=o.id and "
                                "r.classid=o.classid and c.classid=r.classid") +
                     earlier
               : QStringLiteral("select s.id as sid, r.remark from student s, class k, remark r, "
                                "class c where s.classid=? and k.classid=s.classid and "
                                "r.id=s.id and r.classid<>s.classid and c.classid=r.classid") +
                     earlier);
    query.bind(classId);
    query.open();
    TEarlierComments found;
    for (query.first(); !query.eof(); query.next()) {
        const QByteArray remark = query.fieldByName(QStringLiteral("remark")).asBytes();
        if (remark.isEmpty())
            continue;
        // Keys are the current class's student ids, never the ids of the earlier rows.
        found[query.fieldByName(QStringLiteral("sid")).asInteger()].append(RtfToPlainText(remark));
    }
    query.close();
    return found;
}

namespace {

// A stored comment keeps CR LF; the viewers count one character per line break, and the
// passages are shown there.
QString OneCharacterLineBreaks(QString text)
{
    // CR LF must be replaced first; replacing lone CR first would turn each CR LF into two line
    // breaks.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

QList<TStudentComment> WithViewerLineBreaks(QList<TStudentComment> students)
{
    for (TStudentComment &student : students)
        student.Text = OneCharacterLineBreaks(student.Text);
    return students;
}

// Only characters that are neither blank, punctuation nor symbol are kept, so two comments that
// differ only in those compare equal.
QString Letters(const QString &text)
{
    QString kept;
    for (const QChar c : text) {
        if (!c.isSpace() && !c.isPunct() && !c.isSymbol())
            kept.append(c);
    }
    return kept;
}

} // namespace

// m_students is declared before m_similarity, so it is already converted when the comparison is
// built from it. Reordering these members would build the comparison from a list not yet
// constructed.
ClassOverview::ClassOverview(QList<TStudentComment> students, const QString &teacher,
                             double threshold, const TEarlierComments &earlier)
    : m_students(WithViewerLineBreaks(std::move(students))),
      m_similarity(WrittenComments(m_students), CommentSimilarity::StockPhrases(teacher))
{
    for (const TStudentComment &student : std::as_const(m_students)) {
        Row row;
        row.StudentId = student.StudentId;
        row.Name = student.Name;
        row.Length = CommentLength(student.Text);
        row.Written = row.Length > 0;
        // Comment indices follow WrittenComments, which keeps the same rows in the same order by
        // the same test. Blanks and line breaks are not counted, so the line-break change above
        // cannot shift them. Example: rows written, empty, written give m_commentOfRow 0, -1, 1
        // and m_rowOfComment 0, 2.
        m_commentOfRow.append(row.Written ? int(m_rowOfComment.size()) : -1);
        if (row.Written)
            m_rowOfComment.append(int(m_rows.size()));
        m_rows.append(row);
    }
    m_written = int(m_rowOfComment.size());
    for (int r = 0; r < m_rows.size(); ++r) {
        const int comment = m_commentOfRow.at(r);
        if (comment < 0)
            continue;
        Row &row = m_rows[r];
        // Closest returns a comment index, which is turned into a row. A share below
        // kLeastShownShare shows no closest and leaves Similar false, whatever the threshold.
        const int closest = m_similarity.Closest(comment, &row.Share);
        if (closest < 0 || row.Share < kLeastShownShare) {
            row.Closest = -1;
        } else {
            row.Closest = m_rowOfComment.at(closest);
            row.Similar = row.Share >= threshold;
        }

        const QStringList before = earlier.value(row.StudentId);
        if (before.isEmpty())
            continue;
        // The student's own comments, measured as classmates' are.
        const TStudentComment &mine = m_students.at(r);
        // Index 0 is the current comment and indices from 1 on are the earlier ones, so Share(0,
        // e) compares it with each. The comparison is built with the same teacher's stock phrases
        // as the class comparison.
        QList<TCommentText> own{{mine.Name, mine.Text}};
        for (const QString &text : before)
            own.append({mine.Name, text});
        const CommentSimilarity measure(own, CommentSimilarity::StockPhrases(teacher));
        const QString letters = Letters(mine.Text);
        for (int e = 1; e < own.size(); ++e) {
            row.EarlierShare = qMax(row.EarlierShare, measure.Share(0, e));
            // An empty letters string never matches, so a comment made only of punctuation is
            // never called the same as an earlier one.
            if (!letters.isEmpty() && Letters(own.at(e).Text) == letters)
                row.SameAsEarlier = true;
        }
        row.LikeEarlier = row.SameAsEarlier || row.EarlierShare >= threshold;
        if (row.LikeEarlier)
            ++m_likeEarlier;
    }
    // Pairs are counted over all written comments at the given threshold, independent of the
    // kLeastShownShare cut above.
    m_pairs = int(m_similarity.PairsAtLeast(threshold).size());
}

QString ClassOverview::Summary() const
{
    qint64 total = 0;
    for (const Row &row : m_rows)
        total += row.Length;
    // total includes unwritten rows, which add 0. The mean is rounded half away from zero: 5624
    // characters over 37 comments gives 152. With no written comment the average is 0.
    const int average = m_written ? int(std::lround(double(total) / m_written)) : 0;
    QString summary = QStringLiteral("已写 %1/%2 人，平均 %3 字，%4 对评语相似")
                          .arg(m_written)
                          .arg(m_rows.size())
                          .arg(average)
                          .arg(m_pairs);
    if (m_likeEarlier > 0)
        summary += QStringLiteral("，%1 份与以前的评语相似").arg(m_likeEarlier);
    return summary;
}

QList<QPair<int, int>> ClassOverview::SharedPassages(int row, int other) const
{
    // value() with a default of -1 makes out-of-range rows behave like rows without a comment.
    // Those, and a row compared against itself, give no passages.
    const int a = m_commentOfRow.value(row, -1);
    const int b = m_commentOfRow.value(other, -1);
    if (a < 0 || b < 0 || a == b)
        return {};
    return m_similarity.SharedPassages(a, b);
}

} // namespace tav
