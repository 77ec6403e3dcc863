/*
 * Drives the example maintenance window TForm_xtwh_pylszwh through its widgets and checks what it
 * shows and what reaches the remark_example table of a LibraryFixture seeded with three examples.
 * Each slot opens a fresh window with open(), finds widgets by object name through child<>, and
 * compares tree labels, editor text, button states, the message boxes recorded in fx->boxes and
 * rows read back with fx->column. init rebuilds the fixture and pins Clock to SaveTime before
 * every slot, and cleanup destroys the window before the fixture it reads from. Answers to
 * questions are queued with fx->boxes.answer before the action that asks, and fx->refuse makes one
 * kind of statement on a table fail so the error paths can be reached.
 */
#include "clock.h"
#include "contextfixture.h"
#include "controls.h"
#include "examplemaintenanceform.h"
#include "librarywidgets.h"
#include "mainform.h"
#include "messagetexts.h"
#include "richedit.h"
#include "windowfixture.h"

#include <QAction>
#include <QComboBox>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>

using namespace tav;
using tav::test::child;
using test::LibraryFixture;
using Icon = MessageBox::Icon;
using Result = MessageBox::Result;

namespace {

// Builds a date and time from its parts in one call, so seeded rows, the frozen clock and expected
// labels read alike.
QDateTime At(int y, int mo, int d, int h, int mi, int s)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s));
}

// Ids 3 and 7 with 5 between them; two good examples and one average.
LibraryContent Library()
{
    // Each entry is id, level, text and date; storedLevel(7) reading 1 confirms that the second
    // field is the level.
    LibraryContent lib;
    // The CRLF in example 3 is kept on purpose: the editor shows it as one newline and the tree
    // label as a single space.
    lib.examples = {{3, 0, QStringLiteral("好学生\r\n第二行"), At(2020, 5, 1, 10, 0, 0)},
                    {7, 1, QStringLiteral("中等"), At(2021, 6, 2, 11, 30, 15)},
                    {5, 0, QStringLiteral("另一个好学生"), At(2022, 1, 1, 9, 0, 0)}};
    return lib;
}

// Labels after opening with the filter on all: grouped by level (the Kinds string is "001"), then
// newest first within a level, so id 5 (2022) comes before id 3 (2020) and the average id 7 comes
// last. The date is formatted yyyy.MM.dd hh.mm.ss and a line break in the text becomes a space.
const QStringList Shown{QStringLiteral("2022.01.01 09.00.00 另一个好学生"),
                        QStringLiteral("2020.05.01 10.00.00 好学生 第二行"),
                        QStringLiteral("2021.06.02 11.30.15 中等")};

const QDateTime SaveTime = At(2006, 3, 1, 14, 5, 9);

} // namespace

class TestExampleWindow : public QObject
{
    Q_OBJECT

private:
    // Rebuilt in init for each slot, so rows a slot adds or deletes never reach the next one.
    std::unique_ptr<LibraryFixture> fx;
    // Kept in a member so cleanup can destroy the window before the fixture whose data it holds.
    std::unique_ptr<TForm_xtwh_pylszwh> window;
    // Default options shared by every window; being const, no slot changes them while a window is
    // open.
    const Tuseroptions options;

    // Replaces, and so destroys, any earlier window, and shows the new one so visibility and
    // enabled checks see a live window.
    TForm_xtwh_pylszwh *open()
    {
        window = std::make_unique<TForm_xtwh_pylszwh>(fx->store->data(), TMyTheme(), options);
        window->show();
        return window.get();
    }

    // Appends at the end as typing would, which marks the example modified, enables Save and
    // rewrites the current node's label.
    void type(const QString &text)
    {
        child<TRichEdit>(window, "RTFPY")->moveCursor(QTextCursor::End);
        child<TRichEdit>(window, "RTFPY")->insertPlainText(text);
    }

    // Moving the current item is what loads another example and, with an unsaved edit, brings up
    // the save question.
    void select(int row)
    {
        child<QTreeWidget>(window, "tvPY")
            ->setCurrentItem(child<QTreeWidget>(window, "tvPY")->topLevelItem(row));
    }

    // Reads the saved text by id straight from the table; value(0) yields an empty string when no
    // row matches.
    QString storedText(int id)
    {
        return fx
            ->column(QStringLiteral("select remark from remark_example where exampleid=?"), {id})
            .value(0);
    }

    // When the row is missing, toInt of the empty value gives 0, so a missing row reads as level
    // 0.
    int storedLevel(int id)
    {
        return fx->column(QStringLiteral("select lx from remark_example where exampleid=?"), {id})
            .value(0)
            .toInt();
    }

private slots:
    // The clock is frozen here so every add and save in the slot is stamped with SaveTime.
    void init()
    {
        fx = std::make_unique<LibraryFixture>(Library());
        Clock::setNow([] { return SaveTime; });
    }
    // The window goes first because it still refers to the fixture's data; the clock is then
    // handed back to real time.
    void cleanup()
    {
        window.reset();
        fx.reset();
        Clock::reset();
    }

    // The current node carries LibraryImage(3) while the others show the image of their own level:
    // the third node, level 1, shows image 1.
    void opensWithDatedLabelsAndTheFirstLoaded()
    {
        open();
        QCOMPARE(test::Labels(child<QTreeWidget>(window, "tvPY")), Shown);
        QCOMPARE(test::Kinds(child<QTreeWidget>(window, "tvPY")), QStringLiteral("001"));
        QCOMPARE(child<QTreeWidget>(window, "tvPY")->currentItem(),
                 child<QTreeWidget>(window, "tvPY")->topLevelItem(0));
        QCOMPARE(child<QTreeWidget>(window, "tvPY")->topLevelItem(0)->icon(0).cacheKey(),
                 LibraryImage(3).cacheKey());
        QCOMPARE(child<QTreeWidget>(window, "tvPY")->topLevelItem(2)->icon(0).cacheKey(),
                 LibraryImage(1).cacheKey());
        QCOMPARE(child<TRichEdit>(window, "RTFPY")->toPlainText(), QStringLiteral("另一个好学生"));
        QVERIFY(child<TRichEdit>(window, "RTFPY")->isEnabled());
        QVERIFY(!window->IsExampleModified());
        // Save and refresh wait for an edit; delete is on because an example is loaded.
        QVERIFY(!child<QPushButton>(window, "BitBtn_save")->isEnabled());
        QVERIFY(!child<QPushButton>(window, "BitBtn_refresh")->isEnabled());
        QVERIFY(child<QPushButton>(window, "BitBtn_delete")->isEnabled());
        QVERIFY(child<QToolBar>(window, "tbRTF")->isEnabled());
        // Only the formatting toolbar is enabled here; the font toolbar stays off.
        QVERIFY(!child<QToolBar>(window, "tbFont")->isEnabled());
        QVERIFY(!child<QAction>(window, "BtnSubScript")->isVisible());
        // A normal open with examples present asks and reports nothing.
        QCOMPARE(fx->boxes.count(), 0);

        select(1);
        // Selecting row 1 loads example 3, whose stored CRLF arrives as a plain newline.
        QCOMPARE(child<TRichEdit>(window, "RTFPY")->toPlainText(),
                 QStringLiteral("好学生\n第二行"));
        // The node that was left gets its level's image back, image 0 for the level-0 example 5.
        QCOMPARE(child<QTreeWidget>(window, "tvPY")->topLevelItem(0)->icon(0).cacheKey(),
                 LibraryImage(0).cacheKey());
        type(QStringLiteral("！"));
        QVERIFY(child<QPushButton>(window, "BitBtn_save")->isEnabled());
        // The label follows the text live, with the newline still shown as a space.
        QCOMPARE(child<QTreeWidget>(window, "tvPY")->topLevelItem(1)->text(0),
                 QStringLiteral("2020.05.01 10.00.00 好学生 第二行！"));
    }

    // With the table emptied, opening reports NoExamples and leaves only Add enabled, since there
    // is nothing to save, delete or refresh.
    void emptyTableThenAddGivesIdOne()
    {
        fx->run(QStringLiteral("delete from remark_example"));
        open();
        QCOMPARE(fx->boxes.last().text, MessageTexts::NoExamples);
        QCOMPARE(fx->boxes.last().caption, QStringLiteral("系统信息"));
        for (QPushButton *b : {child<QPushButton>(window, "BitBtn_save"),
                               child<QPushButton>(window, "BitBtn_delete"),
                               child<QPushButton>(window, "BitBtn_refresh")})
            QVERIFY(!b->isEnabled());
        QVERIFY(child<QPushButton>(window, "BitBtn_add")->isEnabled());
        QVERIFY(!child<QToolBar>(window, "tbRTF")->isEnabled());

        child<QPushButton>(window, "BitBtn_add")->click();
        // With no rows the first id is 1; with ids 3, 5 and 7 it is 8, so the new id is one above
        // the largest, not the row count plus one.
        QCOMPARE(fx->column(QStringLiteral("select exampleid from remark_example")),
                 QStringList{QStringLiteral("1")});
        QCOMPARE(test::Labels(child<QTreeWidget>(window, "tvPY")),
                 QStringList{QStringLiteral("2006.03.01 14.05.09 请输入评语内容...")});
        QVERIFY(child<TRichEdit>(window, "RTFPY")->isEnabled());
        QVERIFY(child<QPushButton>(window, "BitBtn_delete")->isEnabled());
        QCOMPARE(child<TRichEdit>(window, "RTFPY")->toPlainText(), QString());
        QVERIFY(child<QToolBar>(window, "tbRTF")->isEnabled());
    }

    // Maps the filter index to the level a new example gets: filters 0 (all) and 1 both give level
    // 0, and any other filter n gives n - 1, so filter 3 gives level 2.
    void addTakesNextIdAndTheFilterLevel_data()
    {
        QTest::addColumn<int>("filter");
        QTest::addColumn<int>("level");
        QTest::newRow("all") << 0 << 0;
        QTest::newRow("good") << 1 << 0;
        QTest::newRow("average") << 2 << 1;
        // Filter 3 lists no examples, yet adding still works and stores level 2.
        QTest::newRow("weak, a level without examples") << 3 << 2;
    }

    void addTakesNextIdAndTheFilterLevel()
    {
        QFETCH(int, filter);
        QFETCH(int, level);
        open();
        child<QComboBox>(window, "cbPYType")->setCurrentIndex(filter);
        const int before = child<QTreeWidget>(window, "tvPY")->topLevelItemCount();
        child<QPushButton>(window, "BitBtn_add")->click();
        // Adding puts exactly one node into the list, whatever the filter showed before.
        QCOMPARE(child<QTreeWidget>(window, "tvPY")->topLevelItemCount(), before + 1);
        QCOMPARE(storedLevel(8), level);
        QCOMPARE(storedText(8), QString());
        // The stored date uses slashes and colons, unlike the dotted label format.
        QCOMPARE(fx->column(QStringLiteral("select rq from remark_example where exampleid=8")),
                 QStringList{QStringLiteral("2006/03/01 14:05:09")});
        QTreeWidgetItem *added = child<QTreeWidget>(window, "tvPY")->currentItem();
        // The new node goes to the top and becomes current even under the all filter.
        QCOMPARE(added, child<QTreeWidget>(window, "tvPY")->topLevelItem(0));
        QCOMPARE(added->data(0, KindRole).toInt(), level);
        QCOMPARE(added->text(0), QStringLiteral("2006.03.01 14.05.09 请输入评语内容..."));
        type(QStringLiteral("新"));
        // The first typed character replaces the placeholder in the label.
        QCOMPARE(added->text(0), QStringLiteral("2006.03.01 14.05.09 新"));
    }

    // Saving keeps only plain text: bold applied before the save is not stored, and newlines are
    // written as CRLF.
    void saveStoresPlainTextAndDatesTheLabel()
    {
        open();
        select(1);
        // Pins the save time again so the expected stamp does not depend on init.
        Clock::setNow([] { return At(2006, 3, 1, 14, 5, 9); });
        child<TRichEdit>(window, "RTFPY")->selectAll();
        // Bolds the whole text so the later refresh can show the formatting was not stored.
        child<QAction>(window, "Btnfontbold")->trigger();
        QVERIFY(child<TRichEdit>(window, "RTFPY")->currentCharFormat().fontWeight() >= QFont::Bold);
        type(QStringLiteral("\n第三行"));
        // Ctrl+S inside the editor triggers the same save as the button.
        QTest::keyClick(child<TRichEdit>(window, "RTFPY"), Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(fx->boxes.last().text, MessageTexts::Saved);
        // Set after a stored change; the main window uses it to decide whether to reload.
        QVERIFY(window->ExamplesChanged());
        QVERIFY(!child<QPushButton>(window, "BitBtn_save")->isEnabled());
        QVERIFY(!window->IsExampleModified());
        // Three editor lines come back joined by CRLF, the form example 3 was seeded in.
        QCOMPARE(storedText(3), QStringLiteral("好学生\r\n第二行\r\n第三行"));
        QCOMPARE(child<QTreeWidget>(window, "tvPY")->topLevelItem(1)->text(0),
                 QStringLiteral("2006.03.01 14:05:09 好学生 第二行 第三行"));

        // Refresh shows what is stored: the bold was for display only.
        child<QPushButton>(window, "BitBtn_refresh")->click();
        // Checks the format of the first character, which was bold before the save.
        QTextCursor cursor(child<TRichEdit>(window, "RTFPY")->document());
        cursor.movePosition(QTextCursor::NextCharacter);
        QVERIFY(cursor.charFormat().fontWeight() < QFont::Bold);

        // Reopening reads the label back from the table, dated with the stored rq.
        window.reset();
        open();
        QVERIFY(test::Labels(child<QTreeWidget>(window, "tvPY"))
                    .contains(QStringLiteral("2006.03.01 14.05.09 好学生 第二行 第三行")));
    }

    // The shared formatting toolbar in this window: its items under their names, the font bar
    // kept off.
    void formattingToolbarFollowsTheExample()
    {
        // Centre alignment sits on the shared ToolbarEdit2, the size combo inside tbFont, and the
        // colour button carries a menu with an automatic entry.
        open();
        auto *styles = window->findChild<QToolBar *>(QStringLiteral("ToolbarEdit2"));
        QVERIFY(styles->actions().contains(
            window->findChild<QAction *>(QStringLiteral("BtnCenterAlign"))));
        QVERIFY(child<QToolBar>(window, "tbFont")
                    ->findChild<QComboBox *>(QStringLiteral("FontSizeComboBox")));
        auto *colour = window->findChild<QToolButton *>(QStringLiteral("ColorComboBox"));
        QCOMPARE(colour->toolTip(), QStringLiteral("字体颜色"));
        QVERIFY(colour->menu()->findChild<QAction *>(QStringLiteral("ColorAutomatic")));

        child<TRichEdit>(window, "RTFPY")->selectAll();
        window->findChild<QAction *>(QStringLiteral("BtnCenterAlign"))->trigger();
        child<TRichEdit>(window, "RTFPY")->moveCursor(QTextCursor::Start);
        // With the cursor back at the start, the checked state reflects the centred paragraph
        // under the cursor.
        QVERIFY(child<QAction>(window, "BtnCenterAlign")->isChecked());
        QVERIFY(child<QAction>(window, "BtnCenterAlign")->isEnabled());
        // Using the formatting actions leaves the font toolbar off.
        QVERIFY(!child<QToolBar>(window, "tbFont")->isEnabled());
    }

    // Deleted behind the window's back: the save says so instead of reporting success.
    // The example editor is the shared one: its undo goes back as far as the comment editor's,
    // and no further.
    void undoStopsAtTheEditorsLimit()
    {
        // Example 3 is loaded so the undo steps are counted from a freshly loaded text.
        open();
        select(1);
        // Ten steps beyond the limit, so exactly UndoLimit of them can be undone and the oldest
        // ten cannot.
        for (int i = 0; i < TRichEdit::UndoLimit + 10; ++i) {
            // Each its own step: neighbouring inserts in one format would merge into one.
            QTextCharFormat format;
            // Odd steps bold and even steps normal: neighbouring inserts never share a format.
            format.setFontWeight(i % 2 ? QFont::Bold : QFont::Normal);
            child<TRichEdit>(window, "RTFPY")->moveCursor(QTextCursor::End);
            child<TRichEdit>(window, "RTFPY")
                ->textCursor()
                .insertText(QStringLiteral("字"), format);
        }
        int undone = 0;
        // The cap of 1000 ends the loop even if the undo action never disables.
        while (child<QAction>(window, "btnUndo")->isEnabled() && undone < 1000) {
            child<QAction>(window, "btnUndo")->trigger();
            ++undone;
        }
        // E.g. a limit of N with N + 10 inserts allows exactly N undos.
        QCOMPARE(undone, TRichEdit::UndoLimit);
        // The ten inserts beyond the undo stack remain in the text.
        QVERIFY(child<TRichEdit>(window, "RTFPY")->toPlainText().contains(QStringLiteral("字")));
        QVERIFY(child<QAction>(window, "BtnRedo")->isEnabled());
    }

    // Example 5, the current one, is deleted behind the window, so the save finds no row.
    void saveOfAnExampleThatIsGone()
    {
        open();
        fx->run(QStringLiteral("delete from remark_example where exampleid=5"));
        type(QStringLiteral("改"));
        child<QPushButton>(window, "BitBtn_save")->click();
        QCOMPARE(fx->boxes.last().text, QStringLiteral("保存失败！评语库中找不到数据！"));
        // A failed save leaves ExamplesChanged false and the edit still pending.
        QVERIFY(!window->ExamplesChanged());
        QVERIFY(window->IsExampleModified());
        // The connection is not left inside a transaction after the failure.
        QVERIFY(!fx->store->data().ADOConn.inTransaction());
    }

    // Refresh reloads the current example from the table, dropping the unsaved edit; the row
    // itself stays as it was.
    void refreshDropsEdits()
    {
        open();
        type(QStringLiteral("改动"));
        QVERIFY(window->IsExampleModified());
        child<QPushButton>(window, "BitBtn_refresh")->click();
        QCOMPARE(child<TRichEdit>(window, "RTFPY")->toPlainText(), QStringLiteral("另一个好学生"));
        QVERIFY(!window->IsExampleModified());
        QCOMPARE(storedText(5), QStringLiteral("另一个好学生"));
    }

    // The first delete is refused by the test trigger: an error box appears and all three nodes
    // stay.
    void deleteDownToTheLast()
    {
        open();
        fx->refuse(QStringLiteral("delete"), QStringLiteral("remark_example"));
        child<QPushButton>(window, "BitBtn_delete")->click();
        QCOMPARE(fx->boxes.last().text, QStringLiteral("记录删除意外失败!"));
        QCOMPARE(fx->boxes.last().caption, QStringLiteral("系统异常"));
        QCOMPARE(child<QTreeWidget>(window, "tvPY")->topLevelItemCount(), 3);
        // Dropping the trigger fx->refuse installed lifts the refusal.
        fx->run(QStringLiteral("drop trigger refuse_delete_remark_example"));

        child<QPushButton>(window, "BitBtn_delete")->click();
        // Deleting the top node makes the next one, example 3, current and loads it.
        QCOMPARE(test::Labels(child<QTreeWidget>(window, "tvPY")), Shown.mid(1));
        QCOMPARE(child<TRichEdit>(window, "RTFPY")->toPlainText(),
                 QStringLiteral("好学生\n第二行"));
        child<QPushButton>(window, "BitBtn_delete")->click();
        child<QPushButton>(window, "BitBtn_delete")->click();
        QCOMPARE(child<QTreeWidget>(window, "tvPY")->topLevelItemCount(), 0);
        QVERIFY(fx->column(QStringLiteral("select exampleid from remark_example")).isEmpty());
        // With the last example gone, delete is disabled and the editor is emptied and turned off.
        QVERIFY(!child<QPushButton>(window, "BitBtn_delete")->isEnabled());
        QVERIFY(child<TRichEdit>(window, "RTFPY")->toPlainText().isEmpty());
        QVERIFY(!child<TRichEdit>(window, "RTFPY")->isEnabled());
    }

    // Six rows: each of the three levels, once stored and once refused.
    void levelChange_data()
    {
        QTest::addColumn<int>("level");
        QTest::addColumn<bool>("refused");
        for (int level = 0; level < 3; ++level) {
            QTest::addRow("level %d stored", level) << level << false;
            QTest::addRow("level %d refused", level) << level << true;
        }
    }

    void levelChange()
    {
        QFETCH(int, level);
        QFETCH(bool, refused);
        open();
        // Filter index 2 shows only level-1 examples, here the single one with id 7.
        child<QComboBox>(window, "cbPYType")->setCurrentIndex(2); // only the average example
        QCOMPARE(test::Labels(child<QTreeWidget>(window, "tvPY")), Shown.mid(2));
        if (refused)
            fx->refuse(QStringLiteral("update"), QStringLiteral("remark_example"));
        // Menu items indexed by level: 0 top, 1 average, 2 lagging.
        QAction *items[] = {child<QAction>(window, "pmToTopStudent"),
                            child<QAction>(window, "pmToAverageStudent"),
                            child<QAction>(window, "pmToLaggingStudent")};
        items[level]->trigger();
        // A refused update keeps the old level 1: refused level 0 expects 1, a stored level 2
        // expects 2.
        const int expected = refused ? 1 : level;
        QCOMPARE(storedLevel(7), expected);
        QCOMPARE(child<QTreeWidget>(window, "tvPY")->currentItem()->data(0, KindRole).toInt(),
                 expected);
        // Only a stored level change sets ExamplesChanged.
        QCOMPARE(window->ExamplesChanged(), !refused);
        if (refused) {
            // The error text ends with the trigger's own message.
            QCOMPARE(fx->boxes.last().text, QStringLiteral("保存失败！refused by test"));
            QCOMPARE(fx->boxes.last().caption, QStringLiteral("错误"));
        }
        // The node stays where it is until the next refill.
        QCOMPARE(child<QTreeWidget>(window, "tvPY")->topLevelItemCount(), 1);
    }

    // Filter 3 has no examples: NoExamples is reported, yet the list keeps the three earlier
    // labels while delete is disabled.
    void filterWithoutExamplesKeepsTheList()
    {
        open();
        child<QComboBox>(window, "cbPYType")->setCurrentIndex(3);
        QCOMPARE(fx->boxes.last().text, MessageTexts::NoExamples);
        QCOMPARE(test::Labels(child<QTreeWidget>(window, "tvPY")), Shown);
        QVERIFY(!child<QPushButton>(window, "BitBtn_delete")->isEnabled());
        child<QComboBox>(window, "cbPYType")->setCurrentIndex(1);
        // Filter 1 lists the two level-0 examples and loads the first, example 5.
        QCOMPARE(test::Labels(child<QTreeWidget>(window, "tvPY")), Shown.mid(0, 2));
        QCOMPARE(child<TRichEdit>(window, "RTFPY")->toPlainText(), QStringLiteral("另一个好学生"));
    }

    // Each row gives the action that meets the unsaved edit, the queued answer, whether the save
    // is refused, the text of example 5 afterwards and the row current at the end.
    void unsavedEditPrompts_data()
    {
        QTest::addColumn<QString>("via");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("refuseSave");
        QTest::addColumn<QString>("storedAfter");
        QTest::addColumn<int>("currentRow");
        const QString edited = QStringLiteral("另一个好学生改");
        const QString kept = QStringLiteral("另一个好学生");
        QTest::newRow("select, yes saves") << "select" << int(Result::Yes) << false << edited << 1;
        QTest::newRow("select, no drops") << "select" << int(Result::No) << false << kept << 1;
        // Yes with a refused save keeps both the edit and row 0.
        QTest::newRow("select, failed save stays")
            << "select" << int(Result::Yes) << true << kept << 0;
        QTest::newRow("filter, ok saves") << "filter" << int(Result::Ok) << false << edited << 0;
        QTest::newRow("filter, cancel stays")
            << "filter" << int(Result::Cancel) << false << kept << 0;
        // Cancel on the add question ends the add; no new node appears.
        QTest::newRow("add, cancel ends it") << "add" << int(Result::Cancel) << false << kept << 0;
    }

    void unsavedEditPrompts()
    {
        QFETCH(QString, via);
        QFETCH(int, answer);
        QFETCH(bool, refuseSave);
        QFETCH(QString, storedAfter);
        QFETCH(int, currentRow);
        open();
        type(QStringLiteral("改"));
        if (refuseSave)
            fx->refuse(QStringLiteral("update"), QStringLiteral("remark_example"));
        // Queued before the action, since the question is asked while the action runs.
        fx->boxes.answer(Result(answer));
        if (via == QLatin1String("select")) {
            select(1);
            QCOMPARE(fx->boxes.shown().first().text, MessageTexts::ExampleModifiedSave);
            // Selecting another example asks with Yes and No.
            QCOMPARE(fx->boxes.shown().first().buttons, MessageBox::Buttons::YesNo);
        } else if (via == QLatin1String("filter")) {
            child<QComboBox>(window, "cbPYType")->setCurrentIndex(2);
            // Changing the filter asks with OK and Cancel instead.
            QCOMPARE(fx->boxes.shown().first().buttons, MessageBox::Buttons::OkCancel);
            // Cancel leaves the filter and the list together.
            if (answer == int(Result::Cancel)) {
                // Cancel puts the filter back to 0 and keeps the edited label at the top.
                QCOMPARE(child<QComboBox>(window, "cbPYType")->currentIndex(), 0);
                QCOMPARE(test::Labels(child<QTreeWidget>(window, "tvPY")).first(),
                         Shown.first() + QStringLiteral("改"));
            }
        } else {
            child<QPushButton>(window, "BitBtn_add")->click();
            // The add question uses its own literal text, not a MessageTexts constant.
            QCOMPARE(fx->boxes.shown().first().text, QStringLiteral("已有被评语修改，保存吗？"));
            QCOMPARE(child<QTreeWidget>(window, "tvPY")->topLevelItemCount(), 3);
        }
        QCOMPARE(storedText(5), storedAfter);
        QCOMPARE(child<QTreeWidget>(window, "tvPY")
                     ->indexOfTopLevelItem(child<QTreeWidget>(window, "tvPY")->currentItem()),
                 currentRow);
        // After a refused save the editor keeps the typed text and the example stays modified.
        if (refuseSave) {
            QCOMPARE(child<TRichEdit>(window, "RTFPY")->toPlainText(),
                     QStringLiteral("另一个好学生改"));
            QVERIFY(window->IsExampleModified());
        }
    }

    // No to the leave question keeps the window open; its default is No, so Enter alone does not
    // drop the edit.
    void closingWithAnUnsavedEdit()
    {
        open();
        type(QStringLiteral("改"));
        fx->boxes.answer(Result::No);
        child<QPushButton>(window, "BitBtn_cancel")->click();
        QVERIFY(window->isVisible());
        QCOMPARE(fx->boxes.last().text, MessageTexts::ExamplesUnsavedLeave);
        QCOMPARE(fx->boxes.last().defaultButton, Result::No);
        fx->boxes.answer(Result::Yes);
        // Escape takes the same road as the cancel button, here answered Yes.
        QTest::keyClick(window.get(), Qt::Key_Escape);
        QVERIFY(!window->isVisible());
        // Leaving without saving stores nothing, so ExamplesChanged stays false.
        QVERIFY(!window->ExamplesChanged());
    }

    // A refused insert removes the node Add put in, keeps a current item and ends the transaction.
    void failedAddTakesItsNodeBack()
    {
        open();
        fx->refuse(QStringLiteral("insert"), QStringLiteral("remark_example"));
        child<QPushButton>(window, "BitBtn_add")->click();
        QCOMPARE(fx->boxes.last().text, QStringLiteral("添加记录失败!"));
        QCOMPARE(fx->boxes.last().caption, QStringLiteral("系统异常"));
        QCOMPARE(test::Labels(child<QTreeWidget>(window, "tvPY")), Shown);
        QVERIFY(child<QTreeWidget>(window, "tvPY")->currentItem());
        QVERIFY(!fx->store->data().ADOConn.inTransaction());
    }

    // The main window reloads its example viewers only after a change was stored.
    void mainWindowReloadsAfterChange_data()
    {
        QTest::addColumn<bool>("save");
        QTest::newRow("saved") << true;
        QTest::newRow("only looked") << false;
    }

    // The main window is built over the same shared store, so what the example window saves is
    // what it can reload.
    void mainWindowReloadsAfterChange()
    {
        QFETCH(bool, save);
        AppContext context = test::FreshContext();
        context.data = fx->store->shared();
        Tmainform main(context);
        main.setWindowState(Qt::WindowNoState);
        main.resize(1000, 700);
        main.show();
        // RTF0 shows example 5 before the window is opened.
        QVERIFY(child<TRichEdit>(&main, "RTF0")
                    ->toPlainText()
                    .contains(QStringLiteral("另一个好学生")));
        // Replaces the modal exec: it drives the window by hand, then closes it and returns
        // Rejected.
        DialogService::setExecHandler([this, save](QDialog *d) {
            auto *form = qobject_cast<TForm_xtwh_pylszwh *>(d);
            // Any other dialog coming through here ends the run at once.
            if (!form)
                qFatal("expected the example window");
            form->show();
            if (save) {
                child<TRichEdit>(form, "RTFPY")->moveCursor(QTextCursor::End);
                child<TRichEdit>(form, "RTFPY")->insertPlainText(QStringLiteral("，品学兼优"));
                child<QPushButton>(form, "BitBtn_save")->click();
            } else {
                // Only looking: example 5 is changed in the table behind the window.
                fx->run(QStringLiteral("update remark_example set remark='暗改' "
                                       "where exampleid=5"));
            }
            child<QPushButton>(form, "BitBtn_cancel")->click();
            // Rejected in both rows, so the reload depends on ExamplesChanged, not on the dialog
            // result.
            return int(QDialog::Rejected);
        });
        child<QAction>(&main, "m_xtwh_pylzwh")->trigger();
        // The appended text reaches RTF0 only when the save was stored.
        QCOMPARE(child<TRichEdit>(&main, "RTF0")
                     ->toPlainText()
                     .contains(QStringLiteral("另一个好学生，品学兼优")),
                 save);
        // The change made behind the window's back never shows, because nothing was saved and so
        // nothing was reloaded.
        QCOMPARE(child<TRichEdit>(&main, "RTF0")->toPlainText().contains(QStringLiteral("暗改")),
                 false);
    }
};

// QTEST_MAIN builds the application and runs every private slot; the moc include is needed because
// the Q_OBJECT class lives in this .cpp.
QTEST_MAIN(TestExampleWindow)
#include "tst_examplewindow.moc"
