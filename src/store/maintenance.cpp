#include "maintenance.h"

#include "autobackup.h"
#include "connection.h"
#include "safefile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace tav {

namespace {

// The compacted copy is written under this name in the directory of the file.
const QString CompactionTempName = QStringLiteral("02C4ECA0-2592-11D4-92A9-00C026A300DF.tmp");

QString SystemError()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

bool SyncToDisk(const QString &path, QString *error)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0 || ::fsync(fd) != 0) {
        *error = SystemError();
        if (fd >= 0)
            ::close(fd);
        return false;
    }
    ::close(fd);
    return true;
}

// rename(2) replaces an existing target in one step; Qt's rename refuses to.
bool RenameOver(const QString &from, const QString &to, QString *error)
{
    if (std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0) {
        *error = SystemError();
        return false;
    }
    // The new directory entry reaches the disk as well; a failure here changes nothing.
    QString ignored;
    SyncToDisk(QFileInfo(to).absolutePath(), &ignored);
    return true;
}

void RemoveWithJournal(const QString &path)
{
    QFile::remove(path);
    QFile::remove(path + QStringLiteral("-journal"));
}

const QString HeldOpenMessage = QStringLiteral("评语库正被另一个程序使用，请先关闭该程序。");

} // namespace

bool CopyDatabaseFile(const QString &from, const QString &to, const QString &password,
                      QString *error, StoreCounts *counts)
{
    // A journal left by a crash is rolled back first. A file the engine cannot read is still
    // copied as it stands.
    Connection reader;
    try {
        reader.setConnectionString(BuildConnectionString(from, password));
        // A read transaction: a read-only file is copied under the same lock.
        reader.executeScript(QStringLiteral("BEGIN; SELECT count(*) FROM sqlite_master;"));
        if (counts)
            *counts = CountStore(reader);
    } catch (const DbError &) {
        reader.close();
    }
    return CopyFileAtomically(from, to, error);
}

bool ReplaceCommentFile(const QString &file, const QString &password, const QString &source,
                        QString *error)
{
    if (IsHeldOpenElsewhere(file)) {
        *error = HeldOpenMessage;
        return false;
    }
    // A journal beside the file belongs to its present content: the engine settles it, or it
    // is dropped, so that it is never replayed into the content that replaces the file.
    try {
        Connection current;
        current.setConnectionString(BuildConnectionString(file, password));
        current.open();
    } catch (const DbError &) {
    }
    QFile::remove(file + QStringLiteral("-journal"));
    return CopyFileAtomically(source, file, error);
}

bool CopyFileAtomically(const QString &from, const QString &to, QString *error)
{
    return CopyFileSafely(from, to, error);
}

bool IsHeldOpenElsewhere(const QString &path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    // A write lease is granted only while no other descriptor refers to the file; it is given
    // back at once.
    const bool busy = ::fcntl(fd, F_SETLEASE, F_WRLCK) != 0 && errno == EAGAIN;
    if (!busy)
        ::fcntl(fd, F_SETLEASE, F_UNLCK);
    ::close(fd);
    return busy;
}

CompactionResult CompactDatabaseFile(const QString &path, const QString &password,
                                     EarlierSafetyCopy earlier)
{
    using Status = CompactionResult::Status;
    const QFileInfo info(path);
    if (!info.exists())
        return {Status::FileMissing, QString()};
    // Replacing a file another program still has open would leave its writes in a file nobody
    // reads again: nothing is touched.
    if (IsHeldOpenElsewhere(path))
        return {Status::HeldOpen, HeldOpenMessage};
    const QString safetyCopy =
        info.dir().filePath(info.completeBaseName() + QStringLiteral(".old"));
    if (QFileInfo::exists(safetyCopy) && earlier == EarlierSafetyCopy::Keep)
        return {Status::SafetyCopyExists, QString()};
    QString error;
    if (!CopyDatabaseFile(path, safetyCopy, password, &error))
        return {Status::SafetyCopyFailed, error};

    const QString temp = info.dir().filePath(CompactionTempName);
    try {
        // What an interrupted compaction left behind.
        RemoveWithJournal(temp);
        {
            Connection source;
            source.setConnectionString(BuildConnectionString(path, password));
            source.exportCopy(temp);
        }
        // The file itself changes only in this last step, all at once.
        if (!SyncToDisk(temp, &error) || !RenameOver(temp, path, &error))
            throw DbError(error);
    } catch (const DbError &e) {
        RemoveWithJournal(temp);
        return {Status::Failed, e.message()};
    }
    return {Status::Compacted, QString()};
}

// ---------------------------------------------------------------- DatabaseMaintenance

DatabaseMaintenance::DatabaseMaintenance(Connection &connection) : m_connection(connection)
{
    const ConnectionParams params = ParseConnectionString(connection.connectionString());
    m_file = params.dataSource;
    m_password = params.password;
}

QString DatabaseMaintenance::ProposedBackupName(const QDate &today)
{
    return QStringLiteral("备份") + today.toString(QStringLiteral("yyyy.MM.dd")) +
           QStringLiteral(".bkp");
}

bool DatabaseMaintenance::IsCommentFile(const QString &path, const QString &password)
{
    try {
        Connection file;
        file.setConnectionString(ComposeConnectionString({ProviderName, path, true, password}));
        Query query(&file);
        query.setSql(QStringLiteral("select name from sqlite_master where type='table' and "
                                    "name in ('class','student','remark')"));
        query.open();
        if (query.recordCount() != 3)
            return false;
        // A cut-off or damaged copy opens too; its pages do not all check out.
        query.setSql(QStringLiteral("PRAGMA quick_check"));
        query.open();
        // The verdict's column name differs between engine versions.
        return query.recordCount() == 1 &&
               query.fieldByName(query.fieldNames().value(0)).asString() == QLatin1String("ok");
    } catch (const DbError &) {
        return false;
    }
}

void DatabaseMaintenance::disconnect()
{
    m_connection.close();
}

bool DatabaseMaintenance::reconnect()
{
    try {
        m_connection.open();
        return true;
    } catch (const DbError &) {
        return false;
    }
}

CompactionResult DatabaseMaintenance::compact(EarlierSafetyCopy earlier)
{
    m_connection.close();
    return CompactDatabaseFile(m_file, m_password, earlier);
}

bool DatabaseMaintenance::backup(const QString &target, QString *error)
{
    m_connection.close();
    return CopyDatabaseFile(m_file, target, m_password, error);
}

bool DatabaseMaintenance::restore(const QString &source, QString *error)
{
    m_connection.close();
    return ReplaceCommentFile(m_file, m_password, source, error);
}

} // namespace tav
