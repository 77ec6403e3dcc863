#pragma once

#include "managementform.h"
#include "records.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace tav {

class Tdm;

// The add-class dialog. It closes itself (accepted) after a class was added; a refused or
// failed add keeps it open with its input.
class TForm_bjgl_tjbj : public TManagementForm
{
    Q_OBJECT
public:
    explicit TForm_bjgl_tjbj(Tdm &data, const TMyTheme &theme, QWidget *parent = nullptr);

    // The id of the class added, 0 while none was.
    qint32 AddedClassId() const { return m_addedClassId; }
    // The class as it was stored, once one was added.
    const TClassInfo &AddedClass() const { return m_added; }

    QLineEdit *edtClassName = nullptr;
    QSpinBox *edtYear = nullptr;
    QComboBox *cbTerm = nullptr;
    QLineEdit *edtTeacher = nullptr;
    QPushButton *BitBtn_ok = nullptr;
    QPushButton *BitBtn_cancel = nullptr;

    void BitBtn_okClick();
    void BitBtn_cancelClick();

private:
    void FormCreate();

    qint32 m_addedClassId = 0;
    TClassInfo m_added;
    Tdm &m_data;
};

} // namespace tav
