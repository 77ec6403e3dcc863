#include "classpicker.h"

#include "classtree.h"
#include "datamodule.h"
#include "formfont.h"

#include <QTreeWidget>

namespace tav {

TForm_xz_xzdqbj::TForm_xz_xzdqbj(Tdm &data, const TMyTheme &theme, const TStudentInfo &current,
                                 QWidget *parent)
    : TPickerForm(theme, current, QStringLiteral("Form_xz_xzdqbj"), QStringLiteral("选择当前班级"),
                  QStringLiteral("tvClass"), QSize(340, 400), parent),
      tvClass(pickerTree()), m_data(data)
{
    connect(tvClass, &QTreeWidget::currentItemChanged, this, [this] { tvClassChange(); });
    connect(this, &TPickerForm::treeDoubleClicked, this, [this] { tvClassDblClick(); });
    FormCreate();
}

void TForm_xz_xzdqbj::FormCreate()
{
    ApplyDefaultFormFont(this);
    Query query(&m_data.Conn);
    FillClassTree(query, tvClass);
    selectFirstNode();
}

void TForm_xz_xzdqbj::tvClassChange()
{
    treeChange();
}

// The selected node counts, not the one under the mouse.
void TForm_xz_xzdqbj::tvClassDblClick()
{
    btnOKClick();
}

std::optional<TStudentInfo> TForm_xz_xzdqbj::takeNode(QTreeWidgetItem *node)
{
    const qint32 classId = GetNodeClassId(node);
    Query query(&m_data.Conn);
    query.setSql(QStringLiteral("select * from class where classid=?"));
    query.bind(classId);
    query.open();
    // A class removed behind the picker's back is not taken: a class id without its name,
    // year and term would leave the former class's student current in a class that is gone.
    if (query.recordCount() == 0)
        return std::nullopt;
    query.first();
    TStudentInfo chosen = m_current;
    chosen.ClassId = classId;
    chosen.ClassName = query.fieldByName(QStringLiteral("classname")).asString();
    chosen.ClassYear = query.fieldByName(QStringLiteral("classyear")).asInteger();
    chosen.Term = quint8(query.fieldByName(QStringLiteral("term")).asInteger());
    chosen.Teacher = query.fieldByName(QStringLiteral("teacher")).asString();
    chosen.StudentId = -1;
    chosen.StudentName.clear();
    return chosen;
}

} // namespace tav
