#include "draftwriter.h"

#include "connection.h"
#include "draftstore.h"

namespace tav {

DraftWriter::DraftWriter(std::function<Connection *()> connection, ContentSource content,
                         QObject *parent)
    : QObject(parent), m_connection(std::move(connection)), m_content(std::move(content))
{
    m_timer.setSingleShot(true);
    m_timer.setInterval(DelayMs);
    connect(&m_timer, &QTimer::timeout, this, &DraftWriter::WriteNow);
}

void DraftWriter::Changed(qint32 classId, qint32 studentId)
{
    if (classId != m_classId || studentId != m_studentId) {
        // Another student's row, if one is left, stays: its text was never given up.
        m_hasRow = false;
        m_classId = classId;
        m_studentId = studentId;
    }
    // The next write replaces whatever row this student had.
    m_toRemove.removeAll(qMakePair(classId, studentId));
    m_pending = true;
    // Not restarted by later changes, so that steady typing is written every DelayMs too.
    if (!m_timer.isActive())
        m_timer.start();
}

bool DraftWriter::ConnectionFree(Connection *connection) const
{
    // Never inside someone else's transaction, and never reopening a file that a maintenance
    // job has closed to replace it.
    return connection && connection->connected() && !connection->inTransaction();
}

void DraftWriter::WriteNow()
{
    Connection *connection = m_connection();
    if (!ConnectionFree(connection)) {
        if (m_pending || !m_toRemove.isEmpty())
            m_timer.start();
        return;
    }
    RetryRemovals(*connection);
    if (!m_pending)
        return;
    const std::optional<QByteArray> content = m_content();
    if (!content) {
        // Nothing unsaved any more (undone back to the stored text).
        Drop();
        return;
    }
    try {
        DraftStore(*connection).Write(m_classId, m_studentId, *content);
    } catch (const DbError &) {
        m_timer.start(); // a full disk, a locked file: the next try may succeed
        return;
    }
    m_pending = false;
    m_hasRow = true;
    emit written();
}

void DraftWriter::RetryRemovals(Connection &connection)
{
    while (!m_toRemove.isEmpty()) {
        const auto key = m_toRemove.first();
        try {
            DraftStore(connection).Remove(key.first, key.second);
        } catch (const DbError &) {
            return;
        }
        m_toRemove.removeFirst();
    }
}

void DraftWriter::Drop()
{
    m_timer.stop();
    m_pending = false;
    if (!m_hasRow)
        return;
    m_hasRow = false;
    Connection *connection = m_connection();
    const QPair<qint32, qint32> key(m_classId, m_studentId);
    if (ConnectionFree(connection)) {
        try {
            DraftStore(*connection).Remove(key.first, key.second);
            return;
        } catch (const DbError &) {
        }
    }
    m_toRemove.append(key);
    m_timer.start();
}

void DraftWriter::Saved()
{
    m_timer.stop();
    m_pending = false;
    m_hasRow = false;
    if (!m_toRemove.isEmpty())
        m_timer.start();
}

void DraftWriter::Adopt(qint32 classId, qint32 studentId)
{
    m_classId = classId;
    m_studentId = studentId;
    m_hasRow = true;
}

} // namespace tav
