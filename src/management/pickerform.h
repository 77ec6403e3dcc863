#pragma once

#include "managementform.h"
#include "records.h"

#include <optional>

class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace tav {

// What the class and student pickers share: a flat tree over OK and Cancel, the first node
// current, OK only while a node is current, a double-click or Enter taking the current node.
class TPickerForm : public TManagementForm
{
    Q_OBJECT
public:
    // What was taken; nothing after Cancel, Esc or the close box.
    const std::optional<TStudentInfo> &Chosen() const { return m_chosen; }

    QPushButton *btnOK = nullptr;
    QPushButton *btnCancel = nullptr;

    void btnOKClick();
    void btnCancelClick();

signals:
    // Anywhere in the tree, on a node or on the empty space below the nodes.
    void treeDoubleClicked();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    explicit TPickerForm(const TMyTheme &theme, const TStudentInfo &current,
                         const QString &formName, const QString &caption, const QString &treeName,
                         QSize size, QWidget *parent);

    QTreeWidget *pickerTree() const { return m_tree; }

    // The tree was filled: the first node becomes current, or OK is off for an empty tree.
    void selectFirstNode();
    void treeChange();

    // The selection the taken node makes, or nothing when it cannot be taken.
    virtual std::optional<TStudentInfo> takeNode(QTreeWidgetItem *node) = 0;

    // The selection when the picker opened.
    const TStudentInfo m_current;

private:
    QTreeWidget *m_tree = nullptr;
    std::optional<TStudentInfo> m_chosen;
};

} // namespace tav
