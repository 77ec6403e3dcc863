#pragma once

#include "connectionstring.h"
#include "dberror.h"

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

class QIODevice;
struct sqlite3;

namespace tav {

// One database file. The connection string may only change while the connection is closed.
class Connection
{
public:
    Connection() = default;
    ~Connection();
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;

    QString connectionString() const { return m_connectionString; }
    void setConnectionString(const QString &connectionString);

    // Opens the existing file only: a missing or foreign file is never created or rewritten.
    void open();
    void close();
    bool connected() const { return m_db != nullptr; }
    void setConnected(bool on);

    void beginTrans();
    void commitTrans();
    void rollbackTrans();
    bool inTransaction() const;

    // Runs fixed statements without values (schema scripts). Values go through Query::bind.
    void executeScript(const QString &sql);

    sqlite3 *handle() const { return m_db; }

    // Rows inserted, changed or deleted through this connection since it was made, across
    // every reopening.
    qint64 totalChanges() const;

    // Creates the file of the connection string and opens it; fails when the file exists.
    void create();

    // Writes the whole database into a new file at path, under the same key and cipher
    // settings: the engine's own rebuild, so the copy holds no free pages.
    void exportCopy(const QString &path);

private:
    void openWith(int flags);

    QString m_connectionString;
    sqlite3 *m_db = nullptr;
    qint64 m_changesBefore = 0;
};

// The two statement forms this engine spells differently: "select ... into <table> from ..."
// (a make-table query) and "delete * from ...". Everything else passes unchanged.
QString TranslateStatement(const QString &sql);

// One column value of the current row.
class Field
{
public:
    Field(const QString &name, const QVariant &value) : m_name(name), m_value(value) {}
    QString name() const { return m_name; }
    QVariant value() const { return m_value; }
    bool isNull() const { return m_value.isNull(); }
    // NULL reads as 0; text that is not a whole number is an error.
    qint64 asLargeInt() const;
    int asInteger() const;
    QString asString() const;
    QDateTime asDateTime() const;
    QByteArray asBytes() const;

private:
    QString m_name;
    QVariant m_value;
};

// One statement at a time on one connection. A SELECT is opened and its rows are held, so the
// record count is exact and first/last/next work in both directions; every other statement is
// executed. Values always travel as bound parameters ("?" in the statement text).
class Query
{
public:
    explicit Query(Connection *connection = nullptr) : m_connection(connection) {}

    Connection *connection() const { return m_connection; }
    void setConnection(Connection *connection);

    void clear();                   // closes, forgets the statement and its values
    void add(const QString &sql);   // appends a line to the statement
    void setSql(const QString &sql) // clear and add
    {
        clear();
        add(sql);
    }
    QString sql() const { return m_sql; }
    Query &bind(const QVariant &value);

    void open();   // SELECT
    int execute(); // anything else; rows affected
    void close();
    bool active() const { return m_active; }

    void first();
    void last();
    void next();
    void prior();
    bool eof() const;
    bool bof() const;
    int recordCount() const;
    int recNo() const { return m_row; }

    QStringList fieldNames() const { return m_columns; }
    Field fieldByName(const QString &name) const;
    bool hasField(const QString &name) const;

    // Long columns through byte streams: the stream is replaced by the column's bytes, or the
    // whole stream content goes into the column of the row being edited.
    void saveFieldToStream(const QString &name, QIODevice &stream) const;
    void loadFieldFromStream(const QString &name, QIODevice &stream);

    // Edit and post the current row (single-table SELECT * only).
    void edit();
    void setFieldValue(const QString &name, const QVariant &value);
    void setFieldAsString(const QString &name, const QString &value) { setFieldValue(name, value); }
    void post();
    void cancel();
    bool editing() const { return m_editing; }
    bool editable() const { return m_rowidColumn >= 0; }

private:
    Connection &ensureConnected();
    int columnIndex(const QString &name) const;
    const QVector<QVariant> &currentRow() const;

    Connection *m_connection = nullptr;
    QString m_sql;
    QVector<QVariant> m_params;

    bool m_active = false;
    QStringList m_columns;
    QHash<QString, int> m_columnIndex; // lower-case name -> first column of that name
    QVector<QVector<QVariant>> m_rows;
    int m_row = 0; // -1 before the first row, rowCount after the last

    QStringList m_originNames; // the table column behind each result column
    QString m_table;           // the table of an editable result
    int m_rowidColumn = -1;    // hidden column with the row's rowid
    bool m_editing = false;
    QHash<int, QVariant> m_changes;
};

} // namespace tav
