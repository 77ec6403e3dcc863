/*
 * Creates new database files of two kinds. Both go through buildFile, which refuses an existing
 * path, fills a temporary file in one transaction and renames it into place. A comment file gets
 * its tables, its indexes from StoreIndexes::Ensure, the draft table and a user 0 with an empty
 * password. A library file gets the nine categories and the given sentences and examples.
 */
#include "schema.h"

#include "connection.h"
#include "recoverystore.h"
#include "storeindexes.h"
#include "transaction.h"

#include <QFile>
#include <QFileInfo>
#include <QUuid>
#include <functional>

namespace tav {

// Indexed by fl, 0 to 8; CreateLibraryDatabase writes each name with its index as fl.
const QString CategoryNames[9] = {
    QStringLiteral("总体印象"), QStringLiteral("上课"),     QStringLiteral("作业"),
    QStringLiteral("学习"),     QStringLiteral("班务"),     QStringLiteral("交际"),
    QStringLiteral("特长"),     QStringLiteral("存在问题"), QStringLiteral("希望")};

namespace {

// The student name carries the PINYIN collation that the name indexes and by-name ordering rely
// on. remark has no unique key, so SaveRemark finds a row by selecting it.
const char *const CommentSchema = R"(
create table users(
    userid integer not null primary key,
    userpassword text not null default '');
create table class(
    classid integer not null unique,
    classname text,
    classyear integer,
    term integer,
    teacher text);
create table student(
    id integer not null,
    name text collate PINYIN,
    classid integer not null,
    unique(classid, id));
create table remark(
    id integer not null,
    classid integer not null,
    remark blob);
)";

// unique(fl, pyid): a duplicate sentence number within a category fails its insert, and the whole
// build is undone.
const char *const LibrarySchema = R"(
create table remark_type(
    fl integer not null unique,
    name text);
create table remark_library(
    pyid integer not null,
    lx integer not null default 0,
    remark text collate PINYIN,
    fl integer not null,
    unique(fl, pyid));
create table remark_example(
    exampleid integer not null unique,
    lx integer not null default 0,
    remark text not null default '',
    rq datetime);
)";

// Builds the file under a temporary name beside the target and renames it into place only
// when the target is still missing, so a crash or a clash never leaves a half-made file.
void buildFile(const QString &path, const QString &password,
               const std::function<void(Connection &, Query &)> &fill)
{
    if (QFileInfo::exists(path)) {
        throw DbError(QStringLiteral("The file already exists: %1").arg(path));
    }
    // A random name per build, so two builds aimed at the same path never share a temporary file.
    const QString temp = path + QStringLiteral(".") +
                         QUuid::createUuid().toString(QUuid::WithoutBraces) +
                         QStringLiteral(".tmp");
    try {
        {
            Connection conn;
            conn.setConnectionString(
                ComposeConnectionString({ProviderName, temp, false, password}));
            conn.create();
            Query query(&conn);
            // One transaction around fill: a throw anywhere in it commits nothing.
            Transaction transaction(conn);
            fill(conn, query);
            transaction.commit();
            conn.close();
        }
        // QFile::rename does not overwrite, so a target that appeared after the check above makes
        // it fail.
        if (!QFile::rename(temp, path)) {
            throw DbError(QStringLiteral("The file cannot be put in place: %1").arg(path));
        }
    } catch (...) {
        // Removes the temporary file and its journal on any failure, then rethrows the original
        // exception.
        QFile::remove(temp);
        QFile::remove(temp + QStringLiteral("-journal"));
        throw;
    }
}

} // namespace

void CreateCommentDatabase(const QString &path, const QString &password)
{
    buildFile(path, password, [](Connection &conn, Query &query) {
        conn.executeScript(QString::fromUtf8(CommentSchema));
        StoreIndexes::Ensure(conn);
        RecoveryStore(conn).EnsureTable();
        query.setSql(QStringLiteral("insert into users(userid,userpassword) values(?,?)"));
        query.bind(0).bind(QString());
        query.execute();
    });
}

void CreateLibraryDatabase(const QString &path, const QString &password,
                           const LibraryContent &content)
{
    buildFile(path, password, [&content](Connection &conn, Query &query) {
        conn.executeScript(QString::fromUtf8(LibrarySchema));
        // Nine category rows, fl 0 to 8, matching the size of CategoryNames.
        for (int fl = 0; fl < 9; ++fl) {
            query.setSql(QStringLiteral("insert into remark_type(fl,name) values(?,?)"));
            query.bind(fl).bind(CategoryNames[fl]);
            query.execute();
        }
        for (const LibrarySentence &s : content.sentences) {
            query.setSql(
                QStringLiteral("insert into remark_library(pyid,lx,remark,fl) values(?,?,?,?)"));
            query.bind(s.pyid).bind(s.lx).bind(s.remark).bind(s.fl);
            query.execute();
        }
        for (const LibraryExample &e : content.examples) {
            query.setSql(QStringLiteral(
                "insert into remark_example(exampleid,lx,remark,rq) values(?,?,?,?)"));
            query.bind(e.exampleid).bind(e.lx).bind(e.remark).bind(e.rq);
            query.execute();
        }
    });
}

} // namespace tav
