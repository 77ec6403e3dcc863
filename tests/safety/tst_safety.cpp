// Nothing the teacher writes is lost: drafts that survive a killed process, a failed save that
// keeps the teacher in place, edits that stay flagged, one program per data directory, a
// read-only store said at once, and the indexes of a large store.
#include "classpicker.h"
#include "contextfixture.h"
#include "controls.h"
#include "dialogservice.h"
#include "instancelock.h"
#include "mainform.h"
#include "mytheme.h"
#include "recoverystore.h"
#include "recoverywriter.h"
#include "scriptedmessagebox.h"
#include "singleinstance.h"
#include "startup.h"
#include "storeindexes.h"
#include "stringhelpers.h"
#include "studentpicker.h"
#include "windowstore.h"

#include <QAction>
#include <QApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QTextCursor>
#include <QTreeWidget>
#include <functional>
#include <memory>
#include <signal.h>
#include <unistd.h>

using namespace tav;
using tav::test::child;
using tav::test::ScriptedMessageBox;
using tav::test::Store;
using Result = MessageBox::Result;

namespace {

// Each unsaved-edit question carries this text; tests compare the full list of shown box texts
// against it to prove that exactly one such question was asked and nothing else.
const QString kPrompt = QStringLiteral("当前学生评语已修改，但您尚未保存。是否保存？");
// The label the class picker gives the class that threeStudents adds (year 2024, term 1).
// pickClassThen matches it exactly, so if the picker's label format changes, findItems finds
// nothing, value(0) yields a null item and no class gets chosen.
const QString kClassLabel = QStringLiteral("2024年度 上学期 一班");

// A child process of the tests' own, ended with SIGKILL as a crash or a power cut would.
class Child
{
public:
    // The child's stderr is forwarded to the test's own stderr, which leaves only its stdout
    // reports for says() to read. start() does not wait, so callers learn the child is ready only
    // through says().
    explicit Child(const QStringList &args)
    {
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start(QStringLiteral(SAFETY_CHILD), args);
    }
    // Killing in the destructor means a check that fails and returns early still leaves no child
    // running or holding the data directory.
    ~Child() { kill(); }
    // Waits for a line of its report.
    bool says(const QByteArray &line, int ms = 20000)
    {
        // Lines that do not match are read and dropped, so a report that comes before the awaited
        // one cannot be found by a later call. Each wait is capped at 100 ms so the deadline is
        // checked often; the result is false once ms milliseconds pass without the line.
        QDeadlineTimer deadline(ms);
        while (!deadline.hasExpired()) {
            while (m_process.canReadLine()) {
                // The child ends each report with a newline, which trimmed() removes before the
                // comparison.
                if (m_process.readLine().trimmed() == line)
                    return true;
            }
            m_process.waitForReadyRead(100);
        }
        return false;
    }
    void kill()
    {
        // Returning early makes a second call harmless: an explicit kill() followed by the
        // destructor's kill(). SIGKILL gives the child no chance to clean up, so its draft rows
        // and its lock file stay as a crash would leave them.
        if (m_process.state() == QProcess::NotRunning)
            return;
        ::kill(pid_t(m_process.processId()), SIGKILL);
        // Waiting for the exit makes sure the child is gone, and with it anything it held, before
        // the test goes on to check those things.
        m_process.waitForFinished(10000);
    }

private:
    QProcess m_process;
};

} // namespace

// Every test slot starts from the fresh store, context and scripted boxes that init() builds, and
// cleanup() tears them down in a fixed order.
class TestSafety : public QObject
{
    Q_OBJECT

private:
    // Owns the temporary data directory and its connection; context.data shares its data module,
    // so the window and the test's queries see the same rows.
    std::unique_ptr<Store> store;
    // Stands in for message boxes: answer() queues replies in order, and count(), texts() and
    // last() report what was shown.
    std::unique_ptr<ScriptedMessageBox> boxes;
    AppContext context;
    std::unique_ptr<Tmainform> window;
    // Supplies scripted handlers for modal dialogs in the order they were added; done() reports
    // whether all of them were used.
    std::unique_ptr<test::ScriptedDialogs> dialogs;

    // Shows the window and lets the checks after start run; drafts follow quickly.
    Tmainform *open(int draftDelay = 50)
    {
        // A fresh window per call, built from the context that init() prepared.
        window = std::make_unique<Tmainform>(context);
        window->setWindowState(Qt::WindowNoState);
        window->resize(1200, 800);
        // A short delay keeps the tests quick; steadyTypingIsWrittenWithoutAPause passes a longer
        // one to show that writes do not wait for a pause in typing.
        window->RecoveryKeeper()->setDelay(draftDelay);
        window->show();
        context.general.StartupComplete = true;
        // One pass of the event loop runs the work queued by show(), so the tests can count boxes,
        // such as the draft offer or the read-only warning, right after open() returns.
        QCoreApplication::processEvents();
        return window.get();
    }

    // Class 1 gets students 1, 2 and 3. With the sort mode set in init(), the tests expect
    // m_select_next to move from id 1 to 2 and then to 3.
    void threeStudents()
    {
        store->addClass(1, QStringLiteral("一班"), 2024, 1, QStringLiteral("王老师"));
        store->addStudent(1, 1, QStringLiteral("张三"));
        store->addStudent(1, 2, QStringLiteral("李四"));
        store->addStudent(1, 3, QStringLiteral("王五"));
    }

    // Queues a handler for the next modal dialog. qFatal ends the whole run if some other dialog
    // comes first, so an unexpected dialog cannot pass unnoticed. The returned int is the result
    // the scripted dialog reports: Rejected after Cancel, Accepted after OK.
    void pickClassThen(bool take)
    {
        dialogs->add([take](QDialog *d) {
            auto *picker = qobject_cast<TForm_xz_xzdqbj *>(d);
            if (!picker)
                qFatal("expected the class picker");
            if (!take) {
                child<QPushButton>(picker, "btnCancel")->click();
                return int(QDialog::Rejected);
            }
            child<QTreeWidget>(picker, "tvClass")
                ->setCurrentItem(child<QTreeWidget>(picker, "tvClass")
                                     ->findItems(kClassLabel, Qt::MatchExactly)
                                     .value(0));
            child<QPushButton>(picker, "btnOK")->click();
            return int(QDialog::Accepted);
        });
    }

    // After the picker accepts, the tests expect student 1 of class 1 to be current: drafts and
    // remarks are then looked up under (1, 1).
    void chooseClass()
    {
        pickClassThen(true);
        child<QAction>(window, "m_select_class")->trigger();
    }

    // Focus and a cursor at the end make the keys append to the text already there. keyClicks
    // sends real key events, so the edits take the same path as typing.
    void type(const QString &latin)
    {
        child<TRichEdit>(window, "RTFPY")->setFocus();
        child<TRichEdit>(window, "RTFPY")->moveCursor(QTextCursor::End);
        QTest::keyClicks(child<TRichEdit>(window, "RTFPY"), latin);
    }

    QString text() const { return child<TRichEdit>(window, "RTFPY")->toPlainText(); }

    // Counts draft rows for all students together, not only for the current one.
    int drafts() { return store->value(QStringLiteral("select count(*) from draft")).toInt(); }

    // The draft's text as the teacher wrote it (plain-text mode stores GBK lines).
    QString draftText(int classId, int id)
    {
        const QByteArray bytes =
            store
                ->value(QStringLiteral("select content from draft where classid=? and id=?"),
                        {classId, id})
                .toByteArray();
        // The stored lines can end in line breaks, so the text is trimmed before the comparison.
        return FromGbk(bytes).trimmed();
    }

    // Everything new needs pages the file may not grow by.
    void fillTheDisk()
    {
        // SQLite will not set the page limit below the file's current size, so this pins the file
        // at the size it has now. Any write that needs a new page then fails with a "full" error,
        // which failedSaveKeepsTheTeacherInPlace looks for in the failure message.
        store->data().Conn.executeScript(QStringLiteral("PRAGMA max_page_count = 1;"));
    }

private slots:
    // Runs before each test: a new store and context, so no draft, remark or selection carries
    // over from the test before.
    void init()
    {
        context = test::FreshContext();
        store = std::make_unique<Store>();
        context.data = store->shared();
        boxes = std::make_unique<ScriptedMessageBox>();
        dialogs = std::make_unique<test::ScriptedDialogs>();
        context.options.DefaultStudentSortMode = 1;
    }

    // The window goes first, while the store it uses still exists. The write permissions taken
    // away by readOnlyStoreIsSaidAtStart are given back before the store is reset, because
    // otherwise the temporary directory could not be deleted.
    void cleanup()
    {
        window.reset();
        dialogs.reset();
        boxes.reset();
        QFile::setPermissions(store->home.path(),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QFile::setPermissions(store->home.file(CommentFileName),
                              QFile::ReadOwner | QFile::WriteOwner);
        store.reset();
    }

    void draftFollowsTheUnsavedComment()
    {
        threeStudents();
        open();
        chooseClass();
        type(QStringLiteral("abc"));
        QCOMPARE(drafts(), 0); // not at once: the first write waits for the delay
        // QTRY_COMPARE polls until the delayed write shows up or its timeout runs out.
        QTRY_COMPARE(draftText(1, 1), QStringLiteral("abc"));

        // A save takes the draft with it.
        child<QAction>(window, "BitBtn_save")->trigger();
        // A successful save shows this message and removes the draft, as the next line checks.
        QCOMPARE(boxes->last().text, QStringLiteral("保存成功！"));
        QCOMPARE(drafts(), 0);

        // No at the next step: the edits go, and their draft.
        type(QStringLiteral("d"));
        QTRY_COMPARE(draftText(1, 1), QStringLiteral("abcd"));
        // Queued before the command that asks the question: No drops the edit "d" and moves on, so
        // the stored remark keeps the saved "abc".
        boxes->answer(Result::No);
        child<QAction>(window, "m_select_next")->trigger();
        QCOMPARE(context.selection->current().StudentId, 2);
        QTRY_COMPARE(drafts(), 0);
        QCOMPARE(FromGbk(store->remark(1, 1)).trimmed(), QStringLiteral("abc"));

        // No when closing: the same.
        type(QStringLiteral("e"));
        // Waiting for the draft of "e" first makes sure that closing has a draft to remove.
        QTRY_COMPARE(drafts(), 1);
        boxes->clear();
        boxes->answer(Result::No);
        window->close();
        QCOMPARE(boxes->texts(), QStringList{kPrompt});
        QVERIFY(!window->isVisible());
        QTRY_COMPARE(drafts(), 0);
    }

    // With a delay of 300 ms and a key every 40 ms, thirty keys take about 1.2 s, so a writer that
    // waited for quiet would never write.
    void steadyTypingIsWrittenWithoutAPause()
    {
        threeStudents();
        open(300);
        chooseClass();
        // A key every 40 ms for over a second: a wait for quiet would never write.
        for (int i = 0; i < 30; ++i) {
            type(QStringLiteral("k"));
            QTest::qWait(40);
        }
        // A plain check, not a polling one: the draft must already exist when the typing stops,
        // holding at least five of the thirty letters.
        QVERIFY(drafts() == 1);
        QVERIFY(draftText(1, 1).size() >= 5);
    }

    void noThenCancelKeepsTheEditsFlagged_data()
    {
        QTest::addColumn<bool>("classPicker");
        QTest::newRow("choose class") << true;
        QTest::newRow("choose student") << false;
    }
    // In both rows the question is answered No, and then the picker is cancelled. The teacher
    // stays on student 1 with the text, the modified flag and the draft all as they were.
    void noThenCancelKeepsTheEditsFlagged()
    {
        QFETCH(bool, classPicker);
        threeStudents();
        open();
        chooseClass();
        type(QStringLiteral("keep"));
        QTRY_COMPARE(drafts(), 1);

        boxes->answer(Result::No);
        if (classPicker) {
            pickClassThen(false);
            child<QAction>(window, "m_select_class")->trigger();
        } else {
            dialogs->add([](QDialog *d) {
                qobject_cast<TForm_xz_student *>(d)->btnCancel->click();
                return int(QDialog::Rejected);
            });
            child<QAction>(window, "m_select_student")->trigger();
        }
        // The queued handler was used, which shows that the picker really opened after the No.
        QVERIFY(dialogs->done());
        QCOMPARE(context.selection->current().StudentId, 1);
        QCOMPARE(text(), QStringLiteral("keep"));
        QVERIFY(child<TRichEdit>(window, "RTFPY")->modified());
        QCOMPARE(draftText(1, 1), QStringLiteral("keep"));

        // Still unsaved, so the next command asks again.
        boxes->clear();
        // Cancel at the second question must leave the current student in place.
        boxes->answer(Result::Cancel);
        child<QAction>(window, "m_select_next")->trigger();
        QCOMPARE(boxes->texts(), QStringList{kPrompt});
        QCOMPARE(context.selection->current().StudentId, 1);
    }

    // Each row pairs a command that leaves the current student with one of two ways a save can
    // fail: a refused insert into remark, or a file that may not grow.
    void failedSaveKeepsTheTeacherInPlace_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<bool>("fullDisk");
        QTest::newRow("next, refused") << "next" << false;
        QTest::newRow("next, full disk") << "next" << true;
        QTest::newRow("close, refused") << "close" << false;
        QTest::newRow("close, full disk") << "close" << true;
        QTest::newRow("choose class, refused") << "class" << false;
        QTest::newRow("add student, full disk") << "add" << true;
    }
    void failedSaveKeepsTheTeacherInPlace()
    {
        QFETCH(QString, command);
        QFETCH(bool, fullDisk);
        threeStudents();
        open();
        chooseClass();
        // Long enough to need pages of its own.
        const QString typed = QString(40000, QLatin1Char('w'));
        child<TRichEdit>(window, "RTFPY")->insertPlainText(typed);
        QVERIFY(child<TRichEdit>(window, "RTFPY")->modified());
        // The draft is written before the store is made to fail, so the test can check at the end
        // that the failed save did not remove it.
        QTRY_COMPARE(drafts(), 1);
        if (fullDisk)
            fillTheDisk();
        else
            store->refuse(QStringLiteral("insert"), QStringLiteral("remark"));

        boxes->clear();
        boxes->answer(Result::Yes);
        if (command == QLatin1String("next"))
            child<QAction>(window, "m_select_next")->trigger();
        else if (command == QLatin1String("close"))
            window->close();
        else if (command == QLatin1String("class"))
            child<QAction>(window, "m_select_class")->trigger(); // no picker may open
        else
            child<QAction>(window, "m_bjgl_addstudent")->trigger(); // nor the add dialog
        // Two boxes, in order: the save question, answered Yes, and then the failure message. For
        // "class" and "add", no dialog handler is queued, so a dialog that did open would not get
        // a scripted handler.
        QCOMPARE(boxes->count(), 2);
        QCOMPARE(boxes->texts().at(0), kPrompt);
        QVERIFY(boxes->texts().at(1).startsWith(QStringLiteral("保存失败！\n\r错误信息：\n\r")));
        QVERIFY(boxes->texts().at(1).contains(fullDisk ? QStringLiteral("full")
                                                       : QStringLiteral("refused by test")));
        QVERIFY(window->isVisible());
        QCOMPARE(context.selection->current().StudentId, 1);
        QCOMPARE(text(), typed);
        QVERIFY(child<TRichEdit>(window, "RTFPY")->modified());
        // A failed save must not leave a transaction open on the shared connection.
        QVERIFY(!store->data().Conn.inTransaction());
        QVERIFY(store->remark(1, 1).isEmpty());
        // The draft survives the failed save.
        QCOMPARE(drafts(), 1);
    }

    // Refusing inserts into draft makes every draft write fail. None of these failures may show a
    // box, and once the refusal is removed, the same text gets written without any new typing.
    void draftWriteThatFailsIsSilentAndRetried()
    {
        threeStudents();
        open();
        chooseClass();
        store->refuse(QStringLiteral("insert"), QStringLiteral("draft"));
        type(QStringLiteral("later"));
        // With the delay of 50 ms set in open(), 400 ms gives time for several write attempts.
        QTest::qWait(400); // several tries
        QCOMPARE(boxes->count(), 0);
        QCOMPARE(drafts(), 0);
        // The trigger name shows that refuse() works by adding a trigger on the table.
        store->exec(QStringLiteral("drop trigger refuse_insert_draft"));
        QTRY_COMPARE(draftText(1, 1), QStringLiteral("later"));
    }

    void draftOfAKilledProcessIsOfferedAtTheNextStart_data()
    {
        QTest::addColumn<bool>("bringBack");
        QTest::newRow("yes") << true;
        QTest::newRow("no") << false;
    }
    // The child opens the same store with the stored remark already in the editor, appends
    // "crashsafe" and is killed once its draft is written. The next start must offer that draft,
    // which holds the whole text.
    void draftOfAKilledProcessIsOfferedAtTheNextStart()
    {
        QFETCH(bool, bringBack);
        threeStudents();
        store->addRemark(1, 1, ToGbk(QStringLiteral("已存")));
        {
            // The block scope destroys the Child, and so kills it, before this process opens the
            // store.
            Child child({QStringLiteral("type"), store->home.path(), QStringLiteral("crashsafe")});
            QVERIFY(child.says("drafted"));
            child.kill();
        }
        // Queued before open(), because the offer is shown while the window starts.
        boxes->answer(bringBack ? Result::Yes : Result::No);
        open();
        QCOMPARE(boxes->count(), 1);
        QCOMPARE(boxes->last().caption, QStringLiteral("恢复草稿"));
        QVERIFY(boxes->last().text.contains(QStringLiteral("1 名学生")));
        QVERIFY(boxes->last().text.contains(QStringLiteral("一班 张三")));
        if (bringBack) {
            QCOMPARE(context.selection->current().StudentId, 1);
            QCOMPARE(context.selection->current().ClassName, QStringLiteral("一班"));
            QCOMPARE(text(), QStringLiteral("已存crashsafe"));
            QVERIFY(child<TRichEdit>(window, "RTFPY")->modified());
            QVERIFY(child<QAction>(window, "BitBtn_save")->isEnabled());
            // The stored comment waits for the teacher's save.
            QCOMPARE(FromGbk(store->remark(1, 1)).trimmed(), QStringLiteral("已存"));
            child<QAction>(window, "BitBtn_save")->trigger();
            QCOMPARE(FromGbk(store->remark(1, 1)).trimmed(), QStringLiteral("已存crashsafe"));
            QCOMPARE(drafts(), 0);
        } else {
            // No deletes the draft and leaves no class selected and the editor empty.
            QCOMPARE(drafts(), 0);
            QVERIFY(!IsClassSelected(context.selection->current()));
            QVERIFY(text().isEmpty());
        }
    }

    // Four rows are planted: drafts for students 1 and 3, one for student 9, who does not exist,
    // and one whose classid is not a number. The offer counts only 2 students, and afterwards 2
    // rows remain, so the two rows that match no student are removed at start.
    void otherDraftsAreOfferedWhenReached()
    {
        threeStudents();
        RecoveryStore draftStore(store->data().Conn);
        draftStore.Write(1, 1, ToGbk(QStringLiteral("第一份")));
        draftStore.Write(1, 3, ToGbk(QStringLiteral("第三份")));
        draftStore.Write(1, 9, ToGbk(QStringLiteral("学生已不在"))); // no such student
        store->exec(QStringLiteral("insert into draft(classid,id,content) values('x',2,'y')"));
        boxes->answer(Result::Yes);
        open();
        QCOMPARE(boxes->count(), 1);
        QVERIFY(boxes->last().text.contains(QStringLiteral("2 名学生")));
        QVERIFY2(child<QLabel>(window, "PanelInfo")->text().contains(QStringLiteral("2 份")),
                 qPrintable(child<QLabel>(window, "PanelInfo")->text()));
        QCOMPARE(drafts(), 2);
        // Yes brings back the first draft at once, so student 1 is current with its text.
        QCOMPARE(text(), QStringLiteral("第一份"));

        // The teacher moves on without it; the next student has none; the third is offered.
        boxes->clear();
        boxes->answer(Result::No);
        child<QAction>(window, "m_select_next")->trigger();
        // Lets queued work run before the boxes are checked.
        QCoreApplication::processEvents();
        QCOMPARE(boxes->texts(), QStringList{kPrompt});
        boxes->clear();
        boxes->answer(Result::Yes);
        // Student 2 has no draft and no edit, so moving on to 3 asks no save question. The single
        // box is the offer for student 3, answered Yes.
        child<QAction>(window, "m_select_next")->trigger();
        QTRY_COMPARE(boxes->count(), 1);
        QCOMPARE(boxes->last().caption, QStringLiteral("恢复草稿"));
        QVERIFY(boxes->last().text.startsWith(QStringLiteral("王五")));
        QCOMPARE(context.selection->current().StudentId, 3);
        QCOMPARE(text(), QStringLiteral("第三份"));
        QVERIFY(child<TRichEdit>(window, "RTFPY")->modified());
        // A draft brought back is not yet a remark: it waits for a save.
        QVERIFY(store->remark(1, 3).isEmpty());
    }

    void readOnlyStoreIsSaidAtStart_data()
    {
        QTest::addColumn<bool>("directory");
        QTest::newRow("py.dat") << false;
        QTest::newRow("its directory") << true;
    }
    // One row takes write permission from the data file, the other from its directory.
    void readOnlyStoreIsSaidAtStart()
    {
        QFETCH(bool, directory);
        threeStudents();
        if (directory)
            QFile::setPermissions(store->home.path(), QFile::ReadOwner | QFile::ExeOwner);
        else
            QFile::setPermissions(store->home.file(CommentFileName), QFile::ReadOwner);
        // The store is opened again after the permission change, so the new connection meets the
        // file as it is now.
        store->data().DataModuleCreate(store->home.path(), 1, Store::key());
        open();
        QCoreApplication::processEvents();
        QCOMPARE(boxes->count(), 1);
        QVERIFY(boxes->last().text.contains(QStringLiteral("不能写入")));
        QCOMPARE(boxes->last().icon, MessageBox::Icon::Warning);
        chooseClass();
        // Choosing a class afterwards must not repeat the warning.
        QCOMPARE(boxes->count(), 1); // once
        if (!directory) {
            type(QStringLiteral("x"));
            // With only the file read-only, a save is attempted and fails with the usual failure
            // message, and the edits stay flagged as unsaved.
            child<QAction>(window, "BitBtn_save")->trigger();
            QVERIFY(boxes->last().text.startsWith(QStringLiteral("保存失败！")));
            QVERIFY(child<TRichEdit>(window, "RTFPY")->modified());
        }
    }

    void writableStoreSaysNothing()
    {
        threeStudents();
        open();
        QCoreApplication::processEvents();
        QCOMPARE(boxes->count(), 0);
    }

    // An earlier version left the upgrade's scratch tables, with copies of a class's names and
    // comments, in the file: the first start takes them out.
    void scratchTablesOfAnEarlierVersionGoAtStart()
    {
        // The two copies hold the same students and the same comment as the live tables. Starting
        // must drop the copies, leave student and remark untouched and show no box.
        threeStudents();
        store->addRemark(1, 1, "a");
        store->exec(QStringLiteral("create table temp_student as select * from student"));
        store->exec(QStringLiteral("create table temp_remark as select * from remark"));
        open();
        QCoreApplication::processEvents();
        QCOMPARE(store->count(QStringLiteral("select * from sqlite_master where name in "
                                             "('temp_student','temp_remark')")),
                 0);
        QCOMPARE(store->count(QStringLiteral("select * from student")), 3);
        QCOMPARE(store->count(QStringLiteral("select * from remark")), 1);
        QCOMPARE(boxes->count(), 0);
    }

    // Each row is a statement the program runs against student and remark, paired with the number
    // of its placeholders.
    void indexesOnAFileOfAnEarlierVersion_data()
    {
        QTest::addColumn<QString>("statement");
        QTest::addColumn<int>("values");
        QTest::newRow("earlier comments by number")
            << "select * from remark,class where class.classid=remark.classid and id=? and "
               "remark.classid<>? order by classyear,term"
            << 2;
        QTest::newRow("earlier comments by name")
            << "select * from remark,student,class where remark.classid=student.classid and "
               "remark.id=student.id and class.classid=remark.classid and name=? and "
               "remark.classid<>?"
            << 2;
        QTest::newRow("next by name") << "select * from student where classid=? and ((name>?) or "
                                         "(name=? and id>?)) order by name,id"
                                      << 4;
        QTest::newRow("one comment") << "select * from remark where id=? and classid=?" << 2;
        QTest::newRow("a class's comments") << "delete from remark where classid=?" << 1;
    }
    void indexesOnAFileOfAnEarlierVersion()
    {
        QFETCH(QString, statement);
        QFETCH(int, values);
        // A second class whose student shares a name with class 1's student 1 gives the queries
        // that look across classes more than one class to join.
        threeStudents();
        store->addRemark(1, 1, "a");
        store->addClass(2, QStringLiteral("二班"), 2025, 1, QStringLiteral("李老师"));
        store->addStudent(2, 1, QStringLiteral("张三"));
        store->addRemark(2, 1, "b");
        // The file as an earlier version made it: none of the indexes.
        for (const QString &name : StoreIndexes::Names())
            store->exec(QStringLiteral("drop index if exists ") + name);
        // Lists every schema entry that is not an index. Comparing this listing before and after
        // Ensure shows that Ensure added indexes only and changed no table.
        const QString listing = QStringLiteral(
            "select group_concat(type || name || ifnull(sql,''), '|') from sqlite_master "
            "where type<>'index'");
        const QString tables = store->value(listing).toString();
        const QString rows =
            store
                ->value(QStringLiteral(
                    "select group_concat(classid || '/' || id || '/' || hex(remark)) from remark"))
                .toString();

        // The first call creates, and returns, every index in Names() order. Missing() is then
        // empty, and a second call creates nothing.
        QCOMPARE(StoreIndexes::Ensure(store->data().Conn), StoreIndexes::Names());
        QVERIFY(StoreIndexes::Missing(store->data().Conn).isEmpty());
        QVERIFY(StoreIndexes::Ensure(store->data().Conn).isEmpty());
        QCOMPARE(store->value(listing).toString(), tables);
        QCOMPARE(store
                     ->value(QStringLiteral("select group_concat(classid || '/' || id || '/' "
                                            "|| hex(remark)) from remark"))
                     .toString(),
                 rows);

        // No statement reads a whole table of comments or students to find a few rows.
        Query query(&store->data().Conn);
        query.setSql(QStringLiteral("explain query plan ") + statement);
        for (int i = 0; i < values; ++i)
            query.bind(i == 1 || i == 2 ? QVariant(QStringLiteral("张三")) : QVariant(1));
        query.open();
        QStringList plan;
        for (query.first(); !query.eof(); query.next())
            plan.append(query.fieldByName(QStringLiteral("detail")).asString());
        for (const QString &line : plan) {
            // Any plan line that names the remark or student table without an index counts as a
            // full scan. On failure, the whole plan is printed.
            const bool fullScan = (line.contains(QStringLiteral("TABLE remark")) ||
                                   line.contains(QStringLiteral("TABLE student"))) &&
                                  !line.contains(QStringLiteral("INDEX"));
            QVERIFY2(!fullScan, qPrintable(plan.join(QStringLiteral("; "))));
        }
    }

    // The lock is held by a separate process, so this process plays the second program.
    void secondInstanceIsRefusedUntilTheFirstIsKilled()
    {
        const QString dir = store->home.path();
        Child first({QStringLiteral("lock"), dir});
        QVERIFY(first.says("held"));

        InstanceLock lock(dir);
        // The refusal shows exactly one box, which says the folder is already open.
        QVERIFY(!ClaimDataDirectory(lock));
        QCOMPARE(boxes->count(), 1);
        QVERIFY(boxes->last().text.contains(QStringLiteral("已经打开了这个数据文件夹")));
        // The whole start ends there, before any window.
        bool windowMade = false;
        StartupParts parts;
        parts.claimDataDirectory = [&lock] { return ClaimDataDirectory(lock); };
        parts.createMainWindow = [&windowMade]() -> QWidget * {
            windowMade = true;
            return nullptr;
        };
        TGeneralVar general;
        Tuseroptions options;
        TMyTheme theme;
        // RunStartup returns 1 and never calls createMainWindow once the claim fails.
        QCOMPARE(RunStartup(parts, general, options, theme), 1);
        QVERIFY(!windowMade);

        // Killed, the first leaves its lock file behind, and the lock goes with it.
        first.kill();
        // The lock file is still there after the kill, yet the claim succeeds without a box:
        // holding the lock depends on a running holder, not on the file existing.
        QVERIFY(QFile::exists(lock.path()));
        boxes->clear();
        QVERIFY(ClaimDataDirectory(lock));
        QCOMPARE(boxes->count(), 0);
        // Held now: another claimant in turn is refused.
        Child second({QStringLiteral("lock"), dir});
        QVERIFY(second.says("refused"));
    }

    // A lock file replaced by a link, or known under a second name, is never opened: the note
    // of the holder would truncate the file behind it.
    void lockFileThatIsALinkIsRefused_data()
    {
        QTest::addColumn<bool>("symbolic");
        QTest::newRow("symbolic link") << true;
        QTest::newRow("second name") << false;
    }
    // A file in the data directory is linked to under the lock file's name, as a symbolic link or
    // as a second hard link. The claim must fail with an error box that names the lock file, and
    // the file's bytes must stay unchanged.
    void lockFileThatIsALinkIsRefused()
    {
        QFETCH(bool, symbolic);
        const QString dir = store->home.path();
        const QString victim = store->home.file(QStringLiteral("某个文件.txt"));
        {
            QFile file(victim);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("must stay");
        }
        InstanceLock lock(dir);
        const QByteArray linkPath = QFile::encodeName(lock.path());
        QCOMPARE(symbolic ? ::symlink(QFile::encodeName(victim).constData(), linkPath.constData())
                          : ::link(QFile::encodeName(victim).constData(), linkPath.constData()),
                 0);
        QVERIFY(!ClaimDataDirectory(lock));
        QCOMPARE(boxes->count(), 1);
        QVERIFY(boxes->last().text.contains(InstanceLock::FileName));
        QCOMPARE(boxes->last().icon, MessageBox::Icon::Error);
        QFile file(victim);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("must stay"));
    }
};

// QTEST_MAIN creates a full QApplication, which these window tests need.
QTEST_MAIN(TestSafety)
#include "tst_safety.moc"
