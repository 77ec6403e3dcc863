/*
 * The Qt backend of MessageBox: InstallQtMessageBox registers ShowQtMessageBox, which builds a
 * modal QMessageBox over the active window from a Request. It normalises line endings, maps the
 * icon and button set, gives the standard buttons Chinese texts, sets the default button when it
 * is shown, widens the box so the caption fits, and maps the pressed button back to a Result.
 * Escape and the close box get the answer of the set's cancelling button.
 */
#include "qtmessagebox.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGridLayout>
#include <QMessageBox>

namespace tav {

namespace {

QMessageBox::StandardButton toQt(MessageBox::Result r)
{
    switch (r) {
    case MessageBox::Result::Ok:
        return QMessageBox::Ok;
    case MessageBox::Result::Cancel:
        return QMessageBox::Cancel;
    case MessageBox::Result::Yes:
        return QMessageBox::Yes;
    case MessageBox::Result::No:
        return QMessageBox::No;
    }
    // Reached only by a value outside the enum.
    return QMessageBox::Ok;
}

} // namespace

int MessageBoxWidthForCaption(const QString &caption, const QFontMetrics &titleFont)
{
    // The title bar also holds the window's icon and its buttons; a short message alone would
    // leave the caption cut to its first character.
    const int titleBarExtras = 150;
    // A caption 30 pixels wide asks for a box 180 pixels wide.
    return titleFont.horizontalAdvance(caption) + titleBarExtras;
}

void KeepCaptionWhole(QMessageBox *box)
{
    // QMessageBox sizes itself from its text; a spanning spacer is the width it has to respect.
    auto *grid = qobject_cast<QGridLayout *>(box->layout());
    if (!grid)
        return;
    // QApplication::font with a class name gives the font set for that widget class, here the
    // title bar of an MDI subwindow.
    const QFont title = QApplication::font("QMdiSubWindowTitleBar");
    const int width = MessageBoxWidthForCaption(box->windowTitle(), QFontMetrics(title));
    // A zero-height spacer in a new last row spanning every column; its Minimum horizontal policy
    // keeps the box from shrinking below the width.
    grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Fixed),
                  grid->rowCount(), 0, 1, grid->columnCount());
}

QString MessageBoxDisplayText(const QString &text)
{
    QString shown = text;
    // The order matters: "\r\n" first, so a CRLF becomes one newline, then "\n\r", then lone CRs.
    // "a\n\r\n\rb" becomes "a\n\n\rb", then "a\n\nb", one blank line.
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    shown.replace(QStringLiteral("\n\r"), QStringLiteral("\n"));
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return shown;
}

MessageBox::Result ShowQtMessageBox(const MessageBox::Request &request)
{
    // Parented to the active window when there is one, so it is centred over it.
    QMessageBox box(QApplication::activeWindow());
    box.setText(MessageBoxDisplayText(request.text));
    box.setWindowTitle(request.caption);
    switch (request.icon) {
    case MessageBox::Icon::None:
        box.setIcon(QMessageBox::NoIcon);
        break;
    case MessageBox::Icon::Information:
        box.setIcon(QMessageBox::Information);
        break;
    case MessageBox::Icon::Warning:
        box.setIcon(QMessageBox::Warning);
        break;
    case MessageBox::Icon::Error:
        box.setIcon(QMessageBox::Critical);
        break;
    case MessageBox::Icon::Question:
        box.setIcon(QMessageBox::Question);
        break;
    }
    QMessageBox::StandardButtons buttons;
    switch (request.buttons) {
    case MessageBox::Buttons::Ok:
        buttons = QMessageBox::Ok;
        break;
    case MessageBox::Buttons::OkCancel:
        buttons = QMessageBox::Ok | QMessageBox::Cancel;
        break;
    case MessageBox::Buttons::YesNo:
        buttons = QMessageBox::Yes | QMessageBox::No;
        break;
    case MessageBox::Buttons::YesNoCancel:
        buttons = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
        break;
    }
    box.setStandardButtons(buttons);
    // Chinese button texts, as the rest of the program speaks Chinese.
    const struct
    {
        QMessageBox::StandardButton b;
        const char *text;
    } texts[] = {{QMessageBox::Ok, "确定"},
                 {QMessageBox::Cancel, "取消"},
                 {QMessageBox::Yes, "是(&Y)"},
                 {QMessageBox::No, "否(&N)"}};
    for (const auto &t : texts)
        if (QAbstractButton *b = box.button(t.b))
            b->setText(QString::fromUtf8(t.text));
    // Set only when that button is in the box; a Cancel default asked of an OK-only box is ignored
    // and Qt's own default stays.
    if (box.button(toQt(request.defaultButton)))
        box.setDefaultButton(toQt(request.defaultButton));
    // After the buttons are set, so the spacer goes below them in the grid.
    KeepCaptionWhole(&box);
    switch (box.exec()) {
    case QMessageBox::Ok:
        return MessageBox::Result::Ok;
    case QMessageBox::Yes:
        return MessageBox::Result::Yes;
    case QMessageBox::No:
        return MessageBox::Result::No;
    // Cancel itself and any other button land here as well, since only Ok, Yes and No are matched
    // above.
    default:
        // Escape and the close box answer like the cancelling button of the box.
        if (request.buttons == MessageBox::Buttons::YesNo)
            return MessageBox::Result::No;
        if (request.buttons == MessageBox::Buttons::Ok)
            return MessageBox::Result::Ok;
        return MessageBox::Result::Cancel;
    }
}

// Once installed, every MessageBox call is shown through ShowQtMessageBox.
void InstallQtMessageBox()
{
    MessageBox::setBackend(&ShowQtMessageBox);
}

} // namespace tav
