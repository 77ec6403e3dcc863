/*
 * Lists the classes whose term is 1 or 2, latest school year first, and makes the one taken the
 * current class of the selection. FormCreate reads the class table once to fill the tree, keeping
 * each class id on its item. btnOKClick, reached from OK or a double click, reads that class again
 * by id, so the selection gets fresh name, year, term and teacher, and it clears the current
 * student. Both methods use the data module's Query and each sets its own SQL before opening it.
 */
#include "xz_xzdqbj.h"

#include "datamodule.h"
#include "formhelpers.h"
#include "messagebox.h"
#include "mytheme.h"
#include "selection.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace tav {

namespace {
// The item's text is only a label; the class id under this role is what btnOKClick looks up.
constexpr int ClassIdRole = Qt::UserRole;
}

// Without an explicit selection the dialog reads from and writes into StudentInfo.
TForm_xz_xzdqbj::TForm_xz_xzdqbj(QWidget *parent) : TForm_xz_xzdqbj(StudentInfo, parent) {}

TForm_xz_xzdqbj::TForm_xz_xzdqbj(TStudentInfo &selection, QWidget *parent)
    : QDialog(parent), m_selection(selection)
{
    setObjectName(QStringLiteral("Form_xz_xzdqbj"));
    setWindowTitle(QStringLiteral("选择当前班级"));

    tvClass = new QTreeWidget(this);
    tvClass->setObjectName(QStringLiteral("tvClass"));
    tvClass->setHeaderHidden(true);
    tvClass->setRootIsDecorated(false);
    tvClass->setEditTriggers(QAbstractItemView::NoEditTriggers);
    KeepSelectionVisible(tvClass);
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
    layout->addWidget(tvClass);
    layout->addWidget(buttons);
    resize(340, 400);

    connect(tvClass, &QTreeWidget::currentItemChanged, this, [this] { tvClassChange(); });
    connect(tvClass, &QTreeWidget::itemDoubleClicked, this, [this] { tvClassDblClick(); });
    connect(btnOK, &QPushButton::clicked, this, &TForm_xz_xzdqbj::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, &TForm_xz_xzdqbj::btnCancelClick);

    FormCreate();
}

void TForm_xz_xzdqbj::FormCreate()
{
    Chosen = false;
    ApplyDefaultFormFont(this);
    tvClass->clear();
    Query &query = dm().Query;
    // Descending year puts the latest classes on top; within one year term 1 comes before term 2.
    query.setSql(QStringLiteral("select * from class order by classyear desc,term"));
    query.open();
    // Only an empty table gets this message; rows that all have other terms leave the list empty
    // silently, and the check after the loop disables OK in that case too.
    if (query.recordCount() == 0) {
        MessageBox::show(QStringLiteral("班级尚未定义！"), QStringLiteral("信息"),
                         MessageBox::Icon::Information);
        btnOK->setEnabled(false);
    }
    for (query.first(); !query.eof(); query.next()) {
        const int term = query.fieldByName(QStringLiteral("term")).asInteger();
        // A row with any other term, such as 0 or 3, is not listed at all.
        if (term != 1 && term != 2) {
            continue;
        }
        TClassInfo info;
        info.ClassName = query.fieldByName(QStringLiteral("classname")).asString();
        info.ClassYear = query.fieldByName(QStringLiteral("classyear")).asInteger();
        info.Term = quint8(term);
        // ClassLabel builds the shown text from name, year and term.
        auto *node = new QTreeWidgetItem(tvClass, QStringList{ClassLabel(info)});
        node->setData(0, ClassIdRole, query.fieldByName(QStringLiteral("classid")).asInteger());
    }
    if (tvClass->topLevelItemCount() > 0) {
        tvClass->setCurrentItem(tvClass->topLevelItem(0));
    } else {
        btnOK->setEnabled(false);
    }
}

void TForm_xz_xzdqbj::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    FormShow();
}

void TForm_xz_xzdqbj::FormShow()
{
    ApplyThemeColorToForm(this, MyTheme);
}

void TForm_xz_xzdqbj::tvClassChange()
{
    btnOK->setEnabled(tvClass->currentItem() != nullptr);
}

// The selected node counts, not the one under the mouse.
void TForm_xz_xzdqbj::tvClassDblClick()
{
    btnOKClick();
}

void TForm_xz_xzdqbj::btnOKClick()
{
    QTreeWidgetItem *node = tvClass->currentItem();
    if (!node) {
        btnOK->setEnabled(false);
        return;
    }
    // The tree holds only the id; everything else is read from the table again here.
    const qint32 classId = node->data(0, ClassIdRole).toInt();
    Query &query = dm().Query;
    query.setSql(QStringLiteral("select * from class where classid=?"));
    query.bind(classId);
    query.open();
    // A class removed behind the picker's back is not taken: a class id without its name,
    // year and term would leave the former class's student current in a class that is gone.
    if (query.recordCount() > 0) {
        query.first();
        Chosen = true;
        m_selection.ClassId = classId;
        m_selection.ClassName = query.fieldByName(QStringLiteral("classname")).asString();
        m_selection.ClassYear = query.fieldByName(QStringLiteral("classyear")).asInteger();
        m_selection.Term = quint8(query.fieldByName(QStringLiteral("term")).asInteger());
        m_selection.Teacher = query.fieldByName(QStringLiteral("teacher")).asString();
        // The former class's student cannot stay current: -1 and an empty name leave no student
        // chosen.
        m_selection.StudentId = -1;
        m_selection.StudentName.clear();
    }
    // Reached even when the class row was not found, so the dialog closes with Chosen false and
    // the selection unchanged.
    accept();
}

void TForm_xz_xzdqbj::btnCancelClick()
{
    reject();
}

} // namespace tav
