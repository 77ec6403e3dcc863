/*
 * Runs the teacher's side of compaction, backup and restore on the comment store: each command
 * asks its question, hands the work to a DatabaseMaintenance built on the shared connection in
 * m_data.Conn, reports the outcome in one message box and then reconnects. Compact takes an
 * automatic backup first and may compact twice when a safety copy already exists. Backup and
 * Restore disconnect before the teacher picks a file, so the store is closed while it is copied or
 * replaced. Restore checks the chosen file against the current password, asks, keeps the current
 * file as an automatic backup, and tells the backups once the file was replaced.
 */
#include "maintenancecommands.h"

#include "appdir.h"
#include "autobackup.h"
#include "clock.h"
#include "connection.h"
#include "datamodule.h"
#include "maintenance.h"
#include "messagebox.h"

#include <QCursor>
#include <QFileInfo>
#include <QGuiApplication>

namespace tav {

namespace {

// Title of every question put through Confirmed.
const QString Caption = QStringLiteral("确认");
const QString NewLine = QStringLiteral("\r\n");

// True only when OK was pressed. Cancel is the default button, so Enter declines, and the Qt
// backend also answers Cancel when an OK/Cancel box is closed or escaped.
bool Confirmed(const QString &question, MessageBox::Icon icon = MessageBox::Icon::Question)
{
    return MessageBox::show(question, Caption, icon, MessageBox::Buttons::OkCancel,
                            MessageBox::Result::Cancel) == MessageBox::Result::Ok;
}

// The work of a compaction can take a while.
class WaitCursor
{
public:
    // The override is pushed only when the application is a QGuiApplication. m_set records whether
    // it was pushed, so the destructor pops exactly what this object pushed and leaves the cursor
    // stack balanced.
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
    // A copy would pop the same override a second time.
    WaitCursor(const WaitCursor &) = delete;
    WaitCursor &operator=(const WaitCursor &) = delete;

private:
    bool m_set = false;
};

// The wait cursor lives for the duration of compact() only and is restored on return, so it is
// gone before any message box is shown.
CompactionResult CompactWaiting(DatabaseMaintenance &maintenance, EarlierSafetyCopy earlier)
{
    WaitCursor cursor;
    return maintenance.compact(earlier);
}

// A failed reconnect is only reported, not returned; the caller carries on as if it had worked.
void Reconnect(DatabaseMaintenance &maintenance, const QString &failureMessage)
{
    if (!maintenance.reconnect())
        MessageBox::show(failureMessage, QStringLiteral("错误"), MessageBox::Icon::Error);
}

// The compaction after its question; false when it did not compact, with the reason said.
bool RunCompaction(DatabaseMaintenance &maintenance)
{
    using Status = CompactionResult::Status;
    const QString failed = QStringLiteral("压缩数据库时出错，错误信息：");
    // The first try keeps an earlier safety copy. SafetyCopyExists means nothing was compacted
    // yet; the second try overwrites only after the teacher answered OK, and Cancel returns false
    // with no further message.
    CompactionResult result = CompactWaiting(maintenance, EarlierSafetyCopy::Keep);
    if (result.status == Status::SafetyCopyExists) {
        if (MessageBox::show(QStringLiteral("同名的备份文件已存在，覆盖吗？"),
                             QStringLiteral("提示"), MessageBox::Icon::Question,
                             MessageBox::Buttons::OkCancel) != MessageBox::Result::Ok)
            return false;
        result = CompactWaiting(maintenance, EarlierSafetyCopy::Overwrite);
    }
    // HeldOpen and Failed, and a second SafetyCopyExists after Overwrite, all fall through to the
    // generic message with result.reason appended.
    switch (result.status) {
    case Status::Compacted:
        return true;
    case Status::FileMissing:
        MessageBox::show(QStringLiteral("指定的文件不存在。"), QStringLiteral("错误"),
                         MessageBox::Icon::Error);
        return false;
    case Status::SafetyCopyFailed:
        MessageBox::show(QStringLiteral("执行备份操作时失败。") + result.reason,
                         QStringLiteral("备份失败"), MessageBox::Icon::Error);
        return false;
    case Status::SafetyCopyExists: // answered above
    case Status::HeldOpen:
    case Status::Failed:
        break;
    }
    MessageBox::show(failed + result.reason, QStringLiteral("错误"), MessageBox::Icon::Error);
    return false;
}

// The copy of the current file before a restore; without it the restore could not be undone,
// and the teacher decides, Cancel first.
bool KeepCurrentFile(AutoBackup &backups, const QString &source)
{
    // Every status other than Failed counts as kept. On a failure the teacher gets a warning with
    // the copy's error, and the restore goes on only on OK.
    const AutoBackup::Outcome copy = backups.beforeRestore(source);
    if (copy.status != AutoBackup::Outcome::Status::Failed)
        return true;
    return Confirmed(QStringLiteral("无法先保存当前的评语库：") + copy.error + NewLine + NewLine +
                         QStringLiteral("不保存当前的评语库，仍然恢复吗？"),
                     MessageBox::Icon::Warning);
}

} // namespace

void MaintenanceCommands::Compact()
{
    const QString question = QStringLiteral("压缩评语库吗？") + NewLine + NewLine +
                             QStringLiteral("注意：通常情况下并不需要执行此操作，") + NewLine +
                             QStringLiteral("如果你的评语库变得很大或评语库出错，") + NewLine +
                             QStringLiteral("则可执行该操作来压缩和修复。");
    if (!Confirmed(question))
        return;
    // The automatic backup is taken before the store is touched; its outcome is not checked, and
    // the compaction runs either way.
    m_data.Backups.before(AutoBackup::Occasion::Compaction);
    DatabaseMaintenance maintenance(m_data.Conn);
    // Reconnect runs after a success, a failure or a declined overwrite alike.
    if (RunCompaction(maintenance))
        MessageBox::info(QStringLiteral("评语库压缩成功！"));
    Reconnect(maintenance, QStringLiteral("评语库重新连接失败！"));
}

void MaintenanceCommands::Backup(const FileChooser &chooseTarget)
{
    DatabaseMaintenance maintenance(m_data.Conn);
    // The store is closed before the file dialog opens. The proposal is today's backup name inside
    // the application directory.
    maintenance.disconnect();
    const QString target =
        chooseTarget(AppFile(DatabaseMaintenance::ProposedBackupName(Clock::now().date())));
    // An empty target means the teacher cancelled: no message, only the reconnect.
    if (!target.isEmpty()) {
        QString error;
        if (maintenance.backup(target, &error))
            MessageBox::info(QStringLiteral("评语库备份成功！"));
        else
            MessageBox::error(QStringLiteral("备份失败！") + NewLine + error);
    }
    Reconnect(maintenance, QStringLiteral("无法连接评语库！"));
}

bool MaintenanceCommands::Restore(const FileChooser &chooseSource)
{
    DatabaseMaintenance maintenance(m_data.Conn);
    maintenance.disconnect();
    const QString source = chooseSource(AppDir());
    if (source.isEmpty())
        return false;
    bool replaced = false;
    // The chosen file must open with the current store's password; anything else is rejected
    // before any question.
    if (!DatabaseMaintenance::IsCommentFile(source, maintenance.password())) {
        MessageBox::error(QStringLiteral("该文件不是一个有效的评语库备份！"));
    } else if (Confirmed(RestoreQuestion(source, maintenance.file(), maintenance.password())) &&
               KeepCurrentFile(m_data.Backups, source)) {
        QString error;
        replaced = maintenance.restore(source, &error);
        if (replaced) {
            // The file differs from every backup now, whatever this run saved.
            m_data.Backups.fileReplaced();
            MessageBox::info(QStringLiteral("评语库恢复成功！"));
        } else {
            MessageBox::error(QStringLiteral("评语库恢复失败！") + NewLine + error);
        }
    }
    Reconnect(maintenance, QStringLiteral("无法打开评语库，请重新尝试恢复评语库！"));
    // True only when maintenance.restore reported success.
    return replaced;
}

QString MaintenanceCommands::RestoreQuestion(const QString &source, const QString &current,
                                             const QString &password)
{
    // A chained arg() fills the lowest remaining placeholder, so label and time take %1 and %2,
    // and the three counts take %3 to %5; counts of 3, 120 and 240 give "…：3 个班级，120 名学生，240 份评语".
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
    // The comparison needs both counts; when either file cannot be read, it is left out and only
    // the plain question and the closing note remain.
    if (from && now) {
        text += NewLine + NewLine + QStringLiteral("当前的评语库将被备份替换：") + NewLine +
                line(QStringLiteral("备份"), AutoBackup::TimeOfBackup(source), *from) + NewLine +
                line(QStringLiteral("当前"), QFileInfo(current).lastModified(), *now);
    }
    // Appended in every case, before the copy of the current file has been tried.
    text += NewLine + NewLine +
            QStringLiteral("恢复前，当前的评语库会先保存为一份自动备份，需要时可以再恢复它。");
    return text;
}

} // namespace tav
