// The main window's find and replace over the class's comments, and inserted text that takes
// the comment's form of address.
#include "autobackup.h"
#include "classpicker.h"
#include "commentreplacedialog.h"
#include "contextfixture.h"
#include "controls.h"
#include "mainform.h"
#include "optionsform.h"
#include "rtfreader.h"
#include "rtfwriter.h"
#include "scriptedmessagebox.h"
#include "sentenceusedelegate.h"
#include "stringhelpers.h"
#include "windowstore.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTreeView>
#include <QTreeWidget>
#include <memory>

using namespace tav;
using tav::test::child;
using tav::test::ScriptedMessageBox;
using tav::test::Store;
using Result = MessageBox::Result;

namespace {

// The exact text of the picker node for the class that init adds as class 1 (2024, term 1),
// matched with Qt::MatchExactly in chooseClass.
const QString kClass = QStringLiteral("2024年度 上学期 三(2)班");

// A comment as the editor saves it: a bold name line, then 该生 in red and in italics.
QByteArray FormattedComment(const QString &name)
{
    QTextDocument doc;
    QTextCursor cursor(&doc);
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    cursor.insertText(name + QStringLiteral("同学："), bold);
    cursor.insertBlock();
    QTextCharFormat red;
    red.setForeground(QColor(Qt::red));
    cursor.insertText(QStringLiteral("该生"), red);
    cursor.insertText(QStringLiteral("学习认真，"), QTextCharFormat());
    QTextCharFormat italic;
    italic.setFontItalic(true);
    cursor.insertText(QStringLiteral("该生"), italic);
    cursor.insertText(QStringLiteral("很好。"), QTextCharFormat());
    // The RTF bytes are what the store holds for a formatted remark. The tests compare remarks
    // against them byte for byte.
    return WriteRtf(&doc);
}

LibraryContent Library()
{
    // One sentence and the example use 该生 and so take a comment's address. The other sentence
    // contains 你们, which must stay as it is.
    LibraryContent lib;
    lib.sentences.append({0, 0, 1, QStringLiteral("该生尊敬师长，团结同学。")});
    lib.sentences.append({0, 0, 2, QStringLiteral("上课专心，你们小组的榜样。")});
    lib.examples.append({1, 0, QStringLiteral("该生热爱劳动。"), {}});
    return lib;
}

// Text as an input method commits it: key events cannot carry Chinese in tests.
void typeText(QWidget *widget, const QString &text)
{
    QInputMethodEvent commit;
    commit.setCommitString(text);
    QApplication::sendEvent(widget, &commit);
}

QTextCharFormat formatAt(QTextDocument &doc, int position)
{
    // QTextCursor::charFormat gives the format of the character before the cursor, hence the +1 to
    // read the character at position.
    QTextCursor cursor(&doc);
    cursor.setPosition(position + 1);
    return cursor.charFormat();
}

} // namespace

class TestAddressAndReplace : public QObject
{
    Q_OBJECT

private:
    // Rebuilt for each test in init. cleanup destroys the window first, before the dialogs, boxes
    // and store it was built on.
    std::unique_ptr<Store> store;
    std::unique_ptr<ScriptedMessageBox> boxes;
    std::unique_ptr<test::ScriptedDialogs> dialogs;
    AppContext context;
    std::unique_ptr<Tmainform> window;

    void open()
    {
        window = std::make_unique<Tmainform>(context);
        window->setWindowState(Qt::WindowNoState);
        window->resize(1200, 800);
        window->show();
        // Set after the window is shown, as the application does at the end of startup.
        context.general.StartupComplete = true;
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
    }

    void chooseClass()
    {
        // Queued handler for the next dialog the window runs. It calls qFatal rather than QVERIFY
        // because the handler returns an int.
        dialogs->add([](QDialog *d) {
            auto *picker = qobject_cast<TForm_xz_xzdqbj *>(d);
            const auto nodes =
                child<QTreeWidget>(picker, "tvClass")->findItems(kClass, Qt::MatchExactly);
            if (nodes.isEmpty())
                qFatal("no class node");
            child<QTreeWidget>(picker, "tvClass")->setCurrentItem(nodes.first());
            child<QPushButton>(picker, "btnOK")->click();
            return int(QDialog::Accepted);
        });
        // Triggering the action opens the class picker, which the queued handler answers.
        child<QAction>(window, "m_select_class")->trigger();
    }

    QTreeWidgetItem *firstNode() const
    {
        return child<QTreeWidget>(window, "tvGeneral")->topLevelItem(0);
    }

private slots:
    void init()
    {
        // Each test starts from a fresh context on a new store holding Library(). The options are
        // set before open() builds the window from them.
        context = test::FreshContext();
        store = std::make_unique<Store>(Library());
        context.data = store->shared();
        boxes = std::make_unique<ScriptedMessageBox>();
        dialogs = std::make_unique<test::ScriptedDialogs>();
        context.options.examplemode = 0;
        context.options.PureTextOnly = false;
        store->addClass(1, QStringLiteral("三(2)班"), 2024, 1, QStringLiteral("王老师"));
    }

    void cleanup()
    {
        window.reset();
        dialogs.reset();
        boxes.reset();
        store.reset();
    }

    // From the keyboard alone: 该生 becomes 你 in a class of three formatted comments, which
    // keep their formatting; the undo puts them back.
    void replacesAcrossTheClassFromTheKeyboard()
    {
        // Each class 1 remark holds 该生 twice, giving 6 hits. The class 2 remark also holds 该生 and
        // must survive, because only the current class is searched.
        const QStringList names{QStringLiteral("李四"), QStringLiteral("王五"),
                                QStringLiteral("张三")};
        for (int id = 1; id <= 3; ++id) {
            store->addStudent(1, id, names.at(id - 1));
            store->addRemark(1, id, FormattedComment(names.at(id - 1)));
        }
        store->addClass(2, QStringLiteral("二班"), 2023, 2, QStringLiteral("王老师"));
        store->addStudent(2, 1, QStringLiteral("李四"));
        store->addRemark(2, 1, ToGbk(QStringLiteral("该生文静。")));
        open();
        chooseClass();
        // The address shown comes from the current remark, which uses 该生.
        QCOMPARE(child<QLabel>(window, "PanelAddress")->text(), QStringLiteral("称呼：该生"));
        QVERIFY(child<QAction>(window, "m_select_replace")->isEnabled());

        // Unsaved typing is settled first: Cancel opens nothing (an unexpected dialog would
        // stop the test), No lets the dialog open.
        child<TRichEdit>(window, "RTFPY")->setFocus();
        // The x makes the editor modified, so opening the replace dialog first asks about saving.
        QTest::keyClicks(child<TRichEdit>(window, "RTFPY"), "x");
        // Cancel on that question leaves no dialog open. A dialog here would find no queued
        // handler.
        boxes->answer(Result::Cancel);
        QTest::keyClick(window.get(), Qt::Key_H, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(boxes->last().text,
                 QStringLiteral("当前学生评语已修改，但您尚未保存。是否保存？"));

        // Filled inside the handler and checked after the dialog closes.
        int listed = -1;
        QString question;
        dialogs->add([&](QDialog *d) {
            auto *dialog = qobject_cast<TCommentReplaceDialog *>(d);
            dialog->show();
            // What a window manager does for a dialog that opens and keeps open; offscreen
            // hands the keyboard back to the main window whenever events run.
            const auto press = [dialog](Qt::Key key, Qt::KeyboardModifiers modifiers) {
                // Reactivating the dialog before each key keeps the key from going to the main
                // window.
                QApplication::setActiveWindow(dialog);
                QTest::keyClick(dialog, key, modifiers);
            };
            QApplication::setActiveWindow(dialog);
            typeText(dialog->edFind, QStringLiteral("该生"));
            // Alt+P must move focus to the replacement box, because the next text goes to whatever
            // has focus.
            press(Qt::Key_P, Qt::AltModifier);
            typeText(QApplication::focusWidget(), QStringLiteral("你"));
            // A button's letter clicks it a moment later, as a click with the mouse would.
            press(Qt::Key_A, Qt::AltModifier);
            if (!QTest::qWaitFor([dialog] { return dialog->Hits()->rowCount() > 0; }))
                qFatal("nothing listed");
            listed = dialog->Hits()->rowCount();
            // Yes is queued before Alt+R so that the confirmation is answered. shown holds the
            // message count to wait past.
            boxes->answer(Result::Yes);
            const int shown = boxes->count();
            press(Qt::Key_R, Qt::AltModifier);
            if (!QTest::qWaitFor([&] { return boxes->count() > shown; }))
                qFatal("no question before the replace");
            question = boxes->last().text;
            // Escape closes the dialog, and its result goes back to the dialog script.
            press(Qt::Key_Escape, Qt::NoModifier);
            return dialog->result();
        });
        // No to the save question drops the typed x, which is why the editor below is unmodified.
        boxes->answer(Result::No);
        QTest::keyClick(window.get(), Qt::Key_H, Qt::ControlModifier | Qt::ShiftModifier);
        QVERIFY(dialogs->done());
        QCOMPARE(listed, 6); // the current class only
        // 3 remarks with 2 hits each give the 6 in the question.
        QCOMPARE(question, QStringLiteral("将在 3 份评语中把 6 处“该生”替换为“你”。是否继续？"));

        for (int id = 1; id <= 3; ++id) {
            QTextDocument doc;
            QVERIFY(ReadRtf(store->remark(1, id), &doc));
            QCOMPARE(doc.toPlainText(),
                     names.at(id - 1) + QStringLiteral("同学：\n你学习认真，你很好。"));
            // Formatting survives: the name line stays bold, the first 你 keeps the red, and the
            // second 你 at body+6 stays italic. 你学习认真， occupies 0 to 5, so the second 你 is at 6.
            QVERIFY(formatAt(doc, 0).font().bold());
            const int body = doc.begin().next().position();
            QCOMPARE(formatAt(doc, body).foreground().color(), QColor(Qt::red));
            QVERIFY(formatAt(doc, body + 6).font().italic());
        }
        QCOMPARE(FromGbk(store->remark(2, 1)), QStringLiteral("该生文静。"));
        // The store as it was is in the automatic backup taken just before.
        QCOMPARE(AutoBackup::list().size(), 1);
        // The current student shows again, typing gone, and the status bar follows.
        QCOMPARE(child<TRichEdit>(window, "RTFPY")->toPlainText(),
                 QStringLiteral("李四同学：\n你学习认真，你很好。"));
        QVERIFY(!child<TRichEdit>(window, "RTFPY")->document()->isModified());
        QCOMPARE(child<QLabel>(window, "PanelAddress")->text(), QStringLiteral("称呼：你"));
        // QTRY polls because focus returns to the editor only after pending events run.
        QTRY_COMPARE(QApplication::focusWidget(), child<TRichEdit>(window, "RTFPY"));

        // Undone in one step from the same dialog, opened again.
        dialogs->add([&](QDialog *d) {
            auto *dialog = qobject_cast<TCommentReplaceDialog *>(d);
            // Undo must be enabled in a reopened dialog after the replace above.
            if (!dialog->btnUndo->isEnabled())
                qFatal("nothing to undo");
            boxes->answer(Result::Yes);
            dialog->btnUndo->click();
            return int(QDialog::Rejected);
        });
        child<QAction>(window, "m_select_replace")->trigger();
        for (int id = 1; id <= 3; ++id)
            QCOMPARE(store->remark(1, id), FormattedComment(names.at(id - 1)));
        QCOMPARE(child<QLabel>(window, "PanelAddress")->text(), QStringLiteral("称呼：该生"));
    }

    // All classes, the current one first; unchecking a hit keeps it; 区分全角半角.
    void replacesCheckedHitsInAllClasses()
    {
        store->addStudent(1, 1, QStringLiteral("张三"));
        // Class 1 has 你 followed by a half-width comma once and by a full-width comma once. Class
        // 2 has it twice with full-width commas.
        store->addRemark(1, 1, ToGbk(QStringLiteral("张三同学：\r\n你,很好。你，真好。")));
        store->addClass(2, QStringLiteral("二班"), 2023, 2, QStringLiteral("王老师"));
        store->addStudent(2, 1, QStringLiteral("张三"));
        store->addRemark(2, 1, ToGbk(QStringLiteral("你，很好。\r\n你，真好。")));
        open();
        chooseClass();
        dialogs->add([&](QDialog *d) {
            auto *dialog = qobject_cast<TCommentReplaceDialog *>(d);
            dialog->edFind->setText(QStringLiteral("你,"));
            dialog->edReplace->setText(QStringLiteral("你呀，"));
            dialog->cbWidthSensitive->setChecked(true);
            // Width-sensitive search matches only the half-width comma, so there is one hit.
            dialog->btnFindAll->click();
            if (dialog->Hits()->rowCount() != 1)
                qFatal("widths counted: one hit expected");
            dialog->cbWidthSensitive->setChecked(false);
            dialog->rbAllClasses->click();
            // Without width sensitivity and over all classes, all 4 match.
            dialog->btnFindAll->click();
            if (!QTest::qWaitFor([dialog] { return !dialog->Searching(); }))
                qFatal("the search does not end");
            const CommentHitModel *hits = dialog->Hits();
            if (hits->rowCount() != 4 || hits->Hit(0).ClassId != 1 || hits->Hit(3).ClassId != 2)
                qFatal("four hits expected, the current class first");
            // Not the second hit of the other class: Space on its row takes the check off.
            dialog->lvHits->setCurrentIndex(
                dialog->lvHits->model()->index(3, CommentHitModel::StudentColumn));
            QTest::keyClick(dialog->lvHits, Qt::Key_Space);
            if (hits->CheckedCount() != 3)
                qFatal("Space should take one check off");
            boxes->answer(Result::Yes);
            // Replaces the 3 checked hits. The dialog then searches again, and only the unchecked
            // hit remains.
            dialog->btnReplace->click();
            // What is left of the find text is listed again.
            if (!QTest::qWaitFor([dialog] { return !dialog->Searching(); }))
                qFatal("the search does not end");
            if (hits->rowCount() != 1)
                qFatal("one hit should be left");
            return int(QDialog::Rejected);
        });
        child<QAction>(window, "m_select_replace")->trigger();
        QVERIFY(dialogs->done());
        // The replacement is written with its full-width comma whatever width the matched comma
        // had. In class 2 only the first line changed.
        QCOMPARE(FromGbk(store->remark(1, 1)),
                 QStringLiteral("张三同学：\r\n你呀，很好。你呀，真好。"));
        QCOMPARE(FromGbk(store->remark(2, 1)), QStringLiteral("你呀，很好。\r\n你，真好。"));
    }

    // A 该生 sentence inserted into a 你 comment arrives in the 你 form; the tree shows it so;
    // its use still counts; the setting turns all of it off.
    void insertedTextFollowsTheComment()
    {
        store->addStudent(1, 1, QStringLiteral("张三"));
        store->addStudent(1, 2, QStringLiteral("李四"));
        // 张三 writes 你, and 李四's remark holds the library's first sentence in the 你 form.
        store->addRemark(1, 1, ToGbk(QStringLiteral("张三同学：\r\n你很懂事。")));
        store->addRemark(1, 2, ToGbk(QStringLiteral("李四同学：\r\n你尊敬师长，团结同学。")));
        open();
        chooseClass();
        QCOMPARE(context.selection->current().StudentId, 2); // 李四 first in name order
        child<QAction>(window, "m_select_next")->trigger();
        QCOMPARE(context.selection->current().StudentId, 1);
        QCOMPARE(child<QLabel>(window, "PanelAddress")->text(), QStringLiteral("称呼：你"));
        QTreeWidgetItem *node = firstNode();
        // The tree shows the 你 form, while kSentenceRole keeps the library's 该生 text.
        QCOMPARE(node->text(0), QStringLiteral("你尊敬师长，团结同学。"));
        QCOMPARE(node->data(0, Tmainform::kSentenceRole).toString(),
                 QStringLiteral("该生尊敬师长，团结同学。"));
        // The count is 1 from 李四's remark, which holds the sentence only in the 你 form.
        QCOMPARE(node->data(0, SentenceUseDelegate::kUseCountRole).toInt(), 1);
        // 你们 in the second sentence is not treated as an address, so the text stays as it is.
        QCOMPARE(child<QTreeWidget>(window, "tvGeneral")->topLevelItem(1)->text(0),
                 QStringLiteral("上课专心，你们小组的榜样。"));

        child<QTabWidget>(window, "pcWord")
            ->setCurrentWidget(child<QTreeWidget>(window, "tvGeneral"));
        // Clicking the node inserts its 你 form after the existing text, and the info panel says
        // the address was changed.
        QTest::mouseClick(child<QTreeWidget>(window, "tvGeneral")->viewport(), Qt::LeftButton, {},
                          child<QTreeWidget>(window, "tvGeneral")->visualItemRect(node).center());
        QCOMPARE(child<TRichEdit>(window, "RTFPY")->toPlainText(),
                 QStringLiteral("张三同学：\n你很懂事。你尊敬师长，团结同学。"));
        QCOMPARE(child<QLabel>(window, "PanelInfo")->text(),
                 QStringLiteral("已添加：你尊敬师长，团结同学。（已改用评语的称呼“你”）"));

        // An example passage takes the form too.
        child<QTabWidget>(window, "pcExample")->setCurrentWidget(child<TRichEdit>(window, "RTF0"));
        // Adding the selected example passage also rewrites 该生 as 你.
        child<TRichEdit>(window, "RTF0")->selectAll();
        child<QPushButton>(window, "BtnAddSelText")->click();
        QVERIFY(child<TRichEdit>(window, "RTFPY")
                    ->toPlainText()
                    .endsWith(QStringLiteral("你热爱劳动。")));
        QCOMPARE(child<QLabel>(window, "PanelInfo")->text(),
                 QStringLiteral("插入的文字已改用评语的称呼“你”"));

        // With the setting off, the trees show the library's text and it goes in as it is.
        dialogs->add([](QDialog *d) {
            auto *options = qobject_cast<TfrmOptions *>(d);
            if (!child<QCheckBox>(options, "cbUnifyAddress")->isChecked())
                qFatal("on by default");
            child<QCheckBox>(options, "cbUnifyAddress")->setChecked(false);
            child<QPushButton>(options, "btnOK")->click();
            return int(QDialog::Accepted);
        });
        child<QAction>(window, "mOptionsSettings")->trigger();
        QVERIFY(!context.options.UnifyAddress);
        // With the setting off, the tree shows the library text again.
        QCOMPARE(firstNode()->text(0), QStringLiteral("该生尊敬师长，团结同学。"));
        child<TRichEdit>(window, "RTFPY")->clear();
        // An empty comment has no address yet.
        QCOMPARE(child<QLabel>(window, "PanelAddress")->text(), QStringLiteral("称呼：未定"));
        typeText(child<TRichEdit>(window, "RTFPY"), QStringLiteral("你很懂事。"));
        child<QTreeWidget>(window, "tvGeneral")->clearSelection();
        QTest::mouseClick(
            child<QTreeWidget>(window, "tvGeneral")->viewport(), Qt::LeftButton, {},
            child<QTreeWidget>(window, "tvGeneral")->visualItemRect(firstNode()).center());
        // Even into a 你 comment, the sentence now goes in with 该生 unchanged.
        QCOMPARE(child<TRichEdit>(window, "RTFPY")->toPlainText(),
                 QStringLiteral("你很懂事。该生尊敬师长，团结同学。"));
    }
};

QTEST_MAIN(TestAddressAndReplace)
#include "tst_addressandreplace.moc"
