#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVector>

namespace tav {

// One stored comment of a class, as plain text.
struct TCommentText
{
    QString StudentName;
    QString Text;
};

// In how many comments of a class each library sentence already appears, and in whose.
// Blanks and line breaks are ignored on both sides, so a sentence that the teacher broke over
// two lines still counts. A sentence counts once per comment, however often it stands there.
class SentenceUsage
{
public:
    struct Use
    {
        int Count = 0;
        QStringList Students; // in the order of the comments given
    };

    explicit SentenceUsage(const QList<TCommentText> &comments);

    Use UsageOf(const QString &sentence) const;
    // The same, the sentence found in either form of address (你 or 该生), as an insertion
    // that follows the comment's form may have put it in.
    Use UsageInEitherForm(const QString &sentence) const;
    // The same for many sentences, in their order.
    QList<Use> UsageOf(const QStringList &sentences) const;

    int CommentCount() const { return int(m_texts.size()); }

private:
    using Bits = QVector<quint64>;

    // The comments holding the text, without blanks, as bits by comment index.
    Bits Holding(const QString &wanted) const;
    // The comments holding any of the texts (without blanks), each counted once.
    Use UsageOfForms(const QStringList &forms) const;

    QStringList m_names;
    QStringList m_texts; // without blanks
    // For each pair of neighbouring characters, the comments holding it: a sentence can only
    // be in the comments that hold all of its pairs, and only those are searched.
    QHash<quint32, Bits> m_pairs;
    int m_words = 0;
};

// Text without blanks, tabs and line breaks.
QString WithoutBlanks(const QString &text);

} // namespace tav
