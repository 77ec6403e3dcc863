#include "recoverywriter.h"

#include "connection.h"
#include "recoverystore.h"

#include <QCoreApplication>

namespace tav {

RecoveryWriter::RecoveryWriter(std::function<Connection *()> connection, ContentSource content,
                               QObject *parent)
    : QObject(parent), m_connection(std::move(connection)), m_content(std::move(content))
{
    m_timer.setSingleShot(true);
    m_timer.setInterval(DelayMs);
    connect(&m_timer, &QTimer::timeout, this, &RecoveryWriter::WriteNow);
    m_worker = new QObject;
    m_worker->moveToThread(&m_thread);
    m_thread.start();
}

RecoveryWriter::~RecoveryWriter()
{
    // What was handed over is still written; then the thread ends.
    QThread *thread = &m_thread;
    QMetaObject::invokeMethod(
        m_worker, [thread] { thread->quit(); }, Qt::QueuedConnection);
    m_thread.wait();
    delete m_worker;
}

void RecoveryWriter::Changed(qint32 classId, qint32 studentId)
{
    if (classId != m_classId || studentId != m_studentId) {
        // Another student's row, if one is left, stays: its text was never given up.
        ++m_generation;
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

Connection *RecoveryWriter::FreeConnection() const
{
    // Never beside someone else's open transaction, and never into a file that a maintenance
    // job has closed to replace it.
    Connection *connection = m_connection();
    if (connection && connection->connected() && !connection->inTransaction())
        return connection;
    return nullptr;
}

void RecoveryWriter::WriteNow()
{
    Connection *connection = FreeConnection();
    if (!connection) {
        if (m_pending || !m_toRemove.isEmpty())
            m_timer.start();
        return;
    }
    const auto removals = m_toRemove;
    m_toRemove.clear();
    for (const auto &key : removals)
        PostRemoval(key.first, key.second);
    if (!m_pending)
        return;
    const std::optional<QByteArray> content = m_content();
    if (!content) {
        // Nothing unsaved any more (undone back to the stored text).
        Drop();
        return;
    }
    m_pending = false;
    Job job;
    job.connectionString = connection->connectionString();
    job.classId = m_classId;
    job.studentId = m_studentId;
    job.content = *content;
    job.generation = m_generation;
    Post(job);
}

void RecoveryWriter::PostRemoval(qint32 classId, qint32 studentId)
{
    Connection *connection = m_connection();
    if (!connection)
        return;
    Job job;
    job.remove = true;
    job.connectionString = connection->connectionString();
    job.classId = classId;
    job.studentId = studentId;
    Post(job);
}

void RecoveryWriter::Post(const Job &job)
{
    ++m_inFlight;
    QMetaObject::invokeMethod(
        m_worker,
        [this, job] {
            const bool ok = Run(job);
            QMetaObject::invokeMethod(
                this, [this, job, ok] { JobDone(job, ok); }, Qt::QueuedConnection);
        },
        Qt::QueuedConnection);
}

bool RecoveryWriter::Run(const Job &job)
{
    try {
        // A connection of its own for each job: this thread's, and always the file that is
        // in place now.
        Connection connection;
        connection.setConnectionString(job.connectionString);
        RecoveryStore drafts(connection);
        if (job.remove)
            drafts.Remove(job.classId, job.studentId);
        else
            drafts.Write(job.classId, job.studentId, job.content);
        return true;
    } catch (const DbError &) {
        return false;
    }
}

void RecoveryWriter::JobDone(const Job &job, bool ok)
{
    --m_inFlight;
    if (job.remove) {
        if (!ok) {
            m_toRemove.append(qMakePair(job.classId, job.studentId));
            m_timer.start();
        }
        return;
    }
    if (job.generation != m_generation)
        return; // given up or saved meanwhile; a removal after it took care of the row
    if (!ok) {
        // A full disk, a locked file: the next try takes the content as it is then.
        m_pending = true;
        m_timer.start();
        return;
    }
    m_hasRow = true;
    emit written();
}

void RecoveryWriter::Drop()
{
    m_timer.stop();
    m_pending = false;
    ++m_generation;
    if (m_hasRow || m_inFlight > 0)
        PostRemoval(m_classId, m_studentId);
    m_hasRow = false;
}

void RecoveryWriter::Saved()
{
    m_timer.stop();
    m_pending = false;
    ++m_generation;
    if (m_inFlight > 0)
        PostRemoval(m_classId, m_studentId);
    m_hasRow = false;
    if (!m_toRemove.isEmpty())
        m_timer.start();
}

void RecoveryWriter::Adopt(qint32 classId, qint32 studentId)
{
    ++m_generation;
    m_classId = classId;
    m_studentId = studentId;
    m_hasRow = true;
}

void RecoveryWriter::Settle()
{
    QMetaObject::invokeMethod(
        m_worker, [] {}, Qt::BlockingQueuedConnection);
    QCoreApplication::sendPostedEvents(this);
}

} // namespace tav
