// The logon and password dialogs against a real py.dat made by the store.
#include "appdir.h"
#include "application.h"
#include "changepasswordform.h"
#include "clock.h"
#include "controls.h"
#include "datamodule.h"
#include "dialogservice.h"
#include "helpwindow.h"
#include "logonform.h"
#include "logonpassword.h"
#include "logonthrottle.h"
#include "opener.h"
#include "qtmessagebox.h"
#include "schema.h"
#include "scriptedmessagebox.h"
#include "settings.h"
#include "testdirs.h"
#include "userpassword.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollBar>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <functional>
#include <memory>

using namespace tav;
using tav::test::child;
using tav::test::ScriptedMessageBox;
using tav::test::TestHome;

// Runs the logon and change-password dialogs against a real database file. Each test function gets
// its own TestHome with a fresh py.dat, a data module opened on it, a recorder for message boxes,
// Secret1 as user 0's password and a new LogonState; cleanup() then releases them in reverse
// order.
class TestLogon : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TestHome> home;
    std::unique_ptr<ScriptedMessageBox> boxes;
    std::unique_ptr<Tdm> data;
    // Shared by every dialog a test builds. Attempts starts at 1 and grows only with tries that
    // count, and Succeeded is set by an accepted password; init() replaces the whole state.
    LogonState state;

    // Reads user 0's password column straight through SQL, so a test sees exactly what was stored
    // and not what a dialog reports.
    QString storedPassword()
    {
        Query q(&data->Conn);
        q.setSql(QStringLiteral("select userpassword from users where userid=0"));
        q.open();
        const QString value = q.fieldByName(QStringLiteral("userpassword")).asString();
        q.close();
        return value;
    }
    // Writes through WriteUserPassword, so the stored value is one CheckUserPassword can verify;
    // storedPasswordThatIsNoHash instead writes the column with plain SQL.
    void setPassword(const QString &plain)
    {
        Query q(&data->Conn);
        WriteUserPassword(q, plain);
    }
    // The click runs the OK handler synchronously, so any message box and any change to state are
    // already there when this returns.
    void attempt(TForm_logon &dialog, const QString &typed)
    {
        child<QLineEdit>(&dialog, "Edit_password")->setText(typed);
        child<QPushButton>(&dialog, "BitBtn_ok")->click();
    }
    // Fills the three edits and presses OK.
    void change(TForm_changepassword &dialog, const QString &old, const QString &fresh,
                const QString &again)
    {
        child<QLineEdit>(&dialog, "Edit_oldpassword")->setText(old);
        child<QLineEdit>(&dialog, "Edit_newpassword")->setText(fresh);
        child<QLineEdit>(&dialog, "Edit_newpassword_again")->setText(again);
        child<QPushButton>(&dialog, "BitBtn_ok")->click();
    }

private slots:
    // Messages are written with "\r\n" and, some of them, "\n\r"; each shows as one break.
    void messageLineBreaks_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        QTest::newRow("CR LF") << "a\r\nb"
                               << "a\nb";
        QTest::newRow("LF CR") << QStringLiteral("确信要删除吗？\n\r删除班级")
                               << QStringLiteral("确信要删除吗？\n删除班级");
        // Each "\n\r" pair becomes a single "\n", so two pairs in a row show as one blank line
        // rather than four breaks.
        QTest::newRow("blank line written LF CR twice") << "a\n\r\n\rb"
                                                        << "a\n\nb";
        QTest::newRow("blank line written CR LF twice") << "a\r\n\r\nb"
                                                        << "a\n\nb";
        QTest::newRow("no breaks") << "abc"
                                   << "abc";
    }

    void messageLineBreaks()
    {
        QFETCH(QString, text);
        QFETCH(QString, shown);
        QCOMPARE(MessageBoxDisplayText(text), shown);
    }

    // A short message in a real box: the box is wide enough for its caption beside the title
    // bar's icon and buttons, not just for "保存成功！".
    void shortMessageKeepsItsCaptionWhole()
    {
        int width = 0;
        // A zero-delay timer fires once the message box's own event loop is running. It records
        // the box's width and presses Return to close it; without that, ShowQtMessageBox would
        // never return.
        QTimer::singleShot(0, [&] {
            QWidget *box = QApplication::activeModalWidget();
            if (!box)
                return;
            width = box->width();
            QTest::keyClick(box, Qt::Key_Return);
        });
        const auto answer =
            ShowQtMessageBox({QStringLiteral("保存成功！"), QStringLiteral("系统信息"),
                              MessageBox::Icon::Information});
        QCOMPARE(answer, MessageBox::Result::Ok);
        // The caption is measured in the font Qt uses for MDI title bars, and the extra 150 pixels
        // are the room the test leaves for the icon and the title-bar buttons.
        const QFontMetrics title(QApplication::font("QMdiSubWindowTitleBar"));
        QVERIFY2(width >= title.horizontalAdvance(QStringLiteral("系统信息")) + 150,
                 qPrintable(QString::number(width)));
    }

    void init()
    {
        home = std::make_unique<TestHome>();
        boxes = std::make_unique<ScriptedMessageBox>();
        // Creates py.dat in the fresh home; DataModuleCreate then opens the store from that
        // directory with the same database password.
        CreateCommentDatabase(home->file(QStringLiteral("py.dat")),
                              Tuseroptions().DatabasePassword);
        auto module = std::make_unique<Tdm>();
        module->DataModuleCreate(home->path(), 1, Tuseroptions().DatabasePassword);
        data = std::move(module);
        setPassword(QStringLiteral("Secret1"));
        state = LogonState();
        DialogService::reset();
    }
    void cleanup()
    {
        // Some tests replace the Opener backend, so it is reset here. The data module goes before
        // the home, so the database is closed before its directory is removed.
        Opener::resetBackend();
        data.reset();
        boxes.reset();
        home.reset();
        DialogService::reset();
    }

    void logonAttempts_data()
    {
        QTest::addColumn<QStringList>("typed");
        QTest::addColumn<bool>("succeeded");
        // The message boxes expected, in order; a third wrong password adds the closing message
        // and ends the dialog.
        QTest::addColumn<QStringList>("messages");
        const QString wrong = QStringLiteral("密码错误！请重新输入密码！");
        const QString end = QStringLiteral("3次密码输入错误，系统将退出！");
        QTest::newRow("right at once") << QStringList{"Secret1"} << true << QStringList{};
        QTest::newRow("case matters") << QStringList{"secret1"} << false << QStringList{wrong};
        // The typed password is not trimmed, so a trailing blank makes it wrong.
        QTest::newRow("trailing blank") << QStringList{"Secret1 "} << false << QStringList{wrong};
        QTest::newRow("right on the third try")
            << QStringList{"x", "SECRET1", "Secret1"} << true << QStringList{wrong, wrong};
        QTest::newRow("three wrong end it")
            << QStringList{"a", "b", "c"} << false << QStringList{wrong, wrong, end};
    }
    void logonAttempts()
    {
        QFETCH(QStringList, typed);
        QFETCH(bool, succeeded);
        QFETCH(QStringList, messages);
        TForm_logon dialog(*data, state);
        // The user name is fixed and read-only; only the password can be typed, and it is masked.
        QCOMPARE(child<QLineEdit>(&dialog, "EdtUserName")->text(), QStringLiteral("Tavorin"));
        QVERIFY(!child<QLineEdit>(&dialog, "EdtUserName")->isEnabled());
        QCOMPARE(child<QLineEdit>(&dialog, "Edit_password")->echoMode(), QLineEdit::Password);
        for (const QString &t : typed)
            attempt(dialog, t);
        QCOMPARE(boxes->texts(), messages);
        QCOMPARE(state.Succeeded, succeeded);
        // Exactly three messages occur only in the row where three wrong passwords end the dialog.
        const bool ended = messages.size() == 3;
        if (succeeded)
            QCOMPARE(dialog.result(), int(QDialog::Accepted));
        else if (ended)
            QCOMPARE(dialog.result(), int(QDialog::Rejected));
        else
            QCOMPARE(child<QLineEdit>(&dialog, "Edit_password")->text(),
                     typed.last()); // stays as typed
        // Every box shown by a failed logon carries the "错误" caption and the error icon.
        for (const auto &box : boxes->shown()) {
            QCOMPARE(box.caption, QStringLiteral("错误"));
            QCOMPARE(box.icon, MessageBox::Icon::Error);
        }
    }

    // Both dialogs mask with "*", also under an owner that carries a theme sheet.
    // A password put into the file by hand cannot be checked: the logon says so, counts no
    // attempt, and lets nobody in.
    void storedPasswordThatIsNoHash()
    {
        // Plain SQL puts the bare text into the column, so the stored value is no hash
        // CheckUserPassword could check.
        Query query(&data->Conn);
        query.setSql(QStringLiteral("update users set userpassword=? where userid=0"));
        query.bind(QStringLiteral("Secret1"));
        query.execute();
        TForm_logon dialog(*data, state);
        for (int i = 0; i < 3; ++i)
            attempt(dialog, QStringLiteral("Secret1"));
        QCOMPARE(boxes->count(), 3);
        for (const auto &box : boxes->shown()) {
            QVERIFY(box.text.contains(QStringLiteral("无法校验")));
            QCOMPARE(box.icon, MessageBox::Icon::Error);
        }
        QVERIFY(!state.Succeeded);
        // Still 1: none of the three tries was counted.
        QCOMPARE(state.Attempts, 1);
        QVERIFY(dialog.result() != int(QDialog::Accepted));
    }

    void passwordsMaskedWithStars()
    {
        QWidget owner;
        // The owner's sheet is set on a visible parent so the dialogs inherit it. The mask is
        // checked through displayText(), which shows what is painted rather than what was typed.
        owner.setStyleSheet(QStringLiteral("QToolBar { background: #f5f5ff; }"));
        owner.show();
        TForm_logon logon(*data, state, &owner);
        TForm_changepassword change(*data, TMyTheme(), &owner);
        QList<QLineEdit *> edits{child<QLineEdit>(&logon, "Edit_password"),
                                 child<QLineEdit>(&change, "Edit_oldpassword"),
                                 child<QLineEdit>(&change, "Edit_newpassword"),
                                 child<QLineEdit>(&change, "Edit_newpassword_again")};
        logon.show();
        change.show();
        for (QLineEdit *edit : edits) {
            edit->setText(QStringLiteral("ab3"));
            QCOMPARE(edit->displayText(), QStringLiteral("***"));
        }
    }

    void logonThroughTheDialogService()
    {
        // Replaces the modal exec with a handler that types the right password, clicks OK and
        // returns the result, so RunLogonDialog reports success without any event loop.
        DialogService::setExecHandler([](QDialog *d) {
            auto *logon = qobject_cast<TForm_logon *>(d);
            child<QLineEdit>(logon, "Edit_password")->setText(QStringLiteral("Secret1"));
            child<QPushButton>(logon, "BitBtn_ok")->click();
            return d->result();
        });
        QVERIFY(RunLogonDialog(*data, state));
        // Cleared so the second run cannot pass on the first run's success.
        state.Succeeded = false;
        // This handler clicks the exit button instead, so the dialog is not accepted and
        // RunLogonDialog returns false.
        DialogService::setExecHandler([](QDialog *d) {
            d->findChild<QPushButton *>(QStringLiteral("BitBtn_exit"))->click();
            return d->result();
        });
        QVERIFY(!RunLogonDialog(*data, state));
    }

    void logonWithoutTheDatabase()
    {
        auto module = std::make_unique<Tdm>();
        // Opened on a path that does not exist, so the first attempt fails to connect and reports
        // it with the "\n\r" break as written.
        module->DataModuleCreate(home->file(QStringLiteral("missing")), 1,
                                 Tuseroptions().DatabasePassword);
        data = std::move(module);
        TForm_logon dialog(*data, state);
        attempt(dialog, QStringLiteral("Secret1"));
        QCOMPARE(boxes->count(), 1);
        QVERIFY(
            boxes->last().text.startsWith(QStringLiteral("连接评语库失败！\n\r系统错误提示：")));
        QVERIFY(!state.Succeeded);
        QCOMPARE(state.Attempts, 1); // no attempt was used up
    }

    // A store locked by another program cannot give its password: no text passes for it, the
    // empty one included, and no attempt is used up.
    void lockedStoreLetsNobodyIn()
    {
        // A second connection to the same file takes an exclusive transaction. busy_timeout=0 on
        // both sides makes the locked read fail at once instead of waiting.
        Connection other;
        other.setConnectionString(data->Conn.connectionString());
        other.executeScript(QStringLiteral("PRAGMA busy_timeout=0; BEGIN EXCLUSIVE;"));
        data->Conn.executeScript(QStringLiteral("PRAGMA busy_timeout=0;"));
        TForm_logon dialog(*data, state);
        // The empty string is among the texts tried, so an unreadable password can never be taken
        // for "no password".
        for (const QString &typed :
             {QString(), QStringLiteral("Secret1"), QStringLiteral("x"), QStringLiteral("y")})
            attempt(dialog, typed);
        QCOMPARE(boxes->count(), 4);
        for (const auto &box : boxes->shown()) {
            QVERIFY2(box.text.startsWith(QStringLiteral("无法读取登录密码，请稍后再试。")),
                     qPrintable(box.text));
            QCOMPARE(box.icon, MessageBox::Icon::Error);
        }
        QVERIFY(!state.Succeeded);
        QCOMPARE(state.Attempts, 1);
        QVERIFY(dialog.result() != int(QDialog::Accepted));

        // After the rollback the lock is gone, and the same dialog accepts Secret1. The four
        // failures above neither ended the dialog nor used up an attempt.
        other.executeScript(QStringLiteral("ROLLBACK;"));
        attempt(dialog, QStringLiteral("Secret1"));
        QVERIFY(state.Succeeded);
    }

    // Wrong passwords are counted in the store, so a restart does not clear them: from the
    // third one on, each try waits longer; the right password clears the count.
    void wrongPasswordsWaitAcrossRestarts()
    {
        QDateTime now(QDate(2026, 1, 9), QTime(8, 0));
        // The throttle reads time through Clock, so the test moves now by hand. The scope guard
        // restores the real clock even when a QCOMPARE returns early.
        Clock::setNow([&now] { return now; });
        const auto resetClock = qScopeGuard([] { Clock::reset(); });
        const QString wrong = QStringLiteral("密码错误！请重新输入密码！");
        // One start of the program: the texts shown for the passwords typed; step moves the
        // clock after each try.
        auto run = [this](const QStringList &typed, std::function<void(int)> step = {}) {
            // Each run gets a fresh LogonState and dialog, like a new start of the program; only
            // the count kept in the store carries over.
            state = LogonState();
            boxes->clear();
            TForm_logon dialog(*data, state);
            for (int i = 0; i < typed.size(); ++i) {
                attempt(dialog, typed[i]);
                if (step)
                    step(i);
            }
            return boxes->texts();
        };
        QCOMPARE(run({"a", "b", "c"}).size(), 3); // the third ends the run

        // The next start: the right password waits 5 s, then a wrong one doubles the wait.
        const auto waitFor = [](int s) {
            return QStringLiteral("密码输错的次数太多，请在 %1 秒后再试。").arg(s);
        };
        // Trace: three wrong tries are stored, so the first Secret1 is refused with a 5-second
        // wait. Five seconds later "d" is checked and is wrong, which makes four and a 10-second
        // wait. Nine seconds after that, Secret1 is refused with 1 second left.
        QCOMPARE(run({"Secret1", "d", "Secret1"},
                     [&now](int i) {
                         now = now.addSecs(i == 0 ? 5 : i == 1 ? 9 : 0);
                     }),
                 (QStringList{waitFor(5), wrong, waitFor(1)}));
        QVERIFY(!state.Succeeded);
        QCOMPARE(state.Attempts, 2); // only the real try counted in this run

        // Waited out: the right password passes and clears the count.
        now = now.addSecs(1);
        QCOMPARE(run({"Secret1"}), QStringList());
        QVERIFY(state.Succeeded);
        // After the count was cleared, one wrong try stays below three: it shows only the
        // wrong-password text and the next try passes.
        QCOMPARE(run({"e", "Secret1"}), QStringList{wrong});
        QVERIFY(state.Succeeded);

        // Below three wrong tries there is no wait; three gives 5 s, four gives 10, and forty
        // gives 900 s.
        QCOMPARE(LogonThrottle::DelaySeconds(2), 0);
        QCOMPARE(LogonThrottle::DelaySeconds(3), 5);
        QCOMPARE(LogonThrottle::DelaySeconds(4), 10);
        QCOMPARE(LogonThrottle::DelaySeconds(40), 15 * 60);
        // A clock set back never makes the wait longer than the delay.
        QCOMPARE(LogonThrottle::WaitSeconds({3, now.addSecs(3600)}, now), 5);
    }

    void changeSucceedsAndStoresNoPlainText()
    {
        TForm_changepassword dialog{*data, TMyTheme()};
        QCOMPARE(dialog.windowTitle(), QStringLiteral("更改密码"));
        change(dialog, QStringLiteral("Secret1"), QStringLiteral("新密码abc"),
               QStringLiteral("新密码abc"));
        QCOMPARE(boxes->texts(), QStringList{QStringLiteral("用户密码修改成功！")});
        QCOMPARE(boxes->last().icon, MessageBox::Icon::Information);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        // The stored value must not contain the new password's text, yet CheckUserPassword must
        // accept it and no longer accept the old one.
        const QString stored = storedPassword();
        QVERIFY(!stored.isEmpty());
        QVERIFY(!stored.contains(QStringLiteral("新密码abc")));
        QVERIFY(CheckUserPassword(QStringLiteral("新密码abc"), stored));
        QVERIFY(!CheckUserPassword(QStringLiteral("Secret1"), stored));
        // The logon now takes the new one.
        TForm_logon logon(*data, state);
        attempt(logon, QStringLiteral("新密码abc"));
        QVERIFY(state.Succeeded);
    }

    void changeRefused_data()
    {
        QTest::addColumn<QString>("old");
        QTest::addColumn<QString>("fresh");
        QTest::addColumn<QString>("again");
        QTest::addColumn<QString>("message");
        // Held as an int because the column carries an enum value.
        QTest::addColumn<int>("icon");
        QTest::newRow("mismatch") << "Secret1"
                                  << "abc"
                                  << "abd" << QStringLiteral("对不起，您两次输入的新口令不一致！")
                                  << int(MessageBox::Icon::Information);
        // Here the old password is also wrong, yet the mismatch message comes, so the two new
        // entries are compared before the old password is checked.
        QTest::newRow("mismatch with wrong old")
            << "nope"
            << "abc"
            << "ABC" << QStringLiteral("对不起，您两次输入的新口令不一致！")
            << int(MessageBox::Icon::Information);
        QTest::newRow("wrong old") << "secret1"
                                   << "abc"
                                   << "abc" << QStringLiteral("旧密码错误，修改密码失败！")
                                   << int(MessageBox::Icon::Warning);
    }
    void changeRefused()
    {
        QFETCH(QString, old);
        QFETCH(QString, fresh);
        QFETCH(QString, again);
        QFETCH(QString, message);
        QFETCH(int, icon);
        const QString before = storedPassword();
        TForm_changepassword dialog{*data, TMyTheme()};
        change(dialog, old, fresh, again);
        QCOMPARE(boxes->texts(), QStringList{message});
        QCOMPARE(int(boxes->last().icon), icon);
        // A result of 0 is neither Accepted nor Rejected: the dialog is still open.
        QCOMPARE(dialog.result(), 0); // stays open
        QCOMPARE(storedPassword(), before);
    }

    void emptyNewPasswordSwitchesTheLogonOff()
    {
        TForm_changepassword dialog{*data, TMyTheme()};
        change(dialog, QStringLiteral("Secret1"), QString(), QString());
        QCOMPARE(boxes->texts(), QStringList{QStringLiteral("用户密码修改成功！")});
        QCOMPARE(storedPassword(), QString());
        // An engaged optional holding an empty string means no password is set. This is distinct
        // from std::nullopt, which passwordHeldByAnotherProgramIsNotEmpty gets for a locked store.
        QCOMPARE(ReadUserPassword(data->Conn),
                 std::optional<QString>(QString())); // the start-up skips the logon
    }

    // What the start-up reads before the logon: a store it cannot read says why once; one
    // held by another program says nothing yet and never passes for "no password".
    void storeThatCannotBeReadIsReported()
    {
        // With no user rows, the read gives an empty password and shows one "系统用户未定义！" box with
        // the error caption.
        data->Conn.executeScript(QStringLiteral("delete from users"));
        QCOMPARE(ReadUserPassword(data->Conn), std::optional<QString>(QString()));
        QCOMPARE(boxes->texts(), QStringList{QStringLiteral("系统用户未定义！")});
        QCOMPARE(boxes->last().caption, QStringLiteral("错误"));

        boxes->clear();
        // With the table gone, the shown text begins with the database's own error and a "\r\n",
        // and ends with the store-version message that uses "\n\r" breaks.
        data->Conn.executeScript(QStringLiteral("drop table users"));
        QCOMPARE(ReadUserPassword(data->Conn), std::optional<QString>(QString()));
        QCOMPARE(boxes->count(), 1);
        const QString shown = boxes->last().text;
        QVERIFY2(shown.startsWith(QStringLiteral("no such table: users\r\n")), qPrintable(shown));
        QVERIFY2(shown.endsWith(QStringLiteral(
                     "评语库版本不正确！您可能需要下载升级程序对评语库进行升级！\n\r\n\r"
                     "请到作者主页下载升级程序。\n\r请点击登录窗口的“访问作者主页”。")),
                 qPrintable(shown));
        QCOMPARE(boxes->last().icon, MessageBox::Icon::Error);
    }

    void passwordHeldByAnotherProgramIsNotEmpty()
    {
        setPassword(QStringLiteral("Secret1"));
        Connection other;
        other.setConnectionString(data->Conn.connectionString());
        other.executeScript(QStringLiteral("PRAGMA busy_timeout=0; BEGIN EXCLUSIVE;"));
        data->Conn.executeScript(QStringLiteral("PRAGMA busy_timeout=0;"));
        // Rolls back the other connection's lock and sets a 2000 ms busy timeout on data->Conn
        // again, even if a check below fails.
        const auto release = qScopeGuard([&] {
            other.executeScript(QStringLiteral("ROLLBACK;"));
            data->Conn.executeScript(QStringLiteral("PRAGMA busy_timeout=2000;"));
        });
        // nullopt with no box lets the caller tell "cannot read yet" apart from "no password".
        QCOMPARE(ReadUserPassword(data->Conn), std::nullopt);
        QCOMPARE(boxes->count(), 0);
    }

    // Without a browser the links say so and show the address; with one they stay quiet.
    void linksWithoutABrowserShowTheAddress()
    {
        bool browser = false;
        QStringList opened;
        // Records every URL it is asked to open. URLs succeed only while browser is true; other
        // kinds always succeed.
        Opener::setBackend([&](Opener::Kind kind, const QString &target) {
            if (kind == Opener::Kind::Url)
                opened << target;
            return kind == Opener::Kind::Url ? browser : true;
        });
        TForm_logon dialog(*data, state);
        dialog.lblHomePageClick();
        QCOMPARE(opened, QStringList{ProductHomePage});
        QCOMPARE(boxes->count(), 1);
        QVERIFY(boxes->last().text.contains(QStringLiteral("浏览器")));
        QVERIFY(boxes->last().text.endsWith(ProductHomePage));
        browser = true;
        // With a browser the same click opens the page and adds no box, so the count stays at 1.
        dialog.lblHomePageClick();
        QCOMPARE(boxes->count(), 1);
    }

    // "无法登录？" opens the program's own help at the forgotten-password section, without a
    // browser, and the password box keeps the keyboard; a missing help file is reported
    // instead of nothing happening.
    void logonHelpInTheHelpWindow()
    {
        QStringList opened;
        // Records every target; the list must stay empty, showing the help opens in the program's
        // own window and not through the Opener.
        Opener::setBackend([&](Opener::Kind, const QString &target) {
            opened << target;
            return true;
        });
        const QString resourceDir = ResourceDir();
        // Points the resource directory at the test home, which has no help file yet; the guard
        // puts the old directory back.
        SetResourceDir(home->path());
        auto restore = qScopeGuard([&] { SetResourceDir(resourceDir); });
        {
            TForm_logon dialog(*data, state);
            dialog.lblQuestionClick();
            QCOMPARE(boxes->texts(),
                     QStringList{QStringLiteral("找不到帮助文件：") + HelpFilePath()});
            QVERIFY(!dialog.findChild<THelpWindow *>());
        }
        QDir(home->path()).mkpath(QStringLiteral("help"));
        QByteArray page("<html><head><title>帮助</title></head><body><p>开头</p>");
        // Two hundred filler paragraphs make the page tall enough that jumping to the password
        // anchor has to scroll, so a scroll value above 0 proves the fragment was followed.
        for (int i = 0; i < 200; ++i)
            page += "<p>其他内容</p>";
        page += "<h2 id=\"password\">忘记登录密码</h2><p>登录</p></body></html>";
        home->write(QStringLiteral("help/index.html"), page);
        TForm_logon dialog(*data, state);
        dialog.show();
        dialog.activateWindow();
        // Waiting for activation makes the focus check below meaningful.
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        dialog.lblQuestionClick();
        auto *help = dialog.findChild<THelpWindow *>();
        QVERIFY(help);
        QVERIFY(help->isVisible());
        QCOMPARE(help->browser()->source().fragment(), QStringLiteral("password"));
        QVERIFY(help->browser()->verticalScrollBar()->value() > 0);
        QCOMPARE(opened, QStringList());
        // Still only the missing-file box from the first dialog; opening the help added none.
        QCOMPARE(boxes->count(), 1);
        // What is typed next goes into the password, not into the help.
        QCOMPARE(QApplication::focusWidget(), child<QLineEdit>(&dialog, "Edit_password"));
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("abc"));
        QCOMPARE(child<QLineEdit>(&dialog, "Edit_password")->text(), QStringLiteral("abc"));
    }

    void changeWithoutUserOrTable()
    {
        // With no user row the change is refused with "系统用户未定义！". With the table dropped, saving
        // fails and shows an error box instead.
        data->Conn.executeScript(QStringLiteral("delete from users"));
        {
            TForm_changepassword dialog{*data, TMyTheme()};
            change(dialog, QStringLiteral("Secret1"), QStringLiteral("a"), QStringLiteral("a"));
            QCOMPARE(boxes->texts(), QStringList{QStringLiteral("系统用户未定义！")});
        }
        boxes->clear();
        data->Conn.executeScript(QStringLiteral("drop table users"));
        TForm_changepassword dialog{*data, TMyTheme()};
        change(dialog, QStringLiteral("Secret1"), QStringLiteral("a"), QStringLiteral("a"));
        QCOMPARE(boxes->texts(), QStringList{QStringLiteral("用户密码修改保存失败！")});
        QCOMPARE(boxes->last().icon, MessageBox::Icon::Error);
    }
};

int main(int argc, char **argv)
{
    // The application object must exist before the dialogs are built; qExec runs each private slot
    // in turn, with init() before it and cleanup() after it.
    Application app(argc, argv);
    TestLogon test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_logon.moc"
