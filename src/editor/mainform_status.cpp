// The window's side of the status bar: status tips go to the message pane; hint and caption
// settings.
#include "appcontext.h"
#include "commentpane.h"
#include "mainform.h"
#include "settings.h"
#include "statuspanel.h"

#include <QStatusTipEvent>
#include <QToolBar>
#include <QTreeWidget>

namespace tav {

void Tmainform::ShowHintInStatusBar(const QString &hint)
{
    m_status->showHint(hint);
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
    // Switched-off hints show no tooltip (the status panel swallows it); the status bar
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

} // namespace tav
