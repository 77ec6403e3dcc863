#pragma once

#include "mytheme.h"
#include "settings.h"

#include <QObject>

namespace tav {

// Keeps config.dat and the theme store in step with the settings in memory while
// "退出时保存设置" is on: whenever the program falls idle after a change (an option, a colour, a
// font, the theme, the sort order, the reopen setting, the last class and student), the change
// is written at once, atomically, so that a crash or a power cut loses none of it. With the
// setting off, everything waits for the exit as before; only the switch itself is written.
// The comment panel's width follows with the next change or the exit: a drag is no reason to
// write.
class SettingsWriter : public QObject
{
    Q_OBJECT
public:
    // The settings in memory now are taken as the ones on disk.
    SettingsWriter(const Tuseroptions &options, const TMyTheme &theme, QObject *parent = nullptr);

    // Writes what changed since the last write; true when something was written.
    bool writeIfChanged();

private:
    void idle();

    const Tuseroptions &m_options;
    const TMyTheme &m_theme;
    Tuseroptions m_written;
    TMyTheme m_writtenTheme;
};

} // namespace tav
