#pragma once

#include "managementform.h"
#include "records.h"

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
    bool Chosen = false;

    QPushButton *btnOK = nullptr;
    QPushButton *btnCancel = nullptr;

    void btnOKClick();
    void btnCancelClick();

signals:
    // Anywhere in the tree, on a node or on the empty space below the nodes.
    void treeDoubleClicked();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    explicit TPickerForm(const TMyTheme &theme, TStudentInfo &selection, const QString &formName,
                         const QString &caption, const QString &treeName, QSize size,
                         QWidget *parent);

    QTreeWidget *pickerTree() const { return m_tree; }

    // The tree was filled: the first node becomes current, or OK is off for an empty tree.
    void selectFirstNode();
    void treeChange();

    // Writes the taken node into the selection and sets Chosen when it was taken.
    virtual void takeNode(QTreeWidgetItem *node) = 0;

    TStudentInfo &m_selection;

private:
    QTreeWidget *m_tree = nullptr;
};

} // namespace tav
