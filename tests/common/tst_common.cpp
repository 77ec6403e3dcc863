/*
 * Tests shared helpers: the profile file reader and writer with case-insensitive names, the safe
 * file writer that replaces a file only on commit, file-name cleaning and fitting, the language
 * table, path and string helpers, GBK text streams, browser command preparation, the user store
 * key, the output folder and the folder-handler lookup. test::TestHome supplies the directory each
 * test works in, through file(), read(), write() and path(). Fault injection through
 * SafeFile::setFault and the documents folder set through OutputFolder::SetDocumentsDir are static
 * settings, and the tests put them back before leaving.
 */
#include "filenames.h"
#include "language.h"
#include "opener.h"
#include "outputfolder.h"
#include "profilefile.h"
#include "safefile.h"
#include "stringhelpers.h"
#include "testdirs.h"
#include "userstore.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTest>
#include <cerrno>

using namespace tav;

class TestCommon : public QObject
{
    Q_OBJECT

private slots:
    void profileFileLookupIgnoresCase();
    void profileFileNumbers_data();
    void profileFileNumbers();
    void profileFileKeepsGbkText();
    void profileFileSurvivesGarbage();
    void profileFileManySectionsAndRepeatedKeys();
    void profileFileTooLargeIsRefused();
    void safeFileKeepsTheOldFileOnFailure_data();
    void safeFileKeepsTheOldFileOnFailure();
    void safeFileReplacesAndKeepsPermissions();
    void fileNamesFitAndStaySafe();
    void languageLookup_data();
    void languageLookup();
    void languageCaptionsAndMissingFile();
    void separators();
    void replaceAlternatingQuotes();
    void streamRoundTrip();
    void browserCommand_data();
    void browserCommand();
    void userStoreWrongTypeIsDeleted();
    void outputFolderIsMadeAndRemembered();
    void folderHandlerFromDesktopLists();
};

void TestCommon::profileFileLookupIgnoresCase()
{
    ProfileFile file;
    // Sections are matched ignoring case, so [userOPTIONS] merges into the [UserOptions] section
    // read first.
    file.fromBytes("[UserOptions]\r\nPykType=2\r\n[userOPTIONS]\r\nlater=1\r\n");
    QCOMPARE(file.readInteger("useroptions", "PYKTYPE", 0), 2);
    // The second spelling of a section is the same section, not a new one.
    QCOMPARE(file.sections().size(), 1);
    QCOMPARE(file.readInteger("UserOptions", "later", 0), 1);

    // Writing through another spelling updates the existing key in place; its stored name and
    // position stay.
    file.writeInteger("USEROPTIONS", "pyktype", 3);
    QCOMPARE(file.keys("UserOptions"), QStringList({"PykType", "later"}));
    QCOMPARE(file.readInteger("UserOptions", "PykType", 0), 3);
}

void TestCommon::profileFileNumbers_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<qint64>("expected");
    QTest::newRow("decimal") << "42" << qint64(42);
    QTest::newRow("negative") << "-1" << qint64(-1);
    // "$" marks hexadecimal, and so does "0x".
    QTest::newRow("dollar hex") << "$FF4444" << qint64(0xFF4444);
    QTest::newRow("0x hex") << "0x10" << qint64(16);
    // Hexadecimal values are taken as 32 bits and wrap, so $FFFFFFFF reads as -1.
    QTest::newRow("32-bit hex wraps") << "$FFFFFFFF" << qint64(-1);
    QTest::newRow("blanks around") << "  7 " << qint64(7);
    // Any text that is not wholly a number gives the default 99.
    QTest::newRow("not a number") << "seven" << qint64(99);
    QTest::newRow("trailing junk") << "12abc" << qint64(99);
    QTest::newRow("empty") << "" << qint64(99);
    // The value fits qint64 but not 32 bits, so the default is returned.
    QTest::newRow("too large") << "99999999999" << qint64(99);
    QTest::newRow("bare dollar") << "$" << qint64(99);
}

void TestCommon::profileFileNumbers()
{
    QFETCH(QString, text);
    QFETCH(qint64, expected);
    ProfileFile file;
    // The value is stored as GBK bytes, as a file on disk holds it.
    file.fromBytes(ToGbk("[s]\nk=" + text + "\n"));
    QCOMPARE(file.readInteger("s", "k", 99), expected);
}

void TestCommon::profileFileKeepsGbkText()
{
    test::TestHome home;
    // 𠀀 is outside GBK: GB18030 still keeps it.
    const QString text = QStringLiteral("三(2)班 王老师 𠀀");
    ProfileFile file(home.file("x.dat"));
    file.writeString("班级", "name", text);
    // save writes GBK with CR LF line ends, as the byte checks below show.
    QVERIFY(file.save());

    const QByteArray bytes = home.read("x.dat");
    QVERIFY(bytes.contains("\xc8\xfd")); // 三 in GBK
    QVERIFY(bytes.contains("\r\n"));
    // A fresh ProfileFile on the same path reads the text back, with the key looked up as NAME.
    QCOMPARE(ProfileFile(home.file("x.dat")).readString("班级", "NAME"), text);
}

void TestCommon::profileFileSurvivesGarbage()
{
    ProfileFile file;
    // A line without "=", an empty key, a key before any section, undecodable bytes and a run of
    // NULs must not stop parsing.
    QByteArray bytes = "garbage line\n=novalue\nkey before section=1\n[ok]\n\xff\xfe\x81=\x80\n";
    bytes += QByteArray(300, '\0');
    // The repeated [ok] merges with the first one, and an unclosed "[broken" still opens a section
    // named broken.
    bytes += "\n[ok]\nsize=12\n[broken\nname=x\n";
    file.fromBytes(bytes);
    QCOMPARE(file.readInteger("ok", "size", 0), 12);
    QCOMPARE(file.readString("broken", "name"), QStringLiteral("x"));
    // A missing section returns the given default.
    QCOMPARE(file.readString("missing", "key", "def"), QStringLiteral("def"));
}

void TestCommon::profileFileManySectionsAndRepeatedKeys()
{
    QByteArray bytes;
    // 20000 sections check lookup at scale; the [s7] added at the end merges into [S7].
    for (int i = 0; i < 20000; ++i)
        bytes += "[S" + QByteArray::number(i) + "]\nk=" + QByteArray::number(i) + "\n";
    bytes += "[s7]\nK=again\nk2=x\nK2=y\n";
    ProfileFile file;
    file.fromBytes(bytes);
    QCOMPARE(file.sections().size(), 20000);
    QCOMPARE(file.readInteger("s19999", "K", 0), 19999);
    // A repeated key: the first one counts, and goes first when deleted.
    QCOMPARE(file.readString("S7", "k"), QStringLiteral("7"));
    // keys lists every entry, including ones that differ only in case, in file order.
    QCOMPARE(file.keys("s7"), QStringList({"k", "K", "k2", "K2"}));
    // deleteKey removes only the first match, so the later "K=again" becomes the value read as k.
    file.deleteKey("s7", "K");
    QCOMPARE(file.readString("s7", "k"), QStringLiteral("again"));
    // Between k2 and K2 the first entry counts, giving x.
    QCOMPARE(file.readString("s7", "K2"), QStringLiteral("x"));
    // Two writes to one key in different case keep one entry under the first spelling, holding the
    // last value; a new key goes at the end.
    file.writeString("S7", "NEW", "n");
    file.writeString("s7", "new", "m");
    QCOMPARE(file.keys("s7"), QStringList({"K", "k2", "K2", "NEW"}));
    QCOMPARE(file.readString("s7", "New"), QStringLiteral("m"));
    QVERIFY(file.hasKey("S19999", "k"));
    QVERIFY(!file.hasKey("S20000", "k"));
}

void TestCommon::profileFileTooLargeIsRefused()
{
    test::TestHome home;
    QByteArray bytes = "[UserOptions]\r\nPykType=2\r\n";
    // A file of exactly MaxFileSize bytes loads; the larger one below is refused.
    home.write("ok.dat", bytes + QByteArray(ProfileFile::MaxFileSize - bytes.size(), ';'));
    ProfileFile ok;
    QVERIFY(ok.load(home.file("ok.dat")));
    QCOMPARE(ok.loadState(), ProfileFile::LoadState::Loaded);
    QCOMPARE(ok.readInteger("UserOptions", "PykType", 0), 2);

    home.write("big.dat", bytes + QByteArray(ProfileFile::MaxFileSize, ';'));
    ProfileFile big;
    QVERIFY(!big.load(home.file("big.dat")));
    QCOMPARE(big.loadState(), ProfileFile::LoadState::TooLarge);
    // A refused file leaves no sections at all.
    QVERIFY(big.sections().isEmpty());

    ProfileFile missing;
    QVERIFY(!missing.load(home.file("none.dat")));
    // A missing file has its own load state, apart from one that is too large.
    QCOMPARE(missing.loadState(), ProfileFile::LoadState::Missing);
}

void TestCommon::safeFileKeepsTheOldFileOnFailure_data()
{
    // error is the errno the injected fault reports, and room is how many bytes can be written
    // before it strikes; with -1 the writes pass and the sync fails.
    QTest::addColumn<int>("error");
    QTest::addColumn<qint64>("room");
    QTest::newRow("disk full at once") << ENOSPC << qint64(0);
    QTest::newRow("disk full after a few bytes") << ENOSPC << qint64(5);
    QTest::newRow("the sync fails") << EIO << qint64(-1);
}

void TestCommon::safeFileKeepsTheOldFileOnFailure()
{
    QFETCH(int, error);
    QFETCH(qint64, room);
    test::TestHome home;
    home.write("export.doc", "an earlier good export");
    SafeFile::setFault(SafeFile::Fault{error, room});
    // The guard clears the fault on every exit, a failed check included, so later writes are not
    // affected.
    const auto clear = qScopeGuard([] { SafeFile::setFault(std::nullopt); });
    QString reason;
    // A small file, the kind whose lost flush went unseen.
    QVERIFY(!WriteFileSafely(home.file("export.doc"), "new content", &reason));
    // The reason is the system text for the injected errno.
    QCOMPARE(reason, qt_error_string(error));
    QCOMPARE(home.read("export.doc"), QByteArray("an earlier good export"));
    // No temporary file, hidden or not, is left beside the old one.
    QCOMPARE(QDir(home.path()).entryList(QDir::Files | QDir::Hidden), QStringList("export.doc"));

    // A new file that could not be written is not left behind empty.
    QVERIFY(!WriteFileSafely(home.file("new.doc"), "x", &reason));
    QVERIFY(!QFile::exists(home.file("new.doc")));
    // FileNotWrittenText builds a message that includes the reason.
    QVERIFY(FileNotWrittenText(home.file("new.doc"), reason).contains(reason));
}

void TestCommon::safeFileReplacesAndKeepsPermissions()
{
    test::TestHome home;
    home.write("config.dat", "old");
    // The old file is limited to owner read and write, to see whether the replacement keeps that.
    QVERIFY(QFile::setPermissions(home.file("config.dat"), QFile::ReadOwner | QFile::WriteOwner));
    SafeFile file(home.file("config.dat"));
    QVERIFY(file.open());
    QVERIFY(file.write("new "));
    // Three MiB after the first part, so the commit has much more to write than the old content.
    QVERIFY(file.write(QByteArray(3 << 20, 'x')));
    QCOMPARE(home.read("config.dat"), QByteArray("old")); // nothing changes before the commit
    QVERIFY(file.commit());
    QCOMPARE(home.read("config.dat").left(5), QByteArray("new x"));
    // The replaced file keeps the owner-only permissions; the user flags show because the test
    // user owns the file.
    QCOMPARE(QFile::permissions(home.file("config.dat")),
             QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser);
    QCOMPARE(QDir(home.path()).entryList(QDir::Files | QDir::Hidden), QStringList("config.dat"));

    // Where no file can be made, the system's reason comes back.
    QString reason;
    QVERIFY(!WriteFileSafely(home.file("no/such/dir/x.doc"), "x", &reason));
    // A missing folder reports the system text for ENOENT.
    QCOMPARE(reason, qt_error_string(ENOENT));
}

void TestCommon::fileNamesFitAndStaySafe()
{
    // Path separators, the quote, wildcards, the colon, angle brackets, the pipe and the tab each
    // become "_".
    QCOMPARE(FileNameSafe(QStringLiteral("a/b\\c\"d*e?f:g<h>i|j\tk")),
             QStringLiteral("a_b_c_d_e_f_g_h_i_j_k"));
    // ".." is replaced, so it cannot name a parent folder.
    QCOMPARE(FileNameSafe(QStringLiteral("..")), QStringLiteral("__"));
    // CJK, parentheses, an apostrophe and emoji pass unchanged.
    QCOMPARE(FileNameSafe(QStringLiteral("三(2)班 O'Neil 😀")), QStringLiteral("三(2)班 O'Neil 😀"));

    const QString longClass(200, QChar(0x73ED)); // 600 bytes
    // The parts are joined by the separator and followed by the suffix; only the long first part
    // is shortened, and " 张三.doc" stays whole.
    const QString fitted = FitFileName({longClass, QStringLiteral("张三")}, QStringLiteral(" "),
                                       QStringLiteral(".doc"));
    QVERIFY(QFile::encodeName(fitted).size() <= MaxFileNameBytes);
    // The result lies within three bytes of the limit, so no more than one character's worth is
    // lost.
    QVERIFY(QFile::encodeName(fitted).size() > MaxFileNameBytes - 3);
    QVERIFY(fitted.endsWith(QStringLiteral(" 张三.doc")));
    QVERIFY(fitted.startsWith(QString(70, QChar(0x73ED))));

    // Both long: each keeps a share. Emoji go whole, never half a pair or a family.
    const QString family = QStringLiteral("👨‍👩‍👧");
    // Twenty family sequences, each built of several code points joined together.
    QString emoji;
    for (int i = 0; i < 20; ++i)
        emoji += family;
    const QString both =
        FitFileName({longClass, emoji}, QStringLiteral(" "), QStringLiteral(" 全班评语.pdf"));
    QVERIFY(QFile::encodeName(both).size() <= MaxFileNameBytes);
    // The second space-separated part is what is left of the emoji; its length must be a whole
    // number of families.
    const QString kept = both.section(QLatin1Char(' '), 1, 1);
    QVERIFY(!kept.isEmpty());
    QCOMPARE(kept.size() % family.size(), 0);
    // The class name still keeps at least 30 characters, so neither part is squeezed to nothing.
    QVERIFY(both.startsWith(QString(30, QChar(0x73ED))));

    // A short name is left alone.
    QCOMPARE(FitFileName({QStringLiteral("一班")}, QString(), QStringLiteral(".doc")),
             QStringLiteral("一班.doc"));
}

void TestCommon::languageLookup_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("defaultText");
    QTest::addColumn<QString>("expected");
    // The key is found ignoring case.
    QTest::newRow("other case") << QByteArray("adonotinstalled=x") << "ADONotInstalled"
                                << ""
                                << "x";
    // Of two keys that differ only in case, the first counts.
    QTest::newRow("first of two") << QByteArray("Key=first\nkey=second") << "KEY"
                                  << ""
                                  << "first";
    // The hash at each end is removed and the blanks inside are kept; #CR# becomes CR LF.
    QTest::newRow("edge hashes and cr") << QByteArray("k=#  one#CR#two#") << "k"
                                        << ""
                                        << "  one\r\ntwo";
    // "##" gives an empty text, not the default.
    QTest::newRow("two hashes only") << QByteArray("k=##") << "k"
                                     << "d"
                                     << "";
    // A missing key returns the default as given, with no #cr# expansion.
    QTest::newRow("missing key keeps default raw") << QByteArray("k=v") << "other"
                                                   << "a#cr#b"
                                                   << "a#cr#b";
}

void TestCommon::languageLookup()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, key);
    QFETCH(QString, defaultText);
    QFETCH(QString, expected);
    test::TestHome home;
    // LanguageText reads the section loaded last, so each row loads its own file.
    home.write("lan.dlg", "[language]\r\n" + file + "\r\n");
    LoadLanguageSection(home.file("lan.dlg"), "language");
    QCOMPARE(LanguageText(key, defaultText), expected);
}

void TestCommon::languageCaptionsAndMissingFile()
{
    test::TestHome home;
    // The header [Language] matches "language" ignoring case, and the GBK bytes are decoded.
    home.write("lan.dlg", ToGbk("[Language]\nDlgError=错误\nDlgWarning=#警告 #\n"));
    LoadLanguageSection(home.file("lan.dlg"), "language");
    QCOMPARE(DialogCaptions().DlgError, QStringLiteral("错误"));
    // The edge hashes are removed and the inner trailing blank stays.
    QCOMPARE(DialogCaptions().DlgWarning, QStringLiteral("警告 "));

    // Loading a missing file empties the table and the captions, so earlier values do not linger.
    LoadLanguageSection(home.file("none.dlg"), "language");
    QVERIFY(LanguageTable().isEmpty());
    QCOMPARE(DialogCaptions().DlgError, QString());
    QCOMPARE(LanguageText("DlgError", "fallback"), QStringLiteral("fallback"));
}

void TestCommon::separators()
{
    // Empty stays empty rather than becoming a lone separator.
    QCOMPARE(IncludeTrailingSeparator(""), QString());
    QCOMPARE(IncludeTrailingSeparator("/a/"), QStringLiteral("/a/"));
    // A backslash counts as a separator too.
    QCOMPARE(IncludeTrailingSeparator("c:\\a\\"), QStringLiteral("c:\\a\\"));
    QCOMPARE(IncludeTrailingSeparator("/a"), QStringLiteral("/a/"));
    QCOMPARE(ExcludeTrailingSeparator("/a/"), QStringLiteral("/a"));
    QCOMPARE(ExcludeTrailingSeparator(""), QString());
    // Every occurrence is replaced, in any case.
    QCOMPARE(ReplaceAllIgnoreCase("a%systemroot%b%SYSTEMROOT%", "%SystemRoot%", "X"),
             QStringLiteral("aXbX"));
}

void TestCommon::replaceAlternatingQuotes()
{
    // Quotes alternate, starting with the opening one.
    QCOMPARE(ReplaceAlternating("a'b'c'd", "'", "“", "”"), QStringLiteral("a“b”c“d"));
    QCOMPARE(ReplaceAlternating("none", "'", "“", "”"), QStringLiteral("none"));
}

void TestCommon::streamRoundTrip()
{
    QBuffer buffer;
    // TextToStream writes GBK, turns each line end into CR LF, adds a final CR LF and rewinds to
    // position 0, so the buffer can be read at once.
    TextToStream(QStringLiteral("一\r二\n三\r\n四"), buffer);
    QCOMPARE(buffer.pos(), 0);
    QCOMPARE(buffer.data(), ToGbk(QStringLiteral("一\r\n二\r\n三\r\n四\r\n")));
    // StreamToText decodes the GBK back, with the CR LF line ends kept.
    QCOMPARE(StreamToText(buffer), QStringLiteral("一\r\n二\r\n三\r\n四\r\n"));

    // Empty text leaves the buffer empty, so the earlier content is dropped and no lone CR LF is
    // written.
    TextToStream(QString(), buffer);
    QCOMPARE(buffer.data(), QByteArray());
}

void TestCommon::browserCommand_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("expected");
    // Each placeholder becomes %s.
    QTest::newRow("%1") << "browser %1"
                        << "browser %s";
    // "%10" is replaced whole, not as "%1" followed by 0.
    QTest::newRow("%10 kept whole") << "b %10 %1"
                                    << "b %s %s";
    QTest::newRow("%L") << "b -url %L"
                        << "b -url %s";
    QTest::newRow("desktop %u") << "firefox %u"
                                << "firefox %s";
    // Without a placeholder, a quoted "%s" is appended.
    QTest::newRow("no placeholder") << "browser"
                                    << "browser \"%s\"";
    // %SYSTEMROOT% is replaced by WindowsDirectory().
    QTest::newRow("system root") << "%SYSTEMROOT%/b" << WindowsDirectory() + "/b \"%s\"";
}

void TestCommon::browserCommand()
{
    QFETCH(QString, command);
    QFETCH(QString, expected);
    QCOMPARE(PrepareBrowserCommand(command), expected);
}

void TestCommon::userStoreWrongTypeIsDeleted()
{
    test::TestHome home;
    {
        UserStoreKey key("Software\\Tavorin\\Theme");
        QVERIFY(key.isOpen());
        key.writeText("ExampleColor", "white");
        key.writeInteger("WordColor", 0x123456);
    }
    {
        // Key paths are matched ignoring case.
        UserStoreKey key("software\\tavorin\\theme");
        // With false, a value of the wrong type gives the default and stays, as the Text type on
        // the next line shows.
        QCOMPARE(ReadRegistryInteger(key, "examplecolor", 7, false), 7);
        QCOMPARE(key.valueType("ExampleColor"), UserStoreKey::Type::Text);
        // With true, the wrong-type value gives the default and is deleted; it is Missing below.
        QCOMPARE(ReadRegistryInteger(key, "ExampleColor", 7, true), 7);
        QCOMPARE(ReadRegistryInteger(key, "WordColor", 7, true), 0x123456);
        // A nonzero integer reads as true.
        QVERIFY(ReadRegistryBool(key, "WordColor", false, true));
    }
    UserStoreKey key("Software\\Tavorin\\Theme");
    QCOMPARE(key.valueType("ExampleColor"), UserStoreKey::Type::Missing);
    QCOMPARE(key.valueType("WordColor"), UserStoreKey::Type::Integer);
}

void TestCommon::outputFolderIsMadeAndRemembered()
{
    test::TestHome home;
    const QString documents = home.file(QStringLiteral("documents"));
    const QString tavorin = documents + QStringLiteral("/Tavorin");
    QVERIFY(!QFileInfo::exists(tavorin));
    // Nothing remembered yet: the dialog opens on the Tavorin folder, made for it.
    QCOMPARE(OutputFolder::LastDir(), tavorin);
    QVERIFY(QFileInfo(tavorin).isDir());
    QCOMPARE(OutputFolder::DefaultPath(QStringLiteral("三年二班 张三.doc")),
             tavorin + QStringLiteral("/三年二班 张三.doc"));

    const QString elsewhere = home.file(QStringLiteral("U盘"));
    QVERIFY(QDir().mkpath(elsewhere));
    // Remember takes a file path and keeps its folder.
    OutputFolder::Remember(elsewhere + QStringLiteral("/全班.pdf"));
    QCOMPARE(OutputFolder::ProposedPath(QStringLiteral("a.pdf")),
             elsewhere + QStringLiteral("/a.pdf"));
    // Exports without a dialog keep going to the Tavorin folder.
    QCOMPARE(OutputFolder::DefaultPath(QStringLiteral("a.doc")),
             tavorin + QStringLiteral("/a.doc"));

    // A folder that went away (a stick pulled out) is not offered.
    QVERIFY(QDir(elsewhere).removeRecursively());
    // A remembered folder that no longer exists falls back to the Tavorin folder.
    QCOMPARE(OutputFolder::LastDir(), tavorin);

    // A documents folder that cannot be made into is reported, not papered over.
    home.write(QStringLiteral("blocked"), "file");
    // A file stands where the documents folder should be, so DefaultDir throws std::runtime_error.
    OutputFolder::SetDocumentsDir(home.file(QStringLiteral("blocked")));
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, OutputFolder::DefaultDir());
    // Restored so later calls use the real test folder.
    OutputFolder::SetDocumentsDir(documents);
}

void TestCommon::folderHandlerFromDesktopLists()
{
    test::TestHome home;
    const QString config = home.file(QStringLiteral("config"));
    const QString data = home.file(QStringLiteral("data"));
    QVERIFY(QDir().mkpath(config) && QDir().mkpath(data + QStringLiteral("/applications")));
    // With no lists at all, no handler is known.
    QCOMPARE(FolderHandlerKnown({config}, {data}), false);

    home.write(QStringLiteral("data/applications/mimeinfo.cache"),
               "[MIME Cache]\ntext/plain=mousepad.desktop;\n");
    // Only an entry for inode/directory counts, not one for another type.
    QCOMPARE(FolderHandlerKnown({config}, {data}), false);
    home.write(QStringLiteral("data/applications/mimeinfo.cache"),
               "[MIME Cache]\ninode/directory=thunar.desktop;\n");
    QCOMPARE(FolderHandlerKnown({config}, {data}), true);

    QVERIFY(QFile::remove(home.file(QStringLiteral("data/applications/mimeinfo.cache"))));
    // mimeapps.list in the config folder is read too, and the MIME type is matched ignoring case.
    home.write(QStringLiteral("config/mimeapps.list"),
               "[Default Applications]\nInode/Directory=nautilus.desktop\n");
    QCOMPARE(FolderHandlerKnown({config}, {data}), true);
}

QTEST_GUILESS_MAIN(TestCommon)
#include "tst_common.moc"
