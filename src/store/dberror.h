#pragma once

#include <QString>
#include <stdexcept>

namespace tav {

// Every engine error of the store: bad statement, missing table, wrong key, read-only file.
// Carries the engine's own message.
class DbError : public std::runtime_error
{
public:
    explicit DbError(const QString &message, bool busy = false)
        : std::runtime_error(message.toStdString()), m_message(message), m_busy(busy)
    {
    }
    QString message() const { return m_message; }
    // Another connection holds the file for the moment (locked): trying later may succeed.
    bool busy() const { return m_busy; }

private:
    QString m_message;
    bool m_busy = false;
};

} // namespace tav
