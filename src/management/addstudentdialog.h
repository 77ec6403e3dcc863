#pragma once

#include "managementform.h"
#include "selection.h"
#include "settings.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace tav {

class Tdm;

// Adds students to the current class, one after the other, until closed. Every student added
// is committed at once and becomes the current student of the selection.
class TForm_bjgl_addstudent : public TManagementForm
{
    Q_OBJECT
public:
    explicit TForm_bjgl_addstudent(Tdm &data, const TMyTheme &theme, const Tuseroptions &options,
                                   Selection &selection, QWidget *parent = nullptr);

    // How many students this dialog has added, and how many the store refused.
    int AddedCount() const { return m_added; }
    int RefusedCount() const { return m_refused; }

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

    Selection &m_selection;
    const Tuseroptions &m_options;
    int m_added = 0;
    int m_refused = 0;
    Tdm &m_data;
};

} // namespace tav
