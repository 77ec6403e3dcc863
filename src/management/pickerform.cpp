/*
 * Builds the layout the pickers share, a tree above OK and Cancel, and turns a left double-click
 * anywhere on the tree's viewport into the treeDoubleClicked signal. A subclass fills the tree and
 * then calls selectFirstNode, and treeChange keeps OK enabled only while a node is current. OK
 * passes the current node to the subclass's takeNode, stores what it returns as the chosen
 * selection and accepts the dialog.
 */
#include "pickerform.h"

#include "formhelpers.h"

#include <QDialogButtonBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace tav {

TPickerForm::TPickerForm(const TMyTheme &theme, const TStudentInfo &current,
                         const QString &formName, const QString &caption, const QString &treeName,
                         QSize size, QWidget *parent)
    : TManagementForm(theme, parent), m_current(current)
{
    setObjectName(formName);
    setWindowTitle(caption);

    m_tree = NewListTree(this, treeName);
    btnOK = new QPushButton(QStringLiteral("确定(&O)"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setDefault(true);
    btnCancel = new QPushButton(QStringLiteral("取消(&C)"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnCancel->setAutoDefault(false);

    auto *buttons = new QDialogButtonBox(this);
    buttons->addButton(btnOK, QDialogButtonBox::AcceptRole);
    buttons->addButton(btnCancel, QDialogButtonBox::RejectRole);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_tree);
    layout->addWidget(buttons);
    resize(size);

    connect(btnOK, &QPushButton::clicked, this, &TPickerForm::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, &TPickerForm::btnCancelClick);
    // Mouse events reach the viewport, not the tree widget, so the filter sits there; returning
    // true below keeps the tree from also handling the double-click.
    m_tree->viewport()->installEventFilter(this);
}

bool TPickerForm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_tree->viewport() && event->type() == QEvent::MouseButtonDblClick &&
        static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        emit treeDoubleClicked();
        return true;
    }
    return TManagementForm::eventFilter(watched, event);
}

void TPickerForm::selectFirstNode()
{
    if (m_tree->topLevelItemCount() > 0) {
        m_tree->setCurrentItem(m_tree->topLevelItem(0));
    } else {
        btnOK->setEnabled(false);
    }
}

void TPickerForm::treeChange()
{
    btnOK->setEnabled(m_tree->currentItem() != nullptr);
}

// The selected node counts, not the one under the mouse.
void TPickerForm::btnOKClick()
{
    QTreeWidgetItem *node = m_tree->currentItem();
    if (!node) {
        btnOK->setEnabled(false);
        return;
    }
    // takeNode may return nothing, and the dialog still accepts; Chosen() is then empty.
    m_chosen = takeNode(node);
    accept();
}

void TPickerForm::btnCancelClick()
{
    reject();
}

} // namespace tav
