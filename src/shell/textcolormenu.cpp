/*
 * Builds the drop-down of a text-colour tool button from swatch icons: an automatic entry, a fixed
 * palette and a colour dialog. Each action reports its pick through the chosen callback.
 */
#include "textcolormenu.h"

#include "dialogservice.h"

#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QToolButton>

namespace tav {

QIcon ColorSwatch(const QColor &color)
{
    QPixmap pixmap(14, 14);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setPen(QColor(0x60, 0x60, 0x60));
    painter.setBrush(color.isValid() ? color : QColor(Qt::black));
    // With a one-pixel grey pen, drawRect(0, 0, 13, 13) covers pixels 0 to 13, so the border fills
    // the 14-pixel square exactly around the colour.
    painter.drawRect(0, 0, 13, 13);
    return QIcon(pixmap);
}

void AttachTextColorMenu(QToolButton *button, QWidget *dialogParent,
                         std::function<QColor()> current,
                         std::function<void(const QColor &)> chosen)
{
    auto *menu = new QMenu(button);
    menu->setObjectName(button->objectName() + QStringLiteral("Menu"));
    QAction *automatic = menu->addAction(ColorSwatch(QColor()), QStringLiteral("自动"));
    automatic->setObjectName(QStringLiteral("ColorAutomatic"));
    // Every action is connected with button as its context, so the connections end with the
    // button; the automatic entry sends an invalid QColor.
    QObject::connect(automatic, &QAction::triggered, button, [chosen] { chosen(QColor()); });
    menu->addSeparator();
    const struct
    {
        const char *name;
        QRgb rgb;
    } palette[] = {{"黑色", 0x000000}, {"深红", 0x800000}, {"红色", 0xff0000}, {"橙色", 0xff8000},
                   {"绿色", 0x008000}, {"深绿", 0x004000}, {"蓝色", 0x0000ff}, {"深蓝", 0x000080},
                   {"紫色", 0x800080}, {"洋红", 0xff00ff}, {"灰色", 0x808080}, {"棕色", 0x804000}};
    for (const auto &p : palette) {
        const QColor color = QColor::fromRgb(p.rgb);
        QAction *a = menu->addAction(ColorSwatch(color), QString::fromUtf8(p.name));
        QObject::connect(a, &QAction::triggered, button, [chosen, color] { chosen(color); });
    }
    menu->addSeparator();
    QAction *other = menu->addAction(QStringLiteral("其他颜色(&M)..."));
    other->setObjectName(QStringLiteral("ColorOther"));
    QObject::connect(other, &QAction::triggered, button, [dialogParent, current, chosen] {
        // current is read only when the dialog opens, so it starts at the colour in force then; an
        // invalid one starts at black, and a cancelled dialog calls nothing.
        const QColor start = current();
        const QColor color =
            DialogService::getColor(start.isValid() ? start : QColor(Qt::black), dialogParent);
        if (color.isValid()) {
            chosen(color);
        }
    });
    button->setMenu(menu);
}

} // namespace tav
