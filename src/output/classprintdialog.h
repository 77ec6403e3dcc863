#pragma once

#include "classcommentdocument.h"

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace tav {

// Asks how a whole class goes on paper before it is printed or written as a PDF. It starts
// with the last choice from the per-user store and keeps the new one when accepted.
class TClassPrintDialog : public QDialog
{
    Q_OBJECT
public:
    // The store key of the last choice.
    static const QString StoreKey;

    TClassPrintDialog(const QString &caption, QWidget *parent = nullptr);

    ClassPrintLayout choice() const;
    void setChoice(const ClassPrintLayout &layout);

    void accept() override;

private:
    QRadioButton *rbOnePerPage = nullptr;
    QRadioButton *rbContinuous = nullptr;
    QCheckBox *cbKeepEmpty = nullptr;
    QCheckBox *cbSignature = nullptr;
    QCheckBox *cbTitle = nullptr;
    QLineEdit *edSchool = nullptr; // the school's name setting, kept on OK
    QPushButton *btnOK = nullptr;
    QPushButton *btnCancel = nullptr;
};

} // namespace tav
