// Compaction, backup and restore of py.dat, run on the data module's connection as the main
// window runs them, and the store's own steps of them, which never ask or tell anything.
#include "appdir.h"
#include "autobackup.h"
#include "clock.h"
#include "connection.h"
#include "datamodule.h"
#include "filledstore.h"
#include "maintenance.h"
#include "maintenancecommands.h"
#include "schema.h"
#include "scriptedmessagebox.h"
#include "storefixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTest>

using namespace tav;
using tav::test::ScriptedMessageBox;

namespace {

using Result = MessageBox::Result;

// The whole text of the question Compact shows first; the tests compare complete message lists
// against it, so any change in the command's wording has to be made here as well.
const QString CompactQuestion = QStringLiteral(
    "压缩评语库吗？\r\n\r\n注意：通常情况下并不需要执行此操作，\r\n如果你的评语库变得很大或评语库"
    "出错，\r\n则可执行该操作来压缩和修复。");
// The only message Restore shows when it rejects the chosen file; every case of
// restoreRefusesWhatIsNoBackup expects exactly this one text and nothing else.
const QString NotABackup = QStringLiteral("该文件不是一个有效的评语库备份！");

// Reads a whole file for byte-for-byte comparison; a missing or unreadable file gives an empty
// array, so an absent file compares equal to an empty one.
QByteArray bytesOf(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// QVERIFY and QCOMPARE return from this helper only, not from the calling test: a failed write
// records a failure, but the caller goes on running.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(bytes), bytes.size());
}

// The remark expected for one student; the length argument, 300, must match what Store's
// constructor passes to FillComments, or every comparison in verifyEveryComment fails.
QByteArray comment(int classId, int id)
{
    return test::SampleComment(classId, id, 300);
}

// A fixture whose open data module holds 3 classes of 40 students, 120 remarks in all;
// restoreReplacesTheFileAndReconnects writes these counts into its expected question.
struct Store : test::StoreFixture
{
    static constexpr int Classes = 3;
    static constexpr int Students = 40;

    Store()
    {
        // The connection has to be open before FillComments writes through data().Conn.
        open();
        test::FillComments(data().Conn, Classes, Students, 300);
    }
    QString pyDat() const { return home.file(CommentFileName); }
    // A backup of py.dat as it is now, made by the command; its path.
    QString backUp()
    {
        // Goes through MaintenanceCommands::Backup with a chooser that ignores the proposed name
        // and answers old.bkp; the success message goes to the local ScriptedMessageBox, which is
        // why callers create their own box list after calling this.
        const QString path = home.file(QStringLiteral("old.bkp"));
        ScriptedMessageBox quiet;
        MaintenanceCommands(data()).Backup([path](const QString &) { return path; });
        return path;
    }
    // The safety copy Compact leaves beside py.dat; after a compaction it holds the bytes py.dat
    // had before it.
    QString pyOld() const { return home.file(QStringLiteral("py.old")); }

    // Every comment saved by the constructor is there, read through the data module.
    void verifyEveryComment()
    {
        // Counting first catches extra rows, which the loop over the expected students alone would
        // not notice.
        QCOMPARE(count(QStringLiteral("select * from remark")), Classes * Students);
        for (int c = 1; c <= Classes; ++c)
            for (int s = 1; s <= Students; ++s)
                QCOMPARE(remark(c, s), comment(c, s));
    }
    // Free pages for the compaction to drop: a class added and removed again.
    void leaveFreePages()
    {
        // 200 remarks of class 99, outside the 1 to 3 that verifyEveryComment checks, are written
        // in one transaction to grow the file; deleting them afterwards leaves free pages that
        // compaction can drop.
        data().Conn.beginTrans();
        for (int s = 1; s <= 200; ++s)
            addRemark(99, s, comment(99, s));
        data().Conn.commitTrans();
        exec(QStringLiteral("delete from remark where classid=99"));
    }
};

// Builds the chooser the commands take: it stores the proposed name when a pointer is given and
// always answers with the fixed path; an empty path acts as choosing no file, which the tests
// expect to end the command silently.
MaintenanceCommands::FileChooser choose(const QString &path, QString *proposal = nullptr)
{
    // The proposal pointer is captured by value and written when the chooser runs, so the string
    // it points at must outlive the command call.
    return [path, proposal](const QString &proposed) {
        if (proposal)
            *proposal = proposed;
        return path;
    };
}

} // namespace

class TestMaintenance : public QObject
{
    Q_OBJECT

private slots:
    // backupIsAByteCopyUnderTheProposedName fixes the clock; resetting it after each test keeps
    // that time out of later tests.
    void cleanup() { Clock::reset(); }

    void compactionShrinksAndKeepsEveryComment()
    {
        Store store;
        store.leaveFreePages();
        // Taken after leaveFreePages, so the bytes include the free pages that the size check
        // below expects to vanish.
        const QByteArray before = bytesOf(store.pyDat());
        ScriptedMessageBox boxes;
        // One scripted answer for the question; the success message that follows needs no scripted
        // answer.
        boxes.answer(Result::Ok);
        MaintenanceCommands(store.data()).Compact();

        QCOMPARE(boxes.texts(), QStringList({CompactQuestion, QStringLiteral("评语库压缩成功！")}));
        QCOMPARE(boxes.shown().first().defaultButton, Result::Cancel);
        QCOMPARE(boxes.last().caption, QStringLiteral("提示"));
        QCOMPARE(bytesOf(store.pyOld()), before);
        // The file must shrink by more than a quarter: with 400000 bytes before, the check needs
        // fewer than 300000 after; the message prints both sizes on failure.
        QVERIFY2(QFileInfo(store.pyDat()).size() < before.size() * 3 / 4,
                 qPrintable(QStringLiteral("%1 -> %2")
                                .arg(before.size())
                                .arg(QFileInfo(store.pyDat()).size())));
        QVERIFY(store.data().Conn.connected());
        store.verifyEveryComment();
        // The file as it was before is among the automatic backups too.
        QCOMPARE(bytesOf(AutoBackup::list().value(0).path), before);
        // Nothing of the work is left beside the file.
        QCOMPARE(QDir(store.home.path()).entryList({QStringLiteral("*.tmp*"), "*.part"}),
                 QStringList());
    }

    void secondCompactionAsksAboutTheSafetyCopy_data()
    {
        QTest::addColumn<int>("answer");
        QTest::newRow("overwrite") << int(Result::Ok);
        QTest::newRow("cancel") << int(Result::Cancel);
    }
    // The first Compact creates py.old, so the second run meets an existing safety copy and must
    // ask whether to overwrite it.
    void secondCompactionAsksAboutTheSafetyCopy()
    {
        Store store;
        ScriptedMessageBox boxes;
        boxes.answer(Result::Ok);
        MaintenanceCommands(store.data()).Compact();
        store.leaveFreePages();
        // Closing before reading the bytes keeps the captured file equal to what the next Compact
        // finds on disk.
        store.data().Conn.close();
        const QByteArray dat = bytesOf(store.pyDat());
        const QByteArray old = bytesOf(store.pyOld());
        boxes.clear();

        QFETCH(int, answer);
        // Answers in order: Ok for the opening question, then the scripted row's answer for the
        // overwrite question shown second.
        boxes.answer(Result::Ok);
        boxes.answer(Result(answer));
        MaintenanceCommands(store.data()).Compact();
        QCOMPARE(boxes.shown().at(1).text, QStringLiteral("同名的备份文件已存在，覆盖吗？"));
        QCOMPARE(boxes.shown().at(1).caption, QStringLiteral("提示"));
        QCOMPARE(boxes.shown().at(1).buttons, MessageBox::Buttons::OkCancel);
        // On Cancel only the two questions are shown and both files stay byte for byte as they
        // were.
        if (Result(answer) == Result::Cancel) {
            QCOMPARE(boxes.count(), 2);
            QCOMPARE(bytesOf(store.pyDat()), dat);
            QCOMPARE(bytesOf(store.pyOld()), old);
        } else {
            QCOMPARE(boxes.last().text, QStringLiteral("评语库压缩成功！"));
            // Overwriting puts the file as it stood before this second compaction into py.old.
            QCOMPARE(bytesOf(store.pyOld()), dat);
            QVERIFY(QFileInfo(store.pyDat()).size() < dat.size());
        }
        // Connected again either way.
        QVERIFY(store.data().Conn.connected());
        store.verifyEveryComment();
    }

    void cancelledCompactionTouchesNothing()
    {
        Store store;
        ScriptedMessageBox boxes;
        boxes.answer(Result::Cancel);
        const QByteArray before = bytesOf(store.pyDat());
        MaintenanceCommands(store.data()).Compact();
        QCOMPARE(boxes.count(), 1);
        QVERIFY(!QFileInfo::exists(store.pyOld()));
        QCOMPARE(bytesOf(store.pyDat()), before);
    }

    void failedCompactionLeavesTheFileAsItWas_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("message");
        QTest::newRow("temporary name taken by a folder")
            << "folder" << QStringLiteral("压缩数据库时出错，错误信息：");
        QTest::newRow("a damaged page")
            << "damage" << QStringLiteral("压缩数据库时出错，错误信息：");
        QTest::newRow("held open by another program")
            << "held" << QStringLiteral("压缩数据库时出错，错误信息：评语库正被另一个程序使用");
    }
    void failedCompactionLeavesTheFileAsItWas()
    {
        QFETCH(QString, fault);
        QFETCH(QString, message);
        Store store;
        store.data().Conn.close();
        // Declared outside the branches so that, in the held case, the handle stays open for the
        // whole Compact call.
        QFile holder(store.pyDat());
        if (fault == QLatin1String("folder")) {
            // A folder, with a path inside it, occupies this name so nothing can be written there
            // as a file.
            QVERIFY(QDir(store.home.path())
                        .mkpath(QStringLiteral("02C4ECA0-2592-11D4-92A9-00C026A300DF.tmp/x")));
        } else if (fault == QLatin1String("damage")) {
            QFile f(store.pyDat());
            QVERIFY(f.open(QIODevice::ReadWrite));
            // Overwrites 4096 bytes starting at the middle of the file, so the damage lands inside
            // its pages rather than in the header.
            f.seek(f.size() / 2);
            f.write(QByteArray(4096, '\x5a'));
        } else {
            QVERIFY(holder.open(QIODevice::ReadOnly));
        }
        const QByteArray before = bytesOf(store.pyDat());
        ScriptedMessageBox boxes;
        boxes.answer(Result::Ok);
        MaintenanceCommands(store.data()).Compact();
        // On failure the message joins every shown text with bars, to show what appeared instead.
        QVERIFY2(boxes.texts().value(1).startsWith(message), qPrintable(boxes.texts().join('|')));
        QCOMPARE(boxes.shown().at(1).caption, QStringLiteral("错误"));
        QCOMPARE(boxes.shown().at(1).icon, MessageBox::Icon::Error);
        QCOMPARE(boxes.count(), 2);
        // Whatever the fault, the file on disk must be left exactly as it was.
        QCOMPARE(bytesOf(store.pyDat()), before);
        // A damaged file cannot be expected to give back every remark, so only the other two
        // faults are read back.
        if (fault != QLatin1String("damage"))
            store.verifyEveryComment();
    }

    void missingFileIsReported()
    {
        Store store;
        store.data().Conn.close();
        // The connection is closed first so the file can be deleted; Compact must then report it
        // missing.
        QVERIFY(QFile::remove(store.pyDat()));
        ScriptedMessageBox boxes;
        boxes.answer(Result::Ok);
        MaintenanceCommands(store.data()).Compact();
        QCOMPARE(boxes.texts().value(1), QStringLiteral("指定的文件不存在。"));
        QCOMPARE(boxes.shown().value(1).caption, QStringLiteral("错误"));
    }

    // The store's steps on their own, with every message box a failure: the results say what
    // happened, and the window alone tells the teacher.
    void theStoreStepsNeverShowAMessage()
    {
        Store store;
        QStringList shown;
        // Every box answers Cancel and is recorded; the guard puts the previous backend back even
        // when a check fails early.
        const MessageBox::Backend previous = MessageBox::backend();
        MessageBox::setBackend([&shown](const MessageBox::Request &request) {
            shown.append(request.text);
            return MessageBox::Result::Cancel;
        });
        const auto restoreBackend = qScopeGuard([&] { MessageBox::setBackend(previous); });
        using Status = CompactionResult::Status;
        DatabaseMaintenance maintenance(store.data().Conn);

        store.leaveFreePages();
        const QByteArray full = bytesOf(store.pyDat());
        // Keep means an existing py.old stops the compaction; here none exists yet, so it
        // proceeds.
        QCOMPARE(maintenance.compact(EarlierSafetyCopy::Keep).status, Status::Compacted);
        QVERIFY(QFileInfo(store.pyDat()).size() < full.size());
        QCOMPARE(bytesOf(store.pyOld()), full);
        // A second compaction stops at the earlier safety copy unless told to overwrite it.
        const QByteArray compacted = bytesOf(store.pyDat());
        QCOMPARE(maintenance.compact(EarlierSafetyCopy::Keep).status, Status::SafetyCopyExists);
        QCOMPARE(bytesOf(store.pyOld()), full);
        QCOMPARE(maintenance.compact(EarlierSafetyCopy::Overwrite).status, Status::Compacted);
        QCOMPARE(bytesOf(store.pyOld()), compacted);
        // The steps leave reconnecting to the caller, so the test reconnects before reading
        // through the data module.
        QVERIFY(maintenance.reconnect());
        store.verifyEveryComment();

        QString error;
        const QString backup = store.home.file(QStringLiteral("store.bkp"));
        QVERIFY(maintenance.backup(backup, &error));
        // A target inside a missing folder must fail and fill in the error text.
        QVERIFY(!maintenance.backup(store.home.file(QStringLiteral("missing/x.bkp")), &error));
        QVERIFY(!error.isEmpty());
        QVERIFY(maintenance.reconnect());

        // Emptying the remark table makes the later restore visible: verifyEveryComment can only
        // pass if the backup's rows came back.
        store.exec(QStringLiteral("delete from remark"));
        {
            // The holder lives only inside this block; once it closes at the block's end, the same
            // restore succeeds.
            QFile holder(store.pyDat());
            QVERIFY(holder.open(QIODevice::ReadOnly));
            QCOMPARE(maintenance.compact(EarlierSafetyCopy::Overwrite).status, Status::HeldOpen);
            error.clear();
            QVERIFY(!maintenance.restore(backup, &error));
            QVERIFY(!error.isEmpty());
        }
        QVERIFY(maintenance.restore(backup, &error));
        QVERIFY(maintenance.reconnect());
        store.verifyEveryComment();

        store.data().Conn.close();
        QVERIFY(QFile::remove(store.pyDat()));
        // With py.dat removed, even Overwrite must give FileMissing rather than any other status.
        QCOMPARE(maintenance.compact(EarlierSafetyCopy::Overwrite).status, Status::FileMissing);
        // None of the steps above may show a box; their results alone tell what happened.
        QCOMPARE(shown, QStringList());
    }

    void backupIsAByteCopyUnderTheProposedName()
    {
        Store store;
        // A fixed clock makes the proposed name predictable: the date part of the expected
        // proposal comes from this time.
        Clock::setNow([] { return QDateTime(QDate(2006, 3, 1), QTime(9, 5)); });
        QString proposal;
        const QString target = store.home.file(QStringLiteral("备份.bkp"));
        // An older file already sits at the target; the only message expected is the success, so
        // it is replaced without a question.
        writeFile(target, "an older backup");
        ScriptedMessageBox boxes;
        MaintenanceCommands(store.data()).Backup(choose(target, &proposal));
        QCOMPARE(proposal, QDir(AppDir()).filePath(QStringLiteral("备份2006.03.01.bkp")));
        QCOMPARE(boxes.texts(), QStringList(QStringLiteral("评语库备份成功！")));
        QCOMPARE(boxes.last().caption, QStringLiteral("提示"));
        QCOMPARE(bytesOf(target), bytesOf(store.pyDat()));
        QVERIFY(DatabaseMaintenance::IsCommentFile(target, store.key()));
        QVERIFY(store.data().Conn.connected());

        // No file chosen: no message, still connected.
        boxes.clear();
        // An empty path from the chooser ends the command without any message and leaves the
        // connection open.
        MaintenanceCommands(store.data()).Backup(choose(QString()));
        QCOMPARE(boxes.count(), 0);
        QVERIFY(store.data().Conn.connected());
    }

    void backupToAFolderThatTakesNoFiles_data()
    {
        QTest::addColumn<QString>("target");
        QTest::newRow("missing folder") << QStringLiteral("missing/备份.bkp");
        QTest::newRow("a file, not a folder") << QStringLiteral("config.dat/备份.bkp");
        QTest::newRow("system folder") << QStringLiteral("/proc/备份.bkp");
    }
    void backupToAFolderThatTakesNoFiles()
    {
        QFETCH(QString, target);
        Store store;
        // config.dat exists as a file, so the row that puts the backup under config.dat/ fails
        // because a file is not a folder.
        store.home.write(QStringLiteral("config.dat"), "[UserOptions]\r\n");
        const QString path = QDir(store.home.path()).filePath(target);
        const QByteArray before = bytesOf(store.pyDat());
        ScriptedMessageBox boxes;
        MaintenanceCommands(store.data()).Backup(choose(path));
        QCOMPARE(boxes.count(), 1);
        QVERIFY(boxes.last().text.startsWith(QStringLiteral("备份失败！\r\n")));
        // The failure text must carry a detail after its fixed first line, not the first line
        // alone.
        QVERIFY(boxes.last().text.size() > QStringLiteral("备份失败！\r\n").size());
        QCOMPARE(boxes.last().caption, QStringLiteral("错误"));
        QVERIFY(!QFileInfo::exists(path));
        QCOMPARE(bytesOf(store.pyDat()), before);
        QVERIFY(store.data().Conn.connected());
    }

    void restoreReplacesTheFileAndReconnects()
    {
        Store store;
        const QString backup = store.backUp();
        ScriptedMessageBox boxes;
        // Deleting class 2's 40 remarks leaves 80 of 120, and adding class 7 makes 4 classes; the
        // expected question shows these counts for the current file against 3 and 120 for the
        // backup.
        store.exec(QStringLiteral("delete from remark where classid=2"));
        store.addClass(7, QStringLiteral("新班"), 2025, 2, QString());
        boxes.clear();

        // Closed before reading, so the captured bytes are the file the restore replaces.
        store.data().Conn.close();
        const QByteArray replaced = bytesOf(store.pyDat());
        // Dates are compared to the minute, in the same format the question is expected to use.
        const auto when = [](const QString &path) {
            return QFileInfo(path).lastModified().toString(QStringLiteral("yyyy-MM-dd hh:mm"));
        };
        // What will be replaced, by what: dates and counts of both files.
        const QString question =
            QStringLiteral("确信要恢复评语库吗？\r\n\r\n当前的评语库将被备份替换：\r\n"
                           "备份（%1）：3 个班级，120 名学生，120 份评语\r\n"
                           "当前（%2）：4 个班级，120 名学生，80 份评语\r\n\r\n"
                           "恢复前，当前的评语库会先保存为一份自动备份，需要时可以再恢复它。")
                .arg(when(backup), when(store.pyDat()));

        boxes.answer(Result::Ok);
        QVERIFY(MaintenanceCommands(store.data()).Restore(choose(backup)));
        QCOMPARE(boxes.texts(), QStringList({question, QStringLiteral("评语库恢复成功！")}));
        QCOMPARE(boxes.shown().first().defaultButton, Result::Cancel);
        QCOMPARE(boxes.shown().first().caption, QStringLiteral("确认"));
        QCOMPARE(bytesOf(store.pyDat()), bytesOf(backup));
        QVERIFY(store.data().Conn.connected());
        store.verifyEveryComment();
        // Class 7 was added after the backup, so after the restore it must be gone.
        QCOMPARE(store.count(QStringLiteral("select * from class where classid=7")), 0);

        // The replaced file is kept beside the automatic backups, under the restore's time.
        const QVector<BackupEntry> kept = AutoBackup::list();
        // Exactly one automatic backup: the replaced file, kept by the restore.
        QCOMPARE(kept.size(), 1);
        QCOMPARE(bytesOf(kept.first().path), replaced);
    }

    void restoreCancelledAtTheQuestion()
    {
        Store store;
        const QString backup = store.backUp();
        ScriptedMessageBox boxes;
        store.addClass(7, QStringLiteral("新班"), 2025, 2, QString());
        store.data().Conn.close();
        const QByteArray before = bytesOf(store.pyDat());
        boxes.clear();
        boxes.answer(Result::Cancel);
        // Cancelling the question makes Restore return false after that single box.
        QVERIFY(!MaintenanceCommands(store.data()).Restore(choose(backup)));
        QCOMPARE(boxes.count(), 1);
        QVERIFY(boxes.last().text.startsWith(QStringLiteral("确信要恢复评语库吗？\r\n")));
        QCOMPARE(bytesOf(store.pyDat()), before);
        // Nothing replaced, nothing kept.
        QVERIFY(AutoBackup::list().isEmpty());
        QVERIFY(store.data().Conn.connected());
        QCOMPARE(store.count(QStringLiteral("select * from class where classid=7")), 1);

        // No file chosen: nothing asked, nothing shown.
        boxes.clear();
        QVERIFY(!MaintenanceCommands(store.data()).Restore(choose(QString())));
        QCOMPARE(boxes.count(), 0);
    }

    void restoreAsksWhenTheCurrentFileCannotBeKept()
    {
        Store store;
        const QString backup = store.backUp();
        store.addClass(7, QStringLiteral("新班"), 2025, 2, QString());
        // A file where the folder of the automatic backups should be.
        store.home.write(AutoBackup::FolderName, "in the way");
        store.data().Conn.close();
        const QByteArray before = bytesOf(store.pyDat());
        ScriptedMessageBox boxes;
        boxes.answer(Result::Ok);
        // Ok to the opening question, then Cancel to the second, which must stop the restore with
        // py.dat unchanged.
        boxes.answer(Result::Cancel);
        QVERIFY(!MaintenanceCommands(store.data()).Restore(choose(backup)));
        QCOMPARE(boxes.count(), 2);
        QVERIFY(boxes.last().text.startsWith(QStringLiteral("无法先保存当前的评语库：")));
        QCOMPARE(boxes.last().defaultButton, Result::Cancel);
        QCOMPARE(bytesOf(store.pyDat()), before);

        // The teacher goes on without the copy.
        boxes.clear();
        boxes.answer(Result::Ok);
        // Ok to both questions lets the restore go ahead without the copy.
        boxes.answer(Result::Ok);
        QVERIFY(MaintenanceCommands(store.data()).Restore(choose(backup)));
        QCOMPARE(boxes.last().text, QStringLiteral("评语库恢复成功！"));
        QCOMPARE(bytesOf(store.pyDat()), bytesOf(backup));
    }

    void restoreRefusesWhatIsNoBackup_data()
    {
        QTest::addColumn<QString>("kind");
        for (const char *kind :
             {"truncated backup", "backup with a damaged page", "random bytes", "text file",
              "library file", "comment file under another key", "empty file"})
            QTest::newRow(kind) << QString::fromLatin1(kind);
    }
    void restoreRefusesWhatIsNoBackup()
    {
        QFETCH(QString, kind);
        Store store;
        const QString file = store.home.file(QStringLiteral("chosen.bkp"));
        if (kind == QLatin1String("truncated backup")) {
            const QByteArray whole = bytesOf(store.pyDat());
            writeFile(file, whole.left(whole.size() / 2));
        } else if (kind == QLatin1String("backup with a damaged page")) {
            // Every table is there and opens; one byte of a page in the middle is not.
            QByteArray bytes = bytesOf(store.backUp());
            // Assumes 4096-byte pages; with 20 pages the flipped byte sits at 10 * 4096 + 100,
            // inside a page in the middle, and at least three pages keep it off the first and the
            // last.
            const qsizetype pages = bytes.size() / 4096;
            QVERIFY(pages >= 3);
            bytes[(pages / 2) * 4096 + 100] ^= 0x5a;
            writeFile(file, bytes);
        } else if (kind == QLatin1String("random bytes")) {
            QByteArray noise(64 * 1024, Qt::Uninitialized);
            // A fixed seed gives the same bytes on every run.
            QRandomGenerator gen(13);
            for (char &c : noise)
                c = char(gen.bounded(256));
            writeFile(file, noise);
        } else if (kind == QLatin1String("text file")) {
            writeFile(file, QStringLiteral("这不是评语库。\r\n").toLocal8Bit().repeated(50));
        } else if (kind == QLatin1String("library file")) {
            // A valid database made under the same key, but a library file rather than a comment
            // file.
            CreateLibraryDatabase(file, store.key());
        } else if (kind == QLatin1String("comment file under another key")) {
            CreateCommentDatabase(file, QStringLiteral("another-key"));
        } else {
            writeFile(file, QByteArray());
        }
        store.data().Conn.close();
        const QByteArray before = bytesOf(store.pyDat());
        ScriptedMessageBox boxes;
        // No answer is scripted: rejection must happen before any question, with only the error
        // box shown.
        QVERIFY(!MaintenanceCommands(store.data()).Restore(choose(file)));
        QCOMPARE(boxes.texts(), QStringList(NotABackup));
        QCOMPARE(boxes.last().caption, QStringLiteral("错误"));
        QCOMPARE(boxes.last().icon, MessageBox::Icon::Error);
        QCOMPARE(bytesOf(store.pyDat()), before);
        QVERIFY(store.data().Conn.connected());
        store.verifyEveryComment();
    }

    void restoreRefusedWhileAnotherProgramHoldsTheFile()
    {
        Store store;
        const QString backup = store.backUp();
        ScriptedMessageBox boxes;
        store.addClass(7, QStringLiteral("新班"), 2025, 2, QString());
        store.data().Conn.close();
        const QByteArray before = bytesOf(store.pyDat());
        QFile holder(store.pyDat());
        // The holder stays open through the restore, which must fail and leave py.dat unchanged.
        QVERIFY(holder.open(QIODevice::ReadOnly));
        boxes.clear();
        boxes.answer(Result::Ok);
        QVERIFY(!MaintenanceCommands(store.data()).Restore(choose(backup)));
        QVERIFY(boxes.last().text.startsWith(QStringLiteral("评语库恢复失败！\r\n")));
        QCOMPARE(bytesOf(store.pyDat()), before);
    }

    void aJournalLeftByACrashIsNotReplayedIntoTheRestoredFile()
    {
        Store store;
        const QString backup = store.backUp();
        ScriptedMessageBox boxes;
        store.exec(QStringLiteral("delete from remark where classid=3"));
        store.data().Conn.close();
        // The files as a writer killed in the middle of a transaction leaves them.
        const QString journal = store.pyDat() + QStringLiteral("-journal");
        QByteArray crashedFile;
        QByteArray crashedJournal;
        {
            Connection writer;
            writer.setConnectionString(store.data().Conn.connectionString());
            // A small cache spills changed pages into the file before the commit.
            writer.executeScript(QStringLiteral("PRAGMA cache_size=4;"));
            writer.beginTrans();
            writer.executeScript(QStringLiteral("update remark set remark=randomblob(3000);"));
            // Copies of both files are taken while the transaction is open, as a killed writer
            // would leave them.
            crashedFile = bytesOf(store.pyDat());
            crashedJournal = bytesOf(journal);
            // Rolling back closes the writer cleanly; the crashed state is written back
            // afterwards.
            writer.rollbackTrans();
        }
        QVERIFY(!crashedJournal.isEmpty());
        writeFile(store.pyDat(), crashedFile);
        writeFile(journal, crashedJournal);

        boxes.clear();
        boxes.answer(Result::Ok);
        QVERIFY(MaintenanceCommands(store.data()).Restore(choose(backup)));
        // After the restore no journal may remain beside py.dat, and the file must match the
        // backup byte for byte.
        QVERIFY(!QFileInfo::exists(journal));
        QCOMPARE(bytesOf(store.pyDat()), bytesOf(backup));
        store.verifyEveryComment();
    }

    void atomicCopyKeepsTheTargetOnFailure()
    {
        test::TestHome home;
        const QString target = home.file(QStringLiteral("target"));
        writeFile(target, "old content");
        QString error;
        // A missing source must fail, give an error text and leave the existing target untouched.
        QVERIFY(!CopyFileAtomically(home.file(QStringLiteral("missing")), target, &error));
        QVERIFY(!error.isEmpty());
        QCOMPARE(bytesOf(target), QByteArray("old content"));
        writeFile(home.file(QStringLiteral("source")), "new content");
        QVERIFY(CopyFileAtomically(home.file(QStringLiteral("source")), target, &error));
        QCOMPARE(bytesOf(target), QByteArray("new content"));
        // Only source and target remain: the copy leaves no temporary file behind.
        QCOMPARE(QDir(home.path()).entryList(QDir::Files),
                 QStringList({QStringLiteral("source"), QStringLiteral("target")}));
    }
};

// The tests show no windows, so they run without a GUI application object.
QTEST_GUILESS_MAIN(TestMaintenance)
#include "tst_maintenance.moc"
