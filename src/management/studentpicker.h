#pragma once

#include "pickerform.h"

namespace tav {

// The student picker: the students of the current class in the configured order. Taking one
// writes it into the selection and sets Chosen.
class TForm_xz_student : public TPickerForm
{
    Q_OBJECT
public:
    explicit TForm_xz_student(const TMyTheme &theme, QWidget *parent = nullptr);
    explicit TForm_xz_student(const TMyTheme &theme, TStudentInfo &selection,
                              QWidget *parent = nullptr);

    QTreeWidget *TreeView1 = nullptr;

    void TreeView1Change();
    void TreeView1DblClick();

protected:
    void takeNode(QTreeWidgetItem *node) override;

private:
    void FormCreate();
};

} // namespace tav
