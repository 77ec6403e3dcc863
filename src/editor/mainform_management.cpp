// The class and student dialogs as the main window opens them, and what it does afterwards.
#include "addclassdialog.h"
#include "addstudentdialog.h"
#include "appcontext.h"
#include "classmaintenancedialog.h"
#include "dialogservice.h"
#include "mainform.h"
#include "studentinfodialog.h"
#include "studentremoval.h"
#include "upgradewizard.h"

#include <exception>

namespace tav {

TMainWindowHooks Tmainform::MainWindowHooks()
{
    TMainWindowHooks hooks;
    hooks.ShowCurrentStudent = [this] { ShowCurrentStudent(); };
    hooks.UpdateNavigationCommands = [this] { UpdateNavigationCommands(); };
    hooks.UpdateEditToolbar = [this](bool enable) { UpdateEditToolbarKeepingModified(enable); };
    hooks.ClearModified = [this] { RTFPY->setModified(false); };
    hooks.ClearEditor = [this] { RTFPY->clear(); };
    hooks.EnterNoStudentState = [this] { EnterNoStudentState(); };
    return hooks;
}

void Tmainform::m_bjgl_addClick()
{
    TForm_bjgl_tjbj dialog(m_context.theme, this);
    DialogService::exec(&dialog);
    // The first class of a new store, or one added while none was chosen, is the one to fill.
    if (dialog.AddedClassId() > 0 && !IsClassSelected(StudentInfo)) {
        TStudentInfo added;
        added.ClassId = dialog.AddedClassId();
        added.ClassName = dialog.AddedClass().ClassName;
        added.ClassYear = dialog.AddedClass().ClassYear;
        added.Term = dialog.AddedClass().Term;
        added.Teacher = dialog.AddedClass().Teacher;
        added.StudentId = -1;
        EnterClass(added);
        return;
    }
    UpdateNavigationCommands();
}

void Tmainform::m_bjgl_deleteClick()
{
    TForm_bjgl_delete_edit dialog(m_context.theme, StudentInfo, this);
    DialogService::exec(&dialog);
    // A renamed current class shows its new name at once.
    if (IsStudentSelected())
        ShowSelectionCaption(StudentInfo);
}

void Tmainform::m_bjgl_addstudentClick()
{
    if (!IsClassSelected(StudentInfo))
        return;
    if (!AskToSaveComment())
        return;
    TForm_bjgl_addstudent dialog(m_context.theme, MainWindowHooks(), StudentInfo, this);
    DialogService::exec(&dialog);
    if (dialog.AddedCount() > 0)
        UpdateEditToolbarKeepingModified(IsStudentSelected());
}

void Tmainform::m_bjgl_deletestudentClick()
{
    RemoveCurrentStudent(MainWindowHooks(), StudentInfo);
}

void Tmainform::m_bjgl_xsglClick()
{
    if (!IsClassSelected(StudentInfo) || !AskToSaveComment())
        return;
    // A save of the current student inside has already brought this window in line.
    try {
        TForm_bjgl_xsgl dialog(m_context.theme, MainWindowHooks(), StudentInfo, this);
        DialogService::exec(&dialog);
    } catch (const std::exception &) {
    }
}

void Tmainform::m_bjgl_upgradeClick()
{
    TPagesDlg dialog(m_context.theme, this);
    DialogService::exec(&dialog);
}

} // namespace tav
