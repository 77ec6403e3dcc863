// The maintenance windows as the main window opens them, and the reload of the panels after.
#include "dialogservice.h"
#include "examplemaintenanceform.h"
#include "mainform.h"
#include "sentencemaintenanceform.h"

namespace tav {

void Tmainform::m_xtwh_pykwhClick()
{
    bool saved = false;
    {
        TForm_xtwh_pykwh window(this);
        DialogService::exec(&window);
        saved = window.LibrarySaved();
    }
    if (saved)
        TryLoadSentencePanels();
    activateWindow();
}

void Tmainform::m_xtwh_pylzwhClick()
{
    bool changed = false;
    {
        TForm_xtwh_pylszwh window(this);
        DialogService::exec(&window);
        changed = window.ExamplesChanged();
    }
    if (changed)
        LoadExamplePanels();
    activateWindow();
}

} // namespace tav
