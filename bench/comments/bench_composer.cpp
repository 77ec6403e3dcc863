// One draft for a library of 3,000 sentences and a class of 60 with comments: counting the
// class's uses of the candidate sentences and choosing among them.
#include "commentcomposer.h"
#include "sentenceusage.h"

#include <benchmark/benchmark.h>
#include <random>

using namespace tav;

namespace {

const QString kWords = QStringLiteral("认真踏实积极主动热爱集体团结同学上课专心作业工整思维敏捷"
                                      "乐于助人尊敬师长字迹清楚朗读流利劳动卫生遵守纪律");

// Builds a string of exactly length characters, each picked uniformly from kWords with repetition
// allowed. The caller's seeded generator makes every run give the same text.
QString Phrase(std::mt19937 &random, int length)
{
    std::uniform_int_distribution<qsizetype> pick(0, kWords.size() - 1);
    QString text;
    for (int i = 0; i < length; ++i)
        text.append(kWords.at(pick(random)));
    return text;
}

QList<TLibrarySentence> Library(std::mt19937 &random)
{
    QList<TLibrarySentence> library;
    const QStringList subjects = {QStringLiteral("你"), QStringLiteral("该生"), QString()};
    for (int i = 0; i < 3000; ++i) {
        // The category cycles through kComposerCategories, and the tone advances once per full
        // cycle, wrapping at kToneCount. The subject prefix rotates through the three entries, so
        // every third sentence begins directly with its phrase.
        library.append({i % kComposerCategories, (i / kComposerCategories) % kToneCount,
                        subjects.at(i % 3) + Phrase(random, 14) + QStringLiteral("。")});
    }
    return library;
}

QList<TCommentText> Class(std::mt19937 &random, const QList<TLibrarySentence> &library)
{
    QList<TCommentText> comments;
    std::uniform_int_distribution<qsizetype> pick(0, library.size() - 1);
    // Sixty comments, each a name heading followed by seven randomly picked library sentences,
    // which may repeat.
    for (int s = 0; s < 60; ++s) {
        const QString name = QStringLiteral("学生%1").arg(s);
        QString text = name + QStringLiteral("同学：\r\n");
        for (int i = 0; i < 7; ++i)
            text += library.at(pick(random)).Text;
        comments.append({name, text});
    }
    return comments;
}

void BM_DraftForOneStudent(benchmark::State &state)
{
    // Seed 1 fixes both the library and the class, so every run times the same data.
    std::mt19937 random(1);
    const QList<TLibrarySentence> library = Library(random);
    const QList<TCommentText> comments = Class(random, library);
    ToneChoices tones = {0, 0, 1, 0, 1, 0, 0, 2, 0};
    CommentComposer composer(library, 5);
    for (auto _ : state) {
        // The usage count is rebuilt inside the loop, so its cost is measured together with
        // Compose.
        const SentenceUsage usage(comments);
        const TFirstDraft draft = composer.Compose(QStringLiteral("张三"), tones, usage);
        benchmark::DoNotOptimize(draft.Paragraph.size());
    }
}
BENCHMARK(BM_DraftForOneStudent)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
