// The class and student dialogs, the class list and comment imports, and looking after py.dat,
// as the main window opens them, and what it does afterwards.
#include "managementcommands.h"

#include "addclassdialog.h"
#include "addstudentdialog.h"
#include "appcontext.h"
#include "autobackup.h"
#include "classlistimportdialog.h"
#include "classmaintenancedialog.h"
#include "commentimportdialog.h"
#include "datamodule.h"
#include "dialogservice.h"
#include "lastselection.h"
#include "maintenancecommands.h"
#include "messagebox.h"
#include "restorelistdialog.h"
#include "settings.h"
#include "studentinfodialog.h"
#include "studentremoval.h"
#include "tablesource.h"
#include "upgradewizard.h"

#include <QAction>
#include <QFileInfo>
#include <algorithm>
#include <exception>

namespace tav {

// CreateItems must run before ConnectItems, because the connections are made to the QAction
// pointers it fills in, and those are null until then. The backup reporter is installed last and
// captures this; the destructor clears it again, so no backup message is sent to this object once
// it is gone.
ManagementCommands::ManagementCommands(AppContext &context, QWidget *window, Host host)
    : QObject(window), m_context(context), m_data(*context.data), m_window(window),
      m_host(std::move(host))
{
    CreateItems();
    ConnectItems();
    // AutoBackup is an integer option, and any nonzero value switches the automatic backup on; the
    // folder is passed along unchanged.
    ApplyBackupSettings();
    // Each message from the automatic backup goes to the window's status hint through the host.
    m_data.Backups.setReporter([this](const QString &text) { m_host.showHint(text); });
}

ManagementCommands::~ManagementCommands()
{
    // What the automatic backups say has no window to go to any more.
    m_data.Backups.setReporter(nullptr);
}

// Menu items and toolbar buttons are separate QActions. Each pair (addStudent/addButton,
// deleteStudent/deleteButton, studentInfo/studentInfoButton) is connected to one handler in
// ConnectItems and switched together in updateCommands.
void ManagementCommands::CreateItems()
{
    m_items.addStudent = MakeAction(this, QStringLiteral("m_bjgl_addstudent"),
                                    QStringLiteral("添加一名学生(&A)"), {}, "add");
    m_items.deleteStudent = MakeAction(this, QStringLiteral("m_bjgl_deletestudent"),
                                       QStringLiteral("删除当前学生(&D)"), {}, "delete");
    m_items.studentInfo =
        MakeAction(this, QStringLiteral("m_bjgl_xsgl"), QStringLiteral("学生信息管理"), {}, "xsgl");
    m_items.addClass = MakeAction(this, QStringLiteral("m_bjgl_add"),
                                  QStringLiteral("添加班级(&N)"), {}, "addclass");
    m_items.editClasses =
        MakeAction(this, QStringLiteral("m_bjgl_delete"), QStringLiteral("班级信息维护"));
    m_items.upgrade = MakeAction(this, QStringLiteral("m_bjgl_upgrade"),
                                 QStringLiteral("班级升级向导"), {}, "upgrade");
    m_items.importStudents = MakeAction(
        this, QStringLiteral("m_bjgl_importstudents"), QStringLiteral("导入学生名单(&I)..."),
        QStringLiteral("从 Excel、WPS 表格、CSV 文件或剪贴板导入学生"));
    m_items.importComments = MakeAction(this, QStringLiteral("m_bjgl_importcomments"),
                                        QStringLiteral("从表格导入评语(&M)..."),
                                        QStringLiteral("把表格中的评语存为本班学生的评语"));

    // The button actions carry a tooltip text of their own, which the menu items above leave
    // empty.
    m_items.addButton = MakeAction(this, QStringLiteral("Btnadd"), QStringLiteral("添加"),
                                   QStringLiteral("添加学生"), "add");
    m_items.deleteButton = MakeAction(this, QStringLiteral("Btndelete"), QStringLiteral("删除"),
                                      QStringLiteral("删除当前学生"), "delete");
    m_items.studentInfoButton =
        MakeAction(this, QStringLiteral("Btnxsgl"), QStringLiteral("学生管理"),
                   QStringLiteral("学生管理"), "xsgl");

    // updateCommands never touches compact, backup or restore, so this class leaves them enabled
    // from creation on.
    m_items.compact = MakeAction(this, QStringLiteral("m_xtwh_compactdatabase"),
                                 QStringLiteral("评语库压缩"), {}, "compact");
    m_items.backup = MakeAction(this, QStringLiteral("m_xtwh_backup"), QStringLiteral("评语库备份"),
                                {}, "backup");
    m_items.restore = MakeAction(this, QStringLiteral("m_xtwh_restore"),
                                 QStringLiteral("评语库恢复"), {}, "restore");

    // No class yet: nothing to add a student to.
    for (QAction *a : {m_items.addStudent, m_items.deleteStudent, m_items.importStudents,
                       m_items.importComments, m_items.addButton, m_items.deleteButton})
        a->setEnabled(false);
}

void ManagementCommands::ConnectItems()
{
    // The handler is a pointer to a member function taking no arguments. The bool that
    // QAction::triggered carries is dropped by the connection.
    const auto run = [this](std::initializer_list<QAction *> actions,
                            void (ManagementCommands::*handler)()) {
        for (QAction *a : actions)
            connect(a, &QAction::triggered, this, handler);
    };
    run({m_items.addClass}, &ManagementCommands::m_bjgl_addClick);
    run({m_items.editClasses}, &ManagementCommands::m_bjgl_deleteClick);
    run({m_items.addStudent, m_items.addButton}, &ManagementCommands::m_bjgl_addstudentClick);
    run({m_items.deleteStudent, m_items.deleteButton},
        &ManagementCommands::m_bjgl_deletestudentClick);
    run({m_items.studentInfo, m_items.studentInfoButton}, &ManagementCommands::m_bjgl_xsglClick);
    run({m_items.upgrade}, &ManagementCommands::m_bjgl_upgradeClick);
    run({m_items.importStudents}, &ManagementCommands::m_bjgl_importstudentsClick);
    run({m_items.importComments}, &ManagementCommands::m_bjgl_importcommentsClick);
    run({m_items.compact}, &ManagementCommands::m_xtwh_compactdatabaseClick);
    run({m_items.backup}, &ManagementCommands::m_xtwh_backupClick);
    run({m_items.restore}, &ManagementCommands::m_xtwh_restoreClick);
}

// The selection is read again on every call, so after a dialog has changed it the handlers see the
// new class and student.
const TStudentInfo &ManagementCommands::Current() const
{
    return m_context.selection->current();
}

// CommandState is worked out elsewhere and passed in. Deleting needs at least one student. For
// example, a selected class with 0 students enables add and both imports but disables both delete
// actions.
void ManagementCommands::updateCommands(const CommandState &state)
{
    SetEnabled({m_items.studentInfo, m_items.studentInfoButton}, state.classSelected);
    SetEnabled(
        {m_items.addStudent, m_items.addButton, m_items.importStudents, m_items.importComments},
        state.classSelected);
    SetEnabled({m_items.deleteStudent, m_items.deleteButton},
               state.classSelected && state.studentCount > 0);
}

// AddedClassId() greater than 0 means the dialog stored a class. When a class was already current,
// the window keeps it and only the commands are refreshed.
void ManagementCommands::m_bjgl_addClick()
{
    TForm_bjgl_tjbj dialog(m_data, m_context.theme, m_window);
    DialogService::exec(&dialog);
    // The first class of a new store, or one added while none was chosen, is the one to fill.
    if (dialog.AddedClassId() > 0 && !IsClassSelected(Current())) {
        // StudentId -1 marks "no student", so enterClass picks the class's first student itself,
        // or shows an empty class.
        TStudentInfo added;
        added.ClassId = dialog.AddedClassId();
        added.ClassName = dialog.AddedClass().ClassName;
        added.ClassYear = dialog.AddedClass().ClassYear;
        added.Term = dialog.AddedClass().Term;
        added.Teacher = dialog.AddedClass().Teacher;
        added.StudentId = -1;
        m_host.enterClass(added);
        return;
    }
    // Reached when the dialog added nothing or a class was already current; a new class can still
    // change what the class commands allow.
    m_host.updateAllCommands();
}

void ManagementCommands::m_bjgl_deleteClick()
{
    // A renamed current class shows its new name at once: the caption follows the selection.
    TForm_bjgl_delete_edit dialog(m_data, m_context.theme, *m_context.selection, m_window);
    DialogService::exec(&dialog);
}

void ManagementCommands::m_bjgl_addstudentClick()
{
    // Adding needs a class to put the student in; without one the command does nothing, not even
    // the save prompt.
    if (!IsClassSelected(Current()))
        return;
    // askToSaveComment returns false on cancel or on a failed save; the dialog is then not opened
    // and the editor keeps its text.
    if (!m_host.askToSaveComment())
        return;
    // Each student added becomes current and the window follows.
    TForm_bjgl_addstudent dialog(m_data, m_context.theme, m_context.options, *m_context.selection,
                                 m_window);
    DialogService::exec(&dialog);
    // The teacher gave up the unsaved edits to add a student; a refused number holds to that.
    if (dialog.RefusedCount() > 0)
        m_host.markCommentUnmodified();
}

void ManagementCommands::m_bjgl_deletestudentClick()
{
    // The removal works on the selection itself. Any change to the current student arrives at the
    // window through Selection::changed, which NavigationCommands::FollowSelection handles.
    RemoveCurrentStudent(m_data, m_context.options, *m_context.selection);
}

void ManagementCommands::m_bjgl_xsglClick()
{
    // The class check comes first, so the save prompt appears only when the dialog can actually
    // open.
    if (!IsClassSelected(Current()) || !m_host.askToSaveComment())
        return;
    // A save of the current student inside has already brought the window in line.
    try {
        TForm_bjgl_xsgl dialog(m_data, m_context.theme, m_context.options, *m_context.selection,
                               m_window);
        // Any std::exception thrown while the dialog is built or running ends the command without
        // a message.
        DialogService::exec(&dialog);
    } catch (const std::exception &) {
    }
}

void ManagementCommands::m_bjgl_upgradeClick()
{
    // The upgrade wizard receives only the store and theme, not the selection, and nothing is
    // refreshed here afterwards.
    TPagesDlg dialog(m_data, m_context.theme, m_window);
    DialogService::exec(&dialog);
}

void ManagementCommands::m_bjgl_importstudentsClick()
{
    if (!IsClassSelected(Current()) || !m_host.askToSaveComment())
        return;
    const QString caption = QStringLiteral("导入学生名单");
    TableSource::Choice choice;
    // Choose returns false when the teacher cancels; otherwise it fills in the sheets and the
    // source the import dialog reads from.
    if (!TableSource::Choose(m_window, caption, m_context.tableFolder, &choice))
        return;
    int imported = 0;
    try {
        Query query(&m_data.Conn);
        // The students go into the current class, because its ClassId is passed in; the query
        // shares the store's connection.
        TClassListImportDialog dialog(m_context.theme, choice.sheets, choice.source, query,
                                      Current().ClassId, m_window);
        DialogService::exec(&dialog);
        imported = dialog.importedCount();
    } catch (const std::exception &e) {
        MessageBox::error(QStringLiteral("读取班级学生失败！") + QString::fromUtf8(e.what()));
        return;
    }
    // With nothing imported, the lists and commands are unchanged, so nothing is refreshed.
    if (imported == 0)
        return;
    // The new students are in the lists at once; a class without a current student gets its
    // first one.
    if (IsStudentSelected(Current()))
        m_host.updateAllCommands();
    else
        m_host.enterClass(Current());
}

void ManagementCommands::m_bjgl_importcommentsClick()
{
    if (!IsClassSelected(Current()) || !m_host.askToSaveComment())
        return;
    const QString caption = QStringLiteral("从表格导入评语");
    TableSource::Choice choice;
    if (!TableSource::Choose(m_window, caption, m_context.tableFolder, &choice))
        return;
    bool currentChanged = false;
    try {
        Query query(&m_data.Conn);
        TCommentImportDialog dialog(m_context.theme, choice.sheets, choice.source, query,
                                    m_data.Backups, Current().ClassId, m_host.plainTextComments(),
                                    m_context.options.pyfont.toQFont(), m_window);
        // A cancelled dialog, or one that stored no comment, leaves the window as it was and skips
        // the recount.
        if (DialogService::exec(&dialog) != QDialog::Accepted || dialog.storedCount() == 0)
            return;
        // For example, with the current student id 12 and plan rows {id 5 imported, id 12 not
        // imported}, the result is false and the editor is left alone.
        currentChanged = std::any_of(
            dialog.plan().cbegin(), dialog.plan().cend(), [this](const CommentTableRow &row) {
                return row.imported() && row.studentId == Current().StudentId;
            });
    } catch (const std::exception &e) {
        MessageBox::error(QStringLiteral("读取本班学生失败！") + QString::fromUtf8(e.what()));
        return;
    }
    // The current student's comment may have come in with the others.
    if (currentChanged && IsStudentSelected(Current())) {
        // The editor is reloaded from the store and then marked unmodified, because its text now
        // equals the stored comment.
        m_host.showCurrentStudent();
        m_host.markCommentUnmodified();
    }
    // Imported comments change how often sentences are used, so the counts are rebuilt after any
    // stored import.
    m_host.recountSentenceUse();
}

void ManagementCommands::ApplyBackupSettings()
{
    m_data.Backups.configure(m_context.options.AutoBackup != 0, m_context.options.AutoBackupFolder);
}

void ManagementCommands::ShowNoteFromLastRun()
{
    // takeNoteFromLastRun hands over the note, and an empty one means nothing to report, so the
    // status bar stays untouched.
    const QString note = AutoBackup::takeNoteFromLastRun();
    if (!note.isEmpty())
        m_host.showHint(note);
}

void ManagementCommands::m_xtwh_compactdatabaseClick()
{
    // A temporary MaintenanceCommands bound to the store does the whole compaction.
    MaintenanceCommands(m_data).Compact();
}

void ManagementCommands::m_xtwh_backupClick()
{
    // Backup calls this with a proposed file name and uses the returned path; an empty return
    // means the teacher cancelled.
    MaintenanceCommands(m_data).Backup([this](const QString &proposal) {
        const QString chosen = DialogService::getSaveFileName(
            m_window, QStringLiteral("评语库备份"), proposal,
            QStringLiteral("评语库备份文件(*.bkp)"), QStringLiteral(".bkp"));
        if (!chosen.isEmpty())
            m_context.options.LastBackupFolder = QFileInfo(chosen).absolutePath();
        return chosen;
    });
}

void ManagementCommands::m_xtwh_restoreClick()
{
    // Restore asks this callback for the file to restore from and returns true only when py.dat
    // was actually replaced.
    const bool replaced = MaintenanceCommands(m_data).Restore([this](const QString &dir) {
        // The automatic backups first; any other file from where the last backup went.
        const QVector<BackupEntry> backups = AutoBackup::list();
        if (!backups.isEmpty()) {
            TRestoreListDialog list(
                backups, ParseConnectionString(m_data.Conn.connectionString()).password, m_window);
            DialogService::exec(&list);
            // Picking OtherFile falls through to the file dialog; any other outcome returns the
            // list's path.
            if (list.choice() != TRestoreListDialog::OtherFile)
                return list.chosenPath();
        }
        const QString last = m_context.options.LastBackupFolder;
        // The last backup folder is used only when it is set and still exists as a directory;
        // otherwise the folder Restore proposed is used.
        return DialogService::getOpenFileName(
            m_window, QStringLiteral("恢复评语库，请选择评语库文件"),
            !last.isEmpty() && QFileInfo(last).isDir() ? last : dir,
            QStringLiteral("评语库备份文件(*.bkp);;所有文件(*.*)"));
    });
    if (replaced)
        ReloadAfterRestore();
}

void ManagementCommands::ReloadAfterRestore()
{
    // With no class current, the window shows nothing read from the old file, so there is nothing
    // to reload.
    if (!IsClassSelected(Current()))
        return;
    // What the window shows came from the file that is gone: the class and student are read
    // again from the restored one, so that a save never writes the old text over it.
    TStudentInfo restored;
    bool found = false;
    try {
        Query query(&m_data.Conn);
        // Read looks up the current ClassId and StudentId in the restored file and fills restored;
        // it returns false when the file does not hold them.
        found = TLastSelection::Read(query, Current().ClassId, Current().StudentId, restored);
    } catch (const DbError &) {
        // A file that cannot be read holds no class to show.
    }
    // A class missing from the restored file, or one enterClass could not enter, leaves the window
    // with no class, as at start.
    if (!found || !m_host.enterClass(restored))
        m_host.enterNoClassState();
    m_host.recountSentenceUse();
}

} // namespace tav
