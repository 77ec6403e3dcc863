#include "selection.h"

namespace tav {

TStudentInfo StudentInfo;

} // namespace tav
