// "起草评语" driven through the main window and its dialog, on the tests' own store.
#include "contextfixture.h"
#include "controls.h"
#include "dialogservice.h"
#include "firstdraftdialog.h"
#include "mainform.h"
#include "scriptedmessagebox.h"
#include "shownwindow.h"
#include "stringhelpers.h"
#include "windowstore.h"

#include <QAbstractButton>
#include <QAction>
#include <QButtonGroup>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>
#include <QToolBar>
#include <functional>
#include <memory>

using namespace tav;
using tav::test::child;
using tav::test::ScriptedMessageBox;
using tav::test::Store;

namespace {

// The three category-0 praise sentences; the tests count them to check how many a draft holds and
// that repeated asks do not repeat one.
const QString kPraise[] = {QStringLiteral("你是一个懂事的孩子。"), QStringLiteral("你待人真诚。"),
                           QStringLiteral("你做事认真踏实。")};
const QString kHope = QStringLiteral("希望你继续努力。");

// Five sentences with ids 1 to 5, because ++id increments before each use; the wish gets id 4 and
// the last line id 5.
LibraryContent SmallLibrary()
{
    LibraryContent lib;
    int id = 0;
    for (const QString &s : kPraise)
        lib.sentences.append({0, 0, ++id, s});
    lib.sentences.append({8, 0, ++id, kHope});
    lib.sentences.append({3, 1, ++id, QStringLiteral("学习还算用心。")});
    return lib;
}

} // namespace

// Each slot runs on a new store holding one class with three students, built in init and torn down
// in cleanup.
class TestFirstDraftDialog : public QObject
{
    Q_OBJECT

private:
    // The store owns the test data; context.data shares it with the window built from the context.
    std::unique_ptr<Store> store;
    std::unique_ptr<ScriptedMessageBox> boxes;
    AppContext context;
    std::unique_ptr<Tmainform> window;

    // Runs the command; the script acts on the dialog and returns whether to insert.
    void compose(const std::function<bool(TFirstDraftDialog &)> &script)
    {
        // Stays false if the command opened no dialog, so QVERIFY(ran) fails when the action did
        // nothing.
        bool ran = false;
        // The handler receives the dialog in place of a modal run, so the script acts on it
        // directly; the handler returns the result set by whichever button was clicked.
        DialogService::setExecHandler([&](QDialog *d) {
            auto *dialog = qobject_cast<TFirstDraftDialog *>(d);
            // qFatal ends the whole run, not just this test, if a different dialog appears.
            if (!dialog)
                qFatal("not the compose dialog");
            ran = true;
            if (script(*dialog))
                dialog->findChild<QPushButton *>(QStringLiteral("btnInsert"))->click();
            else
                dialog->findChild<QPushButton *>(QStringLiteral("btnCancel"))->click();
            return dialog->result();
        });
        child<QAction>(window, "m_select_compose")->trigger();
        QVERIFY(ran);
    }
    static void click(TFirstDraftDialog &dialog, int category, int id)
    {
        // Buttons are named Tone<category>_<id>, so category 8 with id 0 is "Tone8_0".
        dialog.findChild<QAbstractButton *>(QStringLiteral("Tone%1_%2").arg(category).arg(id))
            ->click();
    }
    static QString preview(TFirstDraftDialog &dialog)
    {
        return dialog.findChild<QTextEdit *>(QStringLiteral("FirstDraftPreview"))->toPlainText();
    }
    // Only the first category in praise and the wish.
    static void praiseAndHope(TFirstDraftDialog &dialog)
    {
        // Id 3 is set in every category first, then id 0 in categories 0 and 8; the carry-over
        // test reads back exactly this pattern.
        for (int category = 0; category < kComposerCategories; ++category)
            click(dialog, category, 3);
        click(dialog, 0, 0);
        click(dialog, 8, 0);
    }
    static int praiseIn(const QString &text)
    {
        // Sums over all three sentences, so a result of 1 means one praise sentence in total,
        // whichever was picked.
        int n = 0;
        for (const QString &s : kPraise)
            n += text.count(s);
        return n;
    }

private slots:
    void init()
    {
        context = test::FreshContext();
        store = std::make_unique<Store>(SmallLibrary());
        // The store must be shared before the window is built, since ShowMainWindow takes this
        // context.
        context.data = store->shared();
        // Class 1 gets students numbered 1 to 3; the tests select them by class id, class name,
        // number and name.
        store->addClass(1, QStringLiteral("三(2)班"), 2024, 1, QStringLiteral("王老师"));
        store->addStudent(1, 1, QStringLiteral("张三"));
        store->addStudent(1, 2, QStringLiteral("李四"));
        store->addStudent(1, 3, QStringLiteral("王五"));
        boxes = std::make_unique<ScriptedMessageBox>();
        window = test::ShowMainWindow(context);
    }
    void cleanup()
    {
        // The window is released first because it uses the store; DialogService::reset drops the
        // exec handler so no script outlives its test.
        window.reset();
        boxes.reset();
        store.reset();
        DialogService::reset();
    }

    void commandNeedsACurrentStudent()
    {
        QVERIFY(child<QMenu>(window, "m_select")
                    ->actions()
                    .contains(child<QAction>(window, "m_select_compose")));
        QVERIFY(!child<QAction>(window, "m_select_compose")->shortcut().isEmpty());
        auto *button =
            child<QToolBar>(window, "tbPY")->findChild<QWidget *>(QStringLiteral("BtnCompose"));
        QVERIFY(button);
        QVERIFY(!child<QAction>(window, "m_select_compose")->isEnabled());
        QVERIFY(!button->isEnabled());
        // Triggering the disabled action must open nothing; a dialog here would abort the run.
        DialogService::setExecHandler(
            [](QDialog *) -> int { qFatal("no dialog without a student"); });
        child<QAction>(window, "m_select_compose")->trigger();

        test::SelectStudent(*window, 1, QStringLiteral("三(2)班"), 1, QStringLiteral("张三"));
        QVERIFY(child<QAction>(window, "m_select_compose")->isEnabled());
        QVERIFY(button->isEnabled());
    }

    void draftIsOneUndoStepAndNotSaved()
    {
        test::SelectStudent(*window, 1, QStringLiteral("三(2)班"), 1, QStringLiteral("张三"));
        // Text is placed, the cursor moved to the end and the undo stacks cleared, so the single
        // undo below can only remove the inserted draft.
        child<TRichEdit>(window, "RTFPY")->setPlainText(QStringLiteral("已写的话"));
        QTextCursor end = child<TRichEdit>(window, "RTFPY")->textCursor();
        end.movePosition(QTextCursor::End);
        child<TRichEdit>(window, "RTFPY")->setTextCursor(end);
        child<TRichEdit>(window, "RTFPY")->document()->clearUndoRedoStacks();

        QString shown;
        compose([&](TFirstDraftDialog &dialog) {
            praiseAndHope(dialog);
            // Tones without a sentence in this library cannot be chosen.
            const QAbstractButton *none =
                dialog.findChild<QAbstractButton *>(QStringLiteral("Tone1_0"));
            // QVERIFY returns from the enclosing function on failure, so it sits in a void lambda
            // rather than the script, which returns bool.
            [&] { QVERIFY(!none->isEnabled()); }();
            shown = preview(dialog);
            return true;
        });
        const QString text = child<TRichEdit>(window, "RTFPY")->toPlainText();
        // The draft starts a line of its own after the text already there.
        QVERIFY2(text.startsWith(QStringLiteral("已写的话\n张三同学：\n")), qPrintable(text));
        QVERIFY(text.endsWith(kHope));
        QCOMPARE(praiseIn(text), 1);
        // The inserted text matches what the preview showed when Insert was pressed.
        QVERIFY(text.endsWith(shown));
        QVERIFY(child<TRichEdit>(window, "RTFPY")->document()->isModified());
        // The edit is modified, but the store has no remark for student 1, so inserting does not
        // save.
        QVERIFY(store->remark(1, 1).isEmpty());

        child<TRichEdit>(window, "RTFPY")->undo();
        QCOMPARE(child<TRichEdit>(window, "RTFPY")->toPlainText(), QStringLiteral("已写的话"));
    }

    void anotherDraftOnEveryPress()
    {
        // A student no other test asked for: what was offered is kept per student.
        test::SelectStudent(*window, 1, QStringLiteral("三(2)班"), 3, QStringLiteral("王五"));
        QStringList drafts;
        compose([&](TFirstDraftDialog &dialog) {
            praiseAndHope(dialog);
            drafts << preview(dialog);
            // Asks for a fresh draft inside the same dialog, replacing the preview.
            dialog.findChild<QPushButton *>(QStringLiteral("btnAnother"))->click();
            drafts << preview(dialog);
            return true;
        });
        // The teacher takes the draft out again and asks once more.
        child<TRichEdit>(window, "RTFPY")->undo();
        QVERIFY(child<TRichEdit>(window, "RTFPY")->toPlainText().isEmpty());
        // Reopening for the same student gives a third draft; returning false cancels, so nothing
        // more is inserted.
        compose([&](TFirstDraftDialog &dialog) {
            drafts << preview(dialog);
            return false;
        });
        // Three praise sentences, three presses: each one comes once.
        QCOMPARE(drafts.size(), 3);
        // With drafts joined, each praise sentence appears once, so none repeated across presses
        // or across the two dialogs.
        for (const QString &s : kPraise)
            QCOMPARE(drafts.join(QString()).count(s), 1);
    }

    void classmatesSentencesComeLastAndChoicesCarryOver()
    {
        // Two of the three praise sentences already stand in classmates' comments.
        store->addRemark(1, 2, ToGbk(QStringLiteral("李四同学：\r\n") + kPraise[0]));
        store->addRemark(1, 3, ToGbk(kPraise[2] + kHope));
        test::SelectStudent(*window, 1, QStringLiteral("三(2)班"), 1, QStringLiteral("张三"));
        compose([&](TFirstDraftDialog &dialog) {
            praiseAndHope(dialog);
            return true;
        });
        // Only kPraise[1] is unused by classmates, so the draft picks it ahead of the other two.
        QVERIFY(child<TRichEdit>(window, "RTFPY")->toPlainText().contains(kPraise[1]));

        // The next student is offered the same choices.
        test::SelectStudent(*window, 1, QStringLiteral("三(2)班"), 2, QStringLiteral("李四"));
        // After selection the edit shows 李四's stored remark; comparing against it later proves
        // that cancelling inserted nothing.
        const QString stored = child<TRichEdit>(window, "RTFPY")->toPlainText();
        compose([&](TFirstDraftDialog &dialog) {
            for (int category = 0; category < kComposerCategories; ++category) {
                // For example, category 4 expects id 3, while categories 0 and 8 expect id 0.
                const int expected = category == 0 || category == 8 ? 0 : 3;
                [&] { QCOMPARE(dialog.ToneGroups[category]->checkedId(), expected); }();
            }
            return false;
        });
        QCOMPARE(child<TRichEdit>(window, "RTFPY")->toPlainText(),
                 stored); // cancelled: nothing inserted
    }
};

// QTEST_MAIN supplies main with an application object; the moc include is needed because Q_OBJECT
// is declared in a .cpp file.
QTEST_MAIN(TestFirstDraftDialog)
#include "tst_firstdraftdialog.moc"
