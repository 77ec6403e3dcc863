// Backup, restore and compaction of a py.dat of 50 classes of 60 students, each with a comment
// of about a page; the automatic backup at exit of ten years of such classes (made once into the
// build directory), and the restore list's reading of thirty automatic backups.
#include "appdir.h"
#include "autobackup.h"
#include "clock.h"
#include "connection.h"
#include "datamodule.h"
#include "filledstore.h"
#include "maintenance.h"
#include "messagebox.h"
#include "schema.h"

#include <QDir>
#include <QFile>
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
    for (auto _ : state) {
        DatabaseMaintenance maintenance(f.conn);
        QString error;
        if (!maintenance.backup(f.backup(), &error))
            state.SkipWithError(qPrintable(error));
        maintenance.reconnect();
    }
    state.counters["bytes"] = double(QFileInfo(f.backup()).size());
}

void Restore(benchmark::State &state)
{
    Fixture &f = fixture();
    QString error;
    {
        DatabaseMaintenance maintenance(f.conn);
        if (!maintenance.backup(f.backup(), &error))
            state.SkipWithError(qPrintable(error));
        maintenance.reconnect();
    }
    for (auto _ : state) {
        DatabaseMaintenance maintenance(f.conn);
        if (!maintenance.restore(f.backup(), &error))
            state.SkipWithError(qPrintable(error));
        maintenance.reconnect();
    }
}

void Compact(benchmark::State &state)
{
    Fixture &f = fixture();
    for (auto _ : state) {
        DatabaseMaintenance maintenance(f.conn);
        const CompactionResult result = maintenance.compact(EarlierSafetyCopy::Overwrite);
        if (result.status != CompactionResult::Status::Compacted)
            state.SkipWithError(qPrintable(result.reason));
        maintenance.reconnect();
    }
    state.counters["bytes"] = double(QFileInfo(f.dir.filePath(CommentFileName)).size());
}

// Ten years of classes, about 125 MB: made once and kept beside the benchmark.
QString TenYearStore()
{
    const QString path = QStringLiteral(BENCH_DIR "/ten-years.dat");
    if (!QFile::exists(path)) {
        const QString part = path + QStringLiteral(".part");
        QFile::remove(part);
        CreateCommentDatabase(part, Key);
        Connection conn;
        conn.setConnectionString(BuildConnectionString(part, Key));
        test::FillComments(conn, 400, 60, 600);
        conn.close();
        QFile::rename(part, path);
    }
    return path;
}

// A data directory of its own with a copy of the given store as py.dat, on the data module.
struct AutoBackupHome
{
    QTemporaryDir dir;
    QDateTime now = QDateTime(QDate(2026, 1, 9), QTime(20, 0));
    Tdm data;
    explicit AutoBackupHome(const QString &store)
    {
        SetAppDir(dir.path());
        QFile::copy(store, dir.filePath(CommentFileName));
        data.DataModuleCreate(dir.path(), 1, Key);
        Clock::setNow([this] { return now; });
    }
    ~AutoBackupHome() { Clock::reset(); }
    // Something saved, a minute after the last backup.
    void save()
    {
        now = now.addSecs(61);
        Query query(&data.Conn);
        query.setSql(QStringLiteral("update class set teacher=? where classid=1"));
        query.bind(now.toString());
        query.execute();
    }
};

void AutoBackupAtExit(benchmark::State &state)
{
    AutoBackupHome home(TenYearStore());
    qint64 bytes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        QDir(AutoBackup::folder()).removeRecursively();
        home.save();
        state.ResumeTiming();
        const AutoBackup::Outcome outcome = home.data.Backups.atExit();
        if (outcome.status != AutoBackup::Outcome::Status::Written)
            state.SkipWithError("no backup written");
        bytes = QFileInfo(outcome.path).size();
    }
    state.counters["bytes"] = double(bytes);
}

// Thirty backups of the fixture's store listed with what each holds, as the restore list shows
// them: range 0 as they are written (the folder's record knows them), range 1 copied in by
// hand (each file is opened and counted).
void ListThirtyBackups(benchmark::State &state)
{
    const bool byHand = state.range(0) != 0;
    Fixture &f = fixture();
    f.conn.close();
    AutoBackupHome home(f.dir.filePath(CommentFileName));
    const BackupFolder folder(AutoBackup::folder());
    QDir().mkpath(folder.dir());
    for (int i = 0; i < 30; ++i) {
        const QString path = folder.pathFor(home.now.addSecs(-60 * i));
        StoreCounts counts;
        QString error;
        CopyDatabaseFile(f.dir.filePath(CommentFileName), path, Key, &error, &counts);
        if (!byHand)
            folder.remember(path, counts);
    }
    int listed = 0;
    for (auto _ : state) {
        listed = 0;
        for (const BackupEntry &backup : AutoBackup::list()) {
            if (backup.counts || ReadStoreCounts(backup.path, Key))
                ++listed;
        }
    }
    state.counters["backups"] = listed;
    state.counters["bytes"] = double(QFileInfo(f.dir.filePath(CommentFileName)).size());
}

} // namespace

BENCHMARK(AutoBackupAtExit)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(ListThirtyBackups)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(Backup)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(Restore)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(Compact)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

BENCHMARK_MAIN();
