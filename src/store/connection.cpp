/*
 * Opens SQLCipher database files and runs statements on them through two classes. A Connection
 * opens one file, applies the key and fixed cipher settings, proves the file readable, and sets
 * the busy wait, full synchronous writes and the pinyin collation. Engine failures become DbError,
 * with a flag for lock conflicts. A Query keeps statement text and positional values. open() reads
 * every row of a SELECT into memory, adding a hidden rowid for a plain single-table SELECT * so
 * that edit, setFieldValue and post can write one row back by rowid. execute() runs any other
 * statement after TranslateStatement, and cursor moves post pending edits first.
 */
#include "connection.h"

#include "collation.h"

#define SQLITE_HAS_CODEC
#include <QBuffer>
#include <QFile>
#include <QIODevice>
#include <QRegularExpression>
#include <limits>
#include <memory>
#include <sqlcipher/sqlite3.h>

namespace tav {

namespace {

// Cipher settings pinned on every open, so that a file made by SQLCipher 3.4 (Debian 12) reads
// the same under 4.x, whose defaults differ. 3.4 ignores the two algorithm pragmas, which name
// its own fixed choices. The key derivation count keeps opening both files well under 20 ms;
// the key itself is a configured setting, not a secret typed by the teacher.
const char *const CipherSettingsTemplate = "PRAGMA %1cipher_page_size = 4096;"
                                           "PRAGMA %1kdf_iter = 4000;"
                                           "PRAGMA %1cipher_hmac_algorithm = HMAC_SHA1;"
                                           "PRAGMA %1cipher_kdf_algorithm = PBKDF2_HMAC_SHA1;";

// The settings for the main database, or for an attached one named schema.
QByteArray CipherSettings(const QString &schema = QString())
{
    return QString::fromLatin1(CipherSettingsTemplate)
        .arg(schema.isEmpty() ? QString() : schema + QLatin1Char('.'))
        .toUtf8();
}

// sqlite3_errmsg needs a handle; without one, only the generic text for the result code is
// available.
QString engineMessage(sqlite3 *db, int rc)
{
    if (db) {
        return QString::fromUtf8(sqlite3_errmsg(db));
    }
    return QString::fromUtf8(sqlite3_errstr(rc));
}

bool isBusy(int rc)
{
    // Masking to the low byte maps extended codes to their primary code, so lock conflicts are
    // recognised whether or not extended codes are enabled.
    return (rc & 0xFF) == SQLITE_BUSY || (rc & 0xFF) == SQLITE_LOCKED;
}

void check(sqlite3 *db, int rc)
{
    // SQLITE_ROW and SQLITE_DONE pass because step and bind results share this check.
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW) {
        throw DbError(engineMessage(db, rc), isBusy(rc));
    }
}

void exec(sqlite3 *db, const char *sql)
{
    // sqlite3_exec runs every statement in sql in turn and stops at the first error; the message
    // it allocates is released with sqlite3_free on the failure path.
    char *err = nullptr;
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &err);
    if (rc != SQLITE_OK) {
        const QString message = err ? QString::fromUtf8(err) : engineMessage(db, rc);
        sqlite3_free(err);
        throw DbError(message, isBusy(rc));
    }
}

QString quoteIdentifier(const QString &name)
{
    QString quoted = name;
    // Embedded double quotes are doubled, so a"b becomes "a""b".
    quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

// The stored form of a date-time value, the one the text columns hold.
const QString DateTimeFormat = QStringLiteral("yyyy/MM/dd hh:mm:ss");

// Binds integer types of every width as int64, bool as 0 or 1, date-times as text in
// DateTimeFormat, and any other non-null value as its UTF-8 toString text. SQLITE_TRANSIENT makes
// the engine copy the bytes, because each local QByteArray is destroyed when its case ends.
void bindValue(sqlite3 *db, sqlite3_stmt *stmt, int index, const QVariant &value)
{
    int rc = SQLITE_OK;
    switch (value.typeId()) {
    case QMetaType::UnknownType:
    case QMetaType::Nullptr:
        rc = sqlite3_bind_null(stmt, index);
        break;
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::UChar:
    case QMetaType::SChar:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
        rc = sqlite3_bind_int64(stmt, index, value.toLongLong());
        break;
    case QMetaType::ULongLong:
    case QMetaType::ULong:
        rc = sqlite3_bind_int64(stmt, index, static_cast<sqlite3_int64>(value.toULongLong()));
        break;
    case QMetaType::Double:
    case QMetaType::Float:
        rc = sqlite3_bind_double(stmt, index, value.toDouble());
        break;
    case QMetaType::QByteArray: {
        const QByteArray bytes = value.toByteArray();
        rc = sqlite3_bind_blob64(stmt, index, bytes.constData(),
                                 static_cast<sqlite3_uint64>(bytes.size()), SQLITE_TRANSIENT);
        break;
    }
    case QMetaType::QDateTime: {
        const QByteArray text = value.toDateTime().toString(DateTimeFormat).toUtf8();
        rc = sqlite3_bind_text64(stmt, index, text.constData(),
                                 static_cast<sqlite3_uint64>(text.size()), SQLITE_TRANSIENT,
                                 SQLITE_UTF8);
        break;
    }
    default: {
        if (value.isNull()) {
            rc = sqlite3_bind_null(stmt, index);
            break;
        }
        const QByteArray text = value.toString().toUtf8();
        rc = sqlite3_bind_text64(stmt, index, text.constData(),
                                 static_cast<sqlite3_uint64>(text.size()), SQLITE_TRANSIENT,
                                 SQLITE_UTF8);
        break;
    }
    }
    check(db, rc);
}

// Integers come back as qint64, reals as double, text as QString, blobs as QByteArray and NULL as
// an invalid QVariant; Field's conversions rely on this set of types.
QVariant columnValue(sqlite3_stmt *stmt, int col)
{
    switch (sqlite3_column_type(stmt, col)) {
    case SQLITE_INTEGER:
        return QVariant(static_cast<qint64>(sqlite3_column_int64(stmt, col)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(stmt, col));
    case SQLITE_TEXT: {
        const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(stmt, col));
        return QVariant(QString::fromUtf8(text, sqlite3_column_bytes(stmt, col)));
    }
    case SQLITE_BLOB: {
        const auto *data = static_cast<const char *>(sqlite3_column_blob(stmt, col));
        return QVariant(QByteArray(data, sqlite3_column_bytes(stmt, col)));
    }
    default:
        return QVariant();
    }
}

// A prepared statement that is finalized on every path.
class Statement
{
public:
    // Prepares only the first statement. Anything after it other than semicolons and whitespace is
    // rejected rather than silently dropped. m_stmt stays null when the text holds only whitespace
    // or comments.
    Statement(sqlite3 *db, const QString &sql) : m_db(db)
    {
        const QByteArray text = sql.toUtf8();
        const char *tail = nullptr;
        check(db, sqlite3_prepare_v2(db, text.constData(), static_cast<int>(text.size()), &m_stmt,
                                     &tail));
        if (!m_stmt) {
            throw DbError(QStringLiteral("The statement is empty."));
        }
        for (; tail && *tail; ++tail) {
            if (*tail != ';' && !QChar::isSpace(static_cast<unsigned char>(*tail))) {
                // A constructor that throws runs no destructor, so the statement is finalized here
                // by hand.
                sqlite3_finalize(m_stmt);
                throw DbError(QStringLiteral("Only one statement can be run at a time."));
            }
        }
    }
    ~Statement() { sqlite3_finalize(m_stmt); }
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;

    // The value count must equal the placeholder count exactly; placeholders are numbered from 1.
    void bindAll(const QVector<QVariant> &params)
    {
        const int expected = sqlite3_bind_parameter_count(m_stmt);
        if (expected != params.size()) {
            throw DbError(QStringLiteral("The statement takes %1 values, %2 were given.")
                              .arg(expected)
                              .arg(params.size()));
        }
        for (int i = 0; i < params.size(); ++i) {
            bindValue(m_db, m_stmt, i + 1, params.at(i));
        }
    }

    // Returns true for each row and false at the end; every other code throws, carrying the busy
    // flag.
    bool step()
    {
        const int rc = sqlite3_step(m_stmt);
        if (rc == SQLITE_ROW) {
            return true;
        }
        if (rc == SQLITE_DONE) {
            return false;
        }
        throw DbError(engineMessage(m_db, rc), isBusy(rc));
    }

    sqlite3_stmt *get() const { return m_stmt; }

private:
    sqlite3 *m_db;
    sqlite3_stmt *m_stmt = nullptr;
};

// "select * from <table> [where ...|order ...]": the only results that can be edited; they are
// read together with the rowid of each row.
const QRegularExpression &singleTableSelect()
{
    // Capture 1 is the table name and capture 2 is an optional tail that starts with where or
    // order. Column lists, joins, or a bare "limit 5" after the table do not match, so those
    // results stay read-only.
    static const QRegularExpression re(
        QStringLiteral(
            R"(^\s*select\s+\*\s+from\s+([A-Za-z_][A-Za-z0-9_]*)((?:\s+(?:where|order)\b.*)?)$)"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    return re;
}

} // namespace

// "select a, b into t2 from t1 where x" becomes "create table t2 as select a, b from t1 where x".
// The lazy column capture stops at the first " into ". Text that does not match only has a leading
// "delete * from" rewritten.
QString TranslateStatement(const QString &sql)
{
    // "select <columns> into <table> from ..." makes a new table from the result.
    static const QRegularExpression selectInto(
        QStringLiteral(R"(^\s*select\s+(.+?)\s+into\s+([A-Za-z_][A-Za-z0-9_]*)\s+from\s+(.*)$)"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    // "delete * from ..." is a plain delete.
    static const QRegularExpression deleteStar(QStringLiteral(R"(^\s*delete\s+\*\s+from\b)"),
                                               QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = selectInto.match(sql);
    if (m.hasMatch()) {
        return QStringLiteral("create table ") + m.captured(2) + QStringLiteral(" as select ") +
               m.captured(1) + QStringLiteral(" from ") + m.captured(3);
    }
    QString out = sql;
    return out.replace(deleteStar, QStringLiteral("delete from"));
}

// ---------------------------------------------------------------- Connection

Connection::~Connection()
{
    close();
}

void Connection::setConnectionString(const QString &connectionString)
{
    // Changing the string while open would leave m_db pointing at a different file than the string
    // names.
    if (connected()) {
        throw DbError(QStringLiteral("The operation is not allowed while the connection is open."));
    }
    m_connectionString = connectionString;
}

void Connection::open()
{
    if (connected()) {
        return;
    }
    // Neither flag includes SQLITE_OPEN_CREATE, so a missing file fails to open instead of being
    // created.
    const bool readOnly = ParseConnectionString(m_connectionString).readOnly;
    openWith(readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE);
}

void Connection::create()
{
    if (connected()) {
        throw DbError(QStringLiteral("The operation is not allowed while the connection is open."));
    }
    const ConnectionParams params = ParseConnectionString(m_connectionString);
    // An existing file is refused before the engine is called, so create() never opens an earlier
    // database.
    if (QFile::exists(params.dataSource)) {
        throw DbError(QStringLiteral("The file already exists: %1").arg(params.dataSource));
    }
    openWith(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_EXCLUSIVE);
}

void Connection::exportCopy(const QString &path)
{
    open();
    const QString key = ParseConnectionString(m_connectionString).password;
    // The connection may not create files; the engine takes an empty one as an empty database.
    QFile file(path);
    // NewOnly fails when path already exists, so an existing file is never overwritten.
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
        throw DbError(
            QStringLiteral("The file cannot be created: %1: %2").arg(path, file.errorString()));
    }
    file.close();
    // The schema name is fixed; path and key go in as values.
    {
        // Path and key travel as bound values, so neither needs quoting; the statement is
        // finalized at the closing brace, before the export runs.
        Statement attach(m_db, QStringLiteral("ATTACH DATABASE ? AS exported KEY ?"));
        attach.bindAll({path, key});
        attach.step();
    }
    try {
        // The attached copy receives the same pinned settings only under a key, as openWith
        // applies them only with a password.
        if (!key.isEmpty()) {
            exec(m_db, CipherSettings(QStringLiteral("exported")).constData());
        }
        // Writers wait until the copy is complete, so it is one consistent state.
        exec(m_db, "BEGIN IMMEDIATE;");
        try {
            exec(m_db, "SELECT sqlcipher_export('exported');");
            exec(m_db, "COMMIT;");
        } catch (...) {
            // Cleanup uses sqlite3_exec with its result ignored, so the first exception is
            // rethrown rather than replaced by a cleanup error.
            sqlite3_exec(m_db, "ROLLBACK;", nullptr, nullptr, nullptr);
            throw;
        }
    } catch (...) {
        sqlite3_exec(m_db, "DETACH DATABASE exported;", nullptr, nullptr, nullptr);
        throw;
    }
    exec(m_db, "DETACH DATABASE exported;");
}

void Connection::openWith(int flags)
{
    const ConnectionParams params = ParseConnectionString(m_connectionString);
    if (params.dataSource.isEmpty()) {
        throw DbError(QStringLiteral("The connection string names no data source."));
    }
    sqlite3 *db = nullptr;
    // sqlite3_open_v2 can return a handle even when it fails; check reads its message, and the
    // catch below closes it.
    const int rc = sqlite3_open_v2(params.dataSource.toUtf8().constData(), &db, flags, nullptr);
    try {
        check(db, rc);
        // Only primary result codes are reported on this handle.
        sqlite3_extended_result_codes(db, 0);
        if (!params.password.isEmpty()) {
            const QByteArray key = params.password.toUtf8();
            check(db, sqlite3_key(db, key.constData(), static_cast<int>(key.size())));
            exec(db, CipherSettings().constData());
        }
        // A wrong key or a file that is no database shows here, before anything is written.
        exec(db, "SELECT count(*) FROM sqlite_master;");
        // Waits up to 2000 ms on a locked database before reporting busy.
        sqlite3_busy_timeout(db, 2000);
        // Every commit reaches the disk before it returns.
        exec(db, "PRAGMA synchronous = FULL;");
        // The collation exists only on the handle it is registered on, so every new handle needs
        // it before columns declared with it are compared.
        if (!RegisterPinyinCollation(db)) {
            throw DbError(engineMessage(db, SQLITE_ERROR));
        }
    } catch (...) {
        sqlite3_close_v2(db);
        throw;
    }
    // m_db is set only after every step succeeds, so connected() never reports a half-configured
    // handle.
    m_db = db;
}

void Connection::close()
{
    if (m_db) {
        // sqlite3_total_changes counts per handle and starts again with a new one, so the count is
        // banked before closing.
        m_changesBefore += sqlite3_total_changes(m_db);
        sqlite3_close_v2(m_db);
        m_db = nullptr;
    }
}

qint64 Connection::totalChanges() const
{
    return m_changesBefore + (m_db ? sqlite3_total_changes(m_db) : 0);
}

void Connection::setConnected(bool on)
{
    if (on) {
        open();
    } else {
        close();
    }
}

void Connection::beginTrans()
{
    // Opens the connection if it is closed, so a transaction can start on a closed connection.
    open();
    // The write lock at once: a transaction that reads before it writes would otherwise fail
    // at its first write while another connection writes, without waiting at all.
    exec(m_db, "BEGIN IMMEDIATE;");
}

void Connection::commitTrans()
{
    if (!connected()) {
        throw DbError(QStringLiteral("The connection is closed."));
    }
    // COMMIT with no open transaction fails in the engine and throws.
    exec(m_db, "COMMIT;");
}

void Connection::rollbackTrans()
{
    if (!connected()) {
        throw DbError(QStringLiteral("The connection is closed."));
    }
    exec(m_db, "ROLLBACK;");
}

bool Connection::inTransaction() const
{
    // Autocommit is off exactly while an explicit transaction is open.
    return m_db && !sqlite3_get_autocommit(m_db);
}

void Connection::executeScript(const QString &sql)
{
    open();
    // Every statement in the script runs; no values are bound.
    exec(m_db, sql.toUtf8().constData());
}

// ---------------------------------------------------------------- Field

qint64 Field::asLargeInt() const
{
    // Reals are truncated toward zero, so 3.9 gives 3 and -3.9 gives -3. Other types are parsed
    // from trimmed text, so " 42 " gives 42 and "4.2" throws.
    switch (m_value.typeId()) {
    case QMetaType::UnknownType:
        return 0;
    case QMetaType::LongLong:
        return m_value.toLongLong();
    case QMetaType::Double:
        return static_cast<qint64>(m_value.toDouble());
    default: {
        bool ok = false;
        const qint64 v = m_value.toString().trimmed().toLongLong(&ok);
        if (!ok) {
            throw DbError(QStringLiteral("The field %1 cannot be read as an integer.").arg(m_name));
        }
        return v;
    }
    }
}

int Field::asInteger() const
{
    const qint64 v = asLargeInt();
    // A value such as 3000000000 fits in qint64 but not in int, and throws.
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) {
        throw DbError(QStringLiteral("The field %1 is out of the integer range.").arg(m_name));
    }
    return static_cast<int>(v);
}

QString Field::asString() const
{
    if (m_value.isNull()) {
        return QString();
    }
    // Blobs are decoded as UTF-8 text.
    if (m_value.typeId() == QMetaType::QByteArray) {
        return QString::fromUtf8(m_value.toByteArray());
    }
    return m_value.toString();
}

QDateTime Field::asDateTime() const
{
    if (m_value.isNull()) {
        return QDateTime();
    }
    const QString text = asString().trimmed();
    // Formats are tried in order and the first valid result wins; the single-digit forms accept
    // months, days and times written without leading zeros.
    static const QString formats[] = {
        DateTimeFormat, QStringLiteral("yyyy/M/d h:m:s"), QStringLiteral("yyyy-MM-dd hh:mm:ss"),
        QStringLiteral("yyyy-MM-ddThh:mm:ss"), QStringLiteral("yyyy/M/d")};
    for (const QString &format : formats) {
        const QDateTime dt = QDateTime::fromString(text, format);
        if (dt.isValid()) {
            return dt;
        }
    }
    throw DbError(QStringLiteral("The field %1 cannot be read as a date-time.").arg(m_name));
}

QByteArray Field::asBytes() const
{
    if (m_value.isNull()) {
        return QByteArray();
    }
    // Text values are returned as their UTF-8 bytes.
    if (m_value.typeId() == QMetaType::QByteArray) {
        return m_value.toByteArray();
    }
    return m_value.toString().toUtf8();
}

// ---------------------------------------------------------------- Query

void Query::setConnection(Connection *connection)
{
    // The held rows belong to the old connection, so they are dropped.
    close();
    m_connection = connection;
}

void Query::clear()
{
    close();
    m_sql.clear();
    m_params.clear();
}

void Query::add(const QString &sql)
{
    // The newline keeps appended lines from running together into one word.
    if (!m_sql.isEmpty()) {
        m_sql += QLatin1Char('\n');
    }
    m_sql += sql;
}

// Values are matched to "?" placeholders by position, in the order bound; clear(), and therefore
// setSql, drops them.
Query &Query::bind(const QVariant &value)
{
    m_params.append(value);
    return *this;
}

Connection &Query::ensureConnected()
{
    if (!m_connection) {
        throw DbError(QStringLiteral("The query has no connection."));
    }
    m_connection->open();
    return *m_connection;
}

void Query::open()
{
    // The connection is checked before the old result is closed, so a missing connection leaves
    // the previous result intact.
    Connection &conn = ensureConnected();
    close();
    sqlite3 *db = conn.handle();

    std::unique_ptr<Statement> stmt;
    QString table;
    const QRegularExpressionMatch m = singleTableSelect().match(m_sql);
    if (m.hasMatch()) {
        table = m.captured(1);
        try {
            // Prepending rowid fails to prepare for a view or a table without rowids; the catch
            // then falls back to the text as written.
            stmt = std::make_unique<Statement>(db, QStringLiteral("select rowid, * from ") + table +
                                                       m.captured(2));
        } catch (const DbError &) {
            stmt.reset(); // not a plain table (a view, say): read it as it stands
        }
    }
    if (!stmt) {
        // A fallback result has no table, so it is not editable.
        table.clear();
        stmt = std::make_unique<Statement>(db, TranslateStatement(m_sql));
    }
    stmt->bindAll(m_params);

    const int count = sqlite3_column_count(stmt->get());
    // When the rowid was prepended it is column 0, and the visible columns start at 1.
    const int firstVisible = table.isEmpty() ? 0 : 1;
    QStringList columns;
    QStringList origins;
    for (int i = firstVisible; i < count; ++i) {
        columns.append(QString::fromUtf8(sqlite3_column_name(stmt->get(), i)));
        // The origin is the table column behind a result column; expressions have none, and
        // setFieldValue refuses them.
        const char *origin = sqlite3_column_origin_name(stmt->get(), i);
        origins.append(origin ? QString::fromUtf8(origin) : QString());
    }
    QVector<QVector<QVariant>> rows;
    while (stmt->step()) {
        QVector<QVariant> row;
        row.reserve(count);
        for (int i = firstVisible; i < count; ++i) {
            row.append(columnValue(stmt->get(), i));
        }
        if (firstVisible) {
            // Putting the rowid last keeps each visible column at the same index in the row as in
            // m_columns.
            row.append(columnValue(stmt->get(), 0)); // the rowid, after the visible columns
        }
        rows.append(std::move(row));
    }

    // Members are filled only after every row has been read, so a failing step leaves the query
    // closed and empty.
    m_columns = columns;
    m_originNames = origins;
    m_columnIndex.clear();
    // Walking backwards lets the earliest column win a name clash: "ID" at 0 and "id" at 3 both
    // map "id" to 0.
    for (int i = columns.size() - 1; i >= 0; --i) {
        m_columnIndex.insert(columns.at(i).toLower(), i);
    }
    m_rows = std::move(rows);
    m_table = table;
    // The hidden column sits right after the visible ones: with three visible columns, the rowid
    // is at index 3.
    m_rowidColumn = table.isEmpty() ? -1 : static_cast<int>(columns.size());
    m_row = 0;
    m_active = true;
}

int Query::execute()
{
    Connection &conn = ensureConnected();
    close();
    Statement stmt(conn.handle(), TranslateStatement(m_sql));
    stmt.bindAll(m_params);
    // Result rows are stepped through and discarded; only completion matters.
    while (stmt.step()) {
    }
    // sqlite3_changes reports rows changed by the most recent insert, update or delete on this
    // connection.
    return sqlite3_changes(conn.handle());
}

void Query::close()
{
    m_active = false;
    m_columns.clear();
    m_originNames.clear();
    m_columnIndex.clear();
    m_rows.clear();
    m_row = 0;
    m_table.clear();
    m_rowidColumn = -1;
    // Closing discards pending edits without writing them.
    m_editing = false;
    m_changes.clear();
}

void Query::first()
{
    // Pending edits are posted before the cursor moves; a failing post throws and the cursor stays
    // where it was.
    if (m_editing) {
        post();
    }
    m_row = 0;
}

void Query::last()
{
    if (m_editing) {
        post();
    }
    // On an empty result the cursor stays at 0, where eof() is true.
    m_row = m_rows.isEmpty() ? 0 : static_cast<int>(m_rows.size()) - 1;
}

void Query::next()
{
    if (m_editing) {
        post();
    }
    // The cursor stops one past the last row (eof) and, below, at -1 (bof).
    if (m_row < m_rows.size()) {
        ++m_row;
    }
}

void Query::prior()
{
    if (m_editing) {
        post();
    }
    if (m_row >= 0) {
        --m_row;
    }
}

bool Query::eof() const
{
    return m_rows.isEmpty() || m_row >= m_rows.size();
}

bool Query::bof() const
{
    return m_rows.isEmpty() || m_row < 0;
}

int Query::recordCount() const
{
    return m_active ? static_cast<int>(m_rows.size()) : 0;
}

int Query::columnIndex(const QString &name) const
{
    const auto it = m_columnIndex.constFind(name.toLower());
    if (it == m_columnIndex.constEnd()) {
        throw DbError(QStringLiteral("Field '%1' not found.").arg(name));
    }
    return it.value();
}

const QVector<QVariant> &Query::currentRow() const
{
    // Reading past either end throws instead of returning a stale row.
    if (!m_active || m_row < 0 || m_row >= m_rows.size()) {
        throw DbError(QStringLiteral("There is no current record."));
    }
    return m_rows.at(m_row);
}

bool Query::hasField(const QString &name) const
{
    return m_columnIndex.contains(name.toLower());
}

Field Query::fieldByName(const QString &name) const
{
    const int col = columnIndex(name);
    const QVector<QVariant> &row = currentRow();
    // A change that is pending but not yet posted is shown in place of the stored value.
    const auto change = m_changes.constFind(col);
    return Field(m_columns.at(col), change != m_changes.constEnd() ? change.value() : row.at(col));
}

void Query::saveFieldToStream(const QString &name, QIODevice &stream) const
{
    const QByteArray bytes = fieldByName(name).asBytes();
    if (!stream.isOpen()) {
        stream.open(QIODevice::ReadWrite);
    }
    stream.seek(0);
    // A QBuffer is cleared and a file is truncated. Any other device must already be empty, or a
    // shorter write would leave old bytes after the new ones.
    if (auto *buffer = qobject_cast<QBuffer *>(&stream)) {
        buffer->buffer().clear();
    } else if (auto *file = qobject_cast<QFileDevice *>(&stream)) {
        file->resize(0);
    } else if (stream.size() > 0) {
        throw DbError(QStringLiteral("The stream cannot be emptied."));
    }
    stream.write(bytes);
    // The stream is rewound so the caller reads the column bytes from the start.
    stream.seek(0);
}

void Query::loadFieldFromStream(const QString &name, QIODevice &stream)
{
    if (!stream.isOpen()) {
        stream.open(QIODevice::ReadOnly);
    }
    stream.seek(0);
    // readAll yields a QByteArray, which bindValue writes as a blob.
    setFieldValue(name, stream.readAll());
}

void Query::edit()
{
    // Throws when there is no current row.
    currentRow();
    if (!editable()) {
        throw DbError(QStringLiteral("The result of this statement cannot be edited."));
    }
    m_editing = true;
    // Starting an edit discards changes from an earlier unposted edit.
    m_changes.clear();
}

void Query::setFieldValue(const QString &name, const QVariant &value)
{
    if (!m_editing) {
        throw DbError(QStringLiteral("The record is not being edited."));
    }
    const int col = columnIndex(name);
    // QStringList::value returns an empty string for an out-of-range index, so such a column is
    // refused along with expression columns.
    if (m_originNames.value(col).isEmpty()) {
        throw DbError(QStringLiteral("Field '%1' cannot be written.").arg(name));
    }
    // Setting the same column again keeps only the last value.
    m_changes.insert(col, value);
}

void Query::post()
{
    if (!m_editing) {
        throw DbError(QStringLiteral("The record is not being edited."));
    }
    // An edit with no changes ends without sending a statement.
    if (m_changes.isEmpty()) {
        m_editing = false;
        return;
    }
    Connection &conn = ensureConnected();
    QStringList sets;
    QVector<QVariant> values;
    for (auto it = m_changes.constBegin(); it != m_changes.constEnd(); ++it) {
        // Columns are named by their table origin rather than by the result column name, which may
        // be an alias. Both loops walk the same hash in the same order, so each value lines up
        // with its "=?".
        sets.append(quoteIdentifier(m_originNames.at(it.key())) + QStringLiteral("=?"));
        values.append(it.value());
    }
    // The rowid is bound last, matching the final "?" of the where clause.
    values.append(currentRow().at(m_rowidColumn));
    Statement stmt(conn.handle(), QStringLiteral("update ") + quoteIdentifier(m_table) +
                                      QStringLiteral(" set ") + sets.join(QLatin1Char(',')) +
                                      QStringLiteral(" where rowid=?"));
    stmt.bindAll(values);
    stmt.step();
    // Anything other than one changed row throws; the held row is left as it was and editing stays
    // on.
    if (sqlite3_changes(conn.handle()) != 1) {
        throw DbError(QStringLiteral("The record to update no longer exists."));
    }
    // The held copy is updated only after the write succeeds, so it matches the stored row.
    QVector<QVariant> &row = m_rows[m_row];
    for (auto it = m_changes.constBegin(); it != m_changes.constEnd(); ++it) {
        row[it.key()] = it.value();
    }
    m_editing = false;
    m_changes.clear();
}

void Query::cancel()
{
    // Pending changes are dropped and nothing is written.
    m_editing = false;
    m_changes.clear();
}

} // namespace tav
