#pragma once

#include "messagebox.h"

#include <QList>

namespace tav::test {

// Installs itself as the message box backend: answers come from a queue (the default button
// when it is empty) and every request is recorded.
class ScriptedMessageBox
{
public:
    ScriptedMessageBox();
    ~ScriptedMessageBox();

    void answer(MessageBox::Result result) { m_answers.append(result); }
    const QList<MessageBox::Request> &shown() const { return m_shown; }
    int count() const { return int(m_shown.size()); }
    MessageBox::Request last() const
    {
        return m_shown.isEmpty() ? MessageBox::Request{} : m_shown.last();
    }
    QStringList texts() const;
    void clear() { m_shown.clear(); }

private:
    QList<MessageBox::Result> m_answers;
    QList<MessageBox::Request> m_shown;
    MessageBox::Backend m_previous;
};

} // namespace tav::test
