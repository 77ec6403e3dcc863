// The find dialog over the sentence trees and the example viewers, driven by control name.
#include "contextfixture.h"
#include "controls.h"
#include "finddialog.h"
#include "mainform.h"
#include "scriptedmessagebox.h"
#include "shownwindow.h"
#include "windowstore.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>
#include <memory>

using namespace tav;
using tav::test::child;
using tav::test::ScriptedMessageBox;
using tav::test::Store;

namespace {

// Sorted by tone, then text: in the first category the nodes stand in this order.
LibraryContent SearchLibrary()
{
    LibraryContent lib;
    // The first three sentences fill the first category, tvGeneral, and only the first and third
    // contain the searched word, so the second is a node the search must skip. The fourth sentence
    // belongs to the second category, tvClass.
    lib.sentences.append({0, 0, 1, QStringLiteral("你是一个懂事的孩子。")});
    lib.sentences.append({0, 1, 2, QStringLiteral("你为人诚实。")});
    lib.sentences.append({0, 2, 3, QStringLiteral("你有时像个孩子。")});
    lib.sentences.append({1, 1, 4, QStringLiteral("Good 习惯要保持。")});
    // The word appears twice in this example, capitalised once and in lower case once, so a search
    // that ignores case finds two matches in one viewer.
    lib.examples.append(
        {1, 0, QStringLiteral("优生评语：Reading 很好，课外的 reading 更好。"), {}});
    return lib;
}

} // namespace

class TestSearch : public QObject
{
    Q_OBJECT

private:
    // Owns the library the window reads; context.data takes the store's shared data in init.
    std::unique_ptr<Store> store;
    // Records every message box the code under test shows, with its text, caption and icon.
    std::unique_ptr<ScriptedMessageBox> boxes;
    AppContext context;
    std::unique_ptr<Tmainform> window;

    // Each call triggers the search command again and looks the dialog up by object name among the
    // window's children; qFatal stops the whole run if no dialog appears. The text and the
    // direction radio button are then set before any search runs.
    TFindDialog *openFind(const QString &text, bool down = true)
    {
        child<QAction>(window, "m_file_search")->trigger();
        auto *dialog = window->findChild<TFindDialog *>(QStringLiteral("FindDialog"));
        if (!dialog)
            qFatal("no find dialog");
        dialog->findChild<QLineEdit *>(QStringLiteral("FindText"))->setText(text);
        dialog->findChild<QRadioButton *>(down ? QStringLiteral("rbDown") : QStringLiteral("rbUp"))
            ->setChecked(true);
        return dialog;
    }
    void findNext(TFindDialog *dialog)
    {
        dialog->findChild<QPushButton *>(QStringLiteral("btnFindNext"))->click();
    }
    // indexOfTopLevelItem returns -1 for a null current item, so a search that selects nothing
    // reads as -1 rather than as the first node.
    int selectedIndex(QTreeWidget *tree) const
    {
        return tree->indexOfTopLevelItem(tree->currentItem());
    }

private slots:
    void init()
    {
        // A fresh context for each test, so options changed in one test do not leak into the next.
        context = test::FreshContext();
        store = std::make_unique<Store>(SearchLibrary());
        context.data = store->shared();
        boxes = std::make_unique<ScriptedMessageBox>();
        context.options.examplemode = 0; // the sentence trees on the left
        window = test::ShowMainWindow(context);
        // This guards the order the index checks depend on: node 2 must be the second sentence
        // containing the word, with node 1 between them.
        QCOMPARE(child<QTreeWidget>(window, "tvGeneral")->topLevelItemCount(), 3);
        QCOMPARE(child<QTreeWidget>(window, "tvGeneral")->topLevelItem(2)->text(0),
                 QStringLiteral("你有时像个孩子。"));
    }
    void cleanup()
    {
        // Released in reverse order of creation: the window before the scripted boxes and the
        // store that were set up before it.
        window.reset();
        boxes.reset();
        store.reset();
    }

    void dialogStartsDownWithOptionsHidden()
    {
        // With empty text the dialog still opens non-modal, and the two options that the tree and
        // viewer searches do not use stay hidden and disabled.
        TFindDialog *dialog = openFind(QString());
        QVERIFY(dialog->isVisible() && !dialog->isModal());
        QVERIFY(dialog->rbDown->isChecked());
        QVERIFY(!dialog->cbMatchCase->isVisible() && !dialog->cbMatchCase->isEnabled());
        QVERIFY(!dialog->cbWholeWord->isVisible() && !dialog->cbWholeWord->isEnabled());
    }

    void treeStepsThroughMatchesThenReportsTheMiss()
    {
        QTreeWidget *tree = child<QTreeWidget>(window, "tvGeneral");
        // Clearing both the current item and the selection makes the search begin from having no
        // selection at all.
        tree->setCurrentItem(nullptr);
        tree->clearSelection();
        TFindDialog *dialog = openFind(QStringLiteral("孩子"));

        // No selection: the first node is taken and is itself examined.
        findNext(dialog);
        QCOMPARE(selectedIndex(tree), 0);
        // The second press starts after node 0, passes node 1, which has no match, and lands on
        // node 2.
        findNext(dialog);
        QCOMPARE(selectedIndex(tree), 2);
        QCOMPARE(boxes->count(), 0);
        QVERIFY(dialog->isVisible());
        // Selecting a sentence inserts nothing into the comment.
        QVERIFY(child<TRichEdit>(window, "RTFPY")->toPlainText().isEmpty());

        // A press past the last match hides the dialog and shows a single information box, and the
        // selection stays on the last node found.
        findNext(dialog);
        QVERIFY(!dialog->isVisible());
        QCOMPARE(boxes->count(), 1);
        // In the tree the not-found text closes with a plain double quote.
        QCOMPARE(boxes->last().text, QStringLiteral("找不到“孩子\""));
        QCOMPARE(boxes->last().caption, QStringLiteral("信息"));
        QCOMPARE(boxes->last().icon, MessageBox::Icon::Information);
        QCOMPARE(selectedIndex(tree), 2);

        // No wrap-around: shown again, the search starts at the last found node itself.
        dialog = openFind(QStringLiteral("孩子"));
        findNext(dialog);
        QCOMPARE(selectedIndex(tree), 2);
        QVERIFY(dialog->isVisible());
    }

    void treeSearchIsExactAndUpStopsAtTheFirstNode()
    {
        QTreeWidget *tree = child<QTreeWidget>(window, "tvGeneral");
        // From node 0 upward, node 0 itself holds no match and nothing lies above it, so the
        // search reports a miss and leaves the selection where it was.
        tree->setCurrentItem(tree->topLevelItem(0));
        TFindDialog *dialog = openFind(QStringLiteral("诚实"), false);
        findNext(dialog);
        QVERIFY(!dialog->isVisible());
        QCOMPARE(boxes->last().text, QStringLiteral("找不到“诚实\""));
        QCOMPARE(selectedIndex(tree), 0);

        // Up from the last node finds the middle one; letters in the tree keep their case.
        tree->setCurrentItem(tree->topLevelItem(2));
        dialog = openFind(QStringLiteral("诚实"), false);
        findNext(dialog);
        QCOMPARE(selectedIndex(tree), 1);

        // Changing the page of pcWord moves the search into the second category's tree.
        child<QTabWidget>(window, "pcWord")
            ->setCurrentWidget(child<QTreeWidget>(window, "tvClass"));
        // The lower-case word misses the capitalised sentence, because the tree search compares
        // case exactly.
        dialog = openFind(QStringLiteral("good"));
        findNext(dialog);
        QCOMPARE(boxes->last().text, QStringLiteral("找不到“good\""));
        dialog = openFind(QStringLiteral("Good"));
        findNext(dialog);
        QCOMPARE(selectedIndex(child<QTreeWidget>(window, "tvClass")), 0);
        QVERIFY(dialog->isVisible());
    }

    // Past the last match of a category the search goes on in the next ones, turning the page;
    // the sentence found goes into the comment by the dialog's button, or by Enter once the
    // dialog is closed.
    void searchGoesOnIntoTheNextCategories()
    {
        // A class, a student and a selection of that student give the comment editor something to
        // receive the inserted sentences.
        store->addClass(1, QStringLiteral("三(2)班"), 2024, 1, QStringLiteral("王老师"));
        store->addStudent(1, 1, QStringLiteral("张三"));
        TStudentInfo info;
        info.StudentId = 1;
        info.StudentName = QStringLiteral("张三");
        info.ClassId = 1;
        info.ClassName = QStringLiteral("三(2)班");
        info.ClassYear = 2024;
        info.Term = 1;
        window->SetSelection(info);
        window->activateWindow();
        // The focus check and the Enter key at the end of this test need the main window to be
        // active.
        QVERIFY(QTest::qWaitForWindowActive(window.get()));

        QTreeWidget *tree = child<QTreeWidget>(window, "tvGeneral");
        tree->setCurrentItem(tree->topLevelItem(0));
        TFindDialog *dialog = openFind(QStringLiteral("习惯"));
        // Insert stays disabled until a search has found a sentence.
        QVERIFY(!dialog->btnInsert->isEnabled());
        // Nothing in tvGeneral after node 0 matches, so the search moves on into tvClass, makes
        // that page current and selects its only node without showing any box.
        findNext(dialog);
        QCOMPARE(child<QTabWidget>(window, "pcWord")->currentWidget(),
                 child<QTreeWidget>(window, "tvClass"));
        QCOMPARE(selectedIndex(child<QTreeWidget>(window, "tvClass")), 0);
        QVERIFY(dialog->isVisible());
        QCOMPARE(boxes->count(), 0);
        QVERIFY(dialog->btnInsert->isEnabled());
        dialog->btnInsert->click();
        QCOMPARE(child<TRichEdit>(window, "RTFPY")->toPlainText(),
                 QStringLiteral("Good 习惯要保持。"));

        // Upward from there: back into the first category, from its last sentence.
        dialog->rbUp->setChecked(true);
        dialog->FindText->setText(QStringLiteral("孩子"));
        findNext(dialog);
        QCOMPARE(child<QTabWidget>(window, "pcWord")->currentWidget(), tree);
        QCOMPARE(selectedIndex(tree), 2);
        // Going upward it skips node 1 and stops on node 0. The next press falls past the first
        // node of the first category and reports the miss.
        findNext(dialog);
        QCOMPARE(selectedIndex(tree), 0);
        findNext(dialog);
        QVERIFY(!dialog->isVisible());
        QCOMPARE(boxes->last().text, QStringLiteral("找不到“孩子\""));

        // Closed, the dialog leaves the keys on the sentence found.
        dialog = openFind(QStringLiteral("诚实"));
        findNext(dialog);
        QCOMPARE(selectedIndex(tree), 1);
        // Cancel hides the dialog and gives keyboard focus back to the tree that holds the found
        // sentence.
        dialog->btnCancel->click();
        QCOMPARE(QApplication::focusWidget(), tree);
        // Enter on the tree appends the current sentence after the one inserted earlier, so both
        // appear in order in the comment.
        QTest::keyClick(tree, Qt::Key_Return);
        QCOMPARE(child<TRichEdit>(window, "RTFPY")->toPlainText(),
                 QStringLiteral("Good 习惯要保持。你为人诚实。"));
    }

    void emptyTabDoesNothing()
    {
        // The library has no sentences for tvFriend, so this tab has nothing to search.
        child<QTabWidget>(window, "pcWord")
            ->setCurrentWidget(child<QTreeWidget>(window, "tvFriend"));
        TFindDialog *dialog = openFind(QStringLiteral("孩子"));
        findNext(dialog);
        // With no node to examine, Find Next neither selects anything nor reports a miss, and the
        // dialog stays open.
        QCOMPARE(boxes->count(), 0);
        QVERIFY(dialog->isVisible());
    }

    void exampleSearchIgnoresCaseAndMovesOn()
    {
        // The mode command replaces the sentence trees with the example viewers in pcExample.
        child<QAction>(window, "m_select_mode")->trigger();
        QVERIFY(child<QTabWidget>(window, "pcExample")->isVisible());
        child<QTabWidget>(window, "pcExample")
            ->setCurrentWidget(child<TRichEdit>(window, "RTF0")); // the good students' examples
        QTextEdit *viewer = child<TRichEdit>(window, "RTF0");
        // A cursor at the start of the document, with no selection, makes the viewer search begin
        // from the first character.
        QTextCursor start(viewer->document());
        viewer->setTextCursor(start);

        // The search text is upper case, yet it selects the capitalised word in the viewer, so the
        // viewer search ignores case.
        TFindDialog *dialog = openFind(QStringLiteral("READING"));
        findNext(dialog);
        QCOMPARE(viewer->textCursor().selectedText(), QStringLiteral("Reading"));
        // Remembering the first match's position proves that the second press moved forward and
        // did not find the same text again.
        const int first = viewer->textCursor().selectionStart();
        findNext(dialog);
        QCOMPARE(viewer->textCursor().selectedText(), QStringLiteral("reading"));
        QVERIFY(viewer->textCursor().selectionStart() > first);

        findNext(dialog);
        QVERIFY(!dialog->isVisible());
        // A downward miss in a viewer closes the not-found text with a curly quote, unlike the
        // tree's plain one.
        QCOMPARE(boxes->last().text, QStringLiteral("找不到“READING”"));

        // Upward the miss closes with the plain quote.
        viewer->setTextCursor(start);
        dialog = openFind(QStringLiteral("READING"), false);
        findNext(dialog);
        QCOMPARE(boxes->last().text, QStringLiteral("找不到“READING\""));
    }
};

QTEST_MAIN(TestSearch)
#include "tst_search.moc"
