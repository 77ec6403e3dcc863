#pragma once

class QColor;
class QComboBox;
class QFont;
class QFontComboBox;
class QKeyEvent;
class QString;
class QWidget;

namespace tav {

// The windows' own font: Verdana, 9 points (CJK text falls back to the system's CJK face), in
// the window-text colour. The main window and the dialogs take it when they are created.
void ApplyDefaultFormFont(QWidget *form);
// A configured font instead: its family, size and style, and its colour for the window text.
void ApplyDefaultFormFont(QWidget *form, const QFont &font, const QColor &color);

// Verdana 9 for a window with an editor of its own; its text colour stays as it is.
void SetVerdanaFormFont(QWidget *form);

// A size box's text as a size: a whole number of points from 1 to MaxFontSize.
constexpr int MaxFontSize = 1638;
bool ParseFontSize(const QString &text, int *size);

// The font name and size boxes of a formatting toolbar: names chosen from the list, sizes
// typed or chosen (filled for any scalable face to start with).
QFontComboBox *NewFontNameBox(QWidget *parent);
QComboBox *NewFontSizeBox(QWidget *parent);
// Makes a box made elsewhere (a subclass) into the size box.
void SetUpFontSizeBox(QComboBox *box);
// A key a size box takes while typing: digits and the keys that edit or leave the field.
bool IsFontSizeKey(const QKeyEvent *key);

// The sizes a size box offers for a face: the usual sixteen for a scalable face (or one the
// system does not know), the face's own sizes, ascending, for a bitmap face. What the box
// shows in its edit field stays.
void FillFontSizes(const QString &face, QComboBox *combo);

} // namespace tav
