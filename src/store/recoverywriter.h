#pragma once

#include <QByteArray>
#include <QObject>
#include <QPair>
#include <QString>
#include <QThread>
#include <QTimer>
#include <QVector>
#include <functional>
#include <optional>

namespace tav {

class Connection;

// Keeps the draft of the comment being edited: after a change it is written at most DelayMs
// later (steady typing still gets a write every DelayMs). The content is taken on the GUI
// thread; the write itself, a small transaction of its own that waits for the disk, runs on a
// thread of its own with its own connection, so typing never waits for it. A write that fails
// is silent and tried again after the delay.
class RecoveryWriter : public QObject
{
    Q_OBJECT
public:
    static constexpr int DelayMs = 2000;

    // What the editor holds now, in the form a save writes; nothing when it holds no unsaved
    // change (the draft then goes).
    using ContentSource = std::function<std::optional<QByteArray>()>;

    RecoveryWriter(std::function<Connection *()> connection, ContentSource content,
                   QObject *parent = nullptr);
    ~RecoveryWriter() override;

    void setDelay(int ms) { m_timer.setInterval(ms); }

    // The comment of this student changed.
    void Changed(qint32 classId, qint32 studentId);
    // Hands a pending change to the writing thread now; used by the timer.
    void WriteNow();
    // The editor's unsaved content was given up: the draft goes too.
    void Drop();
    // A save took the draft with it in its own transaction; a write still under way is
    // removed after it.
    void Saved();
    // A draft from an earlier run is in the editor: its row is this writer's from now on.
    void Adopt(qint32 classId, qint32 studentId);
    // Waits until every write and removal handed over so far is done.
    void Settle();

    bool pending() const { return m_pending; }
    // A row of this writer's student is surely in the table.
    bool hasRow() const { return m_hasRow; }
    qint32 classId() const { return m_classId; }
    qint32 studentId() const { return m_studentId; }

signals:
    void written();

private:
    struct Job
    {
        bool remove = false;
        QString connectionString;
        qint32 classId = 0;
        qint32 studentId = 0;
        QByteArray content;
        quint64 generation = 0;
    };

    Connection *FreeConnection() const;
    void Post(const Job &job);
    void PostRemoval(qint32 classId, qint32 studentId);
    void JobDone(const Job &job, bool ok);
    static bool Run(const Job &job);

    std::function<Connection *()> m_connection;
    ContentSource m_content;
    QTimer m_timer;
    QThread m_thread;
    QObject *m_worker = nullptr;
    qint32 m_classId = 0;
    qint32 m_studentId = 0;
    bool m_pending = false;
    bool m_hasRow = false;
    int m_inFlight = 0;
    // Changes with every student switch, save or drop: a late answer of an older write must
    // not bring a draft back.
    quint64 m_generation = 0;
    // Drafts whose removal failed (a full disk): handed over again with the next try.
    QVector<QPair<qint32, qint32>> m_toRemove;
};

} // namespace tav
