// The comments leaving the program: one find step over a large category, the whole-class
// export, the print library writing a PDF, with its load and unload on their own, a whole
// class written as one PDF, and a class as slips or booklet pages.
#include "brivel.h"
#include "classcommentdocument.h"
#include "classpdfwriter.h"
#include "commentexport.h"
#include "librarysearch.h"
#include "printersettings.h"
#include "rtfreader.h"
#include "rtfwriter.h"
#include "slipsheet.h"
#include "windowstore.h"

#include <QApplication>
#include <QLibrary>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTreeWidget>
#include <benchmark/benchmark.h>

using namespace tav;

namespace {

// About one printed page: twenty sentences in four paragraphs, some bold, some italic.
QByteArray OnePageComment(int student)
{
    QTextDocument doc;
    QTextCursor cursor(&doc);
    // plain is a default format, so those runs carry no bold or italic.
    QTextCharFormat plain, bold, italic;
    bold.setFontWeight(QFont::Bold);
    italic.setFontItalic(true);
    for (int p = 0; p < 4; ++p) {
        // A block is inserted only between paragraphs, giving four blocks and no empty block at
        // either end.
        if (p > 0)
            cursor.insertBlock();
        // Five sentences per paragraph, each made of a plain, a bold and an italic run, for twenty
        // sentences in all.
        for (int s = 0; s < 5; ++s) {
            cursor.insertText(QStringLiteral("第%1名学生上课认真听讲，").arg(student), plain);
            cursor.insertText(QStringLiteral("积极发言，"), bold);
            cursor.insertText(QStringLiteral("作业书写工整，课外阅读广泛，成绩稳步提高。"), italic);
        }
    }
    return WriteRtf(&doc);
}

void BM_SearchStepMiss(benchmark::State &state)
{
    QTreeWidget tree;
    // 3000 top-level items, none of which contains the search text.
    for (int i = 0; i < 3000; ++i)
        new QTreeWidgetItem(&tree,
                            {QStringLiteral("第%1句：你是一个懂事的孩子，上课认真。").arg(i)});
    for (auto _ : state) {
        // The search starts from the first item every time, so each iteration examines the same
        // nodes.
        tree.setCurrentItem(tree.topLevelItem(0));
        int tag = 0;
        // Nothing matches: every node of the category is examined.
        if (LibrarySearch::InTree(&tree, QStringLiteral("找不到的词"), true, tag) !=
            LibrarySearch::Outcome::Missed)
            state.SkipWithError("unexpected match");
    }
}
BENCHMARK(BM_SearchStepMiss)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

void BM_ClassExport(benchmark::State &state)
{
    // Argument 0 exports formatted text and argument 1 plain text, through the flag given to
    // ClassBytes.
    const bool plain = state.range(0) != 0;
    test::Store store;
    store.addClass(1, QStringLiteral("三年二班"), 2024, 1, QStringLiteral("王老师"));
    for (int id = 1; id <= 60; ++id) {
        store.addStudent(1, id, QStringLiteral("学生%1").arg(id));
        store.addRemark(1, id, OnePageComment(id));
    }
    // One assembly editor is reused by every iteration.
    QTextEdit assembly;
    const QString path = store.home.file(QStringLiteral("三年二班 全班评语.doc"));
    for (auto _ : state) {
        // The rows are opened and assembled, and the query is closed before the file is written,
        // so each iteration starts with a closed query.
        Query &query = store.query();
        CommentExport::OpenClassRows(query, 1, 0);
        CommentExport::AssembleClass(query, &assembly);
        query.close();
        CommentExport::WriteFile(path, CommentExport::ClassBytes(&assembly, plain));
    }
}
BENCHMARK(BM_ClassExport)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

void BM_PrintLibraryLoadUnload(benchmark::State &state)
{
    for (auto _ : state) {
        // Each iteration loads the library, resolves the entry and unloads it, so only that cost
        // is timed.
        QLibrary library(QStringLiteral(TAVORIN_BIN_DIR "/libbrivel.so"));
        if (!library.resolve("rtfprint"))
            state.SkipWithError("no print library");
        library.unload();
    }
}
BENCHMARK(BM_PrintLibraryLoadUnload)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

void BM_PrintOnePageToPdf(benchmark::State &state)
{
    QTemporaryDir dir;
    const QByteArray pdf = QFile::encodeName(dir.filePath(QStringLiteral("comment.pdf")));
    const QByteArray rtf = OnePageComment(1);
    // The stream points at the RTF bytes and carries their length.
    const brivel_stream stream{rtf.constData(), quint64(rtf.size()), 0};
    TPrinterSettings settings;
    // All four margins are set to 2000 in the settings' own units.
    settings.LeftMargin = settings.TopMargin = settings.RightMargin = settings.BottomMargin = 2000;
    // slotValues gives the thirteen values passed as v[0] to v[12].
    const auto v = settings.slotValues();
    for (auto _ : state) {
        QLibrary library(QStringLiteral(TAVORIN_BIN_DIR "/libbrivel.so"));
        const auto entry = reinterpret_cast<rtfprint_fn>(library.resolve("rtfprint"));
        // A missing entry point, or any result other than BRIVEL_PRINTED, marks the run as failed.
        // The library is loaded and unloaded in each iteration, so this timing includes the cost
        // that BM_PrintLibraryLoadUnload measures alone.
        if (!entry || entry(0, reinterpret_cast<uintptr_t>(&stream), v[0], v[1], v[2], v[3], v[4],
                            v[5], v[6], v[7], v[8], v[9], v[10], v[11], v[12],
                            reinterpret_cast<uintptr_t>(pdf.constData()), 0, 0) != BRIVEL_PRINTED)
            state.SkipWithError("the PDF was not written");
        library.unload();
    }
}
BENCHMARK(BM_PrintOnePageToPdf)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// The whole class of 60 as one PDF, one student per page: the stored comments read, the
// document built and the file written, as the PDF command does after its dialogs. Each comment
// is two of the pieces above, a full page.
void BM_ClassPdf(benchmark::State &state)
{
    test::Store store;
    store.addClass(1, QStringLiteral("三年二班"), 2024, 1, QStringLiteral("王老师"));
    for (int id = 1; id <= 60; ++id) {
        store.addStudent(1, id, QStringLiteral("学生%1").arg(id));
        // Each stored comment is two pieces joined by a block break, written back as a single RTF.
        QTextDocument doc;
        QTextCursor cursor(&doc);
        InsertRtf(OnePageComment(id), cursor);
        cursor.insertBlock();
        InsertRtf(OnePageComment(id), cursor);
        store.addRemark(1, id, WriteRtf(&doc));
    }
    const QString path = store.home.file(QStringLiteral("三年二班 全班评语.pdf"));
    TPrinterSettings settings;
    settings.LeftMargin = settings.TopMargin = settings.RightMargin = settings.BottomMargin = 2000;
    ClassPrintLayout layout;
    // Argument 1 sets one student per page and argument 0 clears it. The writer receives the
    // opposite of this flag.
    layout.onePerPage = state.range(0) != 0;
    int pages = 0;
    for (auto _ : state) {
        // The students are read from the store inside the timed loop, so the query counts toward
        // the result.
        const auto students = ClassCommentDocument::LoadStudents(store.query(), 1, 0);
        QTextDocument document;
        ClassCommentDocument::Build(
            &document, students,
            {QStringLiteral("三年二班"), QStringLiteral("王老师"), QDate(2025, 1, 9), QString()},
            layout, QFont(QStringLiteral("宋体"), 12));
        // write returns the page count, reported after the loop as a counter.
        pages = ClassPdfWriter(settings).write(&document, !layout.onePerPage, path);
    }
    state.counters["pages"] = pages;
}
BENCHMARK(BM_ClassPdf)
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// The class of 60 as slips on A4 (Arg 0) or as booklet pages (Arg 1): the stored comments
// read, each fitted into its box with shrinking, and the PDF written, as the dialog does.
void BM_SlipsPdf(benchmark::State &state)
{
    // Argument 0 lays out slips and argument 1 booklet pages.
    const bool booklet = state.range(0) != 0;
    test::Store store;
    store.addClass(1, QStringLiteral("三年二班"), 2024, 1, QStringLiteral("王老师"));
    for (int id = 1; id <= 60; ++id) {
        store.addStudent(1, id, QStringLiteral("学生%1").arg(id));
        store.addRemark(1, id, OnePageComment(id));
    }
    const QString path = store.home.file(booklet ? QStringLiteral("三年二班 报告册.pdf")
                                                 : QStringLiteral("三年二班 评语条.pdf"));
    SlipJob job;
    job.className = QStringLiteral("三年二班");
    job.teacher = QStringLiteral("王老师");
    job.date = QDate(2025, 1, 9);
    job.commentFont = QFont(QStringLiteral("宋体"), 12);
    // A4 portrait with 20 mm margins on every side.
    job.slipPage = QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                               QMarginsF(20, 20, 20, 20), QPageLayout::Millimeter);
    job.pageNumberPattern = QStringLiteral("第 %1 页 共 %2 页");
    // Starts from a built-in template and then shows the teacher field on top of it.
    SlipTemplate layout = booklet ? BuiltInBooklet() : BuiltInSlips();
    layout.fields[SlipTemplate::Teacher].shown = true;
    int pages = 0;
    int overflowing = 0;
    for (auto _ : state) {
        // A new sheet in each iteration, so fitting starts from the template every time.
        SlipSheet sheet(layout, job);
        sheet.setStudents(ClassCommentDocument::LoadStudents(store.query(), 1, 0));
        // The number of comments that do not fit their box is reported beside the page count.
        overflowing = int(sheet.overflowing().size());
        pages = sheet.writePdf(path, QStringLiteral("三年二班"));
    }
    state.counters["pages"] = pages;
    state.counters["overflowing"] = overflowing;
}
BENCHMARK(BM_SlipsPdf)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char **argv)
{
    // Uses the offscreen platform unless one is already set, so no display is needed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // A QApplication must exist before the benchmarks create documents, fonts and widgets.
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
