/*
 * Deletes the selected student's records in one transaction once the teacher confirms, then moves
 * the shared selection to a neighbouring student. The result says whether no student was selected,
 * the teacher cancelled, the delete failed or the student was removed.
 */
#include "studentremoval.h"

#include "datamodule.h"
#include "messagebox.h"
#include "messagetexts.h"
#include "selection.h"
#include "settings.h"
#include "transaction.h"

namespace tav {

TRemoveStudentResult RemoveCurrentStudent(Tdm &data, const Tuseroptions &options,
                                          Selection &selection)
{
    TStudentInfo student = selection.current();
    if (!IsStudentSelected(student)) {
        return TRemoveStudentResult::NoStudent;
    }
    // Named, so that a wrong student chosen a moment ago is seen before the comment goes.
    const auto answer =
        MessageBox::show(QStringLiteral("确实要从班级中删除学生“%1”（学号 %2）吗？其评语也将删除。")
                             .arg(student.StudentName)
                             .arg(student.StudentId),
                         QStringLiteral("确认"), MessageBox::Icon::Question,
                         MessageBox::Buttons::OkCancel, MessageBox::Result::Cancel);
    // Cancel is the default answer, and any answer but Ok leaves the data untouched.
    if (answer != MessageBox::Result::Ok) {
        return TRemoveStudentResult::Cancelled;
    }

    Query query(&data.Conn);
    try {
        Transaction transaction(data.Conn);
        DeleteStudentRecords(query, student.ClassId, student.StudentId);
        transaction.commit();
    } catch (const DbError &e) {
        MessageBox::show(MessageTexts::DeleteFailed + e.message(), QStringLiteral("信息"),
                         MessageBox::Icon::Error);
        return TRemoveStudentResult::Failed;
    }

    // Sort mode 0 is passed as 0, and any other value becomes 1.
    const quint8 sortMode = options.DefaultStudentSortMode == 0 ? 0 : 1;
    qint32 id = 0;
    QString name;
    // The removed student is still the reference: its name and number place the neighbours.
    if (FindPreviousStudent(query, id, name, sortMode, student) ||
        FindNextStudent(query, id, name, sortMode, student)) {
        // The student before is preferred; the one after is looked up only when there is none.
        student.StudentId = id;
        student.StudentName = name;
    } else {
        // With neither neighbour found, the selection keeps the class with number -1 and an empty
        // name.
        student.StudentId = -1;
        student.StudentName.clear();
    }
    selection.set(student);
    return TRemoveStudentResult::Removed;
}

} // namespace tav
