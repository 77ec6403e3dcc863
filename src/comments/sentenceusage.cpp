/*
 * Counts which students' comments contain a sentence. The constructor strips blanks from each
 * comment and indexes every pair of adjacent characters to a bitset of the comments holding it,
 * one bit per comment in 64-bit words. Holding intersects the bitsets of a sentence's pairs to
 * narrow the candidates, then confirms each candidate with a full substring check. UsageOfForms
 * joins this over several forms of a sentence and lists the matching students in comment order.
 */
#include "sentenceusage.h"

#include "addressform.h"

namespace tav {

namespace {

quint32 PairAt(const QString &text, qsizetype i)
{
    // Two UTF-16 units in one 32-bit key; i + 1 must lie inside the text.
    return (quint32(text.at(i).unicode()) << 16) | text.at(i + 1).unicode();
}

} // namespace

QString WithoutBlanks(const QString &text)
{
    QString result;
    result.reserve(text.size());
    // Blanks are removed from comments and sentences alike, so a space or line break inside a
    // comment never stops a match.
    for (const QChar c : text) {
        if (!c.isSpace())
            result.append(c);
    }
    return result;
}

SentenceUsage::SentenceUsage(const QList<TCommentText> &comments)
{
    // Words per bitset, rounded up: 65 comments need 2.
    m_words = int((comments.size() + 63) / 64);
    for (const TCommentText &comment : comments) {
        const int index = int(m_texts.size());
        m_names.append(comment.StudentName);
        m_texts.append(WithoutBlanks(comment.Text));
        const QString &text = m_texts.constLast();
        for (qsizetype i = 0; i + 1 < text.size(); ++i) {
            Bits &bits = m_pairs[PairAt(text, i)];
            // A pair seen for the first time gets a zeroed bitset of full width before its bit is
            // set.
            if (bits.isEmpty())
                bits.fill(0, m_words);
            bits[index / 64] |= quint64(1) << (index % 64);
        }
    }
}

SentenceUsage::Bits SentenceUsage::Holding(const QString &wanted) const
{
    // Starts with every bit set. A one-character text has no pairs, so each comment is then
    // checked by contains alone.
    Bits candidates(m_words, ~quint64(0));
    const Bits none(m_words, 0);
    for (qsizetype i = 0; i + 1 < wanted.size(); ++i) {
        const auto found = m_pairs.constFind(PairAt(wanted, i));
        // A pair held by no comment ends the search with no holders.
        if (found == m_pairs.cend())
            return none;
        bool any = false;
        for (int w = 0; w < m_words; ++w) {
            candidates[w] &= found.value().at(w);
            any = any || candidates[w] != 0;
        }
        if (!any)
            return none;
    }
    Bits holding = none;
    for (int index = 0; index < m_texts.size(); ++index) {
        const quint64 bit = quint64(1) << (index % 64);
        // Holding every pair does not mean holding them in sequence, so contains confirms each
        // candidate.
        if ((candidates.at(index / 64) & bit) && m_texts.at(index).contains(wanted))
            holding[index / 64] |= bit;
    }
    return holding;
}

SentenceUsage::Use SentenceUsage::UsageOf(const QString &sentence) const
{
    return UsageOfForms({WithoutBlanks(sentence)});
}

SentenceUsage::Use SentenceUsage::UsageInEitherForm(const QString &sentence) const
{
    const QString wanted = WithoutBlanks(sentence);
    QStringList forms{wanted};
    for (const Address form : {Address::Direct, Address::Reported}) {
        const QString other = InAddress(wanted, form);
        if (!forms.contains(other))
            forms.append(other);
    }
    return UsageOfForms(forms);
}

SentenceUsage::Use SentenceUsage::UsageOfForms(const QStringList &forms) const
{
    Use use;
    // With no comments there are no bitset words either.
    if (m_texts.isEmpty())
        return use;
    Bits holding(m_words, 0);
    for (const QString &wanted : forms) {
        if (wanted.isEmpty())
            continue;
        const Bits more = Holding(wanted);
        // Union over the forms, so a comment holding two forms is still counted once.
        for (int w = 0; w < m_words; ++w)
            holding[w] |= more.at(w);
    }
    for (int index = 0; index < m_texts.size(); ++index) {
        if (holding.at(index / 64) & (quint64(1) << (index % 64))) {
            ++use.Count;
            use.Students.append(m_names.at(index));
        }
    }
    return use;
}

QList<SentenceUsage::Use> SentenceUsage::UsageOf(const QStringList &sentences) const
{
    QList<Use> uses;
    uses.reserve(sentences.size());
    for (const QString &sentence : sentences)
        uses.append(UsageOf(sentence));
    return uses;
}

} // namespace tav
