#pragma once

#include <QByteArray>
#include <QObject>
#include <QPair>
#include <QTimer>
#include <QVector>
#include <functional>
#include <optional>

namespace tav {

class Connection;

// Keeps the draft of the comment being edited: after a change it is written at most DelayMs
// later (continuous typing still gets a write every DelayMs), on the GUI thread, in a small
// transaction of its own. A write that fails is silent and tried again after the delay.
class DraftWriter : public QObject
{
    Q_OBJECT
public:
    static constexpr int DelayMs = 2000;

    // What the editor holds now, in the form a save writes; nothing when it holds no unsaved
    // change (the draft then goes).
    using ContentSource = std::function<std::optional<QByteArray>()>;

    DraftWriter(std::function<Connection *()> connection, ContentSource content,
                QObject *parent = nullptr);

    void setDelay(int ms) { m_timer.setInterval(ms); }

    // The comment of this student changed.
    void Changed(qint32 classId, qint32 studentId);
    // Writes a pending change now; used by the timer.
    void WriteNow();
    // The editor's unsaved content was given up: the draft goes too.
    void Drop();
    // A save took the draft with it in its own transaction.
    void Saved();
    // A draft from an earlier run is in the editor: its row is this writer's from now on.
    void Adopt(qint32 classId, qint32 studentId);

    bool pending() const { return m_pending; }
    bool hasRow() const { return m_hasRow; }
    qint32 classId() const { return m_classId; }
    qint32 studentId() const { return m_studentId; }

signals:
    void written();

private:
    bool ConnectionFree(Connection *connection) const;
    void RetryRemovals(Connection &connection);

    std::function<Connection *()> m_connection;
    ContentSource m_content;
    QTimer m_timer;
    qint32 m_classId = 0;
    qint32 m_studentId = 0;
    bool m_pending = false;
    bool m_hasRow = false;
    // Drafts whose removal failed (a full disk): removed with the next write that succeeds.
    QVector<QPair<qint32, qint32>> m_toRemove;
};

} // namespace tav
