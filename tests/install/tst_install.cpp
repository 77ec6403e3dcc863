/*
 * Tests how the data directory is chosen, how FirstStartCopy fills a user's data directory from a
 * factory folder without touching files already there, how the command line is parsed, and how the
 * built program behaves when started from a terminal and from an installed layout. The copy tests
 * build a factory folder with makeFactory and run FirstStartCopy into a temporary directory. They
 * then read the comment file back through classNames and addClass, using the key its copied
 * settings name. The process tests start the real executable with a prepared environment and
 * compare its exit code, its output and the files it leaves behind.
 */
#include "appdir.h"
#include "commandline.h"
#include "connection.h"
#include "connectionstring.h"
#include "datamodule.h"
#include "dberror.h"
#include "firststartcopy.h"
#include "mytheme.h"
#include "settings.h"
#include "testdirs.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace tav;
using Source = DataDirectory::Source;

// Registers both enum types with the meta-type system so QTest data columns and QFETCH can carry
// them.
Q_DECLARE_METATYPE(Source)
Q_DECLARE_METATYPE(CommandLine::Action)

namespace {

// Returns an empty array when the file cannot be opened, so a missing file compares equal to an
// empty one; callers check existence separately where that matters.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Creates the parent directories first, so a path several levels deep in a fresh temporary
// directory can be written directly; opening write-only truncates any earlier content.
void writeAll(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    QVERIFY2(f.open(QIODevice::WriteOnly), qPrintable(path));
    f.write(bytes);
}

// The class names of a comment file, read with the given key; throws DbError for a wrong key.
QStringList classNames(const QString &path, const QString &key)
{
    Connection conn;
    conn.setConnectionString(BuildConnectionString(path, key));
    conn.open();
    Query query(&conn);
    // Ordered by classid, so the list comes back in the order addClass numbered the rows.
    query.setSql(QStringLiteral("select classname from class order by classid"));
    query.open();
    QStringList names;
    for (; !query.eof(); query.next()) {
        names << query.fieldByName(QStringLiteral("classname")).asString();
    }
    return names;
}

// Inserts one class row into the comment file opened with the given key; the id is one more than
// the current row count, so on an empty table the first class gets id 1, and the other columns
// take fixed values the tests never read back.
void addClass(const QString &path, const QString &key, const QString &name)
{
    Connection conn;
    conn.setConnectionString(BuildConnectionString(path, key));
    conn.open();
    Query query(&conn);
    query.setSql(QStringLiteral("insert into class(classid,classname,classyear,term,teacher) "
                                "values((select count(*)+1 from class),?,2026,1,'')"));
    // The name goes in as a bound parameter, so names with brackets or Chinese characters need no
    // quoting in the SQL.
    query.bind(name);
    query.execute();
}

// The files a complete data directory holds: the settings file, the comment file and every library
// file, in that order.
QStringList dataFileNames()
{
    QStringList names{QStringLiteral("config.dat"), CommentFileName};
    for (const QString &library : LibraryFileNames) {
        names << library;
    }
    return names;
}

// Every file under a tree with its size and time, to see whether anything was written there.
QStringList treeState(const QString &root)
{
    QStringList state;
    QDirIterator it(root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        const QFileInfo info = it.fileInfo();
        // Path, size and modification time in milliseconds, so any write that changes content or
        // touches a file changes its line.
        state << QStringLiteral("%1 %2 %3")
                     .arg(info.filePath())
                     .arg(info.size())
                     .arg(info.lastModified().toMSecsSinceEpoch());
    }
    // Sorted because directory iteration order is not fixed; two snapshots of an unchanged tree
    // then compare equal.
    state.sort();
    return state;
}

} // namespace

// Qt Test runs the private slots in declaration order, and each slot ending in _data supplies the
// rows for the slot of the same name without that suffix.
class TestInstall : public QObject
{
    Q_OBJECT

private:
    // A factory folder with its own key, so a comment file made with the built-in key shows.
    void makeFactory(const QString &dir)
    {
        // The settings name their own database password, which the first-start test later uses to
        // open the copied py.dat.
        writeAll(dir + "/config.dat", "[Database]\r\nPassword=eigenkey\r\n");
        for (const QString &library : LibraryFileNames) {
            // Each library gets content derived from its name, so a byte comparison after copying
            // catches a swapped or truncated file.
            writeAll(dir + '/' + library, "factory " + library.toUtf8());
        }
    }

private slots:
    // Each row fixes whether py.dat lies in the program directory, whether that directory counts
    // as writable, the three location inputs, and the expected directory with the source that won.
    void dataDirectoryChoice_data()
    {
        QTest::addColumn<bool>("pyDatInProgramDir");
        QTest::addColumn<bool>("programDirReadOnly");
        QTest::addColumn<QString>("homeOption");
        QTest::addColumn<QString>("homeVariable");
        QTest::addColumn<QString>("xdgDataHome");
        QTest::addColumn<QString>("expected"); // relative to the test's root
        QTest::addColumn<Source>("source");

        // "@" stands for the test's root.
        auto row = [](const char *name, bool pyDat, bool readOnly, const char *option,
                      const char *variable, const char *xdg, const char *expected, Source source) {
            QTest::newRow(name) << pyDat << readOnly << QString(option) << QString(variable)
                                << QString(xdg) << QString(expected) << source;
        };
        // The default location under the test's own fake home, in the .local/share layout.
        const char *const userData = "home/.local/share/Tavorin";
        row("build: writable program directory with py.dat", true, false, "", "", "", "prog",
            Source::ProgramDirectory);
        row("program directory without py.dat", false, false, "", "", "", userData,
            Source::UserData);
        row("installed: read-only program directory, even with py.dat", true, true, "", "", "",
            userData, Source::UserData);
        row("XDG_DATA_HOME moves the user's data", false, true, "", "", "@/xdg", "xdg/Tavorin",
            Source::UserData);
        // XDG_DATA_HOME is honoured only as an absolute path; "xdg" has no root prefix, so the
        // default under home is chosen instead.
        row("a relative XDG_DATA_HOME is ignored", false, true, "", "", "xdg", userData,
            Source::UserData);
        // This row and the next give the precedence: --home over TAVORIN_HOME over a writable
        // program directory with py.dat over the user data directory.
        row("TAVORIN_HOME wins over the program directory", true, false, "", "@/env", "@/xdg",
            "env", Source::HomeVariable);
        // The option's trailing slash is dropped in the result, since the expected path is the
        // root joined with "opt" and no slash.
        row("--home wins over TAVORIN_HOME", true, false, "@/opt/", "@/env", "@/xdg", "opt",
            Source::HomeOption);
    }

    void dataDirectoryChoice()
    {
        QFETCH(bool, pyDatInProgramDir);
        QFETCH(bool, programDirReadOnly);
        QFETCH(QString, homeOption);
        QFETCH(QString, homeVariable);
        QFETCH(QString, xdgDataHome);
        QFETCH(QString, expected);
        QFETCH(Source, source);

        QTemporaryDir root;
        const QString prog = root.filePath("prog");
        QDir().mkpath(prog);
        // py.dat in the program directory is what lets the program directory win when it is
        // writable.
        if (pyDatInProgramDir) {
            writeAll(prog + "/py.dat", "data");
        }
        // Replaces every @ with the temporary root, so rows can name absolute paths before the
        // root exists; empty inputs stay empty.
        auto rooted = [&root](QString path) { return path.replace("@", root.path()); };
        DataDirectory::Inputs in;
        in.programDir = prog;
        in.homeOption = rooted(homeOption);
        in.homeVariable = rooted(homeVariable);
        in.xdgDataHome = rooted(xdgDataHome);
        in.userHome = root.filePath("home");
        // Tests run as root, for whom every directory is writable: the answer is given.
        if (programDirReadOnly) {
            // Overriding isWritable makes the read-only case testable without changing
            // permissions, which would not stop a root user.
            in.isWritable = [](const QString &) { return false; };
        }
        const DataDirectory::Choice choice = DataDirectory::choose(in);
        // The expected value is relative to the root, e.g. "xdg/Tavorin" is compared as
        // <root>/xdg/Tavorin.
        QCOMPARE(choice.path, root.filePath(expected));
        QCOMPARE(choice.source, source);
    }

    void firstStartFillsTheDataDirectory()
    {
        QTemporaryDir root;
        const QString factory = root.filePath("share/tavorin");
        makeFactory(factory);
        // The data directory and its parents do not exist yet, so the copy has to create them.
        const QString data = root.filePath("home/.local/share/Tavorin");

        FirstStartCopy copy(factory, data);
        QVERIFY2(copy.run(), qPrintable(copy.errorText()));
        // created() lists each file the run wrote; here that is every file dataFileNames names,
        // five in all.
        QCOMPARE(copy.created().size(), 5);
        for (const QString &name : dataFileNames()) {
            QVERIFY2(QFile::exists(data + '/' + name), qPrintable(name));
        }
        for (const QString &library : LibraryFileNames) {
            QCOMPARE(readAll(data + '/' + library), readAll(factory + '/' + library));
        }
        // The copies are the teacher's, private and writable, though the factory's are not.
        QCOMPARE(QFileInfo(data).permissions() & (QFile::ReadGroup | QFile::ReadOther),
                 QFile::Permissions());
        QVERIFY(QFileInfo(data + "/config.dat").permissions() & QFile::WriteOwner);

        // py.dat takes the key the copied settings name, and is empty.
        QCOMPARE(classNames(data + "/py.dat", "eigenkey"), QStringList());
        // The default key from a fresh Tuseroptions must be rejected with DbError, so py.dat was
        // not made with it.
        QVERIFY_THROWS_EXCEPTION(DbError,
                                 classNames(data + "/py.dat", Tuseroptions().DatabasePassword));
    }

    void laterStartsNeverOverwrite()
    {
        QTemporaryDir root;
        const QString factory = root.filePath("factory");
        makeFactory(factory);
        const QString data = root.filePath("data");
        // A first run fills the data directory, so the later runs start from a complete one.
        QVERIFY(FirstStartCopy(factory, data).run());

        // The teacher works; then a newer package brings other factory files.
        addClass(data + "/py.dat", "eigenkey", "四(2)班");
        writeAll(data + "/config.dat",
                 "[Database]\r\nPassword=eigenkey\r\n[UserOptions]\r\nPykType=2\r\n");
        writeAll(data + '/' + LibraryFileNames[0], "edited by the teacher");
        // Rewriting the factory and then changing its first library gives the second run sources
        // that differ from what the data directory holds.
        makeFactory(factory);
        writeAll(factory + '/' + LibraryFileNames[0], "newer factory");
        // Bytes of every data file after the teacher's edits, compared after the second run.
        QMap<QString, QByteArray> before;
        for (const QString &name : dataFileNames()) {
            before[name] = readAll(data + '/' + name);
        }

        FirstStartCopy again(factory, data);
        QVERIFY(again.run());
        // An empty created list means the run wrote nothing, although the factory's first library
        // changed.
        QCOMPARE(again.created(), QStringList());
        for (const QString &name : dataFileNames()) {
            QVERIFY2(readAll(data + '/' + name) == before[name], qPrintable(name));
        }
        // The class added before still reads back with the same key, so py.dat was neither
        // replaced nor rekeyed.
        QCOMPARE(classNames(data + "/py.dat", "eigenkey"), QStringList{"四(2)班"});

        // Only what went missing comes back.
        QFile::remove(data + '/' + LibraryFileNames[2]);
        FirstStartCopy third(factory, data);
        QVERIFY(third.run());
        // Only the removed library is reported, because every other file was already present.
        QCOMPARE(third.created(), QStringList{LibraryFileNames[2]});
    }

    void failuresSayWhatIsMissing()
    {
        QTemporaryDir root;
        const QString factory = root.filePath("factory");
        makeFactory(factory);
        // Removing one library leaves the factory incomplete.
        QFile::remove(factory + '/' + LibraryFileNames[1]);

        FirstStartCopy incomplete(factory, root.filePath("data"));
        QVERIFY(!incomplete.run());
        // The error text names the full path of the missing source file.
        QVERIFY2(incomplete.errorText().contains(factory + '/' + LibraryFileNames[1]),
                 qPrintable(incomplete.errorText()));
        // No py.dat appears in the data directory after the failed run.
        QVERIFY(!QFile::exists(root.filePath("data/py.dat")));

        // A file where the directory should be.
        writeAll(root.filePath("blocked"), "a file");
        // The target's parent is a regular file, so the directory cannot be made there; the error
        // must name the target path.
        FirstStartCopy blocked(factory, root.filePath("blocked/Tavorin"));
        QVERIFY(!blocked.run());
        QVERIFY(blocked.errorText().contains(root.filePath("blocked/Tavorin")));
    }

    void commandLine_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<CommandLine::Action>("action");
        QTest::addColumn<QString>("home");
        // Text the output must contain; an empty string is contained in any output, so rows with
        // "" check nothing here.
        QTest::addColumn<QString>("mentioned"); // in the output

        using A = CommandLine::Action;
        auto row = [](const char *name, const QStringList &arguments, A action, const char *home,
                      const char *mentioned) {
            QTest::newRow(name) << arguments << action << QString(home) << QString(mentioned);
        };
        row("none", {}, A::Run, "", "");
        row("--home DIR", {"--home", "/d"}, A::Run, "/d", "");
        row("--home=DIR", {"--home=/d"}, A::Run, "/d", "");
        // The help text shows the --home syntax; for -h the row checks the --version line the same
        // help lists.
        row("--help", {"--help"}, A::Help, "", "--home <目录>");
        row("-h", {"-h"}, A::Help, "", "--version");
        // A help request wins over an unknown option given beside it.
        row("help beside a mistake", {"--bogus", "--help"}, A::Help, "", "用法");
        row("-v", {"-v"}, A::Version, "", "Tavorin");
        // Unknown options are quoted with Chinese quotation marks in the message.
        row("unknown long option", {"--bogus"}, A::Error, "", "“--bogus”");
        row("unknown short option", {"-x"}, A::Error, "", "“-x”");
        row("--home without a directory", {"--home"}, A::Error, "", "--home");
        // An empty directory after --home is an error, not an empty home.
        row("--home with an empty directory", {"--home", ""}, A::Error, "", "--home");
        // Positional arguments are not accepted.
        row("a stray argument", {"notes.txt"}, A::Error, "", "notes.txt");
    }

    void commandLine()
    {
        QFETCH(QStringList, arguments);
        QFETCH(CommandLine::Action, action);
        QFETCH(QString, home);
        QFETCH(QString, mentioned);

        // Prepends the program name, as argv would hold it before the options.
        const CommandLine line(QStringList{"tavorin"} + arguments);
        QCOMPARE(line.action(), action);
        QCOMPARE(line.home(), home);
        // Exit code 2 for every error, 0 for running, help and version.
        QCOMPARE(line.exitCode(), action == CommandLine::Action::Error ? 2 : 0);
        QVERIFY2(line.output().contains(mentioned), qPrintable(line.output()));
        if (action == CommandLine::Action::Error) {
            // Every error points the user to the help command.
            QVERIFY(line.output().contains("tavorin --help"));
        }
    }

    // The real program: help and version need no display; a mistake ends with status 2.
    void programAnswersOnTheTerminal()
    {
        test::TestHome home;
        Tuseroptions options;
        TMyTheme theme;
        LoadSettings(options, theme);

        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // With all display variables removed a GUI start could not open a window, so exit code 0
        // shows --version and --help answer before any display is needed.
        env.remove("DISPLAY");
        env.remove("WAYLAND_DISPLAY");
        env.remove("QT_QPA_PLATFORM");
        QProcess version;
        version.setProcessEnvironment(env);
        version.start(TAVORIN_EXE, {"--version"});
        QVERIFY(version.waitForFinished(30000));
        QCOMPARE(version.exitCode(), 0);
        // Compared exactly after trimming the trailing newline.
        QCOMPARE(QString::fromUtf8(version.readAllStandardOutput()).trimmed(),
                 QStringLiteral("Tavorin 7.0"));

        QProcess help;
        help.setProcessEnvironment(env);
        help.start(TAVORIN_EXE, {"--help"});
        QVERIFY(help.waitForFinished(30000));
        QCOMPARE(help.exitCode(), 0);
        QVERIFY(QString::fromUtf8(help.readAllStandardOutput()).contains("--home <目录>"));

        // The bogus-option run gets the offscreen platform, by variable and by -platform, so the
        // run reaches the argument check.
        env.insert("QT_QPA_PLATFORM", "offscreen");
        QProcess wrong;
        wrong.setProcessEnvironment(env);
        wrong.start(TAVORIN_EXE, {"-platform", "offscreen", "--bogus"});
        QVERIFY(wrong.waitForFinished(30000));
        // NormalExit rules out a crash; the message goes to standard error only, and standard
        // output stays empty.
        QCOMPARE(wrong.exitStatus(), QProcess::NormalExit);
        QCOMPARE(wrong.exitCode(), 2);
        QVERIFY(wrong.readAllStandardOutput().isEmpty());
        QVERIFY(QString::fromUtf8(wrong.readAllStandardError()).contains("“--bogus”"));
    }

    // The program copied into an installed layout: bin/, the private plug-in directory and
    // share/tavorin beside each other, and a user with an empty home.
    void installedProgramKeepsItsDataInTheUsersHome()
    {
        QTemporaryDir root;
        const QString bin = root.filePath("usr/bin");
        // The plug-in and resource locations are given relative to bin by build definitions;
        // cleanPath resolves any .. in them.
        const QString plugins = QDir::cleanPath(bin + "/" TAVORIN_PLUGIN_SUBDIR);
        const QString resources = QDir::cleanPath(bin + "/" TAVORIN_RESOURCE_SUBDIR);
        for (const QString &dir : {bin, plugins, resources + "/help"}) {
            QVERIFY(QDir().mkpath(dir));
        }
        // The executable, the private library, the factory files and the help page are copied so
        // the program runs from the temporary layout.
        QVERIFY(QFile::copy(TAVORIN_EXE, bin + "/tavorin"));
        QVERIFY(QFile::copy(TAVORIN_CARNOP, plugins + "/libcarnop.so"));
        for (const QString &name : QDir(TAVORIN_FACTORY_DIR).entryList(QDir::Files)) {
            QVERIFY(QFile::copy(TAVORIN_FACTORY_DIR "/" + name, resources + '/' + name));
        }
        QVERIFY(QFile::copy(TAVORIN_HELP_DIR "/index.html", resources + "/help/index.html"));
        const QString home = root.filePath("home/teacher");
        QVERIFY(QDir().mkpath(home));
        // Snapshot of the installed tree, compared at the end to show that neither start wrote
        // under usr.
        const QStringList usrBefore = treeState(root.filePath("usr"));

        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("HOME", home);
        // With XDG_DATA_HOME and TAVORIN_HOME removed and no py.dat in bin, the default under HOME
        // is expected.
        env.remove("XDG_DATA_HOME");
        env.remove("TAVORIN_HOME");
        env.insert("XDG_CONFIG_HOME", home + "/.config");
        env.insert("QT_QPA_PLATFORM", "offscreen");
        // Set so the started program ends by itself; start() then counts a finish with code 0 as
        // success.
        env.insert("TAVORIN_EXIT_WHEN_SHOWN", "1");
        auto start = [&] {
            QProcess program;
            program.setProcessEnvironment(env);
            program.start(bin + "/tavorin", {});
            // A message box would wait for an answer: a start that hangs fails here.
            const bool finished = program.waitForFinished(60000);
            if (!finished) {
                // Killing and waiting ends the hung process before the QProcess is destroyed at
                // the end of the lambda.
                program.kill();
                program.waitForFinished();
            }
            return finished && program.exitStatus() == QProcess::NormalExit &&
                   program.exitCode() == 0;
        };

        // The first start copies the factory files into the user's data directory.
        QVERIFY(start());
        const QString data = home + "/.local/share/Tavorin";
        for (const QString &name : dataFileNames()) {
            QVERIFY2(QFile::exists(data + '/' + name), qPrintable(name));
        }
        // The first library equals the one under the resource directory, so the copy came from the
        // installed files.
        QCOMPARE(readAll(data + '/' + LibraryFileNames[0]),
                 readAll(resources + '/' + LibraryFileNames[0]));

        // The key is read from the copied settings rather than assumed.
        const QString key = ReadDatabasePassword(data + "/config.dat");
        addClass(data + "/py.dat", key, "四(2)班");
        // A second start must keep the class added in between.
        QVERIFY(start());
        QCOMPARE(classNames(data + "/py.dat", key), QStringList{"四(2)班"});
        // Nothing under usr changed in size or time across both starts.
        QCOMPARE(treeState(root.filePath("usr")), usrBefore);
    }
};

// Creates a non-GUI application object, since these tests open no windows.
QTEST_GUILESS_MAIN(TestInstall)
#include "tst_install.moc"
