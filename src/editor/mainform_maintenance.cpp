// Looking after py.dat (compaction, backup, restore) and the About box, as the main window opens
// them; the work itself belongs to the store and the About box.
#include "aboutform.h"
#include "appcontext.h"
#include "autobackup.h"
#include "datamodule.h"
#include "dialogservice.h"
#include "lastselection.h"
#include "mainform.h"
#include "maintenancecommands.h"
#include "restorelistdialog.h"
#include "settings.h"

#include <QAction>
#include <QFileInfo>
#include <QLabel>

namespace tav {

void Tmainform::ConnectMaintenance()
{
    connect(m_xtwh_compactdatabase, &QAction::triggered, this,
            &Tmainform::m_xtwh_compactdatabaseClick);
    connect(m_xtwh_backup, &QAction::triggered, this, &Tmainform::m_xtwh_backupClick);
    connect(m_xtwh_restore, &QAction::triggered, this, &Tmainform::m_xtwh_restoreClick);
    connect(m_help_about, &QAction::triggered, this, &Tmainform::m_help_aboutClick);
    connect(BtnAbout, &QAction::triggered, this, &Tmainform::m_help_aboutClick);
    ApplyBackupSettings();
    m_data.Backups.setReporter([this](const QString &text) { ShowHintInStatusBar(text); });
}

void Tmainform::ApplyBackupSettings()
{
    m_data.Backups.configure(m_context.options.AutoBackup != 0, m_context.options.AutoBackupFolder);
}

void Tmainform::ShowNoteFromLastRun()
{
    const QString note = AutoBackup::takeNoteFromLastRun();
    if (!note.isEmpty())
        ShowHintInStatusBar(note);
}

void Tmainform::m_xtwh_compactdatabaseClick()
{
    MaintenanceCommands(m_data).Compact();
}

void Tmainform::m_xtwh_backupClick()
{
    MaintenanceCommands(m_data).Backup([this](const QString &proposal) {
        const QString chosen = DialogService::getSaveFileName(
            this, QStringLiteral("评语库备份"), proposal, QStringLiteral("评语库备份文件(*.bkp)"),
            QStringLiteral(".bkp"));
        if (!chosen.isEmpty())
            m_context.options.LastBackupFolder = QFileInfo(chosen).absolutePath();
        return chosen;
    });
}

void Tmainform::m_xtwh_restoreClick()
{
    const bool replaced = MaintenanceCommands(m_data).Restore([this](const QString &dir) {
        // The automatic backups first; any other file from where the last backup went.
        const QVector<BackupEntry> backups = AutoBackup::list();
        if (!backups.isEmpty()) {
            TRestoreListDialog list(
                backups, ParseConnectionString(m_data.Conn.connectionString()).password, this);
            DialogService::exec(&list);
            if (list.choice() != TRestoreListDialog::OtherFile)
                return list.chosenPath();
        }
        const QString last = m_context.options.LastBackupFolder;
        return DialogService::getOpenFileName(
            this, QStringLiteral("恢复评语库，请选择评语库文件"),
            !last.isEmpty() && QFileInfo(last).isDir() ? last : dir,
            QStringLiteral("评语库备份文件(*.bkp);;所有文件(*.*)"));
    });
    if (replaced)
        ReloadAfterRestore();
}

void Tmainform::ReloadAfterRestore()
{
    if (!IsClassSelected(CurrentSelection()))
        return;
    // What the window shows came from the file that is gone: the class and student are read
    // again from the restored one, so that a save never writes the old text over it.
    TStudentInfo restored;
    bool found = false;
    try {
        Query query(&m_data.Conn);
        found = TLastSelection::Read(query, CurrentSelection().ClassId,
                                     CurrentSelection().StudentId, restored);
    } catch (const DbError &) {
        // A file that cannot be read holds no class to show.
    }
    if (!found || !EnterClass(restored))
        EnterNoClassState();
    RecountSentenceUse();
}

void Tmainform::EnterNoClassState()
{
    CommitSelection(TStudentInfo());
    setWindowTitle(m_context.general.ProductCaption);
    panel_tip->setStyleSheet(QString());
    panel_tip->setPalette(QPalette());
    panel_tip->setText(QStringLiteral("请选择一个班级"));
    RTFPY->clear();
    RTFPY->setModified(false);
    m_panels->ClearEarlierComments();
    UpdateNavigationCommands();
    UpdateEditToolbar(false);
}

void Tmainform::m_help_aboutClick()
{
    RunAboutDialog(this, m_context.theme);
}

} // namespace tav
