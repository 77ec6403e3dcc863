#pragma once

#include "pickerform.h"

namespace tav {

class Tdm;

// The class picker. Taking a class chooses it with no current student; Cancel, Esc and the
// close box choose nothing.
class TForm_xz_xzdqbj : public TPickerForm
{
    Q_OBJECT
public:
    explicit TForm_xz_xzdqbj(Tdm &data, const TMyTheme &theme, const TStudentInfo &current,
                             QWidget *parent = nullptr);

    QTreeWidget *tvClass = nullptr;

    void tvClassChange();
    void tvClassDblClick();

protected:
    std::optional<TStudentInfo> takeNode(QTreeWidgetItem *node) override;

private:
    void FormCreate();
    Tdm &m_data;
};

} // namespace tav
