#include "appdir.h"
#include "application.h"
#include "datamodule.h"
#include "instancelock.h"
#include "logonform.h"
#include "mainform.h"
#include "qtmessagebox.h"
#include "settings.h"
#include "singleinstance.h"
#include "startup.h"

int main(int argc, char **argv)
{
    tav::InitAppDirs(argc, argv);
    tav::Application app(argc, argv);
    tav::InstallQtMessageBox();

    // Held until the process ends, however it ends.
    tav::InstanceLock lock(tav::AppDir());
    tav::StartupParts parts;
    parts.claimDataDirectory = [&lock] { return tav::ClaimDataDirectory(lock); };
    parts.createDataModule = [] {
        tav::dm().DataModuleCreate(tav::AppDir(), tav::UserOptions.PykType,
                                   tav::UserOptions.DatabasePassword);
    };
    parts.createMainWindow = []() -> QWidget * { return new tav::Tmainform(); };
    parts.readUserPassword = [] { return tav::ReadUserPassword(); };
    parts.runLogon = [] { return tav::RunLogonDialog(); };
    return tav::RunStartup(parts);
}
