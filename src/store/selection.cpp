/*
 * Stores the current student and emits changed with the copy it replaced.
 */
#include "selection.h"

namespace tav {

Selection::Selection(QObject *parent) : QObject(parent) {}

void Selection::set(const TStudentInfo &info)
{
    const TStudentInfo previous = m_current;
    m_current = info;
    emit changed(previous);
}

} // namespace tav
