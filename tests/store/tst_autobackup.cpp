// Automatic backups of py.dat: their names, what is kept, when one is taken, the second folder
// and what a failure leaves for the teacher.
#include "autobackup.h"
#include "clock.h"
#include "connection.h"
#include "datamodule.h"
#include "filledstore.h"
#include "profilefile.h"
#include "storefixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <signal.h>

using namespace tav;

namespace {

using Status = AutoBackup::Outcome::Status;

// A file that cannot be opened reads as empty bytes, so comparing a missing file with an empty one
// passes.
QByteArray bytesOf(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Times default to noon, so a test that only needs a day can leave the clock fields out.
QDateTime at(int y, int mo, int d, int h = 12, int mi = 0, int s = 0)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s));
}

// A store with one class, two students and one comment, a fixed clock, and a list of every text
// the backups report. Backups made through data() name themselves after `now`.
struct Store : test::StoreFixture
{
    Store()
    {
        open();
        addClass(1, QStringLiteral("一(1)班"), 2025, 1, QStringLiteral("王老师"));
        addStudent(1, 1, QStringLiteral("张三"));
        addStudent(1, 2, QStringLiteral("李四"));
        addRemark(1, 1, "{\\rtf1 first}");
        // The rows above count as what the file held when the program started.
        data().Backups.resetSession();
        data().Backups.setReporter([this](const QString &text) { reports.append(text); });
        setNow(at(2026, 1, 9, 8, 0, 0));
    }
    // Restores the real clock so later tests do not keep this frozen time.
    ~Store() { Clock::reset(); }
    void setNow(const QDateTime &when)
    {
        now = when;
        // The lambda reads the member through this, so later changes made by later() or setNow()
        // show up without installing the clock again.
        Clock::setNow([this] { return now; });
    }
    void later(int secs) { setNow(now.addSecs(secs)); }
    QString folder() const { return home.file(AutoBackup::FolderName); }
    // The backups and what copies cut off left, without the folder's record.
    QStringList names() const
    {
        // Only files whose names start with the folder's own name, sorted by name. Finished
        // backups and cut-off .part copies are both listed.
        return QDir(folder()).entryList({AutoBackup::FolderName + QLatin1Char('*')}, QDir::Files,
                                        QDir::Name);
    }
    // The comment of student 1 as a backup file holds it.
    QByteArray remarkIn(const QString &backup)
    {
        Connection file;
        // The backup is opened with the same key as the live store.
        file.setConnectionString(BuildConnectionString(backup, key()));
        Query query(&file);
        query.setSql(QStringLiteral("select remark from remark where classid=1 and id=1"));
        query.open();
        return query.fieldByName(QStringLiteral("remark")).asBytes();
    }

    QDateTime now;
    QStringList reports;
};

} // namespace

class TestAutoBackup : public QObject
{
    Q_OBJECT

private slots:
    // Each row pairs a name with the time TimeOf should read from it, or an invalid time where the
    // name must not count as an automatic backup.
    void namesCarryTheirTime_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QDateTime>("time");
        QTest::newRow("plain") << QStringLiteral("自动备份2026.01.09-080502.bkp")
                               << at(2026, 1, 9, 8, 5, 2);
        QTest::newRow("second in the same second")
            << QStringLiteral("自动备份2026.01.09-080502-2.bkp") << at(2026, 1, 9, 8, 5, 2);
        QTest::newRow("a teacher's own backup")
            << QStringLiteral("备份2026.01.09.bkp") << QDateTime();
        QTest::newRow("no such day")
            << QStringLiteral("自动备份2026.02.30-080502.bkp") << QDateTime();
        QTest::newRow("cut-off copy")
            << QStringLiteral("自动备份2026.01.09-080502.bkp.part") << QDateTime();
    }
    void namesCarryTheirTime()
    {
        QFETCH(QString, name);
        QFETCH(QDateTime, time);
        // TimeOf yields an optional; value_or turns "no time" into an invalid QDateTime, so both
        // cases compare in one column.
        QCOMPARE(BackupFolder::TimeOf(name).value_or(QDateTime()), time);
        // The round trip through NameFor is checked only for plain names, because NameFor for a
        // time yields the name without the "-2" suffix.
        if (time.isValid() && !name.contains(QStringLiteral("-2.")))
            QCOMPARE(BackupFolder::NameFor(time), name);
    }

    // Traces the keep rule with numbers. This month has backups on days 1 to 12, and each of the
    // fourteen earlier months has one on day 3 and one on day 21. Checked at the month's end, days
    // 3 to 12 are the ten newest, so days 1 and 2 are surplus. Every earlier day-3 backup goes,
    // and day 21 stays only for the eleven months before this one. That is 2 + 14 + 3 = 19 surplus
    // names.
    void keepsTheNewestTenAndOneAMonthForAYear()
    {
        QVector<BackupEntry> backups;
        auto add = [&](const QDateTime &when) {
            backups.append({BackupFolder::NameFor(when), when, 1, std::nullopt});
        };
        // Twelve this month, two in each of the fourteen months before.
        for (int day = 1; day <= 12; ++day)
            add(at(2026, 6, day));
        for (int back = 1; back <= 14; ++back) {
            const QDate month = QDate(2026, 6, 1).addMonths(-back);
            add(QDateTime(month.addDays(2), QTime(9, 0)));
            add(QDateTime(month.addDays(20), QTime(9, 0)));
        }
        // The list is sorted on both sides before comparing, so Surplus may return its names in
        // any order.
        const QStringList surplus = BackupFolder::Surplus(backups, at(2026, 6, 30));
        QStringList expected;
        // This month: the ten newest stay, the newest of the month is among them.
        expected << BackupFolder::NameFor(at(2026, 6, 2)) << BackupFolder::NameFor(at(2026, 6, 1));
        for (int back = 1; back <= 14; ++back) {
            const QDate month = QDate(2026, 6, 1).addMonths(-back);
            expected << BackupFolder::NameFor(QDateTime(month.addDays(2), QTime(9, 0)));
            // Twelve months including this one: eleven earlier months keep their newest.
            if (back > 11)
                expected << BackupFolder::NameFor(QDateTime(month.addDays(20), QTime(9, 0)));
        }
        expected.sort();
        QStringList got = surplus;
        got.sort();
        QCOMPARE(got, expected);
    }

    void aCommandGetsABackupOfTheFileAsItIs()
    {
        Store store;
        // The first backup of the session runs at once, at the fixture's time of eight o'clock,
        // hence the name ending in 080000.
        const AutoBackup::Outcome outcome =
            store.data().Backups.before(AutoBackup::Occasion::ClassDeletion);
        QCOMPARE(outcome.status, Status::Written);
        QCOMPARE(store.names(), QStringList(QStringLiteral("自动备份2026.01.09-080000.bkp")));
        QCOMPARE(bytesOf(outcome.path), bytesOf(store.home.file(CommentFileName)));
        const std::optional<StoreCounts> counts = ReadStoreCounts(outcome.path, store.key());
        QVERIFY(counts);
        QCOMPARE(counts->classes, 1);
        QCOMPARE(counts->students, 2);
        QCOMPARE(counts->comments, 1);
        // The list knows the same without opening the file.
        const BackupEntry listed = AutoBackup::list().value(0);
        QVERIFY(listed.counts);
        QCOMPARE(listed.counts->students, 2);
        QCOMPARE(listed.counts->comments, 1);
        QCOMPARE(store.reports,
                 QStringList(QStringLiteral("已自动备份评语库：自动备份2026.01.09-080000.bkp")));
        // The backup is written under a .part name and renamed when whole, so no .part may remain
        // after a success.
        QVERIFY(!QFileInfo::exists(outcome.path + QStringLiteral(".part")));
    }

    void atMostOneAMinuteAndOnlyWhenSomethingChanged()
    {
        Store store;
        using O = AutoBackup::Occasion;
        // The timeline: a backup at the start, a change 30 seconds later is refused for both kinds
        // of backup, and the same change 61 seconds after the first is written.
        QCOMPARE(store.data().Backups.before(O::ClassUpgrade).status, Status::Written);
        store.later(30);
        store.addRemark(1, 2, "{\\rtf1 second}");
        QCOMPARE(store.data().Backups.before(O::Compaction).status, Status::Skipped);
        QCOMPARE(store.data().Backups.atExit().status, Status::Skipped);
        store.later(31);
        QCOMPARE(store.data().Backups.before(O::Compaction).status, Status::Written);
        store.later(600);
        // Nothing saved since: the last backup holds it all.
        QCOMPARE(store.data().Backups.before(O::ClassDeletion).status, Status::Skipped);
        QCOMPARE(store.data().Backups.atExit().status, Status::Skipped);
        // Only two backups were written in the whole sequence.
        QCOMPARE(store.names().size(), 2);
    }

    void anExitBackupHoldsWhatWasSaved()
    {
        Store store;
        // A start and an exit with nothing saved leave no backup.
        QCOMPARE(store.data().Backups.atExit().status, Status::Skipped);
        QVERIFY(store.names().isEmpty());
        store.exec(QStringLiteral("update remark set remark=? where classid=1 and id=1"),
                   {QByteArray("{\\rtf1 saved tonight}")});
        const AutoBackup::Outcome outcome = store.data().Backups.atExit();
        QCOMPARE(outcome.status, Status::Written);
        QCOMPARE(store.remarkIn(outcome.path), QByteArray("{\\rtf1 saved tonight}"));
        // No window is left to show a success at the exit.
        QVERIFY(store.reports.isEmpty());
    }

    void switchedOffOnlyTheRestoreCopyIsTaken()
    {
        Store store;
        // Switching backups off also clears any second folder.
        store.data().Backups.configure(false, QString());
        store.exec(QStringLiteral("delete from remark"));
        QCOMPARE(store.data().Backups.before(AutoBackup::Occasion::ClassDeletion).status,
                 Status::Skipped);
        QCOMPARE(store.data().Backups.atExit().status, Status::Skipped);
        QVERIFY(store.names().isEmpty());
        // beforeRestore is still taken while switched off, and here it sees the deleted comments.
        const AutoBackup::Outcome copy = store.data().Backups.beforeRestore(QString());
        QCOMPARE(copy.status, Status::Written);
        // A second restore right away keeps the file it replaces as well, once it changed.
        store.data().Backups.fileReplaced();
        const AutoBackup::Outcome second = store.data().Backups.beforeRestore(QString());
        QCOMPARE(second.status, Status::Written);
        QVERIFY(second.path != copy.path);
        QVERIFY(QFileInfo::exists(copy.path));
        // Unchanged since: the last copy is the copy.
        const AutoBackup::Outcome third = store.data().Backups.beforeRestore(QString());
        QCOMPARE(third.status, Status::Skipped);
        QCOMPARE(third.path, second.path);
    }

    // Worked case. The folder holds 11 backups from 7:01 to 7:11, one three years old, and a
    // .part. The restore adds one at 8:00 and keeps the ten newest (7:03 to 8:00) plus 7:01, which
    // is being restored from, for 11 in all. So 7:02, the old one and the .part go. The next
    // backup at 8:02 keeps the ten newest, and 7:01 is no longer protected.
    void aNewBackupThinsOutTheOldOnes()
    {
        Store store;
        QDir().mkpath(store.folder());
        // Eleven from earlier today, one from three years ago, and a copy cut off by a kill.
        for (int i = 1; i <= 11; ++i)
            store.home.write(AutoBackup::FolderName + QLatin1Char('/') +
                                 BackupFolder::NameFor(at(2026, 1, 9, 7, i)),
                             "old");
        const QString ancient = BackupFolder::NameFor(at(2023, 1, 9));
        store.home.write(AutoBackup::FolderName + QLatin1Char('/') + ancient, "old");
        const QString part = QStringLiteral("自动备份2026.01.09-075959.bkp.part");
        store.home.write(AutoBackup::FolderName + QLatin1Char('/') + part, "cut");
        const QString restoring = BackupFolder::NameFor(at(2026, 1, 9, 7, 1));

        QCOMPARE(store.data()
                     .Backups.beforeRestore(store.folder() + QLatin1Char('/') + restoring)
                     .status,
                 Status::Written);
        const QStringList names = store.names();
        QCOMPARE(names.size(), 11);
        QVERIFY(!names.contains(ancient));
        QVERIFY(!names.contains(part));
        // The file being restored from is not thinned out under the restore's feet.
        QVERIFY(names.contains(restoring));
        QVERIFY(names.contains(QStringLiteral("自动备份2026.01.09-080000.bkp")));

        store.later(120);
        store.addRemark(1, 2, "{\\rtf1 more}");
        QCOMPARE(store.data().Backups.before(AutoBackup::Occasion::Import).status, Status::Written);
        QCOMPARE(store.names().size(), 10);
        QVERIFY(!store.names().contains(restoring));
        // Files put there by hand are read when listed; the record keeps only what is there.
        for (const BackupEntry &entry : AutoBackup::list())
            QCOMPARE(bool(entry.counts), entry.written.time().hour() == 8);
        const ProfileFile record(store.folder() + QLatin1Char('/') + BackupFolder::RecordName);
        // The record has one section for each of those two backups.
        QCOMPARE(record.sections().size(), 2);
    }

    void aSecondFolderGetsACopyAndIsMissedOnlyOnce()
    {
        Store store;
        QTemporaryDir stick;
        const QString missing = stick.filePath(QStringLiteral("未插入"));
        // The second folder does not exist yet. The backup must still succeed in the data
        // directory and report the folder once.
        store.data().Backups.configure(true, missing);
        using O = AutoBackup::Occasion;
        QCOMPARE(store.data().Backups.before(O::ClassDeletion).status, Status::Written);
        const QString unreachable =
            QStringLiteral("无法访问备份文件夹“%1”，自动备份只保存在数据目录中。")
                .arg(QDir::toNativeSeparators(missing));
        QVERIFY(store.reports.contains(unreachable));
        store.reports.clear();
        for (int i = 0; i < 2; ++i) {
            store.later(120);
            store.addRemark(1, 2 + i, "{\\rtf1 more}");
            // Later backups while the folder stays missing report nothing more.
            QCOMPARE(store.data().Backups.atExit().status, Status::Written);
        }
        QVERIFY(store.reports.isEmpty());

        QVERIFY(QDir().mkpath(missing));
        store.later(120);
        store.addRemark(1, 5, "{\\rtf1 more}");
        const AutoBackup::Outcome outcome = store.data().Backups.before(O::ClassDeletion);
        const QString copy = QDir(missing).filePath(QFileInfo(outcome.path).fileName());
        QCOMPARE(bytesOf(copy), bytesOf(outcome.path));
        // Once the folder exists, only the new backup is copied there, byte for byte. Earlier ones
        // are not caught up.
        QCOMPARE(QDir(missing).entryList(QDir::Files).size(), 1);
        // Gone again: said again, once.
        QVERIFY(QDir(missing).removeRecursively());
        store.reports.clear();
        store.later(120);
        store.addRemark(1, 6, "{\\rtf1 more}");
        store.data().Backups.before(O::ClassDeletion);
        QCOMPARE(store.reports.count(unreachable), 1);
    }

    void aFailureIsSaidAndKeptForTheNextStart()
    {
        Store store;
        // A file where the folder should be: nothing can be written there.
        store.home.write(AutoBackup::FolderName, "in the way");
        store.addRemark(1, 2, "{\\rtf1 more}");
        const AutoBackup::Outcome outcome = store.data().Backups.atExit();
        QCOMPARE(outcome.status, Status::Failed);
        QVERIFY(!outcome.error.isEmpty());
        QCOMPARE(store.reports.size(), 1);
        QVERIFY(store.reports.first().startsWith(QStringLiteral("自动备份失败：")));
        // The failure note carries the time of the attempt and the error. Taking it clears it, so
        // a second take is empty.
        const QString note = AutoBackup::takeNoteFromLastRun();
        QVERIFY(note.contains(QStringLiteral("2026-01-09 08:00")));
        QVERIFY(note.contains(outcome.error));
        QVERIFY(AutoBackup::takeNoteFromLastRun().isEmpty());

        // A later success forgets an earlier failure.
        QCOMPARE(store.data().Backups.before(AutoBackup::Occasion::Compaction).status,
                 Status::Failed);
        QFile::remove(store.home.file(AutoBackup::FolderName));
        store.later(120);
        QCOMPARE(store.data().Backups.before(AutoBackup::Occasion::Compaction).status,
                 Status::Written);
        QVERIFY(AutoBackup::takeNoteFromLastRun().isEmpty());
    }

    void aKillDuringABackupLeavesNoPartialBackup()
    {
        Store store;
        // The store is emptied and refilled with generated comments, so the file is large enough
        // for a copy to be cut off midway.
        for (const char *table : {"remark", "student", "class"})
            store.exec(QStringLiteral("delete from ") + QLatin1String(table));
        test::FillComments(store.data().Conn, 12, 60, 600);
        const QByteArray whole = bytesOf(store.home.file(CommentFileName));
        for (int delayMs : {0, 7, 20, 45, 80}) {
            QProcess child;
            // The helper takes automatic backups of this home in a loop. It prints a line before
            // the first one, and waitForReadyRead waits for that line.
            child.start(QStringLiteral(BACKUP_CHILD), {store.home.path(), store.key()});
            QVERIFY(child.waitForReadyRead(20000));
            // Different delays before SIGKILL land the kill at different points of a copy.
            QThread::msleep(delayMs);
            ::kill(pid_t(child.processId()), SIGKILL);
            QVERIFY(child.waitForFinished(10000));
            for (const QString &name : store.names()) {
                if (name.endsWith(QStringLiteral(".bkp")))
                    QVERIFY2(bytesOf(store.folder() + QLatin1Char('/') + name) == whole,
                             qPrintable(name));
            }
        }
        // The next backup clears away what the kills cut off.
        store.setNow(at(2026, 2, 1));
        QCOMPARE(store.data().Backups.beforeRestore(QString()).status, Status::Written);
        for (const QString &name : store.names())
            QVERIFY2(name.endsWith(QStringLiteral(".bkp")), qPrintable(name));
    }

    void countsOfAFileThatIsNoStore()
    {
        Store store;
        store.home.write(QStringLiteral("text.bkp"), "not a database");
        // Both a file that is no database and a wrong key give no counts rather than an error.
        QVERIFY(!ReadStoreCounts(store.home.file(QStringLiteral("text.bkp")), store.key()));
        QVERIFY(!ReadStoreCounts(store.home.file(CommentFileName), QStringLiteral("wrong")));
    }
};

QTEST_MAIN(TestAutoBackup)
#include "tst_autobackup.moc"
