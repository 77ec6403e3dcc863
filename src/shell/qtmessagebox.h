#pragma once

#include "messagebox.h"

class QFontMetrics;
class QMessageBox;

namespace tav {

// Shows a message box request with QMessageBox, owned by the active window.
MessageBox::Result ShowQtMessageBox(const MessageBox::Request &request);

// The text as the box shows it: the messages' line breaks ("\r\n", and "\n\r" as some of
// them are written) each become one line break.
QString MessageBoxDisplayText(const QString &text);

// A box is at least this wide, so that the window system shows its whole caption.
int MessageBoxWidthForCaption(const QString &caption, const QFontMetrics &titleFont);
void KeepCaptionWhole(QMessageBox *box);

// Makes QMessageBox the backend of the message box service.
void InstallQtMessageBox();

} // namespace tav
