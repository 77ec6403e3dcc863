// Tables in and out of a class: a class list of 2,000 rows read and shown in the preview, then
// imported; the comments of a class of sixty, a page each, written as a table.
#include "classlistimportdialog.h"
#include "classoverview.h"
#include "classtableexport.h"
#include "dialogstore.h"
#include "rtfwriter.h"

#include <QPushButton>
#include <QTemporaryDir>
#include <QTextDocument>
#include <benchmark/benchmark.h>
#include <memory>
#include <xlsxwriter.h>

using namespace tav;

namespace {

constexpr int ListRows = 2000;

// A school office's list: two title rows, a header, then number, name, sex and telephone.
QString WriteLongList(const QTemporaryDir &dir)
{
    const QString path = dir.filePath(QStringLiteral("list.xlsx"));
    const QByteArray name = QFile::encodeName(path);
    lxw_workbook *book = workbook_new(name.constData());
    lxw_worksheet *sheet = workbook_add_worksheet(book, "名单");
    worksheet_merge_range(sheet, 0, 0, 0, 3, "全年级学生名单", nullptr);
    worksheet_write_string(sheet, 2, 0, "学号", nullptr);
    worksheet_write_string(sheet, 2, 1, "姓名", nullptr);
    worksheet_write_string(sheet, 2, 2, "性别", nullptr);
    worksheet_write_string(sheet, 2, 3, "电话", nullptr);
    const QString family = QStringLiteral("赵钱孙李周吴郑王冯陈褚卫蒋沈韩杨");
    const QString given = QStringLiteral("子涵思远雨桐浩然梓萱俊熙可欣一诺");
    for (int i = 0; i < ListRows; ++i) {
        const lxw_row_t row = lxw_row_t(i + 3);
        const QString student = QString(family.at(i % family.size())) + given.at(i % given.size()) +
                                given.at((i / given.size()) % given.size()) + QString::number(i);
        worksheet_write_number(sheet, row, 0, i + 1, nullptr);
        worksheet_write_string(sheet, row, 1, student.toUtf8().constData(), nullptr);
        worksheet_write_string(sheet, row, 2, i % 2 ? "男" : "女", nullptr);
        worksheet_write_string(sheet, row, 3, QByteArray::number(13900000000LL + i).constData(),
                               nullptr);
    }
    workbook_close(book);
    return path;
}

std::unique_ptr<test::DialogStore> EmptyClass()
{
    auto store = std::make_unique<test::DialogStore>();
    store->addClass(1, QStringLiteral("三(2)班"), 2024, 1, QStringLiteral("王老师"));
    return store;
}

// Opening the file, finding the header and columns, planning every row and filling the preview.
void ParseAndPreviewList(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString path = WriteLongList(dir);
    auto store = EmptyClass();
    for (auto _ : state) {
        TClassListImportDialog dialog(TMyTheme(), ReadTableFile(path), path, store->query(), 1);
        benchmark::DoNotOptimize(dialog.plan().size());
    }
}
BENCHMARK(ParseAndPreviewList)->Unit(benchmark::kMillisecond);

// "导入(&O)": the 2,000 students in one transaction, the result message answered at once.
void ImportList(benchmark::State &state)
{
    QTemporaryDir dir;
    const QList<TableSheet> sheets = ReadTableFile(WriteLongList(dir));
    auto store = EmptyClass();
    for (auto _ : state) {
        state.PauseTiming();
        store->exec(QStringLiteral("delete from student"));
        TClassListImportDialog dialog(TMyTheme(), sheets, QStringLiteral("list.xlsx"),
                                      store->query(), 1);
        state.ResumeTiming();
        dialog.btnImport->click();
        state.PauseTiming();
        if (dialog.importedCount() != ListRows)
            state.SkipWithError("not every student came in");
        state.ResumeTiming();
    }
}
BENCHMARK(ImportList)->Unit(benchmark::kMillisecond);

QByteArray PageOfComment(int student)
{
    const QString sentence =
        QStringLiteral("该生学习态度端正，上课认真听讲，积极思考，作业书写工整，能按时完成。");
    QString text = QStringLiteral("第%1号同学：\n").arg(student);
    while (text.size() < 900)
        text += sentence;
    QTextDocument doc;
    doc.setPlainText(text);
    return WriteRtf(&doc);
}

// Reading the sixty comments as text and writing the table, as .xlsx (0) or .csv (1).
void ExportClassOfSixty(benchmark::State &state)
{
    auto store = EmptyClass();
    for (int id = 1; id <= 60; ++id) {
        store->addStudent(1, id, QStringLiteral("学生%1").arg(id));
        store->addRemark(1, id, PageOfComment(id));
    }
    QTemporaryDir dir;
    const QString path = dir.filePath(state.range(0) == 0 ? QStringLiteral("class.xlsx")
                                                          : QStringLiteral("class.csv"));
    for (auto _ : state) {
        const QList<TStudentComment> students = LoadClassComments(store->query(), 1, 1);
        ClassTableExport::Write(path, QStringLiteral("三(2)班"), students);
    }
}
BENCHMARK(ExportClassOfSixty)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
