/*
 * Shows every class in a tree and lets the user change the selected class's name and teacher or
 * delete the class. Choosing a node copies the node's class info into the fields. Save writes the
 * name and teacher, with the node's own year and term, in one transaction, then updates the node
 * and, for the current class, the shared Selection. Delete refuses the current class, takes an
 * automatic backup, and removes comments, students and class in one transaction before dropping
 * the node. afterTreeChange keeps Save and Delete enabled only while the tree holds a class.
 */
#include "classmaintenancedialog.h"

#include "autobackup.h"
#include "classtree.h"
#include "datamodule.h"
#include "entermoveson.h"
#include "formfont.h"
#include "formhelpers.h"
#include "messagebox.h"
#include "messagetexts.h"
#include "selection.h"
#include "transaction.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace tav {

TForm_bjgl_delete_edit::TForm_bjgl_delete_edit(Tdm &data, const TMyTheme &theme,
                                               Selection &selection, QWidget *parent)
    : TManagementForm(theme, parent), m_selection(selection), m_data(data)
{
    setObjectName(QStringLiteral("Form_bjgl_delete_edit"));
    setWindowTitle(QStringLiteral("班级信息维护"));

    tvClass = NewListTree(this, QStringLiteral("tvClass"));
    tvClass->setMinimumWidth(260);

    gbClassInfo = new QGroupBox(QStringLiteral("班级信息"), this);
    gbClassInfo->setObjectName(QStringLiteral("gbClassInfo"));
    edtClassName = new QLineEdit(gbClassInfo);
    edtClassName->setObjectName(QStringLiteral("edtClassName"));
    edtYear = NewYearBox(gbClassInfo);
    // Year and term are shown but locked; btnSaveClick writes back the node's values, not these
    // fields.
    edtYear->setEnabled(false);
    cbTerm = NewTermBox(gbClassInfo);
    cbTerm->setEnabled(false);
    edtTeacher = new QLineEdit(gbClassInfo);
    edtTeacher->setObjectName(QStringLiteral("edtTeacher"));
    auto *fields = new QFormLayout(gbClassInfo);
    fields->addRow(QStringLiteral("班级名称："), edtClassName);
    fields->addRow(QStringLiteral("年 度："), edtYear);
    fields->addRow(QStringLiteral("学 期："), cbTerm);
    fields->addRow(QStringLiteral("班主任："), edtTeacher);

    btnSave = new QPushButton(QStringLiteral("保存(&S)"), this);
    btnSave->setObjectName(QStringLiteral("btnSave"));
    btnDelete = new QPushButton(QStringLiteral("删除(&D)"), this);
    btnDelete->setObjectName(QStringLiteral("btnDelete"));
    btnCancel = new QPushButton(QStringLiteral("退出(&X)"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    // With autoDefault off, no button becomes the default when it has focus.
    for (QPushButton *button : {btnSave, btnDelete, btnCancel}) {
        button->setAutoDefault(false);
    }

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnSave);
    buttons->addWidget(btnDelete);
    buttons->addWidget(btnCancel);
    auto *right = new QVBoxLayout;
    right->addWidget(gbClassInfo);
    right->addStretch();
    right->addLayout(buttons);
    auto *layout = new QHBoxLayout(this);
    layout->addWidget(tvClass, 1);
    layout->addLayout(right);
    resize(640, 320);

    auto *enter = new EnterMovesOn(this);
    enter->watch(edtClassName);
    enter->watch(edtTeacher);

    // currentItemChanged also passes the previous item; only the new one is used.
    connect(tvClass, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem *current) { tvClassChange(current); });
    connect(btnSave, &QPushButton::clicked, this, &TForm_bjgl_delete_edit::btnSaveClick);
    connect(btnDelete, &QPushButton::clicked, this, &TForm_bjgl_delete_edit::btnDeleteClick);
    connect(btnCancel, &QPushButton::clicked, this, &TForm_bjgl_delete_edit::btnCancelClick);

    // FormCreate runs after the connections, so making the first node current fires tvClassChange
    // and fills the fields.
    FormCreate();
}

void TForm_bjgl_delete_edit::FormCreate()
{
    ApplyDefaultFormFont(this);
    // Fields are emptied and year and term reset first, so an empty tree leaves blank defaults
    // showing.
    emptyFields();
    edtYear->setValue(CurrentYear());
    cbTerm->setCurrentIndex(0);
    Query query(&m_data.Conn);
    FillClassTree(query, tvClass);
    if (tvClass->topLevelItemCount() > 0) {
        tvClass->setCurrentItem(tvClass->topLevelItem(0));
    }
    afterTreeChange();
}

void TForm_bjgl_delete_edit::FormShow()
{
    // Each time the form is shown, the first node is made current again rather than the last one
    // chosen.
    TManagementForm::FormShow();
    if (tvClass->topLevelItemCount() > 0) {
        tvClass->setCurrentItem(tvClass->topLevelItem(0));
    }
}

void TForm_bjgl_delete_edit::emptyFields()
{
    edtClassName->clear();
    edtTeacher->clear();
}

// Save and Delete need a class to work on.
void TForm_bjgl_delete_edit::afterTreeChange()
{
    const bool any = tvClass->topLevelItemCount() > 0;
    btnSave->setEnabled(any);
    btnDelete->setEnabled(any);
    if (!any) {
        emptyFields();
    }
}

void TForm_bjgl_delete_edit::tvClassChange(QTreeWidgetItem *node)
{
    // A null node, for example once the tree is empty, leaves the fields alone; afterTreeChange
    // empties them.
    if (!node) {
        return;
    }
    const TClassInfo info = GetNodeClassInfo(node);
    edtClassName->setEnabled(true);
    edtTeacher->setEnabled(true);
    edtClassName->setText(info.ClassName);
    // Focus moves only while the form is visible, not while FormCreate fills it.
    if (isVisible()) {
        edtClassName->setFocus();
    }
    edtYear->setValue(info.ClassYear);
    // Term is stored 1-based and the combo is 0-based: term 2 is index 1.
    cbTerm->setCurrentIndex(info.Term - 1);
    edtTeacher->setText(info.Teacher);
}

void TForm_bjgl_delete_edit::btnSaveClick()
{
    QTreeWidgetItem *node = tvClass->currentItem();
    if (!node) {
        MessageBox::show(MessageTexts::ChooseClassFirst, QStringLiteral("提示"),
                         MessageBox::Icon::Information);
        return;
    }
    // Year and term cannot be edited here: they are written back from the class record, so a
    // year outside the spin field's range is not clamped into the store.
    TClassInfo info = GetNodeClassInfo(node);
    info.ClassName = TrimBlanks(edtClassName->text());
    info.Teacher = TrimBlanks(edtTeacher->text());

    Tdm &data = m_data;

    Query query(&data.Conn);
    try {
        Transaction transaction(data.Conn);
        query.setSql(QStringLiteral(
            "update class set classname=?,classyear=?,term=? ,teacher=?  where classid=?"));
        query.bind(info.ClassName)
            .bind(info.ClassYear)
            .bind(info.Term)
            .bind(info.Teacher)
            .bind(info.ClassId);
        query.execute();
        transaction.commit();
    } catch (const DbError &e) {
        MessageBox::show(MessageTexts::SaveFailed + e.message(), QStringLiteral("错误"),
                         MessageBox::Icon::Error);
        return;
    }
    // The node is updated only after the commit, so a failed save leaves the tree matching the
    // store.
    SetNodeClassId(node, info.ClassId);
    SetNodeClassName(node, info.ClassName);
    SetNodeClassYear(node, info.ClassYear);
    SetNodeTerm(node, info.Term);
    SetNodeTeacher(node, info.Teacher);
    node->setText(0, ClassLabel(info));
    MessageBox::show(MessageTexts::Saved, QStringLiteral("信息"), MessageBox::Icon::Information);

    // Only the class fields of the selection change, and the current student stays; once set,
    // m_currentClassChanged stays true for the dialog's life.
    if (info.ClassId == m_selection.current().ClassId) {
        TStudentInfo renamed = m_selection.current();
        renamed.Teacher = info.Teacher;
        renamed.ClassName = info.ClassName;
        renamed.ClassYear = info.ClassYear;
        renamed.Term = info.Term;
        m_currentClassChanged = true;
        m_selection.set(renamed);
    }
}

void TForm_bjgl_delete_edit::btnDeleteClick()
{
    QTreeWidgetItem *node = tvClass->currentItem();
    if (!node) {
        MessageBox::show(MessageTexts::ChooseClassFirst, QStringLiteral("提示"),
                         MessageBox::Icon::Information);
        return;
    }
    const auto answer = MessageBox::show(
        QStringLiteral(
            "确信要删除当前选择的班级吗？\n\r删除班级也将删除该班级所有的学生及其评语。"),
        QStringLiteral("询问"), MessageBox::Icon::Question, MessageBox::Buttons::OkCancel,
        MessageBox::Result::Ok);
    if (answer != MessageBox::Result::Ok) {
        return;
    }
    const qint32 classId = GetNodeClassId(node);
    // The current-class check comes after the confirmation, so the user may confirm and still be
    // refused.
    if (classId == m_selection.current().ClassId) {
        MessageBox::show(QStringLiteral("对不起，您正在使用该班级，无法删除！"),
                         QStringLiteral("提示信息"), MessageBox::Icon::Information);
        return;
    }

    // The backup is taken before the transaction and stays even if the delete then fails.
    m_data.Backups.before(AutoBackup::Occasion::ClassDeletion);
    // One transaction: a failure part-way leaves the class, its students and comments alone.
    Tdm &data = m_data;
    Query query(&data.Conn);
    try {
        Transaction transaction(data.Conn);
        // Comments go first, then students, then the class row, so no step removes a parent while
        // its rows remain.
        for (const char *sql :
             {"delete from remark where classid=?", "delete from student where classid=?",
              "delete from class where classid=?"}) {
            query.setSql(QString::fromLatin1(sql));
            query.bind(classId);
            query.execute();
        }
        transaction.commit();
    } catch (const DbError &) {
        MessageBox::show(MessageTexts::DeleteFailed, QStringLiteral("信息"),
                         MessageBox::Icon::Error);
        // On failure the node stays in the tree and the button state is applied again.
        afterTreeChange();
        return;
    }
    MessageBox::show(QStringLiteral("删除成功！"), QStringLiteral("信息"),
                     MessageBox::Icon::Information);
    // The node leaves the tree only after a successful commit; afterTreeChange then disables Save
    // and Delete if no class is left.
    delete node;
    afterTreeChange();
}

void TForm_bjgl_delete_edit::btnCancelClick()
{
    // Closing leaves CurrentClassChanged readable for the caller.
    reject();
}

} // namespace tav
