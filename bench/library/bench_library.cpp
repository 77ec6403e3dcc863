// The sentence window's two heavy paths: importing a long sentence file into the shown list,
// and saving a large category in one transaction.
#include "controls.h"
#include "messagebox.h"
#include "sentencefile.h"
#include "sentencemaintenanceform.h"
#include "windowstore.h"

#include <QApplication>
#include <QTreeWidget>
#include <benchmark/benchmark.h>
#include <memory>

using namespace tav;
using tav::test::child;

namespace {

QString Sentence(int i)
{
    return QStringLiteral("第%1句：该生学习态度端正，上课认真听讲，作业书写工整。").arg(i);
}

void ImportTenThousandLines(benchmark::State &state)
{
    // The number of lines comes from the benchmark argument, 10000 as registered.
    const int lines = int(state.range(0));
    test::Store store;
    QStringList sentences;
    for (int i = 0; i < lines; ++i)
        sentences << Sentence(i);
    const QString path = store.home.file(QStringLiteral("import.txt"));
    // The file is written once, and every iteration imports that same file.
    SentenceFile::Write(path, sentences);

    SentenceWindowMemory memory;
    const Tuseroptions options;
    TForm_xtwh_pykwh window(store.data(), memory, TMyTheme(), options);
    window.show();
    QTreeWidget *list = child<QTreeWidget>(&window, "tvPY");
    for (auto _ : state) {
        state.PauseTiming();
        {
            // Signals are blocked only for the clear, so emptying the list does not reach the
            // window's handlers.
            const QSignalBlocker quiet(list);
            list->clear();
        }
        // Pending events from the clear are handled while paused, keeping them out of the import
        // timing.
        QCoreApplication::processEvents();
        state.ResumeTiming();
        window.ImportFile(path);
        QCoreApplication::processEvents();
    }
    // The list is cleared before each import, so after the last one it must hold exactly one
    // top-level item per line.
    if (list->topLevelItemCount() != lines)
        state.SkipWithError("not every line was imported");
}
BENCHMARK(ImportTenThousandLines)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(10)
    ->ReportAggregatesOnly(true);

void SaveCategory(benchmark::State &state)
{
    const int count = int(state.range(0));
    LibraryContent lib;
    for (int i = 0; i < count; ++i)
        lib.sentences.append({0, i % 3, i + 1, Sentence(i)});
    test::Store store(lib);
    SentenceWindowMemory memory;
    const Tuseroptions options;
    TForm_xtwh_pykwh window(store.data(), memory, TMyTheme(), options);
    window.show();
    for (auto _ : state) {
        // Each iteration saves the same category again, and a false return is reported as an
        // error.
        if (!window.SaveCategory(0))
            state.SkipWithError("the save failed");
    }
    Query query(&store.data().ADOConn);
    query.setSql(QStringLiteral("select pyid from remark_library where fl=0"));
    query.open();
    // After repeated saves the table must hold exactly count rows for category 0, so a save that
    // duplicates or drops rows shows up here.
    if (query.recordCount() != count)
        state.SkipWithError("the category was not stored whole");
}
BENCHMARK(SaveCategory)
    ->Arg(2000)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(10)
    ->ReportAggregatesOnly(true);

} // namespace
