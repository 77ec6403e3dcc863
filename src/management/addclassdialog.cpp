/*
 * Builds the dialog that adds one class: a name, year, term and head teacher are entered, checked,
 * and stored as a new row of the class table under the id one above the largest stored one. The OK
 * handler is the only path to the database. On success it records the id and the stored record for
 * AddedClassId and AddedClass, reports, and accepts. A refused or failed add returns with the
 * dialog still open.
 */
#include "addclassdialog.h"

#include "datamodule.h"
#include "entermoveson.h"
#include "formfont.h"
#include "formhelpers.h"
#include "messagebox.h"
#include "messagetexts.h"
#include "records.h"
#include "transaction.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <limits>

namespace tav {

TForm_bjgl_tjbj::TForm_bjgl_tjbj(Tdm &data, const TMyTheme &theme, QWidget *parent)
    : TManagementForm(theme, parent), m_data(data)
{
    setObjectName(QStringLiteral("Form_bjgl_tjbj"));
    setWindowTitle(QStringLiteral("添加班级"));

    edtClassName = new QLineEdit(this);
    edtClassName->setObjectName(QStringLiteral("edtClassName"));
    edtYear = NewYearBox(this);
    cbTerm = NewTermBox(this);
    edtTeacher = new QLineEdit(this);
    edtTeacher->setObjectName(QStringLiteral("edtTeacher"));
    BitBtn_ok = new QPushButton(QStringLiteral("确定(&O)"), this);
    BitBtn_ok->setObjectName(QStringLiteral("BitBtn_ok"));
    BitBtn_cancel = new QPushButton(QStringLiteral("取消(&C)"), this);
    BitBtn_cancel->setObjectName(QStringLiteral("BitBtn_cancel"));

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("班级名称："), edtClassName);
    form->addRow(QStringLiteral("年    度："), edtYear);
    form->addRow(QStringLiteral("学    期："), cbTerm);
    form->addRow(QStringLiteral("班 主 任："), edtTeacher);
    auto *buttons = new QDialogButtonBox(this);
    buttons->addButton(BitBtn_ok, QDialogButtonBox::AcceptRole);
    buttons->addButton(BitBtn_cancel, QDialogButtonBox::RejectRole);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addSpacing(8);
    layout->addWidget(buttons);
    setMinimumWidth(340);

    auto *enter = new EnterMovesOn(this);
    enter->watch(edtClassName);
    // Not in the list of fields that move on, but a teacher moving through the form with Enter
    // would otherwise press OK from here with it half filled.
    enter->watch(edtYear);
    enter->watch(cbTerm);
    enter->watch(edtTeacher);

    // Wired by hand: the button box would otherwise accept and close on its own.
    connect(BitBtn_ok, &QPushButton::clicked, this, &TForm_bjgl_tjbj::BitBtn_okClick);
    connect(BitBtn_cancel, &QPushButton::clicked, this, &TForm_bjgl_tjbj::BitBtn_cancelClick);

    // Sets the starting values: empty name and teacher, the current year, and the first term.
    FormCreate();
}

void TForm_bjgl_tjbj::FormCreate()
{
    ApplyDefaultFormFont(this);
    edtClassName->clear();
    edtTeacher->clear();
    edtYear->setValue(CurrentYear());
    cbTerm->setCurrentIndex(0);
}

void TForm_bjgl_tjbj::BitBtn_okClick()
{
    // Both texts are trimmed before the check, so a name made only of blanks counts as empty.
    const QString name = TrimBlanks(edtClassName->text());
    const QString teacher = TrimBlanks(edtTeacher->text());
    const int year = edtYear->value();
    // The term box counts from 0 while the table stores terms from 1, so index 0 gives term 1 and
    // index 1 gives term 2.
    const int term = cbTerm->currentIndex() + 1;

    // On incomplete input the trimmed texts are written back so the teacher sees what was checked.
    // The year is reset to the current one, and the dialog stays open.
    if (name.isEmpty() || year < 1900 || year > 3000 || teacher.isEmpty()) {
        edtClassName->setText(name);
        edtTeacher->setText(teacher);
        edtYear->setValue(CurrentYear());
        MessageBox::show(MessageTexts::ClassInfoIncomplete, QStringLiteral("提示"),
                         MessageBox::Icon::Information);
        return;
    }

    Tdm &data = m_data;

    Query query(&data.Conn);
    qint32 classId = 0;
    try {
        // The new id is one above the largest, so with 41 as the largest the class is stored as
        // 42.
        const qint32 largest = MaxClassId(query);
        if (largest == std::numeric_limits<qint32>::max()) {
            // No id is left above the largest one; wrapping around would store a negative id.
            MessageBox::show(MessageTexts::CannotCreateClass, QStringLiteral("系统信息"),
                             MessageBox::Icon::Error);
            return;
        }
        classId = largest + 1;
        // The insert runs inside a transaction that is committed only after execute returns. A
        // DbError thrown from any step here lands in the catch below and leaves the dialog open.
        Transaction transaction(data.Conn);
        query.setSql(QStringLiteral("insert into class(classid,classname,classyear,term,"
                                    "teacher) values(?,?,?,?,?)"));
        query.bind(classId).bind(name).bind(year).bind(term).bind(teacher);
        query.execute();
        transaction.commit();
    } catch (const DbError &) {
        MessageBox::show(MessageTexts::CannotCreateClass, QStringLiteral("系统信息"),
                         MessageBox::Icon::Error);
        return;
    }
    // Set only on success, so AddedClassId stays 0 after a refused or failed add. The term, 1 or
    // higher, is narrowed back to quint8 for the record.
    m_addedClassId = classId;
    m_added = {classId, name, year, quint8(term), teacher};
    MessageBox::show(QStringLiteral("创建新班级成功！"), QStringLiteral("系统信息"),
                     MessageBox::Icon::Information);
    // Closes the dialog with an accepted result, which callers can test after exec.
    accept();
}

void TForm_bjgl_tjbj::BitBtn_cancelClick()
{
    reject();
}

} // namespace tav
