#pragma once

#include <QColor>
#include <QIcon>
#include <functional>

class QToolButton;
class QWidget;

namespace tav {

// A small square of the colour; the automatic colour (invalid) shows black.
QIcon ColorSwatch(const QColor &color);

// The drop-down of a text-colour button: the automatic colour, a palette of twelve and a
// colour dialog for any other, started at current(). chosen receives the pick (an invalid
// colour for the automatic one); a cancelled dialog picks nothing.
void AttachTextColorMenu(QToolButton *button, QWidget *dialogParent,
                         std::function<QColor()> current,
                         std::function<void(const QColor &)> chosen);

} // namespace tav
