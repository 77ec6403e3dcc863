// The comment pane's operations as the window's commands use them, and moving to another
// student.
#include "commentpane.h"
#include "conversion.h"
#include "dberror.h"
#include "draftrecovery.h"
#include "mainform.h"
#include "messagebox.h"

#include <stdexcept>

namespace tav {

namespace {

QString ErrorText(const std::exception &e)
{
    if (const auto *db = dynamic_cast<const DbError *>(&e))
        return db->message();
    return QString::fromLocal8Bit(e.what());
}

} // namespace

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

QString Tmainform::InCommentAddress(const QString &text)
{
    return m_pane->InCommentAddress(text);
}

bool Tmainform::FormattingAllowed() const
{
    return m_pane->FormattingAllowed();
}

void Tmainform::ReportConversionFailure(const QString &failure)
{
    m_pane->ReportConversionFailure(failure);
}

bool Tmainform::MoveToStudent(const TStudentInfo &next)
{
    const ConversionLibraryHold hold;
    CommentPane::StudentView view;
    try {
        view = m_pane->ReadStudentView(next);
    } catch (const std::exception &e) {
        // Nothing moved: the selection and the editor still belong together, so a save
        // still writes the text shown to the student it was read from.
        MessageBox::show(QStringLiteral("读取学生评语失败，仍停留在当前学生。\n\r错误信息：\n\r") +
                             ErrorText(e),
                         QStringLiteral("错误"), MessageBox::Icon::Error);
        return false;
    }
    CommitSelection(next);
    m_pane->ShowStudentView(view);
    return true;
}

} // namespace tav
