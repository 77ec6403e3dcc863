// The maintenance windows as the main window opens them, and the reload of the panels after.
#include "appcontext.h"
#include "dialogservice.h"
#include "examplemaintenanceform.h"
#include "mainform.h"
#include "sentencemaintenanceform.h"

namespace tav {

namespace {
// Runs the window modally and reads its change flag once it has closed.
template <typename Window> bool RunAndAskChanged(Window &window, bool (Window::*changed)() const)
{
    DialogService::exec(&window);
    return (window.*changed)();
}
} // namespace

void Tmainform::m_xtwh_pykwhClick()
{
    TForm_xtwh_pykwh window(m_data, m_context.sentenceWindow, m_context.theme, m_context.options,
                            this);
    if (RunAndAskChanged(window, &TForm_xtwh_pykwh::LibrarySaved))
        TryLoadSentencePanels();
    activateWindow();
}

void Tmainform::m_xtwh_pylzwhClick()
{
    TForm_xtwh_pylszwh window(m_data, m_context.theme, m_context.options, this);
    if (RunAndAskChanged(window, &TForm_xtwh_pylszwh::ExamplesChanged))
        m_panels->LoadExamples();
    activateWindow();
}

} // namespace tav
