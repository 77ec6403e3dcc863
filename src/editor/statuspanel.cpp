// The status bar: hints, progress, the key indicators and the clock.
#include "statuspanel.h"

#include "clock.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QMainWindow>
#include <QProgressBar>
#include <QStatusBar>
#include <QTimer>

namespace tav {

namespace {

// A lock's state as the keyboard LEDs show it (on when any keyboard shows it on); off where
// the platform does not expose them.
bool LockLedOn(const QString &ledDirectory, const QString &lock)
{
    const QDir leds(ledDirectory);
    const QStringList entries = leds.entryList({QStringLiteral("*::") + lock},
                                               QDir::Dirs | QDir::NoDotAndDotDot | QDir::System);
    for (const QString &entry : entries) {
        QFile brightness(leds.filePath(entry + QStringLiteral("/brightness")));
        if (brightness.open(QIODevice::ReadOnly) && brightness.readAll().trimmed().toInt() > 0)
            return true;
    }
    return false;
}

} // namespace

StatusPanel::StatusPanel(QMainWindow *window, const QString &keyboardLeds)
    : QObject(window), m_window(window)
{
    PanelStatus = new QStatusBar(window);
    PanelStatus->setObjectName(QStringLiteral("PanelStatus"));
    PanelStatus->setSizeGripEnabled(true);
    window->setStatusBar(PanelStatus);

    PanelInfo = new QLabel(QStringLiteral("就绪"), PanelStatus);
    PanelInfo->setObjectName(QStringLiteral("PanelInfo"));
    PanelInfo->setTextFormat(Qt::PlainText);
    PanelInfo->setMinimumWidth(200);
    ProgressBar = new QProgressBar(PanelStatus);
    ProgressBar->setObjectName(QStringLiteral("ProgressBar"));
    ProgressBar->setTextVisible(false);
    ProgressBar->setFixedWidth(160);
    ProgressBar->setMaximumHeight(14);
    KeyStatusNum = new QLabel(QStringLiteral("NUM"), PanelStatus);
    KeyStatusNum->setObjectName(QStringLiteral("KeyStatusNum"));
    KeyStatusNum->setAlignment(Qt::AlignCenter);
    KeyStatusCapsLock = new QLabel(QStringLiteral("CAPS"), PanelStatus);
    KeyStatusCapsLock->setObjectName(QStringLiteral("KeyStatusCapsLock"));
    KeyStatusCapsLock->setAlignment(Qt::AlignCenter);
    ClockStatusDate = new QLabel(PanelStatus);
    ClockStatusDate->setObjectName(QStringLiteral("ClockStatusDate"));
    ClockStatusDate->setTextFormat(Qt::PlainText);

    PanelStatus->addWidget(PanelInfo, 1);
    PanelStatus->addPermanentWidget(ProgressBar);
    PanelStatus->addPermanentWidget(KeyStatusNum);
    PanelStatus->addPermanentWidget(KeyStatusCapsLock);
    PanelStatus->addPermanentWidget(ClockStatusDate);

    m_clockTimer = new QTimer(this);
    m_clockTimer->setInterval(1000);
    connect(m_clockTimer, &QTimer::timeout, this, &StatusPanel::UpdateClock);
    m_clockTimer->start();
    UpdateClock();
    m_numLock = LockLedOn(keyboardLeds, QStringLiteral("numlock"));
    m_capsLock = LockLedOn(keyboardLeds, QStringLiteral("capslock"));
    UpdateKeyStatus();
    ProgressBar->hide();
    qApp->installEventFilter(this);
}

void StatusPanel::showHint(const QString &hint)
{
    PanelInfo->setText(hint);
}

void StatusPanel::startProgress(int maximum)
{
    ProgressBar->setRange(0, maximum);
    ProgressBar->setValue(0);
    ProgressBar->show();
}

void StatusPanel::setProgress(int value)
{
    ProgressBar->setValue(value);
}

void StatusPanel::endProgress()
{
    ProgressBar->hide();
}

void StatusPanel::insertPane(int index, QWidget *pane)
{
    PanelStatus->insertPermanentWidget(index, pane);
}

void StatusPanel::UpdateClock()
{
    // The short date, the long time and five blanks.
    const QDateTime now = Clock::now();
    ClockStatusDate->setText(now.date().toString(QStringLiteral("yyyy/M/d")) + QLatin1Char(' ') +
                             now.time().toString(QStringLiteral("H:mm:ss")) +
                             QStringLiteral("     "));
}

void StatusPanel::UpdateKeyStatus()
{
    auto show = [](QLabel *label, bool on) {
        label->setEnabled(on);
        label->setToolTip(on ? QStringLiteral("已打开") : QStringLiteral("已关闭"));
    };
    show(KeyStatusNum, m_numLock);
    show(KeyStatusCapsLock, m_capsLock);
}

// A control's hint, from its status tip or else its tooltip (or its parent's), follows the
// mouse into the status bar, whichever of the two the control carries; it goes when the mouse
// leaves. A control without any hint leaves the status bar as it is.
void StatusPanel::ShowControlHint(QWidget *control, bool entered)
{
    if (control->window() != m_window)
        return;
    QString hint;
    for (QWidget *w = control; w && w != m_window && hint.isEmpty(); w = w->parentWidget())
        hint = w->statusTip().isEmpty() ? w->toolTip() : w->statusTip();
    if (!hint.isEmpty())
        showHint(entered ? hint : QString());
}

// Switched-off hints carry "tavHintsOn" false on the control or one of its parents.
bool StatusPanel::HintsShownFor(QObject *watched) const
{
    for (QObject *o = watched; o && o != m_window; o = o->parent()) {
        const QVariant on = o->property("tavHintsOn");
        if (on.isValid())
            return on.toBool();
    }
    return true;
}

bool StatusPanel::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::ToolTip:
        if (!HintsShownFor(watched))
            return true;
        break;
    case QEvent::Enter:
    case QEvent::Leave:
        if (watched->isWidgetType())
            ShowControlHint(static_cast<QWidget *>(watched), event->type() == QEvent::Enter);
        break;
    case QEvent::KeyPress: {
        auto *key = static_cast<QKeyEvent *>(event);
        // Once per key: the window gets it first, while a widget that ignores it passes the
        // same event on to each of its parents.
        if (watched->isWindowType() && !key->isAutoRepeat()) {
            if (key->key() == Qt::Key_NumLock) {
                m_numLock = !m_numLock;
                UpdateKeyStatus();
            } else if (key->key() == Qt::Key_CapsLock) {
                m_capsLock = !m_capsLock;
                UpdateKeyStatus();
            }
        }
        break;
    }
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace tav
