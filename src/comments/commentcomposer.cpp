/*
 * Drafts a first comment from a library of sentences grouped by category and tone. The constructor
 * files the valid rows into a table. Compose walks the categories in order and picks at random
 * among the least-used fitting sentences. The way the student is addressed is fixed by the first
 * chosen sentence that uses a form.
 */
#include "commentcomposer.h"

#include <limits>

namespace tav {

namespace {

bool EndsSentence(QChar c)
{
    return QStringLiteral("。！？!?…”』」").contains(c);
}

// Sentences stand one after another in a paragraph, each closed by its own mark.
QString AsPartOfParagraph(const QString &sentence)
{
    // Trailing commas, semicolons and colons are dropped before 。 is added, so 学习认真， becomes
    // 学习认真。. Text that already ends in a closing mark is kept as it is.
    QString text = sentence.trimmed();
    if (!text.isEmpty() && !EndsSentence(text.back())) {
        // A trailing comma or semicolon would run into the next sentence.
        while (!text.isEmpty() && QStringLiteral("，,；;、：:").contains(text.back()))
            text.chop(1);
        text.append(QStringLiteral("。"));
    }
    return text;
}

// A sentence fits while no form is fixed yet, when it names the student in neither form, or when
// it uses the form already fixed.
bool Fits(Address form, Address sentence)
{
    return form == Address::None || sentence == Address::None || sentence == form;
}

} // namespace

Address AddressOf(const QString &sentence)
{
    // 该生 is tested first, so a sentence holding both forms counts as reported.
    if (sentence.contains(QStringLiteral("该生")))
        return Address::Reported;
    if (sentence.contains(QStringLiteral("你")))
        return Address::Direct;
    return Address::None;
}

int SentenceCategory(int fl)
{
    // Masking with 127 clears the bit above the category, and values 9 to 127 give -1.
    const int category = fl & 127;
    return category < kComposerCategories ? category : -1;
}

int SentenceTone(int fl, int lx)
{
    // A low byte of 6 or 8 forces tone 0 and 7 forces tone 2. Every other row takes its tone from
    // the low byte of lx.
    const int low = fl & 0xFF;
    if (low == 6 || low == 8)
        return 0;
    if (low == 7)
        return 2;
    return lx & 0xFF;
}

CommentComposer::CommentComposer(const QList<TLibrarySentence> &library, quint32 seed)
    : m_random(seed)
{
    // Rows that are out of range or blank are dropped, so HasSentences and Compose can index the
    // table without further checks.
    for (const TLibrarySentence &s : library) {
        if (s.Category < 0 || s.Category >= kComposerCategories || s.Tone < 0 ||
            s.Tone >= kToneCount || s.Text.trimmed().isEmpty())
            continue;
        m_sentences[s.Category][s.Tone].append(s.Text);
    }
}

bool CommentComposer::HasSentences(int category, int tone) const
{
    return category >= 0 && category < kComposerCategories && tone >= 0 && tone < kToneCount &&
           !m_sentences[category][tone].isEmpty();
}

TFirstDraft CommentComposer::Compose(const QString &studentName, const ToneChoices &tones,
                                     const SentenceUsage &usage, const QString &present,
                                     const QHash<QString, int> &offered)
{
    TFirstDraft draft;
    draft.NameLine = studentName + QStringLiteral("同学：");
    // What the comment holds so far, compared without blanks as the use counts are.
    QString holds = WithoutBlanks(present);
    Address form = Address::None;

    for (int category = 0; category < kComposerCategories; ++category) {
        const int tone = tones[category];
        // Left-out categories are skipped without a note. A tone outside 0..2 fails HasSentences
        // and is reported as unfilled.
        if (tone == kLeaveOut)
            continue;
        if (!HasSentences(category, tone)) {
            draft.Unfilled.append(category);
            continue;
        }
        QStringList best;
        int bestScore = std::numeric_limits<int>::max();
        for (const QString &sentence : m_sentences[category][tone]) {
            const QString bare = WithoutBlanks(sentence);
            // Skips sentences whose blank-free text is already in the comment or the draft, and
            // sentences whose address form clashes with the one fixed so far.
            if (holds.contains(bare) || !Fits(form, AddressOf(sentence)))
                continue;
            // The lowest score wins and all ties are kept. With scores 0, 2 and 0, the first and
            // third sentences are candidates.
            const int score = usage.UsageOf(sentence).Count + offered.value(sentence);
            if (score < bestScore) {
                bestScore = score;
                best.clear();
            }
            if (score == bestScore)
                best.append(sentence);
        }
        if (best.isEmpty()) {
            draft.Unfilled.append(category);
            continue;
        }
        // The pick is uniform over the tied candidates. With the same seed, library and call
        // sequence, the picks repeat under one standard library.
        std::uniform_int_distribution<qsizetype> pick(0, best.size() - 1);
        const QString chosen = best.at(pick(m_random));
        draft.Sentences.append(chosen);
        // The chosen sentence is added to holds so that a later category cannot take it again.
        holds.append(WithoutBlanks(chosen));
        if (form == Address::None)
            form = AddressOf(chosen);
    }

    for (const QString &sentence : std::as_const(draft.Sentences))
        draft.Paragraph.append(AsPartOfParagraph(sentence));
    return draft;
}

} // namespace tav
