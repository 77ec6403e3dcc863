#pragma once

#include <QObject>

class QWidget;

namespace tav {

// Swallows Enter in the watched controls and moves the focus to the next control in tab order.
class EnterMovesOn : public QObject
{
    Q_OBJECT
public:
    explicit EnterMovesOn(QObject *parent) : QObject(parent) {}
    void watch(QWidget *control);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};

} // namespace tav
