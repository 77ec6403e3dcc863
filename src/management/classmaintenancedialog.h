#pragma once

#include "managementform.h"
#include "records.h"

class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTreeWidget;
class QTreeWidgetItem;

namespace tav {

class Tdm;

class Selection;

// The class maintenance dialog: rename a class, change its teacher, delete it with its
// students and their comments. Stays open until closed.
class TForm_bjgl_delete_edit : public TManagementForm
{
    Q_OBJECT
public:
    // The selection is the current class and student; saving the current class updates it.
    explicit TForm_bjgl_delete_edit(Tdm &data, const TMyTheme &theme, Selection &selection,
                                    QWidget *parent = nullptr);

    // True once a save changed the current class in the selection (the caption must follow).
    bool CurrentClassChanged() const { return m_currentClassChanged; }

    QTreeWidget *tvClass = nullptr;
    QGroupBox *gbClassInfo = nullptr;
    QLineEdit *edtClassName = nullptr;
    QSpinBox *edtYear = nullptr;
    QComboBox *cbTerm = nullptr;
    QLineEdit *edtTeacher = nullptr;
    QPushButton *btnSave = nullptr;
    QPushButton *btnDelete = nullptr;
    QPushButton *btnCancel = nullptr;

    void tvClassChange(QTreeWidgetItem *node);
    void btnSaveClick();
    void btnDeleteClick();
    void btnCancelClick();

protected:
    void FormShow() override;

private:
    void FormCreate();
    void emptyFields();
    void afterTreeChange();

    Selection &m_selection;
    bool m_currentClassChanged = false;
    Tdm &m_data;
};

} // namespace tav
