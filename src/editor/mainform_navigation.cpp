// The window's side of the current class and student: the parts that choose and manage them,
// wired to the rest of the window, and the commands of every part brought in line with them.
#include "appcontext.h"
#include "commanditems.h"
#include "commentpane.h"
#include "draftrecovery.h"
#include "librarycommands.h"
#include "mainform.h"
#include "managementcommands.h"
#include "messagebox.h"
#include "navigationcommands.h"
#include "outputcommands.h"
#include "overviewcommands.h"
#include "recoverywriter.h"

#include <QAction>
#include <QLabel>
#include <QToolBar>
#include <memory>

namespace tav {

void Tmainform::CreateCommandParts()
{
    NavigationCommands::Host navigation;
    navigation.askToSaveComment = [this] { return m_pane->AskToSaveComment(); };
    navigation.readStudent = [this](const TStudentInfo &next) {
        const auto view =
            std::make_shared<const CommentPane::StudentView>(m_pane->ReadStudentView(next));
        return std::function<void()>([this, view] { m_pane->ShowStudentView(*view); });
    };
    navigation.showCurrentStudent = [this] { ShowCurrentStudent(); };
    navigation.enterNoStudentState = [this] { EnterNoStudentState(); };
    navigation.showSelectionCaption = [this](const TStudentInfo &s) { ShowSelectionCaption(s); };
    navigation.markCommentUnmodified = [this] { RTFPY->setModified(false); };
    navigation.updateEditToolbar = [this](bool on) {
        m_pane->UpdateEditToolbarKeepingModified(on);
    };
    navigation.updateAllCommands = [this] { UpdateNavigationCommands(); };
    m_navigation = new NavigationCommands(m_context, this, std::move(navigation));

    ManagementCommands::Host management;
    management.askToSaveComment = [this] { return m_pane->AskToSaveComment(); };
    management.enterClass = [this](const TStudentInfo &s) { return m_navigation->EnterClass(s); };
    management.enterNoClassState = [this] { EnterNoClassState(); };
    management.updateAllCommands = [this] { UpdateNavigationCommands(); };
    management.showCurrentStudent = [this] { ShowCurrentStudent(); };
    management.markCommentUnmodified = [this] { RTFPY->setModified(false); };
    management.plainTextComments = [this] { return RTFPY->plainTextMode(); };
    management.recountSentenceUse = [this] { m_overview->recountSentenceUse(); };
    management.showHint = [this](const QString &text) { ShowHintInStatusBar(text); };
    m_management = new ManagementCommands(m_context, this, std::move(management));
}

void Tmainform::UpdateNavigationCommands()
{
    const CommandState state = m_navigation->commandState();
    m_navigation->updateCommands(state);
    m_management->updateCommands(state);
    m_overview->updateCommands(state);
    m_library->updateCommands(state);
    m_outputs->updateCommands(state);
    m_pane->updateCommands(state);
    // Where the keyboard goes back to when a dialog of this window closes.
    setFocusProxy(state.studentSelected ? RTFPY : nullptr);
}

void Tmainform::EnterNoStudentState()
{
    panel_tip->setStyleSheet(QStringLiteral("color: #ff0000;"));
    panel_tip->setText(QStringLiteral("请选择一个班级或添加学生"));
    m_recovery->Drop();
    RTFPY->clear();
    RTFPY->setReadOnly(true);
    RTFPY->setModified(false);
    // The earlier comments belong to a student who is no longer current (or no longer exists).
    m_panels->ClearEarlierComments();
}

} // namespace tav
