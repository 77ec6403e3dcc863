#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>
#include <optional>

namespace tav {

class Connection;

// What a comment file holds, as the restore confirmation and the backup list show it.
struct StoreCounts
{
    int classes = 0;
    int students = 0;
    int comments = 0;
};

// Counts the classes, students and stored comments of a comment file without changing it;
// nothing when the file does not open as one with the key.
std::optional<StoreCounts> ReadStoreCounts(const QString &path, const QString &password);
// The same on an open connection; errors reach the caller.
StoreCounts CountStore(Connection &connection);

// One automatic backup in a folder.
struct BackupEntry
{
    QString path;
    QDateTime written; // from its name
    qint64 size = 0;
    // What it holds, as counted while it was written; nothing for a file the folder's record
    // does not know at this size (copied in by hand): it is then read from the file.
    std::optional<StoreCounts> counts;
};

// Names, lists and thins out the automatic backups of one folder. The folder holds nothing
// else of the program's, so every file named like a backup is one.
class BackupFolder
{
public:
    // How many of the newest backups are always kept, and for how many months (this one
    // included) the newest backup of each month is kept as well.
    static constexpr int KeepNewest = 10;
    static constexpr int KeepMonths = 12;

    explicit BackupFolder(const QString &dir) : m_dir(dir) {}
    QString dir() const { return m_dir; }

    // "自动备份" + the time as yyyy.mm.dd-hhmmss + ".bkp"; a second backup within the same
    // second gets "-2", "-3", ... before the extension.
    static QString NameFor(const QDateTime &when, int sequence = 1);
    // The time in a backup's name; nothing for any other name.
    static std::optional<QDateTime> TimeOf(const QString &fileName);
    // Of the backups given, the ones to remove at the time now: all but the KeepNewest newest
    // and the newest of each of the last KeepMonths months.
    static QStringList Surplus(const QVector<BackupEntry> &backups, const QDateTime &now);

    // The folder's record of what each backup holds.
    static inline const QString RecordName = QStringLiteral("备份内容.ini");

    // Newest first.
    QVector<BackupEntry> list() const;
    // Notes what the backup at path holds, so a list need not open every file.
    void remember(const QString &path, const StoreCounts &counts) const;
    // A free name for a backup written at when.
    QString pathFor(const QDateTime &when) const;
    // Removes the surplus backups, except keep, and what an interrupted copy left behind.
    void prune(const QDateTime &now, const QString &keep = QString()) const;

private:
    QString m_dir;
};

// Automatic backups of py.dat: before the commands that replace or delete much at once, and at
// a normal exit when something was saved. They go into the folder "自动备份" of the data
// directory and, when the teacher named one, into a second folder (a USB stick, a synced
// folder). A failing backup never stops the command or the exit: it is reported once through
// the reporter and kept as a note for the next start.
class AutoBackup
{
public:
    enum class Occasion
    {
        Exit,
        Restore,
        ClassDeletion,
        ClassUpgrade,
        Compaction,
        Replace,
        Import
    };

    struct Outcome
    {
        enum class Status
        {
            Written,
            Skipped, // switched off, nothing to keep, or the last one is less than a minute old
            Failed
        };
        Status status = Status::Skipped;
        QString path;  // the backup written in the data directory
        QString error; // the system's reason for a failure
    };

    using Reporter = std::function<void(const QString &text)>;

    static inline const QString FolderName = QStringLiteral("自动备份");
    // Backups closer together than this are not taken, except the copy before a restore.
    static constexpr int MinimumSpacingSecs = 60;

    // Backups of the comment store open on store; the copy is taken from the file itself.
    explicit AutoBackup(Connection &store);
    AutoBackup(const AutoBackup &) = delete;
    AutoBackup &operator=(const AutoBackup &) = delete;

    // The settings of the options dialog.
    void configure(bool enabled, const QString &extraFolder);
    bool enabled() const;
    QString extraFolder() const;
    // Where the window says what happened; tests record it.
    void setReporter(Reporter reporter);

    // The folder of the automatic backups in the data directory.
    static QString folder();
    static QVector<BackupEntry> list();
    // When a backup was taken: the time in an automatic backup's name, the file's own time for
    // any other file.
    static QDateTime TimeOfBackup(const QString &path);

    // The one call before a command that replaces or deletes much at once.
    Outcome before(Occasion occasion);
    // A normal exit ends: a backup when anything was saved since the last one.
    Outcome atExit();
    // The copy of py.dat taken before a restore replaces it with source, so the restore can be
    // undone. It is taken even with automatic backups switched off and within the minute; when
    // nothing changed since this run's last backup, that one is the copy (its path is given).
    // The source is not thinned out by this backup.
    Outcome beforeRestore(const QString &source);
    // py.dat was replaced as a whole: it differs from every backup.
    void fileReplaced();

    // A failure that no window could show (at the exit), for the next start; empty when none.
    // Reading it forgets it.
    static QString takeNoteFromLastRun();

    // Forgets the changes seen: as if the program had just started on the file.
    void resetSession();

private:
    Outcome take(Occasion occasion, bool force, const QString &keep);
    qint64 changesSoFar() const;
    bool changedSinceBackup() const;

    Connection &m_store;
    bool m_enabled = true;
    QString m_extraFolder;
    Reporter m_reporter;
    // The store's changes when the last backup of this run was taken.
    qint64 m_changesAtBackup = 0;
    bool m_backedUp = false;
    bool m_replaced = false;
    QString m_lastPath;
};

} // namespace tav
