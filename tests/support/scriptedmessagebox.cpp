/*
 * Swaps a recording, scripted message box backend in for this object's lifetime and puts back the
 * earlier backend when it is destroyed.
 */
#include "scriptedmessagebox.h"

namespace tav::test {

ScriptedMessageBox::ScriptedMessageBox() : m_previous(MessageBox::backend())
{
    // The backend holds this, so the object must outlive every box shown through it.
    MessageBox::setBackend([this](const MessageBox::Request &request) {
        m_shown.append(request);
        return m_answers.isEmpty() ? request.defaultButton : m_answers.takeFirst();
    });
}

ScriptedMessageBox::~ScriptedMessageBox()
{
    MessageBox::setBackend(m_previous);
}

QStringList ScriptedMessageBox::texts() const
{
    QStringList list;
    for (const auto &request : m_shown) {
        list << request.text;
    }
    return list;
}

} // namespace tav::test
