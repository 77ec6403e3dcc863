#include "maintenance.h"

#include "appdir.h"
#include "autobackup.h"
#include "clock.h"
#include "connection.h"
#include "messagebox.h"
#include "safefile.h"

#include <QCursor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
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

class WaitCursor
{
public:
    WaitCursor()
    {
        // Without a GUI (a command-line driver) there is no cursor to change.
        if (qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
            QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
            m_set = true;
        }
    }
    ~WaitCursor()
    {
        if (m_set)
            QGuiApplication::restoreOverrideCursor();
    }
    WaitCursor(const WaitCursor &) = delete;
    WaitCursor &operator=(const WaitCursor &) = delete;

private:
    bool m_set = false;
};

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

bool CompactDatabaseFile(const QString &path, const QString &password)
{
    const QFileInfo info(path);
    if (!info.exists()) {
        MessageBox::show(QStringLiteral("指定的文件不存在。"), QStringLiteral("错误"),
                         MessageBox::Icon::Error);
        return false;
    }
    // Replacing a file another program still has open would leave its writes in a file nobody
    // reads again: nothing is touched.
    if (IsHeldOpenElsewhere(path)) {
        MessageBox::show(QStringLiteral("压缩数据库时出错，错误信息：") + HeldOpenMessage,
                         QStringLiteral("错误"), MessageBox::Icon::Error);
        return false;
    }
    const QString safetyCopy =
        info.dir().filePath(info.completeBaseName() + QStringLiteral(".old"));
    if (QFileInfo::exists(safetyCopy) &&
        MessageBox::show(QStringLiteral("同名的备份文件已存在，覆盖吗？"), QStringLiteral("提示"),
                         MessageBox::Icon::Question,
                         MessageBox::Buttons::OkCancel) != MessageBox::Result::Ok) {
        return false;
    }
    QString error;
    if (!CopyDatabaseFile(path, safetyCopy, password, &error)) {
        MessageBox::show(QStringLiteral("执行备份操作时失败。") + error, QStringLiteral("备份失败"),
                         MessageBox::Icon::Error);
        return false;
    }

    WaitCursor cursor;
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
        MessageBox::show(QStringLiteral("压缩数据库时出错，错误信息：") + e.message(),
                         QStringLiteral("错误"), MessageBox::Icon::Error);
        return false;
    }
    return true;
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

void DatabaseMaintenance::Reconnect(const QString &failureMessage)
{
    try {
        m_connection.open();
    } catch (const DbError &) {
        MessageBox::show(failureMessage, QStringLiteral("错误"), MessageBox::Icon::Error);
    }
}

void DatabaseMaintenance::Compact()
{
    const QString question =
        QStringLiteral("压缩评语库吗？") + QStringLiteral("\r\n\r\n") +
        QStringLiteral("注意：通常情况下并不需要执行此操作，") + QStringLiteral("\r\n") +
        QStringLiteral("如果你的评语库变得很大或评语库出错，") + QStringLiteral("\r\n") +
        QStringLiteral("则可执行该操作来压缩和修复。");
    if (MessageBox::show(question, QStringLiteral("确认"), MessageBox::Icon::Question,
                         MessageBox::Buttons::OkCancel,
                         MessageBox::Result::Cancel) != MessageBox::Result::Ok) {
        return;
    }
    AutoBackup::before(AutoBackup::Occasion::Compaction);
    m_connection.close();
    if (CompactDatabaseFile(m_file, m_password))
        MessageBox::info(QStringLiteral("评语库压缩成功！"));
    Reconnect(QStringLiteral("评语库重新连接失败！"));
}

void DatabaseMaintenance::Backup(const FileChooser &chooseTarget)
{
    m_connection.close();
    const QString target = chooseTarget(AppFile(ProposedBackupName(Clock::now().date())));
    if (!target.isEmpty()) {
        QString error;
        if (CopyDatabaseFile(m_file, target, m_password, &error))
            MessageBox::info(QStringLiteral("评语库备份成功！"));
        else
            MessageBox::error(QStringLiteral("备份失败！") + QStringLiteral("\r\n") + error);
    }
    Reconnect(QStringLiteral("无法连接评语库！"));
}

bool DatabaseMaintenance::Restore(const FileChooser &chooseSource)
{
    m_connection.close();
    const QString source = chooseSource(AppDir());
    if (source.isEmpty())
        return false;
    bool replaced = false;
    if (!IsCommentFile(source, m_password)) {
        MessageBox::error(QStringLiteral("该文件不是一个有效的评语库备份！"));
    } else if (MessageBox::show(RestoreQuestion(source, m_file, m_password), QStringLiteral("确认"),
                                MessageBox::Icon::Question, MessageBox::Buttons::OkCancel,
                                MessageBox::Result::Cancel) == MessageBox::Result::Ok &&
               KeepCurrentFile(source)) {
        QString error;
        replaced = ReplaceCommentFile(m_file, m_password, source, &error);
        if (replaced) {
            AutoBackup::fileReplaced();
            MessageBox::info(QStringLiteral("评语库恢复成功！"));
        } else {
            MessageBox::error(QStringLiteral("评语库恢复失败！") + QStringLiteral("\r\n") + error);
        }
    }
    Reconnect(QStringLiteral("无法打开评语库，请重新尝试恢复评语库！"));
    return replaced;
}

bool DatabaseMaintenance::KeepCurrentFile(const QString &source)
{
    const AutoBackup::Outcome copy = AutoBackup::beforeRestore(source);
    if (copy.status != AutoBackup::Outcome::Status::Failed)
        return true;
    // Without the copy the restore could not be undone: the teacher decides, Cancel first.
    return MessageBox::show(
               QStringLiteral("无法先保存当前的评语库：") + copy.error +
                   QStringLiteral("\r\n\r\n") + QStringLiteral("不保存当前的评语库，仍然恢复吗？"),
               QStringLiteral("确认"), MessageBox::Icon::Warning, MessageBox::Buttons::OkCancel,
               MessageBox::Result::Cancel) == MessageBox::Result::Ok;
}

QString DatabaseMaintenance::RestoreQuestion(const QString &source, const QString &current,
                                             const QString &password)
{
    auto line = [](const QString &label, const QDateTime &when, const StoreCounts &counts) {
        return QStringLiteral("%1（%2）：%3 个班级，%4 名学生，%5 份评语")
            .arg(label, when.toString(QStringLiteral("yyyy-MM-dd hh:mm")))
            .arg(counts.classes)
            .arg(counts.students)
            .arg(counts.comments);
    };
    QString text = QStringLiteral("确信要恢复评语库吗？");
    const std::optional<StoreCounts> from = ReadStoreCounts(source, password);
    const std::optional<StoreCounts> now = ReadStoreCounts(current, password);
    if (from && now) {
        text += QStringLiteral("\r\n\r\n") + QStringLiteral("当前的评语库将被备份替换：") +
                QStringLiteral("\r\n") +
                line(QStringLiteral("备份"), AutoBackup::TimeOfBackup(source), *from) +
                QStringLiteral("\r\n") +
                line(QStringLiteral("当前"), QFileInfo(current).lastModified(), *now);
    }
    text += QStringLiteral("\r\n\r\n") +
            QStringLiteral("恢复前，当前的评语库会先保存为一份自动备份，需要时可以再恢复它。");
    return text;
}

} // namespace tav
