#include "settingswriter.h"

#include <QAbstractEventDispatcher>
#include <QApplication>

namespace tav {

SettingsWriter::SettingsWriter(const Tuseroptions &options, const TMyTheme &theme, QObject *parent)
    : QObject(parent), m_options(options), m_theme(theme), m_written(options), m_writtenTheme(theme)
{
    // Idle is when every handler has finished: a command's changes are complete by then.
    if (QAbstractEventDispatcher *dispatcher = QAbstractEventDispatcher::instance(thread()))
        connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, &SettingsWriter::idle);
}

void SettingsWriter::idle()
{
    // A dialog still open may yet be cancelled; its command applies the values after it.
    if (qobject_cast<QApplication *>(QCoreApplication::instance()) &&
        QApplication::activeModalWidget())
        return;
    writeIfChanged();
}

bool SettingsWriter::writeIfChanged()
{
    Tuseroptions now = m_options;
    now.RTFPYwidth = m_written.RTFPYwidth;
    const bool optionsChanged = !(now == m_written);
    const bool themeChanged = !(m_theme == m_writtenTheme);
    if (!optionsChanged && !themeChanged)
        return false;

    if (m_options.SaveSettingsWhenExit == 0) {
        if (m_written.SaveSettingsWhenExit == 0)
            return false;
        // Switched off: the file says so at once, the rest waits for the exit.
        SaveConfigFile(m_options);
        m_written.SaveSettingsWhenExit = 0;
        return true;
    }
    // A failed write is not retried at every idle moment; the exit writes again.
    if (optionsChanged) {
        SaveConfigFile(m_options);
        m_written = m_options;
    }
    if (themeChanged) {
        WriteTheme(m_theme, SettingsKey);
        m_writtenTheme = m_theme;
    }
    return true;
}

} // namespace tav
