#pragma once

#include <QString>
#include <stdexcept>

namespace tav {

// Every engine error of the store: bad statement, missing table, wrong key, read-only file.
// Carries the engine's own message.
class DbError : public std::runtime_error
{
public:
    explicit DbError(const QString &message)
        : std::runtime_error(message.toStdString()), m_message(message)
    {
    }
    QString message() const { return m_message; }

private:
    QString m_message;
};

} // namespace tav
