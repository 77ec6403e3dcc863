#pragma once

#include <QString>
#include <functional>
#include <optional>

class QWidget;

namespace tav {

struct TGeneralVar;
struct TMyTheme;
struct Tuseroptions;

// The pieces the start-up sequence brings up, in its order; main wires the real ones and
// tests their own.
struct StartupParts
{
    // False when another instance has the data directory: the program ends at once.
    std::function<bool()> claimDataDirectory;
    std::function<void()> createDataModule;
    std::function<QWidget *()> createMainWindow;
    // The stored logon password; nothing when it could not be read (the logon is asked then).
    std::function<std::optional<QString>()> readUserPassword;
    std::function<bool()> runLogon; // true when the logon succeeded
    // Runs once the event loop has ended and the main window is gone: the last work of a
    // normal exit, which the teacher no longer waits for.
    std::function<void()> afterMainWindow;
};

// Runs the sequence from the settings load to the end of the event loop; returns the exit code.
// The QApplication must exist and AppDir must be set.
// general receives the caption and, once the logon is over, the end of the start-up; options
// and theme the stored settings.
int RunStartup(const StartupParts &parts, TGeneralVar &general, Tuseroptions &options,
               TMyTheme &theme);

} // namespace tav
