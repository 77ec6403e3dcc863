/*
 * Measures how alike the comments of a class are, using runs of four characters. The constructor
 * reduces each comment to its kept characters by dropping dates, blanks, punctuation, symbols,
 * stock phrases and the student's own name. It records where each kept character came from and
 * stores the comment's sorted, distinct runs as 64-bit values. Share compares two such sets by
 * overlap. Closest and PairsAtLeast build on Share, and SharedPassages maps the shared runs back
 * to spans of the original text.
 */
#include "commentsimilarity.h"

#include <QRegularExpression>
#include <algorithm>

namespace tav {

namespace {

// Packs kShingle UTF-16 units of 16 bits each into one 64-bit value; four units fill it exactly,
// so two runs are equal only when their characters are.
quint64 ShingleAt(const QString &text, qsizetype i)
{
    quint64 value = 0;
    for (int k = 0; k < CommentSimilarity::kShingle; ++k)
        value = (value << 16) | text.at(i + k).unicode();
    return value;
}

bool Ignored(QChar c)
{
    return c.isSpace() || c.isPunct() || c.isSymbol();
}

// Longest first, so that "你是" goes as a whole before "你" is tried.
QStringList ByLength(QStringList phrases)
{
    phrases.removeAll(QString());
    std::sort(phrases.begin(), phrases.end(),
              [](const QString &a, const QString &b) { return a.size() > b.size(); });
    return phrases;
}

} // namespace

QStringList CommentSimilarity::StockPhrases(const QString &teacher)
{
    QStringList phrases{QStringLiteral("同学"), QStringLiteral("该生"), QStringLiteral("你是"),
                        QStringLiteral("你"),   QStringLiteral("老师"), QStringLiteral("希望")};
    // The teacher is added only when not blank.
    if (!teacher.trimmed().isEmpty())
        phrases.append(teacher.trimmed());
    return phrases;
}

CommentSimilarity::CommentSimilarity(const QList<TCommentText> &comments,
                                     const QStringList &stockPhrases)
{
    static const QRegularExpression date(QStringLiteral("\\d{4}年\\d{1,2}月\\d{1,2}日"));
    m_comments.reserve(comments.size());
    for (const TCommentText &comment : comments) {
        QStringList leftOut = stockPhrases;
        leftOut.append(comment.StudentName.trimmed());
        leftOut = ByLength(leftOut);

        const QString &text = comment.Text;
        // Marks every character inside a date so that the scan below drops it like punctuation.
        std::vector<bool> dropped(size_t(text.size()), false);
        for (auto match = date.globalMatch(text); match.hasNext();) {
            const auto found = match.next();
            std::fill_n(dropped.begin() + found.capturedStart(), found.capturedLength(), true);
        }

        Compared compared;
        compared.Kept.reserve(text.size());
        for (qsizetype i = 0; i < text.size();) {
            if (dropped[size_t(i)] || Ignored(text.at(i))) {
                ++i;
                continue;
            }
            qsizetype skip = 0;
            for (const QString &phrase : std::as_const(leftOut)) {
                // Phrases are sorted longest first, so the first that starts here is the longest,
                // and it is skipped whole.
                if (QStringView(text).sliced(i).startsWith(phrase)) {
                    skip = phrase.size();
                    break;
                }
            }
            if (skip) {
                i += skip;
                continue;
            }
            compared.Kept.append(text.at(i));
            // Origin keeps each kept character's position in the comment for SharedPassages.
            compared.Origin.push_back(int(i));
            ++i;
        }
        // A comment with fewer than kShingle kept characters has no runs and shares 0 with every
        // other.
        for (qsizetype i = 0; i + kShingle <= compared.Kept.size(); ++i)
            compared.Shingles.push_back(ShingleAt(compared.Kept, i));
        // Sorted and distinct, as the merge in Share and the binary search in SharedPassages need.
        std::sort(compared.Shingles.begin(), compared.Shingles.end());
        compared.Shingles.erase(std::unique(compared.Shingles.begin(), compared.Shingles.end()),
                                compared.Shingles.end());
        m_comments.append(std::move(compared));
    }
}

double CommentSimilarity::Share(int a, int b) const
{
    const auto &x = m_comments.at(a).Shingles;
    const auto &y = m_comments.at(b).Shingles;
    if (x.empty() || y.empty())
        return 0;
    size_t common = 0;
    for (size_t i = 0, j = 0; i < x.size() && j < y.size();) {
        if (x[i] < y[j]) {
            ++i;
        } else if (y[j] < x[i]) {
            ++j;
        } else {
            ++common;
            ++i;
            ++j;
        }
    }
    // Common runs over the union: 10 and 6 runs with 4 in common give 4 / 12, about 0.33.
    return double(common) / double(x.size() + y.size() - common);
}

int CommentSimilarity::Closest(int a, double *share) const
{
    int best = -1;
    double bestShare = 0;
    for (int b = 0; b < m_comments.size(); ++b) {
        if (b == a)
            continue;
        const double s = Share(a, b);
        // Strictly greater, so among equal shares the lower index wins, and a comment sharing
        // nothing with any other gives -1 and share 0.
        if (s > bestShare) {
            bestShare = s;
            best = b;
        }
    }
    if (share)
        *share = bestShare;
    return best;
}

QList<QPair<int, int>> CommentSimilarity::PairsAtLeast(double threshold) const
{
    QList<QPair<int, int>> pairs;
    for (int a = 0; a < m_comments.size(); ++a) {
        for (int b = a + 1; b < m_comments.size(); ++b) {
            const double s = Share(a, b);
            // s > 0 keeps out pairs that share nothing, even at threshold 0.
            if (s > 0 && s >= threshold)
                pairs.append({a, b});
        }
    }
    return pairs;
}

QList<QPair<int, int>> CommentSimilarity::SharedPassages(int a, int b) const
{
    const Compared &mine = m_comments.at(a);
    const auto &theirs = m_comments.at(b).Shingles;
    std::vector<bool> shared(mine.Origin.size(), false);
    for (qsizetype i = 0; i + kShingle <= mine.Kept.size(); ++i) {
        // Each run of a that b also has marks all of its kShingle kept characters, so overlapping
        // runs merge into one stretch.
        if (std::binary_search(theirs.begin(), theirs.end(), ShingleAt(mine.Kept, i)))
            std::fill_n(shared.begin() + i, kShingle, true);
    }
    // Kept characters next to each other in the comparison stay one passage even where a name
    // or a phrase stood between them in the text.
    QList<QPair<int, int>> passages;
    for (size_t i = 0; i < shared.size();) {
        if (!shared[i]) {
            ++i;
            continue;
        }
        size_t end = i;
        while (end + 1 < shared.size() && shared[end + 1])
            ++end;
        // The span runs from the first to the last character's original position, so text dropped
        // between them falls inside it.
        const int start = mine.Origin[i];
        passages.append({start, mine.Origin[end] - start + 1});
        i = end + 1;
    }
    return passages;
}

} // namespace tav
