/*
 * Tests the settings layer: LoadSettings reads config.dat in the per-test home into Tuseroptions
 * and TMyTheme, falling back key by key to factory values, and SaveSettings writes them back,
 * keeping sections it does not own. SettingsWriter watches the same option and theme objects and
 * writes changes when the event loop falls idle. SafeFile's fault hook and an oversized file show
 * that a failing or refused save leaves the old file byte for byte. The rest covers theme values
 * kept in the user store, theme names, and the check of the database engine's version with its
 * questions.
 */
#include "appdir.h"
#include "enginecheck.h"
#include "language.h"
#include "mytheme.h"
#include "opener.h"
#include "profilefile.h"
#include "safefile.h"
#include "scriptedmessagebox.h"
#include "settings.h"
#include "settingswriter.h"
#include "stringhelpers.h"
#include "testdirs.h"
#include "userstore.h"

#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QTest>
#include <QTimer>
#include <cerrno>

using namespace tav;

class TestSettings : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void defaultsWithoutFile();
    void normalisation_data();
    void normalisation();
    void garbageFallsBackKeyByKey();
    void styleCodes();
    void styleSetWithoutCodeKeepsStoredStyle();
    void saveWritesAllAndRereads();
    void saveOnlyFlagWhenSwitchedOff();
    void changesAreWrittenWhenIdle();
    void saveOnAFullDiskKeepsTheOldFile();
    void oversizedFilesAreRefused();
    void themeStore();
    void themeNames();
    void engineVersionNumbers_data();
    void engineVersionNumbers();
    void engineCheckQuestions();

private:
    // A fresh home for each test, so a config.dat written by one test is never read by the next.
    std::unique_ptr<test::TestHome> m_home;
    Tuseroptions options;
    TMyTheme theme;
};

// Assigning default-constructed values resets options and theme to factory values before each
// test.
void TestSettings::init()
{
    m_home = std::make_unique<test::TestHome>();
    options = Tuseroptions();
    theme = TMyTheme();
}

// The fresh home has no config.dat, so every value below is a factory value.
void TestSettings::defaultsWithoutFile()
{
    LoadSettings(options, theme);
    QCOMPARE(options.PykType, quint8(1));
    QCOMPARE(options.RTFPYwidth, 275);
    QVERIFY(options.PureTextOnly);
    QCOMPARE(options.pyfont.name, QStringLiteral("Verdana"));
    QCOMPARE(options.pyfont.size, 9);
    QCOMPARE(options.pyfont.color, 0xFF4444u);
    // The language file comes with the program, not from the data directory.
    QCOMPARE(options.LanguageDlgPath, ResourceDir() + "/lan.dlg");
    QCOMPARE(options.DatabasePassword, QStringLiteral("kestrapin"));
    QCOMPARE(options.AutoBackup, 1);
    QVERIFY(options.AutoBackupFolder.isEmpty());
    QCOMPARE(theme.InterfaceColor, 0xFFF5F5u);
    QCOMPARE(theme.ExampleColor, 0xFFFFFFu);
}

// Worked cases: PykType outside 1..3 (0 and 4) falls back to 1, while 259 keeps its low byte, 259
// = 256 + 3, giving 3. wordselectmode 7 reads as 1 and -1 as 0. The sort mode 257 keeps its low
// byte, 1. Any nonzero flag reads as 1.
void TestSettings::normalisation_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<int>("expected");
    QTest::newRow("PykType 0") << "PykType"
                               << "0" << 1;
    QTest::newRow("PykType 4") << "PykType"
                               << "4" << 1;
    QTest::newRow("PykType 259 low byte") << "PykType"
                                          << "259" << 3;
    QTest::newRow("PykType 2") << "PykType"
                               << "2" << 2;
    QTest::newRow("wordselectmode 7") << "wordselectmode"
                                      << "7" << 1;
    QTest::newRow("wordselectmode -1") << "wordselectmode"
                                       << "-1" << 0;
    QTest::newRow("sort mode low byte") << "DefaultStudentSortMode"
                                        << "257" << 1;
    QTest::newRow("PureTextOnly 5") << "PureTextOnly"
                                    << "5" << 1;
    QTest::newRow("PureTextOnly 0") << "PureTextOnly"
                                    << "0" << 0;
    QTest::newRow("ShowSaveMessages 3") << "ShowSaveMessages"
                                        << "3" << 1;
    QTest::newRow("ShowSaveMessages 0") << "ShowSaveMessages"
                                        << "0" << 0;
}

void TestSettings::normalisation()
{
    QFETCH(QString, key);
    QFETCH(QString, stored);
    QFETCH(int, expected);
    // The section and key are written in lower case, CRLF-ended and GBK-encoded, so reading must
    // ignore the case of names; UserOptions is spelled in mixed case elsewhere.
    m_home->write("config.dat", ToGbk("[useroptions]\r\n" + key.toLower() + "=" + stored + "\r\n"));
    LoadSettings(options, theme);
    const Tuseroptions &o = options;
    // Picks the field the row names; PureTextOnly is a bool and is compared as 0 or 1.
    const int actual = key == "PykType"                  ? o.PykType
                       : key == "wordselectmode"         ? o.wordselectmode
                       : key == "DefaultStudentSortMode" ? o.DefaultStudentSortMode
                       : key == "ShowSaveMessages"       ? o.ShowSaveMessages
                                                         : int(o.PureTextOnly);
    QCOMPARE(actual, expected);
}

void TestSettings::garbageFallsBackKeyByKey()
{
    // Invalid bytes come before the first section, and the section name's case differs from the
    // usual one. The bad width falls back to 275 while examplemode in the same section is still
    // read: one bad key does not spoil the others.
    m_home->write("config.dat", "\xff\xfe garbage\n[UserOptions]\nRTFPYwidth=wide\nexamplemode=0\n"
                                "[pyfont]\nsize=-3\nname=\ncolor=$FF000008\nstyle=77\n");
    LoadSettings(options, theme);
    QCOMPARE(options.RTFPYwidth, 275);
    QCOMPARE(options.examplemode, 0);
    QCOMPARE(options.pyfont.size, 9);
    QCOMPARE(options.pyfont.name, QStringLiteral("Verdana"));
    QCOMPARE(options.pyfont.color, 0u); // a system colour code reads as black
    // Style 77 has no code, so no style flag is set.
    QVERIFY(!options.pyfont.bold && !options.pyfont.italic);
}

void TestSettings::styleCodes()
{
    struct Case
    {
        int code;
        bool b, i, u, s;
    };
    // Codes 0 to 11 each stand for one combination of bold, italic, underline and strike-out.
    // Every code must survive a round trip: applying it and reading the code back gives the same
    // number.
    const Case cases[] = {{0, 0, 0, 0, 0}, {1, 1, 0, 0, 0}, {2, 0, 1, 0, 0},  {3, 0, 0, 1, 0},
                          {4, 0, 0, 0, 1}, {5, 1, 1, 0, 0}, {6, 1, 0, 1, 0},  {7, 1, 0, 0, 1},
                          {8, 0, 1, 1, 0}, {9, 0, 0, 1, 1}, {10, 1, 1, 1, 0}, {11, 1, 1, 1, 1}};
    for (const Case &c : cases) {
        TFontSetting font;
        ApplyFontStyleCode(font, c.code);
        QCOMPARE(font.bold, c.b);
        QCOMPARE(font.italic, c.i);
        QCOMPARE(font.underline, c.u);
        QCOMPARE(font.strikeOut, c.s);
        QCOMPARE(FontStyleCode(font), c.code);
    }
    TFontSetting other;
    // An unknown code leaves the font with no style, which reads back as code 0.
    ApplyFontStyleCode(other, 12);
    QCOMPARE(FontStyleCode(other), 0);
}

void TestSettings::styleSetWithoutCodeKeepsStoredStyle()
{
    m_home->write("config.dat", "[pyfont]\nstyle=1\n");
    LoadSettings(options, theme);
    QVERIFY(options.pyfont.bold);
    options.pyfont.bold = false;
    options.pyfont.italic = true;
    options.pyfont.strikeOut = true; // italic with strike-out has no code
    // -1 marks a combination without a code. Saving then keeps the style=1 already in the file, so
    // the reload brings back bold without italic.
    QCOMPARE(FontStyleCode(options.pyfont), -1);
    SaveSettings(options, theme);
    LoadSettings(options, theme);
    QVERIFY(options.pyfont.bold);
    QVERIFY(!options.pyfont.italic);
}

void TestSettings::saveWritesAllAndRereads()
{
    // The Database and originalpyfont sections are not among the values this test changes. After
    // the save, the password is still read back from the file, and originalpyfont's size is
    // unchanged.
    m_home->write("config.dat", "[Database]\nPassword=other key\n[originalpyfont]\nsize=20\n");
    LoadSettings(options, theme);
    options.PykType = 3;
    options.RTFPYwidth = 412;
    options.wordselectmode = 1;
    options.ShowSaveMessages = 0;
    options.Teacherfont.name = QStringLiteral("宋体");
    options.Teacherfont.size = 15;
    options.AutoBackup = 0;
    options.AutoBackupFolder = QStringLiteral("/media/王老师/U盘/备份");
    options.LastBackupFolder = QStringLiteral("/home/王老师/期末");
    theme.ThemeName = QStringLiteral("Stripes");
    SaveSettings(options, theme);

    const ProfileFile file(m_home->file("config.dat"));
    // PykType comes first in UserOptions, which shows the order in which the keys are written.
    QCOMPARE(file.keys("UserOptions").first(), QStringLiteral("PykType"));
    QVERIFY(file.hasKey("teacherfont", "name"));
    QCOMPARE(file.readString("originalpyfont", "size"), QStringLiteral("20")); // never written

    options = Tuseroptions();
    theme = TMyTheme();
    LoadSettings(options, theme);
    QCOMPARE(options.PykType, quint8(3));
    QCOMPARE(options.RTFPYwidth, 412);
    QCOMPARE(options.wordselectmode, 1);
    QCOMPARE(options.ShowSaveMessages, 0);
    QCOMPARE(options.Teacherfont.name, QStringLiteral("宋体"));
    QCOMPARE(options.Teacherfont.size, 15);
    QCOMPARE(options.AutoBackup, 0);
    QCOMPARE(options.AutoBackupFolder, QStringLiteral("/media/王老师/U盘/备份"));
    QCOMPARE(options.LastBackupFolder, QStringLiteral("/home/王老师/期末"));
    QCOMPARE(options.DatabasePassword, QStringLiteral("other key"));
    QCOMPARE(theme.ThemeName, QStringLiteral("Stripes"));

    // The factory fonts come from originalpyfont, so pyfont takes the size 20 written into the
    // file at the start.
    RestoreFactoryFonts(options);
    QCOMPARE(options.pyfont.size, 20);
}

// With SaveSettingsWhenExit off, the save writes that one key to UserOptions, so the font size
// changed in memory reads back as the factory 9.
void TestSettings::saveOnlyFlagWhenSwitchedOff()
{
    LoadSettings(options, theme);
    options.SaveSettingsWhenExit = 0;
    options.pyfont.size = 30;
    theme.ThemeName = QStringLiteral("OfficeXP");
    SaveSettings(options, theme);

    const ProfileFile file(m_home->file("config.dat"));
    QCOMPARE(file.keys("UserOptions"), QStringList{"SaveSettingsWhenExit"});
    LoadSettings(options, theme);
    QCOMPARE(options.pyfont.size, 9);
    QCOMPARE(options.SaveSettingsWhenExit, 0);
    QCOMPARE(theme.ThemeName, QStringLiteral("OfficeXP"));
}

namespace {
// Lets the event loop fall idle, as it does after every command.
void RunIdle()
{
    QEventLoop loop;
    QTimer::singleShot(30, &loop, &QEventLoop::quit);
    loop.exec();
}
} // namespace

void TestSettings::changesAreWrittenWhenIdle()
{
    const QByteArray original = "[UserOptions]\nPureTextOnly=1\n[originalpyfont]\nsize=20\n";
    m_home->write("config.dat", original);
    LoadSettings(options, theme);
    // The writer keeps watching options and theme, the same objects the test changes below.
    const SettingsWriter writer(options, theme);
    RunIdle();
    QCOMPARE(m_home->read("config.dat"), original); // nothing changed, nothing written

    // What a crash would lose: read back as the next start reads it.
    options.PureTextOnly = false;
    options.pyfont.bold = true;
    options.pyfont.size = 16;
    options.pyfont.color = 0x0000FF;
    options.DefaultStudentSortMode = 1;
    options.ReopenLastClass = 0;
    options.LastClassId = 7;
    options.LastStudentId = 12;
    theme.DefDocColor = 0xCCFFCC;
    theme.ThemeName = QStringLiteral("Stripes");
    RunIdle();
    const Tuseroptions changed = options;
    const TMyTheme changedTheme = theme;
    options = Tuseroptions();
    theme = TMyTheme();
    LoadSettings(options, theme);
    // The whole structures are compared, so every changed field must have been written and read
    // back.
    QCOMPARE(options, changed);
    QCOMPARE(theme, changedTheme);
    QCOMPARE(ProfileFile(m_home->file("config.dat")).readString("originalpyfont", "size"), "20");

    // Dragging the comment panel alone writes nothing.
    const QByteArray before = m_home->read("config.dat");
    // A width change on its own triggers no write; it is written only together with another
    // change, as the last block shows.
    options.RTFPYwidth = 500;
    RunIdle();
    QCOMPARE(m_home->read("config.dat"), before);

    // Switched off: the switch is written at once, the rest waits for the exit.
    options.SaveSettingsWhenExit = 0;
    options.pyfont.size = 30;
    theme.DefDocColor = 0xFFFFFF;
    RunIdle();
    // Reloading into the watched objects brings back what is on disk: the switch was written, but
    // the size and colour changed in the same step were not.
    LoadSettings(options, theme);
    QCOMPARE(options.SaveSettingsWhenExit, 0);
    QCOMPARE(options.pyfont.size, 16);
    QCOMPARE(theme.DefDocColor, 0xCCFFCCu);

    // Switched on again: everything changed meanwhile follows.
    options.SaveSettingsWhenExit = 1;
    options.pyfont.size = 30;
    options.RTFPYwidth = 500; // the panel's width rides along with a change
    theme.DefDocColor = 0xFFFFFF;
    RunIdle();
    options = Tuseroptions();
    LoadSettings(options, theme);
    QCOMPARE(options.SaveSettingsWhenExit, 1);
    QCOMPARE(options.pyfont.size, 30);
    QCOMPARE(options.RTFPYwidth, 500);
    QCOMPARE(theme.DefDocColor, 0xFFFFFFu);
}

void TestSettings::saveOnAFullDiskKeepsTheOldFile()
{
    // The key of the data files and the factory fonts live in this file as well.
    const QByteArray before = "[Database]\r\nPassword=other key\r\n[originalpyfont]\r\nsize=20\r\n";
    m_home->write("config.dat", before);
    LoadSettings(options, theme);
    options.PykType = 3;
    // Each pass makes the next file write fail: with ENOSPC for rooms 0 and 8, and with EIO for
    // the negative room.
    for (const qint64 room : {qint64(0), qint64(8), qint64(-1)}) {
        SafeFile::setFault(SafeFile::Fault{room < 0 ? EIO : ENOSPC, room});
        QString error;
        QVERIFY(!SaveSettings(options, theme, &error));
        // The fault is cleared before the checks, so a failing check that returns early does not
        // leave later saves broken.
        SafeFile::setFault(std::nullopt);
        // The error text is the system's text for that errno.
        QCOMPARE(error, qt_error_string(room < 0 ? EIO : ENOSPC));
        QCOMPARE(m_home->read("config.dat"), before);
    }
    QVERIFY(SaveSettings(options, theme));
    QCOMPARE(ProfileFile(m_home->file("config.dat")).readInteger("UserOptions", "PykType", 0), 3);
}

void TestSettings::oversizedFilesAreRefused()
{
    test::ScriptedMessageBox boxes;
    QByteArray big = "[UserOptions]\r\nPykType=3\r\n[Database]\r\nPassword=other key\r\n";
    // MaxFileSize filler bytes on top of the header make the file larger than the allowed size.
    big += QByteArray(ProfileFile::MaxFileSize, ';');
    m_home->write("config.dat", big);
    LoadSettings(options, theme);
    QCOMPARE(boxes.count(), 1);
    // The error box names the file with native separators.
    QVERIFY(boxes.last().text.contains(QDir::toNativeSeparators(m_home->file("config.dat"))));
    QCOMPARE(boxes.last().icon, MessageBox::Icon::Error);
    // The factory values, and the file is not written over at the end.
    QCOMPARE(options.PykType, quint8(1));
    QCOMPARE(options.DatabasePassword, Tuseroptions().DatabasePassword);
    QString error;
    QVERIFY(!SaveSettings(options, theme, &error));
    QVERIFY(!error.isEmpty());
    // The refused file keeps its size: SaveSettings did not write over it.
    QCOMPARE(QFileInfo(m_home->file("config.dat")).size(), big.size());
}

void TestSettings::themeStore()
{
    {
        // The block scope ends the key before ReadTheme reads the same store.
        UserStoreKey key(SettingsKey + "\\Theme");
        key.writeText("ThemeName", "stripes style a");
        key.writeText("ExampleColor", "not a number");
        key.writeInteger("WordColor", 0x00FF00);
    }
    TMyTheme stored;
    ReadTheme(stored, SettingsKey);
    QCOMPARE(stored.ThemeName, QStringLiteral("stripes style a")); // valid, kept as stored
    // A value that is not a number falls back to the factory colour and is removed from the store,
    // as the Missing check at the end shows.
    QCOMPARE(stored.ExampleColor, 0xFFFFFFu);
    QCOMPARE(stored.WordColor, 0x00FF00u);
    UserStoreKey key(SettingsKey + "\\Theme");
    QCOMPARE(key.valueType("ExampleColor"), UserStoreKey::Type::Missing);
}

void TestSettings::themeNames()
{
    // Ten known names. A known name comes back as given, and an unknown or empty one gives the
    // default name.
    QCOMPARE(ThemeNames().size(), 10);
    QCOMPARE(ValidThemeName("OFFICE11 ADAPTIVE"), QStringLiteral("OFFICE11 ADAPTIVE"));
    QCOMPARE(ValidThemeName("Aqua"), QStringLiteral("OfficeXP Style A"));
    QCOMPARE(ValidThemeName(""), QStringLiteral("OfficeXP Style A"));
}

void TestSettings::engineVersionNumbers_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<qint64>("number");
    // Worked cases: major * 10000 + minor * 1000, so "2.1" gives 21000 and "3.4.1" gives 34000
    // with its third part ignored. Trailing words are ignored, and empty or non-numeric text gives
    // 0.
    QTest::newRow("2.1") << "2.1" << qint64(21000);
    QTest::newRow("2.8") << "2.8" << qint64(28000);
    QTest::newRow("3.4.1") << "3.4.1" << qint64(34000);
    QTest::newRow("4.5.6 community") << "4.5.6 community" << qint64(45000);
    QTest::newRow("none") << "" << qint64(0);
    QTest::newRow("garbage") << "abc" << qint64(0);
}

void TestSettings::engineVersionNumbers()
{
    QFETCH(QString, text);
    QFETCH(qint64, number);
    QCOMPARE(EngineVersionNumber(text), number);
}

void TestSettings::engineCheckQuestions()
{
    // The language section supplies the text of the boxes and the download address that
    // CheckDatabaseEngine uses.
    m_home->write("lan.dlg",
                  ToGbk("[language]\nDlgError=错误\nDlgWarning=警告\nADONotInstalled=无引擎\n"
                        "DownLoadADO=下载？\nDatabaseEngineAddress=https://example.org/e\n"
                        "ContinueAnyway=继续？\nCauseSystemCorrupt=会损坏\n"));
    LoadLanguageSection(m_home->file("lan.dlg"), "language");
    QStringList opened;
    // Records the targets instead of opening them, so the test can see what would have been
    // opened.
    Opener::setBackend([&opened](Opener::Kind, const QString &target) {
        opened << target;
        return true;
    });

    // A probe reporting "2.1" meets the required version, so no box is shown.
    SetEngineVersionProbe([] { return QStringLiteral("2.1"); });
    {
        test::ScriptedMessageBox boxes;
        QVERIFY(CheckDatabaseEngine(RequiredEngineVersion));
        QCOMPARE(boxes.count(), 0);
    }
    SetEngineVersionProbe([] { return QStringLiteral("2.0"); });
    {
        test::ScriptedMessageBox boxes;
        // Yes to the download question opens the address, and the check still fails.
        boxes.answer(MessageBox::Result::Yes);
        QVERIFY(!CheckDatabaseEngine(RequiredEngineVersion));
        QCOMPARE(boxes.count(), 1);
        QCOMPARE(boxes.last().text, QStringLiteral("无引擎\r\n\r\n下载？"));
        QCOMPARE(boxes.last().caption, QStringLiteral("错误"));
        QCOMPARE(boxes.last().buttons, MessageBox::Buttons::YesNo);
        QCOMPARE(opened, QStringList{"https://example.org/e"});
    }
    // The probe still reports the old version. No to the download question leads to a second
    // question about going on anyway: Ok gives true and Cancel gives false.
    for (const auto &[answer, expected] :
         {std::pair{MessageBox::Result::Ok, true}, std::pair{MessageBox::Result::Cancel, false}}) {
        test::ScriptedMessageBox boxes;
        boxes.answer(MessageBox::Result::No);
        boxes.answer(answer);
        QCOMPARE(CheckDatabaseEngine(RequiredEngineVersion), expected);
        QCOMPARE(boxes.count(), 2);
        QCOMPARE(boxes.last().text, QStringLiteral("继续？\r\n\r\n警告:会损坏"));
        QCOMPARE(boxes.last().caption, QStringLiteral("警告"));
        QCOMPARE(boxes.last().icon, MessageBox::Icon::Question);
    }
    // Only the first Yes opened anything; a No opens nothing.
    QCOMPARE(opened.size(), 1);
    // The probe and opener hooks are reset so the final check, and anything after it, uses the
    // real ones.
    SetEngineVersionProbe(nullptr);
    Opener::resetBackend();
    // The real engine on this machine is new enough.
    QVERIFY(InstalledAdoVersion() >= RequiredEngineVersion);
}

// QTEST_GUILESS_MAIN runs these tests without creating a GUI application.
QTEST_GUILESS_MAIN(TestSettings)
#include "tst_settings.moc"
