#pragma once

#include "records.h"

namespace tav {

class Tdm;
struct Tuseroptions;

enum class TRemoveStudentResult
{
    NoStudent, // nothing to remove: no student is current
    Cancelled, // the teacher did not confirm
    Failed,    // the store refused; everything stays as it was
    Removed    // removed; the neighbour in the current order, or none, is now current
};

class Selection;

// The main window's "删除当前学生" command after its own checks: asks, removes the current
// student and the comment in one transaction, then makes the previous student in the current
// order current, else the next one, else none.
TRemoveStudentResult RemoveCurrentStudent(Tdm &data, const Tuseroptions &options,
                                          Selection &selection);

} // namespace tav
