// Creates the data files of a fresh program directory from the sources in data/. A file that
// exists is left alone, so a rebuild never overwrites a teacher's data.
#include "datamodule.h"
#include "librarysource.h"
#include "schema.h"
#include "settings.h"
#include "stringhelpers.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QTextStream>

using namespace tav;

namespace {

// One static stream serves every error message.
QTextStream &err()
{
    static QTextStream stream(stderr);
    return stream;
}

// A UTF-8 source written as GB18030 text with CR LF line ends.
bool convertTextFile(const QString &source, const QString &target)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly)) {
        return true; // the source is not written yet: nothing to make
    }
    // The source is read as UTF-8 and written out as GB18030 through ToGbk.
    QString text = QString::fromUtf8(in.readAll());
    if (text.startsWith(QChar(0xFEFF))) {
        text.remove(0, 1);
    }
    // The order matters: CR LF is folded to LF first and lone CR after that, so the final LF to CR
    // LF pass never sees a CR and never produces CR CR LF.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // write leaves no partial file.
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly) || out.write(ToGbk(text)) < 0 || !out.commit()) {
        err() << "tavorin-datagen: cannot write " << target << ": " << out.errorString() << "\n";
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Creates missing Tavorin data files."));
    parser.addHelpOption();
    parser.addOption(
        {QStringLiteral("data"), QStringLiteral("Source folder."), QStringLiteral("dir")});
    parser.addOption(
        {QStringLiteral("out"), QStringLiteral("Program directory."), QStringLiteral("dir")});
    parser.process(app);
    // Both folders are required, and showHelp exits the process with code 2.
    if (!parser.isSet(QStringLiteral("data")) || !parser.isSet(QStringLiteral("out"))) {
        parser.showHelp(2);
    }
    const QDir data(parser.value(QStringLiteral("data")));
    const QDir out(parser.value(QStringLiteral("out")));
    // mkpath also creates any missing parent folders.
    if (!out.exists() && !QDir().mkpath(out.path())) {
        err() << "tavorin-datagen: cannot create " << out.path() << "\n";
        return 1;
    }
    const QString password = Tuseroptions().DatabasePassword;
    const QDateTime now = QDateTime::currentDateTime();
    // Milliseconds are dropped, so the generated timestamps hold whole seconds.
    const QDateTime generated(now.date(),
                              QTime(now.time().hour(), now.time().minute(), now.time().second()));
    bool ok = true;

    // Only the output folder is checked, so an existing file is never rebuilt.
    auto missing = [&out](const QString &name) { return !QFile::exists(out.filePath(name)); };

    // A DbError stops the remaining databases, but the text files below are still converted.
    try {
        if (missing(CommentFileName)) {
            CreateCommentDatabase(out.filePath(CommentFileName), password);
        }
        static const char *const levels[3] = {"primary", "junior", "senior"};
        for (int i = 0; i < 3; ++i) {
            // levels[i] and LibraryFileNames[i] are paired by index, and each level reads
            // data/libraries/<level>.
            const QString name = LibraryFileNames[i];
            if (missing(name)) {
                const LibraryContent content = ReadLibrarySource(
                    data.filePath(QStringLiteral("libraries/") + QLatin1String(levels[i])),
                    generated);
                CreateLibraryDatabase(out.filePath(name), password, content);
            }
        }
    } catch (const DbError &e) {
        err() << "tavorin-datagen: " << e.message() << "\n";
        ok = false;
    }

    for (const QString &name : {QStringLiteral("config.dat"), QStringLiteral("lan.dlg")}) {
        if (missing(name)) {
            // convertTextFile is called before "&& ok", so each text file is tried even after an
            // earlier failure.
            ok =
                convertTextFile(data.filePath(name + QStringLiteral(".txt")), out.filePath(name)) &&
                ok;
        }
    }
    return ok ? 0 : 1;
}
