// The status bar: hints, the key indicators and the clock; hint and caption settings.
#include "appcontext.h"
#include "clock.h"
#include "commentpane.h"
#include "mainform.h"
#include "settings.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QProgressBar>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>

namespace tav {

namespace {

QString &LedDirectory()
{
    static QString dir = QStringLiteral("/sys/class/leds");
    return dir;
}

// A lock's state as the keyboard LEDs show it (on when any keyboard shows it on); off where
// the platform does not expose them.
bool LockLedOn(const QString &lock)
{
    const QDir leds(LedDirectory());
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

void Tmainform::SetKeyboardLedDirectory(const QString &dir)
{
    LedDirectory() = dir;
}

void Tmainform::CreateStatusBar()
{
    PanelStatus = new QStatusBar(this);
    PanelStatus->setObjectName(QStringLiteral("PanelStatus"));
    PanelStatus->setSizeGripEnabled(true);
    setStatusBar(PanelStatus);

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
    connect(m_clockTimer, &QTimer::timeout, this, &Tmainform::UpdateClock);
    m_clockTimer->start();
    UpdateClock();
    m_numLock = LockLedOn(QStringLiteral("numlock"));
    m_capsLock = LockLedOn(QStringLiteral("capslock"));
    UpdateKeyStatus();
    qApp->installEventFilter(this);
}

void Tmainform::UpdateClock()
{
    // The short date, the long time and five blanks.
    const QDateTime now = Clock::now();
    ClockStatusDate->setText(now.date().toString(QStringLiteral("yyyy/M/d")) + QLatin1Char(' ') +
                             now.time().toString(QStringLiteral("H:mm:ss")) +
                             QStringLiteral("     "));
}

void Tmainform::UpdateKeyStatus()
{
    auto show = [](QLabel *label, bool on) {
        label->setEnabled(on);
        label->setToolTip(on ? QStringLiteral("已打开") : QStringLiteral("已关闭"));
    };
    show(KeyStatusNum, m_numLock);
    show(KeyStatusCapsLock, m_capsLock);
}

void Tmainform::ShowHintInStatusBar(const QString &hint)
{
    PanelInfo->setText(hint);
}

// A control's hint, from its status tip or else its tooltip (or its parent's), follows the
// mouse into the status bar, whichever of the two the control carries; it goes when the mouse
// leaves. A control without any hint leaves the status bar as it is.
void Tmainform::ShowControlHint(QWidget *control, bool entered)
{
    if (control->window() != this)
        return;
    QString hint;
    for (QWidget *w = control; w && w != this && hint.isEmpty(); w = w->parentWidget())
        hint = w->statusTip().isEmpty() ? w->toolTip() : w->statusTip();
    if (!hint.isEmpty())
        ShowHintInStatusBar(entered ? hint : QString());
}

bool Tmainform::event(QEvent *event)
{
    if (event->type() == QEvent::StatusTip) {
        ShowHintInStatusBar(static_cast<QStatusTipEvent *>(event)->tip());
        return true;
    }
    return QMainWindow::event(event);
}

void Tmainform::ApplyToolbarCaptions()
{
    const Qt::ToolButtonStyle style = m_context.options.displaytoolbarcaptions != 0
                                          ? Qt::ToolButtonTextBesideIcon
                                          : Qt::ToolButtonIconOnly;
    Toolbar1->setToolButtonStyle(style);
    Toolbar2->setToolButtonStyle(style);
}

void Tmainform::ApplyHintSettings()
{
    // Switched-off hints show no tooltip (the event filter swallows it); the status bar
    // still follows the mouse.
    const bool buttons = m_context.options.Showbuttonhint == 1;
    const CommentPane::Items &pane = m_pane->items();
    for (QToolBar *bar :
         {Toolbar0, Toolbar1, Toolbar2, pane.fontBar, pane.styleBar, pane.editBar, tbPY})
        bar->setProperty("tavHintsOn", buttons);
    const bool panes = m_context.options.showpyhint == 1;
    QList<QWidget *> paneWidgets;
    for (TRichEdit *v : m_panels->Viewers())
        paneWidgets.append(v);
    paneWidgets.append(RTFPY);
    for (QTreeWidget *t : m_panels->Trees())
        paneWidgets.append(t);
    for (QWidget *w : paneWidgets) {
        const QString hint = w->property("tavHint").toString();
        w->setProperty("tavHintsOn", panes);
        w->setToolTip(hint);
        w->setStatusTip(hint);
    }
}

bool Tmainform::HintsShownFor(QObject *watched) const
{
    for (QObject *o = watched; o && o != this; o = o->parent()) {
        const QVariant on = o->property("tavHintsOn");
        if (on.isValid())
            return on.toBool();
    }
    return true;
}

} // namespace tav
