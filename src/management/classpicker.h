#pragma once

#include "pickerform.h"

namespace tav {

// The class picker. Taking a class writes it into the selection, resets the current student
// to none and sets Chosen; Cancel, Esc and the close box leave both untouched.
class TForm_xz_xzdqbj : public TPickerForm
{
    Q_OBJECT
public:
    explicit TForm_xz_xzdqbj(const TMyTheme &theme, QWidget *parent = nullptr);
    explicit TForm_xz_xzdqbj(const TMyTheme &theme, TStudentInfo &selection,
                             QWidget *parent = nullptr);

    QTreeWidget *tvClass = nullptr;

    void tvClassChange();
    void tvClassDblClick();

protected:
    void takeNode(QTreeWidgetItem *node) override;

private:
    void FormCreate();
};

} // namespace tav
