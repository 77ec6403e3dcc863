#pragma once

#include "records.h"

#include <QDialog>

class QPushButton;
class QTreeWidget;

namespace tav {

// The class picker. Taking a class writes it into the selection, resets the current student
// to none and sets Chosen; Cancel, Esc and the close box leave both untouched.
class TForm_xz_xzdqbj : public QDialog
{
    Q_OBJECT
public:
    explicit TForm_xz_xzdqbj(QWidget *parent = nullptr);
    TForm_xz_xzdqbj(TStudentInfo &selection, QWidget *parent = nullptr);

    bool Chosen = false;

    QTreeWidget *tvClass = nullptr;
    QPushButton *btnOK = nullptr;
    QPushButton *btnCancel = nullptr;

    void tvClassChange();
    void tvClassDblClick();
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
