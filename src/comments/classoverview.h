#pragma once

#include "commentsimilarity.h"
#include "sentenceusage.h"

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
    };

    ClassOverview(QList<TStudentComment> students, const QString &teacher, double threshold);

    const QList<Row> &Rows() const { return m_rows; }
    const TStudentComment &Student(int row) const { return m_students.at(row); }
    int WrittenCount() const { return m_written; }
    int SimilarPairs() const { return m_pairs; }
    // "已写 37/45 人，平均 152 字，3 对评语相似"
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
};

} // namespace tav
