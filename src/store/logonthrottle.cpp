/*
 * Counts wrong logon passwords in one row, with id 0, of the table logon_failure and works out how
 * long the next attempt must wait. Only RecordFailure creates the table. Read and Reset look for
 * it first, so a file without it reads as no failures and is never written. DelaySeconds gives the
 * delay for a count, and WaitSeconds takes off the time since the last failure.
 */
#include "logonthrottle.h"

#include "connection.h"
#include "transaction.h"

#include <algorithm>

namespace tav {

namespace {
// The first two failures cost no wait.
const int FreeFailures = 2;
const qint64 FirstDelay = 5;
const qint64 LongestDelay = 15 * 60;
} // namespace

bool LogonThrottle::HasTable()
{
    Query query(&m_connection);
    query.setSql(QStringLiteral("select name from sqlite_master where type='table' and name=?"));
    query.bind(QStringLiteral("logon_failure"));
    query.open();
    return query.recordCount() > 0;
}

LogonThrottle::State LogonThrottle::Read()
{
    State state;
    if (!HasTable())
        return state;
    Query query(&m_connection);
    query.setSql(QStringLiteral("select failures,last from logon_failure where id=0"));
    query.open();
    if (query.recordCount() > 0) {
        query.first();
        // A negative stored count reads as 0.
        state.failures = std::max(0, query.fieldByName(QStringLiteral("failures")).asInteger());
        // The '' stored by the first insert parses to an invalid time, which WaitSeconds treats as
        // no time at all.
        state.last = QDateTime::fromString(query.fieldByName(QStringLiteral("last")).asString(),
                                           Qt::ISODate);
    }
    return state;
}

void LogonThrottle::RecordFailure(const QDateTime &now)
{
    Transaction transaction(m_connection);
    m_connection.executeScript(QStringLiteral("create table if not exists logon_failure("
                                              "id integer primary key check(id=0),"
                                              "failures integer not null,"
                                              "last text not null);"));
    Query query(&m_connection);
    // Makes sure the row exists so that the update below always finds it. An existing row keeps
    // its count.
    query.setSql(QStringLiteral("insert or ignore into logon_failure(id,failures,last) "
                                "values(0,0,'')"));
    query.execute();
    query.setSql(QStringLiteral("update logon_failure set failures=failures+1,last=? where id=0"));
    // Stored as UTC so that a change of time zone does not shift it.
    query.bind(now.toUTC().toString(Qt::ISODate));
    query.execute();
    transaction.commit();
}

void LogonThrottle::Reset()
{
    if (!HasTable())
        return;
    Transaction transaction(m_connection);
    Query query(&m_connection);
    // Removes the row and keeps the table.
    query.setSql(QStringLiteral("delete from logon_failure"));
    query.execute();
    transaction.commit();
}

qint64 LogonThrottle::DelaySeconds(int failures)
{
    if (failures <= FreeFailures)
        return 0;
    // 3 failures give 5 s, 4 give 10 s and 10 give 640 s. From 11 on the 900 s cap holds. Limiting
    // the shift to 16 keeps huge counts from overflowing it.
    const int doublings = std::min(failures - FreeFailures - 1, 16);
    return std::min(FirstDelay << doublings, LongestDelay);
}

qint64 LogonThrottle::WaitSeconds(const State &state, const QDateTime &now)
{
    const qint64 delay = DelaySeconds(state.failures);
    if (delay == 0)
        return 0;
    if (!state.last.isValid())
        return delay; // a failure without its time: wait once from now
    const qint64 passed = state.last.secsTo(now);
    // The last failure lies ahead of now because the clock was set back: the full delay, never
    // more.
    if (passed < 0)
        return delay;
    return std::max<qint64>(0, delay - passed);
}

} // namespace tav
