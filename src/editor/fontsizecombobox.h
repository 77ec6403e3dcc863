#pragma once

#include <QComboBox>

namespace tav {

// The font-size box: says when its list is about to open, by mouse, Alt+Down or F4 alike, so
// the list can be filled for the chosen font first.
class TFontSizeComboBox : public QComboBox
{
    Q_OBJECT
public:
    using QComboBox::QComboBox;

    void showPopup() override
    {
        emit dropDown();
        QComboBox::showPopup();
    }

signals:
    void dropDown();
};

} // namespace tav
