#pragma once

#include <QDateTime>

namespace tav {

class Connection;

// Wrong logon passwords in a row, counted in py.dat so that a restart does not clear them:
// from the third one on, the next attempt has to wait, twice as long after each further one.
class LogonThrottle
{
public:
    explicit LogonThrottle(Connection &connection) : m_connection(connection) {}

    struct State
    {
        int failures = 0;
        QDateTime last; // the latest wrong password
    };

    // A file without the table (a new or an earlier one) has none. Engine errors go on.
    State Read();
    // Each in a transaction of its own; engine errors go on.
    void RecordFailure(const QDateTime &now);
    void Reset();

    // How long an attempt waits after so many wrong passwords in a row.
    static qint64 DelaySeconds(int failures);
    // Seconds still to wait at now; 0 when a password may be tried. A clock set back never
    // makes the wait longer than the delay itself.
    static qint64 WaitSeconds(const State &state, const QDateTime &now);

private:
    bool HasTable();

    Connection &m_connection;
};

} // namespace tav
