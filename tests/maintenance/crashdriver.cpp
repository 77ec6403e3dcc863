// Not a test: runs one of the maintenance commands on a data directory over and over until it is
// killed, and checks a data directory afterwards. crashtest.sh drives it.
//
//   maintenance_crashdriver seed DIR      py.dat with the sample comments, and a backup of it
//                                         (restore.bkp) holding one class more
//   maintenance_crashdriver compact DIR   compaction, again and again
//   maintenance_crashdriver backup DIR    backup to DIR/backup.bkp, again and again
//   maintenance_crashdriver restore DIR   restore from DIR/restore.bkp, again and again
//   maintenance_crashdriver check DIR     exit 0 when py.dat passes the integrity check and holds
//                                         every sample comment
#include "appdir.h"
#include "connection.h"
#include "datamodule.h"
#include "filledstore.h"
#include "maintenance.h"
#include "maintenancecommands.h"
#include "messagebox.h"
#include "schema.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <cstdio>

using namespace tav;

namespace {

const QString Key = QStringLiteral("crash-test-key");
constexpr int Classes = 50;
constexpr int Students = 60;
constexpr int Chars = 600;
// The class only the backup holds.
constexpr int MarkerClass = 999;

QString connectionString(const QString &dir, const QString &name)
{
    return BuildConnectionString(QDir(dir).filePath(name), Key);
}

int seed(const QString &dir)
{
    const QString pyDat = QDir(dir).filePath(CommentFileName);
    CreateCommentDatabase(pyDat, Key);
    Connection conn;
    conn.setConnectionString(connectionString(dir, CommentFileName));
    test::FillComments(conn, Classes, Students, Chars);
    conn.close();
    const QString backup = QDir(dir).filePath(QStringLiteral("restore.bkp"));
    QString error;
    if (!CopyFileAtomically(pyDat, backup, &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    conn.setConnectionString(connectionString(dir, QStringLiteral("restore.bkp")));
    conn.executeScript(QStringLiteral("insert into class(classid,classname) values(%1,'marker')")
                           .arg(MarkerClass));
    return 0;
}

// The verdict on one file: "ok original", "ok restored" or what is wrong.
QString checkFile(const QString &dir, const QString &name)
{
    try {
        Connection conn;
        conn.setConnectionString(connectionString(dir, name));
        Query query(&conn);
        query.setSql(QStringLiteral("PRAGMA integrity_check"));
        query.open();
        const QString verdict = query.fieldByName(QStringLiteral("integrity_check")).asString();
        if (query.recordCount() != 1 || verdict != QLatin1String("ok"))
            return name + QStringLiteral(" integrity: ") + verdict;
        query.setSql(QStringLiteral("select classid, id, remark from remark"));
        query.open();
        int found = 0;
        for (query.first(); !query.eof(); query.next()) {
            const int c = query.fieldByName(QStringLiteral("classid")).asInteger();
            const int s = query.fieldByName(QStringLiteral("id")).asInteger();
            if (query.fieldByName(QStringLiteral("remark")).asBytes() !=
                test::SampleComment(c, s, Chars))
                return name + QStringLiteral(" comment %1/%2 differs").arg(c).arg(s);
            ++found;
        }
        if (found != Classes * Students)
            return name +
                   QStringLiteral(" holds %1 of %2 comments").arg(found).arg(Classes * Students);
        query.setSql(QStringLiteral("select * from class where classid=?"));
        query.bind(MarkerClass);
        query.open();
        return query.recordCount() > 0 ? QStringLiteral("ok restored")
                                       : QStringLiteral("ok original");
    } catch (const DbError &e) {
        return name + QStringLiteral(" error: ") + e.message();
    }
}

// py.dat, and a backup when one was written.
int check(const QString &dir)
{
    const QString verdict = checkFile(dir, CommentFileName);
    std::printf("%s\n", qPrintable(verdict));
    if (!verdict.startsWith(QLatin1String("ok")))
        return 1;
    if (QFile::exists(QDir(dir).filePath(QStringLiteral("backup.bkp")))) {
        const QString backup = checkFile(dir, QStringLiteral("backup.bkp"));
        if (!backup.startsWith(QLatin1String("ok"))) {
            std::printf("%s\n", qPrintable(backup));
            return 1;
        }
    }
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3) {
        std::fprintf(stderr, "usage: %s seed|compact|backup|restore|check DIR\n", argv[0]);
        return 2;
    }
    const QString command = args.at(1);
    const QString dir = args.at(2);
    SetAppDir(dir);
    if (command == QLatin1String("seed"))
        return seed(dir);
    if (command == QLatin1String("check"))
        return check(dir);

    // Every question is answered with OK; what a command reports goes to the output, where
    // the script counts the failures.
    MessageBox::setBackend([](const MessageBox::Request &request) {
        if (request.icon == MessageBox::Icon::Error)
            std::printf("message: %s\n", qPrintable(request.text));
        std::fflush(stdout);
        return MessageBox::Result::Ok;
    });
    // The data module as the program holds it: the commands take their automatic backups too.
    Tdm data;
    data.Conn.setConnectionString(connectionString(dir, CommentFileName));
    MaintenanceCommands maintenance(data);
    const QString backup = QDir(dir).filePath(QStringLiteral("backup.bkp"));
    const QString source = QDir(dir).filePath(QStringLiteral("restore.bkp"));
    for (int done = 1;; ++done) {
        if (command == QLatin1String("compact"))
            maintenance.Compact();
        else if (command == QLatin1String("backup"))
            maintenance.Backup([&](const QString &) { return backup; });
        else if (command == QLatin1String("restore"))
            maintenance.Restore([&](const QString &) { return source; });
        else
            return 2;
        std::printf("done %d\n", done);
        std::fflush(stdout);
    }
}
