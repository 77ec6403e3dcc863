#pragma once

#include <QDate>
#include <QString>

namespace tav {

class Connection;
struct StoreCounts;

// Copies a file to a temporary name beside the target, syncs it to disk and renames it over the
// target, so that the target always holds either its old or its whole new content. On failure
// the target is untouched, the temporary file removed and *error holds the system's reason.
bool CopyFileAtomically(const QString &from, const QString &to, QString *error);

// A byte copy of a database file taken while the engine holds it under a shared lock, so that
// no writer commits while the bytes are read; written as CopyFileAtomically writes. With
// counts, what the copied bytes hold is counted under the same lock.
bool CopyDatabaseFile(const QString &from, const QString &to, const QString &password,
                      QString *error, StoreCounts *counts = nullptr);

// Replaces the comment file with a byte copy of source, all at once; a journal left beside
// the file is settled first. Refused while another program holds the file open.
bool ReplaceCommentFile(const QString &file, const QString &password, const QString &source,
                        QString *error);

// True when another open file (of this or another process) refers to path: replacing the file
// then would leave that program writing into a file nobody reads again. False where the file
// system cannot tell.
bool IsHeldOpenElsewhere(const QString &path);

// What a compaction came to. The reason is the system's or the engine's text.
struct CompactionResult
{
    enum class Status
    {
        Compacted,
        FileMissing,
        HeldOpen,         // another program has the file open: nothing was touched
        SafetyCopyExists, // an earlier safety copy was to be kept: nothing was touched
        SafetyCopyFailed,
        Failed
    };
    Status status = Status::Failed;
    QString reason;
};

// An earlier safety copy of the file being compacted: kept (the compaction stops before any
// work) or overwritten.
enum class EarlierSafetyCopy
{
    Keep,
    Overwrite
};

// Compacts one database file in place, always after a safety copy with the extension ".old":
// the engine writes a rebuilt copy under a temporary name, which then replaces the file in one
// rename. On any failure the file is as it was.
CompactionResult CompactDatabaseFile(const QString &path, const QString &password,
                                     EarlierSafetyCopy earlier);

// Compaction, backup and restore of the comment file that a connection reaches. Each command
// closes the connection for its work; reconnect() connects it again afterwards. Nothing here
// asks or tells the teacher anything: the window that runs the commands does.
class DatabaseMaintenance
{
public:
    explicit DatabaseMaintenance(Connection &connection);

    QString file() const { return m_file; }
    QString password() const { return m_password; }

    CompactionResult compact(EarlierSafetyCopy earlier);
    // A byte copy of the file at target; false with the system's reason on failure.
    bool backup(const QString &target, QString *error);
    // Replaces the comment file with source, which IsCommentFile accepted. False with the
    // reason when the file could not be replaced; it is then as it was.
    bool restore(const QString &source, QString *error);
    // Closes the connection, for a command that decides before it works.
    void disconnect();
    // False when the file cannot be opened again.
    bool reconnect();

    // "备份" + the date as yyyy.mm.dd + ".bkp".
    static QString ProposedBackupName(const QDate &today);
    // A file that opens with the key, is undamaged and holds the tables of a comment file.
    static bool IsCommentFile(const QString &path, const QString &password);

private:
    Connection &m_connection;
    QString m_file;
    QString m_password;
};

} // namespace tav
