// Exporting the current student's comment and the whole class, read back from the files.
#include "appdir.h"
#include "controls.h"
#include "language.h"
#include "mainform.h"
#include "opener.h"
#include "outputfolder.h"
#include "rtfreader.h"
#include "rtfwriter.h"
#include "safefile.h"
#include "scriptedmessagebox.h"
#include "shownwindow.h"
#include "stringhelpers.h"
#include "windowstore.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QStringDecoder>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <cerrno>
#include <memory>

using namespace tav;
using tav::test::child;
using tav::test::ScriptedMessageBox;
using tav::test::Store;

namespace {

const QString kClass = QStringLiteral("三年二班");

// A comment as the rich editor saves it, with one bold run.
QByteArray RichComment(const QString &before, const QString &bold)
{
    // Builds a document with `before` in the default format, `bold` in bold, and a closing full
    // stop, then returns it as RTF bytes through WriteRtf. These are the bytes the tests store as
    // a rich remark.
    QTextDocument doc;
    QTextCursor cursor(&doc);
    cursor.insertText(before);
    QTextCharFormat strong;
    strong.setFontWeight(QFont::Bold);
    cursor.insertText(bold, strong);
    // The full stop gets an empty format so that the bold run ends before it. For example, 张三 +
    // 乐于助人 + 。 leaves exactly one bold fragment, 乐于助人, which is what BoldRuns is expected to find.
    cursor.insertText(QStringLiteral("。"), QTextCharFormat());
    return WriteRtf(&doc);
}

// Gives one entry per text block, in document order, and keeps empty blocks. A stray empty
// paragraph in an export therefore makes the exact list comparisons fail.
QStringList Paragraphs(const QTextDocument &doc)
{
    QStringList result;
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next())
        result.append(block.text());
    return result;
}

// The text runs of a paragraph that are bold.
QStringList BoldRuns(const QTextDocument &doc, const QString &paragraph)
{
    // Every block whose text equals `paragraph` exactly adds its runs. If two paragraphs have the
    // same text, the runs of both end up in one list.
    QStringList runs;
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        if (block.text() != paragraph)
            continue;
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            // Fragments are maximal runs that share one character format, so each change of
            // formatting starts a new entry. Weights heavier than Bold count as bold too.
            if (it.fragment().charFormat().fontWeight() >= QFont::Bold)
                runs.append(it.fragment().text());
        }
    }
    return runs;
}

// Decodes the bytes as GB18030 and reports in `crlfOnly` whether decoding had no error, every LF
// is part of a CRLF, and the text ends with CRLF. For example, "A\r\nB\r\n" gives ["A","B"] with
// crlfOnly true, while "A\nB\r\n" gives false because it has two LFs but only one CRLF.
QStringList GbkLines(const QByteArray &bytes, bool *crlfOnly)
{
    QStringDecoder decode("GB18030");
    const QString text = decode(bytes);
    *crlfOnly = !decode.hasError() && text.count(QLatin1Char('\n')) == text.count("\r\n") &&
                text.endsWith(QStringLiteral("\r\n"));
    // Splitting on CRLF leaves an empty last piece after the final terminator. Removing empty
    // strings drops that piece and any blank lines, so callers compare only the lines that have
    // text.
    QStringList lines = text.split(QStringLiteral("\r\n"));
    lines.removeAll(QString());
    return lines;
}

} // namespace

// Every test slot starts from init(), which gives a fresh fixture holding class 2 with three
// commented students and class 3 with none. cleanup() hands the fixture back.
class TestExport : public QObject
{
    Q_OBJECT

private:
    // The tests read fx.boxes for the message boxes that were shown and fx.opened for the paths
    // the program asked to open.
    test::MainWindowFixture fx;

    // Sets the options before the window is shown, then selects student 2 of class 2 (张三). After
    // that the student command writes studentFile() and the class command writes classFile().
    void openWindow(bool plain, int sortMode = 0)
    {
        fx.context.options.PureTextOnly = plain;
        fx.context.options.DefaultStudentSortMode = quint8(sortMode);
        fx.window = test::ShowMainWindow(fx.context);
        test::SelectStudent(*fx.window, 2, kClass, 2, QStringLiteral("张三"));
    }
    // Exports go to the Tavorin folder of the documents folder, never the data directory.
    static QString outputs() { return OutputFolder::DocumentsDir() + QStringLiteral("/Tavorin"); }
    // Both export names are the class name plus a fixed suffix inside outputs(). A class name that
    // cannot stand in a file name changes this path; see namesThatCannotStandInAFileName.
    QString classFile() const { return outputs() + "/" + kClass + QStringLiteral(" 全班评语.doc"); }
    QString studentFile() const { return outputs() + "/" + kClass + QStringLiteral(" 张三.doc"); }
    // A file that cannot be opened reads as the "<missing>" marker instead of empty bytes. The
    // marker never starts with "{\rtf" and never parses as the expected lines.
    QByteArray read(const QString &path) const
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }

private slots:
    // Runs before each test. The slash in class 3's name is there for the file-name cleaning
    // checks.
    void init()
    {
        fx.init();
        fx.store->addClass(2, kClass, 2024, 1, QStringLiteral("王老师"));
        fx.store->addClass(3, QStringLiteral("3/4班"), 2024, 1, QStringLiteral("王老师"));
        // Student numbers and names sort differently: 王五 1, 张三 2, 李四 3.
        fx.store->addStudent(2, 1, QStringLiteral("王五"));
        fx.store->addStudent(2, 2, QStringLiteral("张三"));
        fx.store->addStudent(2, 3, QStringLiteral("李四"));
        // Students 1 and 2 get rich remarks with one bold run each. Student 3's remark is stored
        // as plain GBK text spanning two lines.
        fx.store->addRemark(2, 1, RichComment(QStringLiteral("王五"), QStringLiteral("热爱劳动")));
        fx.store->addRemark(2, 2, RichComment(QStringLiteral("张三"), QStringLiteral("乐于助人")));
        // Saved in plain-text mode: GBK lines.
        fx.store->addRemark(2, 3, ToGbk(QStringLiteral("李四上课认真。\r\n第二行。\r\n")));
    }
    void cleanup() { fx.cleanup(); }

    // Crosses sort mode 0 (by name) and sort mode 1 (by student number) with rich and plain
    // output. The names column holds the order in which the students must appear in the class
    // document.
    void classInBothOrdersAndModes_data()
    {
        QTest::addColumn<int>("sortMode");
        QTest::addColumn<bool>("plain");
        QTest::addColumn<QStringList>("names");
        const QStringList byName = {"李四", "王五", "张三"};
        const QStringList byNumber = {"王五", "张三", "李四"};
        QTest::newRow("by name, rich") << 0 << false << byName;
        QTest::newRow("by number, rich") << 1 << false << byNumber;
        QTest::newRow("by name, plain") << 0 << true << byName;
        QTest::newRow("by number, plain") << 1 << true << byNumber;
    }
    void classInBothOrdersAndModes()
    {
        QFETCH(int, sortMode);
        QFETCH(bool, plain);
        QFETCH(QStringList, names);
        openWindow(plain, sortMode);
        child<QAction>(fx.window, "m_file_exportcurrentclass")->trigger();
        // A successful class export shows no message box and opens the written file exactly once.
        QCOMPARE(fx.boxes->texts(), QStringList());
        QCOMPARE(fx.opened, QStringList{classFile()});

        // The expected paragraphs are each name followed by that student's comment lines. By
        // number this gives seven entries: 王五, 王五热爱劳动。, 张三, 张三乐于助人。, 李四, 李四上课认真。, 第二行。
        const QHash<QString, QStringList> comments = {{"王五", {"王五热爱劳动。"}},
                                                      {"张三", {"张三乐于助人。"}},
                                                      {"李四", {"李四上课认真。", "第二行。"}}};
        QStringList expected;
        for (const QString &name : names)
            expected << name << comments.value(name);

        const QByteArray bytes = read(classFile());
        // In plain mode the rich remarks come out as their text only, and the whole file must be
        // GB18030 with CRLF line ends.
        if (plain) {
            bool crlfOnly = false;
            QCOMPARE(GbkLines(bytes, &crlfOnly), expected);
            QVERIFY(crlfOnly);
        } else {
            QTextDocument doc;
            QVERIFY(ReadRtf(bytes, &doc));
            QCOMPARE(Paragraphs(doc), expected);
            // Each student's formatting stays inside the class document; names stay plain.
            QCOMPARE(BoldRuns(doc, "张三乐于助人。"), QStringList{"乐于助人"});
            QCOMPARE(BoldRuns(doc, "王五热爱劳动。"), QStringList{"热爱劳动"});
            QCOMPARE(BoldRuns(doc, "张三"), QStringList());
        }
    }

    // Removes the student table while the window is open. The export must then head each comment
    // with the student id, still in id order 1, 2, 3, instead of failing.
    void classWithoutStudentTableFallsBackToIds()
    {
        openWindow(false, 0);
        fx.store->exec(QStringLiteral("alter table student rename to student_gone"));
        child<QAction>(fx.window, "m_file_exportcurrentclass")->trigger();
        QTextDocument doc;
        QVERIFY(ReadRtf(read(classFile()), &doc));
        QCOMPARE(Paragraphs(doc), QStringList({"1", "王五热爱劳动。", "2", "张三乐于助人。", "3",
                                               "李四上课认真。", "第二行。"}));
    }

    // With every remark deleted, the class command must show one information box, write no file
    // and open nothing.
    void classWithoutCommentsWritesNothing()
    {
        openWindow(false);
        fx.store->exec(QStringLiteral("delete from remark"));
        child<QAction>(fx.window, "m_file_exportcurrentclass")->trigger();
        QCOMPARE(fx.boxes->count(), 1);
        QCOMPARE(fx.boxes->last().text, QStringLiteral("该班没有学生评语，无法导出！"));
        QCOMPARE(fx.boxes->last().caption, QStringLiteral("提示"));
        QCOMPARE(fx.boxes->last().icon, MessageBox::Icon::Information);
        QVERIFY(!QFile::exists(classFile()));
        QVERIFY(fx.opened.isEmpty());
    }

    // Without the conversion library the plain class document is still whole: the program
    // reads the comments itself and says once what is missing.
    void plainClassWithoutConversionLibraryIsStillWritten()
    {
        // First export with the library present; its bytes are the reference for the export done
        // without it.
        openWindow(true);
        child<QAction>(fx.window, "m_file_exportcurrentclass")->trigger();
        const QByteArray throughLibrary = read(classFile());
        bool crlfOnly = false;
        QVERIFY(GbkLines(throughLibrary, &crlfOnly).contains(QStringLiteral("李四上课认真。")));
        // The reference file is removed so that the exports below must create the file anew.
        QVERIFY(QFile::remove(classFile()));

        LoadLanguageSection(QStringLiteral(TAVORIN_BIN_DIR "/lan.dlg"), QStringLiteral("language"));
        QTemporaryDir noPlugins;
        // An empty temporary directory as the plugin directory means the library cannot be found
        // there. Two exports in a row check that the missing library is reported only once.
        SetPluginDir(noPlugins.path());
        child<QAction>(fx.window, "m_file_exportcurrentclass")->trigger();
        child<QAction>(fx.window, "m_file_exportcurrentclass")->trigger();
        // The plugin directory is restored before the checks, because a failing QCOMPARE returns
        // at once and would otherwise leave it pointing at the deleted temporary directory.
        SetPluginDir(QStringLiteral(TAVORIN_BIN_DIR));
        QCOMPARE(fx.boxes->count(), 1);
        QVERIFY(fx.boxes->last().text.contains(noPlugins.path() + "/libcarnop.so"));
        QCOMPARE(read(classFile()), throughLibrary);
        // One open for the reference export and one for each of the two exports without the
        // library: three in all.
        QCOMPARE(fx.opened, QStringList({classFile(), classFile(), classFile()}));
    }

    // A full disk: the earlier good file stays, and the teacher reads why in Chinese.
    void fullDiskKeepsTheEarlierExport_data()
    {
        // `room` goes into SafeFile::Fault together with the error number. The rows pair 0 with
        // nothing written, 20 with part of the file written, and -1 with a failing sync, which
        // uses EIO instead of ENOSPC.
        QTest::addColumn<bool>("wholeClass");
        QTest::addColumn<qint64>("room");
        QTest::newRow("student, nothing written") << false << qint64(0);
        QTest::newRow("student, part written") << false << qint64(20);
        QTest::newRow("class, part written") << true << qint64(20);
        QTest::newRow("class, the sync fails") << true << qint64(-1);
    }
    void fullDiskKeepsTheEarlierExport()
    {
        QFETCH(bool, wholeClass);
        QFETCH(qint64, room);
        openWindow(false);
        QAction *command = wholeClass ? child<QAction>(fx.window, "m_file_exportcurrentclass")
                                      : child<QAction>(fx.window, "m_File_ExportCurrentStudent");
        const QString path = wholeClass ? classFile() : studentFile();
        // The first export runs without the failure and leaves the good file that must survive the
        // second export.
        command->trigger();
        const QByteArray earlier = read(path);
        QVERIFY(earlier.startsWith("{\\rtf"));
        // Cleared so that the emptiness check below sees only what the failing export opened.
        fx.opened.clear();

        // Both the editor text and the stored remark of student 1 change. Whichever command runs,
        // a file that got written would then differ from `earlier`.
        child<TRichEdit>(fx.window, "RTFPY")->setPlainText(QStringLiteral("改过的评语"));
        fx.store->exec(QStringLiteral("update remark set remark=? where classid=2 and id=1"),
                       {ToGbk(QStringLiteral("换过的评语"))});
        SafeFile::setFault(SafeFile::Fault{room < 0 ? EIO : ENOSPC, room});
        command->trigger();
        // The failure is switched off right after the export, so the reads below and cleanup write
        // and read normally.
        SafeFile::setFault(std::nullopt);
        QCOMPARE(read(path), earlier);
        QVERIFY(fx.opened.isEmpty());
        QCOMPARE(fx.boxes->count(), 1);
        QCOMPARE(fx.boxes->last().icon, MessageBox::Icon::Error);
        QVERIFY2(fx.boxes->last().text.contains(qt_error_string(room < 0 ? EIO : ENOSPC)),
                 qPrintable(fx.boxes->last().text));
        QVERIFY(fx.boxes->last().text.contains(QStringLiteral("原有的文件保持不变")));
        // The failed write must not leave a temporary file behind in AppDir().
        QCOMPARE(QDir(AppDir()).entryList({"*.tmp"}, QDir::Files), QStringList());
    }

    void studentAsTheEditorHoldsIt_data()
    {
        QTest::addColumn<bool>("plain");
        QTest::newRow("rich") << false;
        QTest::newRow("plain") << true;
    }
    // Exports twice from the editor. The second, two-line text must be what the file holds, and no
    // box may appear even though the file already exists.
    void studentAsTheEditorHoldsIt()
    {
        QFETCH(bool, plain);
        openWindow(plain);
        // Unsaved edits go out too; a second export replaces the file without asking.
        for (const QString &text :
             {QStringLiteral("第一稿"), QStringLiteral("改过的评语\n第二行")}) {
            child<TRichEdit>(fx.window, "RTFPY")->setPlainText(text);
            child<QAction>(fx.window, "m_File_ExportCurrentStudent")->trigger();
        }
        QCOMPARE(fx.boxes->count(), 0);
        QCOMPARE(fx.opened, QStringList({studentFile(), studentFile()}));
        const QByteArray bytes = read(studentFile());
        if (plain) {
            bool crlfOnly = false;
            QCOMPARE(GbkLines(bytes, &crlfOnly), QStringList({"改过的评语", "第二行"}));
            QVERIFY(crlfOnly);
        } else {
            QTextDocument doc;
            QVERIFY(ReadRtf(bytes, &doc));
            QCOMPARE(Paragraphs(doc), QStringList({"改过的评语", "第二行"}));
        }
        // Nothing else lies about: the file was written under a temporary name and renamed.
        QCOMPARE(QDir(outputs()).entryList({"*.doc*"}, QDir::Files),
                 QStringList{QFileInfo(studentFile()).fileName()});
        // The temporary name used while writing must not stay behind in AppDir() either.
        QCOMPARE(QDir(AppDir()).entryList({"*.doc*"}, QDir::Files), QStringList());
    }

    // Selects a student that the store does not hold: class 3, whose name contains a slash, with
    // the name "..". Each "/" and "." becomes "_", so "3/4班" and ".." give "3_4班 __.doc".
    void namesThatCannotStandInAFileName()
    {
        openWindow(false);
        TStudentInfo info = fx.context.selection->current();
        info.ClassId = 3;
        info.ClassName = QStringLiteral("3/4班");
        info.StudentName = QStringLiteral("..");
        fx.window->SetSelection(info);
        child<QAction>(fx.window, "m_File_ExportCurrentStudent")->trigger();
        QCOMPARE(fx.boxes->texts(), QStringList());
        QCOMPARE(fx.opened, QStringList{outputs() + QStringLiteral("/3_4班 __.doc")});
        QVERIFY(QFile::exists(fx.opened.value(0)));
    }

    // There is no row for the class export without a file manager; the student row covers the
    // no-file-manager case.
    void writtenButNotOpenedSaysWhere_data()
    {
        QTest::addColumn<bool>("wholeClass");
        QTest::addColumn<bool>("fileManager");
        QTest::newRow("student, file manager") << false << true;
        QTest::newRow("class, file manager") << true << true;
        QTest::newRow("student, none") << false << false;
    }
    void writtenButNotOpenedSaysWhere()
    {
        QFETCH(bool, wholeClass);
        QFETCH(bool, fileManager);
        openWindow(false);
        // The backend records each path it is asked to open and succeeds only for folders. Opening
        // the .doc file therefore fails, while opening the folder works.
        Opener::setBackend([this](Opener::Kind kind, const QString &path) {
            fx.opened.append(path);
            return kind == Opener::Kind::Folder; // nothing opens a .doc file here
        });
        // The probe decides whether a file manager counts as present, and with it whether the box
        // offers the extra button.
        Opener::setFolderProbe([fileManager] { return fileManager; });
        // The scripted box answers with the extra button. When that button is offered, this leads
        // to the folder being opened.
        fx.boxes->answer(MessageBox::Result::Extra);
        (wholeClass ? child<QAction>(fx.window, "m_file_exportcurrentclass")
                    : child<QAction>(fx.window, "m_File_ExportCurrentStudent"))
            ->trigger();
        Opener::setFolderProbe(nullptr);

        const QString file = wholeClass ? classFile() : studentFile();
        QVERIFY(QFile::exists(file));
        QCOMPARE(fx.boxes->count(), 1);
        const MessageBox::Request shown = fx.boxes->last();
        // Saved, where, and by which command: never a failure for a file that was written.
        QVERIFY2(shown.text.startsWith(wholeClass ? QStringLiteral("导出全班学生评语：")
                                                  : QStringLiteral("导出当前学生评语：")),
                 qPrintable(shown.text));
        QVERIFY(shown.text.endsWith(QStringLiteral("已保存到：") + file));
        QVERIFY(!shown.text.contains(QStringLiteral("失败")));
        QCOMPARE(shown.icon, MessageBox::Icon::Information);
        // Without a file manager the extra button text is empty, so no folder button is offered.
        QCOMPARE(shown.extraButton, fileManager ? QStringLiteral("打开所在文件夹(&F)") : QString());
        // The teacher's "open folder" shows the folder the file is in.
        if (fileManager)
            QCOMPARE(fx.opened, QStringList({file, outputs()}));
        else
            QCOMPARE(fx.opened, QStringList{file});
    }

    // Names too long for a file name, or with characters disks and desktops refuse: the file
    // name is shortened and cleaned, the document keeps the names exactly.
    void longAndUnusualNamesStillExport()
    {
        // 200 copies of one character, followed by characters that file names refuse. This makes
        // the class name too long and unclean for a file name.
        const QString longClass = QString(200, QChar(0x73ED)) + QStringLiteral(":<终>");
        const QString student = QStringLiteral("王\"五*?");
        fx.store->addClass(4, longClass, 2024, 1, QStringLiteral("王老师"));
        fx.store->addStudent(4, 1, student);
        fx.store->addRemark(4, 1, RichComment(student, QStringLiteral("热爱劳动")));
        openWindow(false);
        test::SelectStudent(*fx.window, 4, longClass, 1, student);
        child<QAction>(fx.window, "m_File_ExportCurrentStudent")->trigger();
        child<QAction>(fx.window, "m_file_exportcurrentclass")->trigger();
        QCOMPARE(fx.boxes->texts(), QStringList());
        QCOMPARE(fx.opened.size(), 2);
        for (const QString &path : std::as_const(fx.opened)) {
            const QString name = QFileInfo(path).fileName();
            QVERIFY2(QFile::exists(path), qPrintable(name));
            // 255 bytes is the usual limit for one file-name component. The name is checked in the
            // encoded form the file system receives.
            QVERIFY(QFile::encodeName(name).size() <= 255);
            QVERIFY(name.startsWith(QString(20, QChar(0x73ED))));
            for (const QChar c : QStringLiteral("\"*?:<>|"))
                QVERIFY2(!name.contains(c), qPrintable(name));
        }
        // Each refused character in the student name becomes "_". Tracing 王"五*? this way gives
        // 王_五__.
        QVERIFY(QFileInfo(fx.opened[0]).fileName().endsWith(QStringLiteral(" 王_五__.doc")));
        QVERIFY(QFileInfo(fx.opened[1]).fileName().endsWith(QStringLiteral(" 全班评语.doc")));
        QTextDocument doc;
        QVERIFY(ReadRtf(read(fx.opened[1]), &doc));
        // The cleaning applies only to the file name; the class document still holds the student's
        // name unchanged.
        QVERIFY(doc.toPlainText().contains(student));
    }

    void writeFailureIsReported()
    {
        openWindow(false);
        // A directory already sits at the target path, so the export cannot write its file there.
        QVERIFY(QDir().mkpath(studentFile())); // a folder stands where the file would go
        child<QAction>(fx.window, "m_File_ExportCurrentStudent")->trigger();
        QCOMPARE(fx.boxes->count(), 1);
        // The box text starts with the student command's own failure sentence, followed by "\n\r".
        QVERIFY(fx.boxes->last().text.startsWith(QStringLiteral("导出当前学生评语到Word失败\n\r")));
        // The class command names itself.
        QVERIFY(QDir().mkpath(classFile()));
        child<QAction>(fx.window, "m_file_exportcurrentclass")->trigger();
        QVERIFY(fx.boxes->last().text.startsWith(QStringLiteral("导出全班学生评语到Word失败\n\r")));
        fx.boxes->clear();
        child<QAction>(fx.window, "m_File_ExportCurrentStudent")->trigger();
        // After clearing the boxes, the new text must be longer than the prefix, so the reason for
        // the failure is shown after it.
        QVERIFY(fx.boxes->last().text.size() >
                QStringLiteral("导出当前学生评语到Word失败\n\r").size());
        QCOMPARE(fx.boxes->last().caption, QStringLiteral("错误"));
        QCOMPARE(fx.boxes->last().icon, MessageBox::Icon::Error);
        QVERIFY(fx.opened.isEmpty());
    }
};

QTEST_MAIN(TestExport)
#include "tst_export.moc"
