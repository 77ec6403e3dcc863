// The class's tables through the main window: a class list coming in from a file or the
// clipboard, the comments going out as a table and coming back into another class.
#include "classlistimportdialog.h"
#include "commentimportdialog.h"
#include "controls.h"
#include "dialogservice.h"
#include "mainform.h"
#include "richedit.h"
#include "rtftext.h"
#include "rtftotext.h"
#include "rtfwriter.h"
#include "scriptedmessagebox.h"
#include "shownwindow.h"
#include "stringhelpers.h"
#include "tablefile.h"
#include "windowstore.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>
#include <memory>

using namespace tav;
using tav::test::child;
using tav::test::ScriptedMessageBox;
using tav::test::Store;

namespace {

// Class name given to SelectStudent; the expected proposed file name also contains it.
const QString kClass = QStringLiteral("三年二班");

// TABLE_FIXTURES is a string literal joined to "/" at compile time, so the path points into the
// fixture folder it names.
QString Fixture(const char *name)
{
    return QStringLiteral(TABLE_FIXTURES "/") + QString::fromLatin1(name);
}

} // namespace

// Each test starts from the classes and students that init puts in the store, drives an import or
// export command of the main window through scripted file and preview dialogs, and checks the
// store, the written table and the message boxes.
class TestClassTable : public QObject
{
    Q_OBJECT

private:
    // Holds the store, context, window, scripted message boxes and fx.opened, the list of files
    // the application opened.
    test::MainWindowFixture fx;
    QTemporaryDir dir;
    // Start paths the open and save dialogs were given, in call order.
    QStringList proposed;
    // Path both file dialogs return; an empty string would stand for a cancelled dialog.
    QString chosenPath;
    int dialogs = 0;

    // Runs the preview dialog of an import by pressing its import button.
    void pressImport()
    {
        DialogService::setExecHandler([this](QDialog *d) {
            ++dialogs;
            auto *preview = qobject_cast<TTablePreviewDialog *>(d);
            if (!preview)
                return int(QDialog::Rejected);
            // The import button sets the dialog's result, which is passed back as exec's return
            // value.
            preview->btnImport->click();
            return d->result();
        });
    }
    // By default selects student 2 of class 2; classListIntoEmptyClass passes -1 and an empty name
    // for a class that has no students.
    void openWindow(int sortMode, qint32 classId = 2, qint32 studentId = 2,
                    const QString &name = QStringLiteral("张三"))
    {
        fx.context.options.DefaultStudentSortMode = quint8(sortMode);
        fx.window = test::ShowMainWindow(fx.context);
        test::SelectStudent(*fx.window, classId, kClass, studentId, name);
    }

private slots:
    // Class 2 gets three students: 1 with an RTF comment, 2 with none, 3 with a plain GBK comment;
    // class 3 starts empty.
    void init()
    {
        fx.init();
        proposed.clear();
        dialogs = 0;
        // Both handlers log the start path they were given and return chosenPath.
        DialogService::setOpenFileHandler(
            [this](QWidget *, const QString &, const QString &start, const QString &) {
                proposed.append(start);
                return chosenPath;
            });
        DialogService::setSaveFileHandler(
            [this](QWidget *, const QString &, const QString &start, const QString &) {
                proposed.append(start);
                return chosenPath;
            });
        fx.store->addClass(2, kClass, 2024, 1, QStringLiteral("王老师"));
        fx.store->addClass(3, QStringLiteral("三年一班"), 2023, 2, QStringLiteral("王老师"));
        fx.store->addStudent(2, 1, QStringLiteral("王五"));
        fx.store->addStudent(2, 2, QStringLiteral("张三"));
        fx.store->addStudent(2, 3, QStringLiteral("李四"));
        fx.store->addRemark(2, 1, test::RtfOf(QStringLiteral("王五：\n  热爱劳动，乐于助人。")));
        // Plain-text comment in GBK with CRLF line ends, the form a comment saved in plain-text
        // mode takes.
        fx.store->addRemark(2, 3, ToGbk(QStringLiteral("李四上课认真。\r\n第二行。\r\n")));
    }
    void cleanup()
    {
        fx.cleanup();
        DialogService::reset();
        // The clipboard is cleared so text from classListFromClipboard does not reach a later
        // test.
        QApplication::clipboard()->clear();
    }

    // One row per student in the current order; the comment's lines stay in its cell; a
    // student without a comment has empty cells.
    void exportInBothOrders_data()
    {
        QTest::addColumn<int>("sortMode");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("numbers");
        // By name the rows come as 3, 1, 2 and by number as 1, 2, 3; even for a .csv file the
        // proposed name ends in .xlsx.
        QTest::newRow("by name, xlsx") << 0 << "class.xlsx" << QStringList{"3", "1", "2"};
        QTest::newRow("by number, csv") << 1 << "class.csv" << QStringList{"1", "2", "3"};
    }
    void exportInBothOrders()
    {
        QFETCH(int, sortMode);
        QFETCH(QString, name);
        QFETCH(QStringList, numbers);
        chosenPath = dir.filePath(name);
        openWindow(sortMode);
        QVERIFY(child<QAction>(fx.window, "m_file_exporttable")->isEnabled());
        child<QAction>(fx.window, "m_file_exporttable")->trigger();
        QCOMPARE(fx.boxes->texts(), QStringList());
        QCOMPARE(proposed.size(), 1);
        QVERIFY(proposed.first().endsWith(QStringLiteral("/三年二班 全班评语.xlsx")));
        QCOMPARE(fx.opened, QStringList{chosenPath});

        const TableSheet sheet = ReadTableFile(chosenPath).first();
        // The last column counts characters without line breaks and spaces: 3 + 10 = 13 for
        // student 1 and 7 + 4 = 11 for student 3; student 2 has no comment, so that row ends after
        // the name.
        const QHash<QString, QStringList> rows = {
            {"1",
             {"1", QStringLiteral("王五"), QStringLiteral("王五：\n  热爱劳动，乐于助人。"), "13"}},
            {"2", {"2", QStringLiteral("张三")}},
            {"3", {"3", QStringLiteral("李四"), QStringLiteral("李四上课认真。\n第二行。"), "11"}}};
        QList<QStringList> expected = {{QStringLiteral("学号"), QStringLiteral("姓名"),
                                        QStringLiteral("评语"), QStringLiteral("字数")}};
        for (const QString &n : numbers)
            expected.append(rows.value(n));
        // A header row comes first, then one row per student in the window's order.
        QCOMPARE(sheet.rows, expected);
    }

    void exportSettlesTheUnsavedCommentAndReportsFailure()
    {
        // A name without a suffix is saved with ".xlsx" added, as 650 reads it.
        chosenPath = dir.filePath(QStringLiteral("settled")); // no suffix: becomes .xlsx
        openWindow(1);
        child<TRichEdit>(fx.window, "RTFPY")->setPlainText(QStringLiteral("张三刚刚写好。"));
        child<TRichEdit>(fx.window, "RTFPY")->document()->setModified(true);
        fx.boxes->answer(MessageBox::Result::Yes);
        child<QAction>(fx.window, "m_file_exporttable")->trigger();
        QCOMPARE(fx.boxes->texts(),
                 QStringList({QStringLiteral("当前学生评语已修改，但您尚未保存。是否保存？"),
                              QStringLiteral("保存成功！")}));
        const TableSheet sheet = ReadTableFile(chosenPath + QStringLiteral(".xlsx")).first();
        // Row and column are counted from zero, so this is student 2's comment cell, second data
        // row in number order.
        QCOMPARE(sheet.cell(2, 2), QStringLiteral("张三刚刚写好。"));

        fx.boxes->clear();
        // The missing folder makes the write fail.
        chosenPath = dir.filePath(QStringLiteral("missing/class.xlsx"));
        child<QAction>(fx.window, "m_file_exporttable")->trigger();
        QCOMPARE(fx.boxes->count(), 1);
        QVERIFY(fx.boxes->last().text.startsWith(QStringLiteral("全班评语导出为表格失败\n")));
        QCOMPARE(fx.boxes->last().icon, MessageBox::Icon::Error);
    }

    // The list made by a spreadsheet program comes into an empty class; its first student
    // becomes current and the student commands come alive.
    void classListIntoEmptyClass()
    {
        // Class 5 has no students, so no student is current when the window opens.
        fx.store->addClass(5, QStringLiteral("四年一班"), 2024, 1, QStringLiteral("王老师"));
        chosenPath = Fixture("classlist.xlsx");
        pressImport();
        openWindow(1, 5, -1, QString());
        // With no students, the next-student command is off.
        QVERIFY(!child<QAction>(fx.window, "m_select_next")->isEnabled());
        QVERIFY(child<QAction>(fx.window, "m_bjgl_importstudents")->isEnabled());
        child<QAction>(fx.window, "m_bjgl_importstudents")->trigger();
        QCOMPARE(dialogs, 1);
        // 45 students come in and 2 rows of the file are skipped, as the report says.
        QCOMPARE(fx.store->count(QStringLiteral("select * from student where classid=5")), 45);
        QCOMPARE(fx.boxes->last().text.section(QLatin1Char('\n'), 0, 0),
                 QStringLiteral("已导入 45 名学生，跳过 2 行。"));
        // The first imported student becomes the current one.
        QCOMPARE(fx.context.selection->current().StudentId, 1);
        QCOMPARE(fx.context.selection->current().StudentName, QStringLiteral("赵子涵"));
        QVERIFY(child<QAction>(fx.window, "m_select_next")->isEnabled());
    }

    // Rows copied from a spreadsheet: the dialog offers the word for the clipboard.
    void classListFromClipboard()
    {
        // Tab-separated rows with CRLF line ends, as a spreadsheet program copies them.
        QApplication::clipboard()->setText(QStringLiteral("4\t赵六\t男\r\n5\t钱七\t女\r\n"));
        // Only the file name matters here: the folder does not exist, and the word is what the
        // dialog offers for the clipboard.
        chosenPath = QStringLiteral("/somewhere/粘贴");
        pressImport();
        openWindow(1);
        child<QAction>(fx.window, "m_bjgl_importstudents")->trigger();
        // With text on the clipboard, the open dialog starts at the word offered for it.
        QVERIFY(proposed.first().endsWith(QStringLiteral("/粘贴")));
        // Student 5 from the clipboard rows is now in class 2.
        QCOMPARE(
            fx.store->value(QStringLiteral("select name from student where classid=2 and id=5"))
                .toString(),
            QStringLiteral("钱七"));
        // The current student stays.
        QCOMPARE(fx.context.selection->current().StudentId, 2);

        // Nothing on the clipboard: no word offered, and "粘贴" typed anyway is explained.
        QApplication::clipboard()->clear();
        proposed.clear();
        fx.boxes->clear();
        child<QAction>(fx.window, "m_bjgl_importstudents")->trigger();
        // An empty clipboard means the word is not offered.
        QVERIFY(!proposed.first().endsWith(QStringLiteral("粘贴")));
        QCOMPARE(fx.boxes->texts(),
                 QStringList{QStringLiteral("剪贴板中没有可以导入的文字。\n"
                                            "请先在表格程序中选中名单并复制。")});
    }

    // Files that cannot be read say why, and the class stays as it was.
    void unreadableFilesChangeNothing_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("message");
        QTest::newRow("password") << Fixture("protected.xls")
                                  << QStringLiteral("设有密码，无法读取。");
        QTest::newRow("damaged") << Fixture("classlist.fods")
                                 << QStringLiteral(
                                        "文件已损坏，或不是 Excel、WPS 表格或 CSV 文件。");
    }
    void unreadableFilesChangeNothing()
    {
        QFETCH(QString, path);
        QFETCH(QString, message);
        chosenPath = path;
        pressImport();
        openWindow(1);
        child<QAction>(fx.window, "m_bjgl_importstudents")->trigger();
        // The preview never opens for a file that cannot be read.
        QCOMPARE(dialogs, 0);
        QCOMPARE(fx.boxes->count(), 1);
        QVERIFY2(fx.boxes->last().text.contains(message), qPrintable(fx.boxes->last().text));
        // Still the three students from init.
        QCOMPARE(fx.store->count(QStringLiteral("select * from student")), 3);
    }

    // Last year's comments kept as a table come into that class by student number.
    void commentsComeBackIntoAnotherClass()
    {
        // Class 2's comments are exported first, to be imported into class 3.
        chosenPath = dir.filePath(QStringLiteral("last.xlsx"));
        openWindow(1);
        child<QAction>(fx.window, "m_file_exporttable")->trigger();
        // The window is closed before class 3 is changed and a new window is opened.
        fx.window.reset();

        // Class 3 gets students with the same numbers as 1 and 3 in class 2, so the table's rows
        // match them by number.
        fx.store->addStudent(3, 1, QStringLiteral("王五"));
        fx.store->addStudent(3, 3, QStringLiteral("李四"));
        pressImport();
        openWindow(1, 3, 3, QStringLiteral("李四"));
        QVERIFY(child<QAction>(fx.window, "m_bjgl_importcomments")->isEnabled());
        fx.boxes->clear();
        child<QAction>(fx.window, "m_bjgl_importcomments")->trigger();
        // Rows are counted from the header as row 1, so row 3 is student 2, who has no comment.
        QCOMPARE(fx.boxes->texts(),
                 QStringList{QStringLiteral(
                     "已导入 2 条评语，其中替换原有评语 0 条；0 行未对应到本班学生。\n"
                     "第 3 行：没有评语")});
        // The imported comment is stored as RTF; its plain text, with CRLF turned into line feeds,
        // matches the exported cell.
        QCOMPARE(RtfToPlainText(fx.store->remark(3, 1)).replace("\r\n", "\n").trimmed(),
                 QStringLiteral("王五：\n  热爱劳动，乐于助人。"));
        // The current student shows the comment that came in.
        QCOMPARE(child<TRichEdit>(fx.window, "RTFPY")->toPlainText(),
                 QStringLiteral("李四上课认真。\n第二行。"));
        // A comment loaded by the import is not counted as an unsaved change.
        QVERIFY(!child<TRichEdit>(fx.window, "RTFPY")->document()->isModified());
    }

    void commandsFollowTheClass()
    {
        fx.window = test::ShowMainWindow(fx.context);
        // Before a class is selected all three table commands are off.
        for (QAction *a : {child<QAction>(fx.window, "m_bjgl_importstudents"),
                           child<QAction>(fx.window, "m_bjgl_importcomments"),
                           child<QAction>(fx.window, "m_file_exporttable")})
            QVERIFY(!a->isEnabled());
        test::SelectStudent(*fx.window, 2, kClass, 2, QStringLiteral("张三"));
        for (QAction *a : {child<QAction>(fx.window, "m_bjgl_importstudents"),
                           child<QAction>(fx.window, "m_bjgl_importcomments"),
                           child<QAction>(fx.window, "m_file_exporttable")})
            QVERIFY(a->isEnabled());
        // Each command's text carries its own accelerator letter after the ampersand.
        QCOMPARE(child<QAction>(fx.window, "m_bjgl_importstudents")->text(),
                 QStringLiteral("导入学生名单(&I)..."));
        QCOMPARE(child<QAction>(fx.window, "m_bjgl_importcomments")->text(),
                 QStringLiteral("从表格导入评语(&M)..."));
        QCOMPARE(child<QAction>(fx.window, "m_file_exporttable")->text(),
                 QStringLiteral("全班评语导出为表格(&T)..."));
        QVERIFY(child<QMenu>(fx.window, "m_bjgl")
                    ->actions()
                    .contains(child<QAction>(fx.window, "m_bjgl_importstudents")));
        QVERIFY(child<QMenu>(fx.window, "m_file")
                    ->actions()
                    .contains(child<QAction>(fx.window, "m_file_exporttable")));
    }
};

QTEST_MAIN(TestClassTable)
#include "tst_classtable.moc"
