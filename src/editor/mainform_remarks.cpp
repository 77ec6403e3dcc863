// The comment pane's operations that tests drive through the window.
#include "commentpane.h"
#include "draftrecovery.h"
#include "mainform.h"

namespace tav {

void Tmainform::ShowCurrentStudent()
{
    m_pane->ShowCurrentStudent();
}

RecoveryWriter *Tmainform::RecoveryKeeper() const
{
    return m_recovery->Writer();
}

} // namespace tav
