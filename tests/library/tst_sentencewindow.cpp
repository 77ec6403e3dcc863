/*
 * Drives the sentence library window TForm_xtwh_pykwh against a LibraryFixture holding sentences
 * in several categories, checking the tree, the one-line editor, the message boxes and the
 * remark_library rows. Edits stay in the window until Save, which asks first and then rewrites the
 * whole category, renumbering pyid in display order; a refused insert also rolls back the delete
 * of the same save. SentenceWindowMemory is handed to every window and keeps the chosen category.
 * importFile and exportTo swap DialogService's file dialogs for handlers that return a given path
 * and record the folder each dialog was offered.
 */
#include "contextfixture.h"
#include "controls.h"
#include "librarywidgets.h"
#include "mainform.h"
#include "outputfolder.h"
#include "safefile.h"
#include "sentencefile.h"
#include "sentencemaintenanceform.h"
#include "stringhelpers.h"
#include "windowfixture.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <cerrno>

using namespace tav;
using tav::test::child;
using test::LibraryFixture;
using Icon = MessageBox::Icon;
using Result = MessageBox::Result;

namespace {

// Category 0 holds three sentences stored out of display order; 1, 7 and 8 a few more.
LibraryContent Library()
{
    // Each entry is category, tone, pyid and text, matching the fl, lx and pyid columns read back
    // by the tests.
    LibraryContent lib;
    // Category 0's pyids 5, 9 and 12 put 乙句 first by id, unlike the display order in Shown.
    // Category 7 holds tones 0 and 1 and category 8 tone 2, so the fixed display tones of those
    // categories show up.
    lib.sentences = {{0, 1, 5, QStringLiteral("乙句")},   {0, 0, 9, QStringLiteral("甲句")},
                     {0, 2, 12, QStringLiteral("丙句")},  {1, 0, 1, QStringLiteral("其他类别")},
                     {7, 0, 1, QStringLiteral("问题一")}, {7, 1, 2, QStringLiteral("问题二")},
                     {8, 2, 1, QStringLiteral("希望一")}};
    // A single example row so the example table is not empty.
    lib.examples = {{1, 0, QStringLiteral("范例"), QDateTime(QDate(2020, 1, 1), QTime(8, 0))}};
    return lib;
}

// Category 0's labels as opened, which differ from pyid order.
const QStringList Shown{QStringLiteral("甲句"), QStringLiteral("乙句"), QStringLiteral("丙句")};

// Five GBK lines: a plain line, a blank-indented comment line starting with '*', an empty line, a
// tab-indented line and one with ASCII quotes. Importing it yields 甲, 乙 and “好”的: the comment and
// empty lines are skipped, indentation is dropped and the quotes become curly ones.
QByteArray FiveLines()
{
    return ToGbk(QStringLiteral("甲\r\n *说明\r\n\r\n\t乙\r\n'好'的"));
}

} // namespace

class TestSentenceWindow : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<LibraryFixture> fx;
    // Passed into each window and checked through memory.Category to see which category the window
    // kept.
    SentenceWindowMemory memory;
    // Not const: keysOfTheButtons turns save messages off while a window is open and the window
    // follows the change.
    Tuseroptions options;
    std::unique_ptr<TForm_xtwh_pykwh> window;

    TForm_xtwh_pykwh *open()
    {
        window = std::make_unique<TForm_xtwh_pykwh>(fx->store->data(), memory, TMyTheme(), options);
        window->show();
        return window.get();
    }

    // pyid order; after a save renumbers the category, this matches the display order.
    QStringList stored(int category)
    {
        return fx->column(
            QStringLiteral("select remark from remark_library where fl=? order by pyid"),
            {category});
    }

    // Appends at the end as typing would; the current node echoes the text and the window becomes
    // modified.
    void type(const QString &text)
    {
        child<QPlainTextEdit>(window, "Edit_py")->moveCursor(QTextCursor::End);
        child<QPlainTextEdit>(window, "Edit_py")->insertPlainText(text);
    }

    void select(int row)
    {
        child<QTreeWidget>(window, "tvPY")
            ->setCurrentItem(child<QTreeWidget>(window, "tvPY")->topLevelItem(row));
    }

    // The Save button, its question answered with OK.
    void save()
    {
        // Save asks for confirmation first, so OK is queued before the click.
        fx->boxes.answer(Result::Ok);
        child<QPushButton>(window, "BitBtn_save")->click();
    }

    // Writes the bytes into the fixture's home folder and returns the full path for the import
    // dialog.
    QString writeFile(const QString &name, const QByteArray &bytes)
    {
        fx->store->home.write(name, bytes);
        return fx->store->home.file(name);
    }

    // Lets tests check which folder each file dialog was opened on.
    QString dialogDir; // where the last file dialog opened

    void importFile(const QString &path)
    {
        // The handler stands in for the open dialog: it records the offered folder and returns the
        // path.
        DialogService::setOpenFileHandler(
            [this, path](QWidget *, const QString &, const QString &dir, const QString &) {
                dialogDir = dir;
                return path;
            });
        child<QPushButton>(window, "BitBtn_input")->click();
    }

    void exportTo(const QString &path)
    {
        DialogService::setSaveFileHandler(
            [this, path](QWidget *, const QString &, const QString &dir, const QString &) {
                dialogDir = dir;
                return path;
            });
        child<QPushButton>(window, "BitBtn_output")->click();
    }

private slots:
    // Memory and options are reset per slot so a category chosen in one slot is not the starting
    // point of the next.
    void init()
    {
        fx = std::make_unique<LibraryFixture>(Library());
        memory = SentenceWindowMemory();
        options = Tuseroptions();
    }
    // The window is destroyed before the fixture it reads from.
    void cleanup()
    {
        window.reset();
        fx.reset();
    }

    void opensFirstCategoryInDisplayOrder()
    {
        open();
        // Nine categories, named from CategoryNames in order.
        QCOMPARE(child<QComboBox>(window, "cbFL")->count(), 9);
        QCOMPARE(child<QComboBox>(window, "cbFL")->itemText(0), CategoryNames[0]);
        QCOMPARE(child<QComboBox>(window, "cbFL")->itemText(8), CategoryNames[8]);
        QCOMPARE(test::Labels(child<QTreeWidget>(window, "tvPY")), Shown);
        QCOMPARE(test::Kinds(child<QTreeWidget>(window, "tvPY")), QStringLiteral("012"));
        QCOMPARE(child<QTreeWidget>(window, "tvPY")->currentItem(),
                 child<QTreeWidget>(window, "tvPY")->topLevelItem(0));
        // The current node shows image 3; the others show their tone's image, so the tone-2 third
        // node shows image 2.
        QCOMPARE(child<QTreeWidget>(window, "tvPY")->topLevelItem(0)->icon(0).cacheKey(),
                 LibraryImage(3).cacheKey());
        QCOMPARE(child<QTreeWidget>(window, "tvPY")->topLevelItem(2)->icon(0).cacheKey(),
                 LibraryImage(2).cacheKey());
        QCOMPARE(child<QPlainTextEdit>(window, "Edit_py")->toPlainText(), QStringLiteral("甲句"));
        QVERIFY(child<QPlainTextEdit>(window, "Edit_py")->isEnabled());
        QVERIFY(!window->Modified());
        QCOMPARE(fx->boxes.count(), 0);

        // The edited node gets its tone image back when the selection moves on.
        select(1);
        QCOMPARE(child<QTreeWidget>(window, "tvPY")->topLevelItem(0)->icon(0).cacheKey(),
                 LibraryImage(0).cacheKey());
        QCOMPARE(child<QPlainTextEdit>(window, "Edit_py")->toPlainText(), QStringLiteral("乙句"));

        QVERIFY(!child<QLabel>(window, "Label3")->isHidden());
        QVERIFY(child<QLabel>(window, "Label2")->isHidden());
        // The banner swaps Label3 and Label2 every 5000 ms.
        QCOMPARE(child<QTimer>(window, "Timer1")->interval(), 5000);
        // Invoking timeout directly stands in for waiting the five seconds.
        QMetaObject::invokeMethod(child<QTimer>(window, "Timer1"),
                                  "timeout"); // the banner timer fires
        QVERIFY(child<QLabel>(window, "Label3")->isHidden());
        QVERIFY(!child<QLabel>(window, "Label2")->isHidden());
        // A second tick turns back to the first label.
        QMetaObject::invokeMethod(child<QTimer>(window, "Timer1"),
                                  "timeout"); // the banner timer fires
        QVERIFY(!child<QLabel>(window, "Label3")->isHidden());
    }

    void emptyCategoryAndMissingDefinition()
    {
        open();
        // Category 2 has no sentences: a tip box, an empty tree, the editor off and Add still
        // enabled.
        child<QComboBox>(window, "cbFL")->setCurrentIndex(2);
        QCOMPARE(fx->boxes.last().text, QStringLiteral("评语库中没有该类型的评语！"));
        QCOMPARE(fx->boxes.last().caption, QStringLiteral("提示"));
        QCOMPARE(child<QTreeWidget>(window, "tvPY")->topLevelItemCount(), 0);
        QVERIFY(!child<QPlainTextEdit>(window, "Edit_py")->isEnabled());
        QVERIFY(child<QPushButton>(window, "BitBtn_add")->isEnabled());
        window.reset();

        // Without category definitions, opening reports an error, lists no categories and disables
        // add, delete and save.
        fx->run(QStringLiteral("delete from remark_type"));
        open();
        QCOMPARE(fx->boxes.last().text, QStringLiteral("评语库定义错误！"));
        QCOMPARE(fx->boxes.last().icon, Icon::Error);
        QCOMPARE(child<QComboBox>(window, "cbFL")->count(), 0);
        for (QPushButton *b :
             {child<QPushButton>(window, "BitBtn_add"), child<QPushButton>(window, "BitBtn_delete"),
              child<QPushButton>(window, "BitBtn_save")})
            QVERIFY(!b->isEnabled());
    }

    // The display rule wins over what is stored, even right after storing another tone.
    void toneOfCategories7And8_data()
    {
        QTest::addColumn<int>("category");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("newTone");
        QTest::newRow("7 always criticism") << 7 << "22" << 0;
        QTest::newRow("8 always praise") << 8 << "0" << 1;
    }

    void toneOfCategories7And8()
    {
        QFETCH(int, category);
        QFETCH(QString, shown);
        QFETCH(int, newTone);
        open();
        child<QComboBox>(window, "cbFL")->setCurrentIndex(category);
        QCOMPARE(test::Kinds(child<QTreeWidget>(window, "tvPY")), shown);
        (newTone == 0 ? child<QAction>(window, "m_raise") : child<QAction>(window, "m_Normal"))
            ->trigger();
        // The node takes the new tone at once; the fixed rule only applies again on reload.
        QCOMPARE(child<QTreeWidget>(window, "tvPY")->currentItem()->data(0, KindRole).toInt(),
                 newTone);
        QVERIFY(window->Modified());
        save();
        // pyid 1 is the first row in both categories and the one current after opening.
        QCOMPARE(fx->column(QStringLiteral("select lx from remark_library where fl=? and pyid=1"),
                            {category}),
                 QStringList{QString::number(newTone)});
        fx->boxes.answer(Result::Ok);
        // Undo all asks, is answered OK and reloads, and the fixed rule wins again over the tone
        // just stored.
        child<QPushButton>(window, "BitBtn_undo")->click();
        QCOMPARE(test::Kinds(child<QTreeWidget>(window, "tvPY")), shown);
    }

    void tonePopupByMouseAndKeyboard()
    {
        open();
        QWidget *viewport = child<QTreeWidget>(window, "tvPY")->viewport();
        const QPoint onThird =
            child<QTreeWidget>(window, "tvPY")
                ->visualItemRect(child<QTreeWidget>(window, "tvPY")->topLevelItem(2))
                .center();
        // A mouse context event on the third row makes it current before the popup shows.
        QContextMenuEvent click(QContextMenuEvent::Mouse, onThird, viewport->mapToGlobal(onThird));
        QApplication::sendEvent(viewport, &click);
        QCOMPARE(child<QTreeWidget>(window, "tvPY")->currentItem(),
                 child<QTreeWidget>(window, "tvPY")->topLevelItem(2));
        QVERIFY(child<QMenu>(window, "pmPyType")->isVisible());
        // Hidden so the open popup does not hold on into the next step.
        child<QMenu>(window, "pmPyType")->hide();

        select(1);
        // A keyboard context event does not move the selection; the popup opens for the current
        // item, row 1.
        QContextMenuEvent key(QContextMenuEvent::Keyboard, QPoint(5, 5),
                              child<QTreeWidget>(window, "tvPY")->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(child<QTreeWidget>(window, "tvPY"), &key);
        QCOMPARE(child<QTreeWidget>(window, "tvPY")->currentItem(),
                 child<QTreeWidget>(window, "tvPY")->topLevelItem(1));
        QVERIFY(child<QMenu>(window, "pmPyType")->isVisible());
        child<QMenu>(window, "pmPyType")->hide();
    }

    void editBoxEchoesIntoTheNode()
    {
        open();
        select(1);
        type(QStringLiteral("，很好"));
        QCOMPARE(child<QTreeWidget>(window, "tvPY")->currentItem()->text(0),
                 QStringLiteral("乙句，很好"));
        QVERIFY(window->Modified());
        // Return inserts no line break, so a sentence stays on one line.
        QTest::keyClick(child<QPlainTextEdit>(window, "Edit_py"), Qt::Key_Return);
        QVERIFY(
            !child<QPlainTextEdit>(window, "Edit_py")->toPlainText().contains(QLatin1Char('\n')));

        // Nothing left but blanks: the node holds the placeholder, and that is what is saved.
        child<QPlainTextEdit>(window, "Edit_py")->setPlainText(QStringLiteral("  "));
        QCOMPARE(child<QTreeWidget>(window, "tvPY")->currentItem()->text(0),
                 QStringLiteral("请输入文字"));
        save();
        QCOMPARE(stored(0), (QStringList{QStringLiteral("甲句"), QStringLiteral("请输入文字"),
                                         QStringLiteral("丙句")}));
    }

    void saveRenumbersTheCategoryOnly()
    {
        open();
        select(1);
        // Deleting the middle sentence makes the next one, 丙句, current.
        child<QPushButton>(window, "BitBtn_delete")->click();
        QCOMPARE(child<QPlainTextEdit>(window, "Edit_py")->toPlainText(), QStringLiteral("丙句"));
        // A new sentence shows the placeholder while its editor is empty.
        child<QPushButton>(window, "BitBtn_add")->click();
        QCOMPARE(child<QTreeWidget>(window, "tvPY")->currentItem()->text(0),
                 QStringLiteral("请输入文字"));
        QVERIFY(child<QPlainTextEdit>(window, "Edit_py")->toPlainText().isEmpty());
        type(QStringLiteral("It's Tom's"));
        child<QAction>(window, "m_down")->trigger();
        select(0);
        // ASCII single quotes alternate opening and closing in order: '''a'b''' after 甲句 becomes
        // 甲句“a”b“, and It's Tom's becomes It“s Tom”s.
        type(QStringLiteral("'a'b'"));
        save();

        // The confirmation and then the success message, nothing else.
        QCOMPARE(fx->boxes.texts(),
                 (QStringList{QStringLiteral("确信要保存吗？"), QStringLiteral("保存成功！")}));
        QVERIFY(window->LibrarySaved());
        QVERIFY(!window->Modified());
        const QStringList expected{QStringLiteral("甲句“a”b“"), QStringLiteral("丙句"),
                                   QStringLiteral("It“s Tom”s")};
        QCOMPARE(stored(0), expected);
        QCOMPARE(test::Labels(child<QTreeWidget>(window, "tvPY")), expected);
        QCOMPARE(child<QPlainTextEdit>(window, "Edit_py")->toPlainText(), expected.first());
        // The save renumbers the category 1, 2, 3 in display order.
        QCOMPARE(fx->column(QStringLiteral("select pyid from remark_library where fl=0 "
                                           "order by pyid")),
                 (QStringList{"1", "2", "3"}));
        QCOMPARE(fx->column(QStringLiteral("select lx from remark_library where fl=0 "
                                           "order by pyid")),
                 (QStringList{"0", "2", "2"}));
        // Other categories are left as they were.
        QCOMPARE(stored(1), QStringList{QStringLiteral("其他类别")});
        QCOMPARE(stored(7).size(), 2);
    }

    // The insert half of the save is refused after the delete half has run.
    void failedSaveKeepsEverything()
    {
        open();
        type(QStringLiteral("改"));
        fx->refuse(QStringLiteral("insert"), QStringLiteral("remark_library"));
        save();
        // The error text begins with a fixed header and then carries the trigger's own message.
        QVERIFY(fx->boxes.last().text.startsWith(QStringLiteral("保存失败！:(\n\r\n\r")));
        QVERIFY(fx->boxes.last().text.contains(QStringLiteral("refused by test")));
        QCOMPARE(fx->boxes.last().icon, Icon::Error);
        QVERIFY(window->Modified());
        // LibrarySaved records that Save's question was answered, not that the write worked.
        QVERIFY(window->LibrarySaved()); // the question was answered; the outcome does not count
        QCOMPARE(child<QTreeWidget>(window, "tvPY")->topLevelItem(0)->text(0),
                 QStringLiteral("甲句改"));
        QCOMPARE(stored(0).size(), 3); // the delete was rolled back too
        QVERIFY(!fx->store->data().ADOConn.inTransaction());
    }

    // Each row gives what made the window modified, the answer to the switch question, the
    // category shown afterwards and category 0's stored texts.
    void switchingCategory_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<int>("answer");
        QTest::addColumn<int>("shownCategory");
        QTest::addColumn<QStringList>("storedAfter");
        const QStringList edited{QStringLiteral("甲句改"), QStringLiteral("乙句"),
                                 QStringLiteral("丙句")};
        // Untouched, the rows keep their own ids: 5, 9, 12.
        const QStringList untouched{QStringLiteral("乙句"), QStringLiteral("甲句"),
                                    QStringLiteral("丙句")};
        QTest::newRow("cancel stays") << "edit" << int(Result::Cancel) << 0 << untouched;
        QTest::newRow("no drops the edit") << "edit" << int(Result::No) << 1 << untouched;
        // Yes stores the edit first, with the category renumbered in display order.
        QTest::newRow("yes saves first") << "edit" << int(Result::Yes) << 1 << edited;
        QTest::newRow("a deletion asks too") << "delete" << int(Result::Cancel) << 0 << untouched;
        QTest::newRow("an import asks too") << "import" << int(Result::Cancel) << 0 << untouched;
    }

    void switchingCategory()
    {
        QFETCH(QString, change);
        QFETCH(int, answer);
        QFETCH(int, shownCategory);
        QFETCH(QStringList, storedAfter);
        open();
        if (change == QLatin1String("edit")) {
            type(QStringLiteral("改"));
        } else if (change == QLatin1String("delete")) {
            child<QPushButton>(window, "BitBtn_delete")->click();
        } else {
            importFile(writeFile(QStringLiteral("a.txt"), FiveLines()));
        }
        // Node count before the switch, compared when the window stays on category 0.
        const int before = child<QTreeWidget>(window, "tvPY")->topLevelItemCount();
        // Cleared so shown().first() is the switch question and not an earlier box.
        fx->boxes.clear();
        fx->boxes.answer(Result(answer));
        child<QComboBox>(window, "cbFL")->setCurrentIndex(1);
        // Deletion and import make the window modified just as typing does, so each switch asks.
        QCOMPARE(fx->boxes.shown().first().text, QStringLiteral("评语库已修改，是否保存？"));
        QCOMPARE(fx->boxes.shown().first().buttons, MessageBox::Buttons::YesNoCancel);
        QCOMPARE(child<QComboBox>(window, "cbFL")->currentIndex(), shownCategory);
        // The memory follows only a switch that goes through.
        QCOMPARE(int(memory.Category), shownCategory);
        if (shownCategory == 0)
            QCOMPARE(child<QTreeWidget>(window, "tvPY")->topLevelItemCount(), before);
        else
            QCOMPARE(test::Labels(child<QTreeWidget>(window, "tvPY")),
                     QStringList{QStringLiteral("其他类别")});
        QCOMPARE(stored(0), storedAfter);
        // A save from this question is not the Save button's.
        QVERIFY(!window->LibrarySaved());
    }

    // Yes leads to a save that fails on the refused delete; the switch is then undone and the edit
    // kept.
    void yesToSwitchWithFailingSaveKeepsTheCategory()
    {
        open();
        type(QStringLiteral("改"));
        fx->refuse(QStringLiteral("delete"), QStringLiteral("remark_library"));
        fx->boxes.answer(Result::Yes);
        child<QComboBox>(window, "cbFL")->setCurrentIndex(1);
        QVERIFY(fx->boxes.last().text.startsWith(QStringLiteral("保存失败！")));
        QCOMPARE(child<QComboBox>(window, "cbFL")->currentIndex(), 0);
        QCOMPARE(int(memory.Category), 0);
        QCOMPARE(child<QTreeWidget>(window, "tvPY")->topLevelItem(0)->text(0),
                 QStringLiteral("甲句改"));
        QVERIFY(window->Modified());
    }

    void clearAllAndUndoAll()
    {
        open();
        fx->boxes.answer(Result::Cancel);
        // Clear all asks with Cancel as the default; Cancel keeps all three nodes.
        child<QPushButton>(window, "BitBtn_clear")->click();
        QCOMPARE(fx->boxes.last().defaultButton, Result::Cancel);
        QVERIFY(fx->boxes.last().text.contains(QStringLiteral("\n\r注意：只有在保存后")));
        QCOMPARE(child<QTreeWidget>(window, "tvPY")->topLevelItemCount(), 3);

        fx->boxes.answer(Result::Ok);
        child<QPushButton>(window, "BitBtn_clear")->click();
        // OK empties only the window's list; the table is untouched until a save.
        QCOMPARE(child<QTreeWidget>(window, "tvPY")->topLevelItemCount(), 0);
        QVERIFY(!child<QPlainTextEdit>(window, "Edit_py")->isEnabled());
        QVERIFY(window->Modified());
        QCOMPARE(stored(0).size(), 3); // nothing is written before a save

        // Reverting asks with Cancel as the default: Enter alone keeps the work.
        child<QPushButton>(window, "BitBtn_undo")->click();
        QCOMPARE(fx->boxes.last().text, QStringLiteral("确信要撤消所有修改吗？"));
        QCOMPARE(fx->boxes.last().defaultButton, Result::Cancel);
        QCOMPARE(child<QTreeWidget>(window, "tvPY")->topLevelItemCount(), 0);
        fx->boxes.answer(Result::Ok);
        // OK reloads the stored category and the window is no longer modified.
        child<QPushButton>(window, "BitBtn_undo")->click();
        QCOMPARE(test::Labels(child<QTreeWidget>(window, "tvPY")), Shown);
        QVERIFY(!window->Modified());

        fx->boxes.answer(Result::Ok);
        child<QPushButton>(window, "BitBtn_clear")->click();
        // A save after clearing deletes category 0's rows, and only those.
        save();
        QVERIFY(stored(0).isEmpty());
        QCOMPARE(stored(1).size(), 1);
    }

    // Each button has its own letter: Alt+S saves and Ctrl+S too, Alt+U undoes all; with the
    // save messages off the window's own line says what was saved.
    void keysOfTheButtons()
    {
        open();
        window->activateWindow();
        // Mnemonics need an active window, so the test waits for activation.
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        QCOMPARE(child<QPushButton>(window, "BitBtn_undo")->text(),
                 QStringLiteral("撤消所有修改(&U)"));
        QCOMPARE(child<QPushButton>(window, "BitBtn_save")->text(), QStringLiteral("保存(&S)"));
        type(QStringLiteral("改"));
        fx->boxes.answer(Result::Ok);
        // A button's letter presses it as a click would, a moment later.
        QTest::keyClick(window->windowHandle(), Qt::Key_S, Qt::AltModifier);
        QTRY_COMPARE(fx->boxes.texts(),
                     QStringList({QStringLiteral("确信要保存吗？"), QStringLiteral("保存成功！")}));
        QCOMPARE(stored(0).first(), QStringLiteral("甲句改"));

        options.ShowSaveMessages = 0;
        type(QStringLiteral("又"));
        fx->boxes.answer(Result::Ok);
        // Ctrl+S in the editor also saves; with ShowSaveMessages at 0 only the question is shown.
        QTest::keyClick(child<QPlainTextEdit>(window, "Edit_py"), Qt::Key_S, Qt::ControlModifier);
        // Two boxes from the first save plus this question make three.
        QCOMPARE(fx->boxes.count(), 3); // the question only
        QCOMPARE(stored(0).first(), QStringLiteral("甲句改又"));
        // With messages off the status line names the category and its three sentences.
        QCOMPARE(child<QLabel>(window, "lblStatus")->text(),
                 QStringLiteral("保存成功！（%1，3 条）")
                     .arg(child<QComboBox>(window, "cbFL")->itemText(0)));

        type(QStringLiteral("再"));
        // No answer is queued, so the undo question falls back to Cancel and the text is kept.
        QTest::keyClick(window->windowHandle(), Qt::Key_U, Qt::AltModifier);
        QTRY_COMPARE(fx->boxes.last().text, QStringLiteral("确信要撤消所有修改吗？"));
        QCOMPARE(child<QTreeWidget>(window, "tvPY")->topLevelItem(0)->text(0),
                 QStringLiteral("甲句改又再"));
        fx->boxes.answer(Result::Ok);
        // OK reverts to what was last saved; the status line is cleared.
        QTest::keyClick(window->windowHandle(), Qt::Key_U, Qt::AltModifier);
        QTRY_COMPARE(child<QTreeWidget>(window, "tvPY")->topLevelItem(0)->text(0),
                     QStringLiteral("甲句改又"));
        QVERIFY(child<QLabel>(window, "lblStatus")->text().isEmpty());
    }

    // Rows: whether an edit is made, the answer, whether the window closes and how many questions
    // appear.
    void closing_data()
    {
        QTest::addColumn<bool>("edit");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("closes");
        QTest::addColumn<int>("questions");
        QTest::newRow("unchanged closes at once") << false << int(Result::Cancel) << true << 0;
        QTest::newRow("changed, cancel stays") << true << int(Result::Cancel) << false << 1;
        QTest::newRow("changed, OK closes") << true << int(Result::Ok) << true << 1;
    }

    // An unchanged window closes without asking; a changed one asks, and Cancel keeps it open.
    void closing()
    {
        QFETCH(bool, edit);
        QFETCH(int, answer);
        QFETCH(bool, closes);
        QFETCH(int, questions);
        open();
        if (edit)
            type(QStringLiteral("改"));
        fx->boxes.answer(Result(answer));
        child<QPushButton>(window, "BitBtn_cancel")->click();
        QCOMPARE(window->isVisible(), !closes);
        QCOMPARE(fx->boxes.count(), questions);
        if (questions)
            QCOMPARE(fx->boxes.last().text, QStringLiteral("评语库已修改，确信要不保存退出吗？"));
        // Esc takes the same road.
        if (!closes) {
            fx->boxes.answer(Result::Ok);
            // With Cancel earlier, Escape with OK then closes it.
            QTest::keyClick(window.get(), Qt::Key_Escape);
            QVERIFY(!window->isVisible());
        }
    }

    void exportWritesTheListAsShown()
    {
        open();
        // The export writes the labels as shown, the unsaved edit included, GBK encoded, each line
        // ending in CRLF.
        type(QStringLiteral("'s"));
        const QString path = fx->store->home.file(QStringLiteral("导出.txt"));
        exportTo(path);
        QCOMPARE(fx->boxes.last().text, QStringLiteral("数据导出成功！"));
        QCOMPARE(fx->store->home.read(QStringLiteral("导出.txt")),
                 ToGbk(QStringLiteral("甲句's\r\n乙句\r\n丙句\r\n")));

        // A full disk is no success: the earlier export stays as it was.
        SafeFile::setFault(SafeFile::Fault{ENOSPC, 4});
        exportTo(path);
        SafeFile::setFault(std::nullopt);
        QVERIFY(fx->boxes.last().text.startsWith(QStringLiteral("数据导出失败！")));
        QVERIFY(fx->boxes.last().text.contains(qt_error_string(ENOSPC)));
        // The failed export leaves the earlier file unchanged.
        QCOMPARE(fx->store->home.read(QStringLiteral("导出.txt")),
                 ToGbk(QStringLiteral("甲句's\r\n乙句\r\n丙句\r\n")));

        // No extension given: the file gets one.
        exportTo(fx->store->home.file(QStringLiteral("plain")));
        // A name without an extension gets .TXT.
        QVERIFY(QFile::exists(fx->store->home.file(QStringLiteral("plain.TXT"))));
        // That name is now taken: the teacher is asked before it is replaced; No goes back to
        // the dialog, where another name is typed.
        fx->store->home.write(QStringLiteral("plain.TXT"), "keep");
        QStringList names{QStringLiteral("plain"), QStringLiteral("other")};
        // Each dialog call takes the next name, so the first returns the taken name and the second
        // a free one.
        DialogService::setSaveFileHandler(
            [&](QWidget *, const QString &, const QString &, const QString &) {
                return fx->store->home.file(names.takeFirst());
            });
        fx->boxes.answer(Result::No);
        child<QPushButton>(window, "BitBtn_output")->click();
        QVERIFY(names.isEmpty());
        // The replace question is the second-to-last box, just before the success message.
        const MessageBox::Request asked = fx->boxes.shown().at(fx->boxes.count() - 2);
        QVERIFY(asked.text.contains(QStringLiteral("plain.TXT")));
        // The default is No, so Enter alone does not replace the file.
        QCOMPARE(asked.defaultButton, Result::No);
        QCOMPARE(fx->store->home.read(QStringLiteral("plain.TXT")), QByteArray("keep"));
        // No sent the test back to the dialog, and the export went to the second name.
        QVERIFY(QFile::exists(fx->store->home.file(QStringLiteral("other.TXT"))));
        names = QStringList{QStringLiteral("plain")};
        // Yes replaces the taken file with the export.
        fx->boxes.answer(Result::Yes);
        child<QPushButton>(window, "BitBtn_output")->click();
        QCOMPARE(fx->boxes.last().text, QStringLiteral("数据导出成功！"));
        QVERIFY(fx->store->home.read(QStringLiteral("plain.TXT")).startsWith(ToGbk(Shown.at(0))));

        fx->boxes.answer(Result::Ok);
        // After clearing, the export of an empty list still succeeds and writes an empty file.
        child<QPushButton>(window, "BitBtn_clear")->click();
        exportTo(path);
        QCOMPARE(fx->boxes.last().text, QStringLiteral("数据导出成功！"));
        QCOMPARE(QFileInfo(path).size(), 0);

        // A folder that does not exist fails with the system's ENOENT text under an error caption.
        exportTo(fx->store->home.file(QStringLiteral("missing/dir.txt")));
        QVERIFY(fx->boxes.last().text.startsWith(QStringLiteral("数据导出失败！")));
        QVERIFY(fx->boxes.last().text.contains(qt_error_string(ENOENT)));
        QCOMPARE(fx->boxes.last().caption, QStringLiteral("错误"));
    }

    void importAppendsNeutralSentences()
    {
        open();
        const QString path = writeFile(QStringLiteral("five.txt"), FiveLines());
        // Imported sentences are appended with tone 1 and the last one becomes current.
        importFile(path);
        QCOMPARE(fx->boxes.last().text, QStringLiteral("数据导入成功！"));
        const QStringList imported{QStringLiteral("甲"), QStringLiteral("乙"),
                                   QStringLiteral("“好”的")};
        QCOMPARE(test::Labels(child<QTreeWidget>(window, "tvPY")), Shown + imported);
        QCOMPARE(test::Kinds(child<QTreeWidget>(window, "tvPY")), QStringLiteral("012111"));
        QCOMPARE(child<QTreeWidget>(window, "tvPY")->currentItem(),
                 child<QTreeWidget>(window, "tvPY")->topLevelItem(5));
        QCOMPARE(child<QPlainTextEdit>(window, "Edit_py")->toPlainText(), QStringLiteral("“好”的"));
        QVERIFY(window->Modified());
        save();
        // Three seeded and three imported sentences are stored.
        QCOMPARE(stored(0).size(), 6);

        // Too deep a second line: the first is kept and the teacher is warned.
        importFile(
            writeFile(QStringLiteral("deep.txt"),
                      QByteArrayLiteral("one\r\n\t\ttwo and a line long enough to cut\r\n")));
        QCOMPARE(fx->boxes.last().text,
                 QStringLiteral("数据导入是有错误发生，可能有部分数据没有导入！\n"
                                "第 2 行：two and a line long ……"));
        QCOMPARE(fx->boxes.last().icon, Icon::Warning);
        QCOMPARE(test::Labels(child<QTreeWidget>(window, "tvPY")).last(), QStringLiteral("one"));
        QCOMPARE(child<QTreeWidget>(window, "tvPY")->topLevelItemCount(), 7);

        // A file that cannot be read warns as well and adds nothing.
        importFile(fx->store->home.file(QStringLiteral("gone.txt")));
        QCOMPARE(fx->boxes.last().icon, Icon::Warning);
        QCOMPARE(child<QTreeWidget>(window, "tvPY")->topLevelItemCount(), 7);
    }

    void importOfCommentsOnlyIntoEmptyCategory()
    {
        open();
        child<QComboBox>(window, "cbFL")->setCurrentIndex(2);
        // A file of comment lines only imports nothing; the category stays empty and unmodified.
        importFile(writeFile(QStringLiteral("c.txt"), QByteArrayLiteral("*a\r\n *b\r\n")));
        QCOMPARE(fx->boxes.last().text, QStringLiteral("数据导入成功！"));
        QCOMPARE(child<QTreeWidget>(window, "tvPY")->topLevelItemCount(), 0);
        QVERIFY(!child<QTreeWidget>(window, "tvPY")->currentItem());
        QVERIFY(!child<QPlainTextEdit>(window, "Edit_py")->isEnabled());
        QVERIFY(!window->Modified());
    }

    void exportThenImportRoundTrip()
    {
        // Adds a category-0 sentence with a leading blank and a character outside the basic plane,
        // at pyid 20 and tone 1.
        fx->run(QStringLiteral("insert into remark_library(pyid,lx,remark,fl) values(?,?,?,?)"),
                {20, 1, QStringLiteral(" 有空格 的句子𠀀"), 0});
        open();
        const QStringList original = test::Labels(child<QTreeWidget>(window, "tvPY"));
        const QString path = fx->store->home.file(QStringLiteral("round.txt"));
        exportTo(path);
        // The first dialog opens on the outputs' folder, the next where the file went.
        QCOMPARE(dialogDir, OutputFolder::DocumentsDir() + QStringLiteral("/Tavorin"));
        // Category 3 is empty, so the import alone fills it.
        child<QComboBox>(window, "cbFL")->setCurrentIndex(3);
        importFile(path);
        // The next dialog opens in the folder of the file just written.
        QCOMPARE(dialogDir, fx->store->home.path());
        save();
        // Leading blanks are indentation in the file, so they do not survive the trip.
        QStringList expected = original;
        expected.replaceInStrings(QStringLiteral(" 有空格"), QStringLiteral("有空格"));
        QCOMPARE(stored(3), expected);
        // Every imported sentence is stored with tone 1.
        QCOMPARE(fx->column(QStringLiteral("select lx from remark_library where fl=3")),
                 QStringList(expected.size(), QStringLiteral("1")));
    }

    // The main window reloads its sentence trees only when the Save button was used.
    void mainWindowReloadsAfterSave_data()
    {
        QTest::addColumn<bool>("saveInWindow");
        QTest::newRow("saved") << true;
        QTest::newRow("not saved") << false;
    }

    // The main window's tvGeneral shows category 0 in display order before the window is opened.
    void mainWindowReloadsAfterSave()
    {
        QFETCH(bool, saveInWindow);
        AppContext context = test::FreshContext();
        context.data = fx->store->shared();
        Tmainform main(context);
        main.setWindowState(Qt::WindowNoState);
        main.resize(1000, 700);
        main.show();
        QCOMPARE(test::Labels(child<QTreeWidget>(&main, "tvGeneral")), Shown);
        // Replaces the modal exec: it inserts a row behind the window, optionally edits and saves,
        // then closes and returns Rejected.
        DialogService::setExecHandler([this, saveInWindow](QDialog *d) {
            auto *form = qobject_cast<TForm_xtwh_pykwh *>(d);
            // Any other dialog coming through here ends the run at once.
            if (!form)
                qFatal("expected the sentence window");
            form->show();
            // Written behind the window's back: only a reload brings it into the trees.
            fx->run(QStringLiteral("insert into remark_library(pyid,lx,remark,fl) "
                                   "values(30,2,'暗中加入',0)"));
            if (saveInWindow) {
                child<QTreeWidget>(form, "tvPY")
                    ->setCurrentItem(child<QTreeWidget>(form, "tvPY")->topLevelItem(0));
                // The cursor sits at the start of the loaded text, so the characters land in front
                // and give 新甲句.
                child<QPlainTextEdit>(form, "Edit_py")->insertPlainText(QStringLiteral("新"));
                fx->boxes.answer(Result::Ok);
                child<QPushButton>(form, "BitBtn_save")->click();
            }
            child<QPushButton>(form, "BitBtn_cancel")->click();
            return int(QDialog::Rejected);
        });
        child<QAction>(&main, "m_xtwh_pykwh")->trigger();
        const QStringList trees = test::Labels(child<QTreeWidget>(&main, "tvGeneral"));
        // The edit reaches the main window only when it was saved.
        QCOMPARE(trees.contains(QStringLiteral("新甲句")), saveInWindow);
        // The save rewrites category 0 from the window's own three rows, and without a save
        // nothing reloads, so the hidden row shows in neither case.
        QCOMPARE(trees.contains(QStringLiteral("暗中加入")), false);
        QCOMPARE(trees.size(), 3);
        if (!saveInWindow)
            QCOMPARE(trees, Shown);
    }
};

// QTEST_MAIN builds the application and runs every private slot; the moc include is needed because
// the Q_OBJECT class lives in this .cpp.
QTEST_MAIN(TestSentenceWindow)
#include "tst_sentencewindow.moc"
