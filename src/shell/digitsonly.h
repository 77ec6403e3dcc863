#pragma once

class QLineEdit;

namespace tav {

// The field takes digits only. Every typed character other than 0 to 9 is swallowed, control
// characters such as Ctrl+V included; Backspace, Delete, Tab, Enter, Esc and keys that type
// nothing (arrows) pass. Whatever arrives otherwise (Shift+Insert, a middle-click paste of the
// selection, an input method) is refused by the field itself unless it is all digits.
void MakeDigitsOnly(QLineEdit *field);

} // namespace tav
