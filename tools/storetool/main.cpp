// Makes and reads stores for measuring and for the crash test.
//   tavorin-storetool seed DIR            py.dat with class 1 "一班" and student 1 "张三"
//   tavorin-storetool tenyear DIR         py.dat with 500 classes of 60 students, each commented
//   tavorin-storetool check DIR           integrity, then every comment and draft as JSON lines
#include "connection.h"
#include "datamodule.h"
#include "samplestore.h"
#include "schema.h"
#include "settings.h"
#include "stringhelpers.h"

#include <QCoreApplication>
#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTextStream>
#include <cstdio>

using namespace tav;

namespace {

// All JSON lines share one static stdout stream.
QTextStream &out()
{
    static QTextStream stream(stdout);
    return stream;
}

// Opens the comment store file inside dir with the password from default user options.
void Open(Connection &connection, const QString &dir)
{
    connection.setConnectionString(BuildConnectionString(QDir(dir).filePath(CommentFileName),
                                                         Tuseroptions().DatabasePassword));
    connection.open();
}

// Builds a fresh comment store and then opens it. Only the seed and tenyear commands use this.
void Create(Connection &connection, const QString &dir)
{
    CreateCommentDatabase(QDir(dir).filePath(CommentFileName), Tuseroptions().DatabasePassword);
    Open(connection, dir);
}

// Writes one compact JSON line per row of an already opened query. The text of the given column is
// decoded from GBK.
void Dump(Query &query, const QString &kind, const QString &column)
{
    for (query.first(); !query.eof(); query.next()) {
        QJsonObject row;
        row.insert(QStringLiteral("kind"), kind);
        row.insert(QStringLiteral("classid"),
                   query.fieldByName(QStringLiteral("classid")).asInteger());
        row.insert(QStringLiteral("id"), query.fieldByName(QStringLiteral("id")).asInteger());
        row.insert(QStringLiteral("text"), FromGbk(query.fieldByName(column).asBytes()));
        out() << QJsonDocument(row).toJson(QJsonDocument::Compact) << '\n';
    }
}

int Check(const QString &dir)
{
    Connection connection;
    Open(connection, dir);
    Query query(&connection);
    // SQLite returns one row for each problem it finds, or a single row "ok".
    query.setSql(QStringLiteral("pragma integrity_check"));
    query.open();
    QStringList problems;
    for (query.first(); !query.eof(); query.next())
        problems.append(query.fieldByName(query.fieldNames().value(0)).asString());
    QJsonObject integrity;
    integrity.insert(QStringLiteral("kind"), QStringLiteral("integrity"));
    integrity.insert(QStringLiteral("text"), problems.join(QLatin1Char('\n')));
    out() << QJsonDocument(integrity).toJson(QJsonDocument::Compact) << '\n';
    query.setSql(QStringLiteral("select * from remark order by classid,id"));
    query.open();
    Dump(query, QStringLiteral("remark"), QStringLiteral("remark"));
    // The draft table is dumped only if the store has one.
    query.setSql(QStringLiteral("select name from sqlite_master where name='draft'"));
    query.open();
    if (query.recordCount() > 0) {
        query.setSql(QStringLiteral("select * from draft order by classid,id"));
        query.open();
        Dump(query, QStringLiteral("draft"), QStringLiteral("content"));
    }
    // Exit code 0 means only the single "ok" row came back. The rows are still dumped when the
    // check fails.
    return problems == QStringList{QStringLiteral("ok")} ? 0 : 1;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    // Exactly a command and a folder must follow the program name.
    if (args.size() != 3) {
        std::fputs("usage: tavorin-storetool seed|tenyear|check DIR\n", stderr);
        return 2;
    }
    const QString command = args.at(1);
    const QString dir = args.at(2);
    try {
        // check opens an existing store and creates nothing.
        if (command == QLatin1String("check"))
            return Check(dir);
        // Every command other than check creates the store first, and any command other than check
        // or tenyear goes on to insert the seed rows.
        Connection connection;
        Create(connection, dir);
        if (command == QLatin1String("tenyear")) {
            FillSampleStore(connection, SampleStoreShape());
            return 0;
        }
        Query query(&connection);
        query.setSql(QStringLiteral(
            "insert into class(classid,classname,classyear,term,teacher) values(1,?,2024,1,?)"));
        // The binds fill the "?" placeholders in order: class name, then teacher.
        query.bind(QStringLiteral("一班")).bind(QStringLiteral("王老师"));
        query.execute();
        query.setSql(QStringLiteral("insert into student(id,name,classid) values(1,?,1)"));
        query.bind(QStringLiteral("张三"));
        query.execute();
        return 0;
    } catch (const DbError &e) {
        // Errors from Check are also caught here, and they report with exit code 1.
        std::fprintf(stderr, "tavorin-storetool: %s\n", e.message().toUtf8().constData());
        return 1;
    }
}
