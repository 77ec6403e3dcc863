#pragma once

#include <QtGlobal>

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

// The sizes Chinese word processors name, largest first: 初号 (42 points) to 八号 (5).
struct ChineseFontSize
{
    const char *name; // UTF-8
    qreal points;
};
extern const ChineseFontSize ChineseFontSizes[16];

// A size box's text as a size: a Chinese size name or a number of points above 0 and up to
// MaxFontSize, with at most one decimal ("10.5").
constexpr int MaxFontSize = 1638;
bool ParseFontSize(const QString &text, qreal *size);
// A size as a size box shows it: its Chinese name when it has one, else its points.
QString FontSizeText(qreal points);

// The font name and size boxes of a formatting toolbar: names chosen from the list, sizes
// typed or chosen (filled for any scalable face to start with).
QFontComboBox *NewFontNameBox(QWidget *parent);
QComboBox *NewFontSizeBox(QWidget *parent);
// Makes a box made elsewhere (a subclass) into the size box.
void SetUpFontSizeBox(QComboBox *box);
// A key a size box takes while typing: digits, the decimal point and the keys that edit or
// leave the field (names arrive through the input method or the list).
bool IsFontSizeKey(const QKeyEvent *key);

// The sizes a size box offers for a face: the Chinese names first, then the usual sixteen
// point sizes for a scalable face (or one the system does not know), the face's own sizes,
// ascending, for a bitmap face. What the box shows in its edit field stays.
void FillFontSizes(const QString &face, QComboBox *combo);

} // namespace tav
