// RTF engine speed: reading and writing a one-page comment, plain-text conversion of a
// one-page comment and of a 50-page class document, beside unrtf --text on the same files.
#include "rtfreader.h"
#include "rtftotext.h"
#include "rtfwriter.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextDocument>
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace {

// About one printed page: twelve paragraphs of a comment with the usual formatting.
void addComment(QTextCursor &cursor, int student)
{
    // Paragraph p is cut from this text as its first 40 + 3p characters, then the red italic
    // remark, then everything from character 60 on; for p = 1 that is 43 characters, for p = 11 it
    // is 73.
    const QString sentences = QString::fromUtf8(
        "该生尊敬师长，团结同学，积极参加班级活动，在本学期的学习中认真刻苦，上课专心听讲，"
        "作业书写工整，能按时完成老师布置的各项任务。希望你在新的学期里继续努力，争取更大的进步！");
    QTextCharFormat plain;
    plain.setFontFamilies(QStringList{QString::fromUtf8("宋体")});
    plain.setFontPointSize(12);
    QTextCharFormat name = plain;
    name.setFontWeight(QFont::Bold);
    QTextCharFormat remark = plain;
    remark.setForeground(QColor(200, 0, 0));
    remark.setFontItalic(true);
    QTextBlockFormat body;
    body.setTextIndent(32);
    body.setLineHeight(150, QTextBlockFormat::ProportionalHeight);
    for (int p = 0; p < 12; ++p) {
        // For the very first paragraph of the first student the document's existing empty block is
        // reused and only formatted, so the document does not start with a blank paragraph; every
        // other paragraph, including the heading of each later student, opens a new block.
        if (p || student)
            cursor.insertBlock(body);
        else
            cursor.setBlockFormat(body);
        // Paragraph 0 holds only the bold student heading, numbered from 1, and carries no
        // sentence text.
        if (p == 0) {
            cursor.insertText(QString::fromUtf8("学生%1：").arg(student + 1), name);
            continue;
        }
        cursor.insertText(sentences.left(40 + p * 3), plain);
        cursor.insertText(QString::fromUtf8("（优秀）"), remark);
        cursor.insertText(sentences.mid(60), plain);
    }
}

// Builds both documents once, then keeps their RTF bytes in memory for the in-process benchmarks
// and as files in a temporary directory for the external commands; the directory goes away with
// this object unless auto-removal is turned off.
struct Documents
{
    QTemporaryDir dir;
    QByteArray page, classDoc;
    QString pageFile, classFile;

    Documents()
    {
        QTextDocument one;
        QTextCursor c1(&one);
        addComment(c1, 0);
        page = tav::WriteRtf(&one);
        QTextDocument all;
        QTextCursor c2(&all);
        // All 50 comments share one cursor, so each student's twelve paragraphs follow the
        // previous student's in the same document.
        for (int s = 0; s < 50; ++s)
            addComment(c2, s);
        classDoc = tav::WriteRtf(&all);
        pageFile = dir.filePath(QStringLiteral("page.rtf"));
        classFile = dir.filePath(QStringLiteral("class.rtf"));
        write(pageFile, page);
        write(classFile, classDoc);
    }
    // Stops the program on an open failure or a short write, so no command is ever timed on a
    // missing or partial file.
    static void write(const QString &path, const QByteArray &bytes)
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
            qFatal("cannot write %s", qPrintable(path));
    }
};

// Set in main before any benchmark runs; doc and file dereference it without a check.
Documents *g_docs = nullptr;

// Argument 0 selects the one-page comment and any other value the class document; file follows the
// same rule.
const QByteArray &doc(int which)
{
    return which == 0 ? g_docs->page : g_docs->classDoc;
}
const QString &file(int which)
{
    return which == 0 ? g_docs->pageFile : g_docs->classFile;
}

// Runs one command to completion with its output and errors sent to /dev/null, so each timed
// iteration covers the process start, the conversion and the exit; the exit status is collected
// but not examined.
void runCommand(const std::vector<std::string> &args)
{
    std::vector<char *> argv;
    for (const std::string &a : args)
        argv.push_back(const_cast<char *>(a.c_str()));
    argv.push_back(nullptr);
    // The argv pointers point into args, which must outlive the spawn.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0)
        qFatal("cannot start %s", argv[0]);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    waitpid(pid, &status, 0);
}

void setLabel(benchmark::State &state)
{
    const int which = static_cast<int>(state.range(0));
    state.SetLabel(which == 0 ? "one-page comment" : "50-page class document");
    // Throughput is counted in RTF input bytes, iterations times the size of the chosen document.
    state.SetBytesProcessed(state.iterations() * doc(which).size());
}

void BM_PlainTextInProcess(benchmark::State &state)
{
    const QByteArray &rtf = doc(static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(tav::RtfToPlainTextBytes(rtf));
    setLabel(state);
}

void BM_PlainTextCommand(benchmark::State &state)
{
    const std::string path = file(static_cast<int>(state.range(0))).toStdString();
    for (auto _ : state)
        runCommand({RTF2TEXT, path});
    setLabel(state);
}

void BM_UnrtfCommand(benchmark::State &state)
{
    const std::string path = file(static_cast<int>(state.range(0))).toStdString();
    for (auto _ : state)
        runCommand({"unrtf", "--text", path});
    setLabel(state);
}

void BM_ReadOnePage(benchmark::State &state)
{
    // The same target document is refilled on every iteration.
    QTextDocument target;
    for (auto _ : state)
        tav::ReadRtf(g_docs->page, &target);
    state.SetBytesProcessed(state.iterations() * g_docs->page.size());
}

void BM_WriteOnePage(benchmark::State &state)
{
    QTextDocument source;
    // The source is the page after a trip through the reader, so the writer is timed on what it
    // would be given when a saved comment is loaded.
    tav::ReadRtf(g_docs->page, &source);
    for (auto _ : state)
        benchmark::DoNotOptimize(tav::WriteRtf(&source));
}

BENCHMARK(BM_PlainTextInProcess)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
// Wall-clock time is used because the work happens in a child process, whose CPU time this
// thread's timer would not see.
BENCHMARK(BM_PlainTextCommand)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_UnrtfCommand)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ReadOnePage)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WriteOnePage)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt is shown only the program name, so the benchmark flags and --keep-files are left
    // untouched for the checks below.
    int qtArgc = 1;
    QGuiApplication app(qtArgc, argv);
    Documents docs;
    g_docs = &docs;
    // Only the first argument is checked; with it, the files are written and printed and no
    // benchmark runs.
    if (argc > 1 && QByteArrayView(argv[1]) == "--keep-files") {
        // Leave the documents behind for timing the commands from outside.
        docs.dir.setAutoRemove(false);
        std::printf("%s\n%s\n", qPrintable(docs.pageFile), qPrintable(docs.classFile));
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
