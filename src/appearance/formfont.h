#pragma once

class QWidget;

namespace tav {

// The windows' own font: Verdana, 9 points (CJK text falls back to the system's CJK face), in
// the window-text colour. The main window and the dialogs take it when they are created.
void ApplyDefaultFormFont(QWidget *form);

} // namespace tav
