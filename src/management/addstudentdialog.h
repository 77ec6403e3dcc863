#pragma once

#include "mainwindowhooks.h"
#include "managementform.h"
#include "records.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace tav {

// Adds students to the current class, one after the other, until closed. Every student added
// is committed at once and becomes the current student; the main window is told through the
// hooks.
class TForm_bjgl_addstudent : public TManagementForm
{
    Q_OBJECT
public:
    explicit TForm_bjgl_addstudent(const TMyTheme &theme, const TMainWindowHooks &hooks,
                                   QWidget *parent = nullptr);
    explicit TForm_bjgl_addstudent(const TMyTheme &theme, const TMainWindowHooks &hooks,
                                   TStudentInfo &selection, QWidget *parent = nullptr);

    // How many students this dialog has added.
    int AddedCount() const { return m_added; }

    QComboBox *cbClassName = nullptr;
    QSpinBox *edtYear = nullptr;
    QComboBox *cbTerm = nullptr;
    QLineEdit *edtName = nullptr;
    QLineEdit *edtID = nullptr;
    QPushButton *btnOK = nullptr;
    QPushButton *btnCancel = nullptr;
    // Says what was added when the save messages are switched off.
    QLabel *lblStatus = nullptr;

    void btnOKClick();
    void btnCancelClick();

private:
    void FormCreate();
    void proposeNumber();

    TMainWindowHooks m_hooks;
    TStudentInfo &m_selection;
    int m_added = 0;
};

} // namespace tav
