#pragma once

#include "commanditems.h"
#include "records.h"

#include <QObject>
#include <QString>
#include <functional>

class QAction;
class QWidget;

namespace tav {

struct AppContext;
class Tdm;

// The class and student dialogs, the class list and comment imports, and looking after py.dat
// (compaction, backup, restore), as the main window offers them; the work itself belongs to
// the management and store libraries.
class ManagementCommands : public QObject
{
public:
    // What the part asks of the window around it.
    struct Host
    {
        // The save prompt; false when the teacher cancelled or the save failed.
        std::function<bool()> askToSaveComment;
        // Makes a class current with its student or its first one; false when nothing changed.
        std::function<bool(const TStudentInfo &)> enterClass;
        // No class current, as at start.
        std::function<void()> enterNoClassState;
        // Every part's commands brought in line with the selection.
        std::function<void()> updateAllCommands;
        // The stored comment of the current student, read again.
        std::function<void()> showCurrentStudent;
        // The editor's text counts as saved.
        std::function<void()> markCommentUnmodified;
        // Whether comments are written as plain text.
        std::function<bool()> plainTextComments;
        std::function<void()> recountSentenceUse;
        std::function<void(const QString &)> showHint;
    };

    struct Items
    {
        QAction *addStudent = nullptr;        // m_bjgl_addstudent
        QAction *importStudents = nullptr;    // m_bjgl_importstudents
        QAction *importComments = nullptr;    // m_bjgl_importcomments
        QAction *deleteStudent = nullptr;     // m_bjgl_deletestudent
        QAction *studentInfo = nullptr;       // m_bjgl_xsgl
        QAction *addClass = nullptr;          // m_bjgl_add
        QAction *editClasses = nullptr;       // m_bjgl_delete
        QAction *upgrade = nullptr;           // m_bjgl_upgrade
        QAction *addButton = nullptr;         // Btnadd
        QAction *deleteButton = nullptr;      // Btndelete
        QAction *studentInfoButton = nullptr; // Btnxsgl
        QAction *compact = nullptr;           // m_xtwh_compactdatabase
        QAction *backup = nullptr;            // m_xtwh_backup
        QAction *restore = nullptr;           // m_xtwh_restore
    };

    ManagementCommands(AppContext &context, QWidget *window, Host host);
    ~ManagementCommands() override;

    const Items &items() const { return m_items; }
    void updateCommands(const CommandState &state);

    // The automatic backup as the settings ask for it.
    void ApplyBackupSettings();
    // What the automatic backup of the last run had to say, in the status bar.
    void ShowNoteFromLastRun();

private:
    // The items' handlers.
    void m_bjgl_addClick();
    void m_bjgl_deleteClick();
    void m_bjgl_addstudentClick();
    void m_bjgl_deletestudentClick();
    void m_bjgl_xsglClick();
    void m_bjgl_upgradeClick();
    void m_bjgl_importstudentsClick();
    void m_bjgl_importcommentsClick();
    void m_xtwh_compactdatabaseClick();
    void m_xtwh_backupClick();
    void m_xtwh_restoreClick();

    void CreateItems();
    void ConnectItems();
    // After py.dat was replaced: the current class and student as the new file holds them.
    void ReloadAfterRestore();

    const TStudentInfo &Current() const;

    AppContext &m_context;
    Tdm &m_data;
    QWidget *m_window;
    Host m_host;
    Items m_items;
};

} // namespace tav
