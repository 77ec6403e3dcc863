#pragma once

#include "records.h"

namespace tav {

// The current class and student: one program-wide record, driven by the main window and
// updated by the dialogs that add, rename or remove what it points at.
extern TStudentInfo StudentInfo;

} // namespace tav
