// Takes automatic backups of the py.dat in the data directory given, one after another, until
// it is killed; says "copying" before the first.
#include "appdir.h"
#include "autobackup.h"
#include "clock.h"
#include "datamodule.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 3)
        return 2;
    tav::SetAppDir(args.at(1));
    tav::Tdm data;
    data.DataModuleCreate(args.at(1), 1, args.at(2));
    // Each backup a minute after the one before, so none is skipped.
    QDateTime now(QDate(2026, 1, 9), QTime(8, 0));
    tav::Clock::setNow([&now] { return now; });
    std::puts("copying");
    std::fflush(stdout);
    for (;;) {
        data.Backups.beforeRestore(QString());
        data.Backups.fileReplaced();
        now = now.addSecs(60);
    }
}
