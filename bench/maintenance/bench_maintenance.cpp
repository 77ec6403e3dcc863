// Backup, restore and compaction of a py.dat of 50 classes of 60 students, each with a comment
// of about a page.
#include "appdir.h"
#include "connection.h"
#include "datamodule.h"
#include "filledstore.h"
#include "maintenance.h"
#include "messagebox.h"
#include "schema.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace tav;

namespace {

const QString Key = QStringLiteral("bench-key");

struct Fixture
{
    QTemporaryDir dir;
    Connection conn;
    Fixture()
    {
        SetAppDir(dir.path());
        const QString pyDat = dir.filePath(CommentFileName);
        CreateCommentDatabase(pyDat, Key);
        conn.setConnectionString(BuildConnectionString(pyDat, Key));
        test::FillComments(conn, 50, 60, 600);
        // Every question answered with OK, nothing shown.
        MessageBox::setBackend([](const MessageBox::Request &) { return MessageBox::Result::Ok; });
    }
    QString backup() const { return dir.filePath(QStringLiteral("backup.bkp")); }
};

Fixture &fixture()
{
    static Fixture f;
    return f;
}

void Backup(benchmark::State &state)
{
    Fixture &f = fixture();
    for (auto _ : state)
        DatabaseMaintenance(f.conn).Backup([&f](const QString &) { return f.backup(); });
    state.counters["bytes"] = double(QFileInfo(f.backup()).size());
}

void Restore(benchmark::State &state)
{
    Fixture &f = fixture();
    DatabaseMaintenance(f.conn).Backup([&f](const QString &) { return f.backup(); });
    for (auto _ : state)
        benchmark::DoNotOptimize(
            DatabaseMaintenance(f.conn).Restore([&f](const QString &) { return f.backup(); }));
}

void Compact(benchmark::State &state)
{
    Fixture &f = fixture();
    for (auto _ : state)
        DatabaseMaintenance(f.conn).Compact();
    state.counters["bytes"] = double(QFileInfo(f.dir.filePath(CommentFileName)).size());
}

} // namespace

BENCHMARK(Backup)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(Restore)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(Compact)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

BENCHMARK_MAIN();
