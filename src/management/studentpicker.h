#pragma once

#include "pickerform.h"
#include "settings.h"

namespace tav {

class Tdm;

// The student picker: the students of the current class in the configured order. Taking one
// chooses it in the current class.
class TForm_xz_student : public TPickerForm
{
    Q_OBJECT
public:
    explicit TForm_xz_student(Tdm &data, const TMyTheme &theme, const Tuseroptions &options,
                              const TStudentInfo &current, QWidget *parent = nullptr);

    QTreeWidget *TreeView1 = nullptr;

    void TreeView1Change();
    void TreeView1DblClick();

protected:
    std::optional<TStudentInfo> takeNode(QTreeWidgetItem *node) override;

private:
    void FormCreate();

    const Tuseroptions &m_options;
    Tdm &m_data;
};

} // namespace tav
