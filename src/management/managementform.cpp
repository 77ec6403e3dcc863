#include "managementform.h"

#include "mytheme.h"

namespace tav {

void TManagementForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    FormShow();
}

void TManagementForm::FormShow()
{
    ApplyThemeColorToForm(this, MyTheme);
}

} // namespace tav
