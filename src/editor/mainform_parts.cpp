// The status bar, the outputs, the appearance commands and the overview: made as parts and
// wired to the window.
#include "appcontext.h"
#include "appearancecommands.h"
#include "commanditems.h"
#include "commentpane.h"
#include "mainform.h"
#include "managementcommands.h"
#include "navigationcommands.h"
#include "outputcommands.h"
#include "overviewcommands.h"
#include "statuspanel.h"

#include <QLabel>

namespace tav {

void Tmainform::CreateParts()
{
    m_status = new StatusPanel(this, m_context.keyboardLeds);
    m_outputs = new OutputCommands(
        m_context, RTFPY, m_pane->ClassDocument(), this,
        {[this] { return m_pane->AskToSaveComment(); },
         [this](const QString &failure) { m_pane->ReportConversionFailure(failure); }});
    m_appearance = new AppearanceCommands(
        m_context, RTFPY, m_panels, this,
        {[this] { ApplyOptions(); }, [this] { ApplyInterfaceColor(); },
         [this] { ApplyBackgroundsAndFonts(); }, [this] { ApplyPaneColors(); }});
    m_overview = new OverviewCommands(
        m_context, RTFPY, m_panels, this,
        {[this] { return m_pane->AskToSaveComment(); },
         [this](const TStudentInfo &next) { return m_navigation->ShowChosenStudent(next); }});
    // Left of the other permanent panes, right of the message panel.
    m_status->insertPane(1, m_overview->items().PanelLength);
}

void Tmainform::ApplyOptions()
{
    ApplyToolbarCaptions();
    const bool wasModified = RTFPY->modified();
    RTFPY->setPlainTextMode(m_context.options.PureTextOnly);
    UpdateNavigationCommands();
    m_pane->UpdateEditToolbar(IsStudentSelected());
    RTFPY->setModified(wasModified);
    ApplyHintSettings();
    m_management->ApplyBackupSettings();
    // The trees follow the comment's form of address only while the setting asks for it.
    ShowSentenceForms();
}

} // namespace tav
