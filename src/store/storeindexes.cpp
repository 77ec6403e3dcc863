#include "storeindexes.h"

#include "connection.h"
#include "transaction.h"

namespace tav {

namespace {

struct IndexDefinition
{
    const char *name;
    const char *definition;
};

// The name columns carry the pinyin collation, so these indexes serve name comparisons and
// the by-name order as the statements write them.
const IndexDefinition Indexes[] = {
    // One comment by (student, class); deleting a class's comments.
    {"remark_student", "remark(classid, id)"},
    // Earlier comments by number: the same number in every other class.
    {"remark_number", "remark(id, classid)"},
    // Stepping in the by-name order within a class.
    {"student_class_name", "student(classid, name, id)"},
    // Earlier comments by name: the same name in every other class.
    {"student_name", "student(name, classid, id)"},
};

} // namespace

QStringList StoreIndexes::Names()
{
    QStringList names;
    for (const IndexDefinition &index : Indexes)
        names.append(QString::fromLatin1(index.name));
    return names;
}

QStringList StoreIndexes::Missing(Connection &connection)
{
    Query query(&connection);
    query.setSql(QStringLiteral("select name from sqlite_master where type='index'"));
    query.open();
    QStringList present;
    for (query.first(); !query.eof(); query.next())
        present.append(query.fieldByName(QStringLiteral("name")).asString().toLower());
    QStringList missing;
    for (const QString &name : Names()) {
        if (!present.contains(name.toLower()))
            missing.append(name);
    }
    return missing;
}

QStringList StoreIndexes::Ensure(Connection &connection)
{
    const QStringList missing = Missing(connection);
    if (missing.isEmpty())
        return missing;
    QString script;
    for (const IndexDefinition &index : Indexes) {
        if (missing.contains(QString::fromLatin1(index.name)))
            script +=
                QStringLiteral("create index if not exists %1 on %2;")
                    .arg(QString::fromLatin1(index.name), QString::fromLatin1(index.definition));
    }
    // All or none; inside the caller's transaction when one is open (a new file).
    if (connection.inTransaction()) {
        connection.executeScript(script);
        return missing;
    }
    Transaction transaction(connection);
    connection.executeScript(script);
    transaction.commit();
    return missing;
}

} // namespace tav
