// The main window's hot paths on a store made here: showing a student with a long comment and
// ten earlier ones, stepping to the next student, and loading a large sentence library.
#include "contextfixture.h"
#include "controls.h"
#include "mainform.h"
#include "messagebox.h"
#include "rtfwriter.h"
#include "windowstore.h"

#include <QAction>
#include <QApplication>
#include <QTextDocument>
#include <QTreeWidget>
#include <benchmark/benchmark.h>
#include <memory>

using namespace tav;
using tav::test::child;

namespace {

// About one printed page of comment text, as RTF.
QByteArray PageOfComment()
{
    const QString sentence =
        QStringLiteral("该生学习态度端正，上课认真听讲，积极思考，作业书写工整，能按时完成。");
    QString text;
    // Whole sentences are appended until the text reaches at least 900 characters, so it can run a
    // little past 900.
    while (text.size() < 900)
        text += sentence;
    QTextDocument doc;
    doc.setPlainText(text);
    return WriteRtf(&doc);
}

std::unique_ptr<test::Store> MakeStore(int sentences)
{
    LibraryContent lib;
    // Sentences spread over nine categories, with ids starting at 1.
    for (int i = 0; i < sentences; ++i)
        lib.sentences.append({i % 9, i % 3, i + 1,
                              QStringLiteral("第%1句评语，用来测量载入时间的示例文字。").arg(i)});
    // Thirty-six examples with ids 1 to 36.
    for (int i = 0; i < 36; ++i)
        lib.examples.append({i + 1, i % 3, QStringLiteral("范例评语%1。").arg(i), {}});
    return std::make_unique<test::Store>(lib);
}

void AddClass(test::Store &store, int classId, int year, int students, const QByteArray &remark)
{
    store.addClass(classId, QStringLiteral("班%1").arg(classId), year, 1, QStringLiteral("王老师"));
    const QString surnames = QStringLiteral("赵钱孙李周吴郑王冯陈褚卫蒋沈韩杨");
    for (int id = 1; id <= students; ++id) {
        // Each name is a surname picked by id % 16 plus the id, so every name is unique. For
        // example, id 17 uses the second surname, giving that surname followed by 17.
        store.addStudent(classId, id, QString(surnames.at(id % 16)) + QString::number(id));
        // An empty remark adds students without comments.
        if (!remark.isEmpty())
            store.addRemark(classId, id, remark);
    }
}

// The first student of the class becomes current, as the window's own moves commit it.
void SelectClass(Tmainform &window, test::Store &store, int classId)
{
    TStudentInfo info;
    info.ClassId = classId;
    info.ClassName = QStringLiteral("班%1").arg(classId);
    info.ClassYear = 2024;
    info.Term = 1;
    info.StudentId = 1;
    // The name is read from the store, so the selection matches the row for student 1 of that
    // class.
    info.StudentName =
        store.value(QStringLiteral("select name from student where id=1 and classid=?"), {classId})
            .toString();
    window.SetSelection(info);
}

void ShowCurrentStudentWithTenEarlier(benchmark::State &state)
{
    auto store = MakeStore(100);
    const QByteArray page = PageOfComment();
    // The same students in ten earlier classes, each with a comment.
    for (int c = 1; c <= 11; ++c)
        AddClass(*store, c, 2013 + c, 1, page);
    AppContext context = test::FreshContext();
    context.data = store->shared();
    // Argument 1 runs in plain-text mode and 0 in rich-text mode.
    context.options.PureTextOnly = state.range(0) != 0;
    Tmainform window(context);
    window.show();
    // Class 11, year 2024 in the store, is selected. Classes 1 to 10, years 2014 to 2023, hold the
    // same student's ten earlier comments.
    SelectClass(window, *store, 11);
    for (auto _ : state) {
        window.ShowCurrentStudent();
        QCoreApplication::processEvents();
    }
    // The earlier-comments editor must contain the marker text exactly ten times, once per earlier
    // class, or the timing is flagged.
    if (child<TRichEdit>(&window, "RTFOldPY")->toPlainText().count(QStringLiteral("年度 上学期")) !=
        10)
        state.SkipWithError("the ten earlier comments did not show");
}
BENCHMARK(ShowCurrentStudentWithTenEarlier)
    ->ArgName("plaintext")
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(10)
    ->ReportAggregatesOnly(true);

void NextStudentByName(benchmark::State &state)
{
    auto store = MakeStore(100);
    AddClass(*store, 1, 2024, 60, PageOfComment());
    AppContext context = test::FreshContext();
    context.data = store->shared();
    Tmainform window(context);
    window.show();
    SelectClass(window, *store, 1);
    QAction *next = child<QAction>(&window, "m_select_next");
    // Starts on the first student, so stepping has the whole class ahead.
    child<QAction>(&window, "m_select_first")->trigger();
    for (auto _ : state) {
        // The next command is disabled once the last student is reached. While paused, the window
        // is put back on student 1 and its commands are refreshed, and then stepping continues.
        if (!next->isEnabled()) {
            state.PauseTiming();
            SelectClass(window, *store, 1);
            window.ShowCurrentStudent();
            window.UpdateNavigationCommands();
            state.ResumeTiming();
        }
        next->trigger();
        QCoreApplication::processEvents();
    }
}
BENCHMARK(NextStudentByName)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(10)
    ->ReportAggregatesOnly(true);

void LoadSentencePanels(benchmark::State &state)
{
    auto store = MakeStore(int(state.range(0)));
    AppContext context = test::FreshContext();
    context.data = store->shared();
    Tmainform window(context);
    window.show();
    // Each iteration reloads all the panels from the same store.
    for (auto _ : state)
        window.LoadSentencePanels();
    int nodes = 0;
    // The top-level counts of the nine panel trees must add up to the number of sentences
    // MakeStore made.
    for (const char *tree : {"tvGeneral", "tvClass", "tvHomeWork", "tvStudy", "tvClassWork",
                             "tvFriend", "tvSpecial", "tvProblem", "tvHope"})
        nodes += child<QTreeWidget>(&window, tree)->topLevelItemCount();
    if (nodes != state.range(0))
        state.SkipWithError("not every sentence was loaded");
}
BENCHMARK(LoadSentencePanels)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(10)
    ->ReportAggregatesOnly(true);

} // namespace
