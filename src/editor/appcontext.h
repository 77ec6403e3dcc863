#pragma once

#include "datamodule.h"
#include "firstdraftdialog.h"
#include "logonform.h"
#include "mytheme.h"
#include "printersettings.h"
#include "selection.h"
#include "sentencemaintenanceform.h"
#include "settings.h"

#include <memory>

namespace tav {

// The program's state for one run: made once in main (and afresh by each test) and handed to
// the windows that need it, each receiving only its own piece.
struct AppContext
{
    TGeneralVar general;
    Tuseroptions options;
    TMyTheme theme;
    TPrinterSettings printer;
    LogonState logon;
    SentenceWindowMemory sentenceWindow;
    ComposeMemory firstDraft;
    // The folder the last class list or comment table was imported from; empty at the start.
    QString tableFolder;
    // Where the kernel lists the keyboard LEDs, read for the lock state at start.
    QString keyboardLeds = QStringLiteral("/sys/class/leds");
    // Held apart so that a context can be handed on while windows keep their reference.
    std::unique_ptr<Selection> selection = std::make_unique<Selection>();
    // py.dat, the active library and their automatic backups; shared with a test's store.
    std::shared_ptr<Tdm> data = std::make_shared<Tdm>();
};

} // namespace tav
