#pragma once

#include "mytheme.h"

#include <QDialog>

namespace tav {

// The class and student dialogs: each takes the theme's interface colour whenever it is shown.
class TManagementForm : public QDialog
{
    Q_OBJECT
public:
    explicit TManagementForm(const TMyTheme &theme, QWidget *parent = nullptr);

protected:
    void showEvent(QShowEvent *event) override;
    virtual void FormShow();
    const TMyTheme &theme() const { return m_theme; }

private:
    // A copy: the colours cannot change while the dialog is open.
    TMyTheme m_theme;
};

} // namespace tav
