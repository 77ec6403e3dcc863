// The About box, and the window with no class chosen as after a restore that lost it.
#include "aboutform.h"
#include "appcontext.h"
#include "commentpane.h"
#include "mainform.h"
#include "navigationcommands.h"

#include <QAction>
#include <QLabel>

namespace tav {

void Tmainform::ConnectMaintenance()
{
    connect(m_help_about, &QAction::triggered, this, &Tmainform::m_help_aboutClick);
    connect(BtnAbout, &QAction::triggered, this, &Tmainform::m_help_aboutClick);
}

void Tmainform::EnterNoClassState()
{
    m_navigation->CommitSelection(TStudentInfo());
    setWindowTitle(m_context.general.ProductCaption);
    panel_tip->setStyleSheet(QString());
    panel_tip->setPalette(QPalette());
    panel_tip->setText(QStringLiteral("请选择一个班级"));
    RTFPY->clear();
    RTFPY->setModified(false);
    m_panels->ClearEarlierComments();
    UpdateNavigationCommands();
    m_pane->UpdateEditToolbar(false);
}

void Tmainform::m_help_aboutClick()
{
    RunAboutDialog(this, m_context.theme);
}

} // namespace tav
