// The maintenance windows as the main window opens them, and the reload of the panels after.
#include "dialogservice.h"
#include "examplemaintenanceform.h"
#include "mainform.h"
#include "sentencemaintenanceform.h"

namespace tav {

namespace {
// Runs the window modally and reads its change flag once it has closed.
template <typename Window> bool RunAndAskChanged(QWidget *owner, bool (Window::*changed)() const)
{
    Window window(owner);
    DialogService::exec(&window);
    return (window.*changed)();
}
} // namespace

void Tmainform::m_xtwh_pykwhClick()
{
    if (RunAndAskChanged(this, &TForm_xtwh_pykwh::LibrarySaved))
        TryLoadSentencePanels();
    activateWindow();
}

void Tmainform::m_xtwh_pylzwhClick()
{
    if (RunAndAskChanged(this, &TForm_xtwh_pylszwh::ExamplesChanged))
        LoadExamplePanels();
    activateWindow();
}

} // namespace tav
