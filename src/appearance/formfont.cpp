/*
 * Sets window fonts and window-text colour, and supports font size boxes. It keeps a table of
 * sixteen Chinese size names with their points and converts between box text and points in both
 * directions. A validator lets partial sizes through while they are typed, and the box is filled
 * with the names first, then point sizes. SetUpFontSizeBox fills the box before installing the
 * validator on its line edit. FillFontSizes keeps the edit text across the clear it performs.
 */
#include "formfont.h"

#include "stringhelpers.h"

#include <QApplication>
#include <QComboBox>
#include <QFont>
#include <QFontComboBox>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPalette>
#include <QRegularExpression>
#include <QValidator>
#include <QWidget>
#include <algorithm>

namespace tav {

namespace {
void setWindowTextColor(QWidget *form, const QColor &color)
{
    // Copies the palette and changes only WindowText, so every other role stays as the window had
    // it.
    QPalette palette = form->palette();
    palette.setColor(QPalette::WindowText, color);
    form->setPalette(palette);
}
} // namespace

void ApplyDefaultFormFont(QWidget *form)
{
    form->setFont(QFont(QStringLiteral("Verdana"), 9));
    // The colour comes from the application palette, which undoes any configured colour applied
    // earlier.
    setWindowTextColor(form, QApplication::palette().color(QPalette::WindowText));
}

void ApplyDefaultFormFont(QWidget *form, const QFont &font, const QColor &color)
{
    form->setFont(font);
    setWindowTextColor(form, color);
}

void SetVerdanaFormFont(QWidget *form)
{
    form->setFont(QFont(QStringLiteral("Verdana"), 9));
}

// Largest first; FontSizeText takes the first entry within 0.01 of the given points.
const ChineseFontSize ChineseFontSizes[16] = {
    {"初号", 42},  {"小初", 36},  {"一号", 26},  {"小一", 24}, {"二号", 22},   {"小二", 18},
    {"三号", 16},  {"小三", 15},  {"四号", 14},  {"小四", 12}, {"五号", 10.5}, {"小五", 9},
    {"六号", 7.5}, {"小六", 6.5}, {"七号", 5.5}, {"八号", 5}};

bool ParseFontSize(const QString &text, qreal *size)
{
    // Names are tried first on the trimmed text, so " 五号 " gives 10.5.
    const QString trimmed = text.trimmed();
    for (const ChineseFontSize &named : ChineseFontSizes) {
        if (trimmed == QString::fromUtf8(named.name)) {
            *size = named.points;
            return true;
        }
    }
    // One to four digits, optionally a point and at most one more digit: "10", "10." and "10.5"
    // match, while "10.25" and ".5" do not.
    static const QRegularExpression number(QStringLiteral("^[0-9]{1,4}(\\.[0-9]?)?$"));
    if (!number.match(trimmed).hasMatch())
        return false;
    const qreal value = trimmed.toDouble();
    // Zero is rejected, and so is anything above 1638; "2000" passes the pattern but fails here.
    if (value <= 0 || value > MaxFontSize)
        return false;
    *size = value;
    return true;
}

QString FontSizeText(qreal points)
{
    for (const ChineseFontSize &named : ChineseFontSizes) {
        // The tolerance lets 10.5 show as 五号 and 12 as 小四.
        if (qAbs(named.points - points) < 0.01)
            return QString::fromUtf8(named.name);
    }
    // One decimal at most, none for a whole number.
    return QString::number(qRound(points * 10) / 10.0);
}

namespace {

// Takes what may become a size while it is typed: the start of a name, or of a number.
class FontSizeValidator : public QValidator
{
public:
    using QValidator::QValidator;
    State validate(QString &input, int &) const override
    {
        qreal size = 0;
        if (ParseFontSize(input, &size))
            return Acceptable;
        const QString typed = input.trimmed();
        // An empty field may still become a size, so it is not rejected.
        if (typed.isEmpty())
            return Intermediate;
        for (const ChineseFontSize &named : ChineseFontSizes) {
            // Any prefix of a name is allowed, so "小" can grow into 小四.
            if (QString::fromUtf8(named.name).startsWith(typed))
                return Intermediate;
        }
        static const QRegularExpression partial(QStringLiteral("^[0-9]{0,4}(\\.[0-9]?)?$"));
        // The partial pattern also allows "" and "."; "2000" counts as Intermediate here even
        // though ParseFontSize refuses it, so the box holds it without accepting it.
        return partial.match(typed).hasMatch() ? Intermediate : Invalid;
    }
};

} // namespace

QFontComboBox *NewFontNameBox(QWidget *parent)
{
    auto *box = new QFontComboBox(parent);
    box->setObjectName(QStringLiteral("FontComboBox"));
    // Not editable, so a face can only be picked from the list.
    box->setEditable(false);
    box->setMinimumContentsLength(8);
    box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    box->setToolTip(QStringLiteral("字体"));
    return box;
}

QComboBox *NewFontSizeBox(QWidget *parent)
{
    auto *box = new QComboBox(parent);
    SetUpFontSizeBox(box);
    return box;
}

void SetUpFontSizeBox(QComboBox *box)
{
    box->setObjectName(QStringLiteral("FontSizeComboBox"));
    box->setEditable(true);
    // NoInsert keeps typed sizes from being added as new items.
    box->setInsertPolicy(QComboBox::NoInsert);
    box->setMinimumContentsLength(3);
    box->setToolTip(QStringLiteral("字号"));
    // An empty face fills the box with the default point sizes.
    FillFontSizes(QString(), box);
    // Sizes are typed as points or as their Chinese names.
    box->lineEdit()->setValidator(new FontSizeValidator(box->lineEdit()));
}

bool IsFontSizeKey(const QKeyEvent *key)
{
    if ((key->key() >= Qt::Key_0 && key->key() <= Qt::Key_9) || key->key() == Qt::Key_Period) {
        // A digit or point with Ctrl held is not taken.
        return !(key->modifiers() & Qt::ControlModifier);
    }
    switch (key->key()) {
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Escape:
        return true;
    default:
        return false;
    }
}

void FillFontSizes(const QString &face, QComboBox *combo)
{
    // Saved before clear(), which would otherwise lose the shown text.
    const QString shown = combo->currentText();
    QList<int> sizes;
    // Only a known face that is not smoothly scalable uses its own sizes, which are sorted with
    // duplicates removed.
    if (!face.isEmpty() && QFontDatabase::hasFamily(face) &&
        !QFontDatabase::isSmoothlyScalable(face)) {
        sizes = QFontDatabase::pointSizes(face);
        std::sort(sizes.begin(), sizes.end());
        sizes.erase(std::unique(sizes.begin(), sizes.end()), sizes.end());
    }
    // This also covers a bitmap face that reports no sizes.
    if (sizes.isEmpty()) {
        sizes = QList<int>(std::begin(FontSizes), std::end(FontSizes));
    }
    combo->clear();
    for (const ChineseFontSize &named : ChineseFontSizes) {
        combo->addItem(QString::fromUtf8(named.name));
    }
    for (const int size : std::as_const(sizes)) {
        combo->addItem(QString::number(size));
    }
    if (combo->isEditable()) {
        combo->setEditText(shown);
    }
}

} // namespace tav
