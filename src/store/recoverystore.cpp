/*
 * Keeps unsaved comment drafts in the draft table, one row per (classid, id). Write, Remove and
 * RemoveAll each run in a transaction of their own through InTransaction, while RemoveWithin joins
 * the caller's. Every method except Write and RemoveWithin first checks HasTable, so a file
 * without the table reads as empty and removals do nothing. Write creates the table itself.
 * Collect and Read both go through Select, which joins each draft to its student and class. Select
 * returns only rows that can be offered back and deletes the rest as it reads.
 */
#include "recoverystore.h"

#include "connection.h"
#include "transaction.h"

namespace tav {

// Bound in HasTable's lookup; the statements themselves spell the name out as draft.
const QString RecoveryStore::TableName = QStringLiteral("draft");

namespace {

// Runs the work in a transaction of its own, rolled back when it fails.
template <typename Work> void InTransaction(Connection &connection, Work work)
{
    // If work throws, commit is never reached and the exception goes on to the caller.
    Transaction transaction(connection);
    work();
    transaction.commit();
}

} // namespace

void RecoveryStore::EnsureTable()
{
    // "if not exists" makes a repeated call harmless. The primary key allows one draft per
    // student, which the insert or replace in Write relies on.
    m_connection.executeScript(QStringLiteral("create table if not exists draft("
                                              "classid integer not null,"
                                              "id integer not null,"
                                              "content blob,"
                                              "written text,"
                                              "primary key(classid, id));"));
}

bool RecoveryStore::HasTable()
{
    Query query(&m_connection);
    query.setSql(QStringLiteral("select name from sqlite_master where type='table' and name=?"));
    query.bind(TableName);
    query.open();
    return query.recordCount() > 0;
}

void RecoveryStore::Write(qint32 classId, qint32 studentId, const QByteArray &content,
                          const QDateTime &written)
{
    // The table is created inside the same transaction, so the table and its first row appear
    // together or not at all.
    InTransaction(m_connection, [&] {
        // A file of an earlier version gets the table with its first draft.
        EnsureTable();
        Query query(&m_connection);
        query.setSql(QStringLiteral(
            "insert or replace into draft(classid,id,content,written) values(?,?,?,?)"));
        query.bind(classId).bind(studentId).bind(content).bind(written);
        query.execute();
    });
}

void RecoveryStore::Remove(qint32 classId, qint32 studentId)
{
    // Without this check, a delete on a file without the table would fail instead of doing
    // nothing.
    if (!HasTable())
        return;
    InTransaction(m_connection, [&] {
        Query query(&m_connection);
        RemoveWithin(query, classId, studentId);
    });
}

void RecoveryStore::RemoveAll()
{
    if (!HasTable())
        return;
    InTransaction(m_connection, [&] {
        Query query(&m_connection);
        query.setSql(QStringLiteral("delete from draft"));
        query.execute();
    });
}

void RecoveryStore::RemoveWithin(Query &query, qint32 classId, qint32 studentId)
{
    query.setSql(QStringLiteral("delete from draft where classid=? and id=?"));
    query.bind(classId).bind(studentId);
    query.execute();
}

RecoveryStore::Found RecoveryStore::Collect()
{
    Found found;
    // No table gives empty drafts and a dropped count of 0.
    if (HasTable())
        found.drafts = Select(QString(), {}, &found.dropped);
    return found;
}

std::optional<TRecoveryCopy> RecoveryStore::Read(qint32 classId, qint32 studentId)
{
    if (!HasTable())
        return std::nullopt;
    int dropped = 0;
    const QVector<TRecoveryCopy> drafts =
        Select(QStringLiteral("where d.classid=? and d.id=?"), {classId, studentId}, &dropped);
    if (drafts.isEmpty())
        return std::nullopt;
    return drafts.first();
}

QVector<TRecoveryCopy> RecoveryStore::Select(const QString &where, const QVariantList &values,
                                             int *dropped)
{
    Query query(&m_connection);
    // SQLite columns do not enforce their types, so typeof exposes wrongly stored values. The left
    // joins keep drafts whose student or class is gone, and their names read as null. rowid
    // identifies the row so it can be deleted.
    query.setSql(
        QStringLiteral("select d.rowid as rid, typeof(d.classid) as tclass, typeof(d.id) as tid, "
                       "typeof(d.content) as tcontent, d.classid as dclass, d.id as did, d.content "
                       "as content, "
                       "d.written as written, s.name as sname, c.classname as cname from draft d "
                       "left join student s on s.classid=d.classid and s.id=d.id "
                       "left join class c on c.classid=d.classid ") +
        where + QStringLiteral(" order by d.classid, d.id"));
    // Values are bound in the order of the ? marks in where.
    for (const QVariant &v : values)
        query.bind(v);
    query.open();

    QVector<TRecoveryCopy> drafts;
    QVector<qint64> damaged;
    for (query.first(); !query.eof(); query.next()) {
        const QString content = query.fieldByName(QStringLiteral("tcontent")).asString();
        // A draft is usable only with integer keys, blob or text content, and existing student and
        // class rows. A draft for a deleted student has a null sname and is dropped.
        const bool usable =
            query.fieldByName(QStringLiteral("tclass")).asString() == QLatin1String("integer") &&
            query.fieldByName(QStringLiteral("tid")).asString() == QLatin1String("integer") &&
            (content == QLatin1String("blob") || content == QLatin1String("text")) &&
            !query.fieldByName(QStringLiteral("sname")).isNull() &&
            !query.fieldByName(QStringLiteral("cname")).isNull();
        if (!usable) {
            damaged.append(query.fieldByName(QStringLiteral("rid")).asLargeInt());
            continue;
        }
        TRecoveryCopy draft;
        draft.ClassId = query.fieldByName(QStringLiteral("dclass")).asInteger();
        draft.StudentId = query.fieldByName(QStringLiteral("did")).asInteger();
        draft.Content = query.fieldByName(QStringLiteral("content")).asBytes();
        draft.StudentName = query.fieldByName(QStringLiteral("sname")).asString();
        draft.ClassName = query.fieldByName(QStringLiteral("cname")).asString();
        try {
            // When the time cannot be read, Written keeps its default value.
            draft.Written = query.fieldByName(QStringLiteral("written")).asDateTime();
        } catch (const DbError &) {
            // An unreadable time does not make the text less worth having.
        }
        drafts.append(draft);
    }
    *dropped = int(damaged.size());
    if (!damaged.isEmpty()) {
        try {
            // All deletions share one transaction, so a failure keeps every damaged row in the
            // table.
            InTransaction(m_connection, [&] {
                Query remove(&m_connection);
                for (qint64 rowid : std::as_const(damaged)) {
                    remove.setSql(QStringLiteral("delete from draft where rowid=?"));
                    remove.bind(rowid);
                    remove.execute();
                }
            });
        } catch (const DbError &) {
            // A store that cannot be written keeps them; they are left out all the same.
        }
    }
    return drafts;
}

} // namespace tav
