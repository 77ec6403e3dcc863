#pragma once

#include <QDate>
#include <QString>
#include <functional>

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

// Compacts one database file in place, always after a safety copy with the extension ".old":
// the engine writes a rebuilt copy under a temporary name, which then replaces the file in one
// rename. Asks before overwriting an earlier safety copy and reports every failure itself.
bool CompactDatabaseFile(const QString &path, const QString &password);

// Compaction, backup and restore of the comment file that a connection reaches. Each command
// closes the connection for its work and connects it again afterwards; the messages are the
// teacher's only report.
class DatabaseMaintenance
{
public:
    // Given a proposed path, returns the path the teacher chose, or an empty text.
    using FileChooser = std::function<QString(const QString &proposal)>;

    explicit DatabaseMaintenance(Connection &connection);

    void Compact();
    void Backup(const FileChooser &chooseTarget);
    // True when the comment file was replaced by the chosen backup. The file it replaced is
    // kept as an automatic backup first, so the restore can be undone.
    bool Restore(const FileChooser &chooseSource);

    // "备份" + the date as yyyy.mm.dd + ".bkp".
    static QString ProposedBackupName(const QDate &today);
    // A file that opens with the key, is undamaged and holds the tables of a comment file.
    static bool IsCommentFile(const QString &path, const QString &password);
    // The restore's confirmation: what the backup holds against what the current file holds.
    static QString RestoreQuestion(const QString &source, const QString &current,
                                   const QString &password);

private:
    void Reconnect(const QString &failureMessage);
    bool KeepCurrentFile(const QString &source);

    Connection &m_connection;
    QString m_file;
    QString m_password;
};

} // namespace tav
