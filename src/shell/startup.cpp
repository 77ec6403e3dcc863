#include "startup.h"

#include "enginecheck.h"
#include "qttranslations.h"
#include "settings.h"
#include "settingswriter.h"
#include "themestyles.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <memory>

namespace tav {

int RunStartup(const StartupParts &parts, TGeneralVar &general, Tuseroptions &options,
               TMyTheme &theme)
{
    // The application's title; no display name, which the platform would append to every
    // window and message box caption.
    QApplication::setApplicationName(QStringLiteral("Tavorin"));
    InstallQtTranslations();
    if (parts.claimDataDirectory && !parts.claimDataDirectory()) {
        return 1;
    }

    general.ProductCaption = QStringLiteral("Tavorin " TAVORIN_VERSION);
    general.StartupComplete = false;
    LoadSettings(options, theme);
    // From here on a change of the settings is written when it is made.
    const SettingsWriter writer(options, theme);
    if (!CheckDatabaseEngine(RequiredEngineVersion)) {
        return 0; // no window was created: the program ends
    }
    if (parts.createDataModule) {
        parts.createDataModule();
    }
    std::unique_ptr<QWidget> mainWindow(parts.createMainWindow ? parts.createMainWindow()
                                                               : nullptr);
    bool terminate = false;
    const std::optional<QString> password =
        parts.readUserPassword ? parts.readUserPassword() : std::optional<QString>(QString());
    // A password that could not be read is asked for all the same: the logon fails closed.
    if (!password || !password->isEmpty()) {
        const bool passed = parts.runLogon && parts.runLogon();
        terminate = !passed;
    }
    general.StartupComplete = true;
    if (terminate || !mainWindow) {
        return 0;
    }
    // Hints show at once; the main window puts each one into its status bar as well.
    SetHintPause(0);
    mainWindow->show();
    // Start-up benchmarks time the whole process up to the first painted window.
    if (qEnvironmentVariableIsSet("TAVORIN_EXIT_WHEN_SHOWN")) {
        QWidget *window = mainWindow.get();
        QTimer::singleShot(0, window, [window] {
            window->repaint();
            QCoreApplication::exit(0); // no close questions: nothing was edited
        });
    }
    const int code = QApplication::exec();
    if (parts.afterMainWindow) {
        mainWindow.reset();
        // The window leaves the screen now, not when the process ends.
        QCoreApplication::processEvents();
        parts.afterMainWindow();
    }
    return code;
}

} // namespace tav
