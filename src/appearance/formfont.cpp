#include "formfont.h"

#include <QApplication>
#include <QFont>
#include <QPalette>
#include <QWidget>

namespace tav {

void ApplyDefaultFormFont(QWidget *form)
{
    QFont font(QStringLiteral("Verdana"), 9);
    form->setFont(font);
    QPalette palette = form->palette();
    palette.setColor(QPalette::WindowText, QApplication::palette().color(QPalette::WindowText));
    form->setPalette(palette);
}

} // namespace tav
