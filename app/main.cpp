/*
 * Starts the program. Help and version requests are answered from the raw arguments before any
 * display is needed. After the Qt application is built, any action other than Run read from the
 * arguments Qt left also ends the process with print()'s result. The data directory is then
 * prepared and the instance lock taken, and RunStartup gets callbacks that claim the directory,
 * create the data module and main window, read the password, run logon and make the exit backup.
 * The callbacks capture the lock and the context by reference, so both must stay alive, as locals
 * of main, until RunStartup returns.
 */
#include "appcontext.h"
#include "appdir.h"
#include "application.h"
#include "commandline.h"
#include "datamodule.h"
#include "firststartcopy.h"
#include "instancelock.h"
#include "logonform.h"
#include "logonpassword.h"
#include "mainform.h"
#include "messagebox.h"
#include "qtmessagebox.h"
#include "settings.h"
#include "singleinstance.h"
#include "startup.h"

#include <QIcon>

int main(int argc, char **argv)
{
    // --help and --version answer on a terminal, before Qt asks for a display.
    const tav::CommandLine early(tav::CommandLine::fromArgv(argc, argv));
    if (early.action() == tav::CommandLine::Action::Help ||
        early.action() == tav::CommandLine::Action::Version) {
        // The value print() returns becomes the process exit status.
        return early.print();
    }
    tav::Application app(argc, argv);
    // Qt has taken its own options (-platform, -style, ...); what is left must be ours.
    const tav::CommandLine commandLine(QCoreApplication::arguments());
    if (commandLine.action() != tav::CommandLine::Action::Run) {
        return commandLine.print();
    }
    QGuiApplication::setDesktopFileName(QStringLiteral("org.example.tavorin"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/tavorin.png")));
    tav::InstallQtMessageBox();

    const tav::DataDirectory::Choice dataDir = tav::InitAppDirs(commandLine.home());
    // Only a data directory outside the program directory gets the resource files copied in. A
    // failed copy shows its error text and exits with 1 before the lock is taken or any database
    // is opened.
    if (dataDir.source != tav::DataDirectory::Source::ProgramDirectory) {
        tav::FirstStartCopy copy(tav::ResourceDir(), dataDir.path);
        if (!copy.run()) {
            tav::MessageBox::error(copy.errorText());
            return 1;
        }
    }

    // Held until the process ends, however it ends.
    tav::InstanceLock lock(tav::AppDir());
    tav::AppContext context;
    tav::StartupParts parts;
    // The claim goes through the lock held above, so the data directory is claimed only while that
    // lock object is alive.
    parts.claimDataDirectory = [&lock] { return tav::ClaimDataDirectory(lock); };
    parts.createDataModule = [&context] {
        context.data->DataModuleCreate(tav::AppDir(), context.options.PykType,
                                       context.options.DatabasePassword);
    };
    parts.createMainWindow = [&context]() -> QWidget * { return new tav::Tmainform(context); };
    parts.readUserPassword = [&context] { return tav::ReadUserPassword(context.data->Conn); };
    parts.runLogon = [&context] { return tav::RunLogonDialog(*context.data, context.logon); };
    parts.afterMainWindow = [&context] { context.data->Backups.atExit(); };
    return tav::RunStartup(parts, context.general, context.options, context.theme);
}
