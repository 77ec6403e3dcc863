#include "appdir.h"
#include "application.h"
#include "datamodule.h"
#include "logonform.h"
#include "mainform.h"
#include "qtmessagebox.h"
#include "settings.h"
#include "startup.h"

int main(int argc, char **argv)
{
    tav::InitAppDirs(argc, argv);
    tav::Application app(argc, argv);
    tav::InstallQtMessageBox();

    tav::StartupParts parts;
    parts.createDataModule = [] {
        tav::dm().DataModuleCreate(tav::AppDir(), tav::UserOptions.PykType,
                                   tav::UserOptions.DatabasePassword);
    };
    parts.createMainWindow = []() -> QWidget * { return new tav::Tmainform(); };
    parts.readUserPassword = [] { return tav::ReadUserPassword(); };
    parts.runLogon = [] { return tav::RunLogonDialog(); };
    return tav::RunStartup(parts);
}
