// Store timings: opening both connections, a durable comment save, stepping to the next student.
#include "datamodule.h"
#include "records.h"
#include "schema.h"
#include "transaction.h"

#include <QBuffer>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace tav;

namespace {
// The single key that the fixture creates every database with and that each benchmark reopens them
// with; the two uses must agree.
const QString Key = QStringLiteral("bench-key");

// A program directory with py.dat, the primary library and one class of 60 students.
struct Fixture
{
    // Lives as long as the process-wide fixture, so every benchmark in this binary works on the
    // same files.
    QTemporaryDir dir;
    Fixture()
    {
        // The comment database and library 1 exist before the data module opens the directory with
        // library 1 and the same key.
        CreateCommentDatabase(dir.filePath(CommentFileName), Key);
        CreateLibraryDatabase(dir.filePath(Tdm::LibraryFileName(1)), Key);
        Tdm dm;
        dm.DataModuleCreate(dir.path(), 1, Key);
        // Each name is family[(id*7) % 20] plus given[id % 10]; for example, id 1 gives 赵华.
        static const QString family = QStringLiteral("王李张刘陈杨黄赵吴周徐孙马朱胡郭何高林罗");
        static const QString given = QStringLiteral("明华强伟芳娜敏静丽军");
        Query query(&dm.Conn);
        // One transaction around all sixty inserts, committed together.
        dm.Conn.beginTrans();
        for (int id = 1; id <= 60; ++id) {
            query.setSql(QStringLiteral("insert into student(id,name,classid) values(?,?,?)"));
            query.bind(id)
                .bind(QString(family.at((id * 7) % family.size())) + given.at(id % given.size()))
                .bind(1);
            query.execute();
        }
        dm.Conn.commitTrans();
    }
};

// The static instance is built on the first call, which happens before any timing loop, so setup
// is never timed.
Fixture &fixture()
{
    static Fixture f;
    return f;
}

void OpenBothConnections(benchmark::State &state)
{
    Fixture &f = fixture();
    // Each iteration builds and destroys a fresh data module, so the time covers creating it and
    // opening both connections.
    for (auto _ : state) {
        Tdm dm;
        dm.DataModuleCreate(f.dir.path(), 1, Key);
        dm.Conn.open();
        dm.ADOConn.open();
        benchmark::DoNotOptimize(dm.ADOConn.connected());
    }
}
BENCHMARK(OpenBothConnections)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

void SaveRemark2K(benchmark::State &state)
{
    Fixture &f = fixture();
    Tdm dm;
    dm.DataModuleCreate(f.dir.path(), 1, Key);
    Query query(&dm.Conn);
    QByteArray comment(2048, 'a');
    QBuffer stream(&comment);
    stream.open(QIODevice::ReadOnly);
    int student = 0;
    for (auto _ : state) {
        // Changing the first byte makes successive saves differ; the student cycles through 1 to
        // 60 as student % 60 + 1.
        comment[0] = char('a' + student % 26);
        // Committing per iteration makes every timed save durable.
        Transaction transaction(dm.Conn);
        SaveRemark(query, stream, student % 60 + 1, 1);
        transaction.commit();
        ++student;
    }
}
BENCHMARK(SaveRemark2K)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void FindNextStudentByName(benchmark::State &state)
{
    Fixture &f = fixture();
    Tdm dm;
    dm.DataModuleCreate(f.dir.path(), 1, Key);
    TStudentInfo info;
    info.ClassId = 1;
    info.StudentId = 30;
    info.StudentName = QStringLiteral("李明");
    qint32 id = 0;
    QString name;
    Query query(&dm.Conn);
    for (auto _ : state) {
        benchmark::DoNotOptimize(FindNextStudent(query, id, name, 0, info));
    }
}
BENCHMARK(FindNextStudentByName)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
} // namespace

BENCHMARK_MAIN();
