#pragma once

#include "sentenceusage.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <vector>

namespace tav {

// How much the comments of a class have in common, as parents would see it when they lay two
// side by side: runs of four characters found in both, with what every comment has anyway left
// out (the student's own name, the stock phrases, the forms of address, blanks and punctuation).
// Two comments built from the same library sentences for different students come out alike;
// two that only share "同学" do not.
class CommentSimilarity
{
public:
    static constexpr int kShingle = 4;
    // Where a teacher's eye starts to see a copy: same sentences in another order, a line of
    // one's own added, still lie above it; comments sharing a sentence or two lie well below.
    static constexpr double kDefaultThreshold = 0.5;

    // stockPhrases: the texts of the quick-phrase keys other than the name (the class teacher
    // among them); the date is recognised by its form.
    CommentSimilarity(const QList<TCommentText> &comments, const QStringList &stockPhrases);

    // The quick phrases that every comment may carry, for a class with this teacher.
    static QStringList StockPhrases(const QString &teacher);

    // Shared runs over all runs of the two (0 to 1); 0 when either has none.
    double Share(int a, int b) const;
    // The other comment most like a, or -1 when no other shares anything; share set too.
    int Closest(int a, double *share = nullptr) const;
    // Pairs (a < b) whose share is at least threshold.
    QList<QPair<int, int>> PairsAtLeast(double threshold) const;
    // Where in a's own text the runs it shares with b stand: (start, length), in order.
    QList<QPair<int, int>> SharedPassages(int a, int b) const;

    int CommentCount() const { return int(m_comments.size()); }

private:
    struct Compared
    {
        QString Kept;                  // the text compared
        std::vector<int> Origin;       // position in the comment of each kept character
        std::vector<quint64> Shingles; // sorted, distinct
    };

    QList<Compared> m_comments;
};

} // namespace tav
