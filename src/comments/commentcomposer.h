#pragma once

#include "sentenceusage.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <random>

namespace tav {

// How a sentence refers to the student: speaking to them (你), about them (该生), or neither.
enum class Address
{
    None,
    Direct,
    Reported
};
Address AddressOf(const QString &sentence);

// The category a library row belongs to (its `fl` without the high bit), -1 outside the nine.
int SentenceCategory(int fl);
// The tone a row shows with: talents and wishes always as praise, problems as criticism.
int SentenceTone(int fl, int lx);

struct TLibrarySentence
{
    int Category = 0;
    int Tone = 0;
    QString Text;
};

constexpr int kComposerCategories = 9;
constexpr int kToneCount = 3;
// A category the teacher leaves out of the draft.
constexpr int kLeaveOut = -1;
// Per category 0..8, the chosen tone 0..2 or kLeaveOut.
using ToneChoices = std::array<int, kComposerCategories>;

struct TFirstDraft
{
    QString NameLine;  // as the name key writes it
    QString Paragraph; // the chosen sentences, one paragraph
    QStringList Sentences;
    // Chosen categories for which no fitting sentence was left.
    QList<int> Unfilled;

    bool isEmpty() const { return Sentences.isEmpty(); }
    QString Text() const { return NameLine + QLatin1Char('\n') + Paragraph; }
};

// Writes a first comment for a student from the tones chosen per category, keeping the class
// varied: of the fitting sentences it takes one used least in the class so far, and breaks
// ties at random so that students with the same choices get different drafts.
class CommentComposer
{
public:
    CommentComposer(const QList<TLibrarySentence> &library, quint32 seed);

    bool HasSentences(int category, int tone) const;

    // present: text the comment already holds, whose sentences are not taken again.
    // offered: sentences offered to this student before, each counting as one more use, so
    // that asking again gives another draft.
    TFirstDraft Compose(const QString &studentName, const ToneChoices &tones,
                        const SentenceUsage &usage, const QString &present = {},
                        const QHash<QString, int> &offered = {});

private:
    // Per category and tone, the library's sentences in library order.
    std::array<std::array<QStringList, kToneCount>, kComposerCategories> m_sentences;
    std::mt19937 m_random;
};

} // namespace tav
