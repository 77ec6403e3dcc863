// The main road of the program through the main window: choosing a class and a student,
// stepping through the class, composing from the sentence trees and the examples, saving,
// and the class and student dialogs as the window opens them.
#include "addclassdialog.h"
#include "addstudentdialog.h"
#include "classmaintenancedialog.h"
#include "classoverviewdialog.h"
#include "classpicker.h"
#include "contextfixture.h"
#include "controls.h"
#include "dialogservice.h"
#include "librarycommands.h"
#include "mainform.h"
#include "rtfreader.h"
#include "scriptedmessagebox.h"
#include "selection.h"
#include "stringhelpers.h"
#include "studentinfodialog.h"
#include "studentpicker.h"
#include "upgradewizard.h"
#include "windowstore.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <functional>
#include <memory>

using namespace tav;
using tav::test::child;
using tav::test::ScriptedMessageBox;
using tav::test::Store;
using Result = MessageBox::Result;

namespace {

// The box text after a successful save; tests compare whole box texts with it, so its wording is
// fixed here for all of them.
const QString kSaved = QStringLiteral("保存成功！");
// The question asked before leaving a comment that was changed and not saved. Tests script the
// answer: Yes saves and then moves, No moves and drops the edit, Cancel stays where it is.
const QString kPrompt = QStringLiteral("当前学生评语已修改，但您尚未保存。是否保存？");

// A library small enough to count node by node. As the tests show, the first value chooses the
// tree: 0 goes to tvGeneral (three rows), 6 to tvSpecial, 7 to tvProblem, 8 to tvHope; in
// tvGeneral the second value is the tone image the node carries.
LibraryContent SmallLibrary()
{
    LibraryContent lib;
    // The third field is a running number, so the rows are numbered 1 to 8 in the order they are
    // added here.
    auto add = [&](int fl, int lx, const char *text) {
        lib.sentences.append({fl, lx, int(lib.sentences.size()) + 1, QString::fromUtf8(text)});
    };
    add(0, 0, "你是一个懂事的孩子。");
    add(0, 1, "你为人诚实。");
    add(0, 2, "你有时不守纪律。");
    add(7, 0, "上课爱讲话。");     // problems always show as criticism
    add(6, 2, "擅长绘画。");       // talents always show as praise
    add(8, 2, "希望你更加努力。"); // wishes always show as praise
    // A row that reaches no tree: sentenceTreesAndToneIcons counts 7 nodes over all pages for
    // these 8 rows.
    add(9, 0, "不属于任何类别。");
    // 135 less 128 is 7, the value of the problems row above, so this row lands in tvProblem;
    // unlike that row, which shows tone 2, it shows tone 1 from its own second value.
    add(135, 1, "高位置位的问题。"); // placed by its low seven bits, keeps its own tone
    // Examples are numbered from 1; their second value chooses the page, as
    // examplesWithoutBlankLinesAndNoCopying finds both texts with 0 in RTF0 and the one with 2 in
    // RTF2.
    auto example = [&](int lx, const char *text) {
        lib.examples.append({int(lib.examples.size()) + 1, lx, QString::fromUtf8(text), {}});
    };
    // When shown, the empty line, the line of one full-width space and the line of plain spaces
    // are dropped, while the line that starts with two full-width spaces stays whole.
    example(0, "第一段优生评语。\n\n　\n   \n　　两个全角空格留下。");
    example(0, "第二段优生评语。");
    example(1, "中等生评语。");
    example(2, "后进生评语。");
    return lib;
}

// Tells which of the four tree images a node carries, or "?" for none. A QIcon's cache key is
// shared by its copies only, so the match holds when the node holds the very icon TreeImage
// returns; the tests read 3 as the node last chosen.
QString toneOf(const QTreeWidgetItem *node)
{
    for (int i = 0; i < 4; ++i) {
        if (node->icon(0).cacheKey() == Tmainform::TreeImage(i).cacheKey())
            return QString::number(i);
    }
    return QStringLiteral("?");
}

// findItems without Qt::MatchRecursive searches column 0 of the top-level nodes only; of several
// equal texts the first is taken, and null comes back when none matches.
QTreeWidgetItem *nodeWithText(QTreeWidget *tree, const QString &text)
{
    const auto found = tree->findItems(text, Qt::MatchExactly);
    return found.isEmpty() ? nullptr : found.first();
}

// Each paragraph as the teacher sees it: its text, and whether it sits in a list or a table.
QStringList paragraphs(QTextDocument *doc)
{
    QStringList result;
    for (QTextBlock block = doc->begin(); block.isValid(); block = block.next()) {
        QString line = block.text();
        // The markers let a comparison before and after saving catch a list or table that came
        // back as plain paragraphs, even when the text is the same.
        if (block.textList())
            line += QStringLiteral(" [list]");
        if (QTextCursor(block).currentTable())
            line += QStringLiteral(" [table]");
        result.append(line);
    }
    return result;
}

// The library for type 2 in libraryItemsSwitchTheLibrary: every text the tests look at differs
// from SmallLibrary, so a panel still showing a SmallLibrary text means the switch did not happen.
LibraryContent JuniorLibrary()
{
    LibraryContent lib;
    lib.sentences.append({0, 0, 1, QStringLiteral("初中生的第一句。")});
    lib.sentences.append({8, 0, 2, QStringLiteral("希望你升入高中。")});
    lib.examples.append({1, 0, QStringLiteral("初中优生评语。"), {}});
    return lib;
}

} // namespace

// Each test starts from init with an empty store holding SmallLibrary, a fresh context on it, and
// scripted message boxes and dialogs; the window is built only when the test calls open, after it
// has filled the store.
class TestNavigation : public QObject
{
    Q_OBJECT

private:
    // Owns the test database; context.data shares it, so a change made with store->exec is what
    // the window reads next.
    std::unique_ptr<Store> store;
    // Records every message box the window raises and returns the answers a test scripted; count,
    // texts and last tell what was said.
    std::unique_ptr<ScriptedMessageBox> boxes;
    AppContext context;
    std::unique_ptr<Tmainform> window;
    // The queue of dialog handlers filled by script, one taken for each dialog the window opens.
    std::unique_ptr<test::ScriptedDialogs> dialogs;

    // Builds the window over the current context; a second call destroys the first window on
    // replacing it, which reopensTheLastClassAndStudent uses to stand for a new run.
    // StartupComplete is raised after show, as tabChangeFocusesTheTreeOnlyAfterStartup shows it
    // governs focus on page changes.
    Tmainform *open()
    {
        window = std::make_unique<Tmainform>(context);
        // A known size: maximised, the window would take whatever the screen has.
        window->setWindowState(Qt::WindowNoState);
        window->resize(1200, 800);
        window->show();
        context.general.StartupComplete = true;
        return window.get();
    }

    // Queues the handler for the next dialog the window opens; handlers are used in the order
    // added, one per dialog, and dialogs->done() tells whether all were used.
    void script(std::function<int(QDialog *)> step) { dialogs->add(std::move(step)); }

    // The class picker takes the class with that label.
    void pickClass(const QString &label)
    {
        // qFatal instead of QVERIFY: the handler must return an int from inside the dialog's exec,
        // where QVERIFY's bare return does not compile, so a wrong dialog or a missing node stops
        // the whole run with its message.
        script([label](QDialog *d) {
            auto *picker = qobject_cast<TForm_xz_xzdqbj *>(d);
            if (!picker)
                qFatal("expected the class picker");
            const auto nodes =
                child<QTreeWidget>(picker, "tvClass")->findItems(label, Qt::MatchExactly);
            if (nodes.isEmpty())
                qFatal("no class node %s", qPrintable(label));
            child<QTreeWidget>(picker, "tvClass")->setCurrentItem(nodes.first());
            child<QPushButton>(picker, "btnOK")->click();
            return int(QDialog::Accepted);
        });
    }

    void chooseClass(const QString &label)
    {
        pickClass(label);
        // The handler is queued before the trigger because the picker opens inside the action.
        child<QAction>(window, "m_select_class")->trigger();
    }

    QString tip() const { return child<QLabel>(window, "panel_tip")->text(); }
    // The comment editor's plain text, its paragraphs joined by \n.
    QString text() const { return child<TRichEdit>(window, "RTFPY")->toPlainText(); }

    void type(const QString &latin)
    {
        // Focus and caret at the end first, so the keys append as a teacher typing after the
        // comment would, and the editor becomes modified.
        child<TRichEdit>(window, "RTFPY")->setFocus();
        child<TRichEdit>(window, "RTFPY")->moveCursor(QTextCursor::End);
        QTest::keyClicks(child<TRichEdit>(window, "RTFPY"), latin);
    }

    // Which of first/prior/next/last and the picker are enabled, as five letters; the toolbar
    // buttons must say the same as their menu items.
    QString navState() const
    {
        // Each toolbar action is checked against its menu twin first; a mismatch returns a
        // sentence naming both instead of the letters, so the caller's comparison fails with it.
        const char *const twins[][2] = {{"ToolButton_student", "m_select_student"},
                                        {"Btnfirst", "m_select_first"},
                                        {"Btnprior", "m_select_prior"},
                                        {"Btnnext", "m_select_next"},
                                        {"Btnlast", "m_select_last"}};
        for (const auto &twin : twins) {
            if (child<QAction>(window, twin[0])->isEnabled() !=
                child<QAction>(window, twin[1])->isEnabled())
                return QStringLiteral("%1 differs from %2").arg(twin[0], twin[1]);
        }
        // Letters for picker, first, prior, next, last: "10011" is the first of several, "11100"
        // the last, "11111" one in between, "00000" a single student or none.
        QString s;
        for (QAction *a :
             {child<QAction>(window, "m_select_student"), child<QAction>(window, "m_select_first"),
              child<QAction>(window, "m_select_prior"), child<QAction>(window, "m_select_next"),
              child<QAction>(window, "m_select_last")})
            s += a->isEnabled() ? QLatin1Char('1') : QLatin1Char('0');
        return s;
    }

    void clickNode(QTreeWidget *tree, QTreeWidgetItem *node, bool twice = false)
    {
        // The tree's page is made current first: a tree on a hidden page gives no usable point
        // from visualItemRect.
        child<QTabWidget>(window, "pcWord")->setCurrentWidget(tree);
        const QPoint at = tree->visualItemRect(node).center();
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, at);
        if (twice) {
            // The rest of a double-click as the window system sends it.
            QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, at);
            QTest::mouseRelease(tree->viewport(), Qt::LeftButton, {}, at);
        }
    }

    // A class of four in which two share a name; pinyin order 李四(2), 李四(4), 王五(1), 张三(3).
    void fourStudents()
    {
        // Class 1 is 三(2)班 of 2024, term 1, which the picker lists as "2024年度 上学期 三(2)班".
        store->addClass(1, QStringLiteral("三(2)班"), 2024, 1, QStringLiteral("王老师"));
        store->addStudent(1, 1, QStringLiteral("王五"));
        store->addStudent(1, 2, QStringLiteral("李四"));
        store->addStudent(1, 3, QStringLiteral("张三"));
        // Number 4 has the same name as number 2, so equal names are put in order by number: 李四(2)
        // before 李四(4).
        store->addStudent(1, 4, QStringLiteral("李四"));
    }

private slots:
    void init()
    {
        context = test::FreshContext();
        store = std::make_unique<Store>(SmallLibrary());
        context.data = store->shared();
        boxes = std::make_unique<ScriptedMessageBox>();
        dialogs = std::make_unique<test::ScriptedDialogs>();
        // No examples page by default; the tests about examples and earlier comments set
        // examplemode to 1 themselves.
        context.options.examplemode = 0;
    }

    void cleanup()
    {
        // The window goes first, as it holds on to the context, the dialogs, the boxes and the
        // store; the clipboard is cleared so one test's paste data does not reach the next.
        window.reset();
        dialogs.reset();
        boxes.reset();
        store.reset();
        QApplication::clipboard()->clear();
    }

    void startsWithNothingCurrent()
    {
        open();
        // With no class, the editor is read-only and all five navigation letters are off; only
        // choosing a class is offered.
        QCOMPARE(tip(), QStringLiteral("请选择一个班级"));
        QVERIFY(child<TRichEdit>(window, "RTFPY")->isReadOnly());
        QCOMPARE(navState(), QStringLiteral("00000"));
        QVERIFY(!child<QAction>(window, "m_bjgl_addstudent")->isEnabled());
        QVERIFY(!child<QAction>(window, "BitBtn_save")->isEnabled());
        QVERIFY(child<QAction>(window, "m_select_class")->isEnabled());
        QVERIFY(window->isEnabled());
        QVERIFY(!child<QProgressBar>(window, "ProgressBar")->isVisible());
    }

    void choosingAClassShowsItsFirstStudentInNameOrder()
    {
        fourStudents();
        open();
        chooseClass(QStringLiteral("2024年度 上学期 三(2)班"));
        // By name, the first is 李四 number 2. The tip joins name and number in 〖〗, the title joins
        // class, year and term, and no box is raised.
        QCOMPARE(context.selection->current().StudentId, 2);
        QCOMPARE(context.selection->current().StudentName, QStringLiteral("李四"));
        QCOMPARE(window->windowTitle(),
                 QStringLiteral("Tavorin 7.0 【三(2)班   2024年度 上学期】"));
        QCOMPARE(tip(), QStringLiteral("李四〖2〗"));
        QVERIFY(!child<TRichEdit>(window, "RTFPY")->isReadOnly());
        QVERIFY(child<QAction>(window, "BitBtn_save")->isEnabled());
        QVERIFY(child<QAction>(window, "m_bjgl_deletestudent")->isEnabled());
        QCOMPARE(navState(), QStringLiteral("10011"));
        QCOMPARE(boxes->count(), 0);
    }

    // As under a bare X server: the picker was the active window when it closed, and nothing
    // but the program itself hands the keyboard back (to the comment editor, a student being
    // current), so the menu letters work at once.
    void keyboardComesBackAfterAPicker()
    {
        fourStudents();
        open();
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        // The picker is shown and made active so that it, not the main window, holds the keyboard
        // when it closes; OK is pressed on its own current node, the only class here.
        script([](QDialog *d) {
            auto *picker = qobject_cast<TForm_xz_xzdqbj *>(d);
            picker->show();
            picker->activateWindow();
            if (!QTest::qWaitForWindowActive(picker))
                qFatal("picker not active");
            child<QPushButton>(picker, "btnOK")->click();
            picker->hide();
            return int(QDialog::Accepted);
        });
        child<QAction>(window, "m_select_class")->trigger();
        QCOMPARE(context.selection->current().StudentId, 2);
        // QTRY_COMPARE waits, since activation and focus come back through the event loop after
        // the picker hides.
        QTRY_COMPARE(QApplication::activeWindow(), window.get());
        QTRY_COMPARE(QApplication::focusWidget(), child<TRichEdit>(window, "RTFPY"));
        // Alt and a menu letter reach the menu bar.
        QTest::keyClick(window->windowHandle(), Qt::Key_F, Qt::AltModifier);
        QTRY_VERIFY(child<QMenu>(window, "m_file")->isVisible());
        child<QMenu>(window, "m_file")->close();
    }

    // The next start opens the class and student of the last exit; what is gone meanwhile
    // is passed over without a word, and the setting can turn it off.
    void reopensTheLastClassAndStudent_data()
    {
        // meanwhile is an SQL statement run between the two runs, empty for none, or "off" to turn
        // the setting off instead; studentId and tip are what the reopened window must show.
        QTest::addColumn<QString>("meanwhile");
        QTest::addColumn<int>("studentId");
        QTest::addColumn<QString>("tip");
        QTest::newRow("both still there") << QString() << 4 << QStringLiteral("李四〖4〗");
        // With number 4 gone, the class opens at its first by name, 李四(2).
        QTest::newRow("student removed")
            << QStringLiteral("delete from student where id=4") << 2 << QStringLiteral("李四〖2〗");
        QTest::newRow("class removed") << QStringLiteral("delete from class where classid=1") << 0
                                       << QStringLiteral("请选择一个班级");
        QTest::newRow("setting off")
            << QStringLiteral("off") << 0 << QStringLiteral("请选择一个班级");
    }
    void reopensTheLastClassAndStudent()
    {
        QFETCH(QString, meanwhile);
        QFETCH(int, studentId);
        QFETCH(QString, tip);
        fourStudents();
        open();
        chooseClass(QStringLiteral("2024年度 上学期 三(2)班"));
        // From 李四(2) the next by name is 李四(4), the student the close stores as last.
        child<QAction>(window, "m_select_next")->trigger();
        QCOMPARE(context.selection->current().StudentId, 4);
        if (meanwhile == QStringLiteral("off"))
            child<QAction>(window, "mOptionsReopenLast")->trigger();
        // Closing asks one question; Ok lets the window close and write its settings.
        boxes->answer(Result::Ok);
        QVERIFY(window->close());
        window.reset();

        if (!meanwhile.isEmpty() && meanwhile != QStringLiteral("off"))
            store->exec(meanwhile);
        // The next run starts with nothing current.
        context.selection = std::make_unique<Selection>();
        LoadSettings(context.options, context.theme);
        open();
        QCOMPARE(context.selection->current().StudentId, studentId);
        QCOMPARE(this->tip(), tip);
        QCOMPARE(child<TRichEdit>(window, "RTFPY")->isReadOnly(), studentId == 0);
        // Only the exit question: a student or class gone meanwhile raises no box.
        QCOMPARE(boxes->count(), 1); // only the exit question
    }

    void steppingInBothOrders_data()
    {
        QTest::addColumn<int>("sortMode");
        QTest::addColumn<QList<int>>("order");
        // By name, 李四(2) and 李四(4) come first in number order, then 王五(1) and 张三(3); by number
        // plainly 1 to 4.
        QTest::newRow("by name, equal names by number") << 0 << QList<int>{2, 4, 1, 3};
        QTest::newRow("by number") << 1 << QList<int>{1, 2, 3, 4};
    }
    void steppingInBothOrders()
    {
        QFETCH(int, sortMode);
        QFETCH(QList<int>, order);
        fourStudents();
        // Set before open; the window reads the mode when it steps.
        context.options.DefaultStudentSortMode = quint8(sortMode);
        open();
        chooseClass(QStringLiteral("2024年度 上学期 三(2)班"));
        QCOMPARE(context.selection->current().StudentId, order[0]);
        for (int i = 1; i < 4; ++i) {
            child<QAction>(window, "m_select_next")->trigger();
            QCOMPARE(context.selection->current().StudentId, order[i]);
        }
        QCOMPARE(navState(), QStringLiteral("11100"));
        // Invoked anyway at the end (the actions are disabled): the boundary message, no move.
        Q_EMIT child<QAction>(window, "m_select_next")->triggered();
        Q_EMIT child<QAction>(window, "m_select_last")->triggered();
        QCOMPARE(boxes->texts(), QStringList({QStringLiteral("当前已是最后一名学生！"),
                                              QStringLiteral("当前已是最后一名学生！")}));
        QCOMPARE(boxes->last().caption, QStringLiteral("提示"));
        QCOMPARE(context.selection->current().StudentId, order[3]);

        child<QAction>(window, "m_select_prior")->trigger();
        QCOMPARE(context.selection->current().StudentId, order[2]);
        child<QAction>(window, "m_select_first")->trigger();
        QCOMPARE(context.selection->current().StudentId, order[0]);
        QCOMPARE(navState(), QStringLiteral("10011"));
        boxes->clear();
        // Once back at the first, the earlier boxes are cleared so only the two new boundary boxes
        // are compared.
        Q_EMIT child<QAction>(window, "m_select_prior")->triggered();
        Q_EMIT child<QAction>(window, "m_select_first")->triggered();
        QCOMPARE(boxes->texts(), QStringList({QStringLiteral("当前已是第一名学生！"),
                                              QStringLiteral("当前已是第一名学生！")}));
        child<QAction>(window, "m_select_last")->trigger();
        QCOMPARE(context.selection->current().StudentId, order[3]);
        QCOMPARE(tip(),
                 context.selection->current().StudentName + QStringLiteral("〖%1〗").arg(order[3]));
    }

    void sortModeChangeAppliesAtTheNextStep()
    {
        fourStudents();
        open();
        chooseClass(QStringLiteral("2024年度 上学期 三(2)班")); // 李四(2), by name
        // Changed after the class is chosen: the next step from number 2 goes by number to 3,
        // where by name it would have gone to 4.
        context.options.DefaultStudentSortMode = 1;
        child<QAction>(window, "m_select_next")->trigger();
        QCOMPARE(context.selection->current().StudentId, 3);
    }

    void oneStudentAndEmptyClass()
    {
        store->addClass(1, QStringLiteral("一班"), 2024, 1, QStringLiteral("甲"));
        store->addClass(2, QStringLiteral("空班"), 2024, 2, QStringLiteral("乙"));
        store->addStudent(1, 9, QStringLiteral("独一"));
        open();
        chooseClass(QStringLiteral("2024年度 上学期 一班"));
        QCOMPARE(context.selection->current().StudentId, 9);
        // A single student turns all five navigation letters off, while adding and removing
        // students stay on.
        QCOMPARE(navState(), QStringLiteral("00000"));
        QVERIFY(child<QAction>(window, "m_bjgl_addstudent")->isEnabled());
        QVERIFY(child<QAction>(window, "m_bjgl_deletestudent")->isEnabled());

        // The typed text makes the editor modified, so leaving the class asks first; No leaves
        // without saving.
        type(QStringLiteral("abc"));
        boxes->answer(Result::No);
        chooseClass(QStringLiteral("2024年度 下学期 空班"));
        QCOMPARE(boxes->texts(), QStringList{kPrompt});
        // The empty class leaves -1 as student: the class is chosen, no student is. The tip turns
        // red, and adding students, class management and export stay on while saving and removing
        // a student are off.
        QCOMPARE(context.selection->current().StudentId, -1);
        QCOMPARE(tip(), QStringLiteral("请选择一个班级或添加学生"));
        QVERIFY(
            child<QLabel>(window, "panel_tip")->styleSheet().contains(QStringLiteral("#ff0000")));
        QVERIFY(text().isEmpty());
        QVERIFY(child<TRichEdit>(window, "RTFPY")->isReadOnly());
        QVERIFY(!child<TRichEdit>(window, "RTFPY")->modified());
        QCOMPARE(navState(), QStringLiteral("00000"));
        QVERIFY(child<QAction>(window, "m_bjgl_addstudent")->isEnabled());
        QVERIFY(child<QAction>(window, "Btnadd")->isEnabled());
        QVERIFY(!child<QAction>(window, "m_bjgl_deletestudent")->isEnabled());
        QVERIFY(child<QAction>(window, "m_bjgl_xsgl")->isEnabled());
        QVERIFY(!child<QAction>(window, "BitBtn_save")->isEnabled());
        QVERIFY(child<QAction>(window, "btnExportCurrentClass")->isEnabled());
        // Without a student nothing is inserted and nothing is said.
        boxes->clear();
        // A sentence clicked with no student inserts nothing and raises no box.
        clickNode(child<QTreeWidget>(window, "tvGeneral"),
                  child<QTreeWidget>(window, "tvGeneral")->topLevelItem(0));
        QVERIFY(text().isEmpty());
        QCOMPARE(boxes->count(), 0);
    }

    void cancelledPickerChangesNothing()
    {
        fourStudents();
        open();
        chooseClass(QStringLiteral("2024年度 上学期 三(2)班"));
        script([](QDialog *d) {
            // Cancel is reached through the picker's member pointer rather than by name; returning
            // Rejected leaves class and student as they were.
            qobject_cast<TForm_xz_xzdqbj *>(d)->btnCancel->click();
            return int(QDialog::Rejected);
        });
        child<QAction>(window, "m_select_class")->trigger();
        QCOMPARE(context.selection->current().StudentId, 2);
        QCOMPARE(context.selection->current().ClassId, 1);
    }

    void studentPicker()
    {
        fourStudents();
        open();
        chooseClass(QStringLiteral("2024年度 上学期 三(2)班"));
        script([](QDialog *d) {
            // The picker lists the class in name order; the third node, 王五, is number 1, between
            // others in that order, so all five letters are on afterwards.
            auto *picker = qobject_cast<TForm_xz_student *>(d);
            QTreeWidget *tree = child<QTreeWidget>(picker, "TreeView1");
            // Listed in the class order; take the third.
            QStringList names;
            for (int i = 0; i < tree->topLevelItemCount(); ++i)
                names << tree->topLevelItem(i)->text(0);
            if (names != QStringList({QStringLiteral("李四"), QStringLiteral("李四"),
                                      QStringLiteral("王五"), QStringLiteral("张三")}))
                qFatal("unexpected picker order");
            tree->setCurrentItem(tree->topLevelItem(2));
            child<QPushButton>(picker, "btnOK")->click();
            return int(QDialog::Accepted);
        });
        child<QAction>(window, "ToolButton_student")->trigger();
        QCOMPARE(context.selection->current().StudentId, 1);
        QCOMPARE(tip(), QStringLiteral("王五〖1〗"));
        QCOMPARE(navState(), QStringLiteral("11111"));

        // Opened again, it shows the current student selected; Cancel changes nothing.
        QString selected;
        script([&selected](QDialog *d) {
            auto *picker = qobject_cast<TForm_xz_student *>(d);
            // Reopened, the picker's current node is the current student; Cancel returns Rejected
            // and the student stays number 1.
            selected = child<QTreeWidget>(picker, "TreeView1")->currentItem()->text(0);
            child<QPushButton>(picker, "btnCancel")->click();
            return int(QDialog::Rejected);
        });
        child<QAction>(window, "ToolButton_student")->trigger();
        QCOMPARE(selected, QStringLiteral("王五"));
        QCOMPARE(context.selection->current().StudentId, 1);
    }

    // Saving and stepping from the keyboard while typing in the comment.
    void saveAndStepByKeys()
    {
        fourStudents();
        open();
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        chooseClass(QStringLiteral("2024年度 上学期 三(2)班"));
        type(QStringLiteral("abc"));
        // Ctrl+S is sent to the editor itself, which has the focus. The stored bytes are the plain
        // text with \r\n after it, the store's default being plain text.
        QTest::keyClick(child<TRichEdit>(window, "RTFPY"), Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(boxes->texts(), QStringList{kSaved});
        QCOMPARE(store->remark(1, 2), QByteArray("abc\r\n"));
        // Ctrl+PageDown steps in name order, 2 to 4 to 1, Ctrl+PageUp back to 4, whose comment is
        // empty; no further box appears because nothing was changed after the save.
        QTest::keyClick(child<TRichEdit>(window, "RTFPY"), Qt::Key_PageDown, Qt::ControlModifier);
        QCOMPARE(context.selection->current().StudentId, 4);
        QTest::keyClick(child<TRichEdit>(window, "RTFPY"), Qt::Key_PageDown, Qt::ControlModifier);
        QCOMPARE(context.selection->current().StudentId, 1);
        QTest::keyClick(child<TRichEdit>(window, "RTFPY"), Qt::Key_PageUp, Qt::ControlModifier);
        QCOMPARE(context.selection->current().StudentId, 4);
        QCOMPARE(text(), QString());
        QCOMPARE(boxes->count(), 1);
    }

    void composeAndSaveThenStepWithThePrompt()
    {
        fourStudents();
        // Number 4 gets a stored comment for the moment the Yes answer below moves to it.
        store->addRemark(1, 4, ToGbk(QStringLiteral("已存的评语")));
        // Rich text, so the saved comment is RTF and is read back with ReadRtf.
        context.options.PureTextOnly = false;
        open();
        chooseClass(QStringLiteral("2024年度 上学期 三(2)班"));
        QVERIFY(text().isEmpty());

        // Click inserts in mode 0 at the caret, nothing added around it.
        QTreeWidgetItem *first =
            nodeWithText(child<QTreeWidget>(window, "tvGeneral"), QStringLiteral("你为人诚实。"));
        // With wordselectmode 0 a single click inserts the sentence at the caret.
        clickNode(child<QTreeWidget>(window, "tvGeneral"), first);
        QCOMPARE(text(), QStringLiteral("你为人诚实。"));
        // The name goes on a new first line wherever the caret is, the date at the caret; only 年
        // is looked for, as the date itself changes.
        child<QAction>(window, "pmInsertStudentName")->trigger(); // F1: a new first line
        child<QAction>(window, "pmInsertCurrentDate")->trigger(); // F9: at the caret
        QVERIFY(text().startsWith(QStringLiteral("李四同学：\n")));
        QVERIFY(text().contains(QStringLiteral("年")));
        QVERIFY(child<TRichEdit>(window, "RTFPY")->modified());

        child<QAction>(window, "BitBtn_save")->trigger();
        QCOMPARE(boxes->last().text, kSaved);
        QCOMPARE(boxes->last().caption, QStringLiteral("系统信息"));
        QVERIFY(!child<TRichEdit>(window, "RTFPY")->modified());
        QTextDocument stored;
        // The stored RTF, read back, gives the same plain text that is shown.
        QVERIFY(ReadRtf(store->remark(1, 2), &stored));
        QCOMPARE(stored.toPlainText(), text());

        // Cancel: nothing moves, the edit stays.
        type(QStringLiteral("x"));
        boxes->clear();
        // Cancel: the prompt has Yes as its default, nothing moves and the typed x stays.
        boxes->answer(Result::Cancel);
        child<QAction>(window, "m_select_next")->trigger();
        QCOMPARE(boxes->texts(), QStringList{kPrompt});
        QCOMPARE(boxes->last().defaultButton, Result::Yes);
        QCOMPARE(context.selection->current().StudentId, 2);
        QVERIFY(text().endsWith(QLatin1Char('x')));
        QVERIFY(child<TRichEdit>(window, "RTFPY")->modified());

        // Yes: saved, then moved; the next student's stored comment shows.
        boxes->clear();
        // Yes: first the prompt, then the save box, then the move to 4, whose stored comment shows
        // unmodified.
        boxes->answer(Result::Yes);
        child<QAction>(window, "m_select_next")->trigger();
        QCOMPARE(boxes->texts(), QStringList({kPrompt, kSaved}));
        QCOMPARE(context.selection->current().StudentId, 4);
        QVERIFY(ReadRtf(store->remark(1, 2), &stored));
        QVERIFY(stored.toPlainText().endsWith(QLatin1Char('x')));
        QCOMPARE(text(), QStringLiteral("已存的评语"));
        QVERIFY(!child<TRichEdit>(window, "RTFPY")->modified());

        // No: moved, the edit discarded.
        type(QStringLiteral("y"));
        boxes->clear();
        // No: the move happens, the edit is dropped and number 4's stored bytes stay as they were.
        boxes->answer(Result::No);
        child<QAction>(window, "m_select_prior")->trigger();
        QCOMPARE(context.selection->current().StudentId, 2);
        QCOMPARE(store->remark(1, 4), ToGbk(QStringLiteral("已存的评语")));

        // No, then the boundary: the flag stays, so the next step asks again.
        type(QStringLiteral("z"));
        // No at the first student: the boundary box follows the prompt, the modified flag stays,
        // so the next step asks once more.
        boxes->clear();
        boxes->answer(Result::No);
        Q_EMIT child<QAction>(window, "m_select_first")->triggered();
        QCOMPARE(boxes->texts(), QStringList({kPrompt, QStringLiteral("当前已是第一名学生！")}));
        QVERIFY(child<TRichEdit>(window, "RTFPY")->modified());
        boxes->clear();
        boxes->answer(Result::No);
        child<QAction>(window, "m_select_next")->trigger();
        QCOMPARE(boxes->texts(), QStringList{kPrompt});
        QCOMPARE(context.selection->current().StudentId, 4);
    }

    void sentenceTreesAndToneIcons()
    {
        open();
        QCOMPARE(child<QTreeWidget>(window, "tvGeneral")->topLevelItemCount(), 3);
        QCOMPARE(child<QTreeWidget>(window, "tvProblem")->topLevelItemCount(), 2);
        int all = 0;
        // Only the trees on pcWord pages count: a QTabWidget keeps its pages in an inner stacked
        // widget, so a page's grandparent widget is the tab widget.
        for (auto *tree : window->findChildren<QTreeWidget *>()) {
            if (tree->parent() &&
                tree->parentWidget()->parentWidget() == child<QTabWidget>(window, "pcWord"))
                all += tree->topLevelItemCount();
        }
        QCOMPARE(all, 7); // the row of category 9 is in no tree
        // Problems show tone 2 and talents and wishes tone 0 whatever their own value, while the
        // row with 135 keeps its 1.
        QCOMPARE(toneOf(nodeWithText(child<QTreeWidget>(window, "tvProblem"),
                                     QStringLiteral("上课爱讲话。"))),
                 QStringLiteral("2"));
        QCOMPARE(toneOf(nodeWithText(child<QTreeWidget>(window, "tvSpecial"),
                                     QStringLiteral("擅长绘画。"))),
                 QStringLiteral("0"));
        QCOMPARE(toneOf(nodeWithText(child<QTreeWidget>(window, "tvHope"),
                                     QStringLiteral("希望你更加努力。"))),
                 QStringLiteral("0"));
        QCOMPARE(toneOf(nodeWithText(child<QTreeWidget>(window, "tvProblem"),
                                     QStringLiteral("高位置位的问题。"))),
                 QStringLiteral("1"));

        QTreeWidget *tree = child<QTreeWidget>(window, "tvGeneral");
        QTreeWidgetItem *a = tree->topLevelItem(0);
        QTreeWidgetItem *b = tree->topLevelItem(2);
        // Row 2 carries tone 2 from its second value. A clicked node shows image 3, and the node
        // chosen before goes back to its own tone, 0 for row 0.
        QCOMPARE(toneOf(b), QStringLiteral("2"));
        clickNode(tree, a);
        QCOMPARE(toneOf(a), QStringLiteral("3"));
        clickNode(tree, b);
        QCOMPARE(toneOf(b), QStringLiteral("3"));
        QCOMPARE(toneOf(a), QStringLiteral("0"));
        QVERIFY(window->isEnabled());
        QVERIFY(!child<QProgressBar>(window, "ProgressBar")->isVisible());
    }

    void clickOrDoubleClickByTheSetting()
    {
        store->addClass(1, QStringLiteral("一班"), 2024, 1, QStringLiteral("甲"));
        store->addStudent(1, 1, QStringLiteral("某"));
        open();
        chooseClass(QStringLiteral("2024年度 上学期 一班"));
        // tvHope holds a single sentence in SmallLibrary.
        QTreeWidget *tree = child<QTreeWidget>(window, "tvHope");
        QTreeWidgetItem *node = tree->topLevelItem(0);
        const QString sentence = node->text(0);

        // Mode 1: a single click inserts nothing, the double-click inserts the sentence once.
        context.options.wordselectmode = 1;
        clickNode(tree, node);
        QVERIFY(text().isEmpty());
        clickNode(tree, node, true);
        QCOMPARE(text(), sentence);

        // Mode 0: the first click of the double-click inserts, and the rest of it adds nothing.
        context.options.wordselectmode = 0;
        child<TRichEdit>(window, "RTFPY")->clear();
        clickNode(tree, node, true);
        QCOMPARE(text(), sentence); // the double-click's first click only
        // A click beside the nodes inserts the selected sentence again.
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {},
                          QPoint(5, tree->viewport()->height() - 5));
        QCOMPARE(text(), sentence + sentence);
        QCOMPARE(child<TRichEdit>(window, "RTFPY")->textCursor().position(), text().length());
        QVERIFY(!child<TRichEdit>(window, "RTFPY")->textCursor().hasSelection());
    }

    void plainTextModeOnARichComment()
    {
        store->addClass(1, QStringLiteral("一班"), 2024, 1, QStringLiteral("甲"));
        store->addStudent(1, 1, QStringLiteral("某"));
        // A stored RTF comment with a bold word in GBK escapes and a second line; in plain-text
        // mode it shows as its text, in plain mode, unmodified.
        const QByteArray rich("{\\rtf1\\ansi\\ansicpg936{\\fonttbl{\\f0 SimSun;}}\\f0 "
                              "\\b \\'c0\\'cf\\'ca\\'b5\\b0 \\par second line\\par}");
        store->addRemark(1, 1, rich);
        context.options.PureTextOnly = true;
        open();
        chooseClass(QStringLiteral("2024年度 上学期 一班"));
        QCOMPARE(text(), QStringLiteral("老实\nsecond line"));
        QVERIFY(child<TRichEdit>(window, "RTFPY")->plainTextMode());
        QVERIFY(!child<TRichEdit>(window, "RTFPY")->modified());

        // Its formatting is given up only when the teacher says so.
        boxes->clear();
        // The first save only asks, with buttons Yes and No and No as default, and the stored RTF
        // stays byte for byte; after a Yes the text is stored in GBK with \r\n line ends, and
        // later saves are no longer asked.
        child<QAction>(window, "BitBtn_save")->trigger();
        QCOMPARE(boxes->count(), 1);
        QVERIFY(boxes->last().text.contains(QStringLiteral("以纯文本保存")));
        QCOMPARE(boxes->last().buttons, MessageBox::Buttons::YesNo);
        QCOMPARE(boxes->last().defaultButton, MessageBox::Result::No);
        QCOMPARE(store->remark(1, 1), rich);
        boxes->answer(MessageBox::Result::Yes);
        child<QAction>(window, "BitBtn_save")->trigger();
        QCOMPARE(boxes->last().text, kSaved);
        QCOMPARE(store->remark(1, 1), ToGbk(QStringLiteral("老实\r\nsecond line\r\n")));
        // Plain now: saved again without a question.
        boxes->clear();
        child<QAction>(window, "BitBtn_save")->trigger();
        QCOMPARE(boxes->texts(), QStringList{kSaved});

        // Back in rich-text mode the plain comment shows as it is.
        context.options.PureTextOnly = false;
        // ShowCurrentStudent reloads the same comment under the changed option.
        window->ShowCurrentStudent();
        QVERIFY(!child<TRichEdit>(window, "RTFPY")->plainTextMode());
        QCOMPARE(text(), QStringLiteral("老实\nsecond line"));
    }

    // A stored comment opens with the caret at its end, where the next sentence belongs,
    // while the view shows its beginning.
    void loadedCommentTakesTheCaretAtItsEnd_data()
    {
        QTest::addColumn<bool>("plain");
        QTest::newRow("plain text") << true;
        QTest::newRow("rich text") << false;
    }
    void loadedCommentTakesTheCaretAtItsEnd()
    {
        QFETCH(bool, plain);
        store->addClass(1, QStringLiteral("一班"), 2024, 1, QStringLiteral("甲"));
        store->addStudent(1, 1, QStringLiteral("某"));
        QStringList lines;
        // Eighty lines make the editor scroll, so a scroll bar maximum above 0 with its value at 0
        // shows the top is in view while the caret is at the end.
        for (int i = 1; i <= 80; ++i)
            lines << QStringLiteral("第%1行").arg(i);
        store->addRemark(1, 1, ToGbk(lines.join(QStringLiteral("\r\n"))));
        context.options.PureTextOnly = plain;
        open();
        chooseClass(QStringLiteral("2024年度 上学期 一班"));
        QVERIFY(child<TRichEdit>(window, "RTFPY")->textCursor().atEnd());
        QVERIFY(child<TRichEdit>(window, "RTFPY")->verticalScrollBar()->maximum() > 0);
        QCOMPARE(child<TRichEdit>(window, "RTFPY")->verticalScrollBar()->value(), 0);
        // pmInsert1 inserts at the caret, and 该生 right after 第80行 proves the caret was at the very
        // end.
        child<QAction>(window, "pmInsert1")->trigger();
        QVERIFY(text().endsWith(QStringLiteral("第80行该生")));
        QVERIFY(text().startsWith(QStringLiteral("第1行\n")));
    }

    // Plain text has one look for the whole comment: size and name reach every character on
    // screen at once and become the comment font; what a plain comment cannot keep is off.
    void plainTextFormattingAppliesToTheWholeComment()
    {
        store->addClass(1, QStringLiteral("一班"), 2024, 1, QStringLiteral("甲"));
        store->addStudent(1, 1, QStringLiteral("某"));
        context.options.PureTextOnly = true;
        // Size 10 at the start, so the change to 16 below is seen in every character.
        context.options.pyfont.size = 10;
        open();
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        chooseClass(QStringLiteral("2024年度 上学期 一班"));
        // A new comment, typed where the caret stands after the student is shown.
        child<TRichEdit>(window, "RTFPY")->setFocus();
        QTest::keyClicks(child<TRichEdit>(window, "RTFPY"), QStringLiteral("abc"));
        QTextDocument *doc = child<TRichEdit>(window, "RTFPY")->document();
        // The font each character is drawn with.
        auto shown = [doc] {
            QList<QFont> fonts;
            for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
                for (auto it = b.begin(); !it.atEnd(); ++it)
                    fonts.append(it.fragment().charFormat().font().resolve(doc->defaultFont()));
            }
            return fonts;
        };

        // The size is typed and confirmed with Return, as the teacher would; the option and every
        // character take 16 points.
        auto *size = child<QComboBox>(window.get(), "FontSizeComboBox");
        size->lineEdit()->setFocus();
        size->lineEdit()->selectAll();
        QTest::keyClicks(size->lineEdit(), QStringLiteral("16"));
        QTest::keyClick(size->lineEdit(), Qt::Key_Return);
        QCOMPARE(context.options.pyfont.size, 16);
        QVERIFY(!shown().isEmpty());
        for (const QFont &f : shown())
            QCOMPARE(f.pointSize(), 16);

        auto *fonts = child<QComboBox>(window.get(), "FontComboBox");
        fonts->setFocus();
        // Down in the font box chooses another family; the option and every character follow it.
        QTest::keyClick(fonts, Qt::Key_Down);
        const QString family = fonts->currentText();
        QCOMPARE(context.options.pyfont.name, family);
        for (const QFont &f : shown())
            QCOMPARE(f.family(), family);

        // Style, colour and the popup's font dialog cannot be kept in plain text: they are
        // off, say why, and change neither the comment font nor the text.
        child<TRichEdit>(window, "RTFPY")->setFocus();
        // The second character is selected so the style commands would have something to format.
        QTextCursor cursor = child<TRichEdit>(window, "RTFPY")->textCursor();
        cursor.setPosition(1);
        cursor.setPosition(2, QTextCursor::KeepAnchor);
        child<TRichEdit>(window, "RTFPY")->setTextCursor(cursor);
        for (QAction *a :
             {child<QAction>(window, "Btnfontbold"), child<QAction>(window, "BtnfontItalic"),
              child<QAction>(window, "BtnfontUnderline")}) {
            QVERIFY(!a->isEnabled());
            QVERIFY(a->statusTip().contains(QStringLiteral("纯文本评语不保存格式")));
        }
        QVERIFY(!child<QToolButton>(window, "ColorComboBox")->isEnabled());
        QVERIFY(child<QLabel>(window, "PanelInfo")
                    ->text()
                    .contains(QStringLiteral("纯文本评语不保存格式")));
        const QColor colour = context.options.pyfont.qcolor();
        // The commands refuse even when reached past their disabled buttons.
        child<QAction>(window, "Btnfontbold")->setChecked(true);
        Q_EMIT child<QAction>(window, "Btnfontbold")->triggered(true);
        DialogService::setColorHandler([](const QColor &, QWidget *) { return QColor(Qt::red); });
        child<QAction>(window, "ColorOther")->trigger();
        QVERIFY(!context.options.pyfont.bold);
        QCOMPARE(context.options.pyfont.qcolor(), colour);
        for (const QFont &f : shown())
            QVERIFY(!f.bold());
        bool dialogShown = false;
        // The handler marks whether the font dialog was opened; aboutToShow lets the popup set
        // pmFont's state, and neither trigger nor the emitted signal opens it.
        DialogService::setFontHandler([&](QFont *font, QWidget *) {
            dialogShown = true;
            font->setBold(true);
            return true;
        });
        Q_EMIT child<QMenu>(window, "PMRicheditPY")->aboutToShow();
        QVERIFY(!child<QAction>(window, "pmFont")->isEnabled());
        child<QAction>(window, "pmFont")->trigger();
        Q_EMIT child<QAction>(window, "pmFont")->triggered();
        QVERIFY(!dialogShown);
        QVERIFY(!context.options.pyfont.bold);
        // Paragraph formatting could not be kept either: it is not offered.
        QVERIFY(!child<QAction>(window, "BtnCenterAlign")->isEnabled());
        QVERIFY(!child<QAction>(window, "btnDoubleLineSpacing")->isEnabled());
        // A disabled action's trigger does nothing, so the alignment stays off centre.
        child<QAction>(window, "BtnCenterAlign")->trigger();
        QVERIFY(!(child<TRichEdit>(window, "RTFPY")->alignment() & Qt::AlignHCenter));

        // The next student shows in the same font, as the teacher last saw it.
        child<QAction>(window, "BitBtn_save")->trigger();
        QCOMPARE(boxes->last().text, kSaved);
        window->ShowCurrentStudent();
        for (const QFont &f : shown()) {
            QCOMPARE(f.pointSize(), 16);
            QCOMPARE(f.family(), family);
            QVERIFY(!f.bold());
        }
        QCOMPARE(size->currentText(), QStringLiteral("三号")); // 16 points have a name

        // In rich-text mode the same commands format the selection again.
        context.options.PureTextOnly = false;
        // Reloaded in rich-text mode, bold, colour and the popup font item are on again, with the
        // ordinary status tip.
        window->ShowCurrentStudent();
        QVERIFY(child<QAction>(window, "Btnfontbold")->isEnabled());
        QVERIFY(child<QToolButton>(window, "ColorComboBox")->isEnabled());
        QCOMPARE(child<QAction>(window, "Btnfontbold")->statusTip(), QStringLiteral("粗体"));
        Q_EMIT child<QMenu>(window, "PMRicheditPY")->aboutToShow();
        QVERIFY(child<QAction>(window, "pmFont")->isEnabled());
    }

    // The library items switch the file the panels come from; a file that does not open
    // leaves everything on the previous library, silently.
    void libraryItemsSwitchTheLibrary()
    {
        // The option password is the same key the file below is created with, so the window can
        // open it; LibraryFileName(2) is the file for type 2.
        context.options.DatabasePassword = Store::key();
        CreateLibraryDatabase(store->home.file(Tdm::LibraryFileName(2)), Store::key(),
                              JuniorLibrary());
        fourStudents();
        open();
        chooseClass(QStringLiteral("2024年度 上学期 三(2)班"));
        child<TRichEdit>(window, "RTFPY")->setPlainText(QStringLiteral("正在写的评语"));
        // The checked state of the three items, in the order 小学, 初中, 高中; "100" means type 1 is in
        // use.
        auto checks = [this] {
            QString s;
            for (QAction *a : {child<QAction>(window, "TBSub_PykXiaoxue"),
                               child<QAction>(window, "TBSub_PykChuzhong"),
                               child<QAction>(window, "TBSub_PykGaozhong")})
                s += a->isChecked() ? QLatin1Char('1') : QLatin1Char('0');
            return s;
        };
        auto firstSentence = [this] {
            QTreeWidgetItem *node = child<QTreeWidget>(window, "tvGeneral")->topLevelItem(0);
            return node ? node->text(0) : QString();
        };
        QCOMPARE(checks(), QStringLiteral("100"));
        QCOMPARE(firstSentence(), QStringLiteral("你是一个懂事的孩子。"));

        // The select menu carries the same items.
        QVERIFY(child<QMenu>(window, "m_select_Pyk")
                    ->actions()
                    .contains(child<QAction>(window, "TBSub_PykChuzhong")));
        // Switching to type 2 reloads the trees and the example pages from JuniorLibrary, and the
        // library connection names file 2; the current student and the unsaved text stay.
        child<QAction>(window, "TBSub_PykChuzhong")->trigger();
        QCOMPARE(int(context.options.PykType), 2);
        QCOMPARE(checks(), QStringLiteral("010"));
        QCOMPARE(firstSentence(), QStringLiteral("初中生的第一句。"));
        QCOMPARE(child<QTreeWidget>(window, "tvHope")->topLevelItemCount(), 1);
        QVERIFY(child<TRichEdit>(window, "RTF0")
                    ->toPlainText()
                    .contains(QStringLiteral("初中优生评语。")));
        QVERIFY(!child<TRichEdit>(window, "RTF0")
                     ->toPlainText()
                     .contains(QStringLiteral("第一段优生评语。")));
        QVERIFY(store->data().ADOConn.connectionString().contains(Tdm::LibraryFileName(2)));
        // The student and the comment being written stay.
        QCOMPARE(context.selection->current().StudentId, 2);
        QCOMPARE(text(), QStringLiteral("正在写的评语"));

        // Missing, then damaged: the junior library stays in every respect.
        for (bool damaged : {false, true}) {
            if (damaged)
                store->home.write(Tdm::LibraryFileName(3), QByteArray(4096, 'x'));
            child<QAction>(window, "TBSub_PykGaozhong")->trigger();
            QCOMPARE(int(context.options.PykType), 2);
            QCOMPARE(checks(), QStringLiteral("010"));
            QCOMPARE(firstSentence(), QStringLiteral("初中生的第一句。"));
            QVERIFY(store->data().ADOConn.connectionString().contains(Tdm::LibraryFileName(2)));
            QVERIFY(store->data().ADOConn.connected());
        }
        QCOMPARE(boxes->count(), 0);

        // A database that opens but is no library: reported, and the junior library is back.
        QFile::remove(store->home.file(Tdm::LibraryFileName(3)));
        QVERIFY(QFile::copy(store->home.file(CommentFileName),
                            store->home.file(Tdm::LibraryFileName(3))));
        child<QAction>(window, "TBSub_PykGaozhong")->trigger();
        QCOMPARE(boxes->count(), 1);
        QVERIFY(boxes->last().text.startsWith(QStringLiteral("读取评语库失败！\n")));
        QCOMPARE(int(context.options.PykType), 2);
        QCOMPARE(checks(), QStringLiteral("010"));
        QCOMPARE(firstSentence(), QStringLiteral("初中生的第一句。"));
        QVERIFY(window->isEnabled());
        boxes->clear();

        child<QAction>(window, "TBSub_PykXiaoxue")->trigger();
        QCOMPARE(int(context.options.PykType), 1);
        QCOMPARE(checks(), QStringLiteral("100"));
        QCOMPARE(firstSentence(), QStringLiteral("你是一个懂事的孩子。"));
        child<QAction>(window, "TBSub_PykChuzhong")->trigger();

        // The choice is stored with the other settings at exit.
        child<TRichEdit>(window, "RTFPY")->setModified(false);
        boxes->answer(Result::Ok);
        window->close();
        QVERIFY(store->home.read(QStringLiteral("config.dat")).contains("PykType=2"));
    }

    // A pasted table or list shows as it will be stored: saving and loading again changes
    // nothing the teacher sees.
    void richPasteShowsWhatIsStored_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QString>("expected");
        QTest::newRow("html table and list")
            << QStringLiteral("text/html")
            << QStringLiteral("<p>开头</p><table border=1><tr><td>甲</td><td>乙</td></tr>"
                              "<tr><td>丙</td><td>丁</td></tr></table>"
                              "<ul><li>第一点</li><li>第二点</li></ul><p><b>结尾</b></p>")
                   .toUtf8()
            << QStringLiteral("第二点");
        QTest::newRow("rtf") << QStringLiteral("text/rtf")
                             << QByteArray("{\\rtf1\\ansi\\ansicpg936{\\fonttbl{\\f0 Arial;}}"
                                           "\\f0 \\u24320?\\u22836?\\par\\b abc\\b0\\par}")
                             << QStringLiteral("abc");
    }
    void richPasteShowsWhatIsStored()
    {
        QFETCH(QString, format);
        QFETCH(QByteArray, data);
        QFETCH(QString, expected);
        fourStudents();
        context.options.PureTextOnly = false;
        // The clipboard takes ownership of the QMimeData, so it is not deleted here.
        auto *mime = new QMimeData;
        mime->setData(format, data);
        QApplication::clipboard()->setMimeData(mime);
        open();
        chooseClass(QStringLiteral("2024年度 上学期 三(2)班"));
        QVERIFY(child<QAction>(window, "BtnPaste")->isEnabled());
        child<QAction>(window, "BtnPaste")->trigger();
        QVERIFY(text().contains(expected));
        // The paragraphs with their list and table marks are taken before saving and compared
        // after saving and reloading.
        const QStringList shown = paragraphs(child<TRichEdit>(window, "RTFPY")->document());

        child<QAction>(window, "BitBtn_save")->trigger();
        QCOMPARE(boxes->last().text, kSaved);
        window->ShowCurrentStudent();
        QCOMPARE(paragraphs(child<TRichEdit>(window, "RTFPY")->document()), shown);
    }

    void loadingDisablesTheWindowAndShowsProgress()
    {
        open();
        bool enabledDuringLoad = true;
        bool barShown = false;
        int barValue = 0;
        // A zero timer fires only when the event loop runs, so its reading is taken during
        // LoadSentencePanels, while the load processes events, and shows the window disabled with
        // the bar visible.
        QTimer::singleShot(0, window.get(), [&] {
            enabledDuringLoad = window->isEnabled();
            barShown = child<QProgressBar>(window, "ProgressBar")->isVisible();
            barValue = child<QProgressBar>(window, "ProgressBar")->value();
        });
        child<LibraryCommands>(window, "LibraryCommands")->LoadSentencePanels();
        QVERIFY(!enabledDuringLoad);
        QVERIFY(barShown);
        // The value read mid-load lies between 0 and 95; afterwards the window is enabled and the
        // bar hidden.
        QVERIFY(barValue >= 0 && barValue <= 95);
        QVERIFY(window->isEnabled());
        QVERIFY(!child<QProgressBar>(window, "ProgressBar")->isVisible());
        QCOMPARE(child<QTreeWidget>(window, "tvGeneral")->topLevelItemCount(),
                 3); // reloaded, not appended
    }

    // A paste big enough to go in pieces leaves its range behind; the next load sets its own.
    void loadAfterABigPasteShowsItsOwnProgress()
    {
        fourStudents();
        // Longer than a piece on its first line, so that a piece also ends within a line; short
        // lines after it, as one line of the whole size takes the editor many seconds to lay out.
        QString big = QString(40 * 1024, QLatin1Char('x')) + QLatin1Char('\n');
        while (big.size() < 300 * 1024)
            big += QString(63, QLatin1Char('y')) + QLatin1Char('\n');
        QApplication::clipboard()->setText(big);
        open();
        chooseClass(QStringLiteral("2024年度 上学期 三(2)班"));
        child<QAction>(window, "BtnPaste")->trigger();
        // The whole paste arrives, every character of it.
        QCOMPARE(text().size(), big.size());
        int maximum = 0;
        QTimer::singleShot(0, window.get(), [&] {
            maximum = child<QProgressBar>(window, "ProgressBar")->maximum();
        });
        child<LibraryCommands>(window, "LibraryCommands")->LoadSentencePanels();
        // The following load sets its own maximum of 100 and ends at 95, whatever range the paste
        // left.
        QCOMPARE(maximum, 100);
        QCOMPARE(child<QProgressBar>(window, "ProgressBar")->value(), 95);
    }

    // A damaged library is reported, and the window still comes up as it does without a
    // class: commands that need a student stay off.
    void damagedLibraryAtShowIsReported()
    {
        QFile library(store->home.file(Tdm::LibraryFileName(1)));
        QVERIFY(library.open(QIODevice::ReadWrite));
        library.seek(0);
        // Every byte of the library file is overwritten with 'x', its length unchanged.
        library.write(QByteArray(int(library.size()), 'x'));
        library.close();
        context.options.pyfont.size = 13;
        open();
        QCOMPARE(boxes->count(), 1);
        QVERIFY(boxes->last().text.startsWith(QStringLiteral("读取评语库失败！\n")));
        // The box text carries more after its first line, with caption 错误 and the error icon,
        // raised once.
        QVERIFY(boxes->last().text.length() > QStringLiteral("读取评语库失败！\n").length());
        QCOMPARE(boxes->last().caption, QStringLiteral("错误"));
        QCOMPARE(boxes->last().icon, MessageBox::Icon::Error);
        QVERIFY(window->isEnabled());
        QVERIFY(!child<QProgressBar>(window, "ProgressBar")->isVisible());
        QVERIFY(!child<QAction>(window, "Btnfontbold")->isEnabled());
        QVERIFY(!child<QComboBox>(window, "FontSizeComboBox")->isEnabled());
        QVERIFY(!child<QAction>(window, "BtnCut")->isEnabled());
        QVERIFY(!child<QAction>(window, "m_select_student")->isEnabled());
        QVERIFY(!child<QAction>(window, "BitBtn_save")->isEnabled());
        QVERIFY(child<QAction>(window, "m_select_class")->isEnabled());
        // The size box still shows 13, the size set in the options before open.
        QCOMPARE(child<QComboBox>(window, "FontSizeComboBox")->currentText(), QStringLiteral("13"));
    }

    // Missing, empty or foreign, the conversion library never turns a stored comment into an
    // empty one that a save then writes over: the program reads the text itself, says once
    // what is wrong, and a save keeps what was there.
    void plainTextModeWithoutTheConversionLibrary_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("missing") << "missing";
        QTest::newRow("empty file") << "empty";
        QTest::newRow("another program's library") << "foreign";
    }
    void plainTextModeWithoutTheConversionLibrary()
    {
        QFETCH(QString, kind);
        // The temporary directory becomes the plug-in directory; missing leaves no file there,
        // empty makes a zero-byte file, foreign copies libbrivel.so from the build under the name
        // looked for, and the box must name the path.
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("libcarnop.so"));
        if (kind == QLatin1String("empty")) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
        } else if (kind == QLatin1String("foreign")) {
            QVERIFY(QFile::copy(QStringLiteral(TAVORIN_BIN_DIR "/libbrivel.so"), path));
        }
        store->addClass(1, QStringLiteral("一班"), 2024, 1, QStringLiteral("甲"));
        store->addClass(2, QStringLiteral("二班"), 2023, 2, QStringLiteral("乙"));
        store->addStudent(1, 1, QStringLiteral("安"));
        store->addStudent(1, 2, QStringLiteral("白"));
        store->addStudent(2, 1, QStringLiteral("安"));
        const QByteArray rtf("{\\rtf1\\ansi stored text\\par second line}");
        store->addRemark(1, 1, rtf);
        store->addRemark(1, 2, ToGbk(QStringLiteral("纯文本评语\r\n")));
        store->addRemark(2, 1, QByteArray("{\\rtf1 last year}"));
        context.options.PureTextOnly = true;
        open();
        // The plug-in directory changes after open, so the failure appears when the first comment
        // is read.
        SetPluginDir(dir.path());
        chooseClass(QStringLiteral("2024年度 上学期 一班"));
        QCOMPARE(context.selection->current().StudentId, 1);
        // The RTF shows as its text even so, and the earlier comment of class 2, number 1 with the
        // same name, shows too.
        QCOMPARE(text(), QStringLiteral("stored text\nsecond line"));
        QVERIFY(child<TRichEdit>(window, "RTFOldPY")
                    ->toPlainText()
                    .contains(QStringLiteral("last year")));
        // One box with the error icon naming the path; the editor is unmodified and writable, and
        // the stored RTF bytes are untouched.
        QCOMPARE(boxes->count(), 1);
        QCOMPARE(boxes->last().icon, MessageBox::Icon::Error);
        QVERIFY2(boxes->last().text.contains(path), qPrintable(boxes->last().text));
        QVERIFY(!child<TRichEdit>(window, "RTFPY")->modified());
        QVERIFY(!child<TRichEdit>(window, "RTFPY")->isReadOnly());
        QCOMPARE(store->remark(1, 1), rtf);

        type(QStringLiteral(" more"));
        // The stored comment had formats: saving it as plain text is asked first.
        boxes->answer(MessageBox::Result::Yes);
        child<QAction>(window, "BitBtn_save")->trigger();
        QCOMPARE(boxes->last().text, kSaved);
        QCOMPARE(FromGbk(store->remark(1, 1)),
                 QStringLiteral("stored text\r\nsecond line more\r\n"));

        // Said once a run: the next student shows without another box.
        boxes->clear();
        // Number 2's plain comment shows with no second box; the status panel mentions 转换库
        // instead.
        child<QAction>(window, "m_select_next")->trigger();
        QCOMPARE(context.selection->current().StudentId, 2);
        QCOMPARE(text(), QStringLiteral("纯文本评语"));
        QCOMPARE(boxes->count(), 0);
        QVERIFY(child<QLabel>(window, "PanelInfo")->text().contains(QStringLiteral("转换库")));
    }

    // A read that fails while moving to another student (the comment table unreadable for a
    // moment) leaves the selection and the editor where they were, so that a save writes the
    // text shown to the student it belongs to and never over the other one.
    void failedReadDuringNavigationMovesNothing_data()
    {
        QTest::addColumn<QString>("command");
        // Seven ways of leaving the student: four steps, both pickers and the class overview.
        for (const char *command :
             {"next", "prior", "first", "last", "student picker", "class picker", "overview"})
            QTest::newRow(command) << QString::fromLatin1(command);
    }
    void failedReadDuringNavigationMovesNothing()
    {
        QFETCH(QString, command);
        // By number, so the next from 1 is 2, the student the edits below belong to.
        context.options.DefaultStudentSortMode = 1;
        store->addClass(1, QStringLiteral("一班"), 2024, 1, QStringLiteral("甲"));
        store->addClass(2, QStringLiteral("二班"), 2024, 2, QStringLiteral("乙"));
        for (int id = 1; id <= 3; ++id) {
            store->addStudent(1, id, QStringLiteral("学生%1").arg(id));
            store->addRemark(1, id, ToGbk(QStringLiteral("评语%1").arg(id)));
        }
        store->addStudent(2, 7, QStringLiteral("别班学生"));
        store->addRemark(2, 7, ToGbk(QStringLiteral("别班评语")));
        open();
        chooseClass(QStringLiteral("2024年度 上学期 一班"));
        child<QAction>(window, "m_select_next")->trigger();
        QCOMPARE(context.selection->current().StudentId, 2);
        type(QStringLiteral(" edited"));
        const QString shown = text();

        // Renaming the comment table makes every comment read fail until it is renamed back.
        auto unreadable = [this] {
            store->exec(QStringLiteral("alter table remark rename to remark_away"));
        };
        // The edits make every move ask first; No lets the move go ahead unsaved, so the failure
        // falls on the read.
        boxes->answer(Result::No); // the save prompt: leave the edits unsaved
        if (command == QLatin1String("student picker")) {
            // The table goes away after the picker's choice is made and before OK, so the failure
            // falls on the move that OK starts.
            script([unreadable](QDialog *d) {
                auto *picker = qobject_cast<TForm_xz_student *>(d);
                child<QTreeWidget>(picker, "TreeView1")
                    ->setCurrentItem(child<QTreeWidget>(picker, "TreeView1")->topLevelItem(2));
                unreadable();
                child<QPushButton>(picker, "btnOK")->click();
                return int(QDialog::Accepted);
            });
            child<QAction>(window, "m_select_student")->trigger();
        } else if (command == QLatin1String("class picker")) {
            script([unreadable](QDialog *d) {
                auto *picker = qobject_cast<TForm_xz_xzdqbj *>(d);
                child<QTreeWidget>(picker, "tvClass")
                    ->setCurrentItem(
                        child<QTreeWidget>(picker, "tvClass")
                            ->findItems(QStringLiteral("2024年度 下学期 二班"), Qt::MatchExactly)
                            .first());
                unreadable();
                child<QPushButton>(picker, "btnOK")->click();
                return int(QDialog::Accepted);
            });
            child<QAction>(window, "m_select_class")->trigger();
        } else if (command == QLatin1String("overview")) {
            script([unreadable](QDialog *d) {
                auto *overview = qobject_cast<TClassOverviewDialog *>(d);
                unreadable();
                child<QTableWidget>(overview, "lvOverview")->setCurrentCell(2, 1);
                child<QPushButton>(overview, "btnGoTo")->click();
                return overview->result();
            });
            child<QAction>(window, "m_select_overview")->trigger();
        } else {
            unreadable();
            // For the four steps the table goes first, then the step runs.
            QAction *action =
                command == QLatin1String("next")    ? child<QAction>(window, "m_select_next")
                : command == QLatin1String("prior") ? child<QAction>(window, "m_select_prior")
                : command == QLatin1String("first") ? child<QAction>(window, "m_select_first")
                                                    : child<QAction>(window, "m_select_last");
            action->trigger();
        }
        // Every scripted dialog was used, and the last box is an error naming the remark table.
        QVERIFY(dialogs->done());
        QCOMPARE(boxes->last().icon, MessageBox::Icon::Error);
        QVERIFY2(boxes->last().text.contains(QStringLiteral("remark")),
                 qPrintable(boxes->last().text));
        // The table is renamed back so the save and the checks below can read it.
        store->exec(QStringLiteral("alter table remark_away rename to remark"));

        // Selection, text and tip are as before the move; the save writes student 2's row only,
        // and the rows of 1, 3 and the other class keep their comments.
        QCOMPARE(context.selection->current().StudentId, 2);
        QCOMPARE(context.selection->current().ClassId, 1);
        QCOMPARE(text(), shown);
        QCOMPARE(tip(), QStringLiteral("学生2〖2〗"));
        child<QAction>(window, "BitBtn_save")->trigger();
        QCOMPARE(boxes->last().text, kSaved);
        QCOMPARE(FromGbk(store->remark(1, 2)), QStringLiteral("评语2 edited\r\n"));
        for (int id : {1, 3})
            QCOMPARE(FromGbk(store->remark(1, id)), QStringLiteral("评语%1").arg(id));
        QCOMPARE(FromGbk(store->remark(2, 7)), QStringLiteral("别班评语"));
    }

    void studentNumberZeroIsStoredButNotCurrent()
    {
        store->addClass(1, QStringLiteral("一班"), 2024, 1, QStringLiteral("甲"));
        store->addStudent(1, 1, QStringLiteral("某"));
        open();
        chooseClass(QStringLiteral("2024年度 上学期 一班"));
        // One run of the dialog adds a student with number 0 and then closes with Cancel.
        script([](QDialog *d) {
            auto *dialog = qobject_cast<TForm_bjgl_addstudent *>(d);
            child<QLineEdit>(dialog, "edtName")->setText(QStringLiteral("零号"));
            child<QLineEdit>(dialog, "edtID")->setText(QStringLiteral("0"));
            child<QPushButton>(dialog, "btnOK")->click();
            child<QPushButton>(dialog, "btnCancel")->click();
            return int(QDialog::Rejected);
        });
        child<QAction>(window, "m_bjgl_addstudent")->trigger();
        QCOMPARE(store->value(QStringLiteral("select name from student where id=0")).toString(),
                 QStringLiteral("零号"));
        // Number 0 is stored yet the editor stays read-only and saving off, so a save reached past
        // the disabled action says 请先选择一名学生.
        QCOMPARE(context.selection->current().StudentId, 0);
        QVERIFY(child<TRichEdit>(window, "RTFPY")->isReadOnly());
        QVERIFY(!child<QAction>(window, "BitBtn_save")->isEnabled());
        Q_EMIT child<QAction>(window, "BitBtn_save")->triggered();
        QCOMPARE(boxes->last().text, QStringLiteral("请先选择一名学生"));
    }

    void damagedCommentLoadsAndCanBeSaved()
    {
        store->addClass(1, QStringLiteral("一班"), 2024, 1, QStringLiteral("甲"));
        store->addStudent(1, 1, QStringLiteral("某"));
        // RTF cut off inside a group and in the middle of an escape; its readable part loads and a
        // save writes RTF that ReadRtf accepts.
        store->addRemark(1, 1, QByteArray("{\\rtf1\\ansi readable part{\\b bold \\'c0"));
        context.options.PureTextOnly = false;
        open();
        chooseClass(QStringLiteral("2024年度 上学期 一班"));
        QVERIFY(text().contains(QStringLiteral("readable part")));
        type(QStringLiteral(" more"));
        child<QAction>(window, "BitBtn_save")->trigger();
        QCOMPARE(boxes->last().text, kSaved);
        QTextDocument stored;
        QVERIFY(ReadRtf(store->remark(1, 1), &stored));
        QVERIFY(stored.toPlainText().contains(QStringLiteral("more")));
    }

    void failedSaveKeepsTheEdits_data()
    {
        QTest::addColumn<bool>("rowExists");
        QTest::newRow("insert refused") << false;
        QTest::newRow("update refused") << true;
    }
    void failedSaveKeepsTheEdits()
    {
        QFETCH(bool, rowExists);
        store->addClass(1, QStringLiteral("一班"), 2024, 1, QStringLiteral("甲"));
        store->addStudent(1, 1, QStringLiteral("某"));
        store->addStudent(1, 2, QStringLiteral("乙某"));
        if (rowExists)
            store->addRemark(1, 1, ToGbk(QStringLiteral("旧")));
        // refuse makes the given statement on remark fail with "refused by test": insert when the
        // student has no row yet, update when one exists.
        store->refuse(rowExists ? QStringLiteral("update") : QStringLiteral("insert"),
                      QStringLiteral("remark"));
        open();
        chooseClass(QStringLiteral("2024年度 上学期 一班"));
        type(QStringLiteral("keep me"));
        const QString typed = text();
        child<QAction>(window, "BitBtn_save")->trigger();
        QCOMPARE(boxes->last().caption, QStringLiteral("错误"));
        QCOMPARE(boxes->last().icon, MessageBox::Icon::Error);
        // The box text starts with 保存失败！ and the error message; text and modified flag stay, no
        // transaction is left open, and the stored row keeps its old bytes or stays absent.
        QVERIFY(boxes->last().text.startsWith(QStringLiteral("保存失败！\n\r错误信息：\n\r")));
        QVERIFY(boxes->last().text.contains(QStringLiteral("refused by test")));
        QCOMPARE(text(), typed);
        QVERIFY(child<TRichEdit>(window, "RTFPY")->modified());
        QVERIFY(!store->data().Conn.inTransaction());
        QCOMPARE(store->remark(1, 1), rowExists ? ToGbk(QStringLiteral("旧")) : QByteArray());

        // Yes in the prompt with a failing save: the failure is shown, the teacher stays.
        boxes->clear();
        // Yes in the prompt with a failing save: two boxes, the prompt then the failure, and the
        // student stays number 1.
        boxes->answer(Result::Yes);
        child<QAction>(window, "m_select_next")->trigger();
        QCOMPARE(boxes->count(), 2);
        QVERIFY(boxes->texts().at(1).startsWith(QStringLiteral("保存失败！")));
        QCOMPARE(context.selection->current().StudentId, 1);
        QCOMPARE(text(), typed);
    }

    void studentRemovedBehindTheWindowsBack()
    {
        fourStudents();
        open();
        chooseClass(QStringLiteral("2024年度 上学期 三(2)班")); // 李四(2)
        type(QStringLiteral("draft"));
        // Number 2 is removed under the window, so its save fails and no comment row appears.
        store->exec(QStringLiteral("delete from student where id=2"));
        child<QAction>(window, "BitBtn_save")->trigger();
        QVERIFY(boxes->last().text.startsWith(QStringLiteral("保存失败！")));
        QVERIFY(child<TRichEdit>(window, "RTFPY")->modified());
        QCOMPARE(store->value(QStringLiteral("select count(*) from remark")).toInt(), 0);
        // The next step still finds the neighbour of the name that is gone.
        boxes->clear();
        boxes->answer(Result::No);
        child<QAction>(window, "m_select_next")->trigger();
        // Stepping from the name 李四, which is gone as number 2, still reaches 李四(4).
        QCOMPARE(context.selection->current().StudentId, 4);
        // Renamed meanwhile: stepping goes on from the name the window knows.
        store->exec(QStringLiteral("update student set name='阿' where id=1"));
        child<QAction>(window, "m_select_next")->trigger();
        QCOMPARE(context.selection->current().StudentId, 3);
    }

    void studentInformationSaveReachesTheMainWindow_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("id");
        // Both rows change the current student's comment in the information window; the first also
        // changes name and number.
        QTest::newRow("renamed and renumbered") << QStringLiteral("李思") << 9;
        // Name and number as they were: the comment alone must still reach the main window.
        QTest::newRow("comment only") << QStringLiteral("李四") << 2;
    }

    void studentInformationSaveReachesTheMainWindow()
    {
        QFETCH(QString, name);
        QFETCH(int, id);
        fourStudents();
        open();
        chooseClass(QStringLiteral("2024年度 上学期 三(2)班"));
        QCOMPARE(context.selection->current().StudentId, 2);
        type(QStringLiteral("draft"));
        // The main comment is settled first; then the current student is renamed, renumbered
        // and given a comment in the information window.
        boxes->answer(Result::No);
        script([name, id](QDialog *d) {
            auto *dialog = qobject_cast<TForm_bjgl_xsgl *>(d);
            if (!dialog)
                qFatal("expected the student information window");
            dialog->show();
            child<QLineEdit>(dialog, "edtName")->setText(name);
            child<QLineEdit>(dialog, "edtID")->setText(QString::number(id));
            child<TRichEdit>(dialog, "RTFPY")->setPlainText(QStringLiteral("信息窗口里写的评语。"));
            child<QPushButton>(dialog, "btnSave")->click();
            child<QPushButton>(dialog, "btnClose")->click();
            return int(QDialog::Rejected);
        });
        child<QAction>(window, "Btnxsgl")->trigger();
        QCOMPARE(boxes->texts().first(), kPrompt);
        // After the dialog's save, the main window shows the new number, name and comment,
        // unmodified; both rows then step next to 李四 number 4.
        QCOMPARE(context.selection->current().StudentId, id);
        QCOMPARE(tip(), name + QStringLiteral("〖%1〗").arg(id));
        QCOMPARE(text(), QStringLiteral("信息窗口里写的评语。"));
        QVERIFY(!child<TRichEdit>(window, "RTFPY")->modified());
        child<QAction>(window, "m_select_next")->trigger();
        QCOMPARE(context.selection->current().StudentName, QStringLiteral("李四"));
        QCOMPARE(context.selection->current().StudentId, 4);
    }

    void upgradeWizardLeavesTheCurrentClass()
    {
        fourStudents();
        open();
        chooseClass(QStringLiteral("2024年度 上学期 三(2)班"));
        script([](QDialog *d) {
            auto *wizard = qobject_cast<TPagesDlg *>(d);
            if (!wizard)
                qFatal("expected the upgrade wizard");
            child<QPushButton>(wizard, "BitBtn_next")->click();
            // Next, the second term entry, next again, then the upgrade; the wizard's own result
            // is returned.
            child<QComboBox>(wizard, "ComboBox_term_new")->setCurrentIndex(1);
            child<QPushButton>(wizard, "BitBtn_next")->click();
            child<QPushButton>(wizard, "BitBtn_upgrade")->click();
            return wizard->result();
        });
        boxes->answer(Result::Ok);
        child<QAction>(window, "m_bjgl_upgrade")->trigger();
        QCOMPARE(boxes->last().text, QStringLiteral("班级升级成功！"));
        // The four students are copied into class 2 while the current class stays 1.
        QCOMPARE(store->count(QStringLiteral("select * from student where classid=2")), 4);
        QCOMPARE(context.selection->current().ClassId, 1);
    }

    void refreshAsks()
    {
        store->addClass(1, QStringLiteral("一班"), 2024, 1, QStringLiteral("甲"));
        store->addStudent(1, 1, QStringLiteral("某"));
        store->addRemark(1, 1, ToGbk(QStringLiteral("原文")));
        open();
        chooseClass(QStringLiteral("2024年度 上学期 一班"));
        type(QStringLiteral("new"));
        // The refresh question has Cancel as default; Cancel keeps the typed text, Ok reloads the
        // stored 原文 unmodified.
        boxes->answer(Result::Cancel);
        child<QAction>(window, "BitBtn_refresh")->trigger();
        QCOMPARE(boxes->last().defaultButton, Result::Cancel);
        QVERIFY(text().contains(QStringLiteral("new")));
        boxes->answer(Result::Ok);
        child<QAction>(window, "BitBtn_refresh")->trigger();
        QCOMPARE(text(), QStringLiteral("原文"));
        QVERIFY(!child<TRichEdit>(window, "RTFPY")->modified());
    }

    void earlierCommentsAfterTheClassWasCopied_data()
    {
        QTest::addColumn<int>("identify");
        QTest::addColumn<QString>("expected");
        // By number, comments of number 5 from other classes are listed besides the current class,
        // even under another name; by name, only 周一's comment from class 1.
        QTest::newRow("by number")
            << 0
            << QStringLiteral("1、   2022年度 下学期 二(2)班\n旧评语甲\n二十三学期\n"
                              "3、   2023年度 上学期 三(2)班\n同号的另一名学生");
        QTest::newRow("by name") << 1 << QStringLiteral("1、   2022年度 下学期 二(2)班\n旧评语甲");
    }
    void earlierCommentsAfterTheClassWasCopied()
    {
        QFETCH(int, identify);
        QFETCH(QString, expected);
        context.options.thewaytoidentifystudent = identify;
        store->addClass(1, QStringLiteral("二(2)班"), 2022, 2, QStringLiteral("甲"));
        store->addClass(2, QStringLiteral("三(2)班"), 2023, 1, QStringLiteral("乙"));
        store->addClass(3, QStringLiteral("怪班"), 2022, 3, QStringLiteral("丙"));
        store->addClass(4, QStringLiteral("三(2)班"), 2024, 1, QStringLiteral("甲"));
        store->addStudent(1, 5, QStringLiteral("周一"));
        store->addStudent(2, 5, QStringLiteral("别人"));
        store->addStudent(3, 5, QStringLiteral("别人"));
        store->addStudent(4, 5, QStringLiteral("周一"));
        store->addRemark(1, 5,
                         QByteArray("{\\rtf1\\ansi\\ansicpg936 \\'be\\'c9\\'c6\\'c0\\'d3\\'ef"
                                    "\\'bc\\'d7\\par}"));
        store->addRemark(3, 5, ToGbk(QStringLiteral("二十三学期")));
        store->addRemark(2, 5, ToGbk(QStringLiteral("同号的另一名学生")));
        store->addRemark(4, 5, ToGbk(QStringLiteral("本学期")));
        // Mode 1 shows the earlier comments in RTFOldPY; the current class's own comment stays in
        // the editor only.
        context.options.examplemode = 1;
        open();
        chooseClass(QStringLiteral("2024年度 上学期 三(2)班"));
        QCOMPARE(child<TRichEdit>(window, "RTFOldPY")->toPlainText(), expected);
        QCOMPARE(text(), QStringLiteral("本学期"));
    }

    // With no student current, no one's earlier comments are shown.
    void noStudentStateShowsNoEarlierComments()
    {
        store->addClass(1, QStringLiteral("旧班"), 2023, 2, QStringLiteral("甲"));
        store->addClass(2, QStringLiteral("新班"), 2024, 1, QStringLiteral("甲"));
        store->addClass(3, QStringLiteral("空班"), 2024, 1, QStringLiteral("乙"));
        store->addStudent(1, 1, QStringLiteral("某"));
        store->addStudent(2, 1, QStringLiteral("某"));
        store->addRemark(1, 1, ToGbk(QStringLiteral("去年的评语")));
        open();
        chooseClass(QStringLiteral("2024年度 上学期 新班"));
        QVERIFY(child<TRichEdit>(window, "RTFOldPY")
                    ->toPlainText()
                    .contains(QStringLiteral("去年的评语")));
        // Choosing the empty class clears the earlier comments; back in 新班 they show again.
        chooseClass(QStringLiteral("2024年度 上学期 空班"));
        QVERIFY(child<TRichEdit>(window, "RTFOldPY")->toPlainText().isEmpty());

        chooseClass(QStringLiteral("2024年度 上学期 新班"));
        QVERIFY(!child<TRichEdit>(window, "RTFOldPY")->toPlainText().isEmpty());
        boxes->answer(Result::Ok);
        // Removing 新班's only student, Ok to the question, leaves -1 and clears the earlier
        // comments too.
        child<QAction>(window, "Btndelete")->trigger();
        QCOMPARE(context.selection->current().StudentId, -1);
        QVERIFY(child<TRichEdit>(window, "RTFOldPY")->toPlainText().isEmpty());
    }

    void examplesWithoutBlankLinesAndNoCopying()
    {
        context.options.examplemode = 1;
        open();
        // Each example is headed by its number, and the blank and whitespace-only lines are gone;
        // the add button is visible.
        QCOMPARE(child<TRichEdit>(window, "RTF0")->toPlainText(),
                 QStringLiteral(
                     "1、   \n第一段优生评语。\n　　两个全角空格留下。\n2、   \n第二段优生评语。"));
        QCOMPARE(child<TRichEdit>(window, "RTF2")->toPlainText(),
                 QStringLiteral("1、   \n后进生评语。"));
        QVERIFY(child<QWidget>(window, "PanelAddSelText")->isVisible());

        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        QApplication::clipboard()->setText(QStringLiteral("before"));
        child<TRichEdit>(window, "RTF0")->setFocus();
        child<TRichEdit>(window, "RTF0")->selectAll();
        QTest::keyClick(child<TRichEdit>(window, "RTF0"), Qt::Key_C, Qt::ControlModifier);
        // Ctrl+C in a viewer copies nothing, and the clipboard ends empty rather than keeping
        // "before".
        QVERIFY(QApplication::clipboard()->text().isEmpty());
        // The window's own shortcuts still work while a viewer has the focus.
        for (const auto &[action, key] :
             {std::pair{child<QAction>(window, "m_file_search"), Qt::Key_F},
              std::pair{child<QAction>(window, "m_help_help"), Qt::Key_H}}) {
            // Each opens a window of its own: the main window is made active again first.
            window->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(window.get()));
            child<TRichEdit>(window, "RTF0")->setFocus();
            QSignalSpy triggered(action, &QAction::triggered);
            QTest::keyClick(child<TRichEdit>(window, "RTF0"), key, Qt::ControlModifier);
            QCOMPARE(triggered.count(), 1);
        }
        // The earlier comments copy as usual.
        child<TRichEdit>(window, "RTFOldPY")->setPlainText(QStringLiteral("copy this"));
        child<TRichEdit>(window, "RTFOldPY")->selectAll();
        QTest::keyClick(child<TRichEdit>(window, "RTFOldPY"), Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("copy this"));
    }

    void addSelectedLimits()
    {
        store->addClass(1, QStringLiteral("一班"), 2024, 1, QStringLiteral("甲"));
        store->addStudent(1, 1, QStringLiteral("某"));
        context.options.examplemode = 1;
        open();
        // Before a class is chosen, the add button raises 请先选择一名学生！.
        child<QPushButton>(window, "BtnAddSelText")->click();
        QCOMPARE(boxes->last().text, QStringLiteral("请先选择一名学生！"));

        chooseClass(QStringLiteral("2024年度 上学期 一班"));
        // Page 1 holds RTF0 and page 3 RTF2, as their use here shows.
        child<QTabWidget>(window, "pcExample")->setCurrentIndex(1);
        TRichEdit *viewer = child<TRichEdit>(window, "RTF0");
        auto selectChars = [viewer](int n) {
            viewer->setPlainText(QString(n, QChar(0x4E00)));
            QTextCursor c(viewer->document());
            c.setPosition(n, QTextCursor::KeepAnchor);
            viewer->setTextCursor(c);
        };
        auto fill = [this](int n) {
            child<TRichEdit>(window, "RTFPY")->setPlainText(QString(n, QLatin1Char('a')));
            child<TRichEdit>(window, "RTFPY")->moveCursor(QTextCursor::End);
        };

        // Three characters added to 700 make 703 and pass; with 701 already there the add is
        // refused with 无法复制.
        selectChars(3);
        fill(700);
        boxes->clear();
        child<QPushButton>(window, "BtnAddSelText")->click();
        QCOMPARE(boxes->count(), 0);
        QCOMPARE(text().length(), 703);

        fill(701);
        child<QPushButton>(window, "BtnAddSelText")->click();
        QCOMPARE(boxes->last().text, QStringLiteral("评语中已有太多的文本！"));
        QCOMPARE(boxes->last().caption, QStringLiteral("无法复制"));
        QCOMPARE(text().length(), 701);

        fill(0);
        // 360 selected characters pass, 361 are refused with 所选字数过多！ and nothing is added.
        selectChars(360);
        boxes->clear();
        child<QPushButton>(window, "BtnAddSelText")->click();
        QCOMPARE(boxes->count(), 0);
        QCOMPARE(text(), QString(360, QChar(0x4E00)));
        selectChars(361);
        child<QPushButton>(window, "BtnAddSelText")->click();
        QCOMPARE(boxes->last().text, QStringLiteral("所选字数过多！"));
        QCOMPARE(text().length(), 360);

        // The popup item does the same, from the page shown.
        child<QTabWidget>(window, "pcExample")->setCurrentIndex(3);
        child<TRichEdit>(window, "RTF2")->selectAll();
        fill(0);
        window->findChild<QAction *>(QStringLiteral("PMAddItem"))->trigger();
        QCOMPARE(text(), QStringLiteral("1、   \n后进生评语。"));
    }

    // Writing without the mouse: a category by its number, Down and Enter (or Space) put the
    // sentence in whatever the click setting says, the tree keeps the keys, the status bar
    // names what went in; Ctrl+0 and F12 go back to the comment, Ctrl+S saves.
    void keyboardWritesAComment()
    {
        // Two more rows for tvClass, numbered 101 and 102, written through the library connection
        // before open so the panels load them.
        int id = 100;
        for (const char *text : {"上课专心听讲。", "上课积极发言。"}) {
            Query query(&store->data().ADOConn);
            query.setSql(QStringLiteral("insert into remark_library(pyid,lx,remark,fl) "
                                        "values(?,0,?,1)"));
            query.bind(++id).bind(QString::fromUtf8(text));
            query.execute();
        }
        fourStudents();
        context.options.wordselectmode = 1; // double-click mode: the keys insert all the same
        open();
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        chooseClass(QStringLiteral("2024年度 上学期 三(2)班"));
        QCOMPARE(context.selection->current().StudentId, 2);

        auto key = [](int k, Qt::KeyboardModifiers mods = {}) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key(k), mods);
        };
        // Ctrl+2 shows tvClass and focuses it; Down then Return inserts the current node even in
        // double-click mode and names it in the status panel, the focus staying in the tree.
        key(Qt::Key_2, Qt::ControlModifier);
        QCOMPARE(child<QTabWidget>(window, "pcWord")->currentWidget(),
                 child<QTreeWidget>(window, "tvClass"));
        QCOMPARE(QApplication::focusWidget(), child<QTreeWidget>(window, "tvClass"));
        key(Qt::Key_Down);
        key(Qt::Key_Return);
        const QString first = child<QTreeWidget>(window, "tvClass")->currentItem()->text(0);
        QCOMPARE(text(), first);
        QCOMPARE(child<QLabel>(window, "PanelInfo")->text(), QStringLiteral("已添加：") + first);
        QCOMPARE(QApplication::focusWidget(), child<QTreeWidget>(window, "tvClass"));
        QCOMPARE(child<QTreeWidget>(window, "tvClass")
                     ->indexOfTopLevelItem(child<QTreeWidget>(window, "tvClass")->currentItem()),
                 1);
        // Up then Space inserts the node above, so the comment holds two different sentences.
        key(Qt::Key_Up);
        key(Qt::Key_Space);
        const QString second = child<QTreeWidget>(window, "tvClass")->currentItem()->text(0);
        QVERIFY(second != first);
        QCOMPARE(text(), first + second);

        // The ninth category, from the examples: the key brings the sentences back.
        key(Qt::Key_E, Qt::ControlModifier);
        QVERIFY(child<QTabWidget>(window, "pcExample")->isVisible());
        QVERIFY(!child<QTabWidget>(window, "pcWord")->isVisible());
        key(Qt::Key_9, Qt::ControlModifier);
        QVERIFY(child<QTabWidget>(window, "pcWord")->isVisible());
        QCOMPARE(QApplication::focusWidget(), child<QTreeWidget>(window, "tvHope"));
        key(Qt::Key_Enter, Qt::KeypadModifier);
        QCOMPARE(text(), first + second + QStringLiteral("希望你更加努力。"));

        // Ctrl+0 and F12 return to the editor, Ctrl+1 goes to tvGeneral; Ctrl+S then stores the
        // text with \r\n after it.
        key(Qt::Key_0, Qt::ControlModifier);
        QCOMPARE(QApplication::focusWidget(), child<TRichEdit>(window, "RTFPY"));
        key(Qt::Key_1, Qt::ControlModifier);
        QCOMPARE(QApplication::focusWidget(), child<QTreeWidget>(window, "tvGeneral"));
        key(Qt::Key_F12);
        QCOMPARE(QApplication::focusWidget(), child<TRichEdit>(window, "RTFPY"));
        key(Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(boxes->texts(), QStringList{kSaved});
        QCOMPARE(FromGbk(store->remark(1, 2)), text() + QStringLiteral("\r\n"));

        // The menu shows the keys: nine categories and the way back.
        QCOMPARE(child<QAction>(window, "m_select_mode")->shortcut(),
                 QKeySequence(Qt::CTRL | Qt::Key_E));
        // The category menu has nine items, the second being Ctrl+2 labelled 上课(&2).
        auto *categories = window->findChild<QMenu *>(QStringLiteral("m_select_category"));
        QVERIFY(categories);
        QCOMPARE(categories->actions().size(), 9);
        QCOMPARE(categories->actions().at(1)->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_2));
        QCOMPARE(categories->actions().at(1)->text(), QStringLiteral("上课(&2)"));
    }

    // Keys in a tree with nobody to write for insert nothing and say why.
    void keyboardWithoutAStudent()
    {
        open();
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        // Ctrl+1 reaches tvGeneral with no class; Return inserts nothing and the status panel says
        // 请先选择一名学生.
        QTest::keyClick(window.get(), Qt::Key_1, Qt::ControlModifier);
        QCOMPARE(QApplication::focusWidget(), child<QTreeWidget>(window, "tvGeneral"));
        QTest::keyClick(child<QTreeWidget>(window, "tvGeneral"), Qt::Key_Return);
        QVERIFY(text().isEmpty());
        QCOMPARE(child<QLabel>(window, "PanelInfo")->text(), QStringLiteral("请先选择一名学生"));
    }

    // With the save messages switched off, a save says so in the status bar: no box to dismiss.
    void saveWithoutTheMessageBox()
    {
        fourStudents();
        // With save messages off, no box is raised; the status panel names the saved student
        // instead.
        context.options.ShowSaveMessages = 0;
        open();
        chooseClass(QStringLiteral("2024年度 上学期 三(2)班"));
        type(QStringLiteral("abc"));
        child<QAction>(window, "BitBtn_save")->trigger();
        QCOMPARE(boxes->count(), 0);
        QCOMPARE(child<QLabel>(window, "PanelInfo")->text(), QStringLiteral("保存成功！（李四）"));
        QCOMPARE(store->remark(1, 2), QByteArray("abc\r\n"));
        QVERIFY(!child<TRichEdit>(window, "RTFPY")->modified());
    }

    void tabChangeFocusesTheTreeOnlyAfterStartup()
    {
        open();
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        // Before startup completes, a page change leaves the focus in the editor; after, page 4's
        // tree tvClassWork takes it.
        context.general.StartupComplete = false;
        child<TRichEdit>(window, "RTFPY")->setFocus();
        child<QTabWidget>(window, "pcWord")->setCurrentIndex(3);
        QVERIFY(!child<QTreeWidget>(window, "tvStudy")->hasFocus());
        context.general.StartupComplete = true;
        child<QTabWidget>(window, "pcWord")->setCurrentIndex(4);
        QVERIFY(child<QTreeWidget>(window, "tvClassWork")->hasFocus());
        // Focus chooses no sentence: no node shows the selected image.
        child<QTabWidget>(window, "pcWord")
            ->setCurrentWidget(child<QTreeWidget>(window, "tvGeneral"));
        QVERIFY(child<QTreeWidget>(window, "tvGeneral")->hasFocus());
        // Focus alone chooses no sentence: no node of tvGeneral shows image 3.
        for (int i = 0; i < child<QTreeWidget>(window, "tvGeneral")->topLevelItemCount(); ++i)
            QVERIFY(toneOf(child<QTreeWidget>(window, "tvGeneral")->topLevelItem(i)) !=
                    QStringLiteral("3"));
    }

    // A teacher with an empty py.dat: a class, forty students and their comments, with only
    // the program's own windows.
    void fromAnEmptyStoreToFortyComments()
    {
        open();
        // The empty editor says what to do first.
        QVERIFY(child<TRichEdit>(window, "RTFPY")
                    ->placeholderText()
                    .contains(QStringLiteral("“添加班级(N)”")));
        QVERIFY(child<TRichEdit>(window, "RTFPY")
                    ->placeholderText()
                    .contains(QStringLiteral("导入学生名单")));
        // Term entry 1 makes the class 下学期, as the picker label later shows; the new class becomes
        // current with no student.
        script([](QDialog *d) {
            auto *dialog = qobject_cast<TForm_bjgl_tjbj *>(d);
            child<QLineEdit>(dialog, "edtClassName")->setText(QStringLiteral("四(1)班"));
            child<QSpinBox>(dialog, "edtYear")->setValue(2025);
            child<QComboBox>(dialog, "cbTerm")->setCurrentIndex(1);
            child<QLineEdit>(dialog, "edtTeacher")->setText(QStringLiteral("林老师"));
            child<QPushButton>(dialog, "BitBtn_ok")->click();
            return dialog->result();
        });
        child<QAction>(window, "m_bjgl_add")->trigger();
        QCOMPARE(boxes->last().text, QStringLiteral("创建新班级成功！"));
        // With no class current, the new one is the class to fill.
        QCOMPARE(context.selection->current().ClassId, 1);
        QCOMPARE(context.selection->current().ClassName, QStringLiteral("四(1)班"));
        QCOMPARE(context.selection->current().Teacher, QStringLiteral("林老师"));
        QCOMPARE(tip(), QStringLiteral("请选择一个班级或添加学生"));
        QVERIFY(child<QAction>(window, "Btnadd")->isEnabled());
        QVERIFY(child<TRichEdit>(window, "RTFPY")
                    ->placeholderText()
                    .startsWith(QStringLiteral("本班还没有学生")));

        const QString surnames = QStringLiteral("赵钱孙李周吴郑王冯陈");
        const QString given = QStringLiteral("明红");
        script([&](QDialog *d) {
            auto *dialog = qobject_cast<TForm_bjgl_addstudent *>(d);
            for (int i = 0; i < 40; ++i) {
                // The dialog proposes the next number each time. The name joins surname i%10,
                // given i/20 and 1 or 2 from i/10%2: i=5 gives 吴明1 as number 6, i=15 吴明2, i=25
                // 吴红1.
                if (child<QLineEdit>(dialog, "edtID")->text() != QString::number(i + 1))
                    qFatal("proposed number %s",
                           qPrintable(child<QLineEdit>(dialog, "edtID")->text()));
                child<QLineEdit>(dialog, "edtName")
                    ->setText(QString(surnames.at(i % 10)) + given.at(i / 20) +
                              QString::number(i / 10 % 2 ? 2 : 1));
                child<QPushButton>(dialog, "btnOK")->click();
                // Every student added is current in the window at once.
                if (context.selection->current().StudentId != i + 1)
                    qFatal("student %d not current", i + 1);
            }
            child<QPushButton>(dialog, "btnCancel")->click();
            return int(QDialog::Rejected);
        });
        child<QAction>(window, "Btnadd")->trigger();
        QCOMPARE(store->value(QStringLiteral("select count(*) from student")).toInt(), 40);
        QCOMPARE(context.selection->current().StudentId, 40);
        QVERIFY(child<TRichEdit>(window, "RTFPY")->placeholderText().isEmpty());
        QVERIFY(!child<TRichEdit>(window, "RTFPY")->isReadOnly());
        QVERIFY(child<QAction>(window, "BitBtn_save")->isEnabled());
        QCOMPARE(navState().at(0), QLatin1Char('1'));

        // Write every comment, from the first to the last in name order.
        chooseClass(QStringLiteral("2025年度 下学期 四(1)班"));
        QTreeWidgetItem *sentence = child<QTreeWidget>(window, "tvGeneral")->topLevelItem(0);
        for (int i = 0; i < 40; ++i) {
            child<QAction>(window, "pmInsertStudentName")->trigger();
            clickNode(child<QTreeWidget>(window, "tvGeneral"), sentence);
            child<QAction>(window, "BitBtn_save")->trigger();
            QCOMPARE(boxes->last().text, kSaved);
            if (i < 39)
                child<QAction>(window, "m_select_next")->trigger();
        }
        QVERIFY(!child<QAction>(window, "m_select_next")->isEnabled());
        QCOMPARE(store->value(QStringLiteral("select count(*) from remark")).toInt(), 40);
        // Plain-text mode, the default: the comment is stored as its text.
        QVERIFY(FromGbk(store->remark(1, 6))
                    .startsWith(QStringLiteral("吴明1同学：\r\n") + sentence->text(0)));

        // A class added while one is current leaves the work where it is.
        const qint32 current = context.selection->current().StudentId;
        // Only name and teacher are filled; with a student current, the new class does not take
        // the selection.
        script([](QDialog *d) {
            auto *dialog = qobject_cast<TForm_bjgl_tjbj *>(d);
            child<QLineEdit>(dialog, "edtClassName")->setText(QStringLiteral("四(2)班"));
            child<QLineEdit>(dialog, "edtTeacher")->setText(QStringLiteral("林老师"));
            child<QPushButton>(dialog, "BitBtn_ok")->click();
            return dialog->result();
        });
        child<QAction>(window, "m_bjgl_add")->trigger();
        QCOMPARE(context.selection->current().ClassId, 1);
        QCOMPARE(context.selection->current().StudentId, current);
    }

    void classMaintenanceRenameReachesTheCaption()
    {
        fourStudents();
        open();
        chooseClass(QStringLiteral("2024年度 上学期 三(2)班"));
        script([](QDialog *d) {
            // The first class node is renamed and saved, and the window's title takes the new
            // name.
            auto *dialog = qobject_cast<TForm_bjgl_delete_edit *>(d);
            child<QTreeWidget>(dialog, "tvClass")
                ->setCurrentItem(child<QTreeWidget>(dialog, "tvClass")->topLevelItem(0));
            child<QLineEdit>(dialog, "edtClassName")->setText(QStringLiteral("三(5)班"));
            child<QPushButton>(dialog, "btnSave")->click();
            return int(QDialog::Accepted);
        });
        child<QAction>(window, "m_bjgl_delete")->trigger();
        QCOMPARE(window->windowTitle(),
                 QStringLiteral("Tavorin 7.0 【三(5)班   2024年度 上学期】"));
    }

    void removingStudentsDownToNone()
    {
        fourStudents();
        open();
        chooseClass(QStringLiteral("2024年度 上学期 三(2)班"));
        child<QAction>(window, "m_select_next")->trigger(); // 李四(4)
        // From 李四(4) the previous, 李四(2), becomes current; then the next, 王五(1), then 张三(3), and
        // at last no student, -1.
        const QList<int> expected = {2, 1, 3, -1}; // previous first, then the next, then none
        for (int id : expected) {
            boxes->answer(Result::Ok);
            child<QAction>(window, "Btndelete")->trigger();
            QCOMPARE(context.selection->current().StudentId, id);
        }
        QCOMPARE(tip(), QStringLiteral("请选择一个班级或添加学生"));
        QVERIFY(child<TRichEdit>(window, "RTFPY")->isReadOnly());
        QVERIFY(!child<QAction>(window, "Btndelete")->isEnabled());
        QVERIFY(child<QAction>(window, "Btnadd")->isEnabled());
        QVERIFY(!child<QAction>(window, "BitBtn_save")->isEnabled());
        QCOMPARE(store->value(QStringLiteral("select count(*) from student")).toInt(), 0);
    }
};

// QTEST_MAIN builds the application the widgets need and runs each private slot as a test, init
// before and cleanup after each.
QTEST_MAIN(TestNavigation)
#include "tst_navigation.moc"
