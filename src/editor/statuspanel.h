#pragma once

#include <QObject>
#include <QString>

class QLabel;
class QMainWindow;
class QProgressBar;
class QStatusBar;
class QTimer;
class QWidget;

namespace tav {

// The main window's status bar: the message pane that hints and commands write to, a progress
// bar for long tasks, the Num Lock and Caps Lock indicators and the clock. It also carries a
// hint into the message pane as the mouse moves over a control, and keeps switched-off
// tooltips from showing.
class StatusPanel : public QObject
{
    Q_OBJECT
public:
    // keyboardLeds is where the kernel lists the keyboard LEDs, read for the lock state at start.
    StatusPanel(QMainWindow *window, const QString &keyboardLeds);

    void showHint(const QString &hint);
    // One long task at a time: the bar shows from start to end.
    void startProgress(int maximum);
    void setProgress(int value);
    void endProgress();
    // The bar itself, for a part that runs its own long task.
    QProgressBar *progressBar() const { return ProgressBar; }
    // A pane of the window's own among the permanent ones, counted from the left.
    void insertPane(int index, QWidget *pane);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void UpdateClock();
    void UpdateKeyStatus();
    bool HintsShownFor(QObject *watched) const;
    void ShowControlHint(QWidget *control, bool entered);

    QMainWindow *m_window;
    QStatusBar *PanelStatus = nullptr;
    QLabel *PanelInfo = nullptr;
    QProgressBar *ProgressBar = nullptr;
    QLabel *KeyStatusNum = nullptr;
    QLabel *KeyStatusCapsLock = nullptr;
    QLabel *ClockStatusDate = nullptr;
    QTimer *m_clockTimer = nullptr;
    bool m_numLock = false;
    bool m_capsLock = false;
};

} // namespace tav
