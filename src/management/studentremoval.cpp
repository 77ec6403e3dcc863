#include "studentremoval.h"

#include "datamodule.h"
#include "messagebox.h"
#include "messagetexts.h"
#include "selection.h"
#include "settings.h"
#include "transaction.h"

namespace tav {

namespace {
void callHook(const std::function<void()> &hook)
{
    if (hook) {
        hook();
    }
}
} // namespace

TRemoveStudentResult RemoveCurrentStudent(const TMainWindowHooks &hooks)
{
    return RemoveCurrentStudent(hooks, StudentInfo);
}

TRemoveStudentResult RemoveCurrentStudent(const TMainWindowHooks &hooks, TStudentInfo &selection)
{
    if (!IsStudentSelected(selection)) {
        return TRemoveStudentResult::NoStudent;
    }
    // Named, so that a wrong student chosen a moment ago is seen before the comment goes.
    const auto answer =
        MessageBox::show(QStringLiteral("确实要从班级中删除学生“%1”（学号 %2）吗？其评语也将删除。")
                             .arg(selection.StudentName)
                             .arg(selection.StudentId),
                         QStringLiteral("确认"), MessageBox::Icon::Question,
                         MessageBox::Buttons::OkCancel, MessageBox::Result::Cancel);
    if (answer != MessageBox::Result::Ok) {
        return TRemoveStudentResult::Cancelled;
    }

    Tdm &data = dm();
    try {
        Transaction transaction(data.Conn);
        DeleteStudentRecords(data.Query, selection.ClassId, selection.StudentId);
        transaction.commit();
    } catch (const DbError &e) {
        MessageBox::show(MessageTexts::DeleteFailed + e.message(), QStringLiteral("信息"),
                         MessageBox::Icon::Error);
        return TRemoveStudentResult::Failed;
    }

    callHook(hooks.ClearEditor);
    const quint8 sortMode = UserOptions.DefaultStudentSortMode == 0 ? 0 : 1;
    qint32 id = 0;
    QString name;
    // The removed student is still the reference: its name and number place the neighbours.
    if (FindPreviousStudent(data.Query, id, name, sortMode, selection) ||
        FindNextStudent(data.Query, id, name, sortMode, selection)) {
        selection.StudentId = id;
        selection.StudentName = name;
        callHook(hooks.ShowCurrentStudent);
    } else {
        selection.StudentId = -1;
        selection.StudentName.clear();
        callHook(hooks.EnterNoStudentState);
    }
    callHook(hooks.ClearModified);
    callHook(hooks.UpdateNavigationCommands);
    if (hooks.UpdateEditToolbar) {
        hooks.UpdateEditToolbar(IsStudentSelected(selection));
    }
    return TRemoveStudentResult::Removed;
}

} // namespace tav
