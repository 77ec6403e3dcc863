// Drafts and the large store: writing a draft, how long typing can wait while drafts are
// written, and the main window's hot paths on ten years of classes beside a small store.
// The ten-year store is made once into the build directory (it takes a while) and copied for
// each run, as a class is deleted.
#include "appdir.h"
#include "classmaintenancedialog.h"
#include "classpicker.h"
#include "contextfixture.h"
#include "controls.h"
#include "datamodule.h"
#include "dialogservice.h"
#include "logonpassword.h"
#include "mainform.h"
#include "messagebox.h"
#include "recoverystore.h"
#include "recoverywriter.h"
#include "rtfwriter.h"
#include "samplestore.h"
#include "schema.h"
#include "settings.h"
#include "storeindexes.h"
#include "stringhelpers.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QTreeWidget>
#include <benchmark/benchmark.h>
#include <memory>
#include <time.h>

using namespace tav;
using tav::test::child;

namespace {

// The stores are the ones the store tool makes, under the configured key.
const QString Key = Tuseroptions().DatabasePassword;

// A program directory with the library and a py.dat of the given shape (none: an empty one).
struct Home
{
    QTemporaryDir dir;
    std::shared_ptr<Tdm> data = std::make_shared<Tdm>();
    explicit Home(int classes)
    {
        SetAppDir(dir.path());
        SetPluginDir(QStringLiteral(TAVORIN_BIN_DIR));
        CreateLibraryDatabase(dir.filePath(Tdm::LibraryFileName(1)), Key);
        const QString target = dir.filePath(CommentFileName);
        if (classes == 0) {
            CreateCommentDatabase(target, Key);
        } else {
            QFile::copy(Made(classes), target);
        }
        data->DataModuleCreate(dir.path(), 1, Key);
    }

    // Made once per shape and kept beside the benchmark.
    static QString Made(int classes)
    {
        const QString path = QStringLiteral("%1/store-%2.dat")
                                 .arg(QCoreApplication::applicationDirPath())
                                 .arg(classes);
        if (!QFile::exists(path)) {
            const QString part = path + QStringLiteral(".part");
            QFile::remove(part);
            CreateCommentDatabase(part, Key);
            Connection connection;
            connection.setConnectionString(BuildConnectionString(part, Key));
            connection.open();
            SampleStoreShape shape;
            shape.classes = classes;
            FillSampleStore(connection, shape);
            connection.close();
            QFile::rename(part, path);
        }
        return path;
    }
};

// A class of the middle of the store, in its last term: five earlier classes of its cohort.
const qint32 MeasuredClass = 6;

TStudentInfo SampleSelection(Tdm &data, qint32 classId, int position)
{
    TStudentInfo info;
    Query query(&data.Conn);
    query.setSql(QStringLiteral("select * from class where classid=?"));
    query.bind(classId);
    query.open();
    query.first();
    info.ClassId = classId;
    info.ClassName = query.fieldByName(QStringLiteral("classname")).asString();
    info.ClassYear = query.fieldByName(QStringLiteral("classyear")).asInteger();
    info.Term = quint8(query.fieldByName(QStringLiteral("term")).asInteger());
    info.StudentId = SampleStudentOf(SampleStoreShape(), classId, position);
    query.setSql(QStringLiteral("select name from student where id=? and classid=?"));
    query.bind(info.StudentId).bind(classId);
    query.open();
    query.first();
    info.StudentName = query.fieldByName(QStringLiteral("name")).asString();
    return info;
}

void StartToPainted(benchmark::State &state)
{
    Home home(int(state.range(0)));
    for (auto _ : state) {
        AppContext context = test::FreshContext();
        context.data->DataModuleCreate(home.dir.path(), 1, Key);
        ReadUserPassword(context.data->Conn);
        auto window = std::make_unique<Tmainform>(context);
        window->resize(1280, 800);
        window->show();
        QCoreApplication::processEvents(); // the checks after start included
        window->repaint();
        state.PauseTiming();
        window.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(StartToPainted)
    ->ArgName("classes")
    ->Arg(0)
    ->Arg(500)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

void ShowCurrentStudent(benchmark::State &state)
{
    Home home(int(state.range(0)));
    AppContext context = test::FreshContext();
    context.data = home.data;
    context.options.thewaytoidentifystudent = int(state.range(1));
    Tmainform window(context);
    window.show();
    window.SetSelection(SampleSelection(*home.data, MeasuredClass, 7));
    for (auto _ : state) {
        window.ShowCurrentStudent();
        QCoreApplication::processEvents();
    }
    if (child<TRichEdit>(&window, "RTFOldPY")->toPlainText().count(QStringLiteral("年度")) < 5)
        state.SkipWithError("the earlier comments did not show");
}
BENCHMARK(ShowCurrentStudent)
    ->ArgNames({"classes", "byname"})
    ->Args({6, 0})
    ->Args({500, 0})
    ->Args({6, 1})
    ->Args({500, 1})
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(10)
    ->ReportAggregatesOnly(true);

void ChooseClassOf60(benchmark::State &state)
{
    Home home(int(state.range(0)));
    AppContext context = test::FreshContext();
    context.data = home.data;
    Tmainform window(context);
    window.show();
    DialogService::setExecHandler([](QDialog *d) {
        auto *picker = qobject_cast<TForm_xz_xzdqbj *>(d);
        QTreeWidget *tree = picker->tvClass;
        tree->setCurrentItem(tree->topLevelItem(tree->topLevelItemCount() / 2));
        picker->btnOK->click();
        return int(QDialog::Accepted);
    });
    QAction *chooseClass = child<QAction>(&window, "m_select_class");
    for (auto _ : state) {
        chooseClass->trigger();
        QCoreApplication::processEvents();
    }
    DialogService::reset();
    if (!IsStudentSelected(context.selection->current()))
        state.SkipWithError("no student became current");
}
BENCHMARK(ChooseClassOf60)
    ->ArgName("classes")
    ->Arg(6)
    ->Arg(500)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(10)
    ->ReportAggregatesOnly(true);

void DeleteClass(benchmark::State &state)
{
    Home home(int(state.range(0)));
    Selection none;
    for (auto _ : state) {
        state.PauseTiming();
        TForm_bjgl_delete_edit dialog(*home.data, TMyTheme(), none);
        // The newest class each time: its students and comments go with it.
        dialog.tvClass->setCurrentItem(dialog.tvClass->topLevelItem(0));
        state.ResumeTiming();
        dialog.btnDeleteClick();
    }
}
BENCHMARK(DeleteClass)
    ->ArgName("classes")
    ->Arg(6)
    ->Arg(500)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// The one-time cost on a file of an earlier version: every index made anew.
void IndexesOfAnOlderFile(benchmark::State &state)
{
    Home home(int(state.range(0)));
    Connection &connection = home.data->Conn;
    for (auto _ : state) {
        state.PauseTiming();
        for (const QString &name : StoreIndexes::Names())
            connection.executeScript(QStringLiteral("drop index if exists ") + name);
        state.ResumeTiming();
        StoreIndexes::Ensure(connection);
    }
}
BENCHMARK(IndexesOfAnOlderFile)
    ->ArgName("classes")
    ->Arg(500)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

QByteArray OnePageRtf()
{
    QTextDocument doc;
    doc.setPlainText(FromGbk(PageOfComment(1)));
    return WriteRtf(&doc);
}

void WriteDraftOfOnePage(benchmark::State &state)
{
    Home home(0);
    const QByteArray page = state.range(0) ? OnePageRtf() : PageOfComment(1);
    RecoveryStore drafts(home.data->Conn);
    home.data->Conn.open();
    qint32 student = 0;
    for (auto _ : state)
        drafts.Write(1, ++student % 60 + 1, page);
    state.counters["bytes"] = double(page.size());
}
BENCHMARK(WriteDraftOfOnePage)
    ->ArgName("rtf")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(10)
    ->ReportAggregatesOnly(true);

// What a draft costs the GUI thread: taking the editor's one-page content and handing it to
// the writing thread.
void HandDraftOver(benchmark::State &state)
{
    Home home(6);
    AppContext context = test::FreshContext();
    context.data = home.data;
    context.options.PureTextOnly = state.range(0) == 0;
    Tmainform window(context);
    window.show();
    const TStudentInfo measured = SampleSelection(*home.data, MeasuredClass, 7);
    window.SetSelection(measured);
    window.ShowCurrentStudent();
    window.SetSelection(measured);
    TRichEdit *editor = child<TRichEdit>(&window, "RTFPY");
    editor->moveCursor(QTextCursor::End);
    editor->insertPlainText(FromGbk(PageOfComment(2)));
    RecoveryWriter *writer = window.RecoveryKeeper();
    for (auto _ : state) {
        writer->Changed(measured.ClassId, measured.StudentId);
        writer->WriteNow();
        state.PauseTiming();
        writer->Settle();
        state.ResumeTiming();
    }
}
BENCHMARK(HandDraftOver)
    ->ArgName("rtf")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(30)
    ->Repetitions(10)
    ->ReportAggregatesOnly(true);

// Keys every 50 ms for eight seconds, with the real writer keeping the draft or (drafts:0) with
// none written, as the machine's own noise. The longest time the window was busy between two
// keys is the longest a key could wait: on the clock, and in the GUI thread's own CPU time.
qint64 ThreadCpuNs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return qint64(t.tv_sec) * 1000000000 + t.tv_nsec;
}

void TypingWhileDraftsAreWritten(benchmark::State &state)
{
    Home home(6);
    AppContext context = test::FreshContext();
    context.data = home.data;
    context.options.PureTextOnly = state.range(0) == 0;
    Tmainform window(context);
    window.show();
    const TStudentInfo measured = SampleSelection(*home.data, MeasuredClass, 7);
    window.SetSelection(measured);
    window.ShowCurrentStudent();
    window.SetSelection(measured);
    if (state.range(1) == 0)
        window.RecoveryKeeper()->setDelay(24 * 3600 * 1000);
    int written = 0;
    QObject::connect(window.RecoveryKeeper(), &RecoveryWriter::written, [&written] { ++written; });
    TRichEdit *editor = child<TRichEdit>(&window, "RTFPY");
    editor->setFocus();
    editor->moveCursor(QTextCursor::End);
    // The first keys load fonts and shape the script once; not what a draft costs.
    for (int i = 0; i < 20; ++i) {
        QKeyEvent key(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QStringLiteral("好"));
        QApplication::sendEvent(editor, &key);
        QCoreApplication::processEvents();
    }
    for (auto _ : state) {
        qint64 longest = 0;
        qint64 longestCpu = 0;
        qint64 due = 0;
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 8000) {
            QElapsedTimer busy;
            busy.start();
            const qint64 cpu = ThreadCpuNs();
            if (clock.elapsed() >= due) {
                QKeyEvent key(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier,
                              QStringLiteral("好"));
                QApplication::sendEvent(editor, &key);
                due += 50;
            }
            QCoreApplication::processEvents();
            longest = qMax(longest, busy.nsecsElapsed());
            longestCpu = qMax(longestCpu, ThreadCpuNs() - cpu);
        }
        state.counters["longest_pause_ms"] = double(longest) / 1e6;
        state.counters["longest_gui_cpu_ms"] = double(longestCpu) / 1e6;
    }
    window.RecoveryKeeper()->Settle();
    state.counters["drafts_written"] = written;
}
BENCHMARK(TypingWhileDraftsAreWritten)
    ->ArgNames({"rtf", "drafts"})
    ->Args({0, 1})
    ->Args({1, 1})
    ->Args({0, 0})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

} // namespace
