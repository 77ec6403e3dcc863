// The main window's backup and restore commands: the dialogs they open and what the window shows
// after a restore.
#include "autobackup.h"
#include "clock.h"
#include "contextfixture.h"
#include "controls.h"
#include "datamodule.h"
#include "dialogservice.h"
#include "mainform.h"
#include "maintenance.h"
#include "restorelistdialog.h"
#include "schema.h"
#include "scriptedmessagebox.h"
#include "settings.h"
#include "storefixture.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTextCursor>
#include <QTreeWidget>

using namespace tav;
using tav::test::child;
using tav::test::ScriptedMessageBox;

namespace {

// Fixture for each test: it creates the library database file for index 1 under the temporary
// home, opens the store, and seeds class 1 (year 2024, term 1) with students 1 and 2 and an RTF
// remark for student 1 whose text reads "old". The tests check restores against that remark.
struct Store : test::StoreFixture
{
    Store()
    {
        CreateLibraryDatabase(home.file(Tdm::LibraryFileName(1)), key());
        open();
        addClass(1, QStringLiteral("一(1)班"), 2024, 1, QStringLiteral("王老师"));
        addStudent(1, 1, QStringLiteral("张三"));
        addStudent(1, 2, QStringLiteral("李四"));
        addRemark(1, 1, "{\\rtf1 old}");
    }
};

// Returns the whole file, or an empty array when the file cannot be opened for reading.
QByteArray bytesOf(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Builds a selection of student 1 in the given class. Year 2024 and term 1 match what the fixture
// gives class 1. Teacher is left empty, and the restore test depends on that.
TStudentInfo selection(int classId, const QString &className)
{
    TStudentInfo info;
    info.ClassId = classId;
    info.ClassName = className;
    info.ClassYear = 2024;
    info.Term = 1;
    info.StudentId = 1;
    info.StudentName = QStringLiteral("张三");
    return info;
}

} // namespace

class TestMaintenanceWindow : public QObject
{
    Q_OBJECT

private:
    // Replaced by a fresh context before every test. make() points its data at the test's store,
    // so the window and the test assertions read the same database.
    AppContext context;

    // The window is shown in a normal state at a fixed size, so its actions and child widgets can
    // be triggered and inspected by object name.
    std::unique_ptr<Tmainform> make(Store &store)
    {
        context.data = store.shared();
        auto w = std::make_unique<Tmainform>(context);
        w->setWindowState(Qt::WindowNoState);
        w->resize(900, 600);
        w->show();
        return w;
    }

private slots:
    void init() { context = test::FreshContext(); }
    // The dialog and clock handlers installed by a test capture that test's locals by reference,
    // so they are reset before those locals go out of scope.
    void cleanup()
    {
        DialogService::reset();
        Clock::reset();
    }

    void aRestoreFromTheListCanBeUndone()
    {
        Store store;
        // The clock lambda captures now by reference, so each later addSecs moves the time the
        // code under test reads.
        QDateTime now(QDate(2026, 1, 9), QTime(20, 0));
        Clock::setNow([&now] { return now; });
        // The first automatic backup is taken at 20:00, before the remark is changed. Its path is
        // what the list later holds as the oldest entry.
        const QString first = store.data().Backups.before(AutoBackup::Occasion::ClassDeletion).path;
        store.exec(QStringLiteral("update remark set remark=? where classid=1 and id=1"),
                   {QByteArray("{\\rtf1 tonight}")});
        // The window is built at 21:00, an hour after the first backup.
        now = now.addSecs(3600);
        auto w = make(store);

        // Each time the newest backup of the list is chosen; the rows as the teacher sees them.
        QList<QStringList> rows;
        // Stands in for the modal loop of the list dialog. Other dialogs are rejected. For the
        // list, it copies every row's cells column by column, makes the top row (the newest
        // backup) current, presses Restore and returns the dialog's own result.
        DialogService::setExecHandler([&rows](QDialog *d) {
            auto *list = qobject_cast<TRestoreListDialog *>(d);
            if (!list)
                return int(QDialog::Rejected);
            rows.clear();
            for (int i = 0; i < list->lvBackups->topLevelItemCount(); ++i) {
                QStringList row;
                for (int c = 0; c < list->lvBackups->columnCount(); ++c)
                    row << list->lvBackups->topLevelItem(i)->text(c);
                rows << row;
            }
            list->lvBackups->setCurrentItem(list->lvBackups->topLevelItem(0));
            list->btnRestore->click();
            return list->result();
        });
        QString fileDialog;
        // Restoring through the list must not open the file dialog, so the title recorded here has
        // to stay empty.
        DialogService::setOpenFileHandler(
            [&](QWidget *, const QString &t, const QString &, const QString &) {
                fileDialog = t;
                return QString();
            });
        ScriptedMessageBox boxes;
        // Confirms the restore question.
        boxes.answer(MessageBox::Result::Ok);
        child<QAction>(w, "m_xtwh_restore")->trigger();
        QVERIFY(fileDialog.isEmpty());
        QCOMPARE(rows.size(), 1);
        // Columns 0 and 1 hold the backup's date and time. Column 2 is not checked. From column 3
        // on, the cells hold the counts of classes, students and remarks: 1, 2 and 1.
        QCOMPARE(rows.first().mid(0, 2),
                 (QStringList{QStringLiteral("2026-01-09"), QStringLiteral("20:00:00")}));
        QCOMPARE(rows.first().mid(3),
                 (QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("1")}));
        // The first message box asks for confirmation and names the backup to the minute, together
        // with those same counts.
        QVERIFY(boxes.shown().first().text.contains(
            QStringLiteral("备份（2026-01-09 20:00）：1 个班级，2 名学生，1 份评语")));
        QCOMPARE(boxes.last().text, QStringLiteral("评语库恢复成功！"));
        QCOMPARE(store.remark(1, 1), QByteArray("{\\rtf1 old}"));

        // The evening's comment is in the copy taken before the restore, now the newest.
        const QVector<BackupEntry> kept = AutoBackup::list();
        // The list holds two entries: the copy taken just before the restore, at 21:00, and the
        // 20:00 backup. The last entry is the 20:00 backup, so the list runs newest first.
        QCOMPARE(kept.size(), 2);
        QCOMPARE(kept.last().path, first);
        // Ten seconds later, the top row is the 21:00 copy. Restoring it brings back the changed
        // remark.
        now = now.addSecs(10);
        boxes.clear();
        boxes.answer(MessageBox::Result::Ok);
        child<QAction>(w, "m_xtwh_restore")->trigger();
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows.first().at(1), QStringLiteral("21:00:00"));
        QCOMPARE(boxes.last().text, QStringLiteral("评语库恢复成功！"));
        QCOMPARE(store.remark(1, 1), QByteArray("{\\rtf1 tonight}"));
        // Undoing is a restore too: what it replaced is kept as well, within the minute.
        QCOMPARE(AutoBackup::list().size(), 3);
    }

    void aDamagedBackupIsListedButCannotBeChosen()
    {
        Store store;
        Clock::setNow([] { return QDateTime(QDate(2026, 1, 9), QTime(20, 0)); });
        const QString good = store.data().Backups.before(AutoBackup::Occasion::ClassDeletion).path;
        // The damaged file is named for 07:00 the next morning, so it sorts above the good backup.
        // It holds a few plain bytes rather than a database.
        const QString damaged =
            QDir(AutoBackup::folder())
                .filePath(BackupFolder::NameFor(QDateTime(QDate(2026, 1, 10), QTime(7, 0))));
        store.home.write(QDir(store.home.path()).relativeFilePath(damaged), "cut off");
        // Built directly rather than through the window, with the list of backups and the store's
        // key.
        TRestoreListDialog list(AutoBackup::list(), Store::key());
        QTreeWidget *rows = list.lvBackups;
        QCOMPARE(rows->topLevelItemCount(), 2);
        // In column 3, the damaged row shows a status text instead of its counts.
        QCOMPARE(rows->topLevelItem(0)->text(3), QStringLiteral("无法读取"));
        // The first backup that can be restored is offered.
        QCOMPARE(list.chosenPath(), good);
        // The damaged row cannot be made current.
        rows->setCurrentItem(rows->topLevelItem(0));
        // Making the disabled row current leaves the chosen path on the good backup.
        QCOMPARE(list.chosenPath(), good);
        QVERIFY(!(rows->topLevelItem(0)->flags() & Qt::ItemIsEnabled));
    }

    void otherFilesAreLookedForWhereTheLastBackupWent()
    {
        Store store;
        // A folder under home stands for a removable drive. The manual backup is saved into it
        // under a name without an extension.
        const QString stick = store.home.file(QStringLiteral("U盘"));
        QVERIFY(QDir().mkpath(stick));
        DialogService::setSaveFileHandler(
            [&](QWidget *, const QString &, const QString &, const QString &) {
                return stick + QStringLiteral("/期末");
            });
        ScriptedMessageBox boxes;
        auto w = make(store);
        child<QAction>(w, "m_xtwh_backup")->trigger();
        // An automatic backup taken after the manual one gives the restore command a list to show.
        // The folder offered later must still be the one the manual backup went to.
        store.data().Backups.before(AutoBackup::Occasion::Compaction);

        bool listed = false;
        // The handler records whether the list dialog opened, then presses the button for choosing
        // another file.
        DialogService::setExecHandler([&listed](QDialog *d) {
            auto *list = qobject_cast<TRestoreListDialog *>(d);
            listed = list != nullptr;
            if (list)
                list->btnOther->click();
            return d->result();
        });
        QString folder;
        // Records the starting folder handed to the file dialog. Returning an empty path acts as a
        // cancel.
        DialogService::setOpenFileHandler(
            [&](QWidget *, const QString &, const QString &dir, const QString &) {
                folder = dir;
                return QString();
            });
        boxes.clear();
        child<QAction>(w, "m_xtwh_restore")->trigger();
        QVERIFY(listed);
        QCOMPARE(folder, stick);
        // A cancelled file choice ends the command without any message box.
        QCOMPARE(boxes.count(), 0);
    }

    void backupProposesADatedNameAndAddsTheExtension()
    {
        Store store;
        // At 08:00 on the fixed date, the proposed file name is built from that date with dots
        // between its parts.
        Clock::setNow([] { return QDateTime(QDate(2026, 1, 9), QTime(8, 0)); });
        QString proposal;
        QString filter;
        // Records the proposed path and filter. The handler answers with a name that has no
        // extension.
        DialogService::setSaveFileHandler(
            [&](QWidget *, const QString &, const QString &dir, const QString &f) {
                proposal = dir;
                filter = f;
                return store.home.file(QStringLiteral("期末"));
            });
        ScriptedMessageBox boxes;
        auto w = make(store);
        child<QAction>(w, "m_xtwh_backup")->trigger();
        QCOMPARE(QFileInfo(proposal).fileName(), QStringLiteral("备份2026.01.09.bkp"));
        // With no earlier backup, the proposed folder is the home folder.
        QCOMPARE(QFileInfo(proposal).absolutePath(),
                 QFileInfo(store.home.path()).absoluteFilePath());
        QCOMPARE(filter, QStringLiteral("评语库备份文件(*.bkp)"));
        QCOMPARE(boxes.texts(), QStringList(QStringLiteral("评语库备份成功！")));
        const QString written = store.home.file(QStringLiteral("期末.bkp"));
        // The written backup must be byte for byte the comment database file.
        QCOMPARE(bytesOf(written), bytesOf(store.home.file(CommentFileName)));

        // The same name again: the extension makes it an existing file, so the teacher is
        // asked; No keeps it and nothing is written.
        store.home.write(QStringLiteral("期末.bkp"), "older backup");
        boxes.clear();
        boxes.answer(MessageBox::Result::No);
        int dialogs = 0;
        // The first call returns the existing name. After the overwrite question is answered No,
        // the dialog opens again, and this second call cancels. That makes two dialogs and one
        // message box.
        DialogService::setSaveFileHandler(
            [&](QWidget *, const QString &, const QString &, const QString &) {
                return ++dialogs == 1 ? store.home.file(QStringLiteral("期末")) : QString();
            });
        child<QAction>(w, "m_xtwh_backup")->trigger();
        QCOMPARE(dialogs, 2);
        QCOMPARE(boxes.count(), 1);
        QVERIFY(boxes.last().text.startsWith(QStringLiteral("文件“")));
        // The file answered No keeps its old content.
        QCOMPARE(store.home.read(QStringLiteral("期末.bkp")), QByteArray("older backup"));

        // A dotted name ends in something other than the extension: it gets the extension
        // too; a name ending in it, in any case, is taken as typed.
        for (const auto &[typed, file] :
             {std::pair{QStringLiteral("期末.2026"), QStringLiteral("期末.2026.bkp")},
              std::pair{QStringLiteral("期中.BKP"), QStringLiteral("期中.BKP")}}) {
            boxes.clear();
            const QString chosen = store.home.file(typed);
            DialogService::setSaveFileHandler([&](QWidget *, const QString &, const QString &,
                                                  const QString &) { return chosen; });
            child<QAction>(w, "m_xtwh_backup")->trigger();
            QCOMPARE(boxes.texts(), QStringList(QStringLiteral("评语库备份成功！")));
            QCOMPARE(bytesOf(store.home.file(file)), bytesOf(store.home.file(CommentFileName)));
        }
    }

    void restoreKeepsOnlyAClassTheFileHolds_data()
    {
        // Row 1 selects a class the backup file holds. Row 2 selects a class created after the
        // backup was made.
        QTest::addColumn<int>("classId");
        QTest::addColumn<bool>("kept");
        QTest::newRow("class in the backup") << 1 << true;
        QTest::newRow("class added after the backup") << 2 << false;
    }
    void restoreKeepsOnlyAClassTheFileHolds()
    {
        QFETCH(int, classId);
        QFETCH(bool, kept);
        Store store;
        const QString backup = store.home.file(QStringLiteral("备份.bkp"));
        {
            // The backup file is written before class 2 exists. reconnect must succeed before the
            // scope ends and the window is built.
            DatabaseMaintenance maintenance(store.data().Conn);
            QString error;
            QVERIFY2(maintenance.backup(backup, &error), qPrintable(error));
            QVERIFY(maintenance.reconnect());
        }
        store.addClass(2, QStringLiteral("二(1)班"), 2024, 1, QStringLiteral("李老师"));
        store.addStudent(2, 1, QStringLiteral("张三"));
        auto w = make(store);
        const TStudentInfo chosen = selection(classId, classId == 1 ? QStringLiteral("一(1)班")
                                                                    : QStringLiteral("二(1)班"));
        // Selecting, showing and updating the commands puts the window in the state a teacher sees
        // with a student open. The title is kept so it can be compared after the restore.
        w->SetSelection(chosen);
        w->ShowCurrentStudent();
        w->UpdateNavigationCommands();
        const QString caption = w->windowTitle();

        QString title;
        DialogService::setOpenFileHandler(
            [&](QWidget *, const QString &t, const QString &, const QString &) {
                title = t;
                return backup;
            });
        ScriptedMessageBox boxes;
        boxes.answer(MessageBox::Result::Ok);
        child<QAction>(w, "m_xtwh_restore")->trigger();
        QCOMPARE(title, QStringLiteral("恢复评语库，请选择评语库文件"));
        QCOMPARE(boxes.last().text, QStringLiteral("评语库恢复成功！"));
        // For a class the file holds, the selection, title and student commands survive the
        // restore.
        if (kept) {
            QCOMPARE(context.selection->current().ClassId, classId);
            QCOMPARE(w->windowTitle(), caption);
            QVERIFY(child<QAction>(w, "m_select_student")->isEnabled());
            return;
        }
        // For a class the file lacks, the selection is cleared to zero ids, the title and tip
        // return to their no-class texts, and the editor is emptied, made read-only and left
        // unmodified. Only class selection stays enabled.
        QCOMPARE(context.selection->current().ClassId, 0);
        QCOMPARE(context.selection->current().StudentId, 0);
        QCOMPARE(w->windowTitle(), QStringLiteral("Tavorin 7.0"));
        QCOMPARE(child<QLabel>(w, "panel_tip")->text(), QStringLiteral("请选择一个班级"));
        QVERIFY(child<TRichEdit>(w, "RTFPY")->toPlainText().isEmpty());
        QVERIFY(child<TRichEdit>(w, "RTFPY")->isReadOnly());
        QVERIFY(!child<TRichEdit>(w, "RTFPY")->modified());
        for (QAction *a :
             {child<QAction>(w, "m_select_student"), child<QAction>(w, "m_select_next"),
              child<QAction>(w, "m_bjgl_addstudent"), child<QAction>(w, "m_bjgl_xsgl"),
              child<QAction>(w, "BitBtn_save"), child<QAction>(w, "Btnfontbold")})
            QVERIFY2(!a->isEnabled(), qPrintable(a->objectName()));
        QVERIFY(child<QAction>(w, "m_select_class")->isEnabled());
    }

    // What the window shows after a restore is what the restored file holds: a save then
    // writes over the restored comment only what the teacher sees and types.
    void restoreShowsTheRestoredComment()
    {
        Store store;
        const QString backup = store.home.file(QStringLiteral("备份.bkp"));
        {
            DatabaseMaintenance maintenance(store.data().Conn);
            QString error;
            QVERIFY2(maintenance.backup(backup, &error), qPrintable(error));
            QVERIFY(maintenance.reconnect());
        }
        // The teacher is changed after the backup, so the restored file and the live database
        // disagree about it.
        store.exec(QStringLiteral("update class set teacher=? where classid=1"),
                   {QStringLiteral("后来的老师")});
        auto w = make(store);
        w->SetSelection(selection(1, QStringLiteral("一(1)班")));
        w->ShowCurrentStudent();
        w->UpdateNavigationCommands();
        // Text typed over the seeded remark before any restore.
        child<TRichEdit>(w, "RTFPY")->setPlainText(QStringLiteral("written after the backup"));
        ScriptedMessageBox boxes;
        // The restored comment had formats: saving it as plain text is asked first.
        boxes.answer(MessageBox::Result::Yes);
        child<QAction>(w, "BitBtn_save")->trigger();
        QCOMPARE(boxes.last().text, QStringLiteral("保存成功！"));
        // Saving leaves the selection's Teacher as selection() built it, empty.
        QCOMPARE(context.selection->current().Teacher, QString());

        DialogService::setOpenFileHandler(
            [&](QWidget *, const QString &, const QString &, const QString &) { return backup; });
        boxes.answer(MessageBox::Result::Ok);
        child<QAction>(w, "m_xtwh_restore")->trigger();
        QCOMPARE(boxes.last().text, QStringLiteral("评语库恢复成功！"));
        // After the restore, the editor shows the backup's remark, unmodified, on the same
        // student. The selection's Teacher is now filled with the teacher recorded in the restored
        // file.
        QCOMPARE(child<TRichEdit>(w, "RTFPY")->toPlainText(), QStringLiteral("old"));
        QVERIFY(!child<TRichEdit>(w, "RTFPY")->modified());
        QCOMPARE(context.selection->current().StudentId, 1);
        QCOMPARE(context.selection->current().Teacher, QStringLiteral("王老师"));

        // Editing the restored text and saving it as plain text stores exactly the visible text,
        // followed by a CR LF pair.
        QTextCursor cursor = child<TRichEdit>(w, "RTFPY")->textCursor();
        cursor.movePosition(QTextCursor::End);
        cursor.insertText(QStringLiteral(" and more"));
        boxes.answer(MessageBox::Result::Yes);
        child<QAction>(w, "BitBtn_save")->trigger();
        QCOMPARE(boxes.last().text, QStringLiteral("保存成功！"));
        QCOMPARE(store.remark(1, 1), QByteArray("old and more\r\n"));
    }
};

QTEST_MAIN(TestMaintenanceWindow)
#include "tst_maintenancewindow.moc"
