#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QVariantList>
#include <QVector>
#include <optional>

namespace tav {

class Connection;
class Query;

// A comment the teacher had not saved yet, kept for its (class, student) so that a crash or a
// power cut does not take it. The content has the form a save would write (RTF, or GBK text in
// plain-text mode). Drafts live in a table of their own that no other statement reads.
struct TRecoveryCopy
{
    qint32 ClassId = 0;
    qint32 StudentId = 0;
    QByteArray Content;
    QDateTime Written;
    // Who it belongs to, for the question that offers it back.
    QString StudentName;
    QString ClassName;
};

class RecoveryStore
{
public:
    explicit RecoveryStore(Connection &connection) : m_connection(connection) {}

    static const QString TableName;

    // Creates the table on a file that has none (a file of an earlier version), nothing else.
    void EnsureTable();
    bool HasTable();

    // Replaces the draft of the student, in a transaction of its own. Errors reach the caller.
    void Write(qint32 classId, qint32 studentId, const QByteArray &content,
               const QDateTime &written = QDateTime::currentDateTime());
    // In a transaction of its own.
    void Remove(qint32 classId, qint32 studentId);
    void RemoveAll();
    // Within the caller's open transaction (a save takes its draft with it).
    static void RemoveWithin(Query &query, qint32 classId, qint32 studentId);

    struct Found
    {
        QVector<TRecoveryCopy> drafts; // by class, then student number
        int dropped = 0; // damaged rows and rows of students that are gone, now deleted
    };
    // Every usable draft; what cannot be offered back is deleted.
    Found Collect();
    // The usable draft of one student, if there is one.
    std::optional<TRecoveryCopy> Read(qint32 classId, qint32 studentId);

private:
    QVector<TRecoveryCopy> Select(const QString &where, const QVariantList &values, int *dropped);

    Connection &m_connection;
};

} // namespace tav
