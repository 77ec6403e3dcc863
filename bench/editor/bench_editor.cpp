// The main window: from creation to painted, the toolbar sync on a caret move, a stock phrase.
#include "application.h"
#include "contextfixture.h"
#include "controls.h"
#include "mainform.h"
#include "settings.h"

#include <QAction>
#include <QClipboard>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTimer>
#include <benchmark/benchmark.h>

using namespace tav;
using tav::test::child;

namespace {

TStudentInfo sampleStudent()
{
    // The student that SetSelection makes current before the editor is filled.
    TStudentInfo info;
    info.StudentId = 1;
    info.StudentName = QStringLiteral("张三");
    info.ClassId = 1;
    info.ClassName = QStringLiteral("三(2)班");
    info.ClassYear = 2024;
    info.Term = 1;
    info.Teacher = QStringLiteral("王老师");
    return info;
}

// A comment of forty paragraphs with bold, italic and sized runs, as teachers write them.
QString sampleHtml()
{
    QString html;
    // Forty copies of one paragraph, each numbered through %1 so that no two blocks are identical.
    for (int i = 0; i < 40; ++i)
        html += QStringLiteral("<p>该生上课认真听讲，<b>积极发言</b>，作业<i>书写工整</i>，"
                               "<span style=\"font-size:14pt\">成绩优秀</span>。第%1段。</p>")
                    .arg(i);
    return html;
}

void BM_StartToPainted(benchmark::State &state)
{
    // Each iteration builds a fresh context and window. Only creation, show, one event-loop pass
    // and a forced repaint are timed. Hiding, deleting and handling the events left by the closed
    // window run while paused.
    for (auto _ : state) {
        AppContext context = test::FreshContext();
        auto *window = new Tmainform(context);
        window->resize(1280, 800);
        window->show();
        QCoreApplication::processEvents();
        window->repaint();
        state.PauseTiming();
        window->hide();
        delete window;
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StartToPainted)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

void BM_UpdateEditToolbarOnCaretMove(benchmark::State &state)
{
    AppContext context = test::FreshContext();
    // Rich-text mode, unlike the plain-text mode used by the paste benchmark.
    context.options.PureTextOnly = false;
    Tmainform window(context);
    window.resize(1280, 800);
    window.show();
    window.SetSelection(sampleStudent());
    TRichEdit *editor = child<TRichEdit>(&window, "RTFPY");
    editor->setHtml(sampleHtml());
    // characterCount includes the final paragraph separator, hence the minus one, so positions
    // stay within 0..length-1.
    const int length = editor->document()->characterCount() - 1;
    QTextCursor cursor = editor->textCursor();
    int position = 0;
    for (auto _ : state) {
        // A step of 37 moves the caret through the document out of step with its paragraphs. For
        // example, with length 100 the positions run 37, 74, 11, 48 and so on.
        position = (position + 37) % length;
        cursor.setPosition(position);
        // Moving the caret runs the selection handler and so the toolbar sync.
        editor->setTextCursor(cursor);
    }
    // After all the moves the comment must not be marked modified. If it is, the run is reported
    // as an error instead of a timing.
    if (editor->modified())
        state.SkipWithError("caret moves marked the comment modified");
}
BENCHMARK(BM_UpdateEditToolbarOnCaretMove)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

void BM_StockPhrase(benchmark::State &state)
{
    AppContext context = test::FreshContext();
    context.options.PureTextOnly = false;
    Tmainform window(context);
    window.resize(1280, 800);
    window.show();
    window.SetSelection(sampleStudent());
    TRichEdit *editor = child<TRichEdit>(&window, "RTFPY");
    QAction *phrase = child<QAction>(&window, "pmInsert1");
    int inserted = 0;
    for (auto _ : state) {
        // Every 200 insertions the comment is reset to the sample and the caret put at the end,
        // while paused. This keeps the document from growing without bound, and each phrase lands
        // at the end.
        if (inserted % 200 == 0) {
            state.PauseTiming();
            editor->setHtml(sampleHtml());
            editor->moveCursor(QTextCursor::End);
            state.ResumeTiming();
        }
        phrase->trigger();
        ++inserted;
    }
}
BENCHMARK(BM_StockPhrase)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// Several megabytes pasted at once: the window must be back within a moment.
void BM_HugePaste(benchmark::State &state)
{
    AppContext context = test::FreshContext();
    context.options.PureTextOnly = true;
    Tmainform window(context);
    window.resize(1280, 800);
    window.show();
    window.SetSelection(sampleStudent());
    TRichEdit *editor = child<TRichEdit>(&window, "RTFPY");
    QAction *paste = child<QAction>(&window, "BtnPaste");
    QString big;
    while (big.size() < 2 * 1024 * 1024) // 2M characters, about 6 MB as UTF-8
        big += QStringLiteral("这是一行很长的评语文字，用来检验粘贴的速度。\n");
    QGuiApplication::clipboard()->setText(big);
    // The longest stretch without an event-loop turn is what the teacher feels as a hang.
    QElapsedTimer sinceTurn;
    qint64 longest = 0;
    QTimer turns;
    // A zero-interval timer fires on each event-loop turn. Each timeout records the gap since the
    // previous turn and restarts the clock.
    turns.setInterval(0);
    QObject::connect(&turns, &QTimer::timeout,
                     [&] { longest = qMax(longest, sinceTurn.restart()); });
    for (auto _ : state) {
        state.PauseTiming();
        editor->clear();
        state.ResumeTiming();
        sinceTurn.start();
        turns.start();
        paste->trigger();
        // The stretch from the last turn to the paste's return also counts, so a paste that never
        // yields the event loop is still measured.
        longest = qMax(longest, sinceTurn.elapsed());
        turns.stop();
        // Leftover events are drained before the next iteration clears the editor.
        QCoreApplication::processEvents();
    }
    state.counters["longest_pause_ms"] = double(longest);
    // Each paste starts from a cleared editor, so after the last one the plain text must be
    // exactly as long as the clipboard text.
    if (editor->toPlainText().size() != big.size())
        state.SkipWithError("text lost in the paste");
}
BENCHMARK(BM_HugePaste)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char **argv)
{
    // Uses the offscreen platform unless the caller chose one, so no display is needed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    // Settings go to a temporary config home that QTemporaryDir removes when main returns, so the
    // user's own configuration is never written.
    qputenv("XDG_CONFIG_HOME", home.path().toUtf8());
    // The application object exists before any benchmark creates windows.
    Application app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
