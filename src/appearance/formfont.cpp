#include "formfont.h"

#include "stringhelpers.h"

#include <QApplication>
#include <QComboBox>
#include <QFont>
#include <QFontComboBox>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QPalette>
#include <QWidget>
#include <algorithm>

namespace tav {

namespace {
void setWindowTextColor(QWidget *form, const QColor &color)
{
    QPalette palette = form->palette();
    palette.setColor(QPalette::WindowText, color);
    form->setPalette(palette);
}
} // namespace

void ApplyDefaultFormFont(QWidget *form)
{
    form->setFont(QFont(QStringLiteral("Verdana"), 9));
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

bool ParseFontSize(const QString &text, int *size)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    if (!ok || value <= 0 || value > MaxFontSize) {
        return false;
    }
    *size = value;
    return true;
}

QFontComboBox *NewFontNameBox(QWidget *parent)
{
    auto *box = new QFontComboBox(parent);
    box->setObjectName(QStringLiteral("FontComboBox"));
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
    box->setInsertPolicy(QComboBox::NoInsert);
    box->setMinimumContentsLength(3);
    box->setToolTip(QStringLiteral("字号"));
    FillFontSizes(QString(), box);
}

bool IsFontSizeKey(const QKeyEvent *key)
{
    if (key->key() >= Qt::Key_0 && key->key() <= Qt::Key_9) {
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
    const QString shown = combo->currentText();
    QList<int> sizes;
    if (!face.isEmpty() && QFontDatabase::hasFamily(face) &&
        !QFontDatabase::isSmoothlyScalable(face)) {
        sizes = QFontDatabase::pointSizes(face);
        std::sort(sizes.begin(), sizes.end());
        sizes.erase(std::unique(sizes.begin(), sizes.end()), sizes.end());
    }
    if (sizes.isEmpty()) {
        sizes = QList<int>(std::begin(FontSizes), std::end(FontSizes));
    }
    combo->clear();
    for (const int size : std::as_const(sizes)) {
        combo->addItem(QString::number(size));
    }
    if (combo->isEditable()) {
        combo->setEditText(shown);
    }
}

} // namespace tav
