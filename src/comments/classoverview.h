#pragma once

#include "commentsimilarity.h"
#include "sentenceusage.h"

#include <QHash>
#include <QList>
#include <QPair>
#include <QString>

namespace tav {

class Query;

// A student of a class with the stored comment as plain text (empty when none is stored).
struct TStudentComment
{
    qint32 StudentId = 0;
    QString Name;
    QString Text;
};

// The students of a class in the given sort order (0 by name then number, otherwise number),
// each with the plain text of the stored comment, whether saved as RTF or as plain text.
QList<TStudentComment> LoadClassComments(Query &query, qint32 classId, int sortMode);
// The written ones only, as the counts and the comparison take them.
QList<TCommentText> WrittenComments(const QList<TStudentComment> &students);

// Per student of the class, the plain texts of the comments stored for the same student in
// classes of an earlier year or term (an upgrade's copy among them). The student is the same
// by number or, with byName, by name, as the earlier comments beside the editor find them.
using TEarlierComments = QHash<qint32, QStringList>;
TEarlierComments LoadEarlierComments(Query &query, qint32 classId, bool byName);

// Characters of a comment, blanks and line breaks not counted.
int CommentLength(const QString &text);

// What the overview window shows of a class: per student whether a comment is written, its
// length and the other comment most like it; and the line that sums it up.
class ClassOverview
{
public:
    struct Row
    {
        qint32 StudentId = 0;
        QString Name;
        bool Written = false;
        int Length = 0;
        int Closest = -1; // row of the most similar comment, -1 for none
        double Share = 0;
        bool Similar = false; // share at least the threshold
        // The most the comment shares with one of the student's own earlier comments.
        double EarlierShare = 0;
        bool LikeEarlier = false;   // EarlierShare at least the threshold
        bool SameAsEarlier = false; // word for word, blanks and punctuation aside
    };

    // Below this share two comments have nothing a reader would call alike: no closest shows.
    static constexpr double kLeastShownShare = 0.03;

    ClassOverview(QList<TStudentComment> students, const QString &teacher, double threshold,
                  const TEarlierComments &earlier = {});

    const QList<Row> &Rows() const { return m_rows; }
    const TStudentComment &Student(int row) const { return m_students.at(row); }
    int WrittenCount() const { return m_written; }
    int SimilarPairs() const { return m_pairs; }
    int LikeEarlierCount() const { return m_likeEarlier; }
    // "已写 37/45 人，平均 152 字，3 对评语相似", and "，2 份与以前的评语相似" when any are.
    QString Summary() const;
    // Where the comment of row stands in common with that of other: (start, length) in order.
    QList<QPair<int, int>> SharedPassages(int row, int other) const;

private:
    QList<TStudentComment> m_students;
    QList<Row> m_rows;
    QList<int> m_commentOfRow; // index into the comparison, -1 for no comment
    QList<int> m_rowOfComment;
    CommentSimilarity m_similarity;
    int m_written = 0;
    int m_pairs = 0;
    int m_likeEarlier = 0;
};

} // namespace tav
