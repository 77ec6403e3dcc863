// The class overview of a class of 60 with one-page comments, the sentence use of a whole
// library over that class, and the length shown on every keystroke.
#include "classoverview.h"
#include "sentenceusage.h"

#include <QGuiApplication>
#include <QRandomGenerator>
#include <QStringList>
#include <QTextCursor>
#include <QTextDocument>
#include <benchmark/benchmark.h>

using namespace tav;

namespace {

const QString kSyllables = QStringLiteral(
    "学习认真态度端正积极主动思维活跃团结同学热爱劳动关心集体尊敬师长作业工整字迹清楚"
    "课堂发言踊跃成绩优秀进步明显性格开朗乐于助人遵守纪律兴趣广泛体育运动绘画音乐阅读");

// A library of sentences made of the characters above, each 12 to 30 characters long.
QStringList Library(int count)
{
    QRandomGenerator random(7);
    QStringList sentences;
    for (int i = 0; i < count; ++i) {
        QString s;
        const int length = 12 + int(random.bounded(19));
        for (int k = 0; k < length; ++k)
            s += kSyllables.at(random.bounded(kSyllables.size()));
        sentences.append(s + QStringLiteral("。"));
    }
    return sentences;
}

// Sixty students, each comment a page: about 25 library sentences, a few shared by many.
QList<TStudentComment> Class(const QStringList &library)
{
    QRandomGenerator random(11);
    QList<TStudentComment> students;
    for (int i = 0; i < 60; ++i) {
        const QString name = QStringLiteral("学生%1").arg(i + 1);
        QString text = name + QStringLiteral("同学：\r\n");
        for (int k = 0; k < 25; ++k)
            text += library.at(random.bounded(k < 5 ? 40 : int(library.size())));
        students.append({i + 1, name, text});
    }
    return students;
}

void BM_OverviewOfSixty(benchmark::State &state)
{
    const QList<TStudentComment> students = Class(Library(3000));
    for (auto _ : state) {
        const ClassOverview overview(students, QStringLiteral("王芳"), 0.5);
        benchmark::DoNotOptimize(overview.Summary());
    }
}
BENCHMARK(BM_OverviewOfSixty)->Unit(benchmark::kMillisecond);

void BM_SentenceUse3000Over60(benchmark::State &state)
{
    const QStringList library = Library(3000);
    const QList<TCommentText> comments = WrittenComments(Class(library));
    for (auto _ : state) {
        const SentenceUsage usage(comments);
        benchmark::DoNotOptimize(usage.UsageOf(library));
    }
}
BENCHMARK(BM_SentenceUse3000Over60)->Unit(benchmark::kMillisecond);

// What the status bar does on a keystroke: the editor's plain text, then its length.
void BM_LengthOfOnePage(benchmark::State &state)
{
    QTextDocument document;
    document.setPlainText(Class(Library(200)).first().Text);
    QTextCursor cursor(&document);
    cursor.movePosition(QTextCursor::End);
    for (auto _ : state) {
        cursor.insertText(QStringLiteral("字"));
        benchmark::DoNotOptimize(CommentLength(document.toPlainText()));
    }
}
BENCHMARK(BM_LengthOfOnePage)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
