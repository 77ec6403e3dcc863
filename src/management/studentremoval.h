#pragma once

#include "mainwindowhooks.h"
#include "records.h"

namespace tav {

struct Tuseroptions;

enum class TRemoveStudentResult
{
    NoStudent, // nothing to remove: no student is current
    Cancelled, // the teacher did not confirm
    Failed,    // the store refused; everything stays as it was
    Removed    // removed; the neighbour in the current order, or none, is now current
};

// The main window's "删除当前学生" command after its own checks: asks, removes the current
// student and the comment in one transaction, then makes the previous student in the current
// order current, else the next one, else none, and tells the main window through the hooks.
TRemoveStudentResult RemoveCurrentStudent(const Tuseroptions &options,
                                          const TMainWindowHooks &hooks);
TRemoveStudentResult RemoveCurrentStudent(const Tuseroptions &options,
                                          const TMainWindowHooks &hooks, TStudentInfo &selection);

} // namespace tav
