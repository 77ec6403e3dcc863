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

void Tmainform::m_bjgl_addClick()
{
    TForm_bjgl_tjbj dialog(m_data, m_context.theme, this);
    DialogService::exec(&dialog);
    // The first class of a new store, or one added while none was chosen, is the one to fill.
    if (dialog.AddedClassId() > 0 && !IsClassSelected(CurrentSelection())) {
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
    // A renamed current class shows its new name at once: the caption follows the selection.
    TForm_bjgl_delete_edit dialog(m_data, m_context.theme, m_selection, this);
    DialogService::exec(&dialog);
}

void Tmainform::m_bjgl_addstudentClick()
{
    if (!IsClassSelected(CurrentSelection()))
        return;
    if (!AskToSaveComment())
        return;
    // Each student added becomes current and this window follows.
    TForm_bjgl_addstudent dialog(m_data, m_context.theme, m_context.options, m_selection, this);
    DialogService::exec(&dialog);
    // The teacher gave up the unsaved edits to add a student; a refused number holds to that.
    if (dialog.RefusedCount() > 0)
        RTFPY->setModified(false);
}

void Tmainform::m_bjgl_deletestudentClick()
{
    RemoveCurrentStudent(m_data, m_context.options, m_selection);
}

void Tmainform::m_bjgl_xsglClick()
{
    if (!IsClassSelected(CurrentSelection()) || !AskToSaveComment())
        return;
    // A save of the current student inside has already brought this window in line.
    try {
        TForm_bjgl_xsgl dialog(m_data, m_context.theme, m_context.options, m_selection, this);
        DialogService::exec(&dialog);
    } catch (const std::exception &) {
    }
}

void Tmainform::m_bjgl_upgradeClick()
{
    TPagesDlg dialog(m_data, m_context.theme, this);
    DialogService::exec(&dialog);
}

} // namespace tav
