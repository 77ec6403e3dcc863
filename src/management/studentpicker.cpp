/*
 * Fills the student picker with the current class's students, ordered by number, or by name then
 * number in sort mode 0. It opens on the student already selected when that student is in the
 * list, otherwise on the first node. Tree moves and double-clicks go to the base class's
 * treeChange and btnOKClick. Taking a node copies the opening selection and replaces only the
 * student's number and name, so the class stays the same.
 */
#include "studentpicker.h"

#include "datamodule.h"
#include "formfont.h"
#include "settings.h"

#include <QPushButton>
#include <QTreeWidget>

namespace tav {

namespace {
constexpr int StudentIdRole = Qt::UserRole;
}

TForm_xz_student::TForm_xz_student(Tdm &data, const TMyTheme &theme, const Tuseroptions &options,
                                   const TStudentInfo &current, QWidget *parent)
    : TPickerForm(theme, current, QStringLiteral("Form_xz_student"),
                  QStringLiteral("请选择一名学生"), QStringLiteral("TreeView1"), QSize(280, 440),
                  parent),
      TreeView1(pickerTree()), m_options(options), m_data(data)
{
    // The tree already exists because the base constructor made it. FormCreate runs after these
    // connections, so its setCurrentItem reaches TreeView1Change.
    connect(TreeView1, &QTreeWidget::currentItemChanged, this, [this] { TreeView1Change(); });
    connect(this, &TPickerForm::treeDoubleClicked, this, [this] { TreeView1DblClick(); });
    FormCreate();
}

void TForm_xz_student::FormCreate()
{
    ApplyDefaultFormFont(this);
    TreeView1->clear();
    Query query(&m_data.Conn);
    if (m_options.DefaultStudentSortMode != 0) {
        query.setSql(QStringLiteral("select * from student where classid=? order by id"));
    } else {
        query.setSql(QStringLiteral("select * from student where classid=? order by name,id"));
    }
    query.bind(m_current.ClassId);
    query.open();
    QTreeWidgetItem *current = nullptr;
    for (query.first(); !query.eof(); query.next()) {
        auto *node = new QTreeWidgetItem(
            TreeView1, QStringList{query.fieldByName(QStringLiteral("name")).asString()});
        const qint32 id = query.fieldByName(QStringLiteral("id")).asInteger();
        node->setData(0, StudentIdRole, id);
        // The opening student is matched only when one is selected. Without a match the first node
        // becomes current, or OK is disabled for an empty class.
        if (id == m_current.StudentId && IsStudentSelected(m_current))
            current = node;
    }
    // The picker opens on the student being written about.
    if (current)
        TreeView1->setCurrentItem(current);
    else
        selectFirstNode();
}

void TForm_xz_student::TreeView1Change()
{
    treeChange();
}

// The selected node counts, not the one under the mouse.
void TForm_xz_student::TreeView1DblClick()
{
    btnOKClick();
}

std::optional<TStudentInfo> TForm_xz_student::takeNode(QTreeWidgetItem *node)
{
    TStudentInfo chosen = m_current;
    chosen.StudentId = node->data(0, StudentIdRole).toInt();
    chosen.StudentName = node->text(0);
    return chosen;
}

} // namespace tav
