// The comment pane's operations as the window's commands use them.
#include "commentpane.h"
#include "draftrecovery.h"
#include "mainform.h"

namespace tav {

void Tmainform::UpdateEditToolbar(bool enable)
{
    m_pane->UpdateEditToolbar(enable);
}

void Tmainform::ShowCurrentStudent()
{
    m_pane->ShowCurrentStudent();
}

bool Tmainform::AskToSaveComment()
{
    return m_pane->AskToSaveComment();
}

RecoveryWriter *Tmainform::RecoveryKeeper() const
{
    return m_recovery->Writer();
}

Address Tmainform::CommentAddress() const
{
    return m_pane->CommentAddress();
}

void Tmainform::ReportConversionFailure(const QString &failure)
{
    m_pane->ReportConversionFailure(failure);
}

} // namespace tav
