/*
 * Builds the dialog that adds students, one at a time, to the class of the current selection. The
 * class, year and term boxes only show that selection and are disabled. The teacher types a name
 * and a student number, and the number box starts with one above the largest number in the class.
 * Each successful OK inserts a student row, makes the new student the current selection, proposes
 * the next number and clears the name, so the dialog stays open for more students until Cancel
 * rejects it.
 */
#include "addstudentdialog.h"

#include "datamodule.h"
#include "entermoveson.h"
#include "formfont.h"
#include "formhelpers.h"
#include "messagebox.h"
#include "settings.h"
#include "transaction.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <limits>

namespace tav {

TForm_bjgl_addstudent::TForm_bjgl_addstudent(Tdm &data, const TMyTheme &theme,
                                             const Tuseroptions &options, Selection &selection,
                                             QWidget *parent)
    : TManagementForm(theme, parent), m_selection(selection), m_options(options), m_data(data)
{
    setObjectName(QStringLiteral("Form_bjgl_addstudent"));
    setWindowTitle(QStringLiteral("在当前班级中添加一名学生"));

    cbClassName = new QComboBox(this);
    cbClassName->setObjectName(QStringLiteral("cbClassName"));
    // Disabled because the student always goes into the selected class, which this dialog cannot
    // change.
    cbClassName->setEnabled(false);
    edtYear = NewYearBox(this);
    edtYear->setEnabled(false);
    cbTerm = NewTermBox(this);
    cbTerm->setEnabled(false);
    edtName = new QLineEdit(this);
    edtName->setObjectName(QStringLiteral("edtName"));
    edtID = new QLineEdit(this);
    edtID->setObjectName(QStringLiteral("edtID"));
    // Typing is limited to digits, but the text is still parsed and checked on OK.
    AcceptDigitsOnly(edtID);
    btnOK = new QPushButton(QStringLiteral("确定(&O)"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnCancel = new QPushButton(QStringLiteral("取消(&C)"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("班级名称："), cbClassName);
    form->addRow(QStringLiteral("年    度："), edtYear);
    form->addRow(QStringLiteral("学    期："), cbTerm);
    form->addRow(QStringLiteral("学生名字："), edtName);
    form->addRow(QStringLiteral("学    号："), edtID);
    lblStatus = new QLabel(this);
    lblStatus->setObjectName(QStringLiteral("lblStatus"));
    lblStatus->setTextFormat(Qt::PlainText);
    lblStatus->setStyleSheet(QStringLiteral("color: #006000;"));
    auto *buttons = new QDialogButtonBox(this);
    buttons->addButton(btnOK, QDialogButtonBox::AcceptRole);
    buttons->addButton(btnCancel, QDialogButtonBox::RejectRole);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(lblStatus);
    layout->addSpacing(8);
    layout->addWidget(buttons);
    setMinimumWidth(360);

    auto *enter = new EnterMovesOn(this);
    enter->watch(edtName);
    enter->watch(edtID);

    connect(btnOK, &QPushButton::clicked, this, &TForm_bjgl_addstudent::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, &TForm_bjgl_addstudent::btnCancelClick);

    FormCreate();
}

void TForm_bjgl_addstudent::FormCreate()
{
    ApplyDefaultFormFont(this);
    cbClassName->clear();
    cbClassName->addItem(m_selection.current().ClassName);
    cbClassName->setCurrentIndex(0);
    edtYear->setValue(m_selection.current().ClassYear);
    // Stored terms start at 1 and the box at 0, so term 2 selects index 1.
    cbTerm->setCurrentIndex(int(m_selection.current().Term) - 1);
    proposeNumber();
}

// The largest number in the selected class is read again on every call. After an add, the proposal
// therefore follows the number just stored: with 1005 as the largest, the box shows 1006.
void TForm_bjgl_addstudent::proposeNumber()
{
    Query query(&m_data.Conn);
    const qint32 largest = MaxStudentId(query, m_selection.current().ClassId);
    // Past the largest 32-bit number there is nothing to propose: the teacher picks a free one.
    edtID->setText(largest < std::numeric_limits<qint32>::max() ? QString::number(largest + 1)
                                                                : QString());
}

void TForm_bjgl_addstudent::btnOKClick()
{
    const QString name = TrimBlanks(edtName->text());
    const QString numberText = TrimBlanks(edtID->text());
    bool isNumber = false;
    // toInt fails on an empty box, including the one left when no number could be proposed. It
    // also fails on values beyond the 32-bit range, such as 3000000000.
    const qint32 number = numberText.toInt(&isNumber);
    if (!isNumber) {
        // Reported the way the general error report shows a failed conversion.
        MessageBox::show(QStringLiteral("“%1”不是有效的整数。").arg(numberText),
                         QStringLiteral("错误"), MessageBox::Icon::Error);
        edtID->setFocus();
        return;
    }
    if (name.isEmpty()) {
        MessageBox::show(QStringLiteral("学生名字必须填写！"), QStringLiteral("系统信息"),
                         MessageBox::Icon::Information);
        return;
    }

    Tdm &data = m_data;

    Query query(&data.Conn);
    try {
        Transaction transaction(data.Conn);
        query.setSql(QStringLiteral("insert into student(id,name,classid) values(?,?,?)"));
        // The class id comes from the selection, not from the disabled box.
        query.bind(number).bind(name).bind(m_selection.current().ClassId);
        query.execute();
        transaction.commit();
    } catch (const DbError &e) {
        MessageBox::show(QStringLiteral("添加学生失败！请检查学号是否重复！") + e.message(),
                         QStringLiteral("错误"), MessageBox::Icon::Error);
        ++m_refused;
        return;
    }
    ++m_added;
    // With save messages switched off, the outcome goes to the status label instead of a message
    // box, naming the student and the number.
    if (m_options.ShowSaveMessages != 0) {
        MessageBox::show(QStringLiteral("添加学生成功！"), QStringLiteral("系统信息"),
                         MessageBox::Icon::Information);
    } else {
        lblStatus->setText(QStringLiteral("添加学生成功！（%1，学号 %2）").arg(name).arg(number));
    }
    // Copying the current record keeps its class, year and term, and only the id and name change
    // to the new student's.
    TStudentInfo added = m_selection.current();
    added.StudentId = number;
    added.StudentName = name;
    m_selection.set(added);

    // Called after the selection is updated, so the next proposal follows the number just stored.
    // The name is then cleared and focused for the next student.
    proposeNumber();
    edtName->clear();
    edtName->setFocus();
}

void TForm_bjgl_addstudent::btnCancelClick()
{
    reject();
}

} // namespace tav
