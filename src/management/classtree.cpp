/*
 * Fills a tree widget with one top-level node per class row a query returns, and keeps each
 * class's whole record in that node's item data under Qt::UserRole. The field getters and setters
 * all go through that one stored record: a getter reads the record and takes one field, and a
 * setter reads it, changes one field and writes it back. No setter touches the node's label text.
 */
#include "classtree.h"

#include "connection.h"
#include "messagebox.h"

#include <QTreeWidget>

namespace tav {

namespace {
constexpr int ClassInfoRole = Qt::UserRole;

// Read, change, write back: data() hands out a QVariant by value, so a field cannot be changed in
// place. The read works on a null node, but the write dereferences it, so node must not be null.
template <typename Change> void changeNode(QTreeWidgetItem *node, Change change)
{
    TClassInfo info = GetNodeClassInfo(node);
    change(info);
    SetNodeClassInfo(node, info);
}
} // namespace

void FillClassTree(Query &query, QTreeWidget *tree)
{
    tree->clear();
    // The order is newest year first and, within a year, by term.
    query.setSql(QStringLiteral("select * from class order by classyear desc,term"));
    query.open();
    // With no rows, the message is shown and the loop below runs zero times, leaving the tree
    // empty.
    if (query.recordCount() == 0) {
        MessageBox::show(QStringLiteral("班级尚未定义！"), QStringLiteral("信息"),
                         MessageBox::Icon::Information);
    }
    for (query.first(); !query.eof(); query.next()) {
        TClassInfo info;
        info.ClassId = query.fieldByName(QStringLiteral("classid")).asInteger();
        info.ClassName = query.fieldByName(QStringLiteral("classname")).asString();
        info.ClassYear = query.fieldByName(QStringLiteral("classyear")).asInteger();
        const int term = query.fieldByName(QStringLiteral("term")).asInteger();
        // This check runs before the narrowing to quint8, so a term of 3 or 0 gives no node and
        // its fields read so far are discarded.
        if (term != 1 && term != 2) {
            continue;
        }
        info.Term = quint8(term);
        info.Teacher = query.fieldByName(QStringLiteral("teacher")).asString();
        // The new item is top-level in tree and owned by it; tree->clear() above deletes the
        // previous ones.
        auto *node = new QTreeWidgetItem(tree, QStringList{ClassLabel(info)});
        SetNodeClassInfo(node, info);
    }
}

TClassInfo GetNodeClassInfo(const QTreeWidgetItem *node)
{
    // A null node, or a node whose data holds no TClassInfo, yields a default-constructed record.
    return node ? node->data(0, ClassInfoRole).value<TClassInfo>() : TClassInfo{};
}

void SetNodeClassInfo(QTreeWidgetItem *node, const TClassInfo &info)
{
    node->setData(0, ClassInfoRole, QVariant::fromValue(info));
}

qint32 GetNodeClassId(const QTreeWidgetItem *node)
{
    return GetNodeClassInfo(node).ClassId;
}
void SetNodeClassId(QTreeWidgetItem *node, qint32 value)
{
    changeNode(node, [value](TClassInfo &info) { info.ClassId = value; });
}

QString GetNodeClassName(const QTreeWidgetItem *node)
{
    return GetNodeClassInfo(node).ClassName;
}
void SetNodeClassName(QTreeWidgetItem *node, const QString &value)
{
    changeNode(node, [&value](TClassInfo &info) { info.ClassName = value; });
}

qint32 GetNodeClassYear(const QTreeWidgetItem *node)
{
    return GetNodeClassInfo(node).ClassYear;
}
void SetNodeClassYear(QTreeWidgetItem *node, qint32 value)
{
    changeNode(node, [value](TClassInfo &info) { info.ClassYear = value; });
}

quint8 GetNodeTerm(const QTreeWidgetItem *node)
{
    return GetNodeClassInfo(node).Term;
}
void SetNodeTerm(QTreeWidgetItem *node, quint8 value)
{
    changeNode(node, [value](TClassInfo &info) { info.Term = value; });
}

QString GetNodeTeacher(const QTreeWidgetItem *node)
{
    return GetNodeClassInfo(node).Teacher;
}
void SetNodeTeacher(QTreeWidgetItem *node, const QString &value)
{
    changeNode(node, [&value](TClassInfo &info) { info.Teacher = value; });
}

} // namespace tav
