// Find and replace in the stored comments: listing the hits over a ten-year store of 30,000
// comments through the window, and one replace in a class of 60 with its transaction.
#include "commentreplacedialog.h"
#include "connection.h"
#include "datamodule.h"
#include "filledstore.h"
#include "schema.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace tav;

namespace {

const QString Key = QStringLiteral("bench-key");

// 500 classes of 60, every comment about 200 characters.
struct Fixture
{
    QTemporaryDir dir;
    Connection conn;
    Fixture()
    {
        const QString pyDat = dir.filePath(CommentFileName);
        CreateCommentDatabase(pyDat, Key);
        conn.setConnectionString(BuildConnectionString(pyDat, Key));
        test::FillComments(conn, 500, 60, 200);
    }
};

Fixture &fixture()
{
    static Fixture f;
    return f;
}

// The whole list through the window: the time until the first hits show and the longest
// the window waits for the next step are counted beside the total.
void FindInAllClasses(benchmark::State &state, const QString &text)
{
    Fixture &f = fixture();
    TReplaceUndo undo;
    TReplaceRequest request;
    request.Store = &f.conn;
    request.ClassId = 250;
    request.Undo = &undo;
    TCommentReplaceDialog dialog(request);
    dialog.edFind->setText(text);
    dialog.rbAllClasses->setChecked(true);
    double first = 0;
    double longest = 0;
    int hits = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        dialog.btnFindAll->click();
        first = clock.nsecsElapsed() / 1e6;
        longest = first;
        while (dialog.Searching()) {
            QElapsedTimer step;
            step.start();
            QCoreApplication::processEvents();
            longest = std::max(longest, step.nsecsElapsed() / 1e6);
        }
        hits = dialog.Hits()->rowCount();
    }
    state.counters["first_ms"] = first;
    state.counters["longest_step_ms"] = longest;
    state.counters["hits"] = hits;
}

void FindRareText(benchmark::State &state)
{
    FindInAllClasses(state, QStringLiteral("7-1 "));
}

void FindCommonText(benchmark::State &state)
{
    FindInAllClasses(state, QStringLiteral("尊敬老师"));
}

// 该生 to 你 in every comment of a class of 60, then put back outside the measure.
void ReplaceInClassOf60(benchmark::State &state)
{
    Fixture &f = fixture();
    Query query(&f.conn);
    const QString find = QStringLiteral("该生");
    int replaced = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const QList<TCommentHit> hits = FindInClass(query, {7, {}}, 1, find, {});
        state.ResumeTiming();
        const TReplaceOutcome outcome = ReplaceHits(f.conn, hits, find, QStringLiteral("你"), {});
        state.PauseTiming();
        replaced = outcome.Replaced;
        RestoreComments(f.conn, outcome.Changed);
        state.ResumeTiming();
    }
    state.counters["replaced"] = replaced;
}

} // namespace

BENCHMARK(FindRareText)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);
BENCHMARK(FindCommonText)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);
BENCHMARK(ReplaceInClassOf60)->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(3);
