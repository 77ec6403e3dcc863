// A class list from a spreadsheet: where the students are in the sheet, what becomes of each
// row, and the preview dialog that adds them to the class.
#include "autobackup.h"
#include "classlistimportdialog.h"
#include "classlistplan.h"
#include "commentimportdialog.h"
#include "commenttableplan.h"
#include "controls.h"
#include "dialogstore.h"
#include "rtftotext.h"
#include "scriptedmessagebox.h"
#include "stringhelpers.h"
#include "tablefile.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>
#include <numeric>

using namespace tav;
using tav::test::child;
using test::DialogStore;
using test::ScriptedMessageBox;
using Status = ClassListRow::Status;

namespace {

// Builds a fixture path by appending the name to TABLE_FIXTURES, which must expand to a string
// literal because it is joined to "/" at compile time; the name is read as Latin-1, so it should
// be plain ASCII.
QString Fixture(const char *name)
{
    return QStringLiteral(TABLE_FIXTURES "/") + QString::fromLatin1(name);
}

// Wraps the given rows in a TableSheet and leaves every other field at its default, so planning
// and guessing see only the cell texts.
TableSheet Sheet(const QList<QStringList> &rows)
{
    TableSheet sheet;
    sheet.rows = rows;
    return sheet;
}

// Number, name and status of every planned row, as one line each.
QStringList Lines(const QList<ClassListRow> &plan)
{
    // Imported rows show "+" and skipped rows show their reason, so a line reads like "1 赵一 +"; an
    // empty name leaves two spaces before the reason.
    QStringList lines;
    for (const ClassListRow &row : plan)
        lines.append(QStringLiteral("%1 %2 %3")
                         .arg(row.number)
                         .arg(row.name)
                         .arg(row.imported() ? QStringLiteral("+") : row.reason()));
    return lines;
}

} // namespace

// Each private slot is one Qt Test case, and a slot ending in _data supplies the rows that QFETCH
// reads in the slot of the same name.
class TestTableImport : public QObject
{
    Q_OBJECT

private slots:
    // The expected cleaning strips blanks at both ends, including U+3000 and the no-break space.
    // It removes blanks between CJK characters entirely and collapses a run between Latin words to
    // one space. It keeps the middle dot and a character outside the BMP (a surrogate pair). A
    // name made only of blanks becomes a null QString.
    void cleanName_data()
    {
        QTest::addColumn<QString>("raw");
        QTest::addColumn<QString>("clean");
        QTest::newRow("full-width blanks")
            << QStringLiteral("\u3000欧阳娜娜 ") << QStringLiteral("欧阳娜娜");
        QTest::newRow("lined up") << QStringLiteral("王\u3000芳") << QStringLiteral("王芳");
        QTest::newRow("lined up, ASCII") << QStringLiteral(" 王  芳\t") << QStringLiteral("王芳");
        QTest::newRow("dot of minority names")
            << QStringLiteral("买买提·艾力 ") << QStringLiteral("买买提·艾力");
        QTest::newRow("rare character") << QStringLiteral("𠀀 明") << QStringLiteral("𠀀明");
        QTest::newRow("Latin") << QStringLiteral("  Anna   Li ") << QStringLiteral("Anna Li");
        QTest::newRow("blank") << QStringLiteral("\u3000 \u00a0") << QString();
    }
    void cleanName()
    {
        QFETCH(QString, raw);
        QFETCH(QString, clean);
        QCOMPARE(ClassListPlan::CleanName(raw), clean);
    }

    // Zero is the "not a usable number" answer: overflow past 2147483647, fractions, letters, a
    // minus sign, zero itself and empty text all give 0. Outer blanks, leading zeros and
    // full-width digits are accepted.
    void wholeNumber_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("number");
        QTest::newRow("digits") << "12" << 12;
        QTest::newRow("leading zero") << " 007 " << 7;
        QTest::newRow("full-width") << QStringLiteral("１２") << 12;
        QTest::newRow("largest") << "2147483647" << 2147483647;
        QTest::newRow("too large") << "2147483648" << 0;
        QTest::newRow("fraction") << "12.5" << 0;
        QTest::newRow("letters") << "A12" << 0;
        QTest::newRow("negative") << "-3" << 0;
        QTest::newRow("zero") << "0" << 0;
        QTest::newRow("empty") << "" << 0;
    }
    void wholeNumber()
    {
        QFETCH(QString, text);
        QFETCH(int, number);
        QCOMPARE(ClassListPlan::WholeNumber(text), number);
    }

    // The header is found by its titles, blanks inside them ignored; 学号 wins over 序号.
    void guessColumns_data()
    {
        // Every row and column index here is 0-based, and -1 means the header or column was not
        // found.
        QTest::addColumn<QList<QStringList>>("rows");
        QTest::addColumn<int>("header");
        QTest::addColumn<int>("number");
        QTest::addColumn<int>("name");
        // 学号 sits in column 1 and wins over 序号 in column 0; the name title has a blank inside it
        // and is still matched. The header is found below a merged title row and an empty row.
        QTest::newRow("header in row 3 after merged titles")
            << QList<QStringList>{{QStringLiteral("三年级名单")},
                                  {},
                                  {QStringLiteral("序号"), QStringLiteral("学号"),
                                   QStringLiteral("姓 名"), QStringLiteral("性别")},
                                  {"1", "5", QStringLiteral("张三"), QStringLiteral("男")}}
            << 2 << 1 << 2;
        QTest::newRow("编号 and 名字")
            << QList<QStringList>{{QStringLiteral("性别"), QStringLiteral("名字"),
                                   QStringLiteral("编号")}}
            << 0 << 2 << 1;
        // 家长姓名 in column 0 must not be taken as the name column, although it contains 姓名.
        QTest::newRow("student titles, parent name ignored")
            << QList<QStringList>{{QStringLiteral("家长姓名"), QStringLiteral("学生姓名"),
                                   QStringLiteral("学生学号")}}
            << 0 << 2 << 1;
        QTest::newRow("name without number")
            << QList<QStringList>{{QStringLiteral("姓名"), QStringLiteral("性别")}} << 0 << -1 << 0;
        // With no header, the column of digits becomes the number column and the name column is
        // picked over the gender column beside it.
        QTest::newRow("no header: numbers and names")
            << QList<QStringList>{{"1", QStringLiteral("张三"), QStringLiteral("男")},
                                  {"2", QStringLiteral("李四"), QStringLiteral("女")},
                                  {"3", QStringLiteral("王五"), QStringLiteral("男")}}
            << -1 << 0 << 1;
        QTest::newRow("no header: names only")
            << QList<QStringList>{{QStringLiteral("张三")}, {QStringLiteral("李四")}} << -1 << -1
            << 0;
    }
    void guessColumns()
    {
        QFETCH(QList<QStringList>, rows);
        QFETCH(int, header);
        QFETCH(int, number);
        QFETCH(int, name);
        // Guess reads only the sheet; no class members are involved in finding the columns.
        const ClassListColumns columns = ClassListPlan::Guess(Sheet(rows));
        QCOMPARE(columns.headerRow, header);
        QCOMPARE(columns.numberColumn, number);
        QCOMPARE(columns.nameColumn, name);
    }

    // The fixtures a spreadsheet program made: 45 students with their exact names and
    // numbers; the row without a name and the student entered twice are skipped.
    void fixturePlans_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("xlsx") << Fixture("classlist.xlsx");
        QTest::newRow("xls") << Fixture("classlist.xls");
    }
    void fixturePlans()
    {
        QFETCH(QString, path);
        // ReadTableFile returns a list of sheets, and these checks use only the first one. Both
        // file formats must give identical results.
        const TableSheet sheet = ReadTableFile(path).first();
        const ClassListColumns columns = ClassListPlan::Guess(sheet);
        QCOMPARE(columns.headerRow, 2);
        QCOMPARE(columns.numberColumn, 1);
        QCOMPARE(columns.nameColumn, 2);
        // With an empty member list, the only conflicts can come from within the file itself.
        const QList<ClassListRow> plan = ClassListPlan::Plan(sheet, columns, {});
        // The 47 planned rows are the 45 students, one row without a name and one repeated name.
        QCOMPARE(plan.size(), 47);
        QList<qint32> numbers;
        for (const ClassListRow &row : plan) {
            if (row.imported())
                numbers.append(row.number);
        }
        QCOMPARE(numbers.size(), 45);
        // The imported numbers must be exactly 1 to 45 in sheet order, so expected is filled with
        // 1, 2, … 45.
        QList<qint32> expected(45);
        std::iota(expected.begin(), expected.end(), 1);
        QCOMPARE(numbers, expected);
        QCOMPARE(plan.at(1).name, QStringLiteral("钱思远")); // stored as the text "02"
        QCOMPARE(plan.at(1).number, 2);
        // sheetRow is the 0-based sheet index. Plan index 20 maps to sheet index 23 because the
        // header is at index 2. The dialog reports the same row to the user as row 24.
        QCOMPARE(plan.at(20).sheetRow, 23);
        QCOMPARE(plan.at(20).reason(), QStringLiteral("没有姓名"));
        QCOMPARE(plan.at(45).name, QStringLiteral("欧阳娜娜"));
        QCOMPARE(plan.at(46).status, Status::NameTwice);
        // The reason counts rows from 1: plan index 46 is sheet index 49, and its name first
        // appeared at sheet row 15.
        QCOMPARE(plan.at(46).reason(), QStringLiteral("姓名与第 15 行重复"));
    }

    // Against the students already in the class and the rest of the file; numbers that are
    // missing or not whole follow the largest one taken.
    void planAgainstClass()
    {
        // The class already has number 3 (张三) and number 10 (王芳). Rows clash with these by number
        // or by name, and with earlier rows of the file.
        const QList<ClassMember> members = {{3, QStringLiteral("张三")},
                                            {10, QStringLiteral("王芳")}};
        const TableSheet sheet = Sheet({{QStringLiteral("学号"), QStringLiteral("姓名")},
                                        {"1", QStringLiteral("赵一")},
                                        {"3", QStringLiteral("钱二")},
                                        {"4", QStringLiteral("张三")},
                                        {"5", QStringLiteral("王　芳")},
                                        {"", QStringLiteral("孙三")},
                                        {"12.5", QStringLiteral("李四")},
                                        {"1", QStringLiteral("周五")},
                                        {"6", QStringLiteral("赵一")},
                                        {"20", QString()},
                                        {"", ""},
                                        {"7", QStringLiteral("吴六")}});
        const QList<ClassListRow> plan =
            ClassListPlan::Plan(sheet, ClassListPlan::Guess(sheet), members);
        QCOMPARE(
            Lines(plan),
            (QStringList{QStringLiteral("1 赵一 +"), QStringLiteral("3 钱二 学号 3 已在本班"),
                         QStringLiteral("4 张三 姓名已在本班"),
                         QStringLiteral("5 王芳 姓名已在本班"), QStringLiteral("11 孙三 +"),
                         QStringLiteral("12 李四 +"), QStringLiteral("1 周五 学号与第 2 行重复"),
                         QStringLiteral("6 赵一 姓名与第 2 行重复"), QStringLiteral("20  没有姓名"),
                         QStringLiteral("7 吴六 +")}));
        // numberGiven is true for 孙三, whose 11 the plan supplied, and false for 赵一, whose 1 came
        // from the sheet.
        QVERIFY(plan.at(4).numberGiven);
        QVERIFY(!plan.at(0).numberGiven);
        // Without a number column every student is numbered after the class's largest.
        const QList<ClassListRow> numbered =
            ClassListPlan::Plan(sheet, {0, -1, 1}, {{41, QStringLiteral("某某")}});
        QCOMPARE(numbered.first().number, 42);
        QCOMPARE(numbered.first().name, QStringLiteral("赵一"));
    }

    // The dialog presets the columns from the header, shows the fate of every row and adds
    // the good ones in one go.
    void dialogImports()
    {
        // The dialog takes the sheets, a source label, the store's query and the class id; class 7
        // already holds 孙雨桐 as number 3.
        DialogStore store;
        ScriptedMessageBox boxes;
        store.addClass(7, QStringLiteral("三年二班"), 2024, 1, QStringLiteral("王老师"));
        store.addStudent(7, 3, QStringLiteral("孙雨桐"));
        TClassListImportDialog dialog(TMyTheme(), ReadTableFile(Fixture("classlist.xls")),
                                      QStringLiteral("classlist.xls"), store.query(), 7);
        // The sheet chooser stays hidden for this file.
        QVERIFY(!child<QComboBox>(&dialog, "cbSheet")->isVisibleTo(&dialog));
        // The spin box counts from 1, so the guessed header index 2 shows as 3. Each column combo
        // shows the column letter followed by that column's title.
        QCOMPARE(child<QSpinBox>(&dialog, "spHeaderRow")->value(), 3);
        QCOMPARE(child<QComboBox>(&dialog, "cbNumberColumn")->currentText(),
                 QStringLiteral("B 列：学号"));
        QCOMPARE(child<QComboBox>(&dialog, "cbNameColumn")->currentText(),
                 QStringLiteral("C 列：姓名"));
        // The preview has one row per sheet row, all 50 including the titles above the header.
        // Column 0 of each row tells that row's fate.
        QCOMPARE(child<QTableWidget>(&dialog, "tblPreview")->rowCount(), 50);
        QCOMPARE(child<QTableWidget>(&dialog, "tblPreview")->item(2, 0)->text(),
                 QStringLiteral("标题行"));
        QCOMPARE(child<QTableWidget>(&dialog, "tblPreview")->item(3, 0)->text(),
                 QStringLiteral("学号 1"));
        // Sheet index 5 is the row for number 3, whose name is already in the class. The summary
        // then counts 44 to import and 3 to skip.
        QCOMPARE(child<QTableWidget>(&dialog, "tblPreview")->item(5, 0)->text(),
                 QStringLiteral("跳过：姓名已在本班"));
        QCOMPARE(child<QTableWidget>(&dialog, "tblPreview")->item(23, 0)->text(),
                 QStringLiteral("跳过：没有姓名"));
        QCOMPARE(child<QLabel>(&dialog, "lblSummary")->text(),
                 QStringLiteral("将导入 44 名学生，跳过 3 行。"));

        // The name column chosen by hand: the 性别 column makes every name a duplicate.
        child<QComboBox>(&dialog, "cbNameColumn")
            ->setCurrentIndex(child<QComboBox>(&dialog, "cbNameColumn")->findData(3));
        QCOMPARE(child<QLabel>(&dialog, "lblSummary")->text(),
                 QStringLiteral("将导入 2 名学生，跳过 45 行。"));
        child<QComboBox>(&dialog, "cbNameColumn")
            ->setCurrentIndex(child<QComboBox>(&dialog, "cbNameColumn")->findData(2));

        // Enter in the preview presses "导入(&O)".
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QTest::keyClick(child<QTableWidget>(&dialog, "tblPreview"), Qt::Key_Return);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(dialog.importedCount(), 44);
        // The class ends with 45 students, the existing one plus 44 imported. Number 3 still holds
        // 孙雨桐, so the existing student is not overwritten.
        QCOMPARE(store.count(QStringLiteral("select * from student where classid=7")), 45);
        QCOMPARE(store.value(QStringLiteral("select name from student where classid=7 and id=45"))
                     .toString(),
                 QStringLiteral("欧阳娜娜"));
        QCOMPARE(store.value(QStringLiteral("select name from student where classid=7 and id=3"))
                     .toString(),
                 QStringLiteral("孙雨桐"));
        QCOMPARE(boxes.last().caption, QStringLiteral("导入学生名单"));
        // The final message lists every skipped row with its sheet row counted from 1, the same
        // reasons the plan gave.
        QCOMPARE(boxes.last().text,
                 QStringLiteral("已导入 44 名学生，跳过 3 行。\n第 6 行：姓名已在本班\n"
                                "第 24 行：没有姓名\n第 50 行：姓名与第 15 行重复"));
    }

    // The header row chosen by hand, and a list of nothing but problems.
    void dialogHeaderByHand()
    {
        DialogStore store;
        store.addClass(7, QStringLiteral("三年二班"), 2024, 1, QStringLiteral("王老师"));
        // The English titles "No." and "Name" are not recognised as a header.
        TableSheet sheet = Sheet({{QStringLiteral("名单")},
                                  {QStringLiteral("No."), QStringLiteral("Name")},
                                  {"1", QStringLiteral("张三")},
                                  {"2", QStringLiteral("李四")}});
        TClassListImportDialog dialog(TMyTheme(), {sheet}, QStringLiteral("剪贴板"), store.query(),
                                      7);
        // Without titles the columns come from the content: the title rows count as students.
        QCOMPARE(child<QSpinBox>(&dialog, "spHeaderRow")->value(), 0);
        // A value of 0 means no header row and is shown as the special text 无. Setting 2 makes
        // sheet index 1 the header.
        QCOMPARE(child<QSpinBox>(&dialog, "spHeaderRow")->text(), QStringLiteral("无"));
        child<QSpinBox>(&dialog, "spHeaderRow")->setValue(2);
        // Once the header is chosen, the column labels take their titles from that row.
        QCOMPARE(child<QComboBox>(&dialog, "cbNumberColumn")->itemText(1),
                 QStringLiteral("A 列：No."));
        QCOMPARE(child<QTableWidget>(&dialog, "tblPreview")->item(1, 0)->text(),
                 QStringLiteral("标题行"));
        QCOMPARE(child<QLabel>(&dialog, "lblSummary")->text(),
                 QStringLiteral("将导入 2 名学生，跳过 0 行。"));

        // Once both names are in the class, every row is skipped. The summary then changes to the
        // no-students text and the import button is disabled.
        store.addStudent(7, 1, QStringLiteral("张三"));
        store.addStudent(7, 2, QStringLiteral("李四"));
        TClassListImportDialog again(TMyTheme(), {sheet}, QStringLiteral("剪贴板"), store.query(),
                                     7);
        child<QSpinBox>(&again, "spHeaderRow")->setValue(2);
        QCOMPARE(child<QLabel>(&again, "lblSummary")->text(),
                 QStringLiteral("没有可以导入的学生。"));
        QVERIFY(!child<QPushButton>(&again, "btnImport")->isEnabled());
    }

    // A failing insert leaves the class as it was and the dialog open; cancel adds nothing.
    void dialogFailureAndCancel()
    {
        DialogStore store;
        ScriptedMessageBox boxes;
        store.addClass(7, QStringLiteral("三年二班"), 2024, 1, QStringLiteral("王老师"));
        const TableSheet sheet =
            Sheet({{QStringLiteral("姓名")}, {QStringLiteral("张三")}, {QStringLiteral("李四")}});
        {
            // This dialog is in its own block so it is destroyed before the table is counted.
            TClassListImportDialog dialog(TMyTheme(), {sheet}, QStringLiteral("剪贴板"),
                                          store.query(), 7);
            child<QPushButton>(&dialog, "btnCancel")->click();
            QCOMPARE(dialog.result(), int(QDialog::Rejected));
        }
        QCOMPARE(store.count(QStringLiteral("select * from student")), 0);

        // The SQLite trigger aborts any insert of 李四, so the import fails partway through the
        // list.
        store.exec(QStringLiteral("create trigger refuse_li before insert on student when "
                                  "new.name='李四' begin select raise(abort, 'refused'); end"));
        TClassListImportDialog dialog(TMyTheme(), {sheet}, QStringLiteral("剪贴板"), store.query(),
                                      7);
        dialog.show();
        child<QPushButton>(&dialog, "btnImport")->click();
        // The failed import keeps the dialog open and reports 0 imported. The error box begins
        // with the fixed failure text and includes the database's message.
        QVERIFY(dialog.isVisible());
        QCOMPARE(dialog.importedCount(), 0);
        QCOMPARE(boxes.last().icon, MessageBox::Icon::Error);
        QVERIFY(boxes.last().text.startsWith(QStringLiteral("导入学生名单失败！")));
        QVERIFY(boxes.last().text.contains(QStringLiteral("refused")));
        // The count of 0 shows that 张三 is not left in the table either. No transaction is still
        // open on the connection afterwards.
        QCOMPARE(store.count(QStringLiteral("select * from student")), 0);
        QVERIFY(!store.data().Conn.inTransaction());
    }

    // Comments find their students by number or name; a doubtful row is skipped with its reason.
    void commentPlan()
    {
        // The third field marks a student who already has a comment; only 张三 has one. Numbers 3
        // and 4 share the name 王五.
        const QList<CommentTableStudent> students = {{1, QStringLiteral("张三"), true},
                                                     {2, QStringLiteral("李四"), false},
                                                     {3, QStringLiteral("王五"), false},
                                                     {4, QStringLiteral("王五"), false}};
        const TableSheet sheet =
            Sheet({{QStringLiteral("2023学年 评语")},
                   {QStringLiteral("学 号"), QStringLiteral("姓名"), QStringLiteral("家长姓名"),
                    QStringLiteral("期末评语")},
                   {"1", QStringLiteral("张三"), "", QStringLiteral("好")},
                   {"02", QStringLiteral("李 四"), "", QStringLiteral("很好\n第二行")},
                   {"", QStringLiteral("王五"), "", QStringLiteral("x")},
                   {"9", QStringLiteral("赵六"), "", QStringLiteral("y")},
                   {"2", QStringLiteral("王芳"), "", QStringLiteral("z")},
                   {"", QStringLiteral("李四"), "", QStringLiteral("又一条")},
                   {"3", QStringLiteral("王五"), "", ""}});
        // The header is found at index 1 below the title row, with the blank inside "学 号" ignored.
        // 家长姓名 is passed over for the name column.
        const CommentTableColumns columns = CommentTablePlan::Guess(sheet);
        QCOMPARE(columns.headerRow, 1);
        QCOMPARE(columns.numberColumn, 0);
        QCOMPARE(columns.nameColumn, 1);
        QCOMPARE(columns.commentColumn, 3);
        QStringList lines;
        // Rows that will overwrite an existing comment print "replace", other imported rows print
        // their comment text, and skipped rows print their reason.
        for (const CommentTableRow &row : CommentTablePlan::Plan(sheet, columns, students))
            lines.append(QStringLiteral("%1 %2")
                             .arg(row.studentId)
                             .arg(row.status == CommentTableRow::Status::Replace
                                      ? QStringLiteral("replace")
                                  : row.imported() ? row.comment
                                                   : row.reason()));
        // Traced row by row: 张三 replaces. "02" with "李 四" matches student 2 after cleaning and
        // keeps its line break. A bare 王五 is ambiguous between two students. 赵六 is not in the
        // class. Number 2 with the wrong name is refused. A second comment for 李四 names the
        // earlier sheet row 4 and keeps studentId 2. Number 3 settles which 王五 is meant, but that
        // row's comment is empty. studentId is 0 whenever no student was matched.
        QCOMPARE(lines, (QStringList{QStringLiteral("1 replace"), QStringLiteral("2 很好\n第二行"),
                                     QStringLiteral("0 本班有同名学生，请用学号对应"),
                                     QStringLiteral("0 本班没有这名学生"),
                                     QStringLiteral("0 学号 2 是李四，姓名不符"),
                                     QStringLiteral("2 与第 4 行是同一名学生"),
                                     QStringLiteral("3 没有评语")}));

        // Without titles: numbers, names and the column of long texts.
        const TableSheet bare =
            Sheet({{"1", QStringLiteral("张三"), QStringLiteral("该生学习认真，团结同学。")},
                   {"2", QStringLiteral("李四"), QStringLiteral("上课积极发言。")}});
        // Without titles, the number and name columns are found as for class lists. The column of
        // long texts becomes the comment column.
        const CommentTableColumns guessed = CommentTablePlan::Guess(bare);
        QCOMPARE(guessed.headerRow, -1);
        QCOMPARE(guessed.numberColumn, 0);
        QCOMPARE(guessed.nameColumn, 1);
        QCOMPARE(guessed.commentColumn, 2);
    }

    // One question for all students who have a comment: yes replaces, no keeps theirs, cancel
    // stays in the dialog. Comments are stored as the editor's mode saves them.
    void commentDialogReplaces_data()
    {
        // answer is the scripted reply to the replace question. plain is passed to the dialog and
        // decides whether comments are stored as GBK text or as RTF.
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("plain");
        QTest::newRow("yes, rich text") << int(MessageBox::Result::Yes) << false;
        QTest::newRow("no, plain text") << int(MessageBox::Result::No) << true;
        QTest::newRow("cancel") << int(MessageBox::Result::Cancel) << false;
    }
    void commentDialogReplaces()
    {
        QFETCH(int, answer);
        QFETCH(bool, plain);
        DialogStore store;
        ScriptedMessageBox boxes;
        store.addClass(7, QStringLiteral("三年二班"), 2023, 2, QStringLiteral("王老师"));
        store.addStudent(7, 1, QStringLiteral("张三"));
        store.addStudent(7, 2, QStringLiteral("李四"));
        // The existing comment is stored as GBK bytes with a trailing CRLF. This lets the "no"
        // case check that those exact bytes are kept.
        store.addRemark(7, 1, ToGbk(QStringLiteral("原来的评语\r\n")));
        const TableSheet sheet = Sheet({{QStringLiteral("姓名"), QStringLiteral("评语")},
                                        {QStringLiteral("张三"), QStringLiteral("新评语")},
                                        {QStringLiteral("李四"), QStringLiteral("第一行\n第二行")},
                                        {QStringLiteral("赵六"), QStringLiteral("无人")}});
        TCommentImportDialog dialog(TMyTheme(), {sheet}, QStringLiteral("剪贴板"), store.query(),
                                    store.data().Backups, 7, plain,
                                    QFont(QStringLiteral("WenQuanYi Micro Hei"), 14));
        dialog.show();
        QCOMPARE(child<QComboBox>(&dialog, "cbCommentColumn")->currentText(),
                 QStringLiteral("B 列：评语"));
        // The preview names the student with the class number in brackets and says the existing
        // comment will be replaced. 赵六 is the one skipped row.
        QCOMPARE(child<QTableWidget>(&dialog, "tblPreview")->item(1, 0)->text(),
                 QStringLiteral("张三（1），替换原有评语"));
        QCOMPARE(child<QLabel>(&dialog, "lblSummary")->text(),
                 QStringLiteral("将导入 2 条评语（其中 1 名学生已有评语），跳过 1 行。"));
        // The reply must be scripted before the click, because the question is asked while the
        // import button is handling the click.
        boxes.answer(MessageBox::Result(answer));
        child<QPushButton>(&dialog, "btnImport")->click();
        QCOMPARE(boxes.shown().first().text,
                 QStringLiteral("1 名学生已有本班评语：张三。\n是否用表格中的评语替换？\n"
                                "选“否”只导入还没有评语的学生。"));
        // Cancel stores nothing and keeps the dialog open. No backup is made, so a backup is only
        // taken when the import goes ahead.
        if (answer == int(MessageBox::Result::Cancel)) {
            QVERIFY(dialog.isVisible());
            QCOMPARE(store.count(QStringLiteral("select * from remark")), 1);
            QVERIFY(AutoBackup::list().isEmpty());
            return;
        }
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        // The comments as they were before the import are kept.
        QCOMPARE(AutoBackup::list().size(), 1);
        QCOMPARE(AutoBackup::list().first().counts.value_or(StoreCounts()).comments, 1);
        const bool yes = answer == int(MessageBox::Result::Yes);
        // With yes, both comments are imported and one replaces the old one. With no, only 李四 is
        // imported and the message says one student kept the old comment. Both messages report the
        // unmatched 赵六 row.
        QCOMPARE(
            boxes.last().text,
            yes ? QStringLiteral("已导入 2 条评语，其中替换原有评语 1 条；1 行未对应到本班学生。\n"
                                 "第 4 行：本班没有这名学生")
                : QStringLiteral("已导入 1 条评语，其中替换原有评语 0 条；1 行未对应到本班学生。\n"
                                 "1 名学生已有评语，保留原有评语。\n第 4 行：本班没有这名学生"));
        const QByteArray li = store.remark(7, 2);
        // In plain mode the text is stored as GBK with each line ending in CRLF, including the
        // last. Otherwise it is RTF, which must convert back to the same two lines.
        if (plain)
            QCOMPARE(li, ToGbk(QStringLiteral("第一行\r\n第二行\r\n")));
        else
            QCOMPARE(RtfToPlainText(li).replace("\r\n", "\n").trimmed(),
                     QStringLiteral("第一行\n第二行"));
        const QByteArray zhang = store.remark(7, 1);
        // With yes, 张三's comment becomes RTF holding the new text. With no, the original GBK bytes
        // come back unchanged.
        QCOMPARE(yes ? RtfToPlainText(zhang).trimmed() : FromGbk(zhang),
                 yes ? QStringLiteral("新评语") : QStringLiteral("原来的评语\r\n"));
    }

    // Letters count in bijective base 26: 26 one-letter names (0–25), then 676 two-letter names
    // (26–701), so 702 = 27 × 26 is the first three-letter name.
    void columnLetters()
    {
        QCOMPARE(ColumnLetters(0), QStringLiteral("A"));
        QCOMPARE(ColumnLetters(25), QStringLiteral("Z"));
        QCOMPARE(ColumnLetters(26), QStringLiteral("AA"));
        QCOMPARE(ColumnLetters(27 * 26), QStringLiteral("AAA"));
    }
};

// QTEST_MAIN supplies main() and creates the application the dialogs need. The .moc include is
// required because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestTableImport)
#include "tst_tableimport.moc"
