/*
 * Reapplies the theme's colours to the dialog each time it is shown, after the base class's own
 * show handling.
 */
#include "managementform.h"

#include "mytheme.h"

namespace tav {

TManagementForm::TManagementForm(const TMyTheme &theme, QWidget *parent)
    : QDialog(parent), m_theme(theme)
{
}

void TManagementForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    FormShow();
}

void TManagementForm::FormShow()
{
    ApplyThemeColorToForm(this, m_theme);
}

} // namespace tav
