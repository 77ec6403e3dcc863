#pragma once

#include <QColor>
#include <QString>

class QWidget;

namespace tav {

// The style sheet of a named theme over Fusion; unknown names give the default theme's sheet.
// The interface colour is the base of the window, its docks, toolbars and status panes.
QString ThemeStyleSheet(const QString &name, const QColor &interfaceColor);

// Activates the named theme on a window (and its popups), or "OfficeXP Style A" when the
// name is not one of the ten. Returns the name now active, in its registered spelling.
QString SetThemeOrDefault(QWidget *window, const QString &name);

// The active theme of a window, empty before SetThemeOrDefault.
QString ActiveThemeName(const QWidget *window);

// How long the mouse rests on a control before its tooltip shows, in milliseconds; the start
// sets 0, so hints appear at once. The themes keep it.
void SetHintPause(int milliseconds);

// Re-applies the window's theme with another interface colour; nothing to do when the window
// already shows that colour.
void ApplyInterfaceColor(QWidget *window, const QColor &interfaceColor);

} // namespace tav
