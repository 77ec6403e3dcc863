/*
 * Drives the real startup sequence through injected hooks and checks which path it took.
 * runStartup builds the data module over the application directory and opens a plain window that
 * records whether it was visible and ends the event loop on its first pass. Its logon hook answers
 * with a fixed result, and a last-step hook notes whether the window was already destroyed. Each
 * test prepares a temporary home and a comment store in one state, and ScriptedMessageBox counts,
 * scripts and records the message boxes. Qt dialog translations are checked apart, against several
 * system locales.
 */
#include "appdir.h"
#include "connection.h"
#include "datamodule.h"
#include "enginecheck.h"
#include "logonpassword.h"
#include "mytheme.h"
#include "qttranslations.h"
#include "schema.h"
#include "scriptedmessagebox.h"
#include "settings.h"
#include "startup.h"
#include "testdirs.h"
#include "themestyles.h"
#include "userpassword.h"

#include <QApplication>
#include <QPointer>
#include <QStyle>
#include <QTest>
#include <QTimer>
#include <QWidget>

using namespace tav;

namespace {
// Runs the real sequence on the test's home with a plain window; the event loop ends at once.
struct Run
{
    bool windowShown = false;
    bool logonAsked = false;
    int exitCode = -1;
    // The exit's last work ran, and the window was gone by then.
    bool lastWorkRan = false;
    bool windowGoneFirst = false;
    // The three settings objects RunStartup receives by reference; the tests read them back
    // afterwards, for example to check the product caption and the completion flag.
    TGeneralVar general;
    Tuseroptions options;
    TMyTheme theme;
};

// The runLogon hook returns logonPasses without showing anything, so a test picks the logon's
// outcome and only learns whether it was asked.
Run runStartup(bool logonPasses = true)
{
    Run run;
    Tdm data;
    StartupParts parts;
    parts.createDataModule = [&run, &data] {
        // Opens the store with the type and password that run.options holds at the moment
        // RunStartup calls this hook.
        data.DataModuleCreate(AppDir(), run.options.PykType, run.options.DatabasePassword);
    };
    // QPointer turns null once the window is deleted, which lets afterMainWindow tell whether
    // RunStartup destroyed the window before its final step.
    QPointer<QWidget> created;
    parts.createMainWindow = [&run, &created]() -> QWidget * {
        auto *window = new QWidget;
        created = window;
        // A zero-delay timer fires only once the event loop runs, so visibility is read after the
        // window was shown. The timer is parented to the window, so it is dropped if the window
        // dies first, and quit lets RunStartup return.
        QTimer::singleShot(0, window, [&run, window] {
            run.windowShown = window->isVisible();
            QApplication::quit();
        });
        return window;
    };
    // Reads the password through the same Tdm connection that createDataModule opened.
    parts.readUserPassword = [&data] { return ReadUserPassword(data.Conn); };
    parts.runLogon = [&run, logonPasses] {
        run.logonAsked = true;
        return logonPasses;
    };
    parts.afterMainWindow = [&run, &created] {
        run.lastWorkRan = true;
        run.windowGoneFirst = created.isNull();
    };
    run.exitCode = RunStartup(parts, run.general, run.options, run.theme);
    return run;
}
} // namespace

class TestStartup : public QObject
{
    Q_OBJECT

private slots:
    void noPasswordGoesStraightToWindow();
    void setPasswordAsksLogon();
    void failedLogonEndsWithoutWindow();
    void lockedStoreStillAsksLogon();
    void badCommentFileIsReportedAndLeftAlone_data();
    void badCommentFileIsReportedAndLeftAlone();
    void missingEngineEndsBeforeAnyWindow();
    void qtDialogsSpeakChinese_data();
    void qtDialogsSpeakChinese();
};

void TestStartup::noPasswordGoesStraightToWindow()
{
    test::TestHome home;
    // Creates a store file with this key and no user password set.
    CreateCommentDatabase(home.file("py.dat"), "kestrapin");
    test::ScriptedMessageBox boxes;
    const Run run = runStartup();
    QVERIFY(run.windowShown);
    QVERIFY(!run.logonAsked);
    QCOMPARE(boxes.count(), 0);
    QVERIFY(run.general.StartupComplete);
    QCOMPARE(run.general.ProductCaption, QStringLiteral("Tavorin 7.0"));
    QVERIFY(run.lastWorkRan);
    QVERIFY(run.windowGoneFirst);
    // Hints show at once, also under a theme.
    QCOMPARE(QApplication::style()->styleHint(QStyle::SH_ToolTip_WakeUpDelay), 0);
    QWidget themed;
    SetThemeOrDefault(&themed, QStringLiteral("OfficeXP Style A"));
    QCOMPARE(themed.style()->styleHint(QStyle::SH_ToolTip_WakeUpDelay, nullptr, &themed), 0);
}

void TestStartup::setPasswordAsksLogon()
{
    test::TestHome home;
    CreateCommentDatabase(home.file("py.dat"), "kestrapin");
    {
        Tdm module;
        module.DataModuleCreate(home.path(), 1, "kestrapin");
        Query query(&module.Conn);
        // The password mixes Chinese text with a single quote. WriteUserPassword is expected to
        // report one written row.
        QCOMPARE(WriteUserPassword(query, "秘密'1"), 1);
    }
    const Run run = runStartup(true);
    QVERIFY(run.logonAsked);
    QVERIFY(run.windowShown);
}

void TestStartup::failedLogonEndsWithoutWindow()
{
    test::TestHome home;
    CreateCommentDatabase(home.file("py.dat"), "kestrapin");
    {
        Tdm module;
        module.DataModuleCreate(home.path(), 1, "kestrapin");
        Query query(&module.Conn);
        WriteUserPassword(query, "pw");
    }
    // The logon hook refuses, so neither the window nor the after-window work may run.
    const Run run = runStartup(false);
    QVERIFY(run.logonAsked);
    QVERIFY(!run.windowShown);
    QVERIFY(!run.lastWorkRan);
}

// A store held by another program at start cannot give its password: the logon is asked all
// the same, never skipped as if there were none.
void TestStartup::lockedStoreStillAsksLogon()
{
    test::TestHome home;
    CreateCommentDatabase(home.file("py.dat"), "kestrapin");
    Connection other;
    {
        Tdm module;
        module.DataModuleCreate(home.path(), 1, "kestrapin");
        Query query(&module.Conn);
        WriteUserPassword(query, "pw");
        other.setConnectionString(module.Conn.connectionString());
    }
    // A second connection holds an exclusive transaction for the whole run and rolls it back only
    // after RunStartup returns, so startup meets a locked store.
    other.executeScript(QStringLiteral("BEGIN EXCLUSIVE;"));
    test::ScriptedMessageBox boxes;
    const Run run = runStartup(false);
    other.executeScript(QStringLiteral("ROLLBACK;"));
    QVERIFY(run.logonAsked);
    QVERIFY(!run.windowShown);
    // Besides asking for the logon, no message box is raised for the lock.
    QCOMPARE(boxes.count(), 0);
}

void TestStartup::badCommentFileIsReportedAndLeftAlone_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("exists");
    QTest::newRow("missing") << QByteArray() << false;
    QTest::newRow("empty") << QByteArray() << true;
    QByteArray garbage;
    // The filler comes from a fixed arithmetic formula, so the garbage row holds the same bytes on
    // every run.
    for (int i = 0; i < 5000; ++i) {
        garbage.append(char((i * 7919 + 13) % 251));
    }
    QTest::newRow("garbage") << garbage << true;
    // A real SQLite header in front of filler that is no valid database.
    QTest::newRow("plain sqlite header")
        << QByteArray("SQLite format 3\0", 16) + QByteArray(2000, '\x01') << true;
}

void TestStartup::badCommentFileIsReportedAndLeftAlone()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, exists);
    test::TestHome home;
    if (exists) {
        home.write("py.dat", content);
    }
    test::ScriptedMessageBox boxes;
    const Run run = runStartup();
    QVERIFY(run.windowShown); // the program goes on without the logon
    QVERIFY(!run.logonAsked);
    QCOMPARE(boxes.count(), 1);
    QCOMPARE(boxes.last().caption, QStringLiteral("错误"));
    QVERIFY(boxes.last().text.contains(QStringLiteral("评语库版本不正确！")));
    // Startup must neither create a missing file nor delete a bad one, and an existing file must
    // keep its exact bytes.
    QCOMPARE(QFile::exists(home.file("py.dat")), exists);
    if (exists) {
        QCOMPARE(home.read("py.dat"), content);
    }
}

void TestStartup::missingEngineEndsBeforeAnyWindow()
{
    test::TestHome home;
    // An empty version string from the probe stands for an engine that cannot be found.
    SetEngineVersionProbe([] { return QString(); });
    test::ScriptedMessageBox boxes;
    // The two scripted answers, No then Cancel, are given to the two boxes startup shows, and the
    // exit code must be 0.
    boxes.answer(MessageBox::Result::No);
    boxes.answer(MessageBox::Result::Cancel);
    bool created = false;
    StartupParts parts;
    parts.createMainWindow = [&created]() -> QWidget * {
        created = true;
        return new QWidget;
    };
    TGeneralVar general;
    Tuseroptions options;
    TMyTheme theme;
    QCOMPARE(RunStartup(parts, general, options, theme), 0);
    QVERIFY(!created);
    QCOMPARE(boxes.count(), 2);
    // The probe is reset so that later tests see the real engine again.
    SetEngineVersionProbe(nullptr);
}

void TestStartup::qtDialogsSpeakChinese_data()
{
    QTest::addColumn<QString>("system");
    QTest::addColumn<QString>("catalogue");
    QTest::addColumn<QString>("cancel");
    // Whatever the desktop's language, the dialogs speak the interface's Chinese.
    QTest::newRow("English desktop") << "en_US"
                                     << "zh_CN" << QStringLiteral("取消");
    QTest::newRow("C locale") << "C"
                              << "zh_CN" << QStringLiteral("取消");
    QTest::newRow("simplified") << "zh_CN"
                                << "zh_CN" << QStringLiteral("取消");
    QTest::newRow("traditional") << "zh_TW"
                                 << "zh_TW" << QStringLiteral("取消");
}

void TestStartup::qtDialogsSpeakChinese()
{
    QFETCH(QString, system);
    QFETCH(QString, catalogue);
    QFETCH(QString, cancel);
    // InstallQtTranslations returns the catalogue it installed, and Qt's own "Cancel" must then
    // come back in that catalogue's Chinese.
    QCOMPARE(InstallQtTranslations(QLocale(system)), catalogue);
    QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), cancel);
    // The default locale is switched to Chinese whatever the system locale was.
    QCOMPARE(QLocale().language(), QLocale::Chinese);
    // Pages are measured in millimetres in the page setup dialog.
    QCOMPARE(QLocale().measurementSystem(), QLocale::MetricSystem);

    // Without Qt's catalogues nothing is installed and nothing breaks.
    QTemporaryDir empty;
    // A directory with no catalogues yields an empty name.
    QCOMPARE(InstallQtTranslations(QLocale(system), empty.path()), QString());
}

QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
