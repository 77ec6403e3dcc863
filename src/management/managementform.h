#pragma once

#include <QDialog>

namespace tav {

// The class and student dialogs: each takes the theme's interface colour whenever it is shown.
class TManagementForm : public QDialog
{
    Q_OBJECT
public:
    using QDialog::QDialog;

protected:
    void showEvent(QShowEvent *event) override;
    virtual void FormShow();
};

} // namespace tav
