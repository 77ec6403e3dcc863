/*
 * Lists the students of the class held in the selection, ordered as the user option says, and
 * writes the one taken back into that selection. The constructor builds the tree and buttons,
 * connects their signals and only then fills the list in FormCreate. FormCreate makes the first
 * student current so OK works at once; an empty class leaves OK disabled. OK and a double click
 * both go through btnOKClick, which copies id and name from the current item, sets Chosen and
 * accepts. Cancel only rejects.
 */
#include "xz_student.h"

#include "datamodule.h"
#include "formhelpers.h"
#include "mytheme.h"
#include "selection.h"
#include "settings.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace tav {

namespace {
// Each item keeps its student id under this role beside the shown name, so two students of the
// same name are still told apart.
constexpr int StudentIdRole = Qt::UserRole;
}

// Without an explicit selection the dialog reads from and writes into StudentInfo.
TForm_xz_student::TForm_xz_student(QWidget *parent) : TForm_xz_student(StudentInfo, parent) {}

TForm_xz_student::TForm_xz_student(TStudentInfo &selection, QWidget *parent)
    : QDialog(parent), m_selection(selection)
{
    setObjectName(QStringLiteral("Form_xz_student"));
    setWindowTitle(QStringLiteral("请选择一名学生"));

    TreeView1 = new QTreeWidget(this);
    TreeView1->setObjectName(QStringLiteral("TreeView1"));
    TreeView1->setHeaderHidden(true);
    TreeView1->setRootIsDecorated(false);
    TreeView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    KeepSelectionVisible(TreeView1);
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
    layout->addWidget(TreeView1);
    layout->addWidget(buttons);
    resize(280, 440);

    // Connected before FormCreate runs, so making the first item current there already passes
    // through TreeView1Change.
    connect(TreeView1, &QTreeWidget::currentItemChanged, this, [this] { TreeView1Change(); });
    connect(TreeView1, &QTreeWidget::itemDoubleClicked, this, [this] { TreeView1DblClick(); });
    connect(btnOK, &QPushButton::clicked, this, &TForm_xz_student::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, &TForm_xz_student::btnCancelClick);

    FormCreate();
}

void TForm_xz_student::FormCreate()
{
    Chosen = false;
    ApplyDefaultFormFont(this);
    TreeView1->clear();
    Query &query = dm().Query;
    // Any nonzero sort mode orders by student number; 0 orders by name, with the number deciding
    // between equal names.
    if (UserOptions.DefaultStudentSortMode != 0) {
        query.setSql(QStringLiteral("select * from student where classid=? order by id"));
    } else {
        query.setSql(QStringLiteral("select * from student where classid=? order by name,id"));
    }
    // Only the selection's class is listed; a ClassId with no students gives no rows, and OK stays
    // disabled below.
    query.bind(m_selection.ClassId);
    query.open();
    for (query.first(); !query.eof(); query.next()) {
        auto *node = new QTreeWidgetItem(
            TreeView1, QStringList{query.fieldByName(QStringLiteral("name")).asString()});
        node->setData(0, StudentIdRole, query.fieldByName(QStringLiteral("id")).asInteger());
    }
    if (TreeView1->topLevelItemCount() > 0) {
        TreeView1->setCurrentItem(TreeView1->topLevelItem(0));
    } else {
        btnOK->setEnabled(false);
    }
}

void TForm_xz_student::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    FormShow();
}

void TForm_xz_student::FormShow()
{
    ApplyThemeColorToForm(this, MyTheme);
}

void TForm_xz_student::TreeView1Change()
{
    btnOK->setEnabled(TreeView1->currentItem() != nullptr);
}

// The selected node counts, not the one under the mouse.
void TForm_xz_student::TreeView1DblClick()
{
    btnOKClick();
}

void TForm_xz_student::btnOKClick()
{
    QTreeWidgetItem *node = TreeView1->currentItem();
    // Nothing current: OK is disabled again and the dialog stays open with Chosen still false.
    if (!node) {
        btnOK->setEnabled(false);
        return;
    }
    // Only StudentId and StudentName change; the class fields of the selection are left as they
    // were.
    m_selection.StudentId = node->data(0, StudentIdRole).toInt();
    m_selection.StudentName = node->text(0);
    Chosen = true;
    accept();
}

void TForm_xz_student::btnCancelClick()
{
    reject();
}

} // namespace tav
