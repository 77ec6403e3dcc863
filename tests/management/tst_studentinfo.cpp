// The student information window, driven by its controls on stores made here.
#include "dialogservice.h"
#include "dialogstore.h"
#include "formfont.h"
#include "messagetexts.h"
#include "richedit.h"
#include "rtfreader.h"
#include "rtftext.h"
#include "rtfwriter.h"
#include "scriptedmessagebox.h"
#include "selection.h"
#include "settings.h"
#include "stringhelpers.h"
#include "studentinfodialog.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFontComboBox>
#include <QFontDatabase>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>

using namespace tav;
using test::named;
using test::ScriptedMessageBox;
using Store = test::DialogStore;
using Icon = MessageBox::Icon;
using Result = MessageBox::Result;

namespace {

// The exact texts the window's message boxes are compared against; the scripted box records every
// text it is asked to show, in order.
const QString kModified = MessageTexts::StudentInfoModified;
const QString kUsed = MessageTexts::StudentNumberInUse;
const QString kSaved = MessageTexts::Saved;

// Reads column 0 of each top-level item in tree order, so comparing the result checks both the
// names and the order the window sorted them into.
QStringList labels(const QTreeWidget *tree)
{
    QStringList list;
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
        list << tree->topLevelItem(i)->text(0);
    }
    return list;
}

// Parses the stored bytes as RTF into a fresh document and returns its plain text. If the bytes do
// not parse, it returns a marker that no expected comment can equal, so a comment still stored as
// plain text fails the comparison instead of passing.
QString storedText(const QByteArray &bytes)
{
    QTextDocument doc;
    if (!ReadRtf(bytes, &doc)) {
        return QStringLiteral("<not RTF>");
    }
    return doc.toPlainText();
}

// Sets the selection that open() passes to the window. The class name, year and term match class 1
// in fourStudents. This is called before open() makes its connection, so the change is never
// logged.
void selectCurrent(Selection &selection, int classId, int id, const QString &name)
{
    TStudentInfo info;
    info.ClassId = classId;
    info.ClassName = QStringLiteral("三(2)班");
    info.ClassYear = 2015;
    info.Term = 1;
    info.StudentId = id;
    info.StudentName = name;
    selection.set(info);
}

// What the window changed in the selection while it was open: the students made current, and
// how many times the selection changed.
struct ChangeLog
{
    // The StudentId of the selection after each change, recorded only when IsStudentSelected held
    // at that moment.
    QList<qint32> shown;
    // Counts every change, including changes that leave no student selected, so a repeated
    // notification shows up even when shown looks right.
    int changes = 0;
};

// Class 1 of four students, one numbered 0, with comments; class 2 shares number 3.
void fourStudents(Store &store)
{
    // Students are added in neither name nor number order, so the list's order can only come from
    // the window's own sorting. Class 2's student 3 has a different comment, so any leak from the
    // other class shows up as wrong text.
    store.addClass(1, QStringLiteral("三(2)班"), 2015, 1, QStringLiteral("王老师"));
    store.addClass(2, QStringLiteral("二(2)班"), 2014, 2, QStringLiteral("王老师"));
    store.addStudent(1, 3, QStringLiteral("张三"));
    store.addStudent(1, 1, QStringLiteral("李四"));
    store.addStudent(1, 0, QStringLiteral("零号"));
    store.addStudent(1, 2, QStringLiteral("王五"));
    store.addStudent(2, 3, QStringLiteral("张三"));
    store.addRemark(1, 3, test::RtfOf(QStringLiteral("本学期的评语。")));
    store.addRemark(2, 3, test::RtfOf(QStringLiteral("上学期的评语。")));
}

// Without MatchRecursive, findItems searches only the top-level items of column 0. A missing name
// gives null, and pick() then passes null to setCurrentItem, which clears the current item.
QTreeWidgetItem *nodeNamed(QTreeWidget *tree, const QString &name)
{
    const auto found = tree->findItems(name, Qt::MatchExactly);
    return found.isEmpty() ? nullptr : found.first();
}

} // namespace

// Each test gets a new store, box and selection from init(). The window is built only when the
// test calls open(), so a test can change the store, options or selection first.
class TestStudentInfo : public QObject
{
    Q_OBJECT

private:
    // Owned here and reset by cleanup() only after the window, because the window is built on
    // store->data().
    std::unique_ptr<Store> store;
    // Answers each box the window shows with the result queued through answer(), and records
    // caption, icon, buttons and text for the checks.
    std::unique_ptr<ScriptedMessageBox> box;
    // What the main window would hold: made afresh for each test.
    std::unique_ptr<Selection> selection;
    // Reset in init(), so counts never carry over from an earlier test.
    ChangeLog log;
    // Kept as a member so that cleanup() can destroy the window before the selection it holds by
    // reference and the store it reads.
    std::unique_ptr<TForm_bjgl_xsgl> form;
    // Passed to the window when it is constructed, so tests set its fields before calling open().
    Tuseroptions options;

    // Builds and shows the window, then returns a pointer while ownership stays in form. The
    // connection is made after construction, so changes the constructor makes to the selection are
    // not logged.
    TForm_bjgl_xsgl *open()
    {
        form = std::make_unique<TForm_bjgl_xsgl>(store->data(), TMyTheme(), options, *selection);
        // The form is the context object, so the connection ends when cleanup() resets the form
        // and the lambda never touches a dead log.
        QObject::connect(selection.get(), &Selection::changed, form.get(), [this] {
            if (IsStudentSelected(selection->current()))
                log.shown << selection->current().StudentId;
            ++log.changes;
        });
        // Showing the window is needed for the later isVisible, focus and close checks.
        form->show();
        return form.get();
    }
    // Looks the tree up by object name on every call, so it stays correct after open() replaces
    // the form.
    QTreeWidget *tree() { return named<QTreeWidget>(form.get(), "tvStudent"); }
    // Changing the current item runs the window's own switching logic, including the save prompt,
    // just as a click would.
    void pick(const QString &name) { tree()->setCurrentItem(nodeNamed(tree(), name)); }
    QString shownName() { return named<QLineEdit>(form.get(), "edtName")->text(); }

private slots:
    // Qt Test runs this before every test function. The current student is 李四 (class 1, number 1),
    // so the window opens on class 1, and 张三 is never the main window's student unless a test
    // changes that.
    void init()
    {
        store = std::make_unique<Store>();
        box = std::make_unique<ScriptedMessageBox>();
        selection = std::make_unique<Selection>();
        log = ChangeLog{};
        options = Tuseroptions();
        fourStudents(*store);
        selectCurrent(*selection, 1, 1, QStringLiteral("李四"));
    }

    // The window goes first, then the box, store and selection it uses.
    void cleanup()
    {
        form.reset();
        box.reset();
        store.reset();
        selection.reset();
    }

    // Mode 0 sorts by name and mode 1 by number. The expected name order 李四, 零号, 王五, 张三 is not
    // code-point order, which would put 张 (U+5F20) first and 零 (U+96F6) last. By number it is 0,
    // 1, 2, 3.
    void listsTheClassInEitherOrder_data()
    {
        QTest::addColumn<int>("sortMode");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("by name") << 0
                                 << QStringList{QStringLiteral("李四"), QStringLiteral("零号"),
                                                QStringLiteral("王五"), QStringLiteral("张三")};
        QTest::newRow("by number") << 1
                                   << QStringList{QStringLiteral("零号"), QStringLiteral("李四"),
                                                  QStringLiteral("王五"), QStringLiteral("张三")};
    }

    // After the first student loads, picking 张三 must show number 3 and the class 1 comment rather
    // than class 2's. Loading alone must not mark the student modified, and no box may appear.
    void listsTheClassInEitherOrder()
    {
        QFETCH(int, sortMode);
        QFETCH(QStringList, expected);
        options.DefaultStudentSortMode = sortMode;
        open();
        QCOMPARE(labels(tree()), expected);
        // The first student is loaded, and nothing counts as changed yet.
        QCOMPARE(tree()->currentItem(), tree()->topLevelItem(0));
        QCOMPARE(shownName(), expected.first());
        QVERIFY(!form->IsStudentModified());
        pick(QStringLiteral("张三"));
        QCOMPARE(named<QLineEdit>(form.get(), "edtID")->text(), QStringLiteral("3"));
        QCOMPARE(named<TRichEdit>(form.get(), "RTFPY")->toPlainText(),
                 QStringLiteral("本学期的评语。"));
        QVERIFY(!form->IsStudentModified());
        // Filled and loaded, the window is no longer busy: the formatting items work.
        named<TRichEdit>(form.get(), "RTFPY")->selectAll();
        named<QAction>(form.get(), "BtnfontItalic")->trigger();
        QVERIFY(named<TRichEdit>(form.get(), "RTFPY")->textCursor().charFormat().fontItalic());
        QCOMPARE(box->count(), 0);
    }

    // The window is made active and waited on, because focusWidget only reports focus inside the
    // active window. The check that follows needs focus returned to the number field.
    void renumberToAUsedNumberIsRefused()
    {
        open();
        QApplication::setActiveWindow(form.get());
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
        pick(QStringLiteral("张三"));
        named<QLineEdit>(form.get(), "edtID")->setText(QStringLiteral("2"));
        named<QPushButton>(form.get(), "btnSave")->click();
        // Number 2 belongs to 王五, so the save is refused with an information box. The store is
        // untouched: row 3 remains, 2 is still 王五, and 张三's comment is intact.
        QCOMPARE(box->texts(), QStringList{kUsed});
        QCOMPARE(box->last().caption, QStringLiteral("提示"));
        QCOMPARE(box->last().icon, Icon::Information);
        QCOMPARE(QApplication::focusWidget(), named<QLineEdit>(form.get(), "edtID"));
        QCOMPARE(store->count(QStringLiteral("select * from student where classid=1 and id=3")), 1);
        QCOMPARE(store->value(QStringLiteral("select name from student where classid=1 and id=2"))
                     .toString(),
                 QStringLiteral("王五"));
        QCOMPARE(storedText(store->remark(1, 3)), QStringLiteral("本学期的评语。"));
    }

    // Class 2's comment is captured before the window opens, so the byte comparison afterwards
    // proves that renumbering never wrote to it.
    void renumberToAFreeNumberMovesTheComment()
    {
        // A comment left under 9 by a student who is gone gives way.
        store->addRemark(1, 9, test::RtfOf(QStringLiteral("旧的评语。")));
        const QByteArray otherClass = store->remark(2, 3);
        open();
        pick(QStringLiteral("张三"));
        named<QLineEdit>(form.get(), "edtID")->setText(QStringLiteral("9"));
        named<QPushButton>(form.get(), "btnSave")->click();

        QCOMPARE(box->texts(), QStringList{kSaved});
        QCOMPARE(box->last().caption, QStringLiteral("系统信息"));
        QCOMPARE(store->count(QStringLiteral("select * from student where classid=1 and id=3")), 0);
        QCOMPARE(store->value(QStringLiteral("select name from student where classid=1 and id=9"))
                     .toString(),
                 QStringLiteral("张三"));
        QCOMPARE(store->count(QStringLiteral("select * from remark where classid=1 and id=3")), 0);
        // Exactly one remark row under 9 remains, and it holds 张三's text, so the leftover comment
        // was replaced rather than kept beside it.
        QCOMPARE(store->count(QStringLiteral("select * from remark where classid=1 and id=9")), 1);
        QCOMPARE(storedText(store->remark(1, 9)), QStringLiteral("本学期的评语。"));
        // The same number in another class is another row.
        QCOMPARE(store->count(QStringLiteral("select * from student where classid=2 and id=3")), 1);
        QCOMPARE(store->remark(2, 3), otherClass);
        // The moved student stays current in the tree, and saving clears the modified state.
        QCOMPARE(tree()->currentItem()->text(0), QStringLiteral("张三"));
        QVERIFY(!form->IsStudentModified());
        // Not the main window's student: it is not told.
        QVERIFY(log.shown.isEmpty());
    }

    // The comment starts as GBK lines ending in CRLF, which ReadRtf cannot parse.
    void renameOnlyStoresAPlainCommentAsRtf()
    {
        // The main window in plain-text mode stores GBK lines.
        store->addRemark(1, 2, ToGbk(QStringLiteral("第一行\r\n第二行\r\n")));
        open();
        pick(QStringLiteral("王五"));
        // The window shows the two lines and drops the trailing line break.
        QCOMPARE(named<TRichEdit>(form.get(), "RTFPY")->toPlainText(),
                 QStringLiteral("第一行\n第二行"));
        // The leading and trailing spaces are expected to be trimmed, and the apostrophe must
        // reach the store unchanged.
        named<QLineEdit>(form.get(), "edtName")->setText(QStringLiteral("  O'Neil 王五 "));
        QVERIFY(form->IsStudentModified());
        named<QPushButton>(form.get(), "btnSave")->click();
        QCOMPARE(box->texts(), QStringList{kSaved});
        QCOMPARE(store->value(QStringLiteral("select name from student where classid=1 and id=2"))
                     .toString(),
                 QStringLiteral("O'Neil 王五"));
        // Although only the name was edited, the save rewrites the plain comment as RTF with the
        // same text.
        QVERIFY(store->remark(1, 2).startsWith("{\\rtf"));
        QCOMPARE(storedText(store->remark(1, 2)), QStringLiteral("第一行\n第二行"));
        QCOMPARE(tree()->currentItem()->text(0), QStringLiteral("O'Neil 王五"));
    }

    // 李四 is the main window's student, so renaming and renumbering it must update the selection to
    // 11 and 李思.
    void savingTheCurrentStudentTellsTheMainWindow()
    {
        open();
        pick(QStringLiteral("李四"));
        named<QLineEdit>(form.get(), "edtName")->setText(QStringLiteral("李思"));
        named<QLineEdit>(form.get(), "edtID")->setText(QStringLiteral("11"));
        named<QPushButton>(form.get(), "btnSave")->click();
        // The log records exactly one change, and shown holds 11, so the notification came once
        // and after the update.
        QCOMPARE(selection->current().StudentId, 11);
        QCOMPARE(selection->current().StudentName, QStringLiteral("李思"));
        // Told once, after the selection had followed.
        QCOMPARE(log.shown, QList<qint32>{11});
        QCOMPARE(log.changes, 1);
    }

    // Number 0 must behave as an ordinary student: its comment is editable, and it can be saved
    // under 5 and leave 0 behind. The log stays empty, and the selection keeps its 0.
    void studentNumberZeroIsListedAndEditable()
    {
        // The main window has no student: number 0 must not pass for it.
        selectCurrent(*selection, 1, 0, QString());
        open();
        pick(QStringLiteral("零号"));
        QCOMPARE(named<QLineEdit>(form.get(), "edtID")->text(), QStringLiteral("0"));
        QVERIFY(named<TRichEdit>(form.get(), "RTFPY")->isEnabled());
        named<TRichEdit>(form.get(), "RTFPY")->setPlainText(QStringLiteral("零号的评语。"));
        named<QLineEdit>(form.get(), "edtID")->setText(QStringLiteral("5"));
        named<QPushButton>(form.get(), "btnSave")->click();
        QCOMPARE(box->texts(), QStringList{kSaved});
        QCOMPARE(storedText(store->remark(1, 5)), QStringLiteral("零号的评语。"));
        QCOMPARE(store->count(QStringLiteral("select * from student where classid=1 and id=0")), 0);
        QVERIFY(log.shown.isEmpty());
        QCOMPARE(selection->current().StudentId, 0);
    }

    // What each answer to the prompt does when the teacher moves to another student.
    void promptOnLeavingAStudent_data()
    {
        // Each row gives the number typed before leaving 张三, the queued answer, the name the
        // editor should show afterwards, the boxes in order, and the name stored under 3.
        QTest::addColumn<QString>("number");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("landsOn");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<QString>("storedName");

        QTest::newRow("cancel stays with the edits")
            << QStringLiteral("3") << int(Result::Cancel) << QStringLiteral("张老三")
            << QStringList{kModified} << QStringLiteral("张三");
        QTest::newRow("no moves on without saving")
            << QStringLiteral("3") << int(Result::No) << QStringLiteral("王五")
            << QStringList{kModified} << QStringLiteral("张三");
        QTest::newRow("yes saves and moves on")
            << QStringLiteral("3") << int(Result::Yes) << QStringLiteral("王五")
            << QStringList{kModified, kSaved} << QStringLiteral("张老三");
        // Number 1 belongs to 李四, so the Yes answer runs into the in-use refusal, and the window
        // stays on the edited student.
        QTest::newRow("yes on a used number stays with the edits")
            << QStringLiteral("1") << int(Result::Yes) << QStringLiteral("张老三")
            << QStringList{kModified, kUsed} << QStringLiteral("张三");
        QTest::newRow("yes on an emptied number stays with the edits")
            << QString() << int(Result::Yes) << QStringLiteral("张老三")
            << QStringList{kModified, QStringLiteral("“”不是有效的学号。")}
            << QStringLiteral("张三");
    }

    // Every row edits 张三's name to 张老三 and then moves to 王五, so the first box is always the
    // modified prompt.
    void promptOnLeavingAStudent()
    {
        QFETCH(QString, number);
        QFETCH(int, answer);
        QFETCH(QString, landsOn);
        QFETCH(QStringList, messages);
        QFETCH(QString, storedName);
        open();
        pick(QStringLiteral("张三"));
        named<QLineEdit>(form.get(), "edtName")->setText(QStringLiteral("张老三"));
        named<QLineEdit>(form.get(), "edtID")->setText(number);
        box->answer(Result(answer));
        pick(QStringLiteral("王五"));

        QCOMPARE(box->texts(), messages);
        // The first box is the prompt, with three answers. A later box, if any, comes from the
        // save.
        QCOMPARE(box->shown().first().caption, QStringLiteral("提示"));
        QCOMPARE(box->shown().first().buttons, MessageBox::Buttons::YesNoCancel);
        QCOMPARE(shownName(), landsOn);
        // When the window stays, the tree label still shows the stored name (张三), not the unsaved
        // edit, because the label changes only on a successful save.
        QCOMPARE(tree()->currentItem()->text(0),
                 landsOn == QStringLiteral("王五") ? landsOn : storedName);
        QCOMPARE(store->value(QStringLiteral("select name from student where classid=1 and id=3"))
                     .toString(),
                 storedName);
    }

    // An emptied name counts as a change, is saved as an empty string, and leaves a tree item with
    // an empty label.
    void emptiedNameAsksAndIsStored()
    {
        open();
        pick(QStringLiteral("张三"));
        named<QLineEdit>(form.get(), "edtName")->clear();
        QVERIFY(form->IsStudentModified());
        box->answer(Result::Yes);
        pick(QStringLiteral("王五"));
        QCOMPARE(box->texts(), (QStringList{kModified, kSaved}));
        QCOMPARE(store->value(QStringLiteral("select name from student where classid=1 and id=3"))
                     .toString(),
                 QString());
        QVERIFY(nodeNamed(tree(), QString()));
    }

    // The same pending edits meet three answers in turn: Cancel keeps the window; Yes tries to
    // save but number 2 is taken, so the window stays with the edits; No closes without saving.
    void closingAsksAndAFailedSaveKeepsTheWindow()
    {
        open();
        pick(QStringLiteral("张三"));
        named<TRichEdit>(form.get(), "RTFPY")->moveCursor(QTextCursor::End);
        named<TRichEdit>(form.get(), "RTFPY")->insertPlainText(QStringLiteral("补一句。"));
        named<QLineEdit>(form.get(), "edtID")->setText(QStringLiteral("2"));

        box->answer(Result::Cancel);
        named<QPushButton>(form.get(), "btnClose")->click();
        QVERIFY(form->isVisible());

        box->answer(Result::Yes);
        // Escape goes through the same prompt as the close button.
        QTest::keyClick(form.get(), Qt::Key_Escape);
        QVERIFY(form->isVisible());
        QCOMPARE(box->last().text, kUsed);
        QCOMPARE(named<TRichEdit>(form.get(), "RTFPY")->toPlainText(),
                 QStringLiteral("本学期的评语。补一句。"));

        box->answer(Result::No);
        named<QPushButton>(form.get(), "btnClose")->click();
        QVERIFY(!form->isVisible());
        // After No, the appended sentence never reached the store.
        QCOMPARE(storedText(store->remark(1, 3)), QStringLiteral("本学期的评语。"));
    }

    // The store is made to fail the remark insert, so the save fails after the name update has
    // been attempted.
    void failedSaveRollsBackAndKeepsTheEdits()
    {
        store->refuse(QStringLiteral("insert"), QStringLiteral("remark"));
        open();
        pick(QStringLiteral("张三"));
        named<QLineEdit>(form.get(), "edtName")->setText(QStringLiteral("张老三"));
        named<TRichEdit>(form.get(), "RTFPY")->setPlainText(QStringLiteral("新写的评语。"));
        named<QPushButton>(form.get(), "btnSave")->click();

        // The error box appends the store's error text to the window's own message.
        QCOMPARE(box->last().text, QStringLiteral("保存失败！ 错误信息：refused by test"));
        QCOMPARE(box->last().caption, QStringLiteral("错误"));
        QCOMPARE(box->last().icon, Icon::Error);
        // The transaction must be closed, and the name must be unchanged. The name update and the
        // remark write therefore succeed or fail together.
        QVERIFY(!store->data().Conn.inTransaction());
        QCOMPARE(store->value(QStringLiteral("select name from student where classid=1 and id=3"))
                     .toString(),
                 QStringLiteral("张三"));
        QCOMPARE(storedText(store->remark(1, 3)), QStringLiteral("本学期的评语。"));
        // The tree label, the editor text and the modified state all keep the edits, so the
        // teacher can retry.
        QCOMPARE(tree()->currentItem()->text(0), QStringLiteral("张三"));
        QCOMPARE(named<TRichEdit>(form.get(), "RTFPY")->toPlainText(),
                 QStringLiteral("新写的评语。"));
        QVERIFY(form->IsStudentModified());
    }

    // Refresh reloads the stored name and comment without asking, and clears the modified state.
    void refreshDropsTheEdits()
    {
        open();
        pick(QStringLiteral("张三"));
        named<QLineEdit>(form.get(), "edtName")->setText(QStringLiteral("改过"));
        named<TRichEdit>(form.get(), "RTFPY")->setPlainText(QStringLiteral("改过的评语。"));
        named<QPushButton>(form.get(), "btnRefresh")->click();
        QCOMPARE(shownName(), QStringLiteral("张三"));
        QCOMPARE(named<TRichEdit>(form.get(), "RTFPY")->toPlainText(),
                 QStringLiteral("本学期的评语。"));
        QVERIFY(!form->IsStudentModified());
        QCOMPARE(box->count(), 0);
    }

    void aClassWithoutStudentsLeavesOnlyExit()
    {
        // Class 7 has no students, and number -1 means no student is selected.
        store->addClass(7, QStringLiteral("空班"), 2015, 1, QStringLiteral("王老师"));
        selectCurrent(*selection, 7, -1, QString());
        open();
        QCOMPARE(tree()->topLevelItemCount(), 0);
        // Every editing control and both toolbars must be disabled. The object name is printed for
        // the control that fails.
        for (QWidget *w : std::initializer_list<QWidget *>{
                 named<QLineEdit>(form.get(), "edtName"), named<QLineEdit>(form.get(), "edtID"),
                 named<TRichEdit>(form.get(), "RTFPY"), named<QPushButton>(form.get(), "btnSave"),
                 named<QPushButton>(form.get(), "btnRefresh"),
                 named<QFontComboBox>(form.get(), "FontComboBox"),
                 named<QComboBox>(form.get(), "FontSizeComboBox")}) {
            QVERIFY2(!w->isEnabled(), qPrintable(w->objectName()));
        }
        for (QToolBar *bar :
             {named<QToolBar>(form.get(), "tbEditor"), named<QToolBar>(form.get(), "tbFont")}) {
            for (QAction *a : bar->actions()) {
                QVERIFY2(!a->isEnabled(), qPrintable(a->objectName()));
            }
        }
        // Close is the only control left, and it closes without any box.
        QVERIFY(named<QPushButton>(form.get(), "btnClose")->isEnabled());
        named<QPushButton>(form.get(), "btnClose")->click();
        QVERIFY(!form->isVisible());
        QCOMPARE(box->count(), 0);
    }

    // Bold and centring are applied to the whole comment. The cursor is then moved to the end, so
    // the toolbar reflects the format at the cursor, not the action just triggered.
    void formattingIsStoredAndTheToolbarFollows()
    {
        open();
        pick(QStringLiteral("张三"));
        QVERIFY(!named<QAction>(form.get(), "Btnfontbold")->isChecked());
        named<TRichEdit>(form.get(), "RTFPY")->selectAll();
        named<QAction>(form.get(), "Btnfontbold")->trigger();
        named<QAction>(form.get(), "BtnCenterAlign")->trigger();
        named<TRichEdit>(form.get(), "RTFPY")->moveCursor(QTextCursor::End);
        QVERIFY(named<QAction>(form.get(), "Btnfontbold")->isChecked());
        QVERIFY(named<QAction>(form.get(), "BtnCenterAlign")->isChecked());
        QVERIFY(form->IsStudentModified());
        named<QPushButton>(form.get(), "btnSave")->click();

        const QByteArray storedBytes = store->remark(1, 3);
        QTextDocument stored;
        QVERIFY(ReadRtf(storedBytes, &stored));
        QTextCursor cursor(&stored);
        // A cursor's charFormat is that of the character before it, so one step from the start
        // reads the first character.
        cursor.movePosition(QTextCursor::NextCharacter);
        QCOMPARE(cursor.charFormat().fontWeight(), int(QFont::Bold));
        QCOMPARE(cursor.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);

        // Shown again, the stored formatting sets the toolbar, and setting it writes nothing
        // back into the comment.
        pick(QStringLiteral("李四"));
        // Leaving and coming back reloads the comment from the store. Setting the toolbar from it
        // must neither mark the student modified nor change the stored bytes.
        pick(QStringLiteral("张三"));
        named<TRichEdit>(form.get(), "RTFPY")->moveCursor(QTextCursor::End);
        QVERIFY(named<QAction>(form.get(), "Btnfontbold")->isChecked());
        QVERIFY(named<QAction>(form.get(), "BtnCenterAlign")->isChecked());
        QVERIFY(!form->IsStudentModified());
        QCOMPARE(store->remark(1, 3), storedBytes);
    }

    // The colour button of the shared toolbar: a palette colour, then the automatic one, which
    // gives the selection the editor's own colour again.
    void automaticColourThroughTheColourButton()
    {
        // The palette item is found by its visible text. The automatic item is found by object
        // name in the button's menu.
        open();
        pick(QStringLiteral("张三"));
        auto *editor = named<TRichEdit>(form.get(), "RTFPY");
        auto *colour = named<QToolButton>(form.get(), "ColorComboBox");
        QVERIFY(colour->isEnabled());
        editor->selectAll();
        const QList<QAction *> items = colour->menu()->actions();
        auto red = std::find_if(items.begin(), items.end(),
                                [](QAction *a) { return a->text() == QStringLiteral("红色"); });
        QVERIFY(red != items.end());
        (*red)->trigger();
        // The cursor is made after the red is applied and is moved back to the start before the
        // second check, so each check reads the first character as it now is.
        QTextCursor first(editor->document());
        first.movePosition(QTextCursor::NextCharacter);
        QCOMPARE(first.charFormat().foreground().color(), QColor(Qt::red));
        editor->selectAll();
        colour->menu()->findChild<QAction *>(QStringLiteral("ColorAutomatic"))->trigger();
        first.movePosition(QTextCursor::Start);
        first.movePosition(QTextCursor::NextCharacter);
        QCOMPARE(first.charFormat().foreground().color(), editor->palette().text().color());
        QVERIFY(form->IsStudentModified());
    }

    // A comment begun here is stored in the default comment font, as the main window does.
    void newCommentTakesTheDefaultCommentFont()
    {
        options.pyfont.name = QStringLiteral("WenQuanYi Micro Hei");
        options.pyfont.size = 14;
        options.pyfont.color = 0xFF0000; // blue
        open();
        // Size 14 is expected to show as the named size 四号 in the size box.
        QCOMPARE(named<QComboBox>(form.get(), "FontSizeComboBox")->currentText(),
                 QStringLiteral("四号"));
        // 王五 has no comment, so the text typed here starts an empty editor.
        pick(QStringLiteral("王五")); // no comment yet
        auto *editor = named<TRichEdit>(form.get(), "RTFPY");
        editor->insertPlainText(QStringLiteral("新写的评语"));
        named<QPushButton>(form.get(), "btnSave")->click();

        QTextDocument stored;
        QVERIFY(ReadRtf(store->remark(1, 2), &stored));
        QTextCursor cursor(&stored);
        cursor.movePosition(QTextCursor::NextCharacter);
        // Resolving against the document's default font fills in any family or size the character
        // format leaves unset, so the check sees the effective font.
        const QFont font = cursor.charFormat().font().resolve(stored.defaultFont());
        QCOMPARE(font.family(), QStringLiteral("WenQuanYi Micro Hei"));
        QCOMPARE(font.pointSize(), 14);
        QCOMPARE(cursor.charFormat().foreground().color(), QColor(Qt::blue));
    }

    void selectionFontFromTheDialogLeavesAnUnchangedCommentUnchanged()
    {
        // Replaces the font dialog with one that sets size 20 and reports acceptance. It is reset
        // right after the action, so later tests get the normal handler.
        DialogService::setFontHandler([](QFont *font, QWidget *) {
            font->setPointSize(20);
            return true;
        });
        open();
        pick(QStringLiteral("张三"));
        auto *editor = named<TRichEdit>(form.get(), "RTFPY");
        editor->selectAll();
        named<QAction>(form.get(), "pmSelFont")->trigger();
        DialogService::reset();
        QCOMPARE(editor->textCursor().charFormat().fontPointSize(), 20.0);
        // A font chosen for a comment that had no edits does not count as one.
        QVERIFY(!form->IsStudentModified());
        // The selection still exists after the font change, so cut stays enabled.
        QVERIFY(named<QAction>(form.get(), "pmCut")->isEnabled());
    }

    // Uses the first smoothly scalable family on the machine, so the full size list applies. The
    // test fails if the machine has none.
    void fontSizesOfAScalableFace()
    {
        QString scalable;
        for (const QString &family : QFontDatabase::families()) {
            if (QFontDatabase::isSmoothlyScalable(family)) {
                scalable = family;
                break;
            }
        }
        QVERIFY(!scalable.isEmpty());
        // The box starts with a stale item, 99, and a typed 13. FillFontSizes must replace the
        // items with sixteen named sizes followed by the point sizes from 8 to 72, and 99
        // disappears.
        QComboBox box;
        box.setEditable(true);
        box.addItem(QStringLiteral("99"));
        box.setEditText(QStringLiteral("13"));
        FillFontSizes(scalable, &box);
        QStringList sizes;
        for (int i = 0; i < box.count(); ++i) {
            sizes << box.itemText(i);
        }
        QCOMPARE(sizes.join(QLatin1Char(' ')),
                 QStringLiteral("初号 小初 一号 小一 二号 小二 三号 小三 四号 小四 五号 小五 六号 "
                                "小六 七号 八号 8 9 10 11 12 14 16 18 20 22 24 26 28 36 48 72"));
        // What the teacher typed stays.
        QCOMPARE(box.currentText(), QStringLiteral("13"));
    }
};

// Creates the QApplication that the widgets need, then runs the test functions, with init() and
// cleanup() around each one.
QTEST_MAIN(TestStudentInfo)
#include "tst_studentinfo.moc"
