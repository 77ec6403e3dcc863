#pragma once

#include "records.h"

#include <QDialog>

class QPushButton;
class QTreeWidget;

namespace tav {

// The student picker: the students of the current class in the configured order. Taking one
// writes it into the selection and sets Chosen.
class TForm_xz_student : public QDialog
{
    Q_OBJECT
public:
    explicit TForm_xz_student(QWidget *parent = nullptr);
    TForm_xz_student(TStudentInfo &selection, QWidget *parent = nullptr);

    bool Chosen = false;

    QTreeWidget *TreeView1 = nullptr;
    QPushButton *btnOK = nullptr;
    QPushButton *btnCancel = nullptr;

    void TreeView1Change();
    void TreeView1DblClick();
    void btnOKClick();
    void btnCancelClick();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void FormCreate();
    void FormShow();

    TStudentInfo &m_selection;
};

} // namespace tav
