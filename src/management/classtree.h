#pragma once

#include "records.h"

#include <QMetaType>

class QTreeWidget;
class QTreeWidgetItem;

Q_DECLARE_METATYPE(tav::TClassInfo)

namespace tav {

class Query;

// One top-level node per class, newest year first and the first term before the second; each
// node carries its own TClassInfo in its item data, so it goes away with the node. Tells
// "班级尚未定义！" when there is no class. A class whose term is neither 1 nor 2 gets no node.
void FillClassTree(Query &query, QTreeWidget *tree);

// The record of a class node (an empty record for a node without one).
TClassInfo GetNodeClassInfo(const QTreeWidgetItem *node);
void SetNodeClassInfo(QTreeWidgetItem *node, const TClassInfo &info);

// One field of the node's record. The label is left alone: a caller that changes the name,
// year or term sets it again from ClassLabel.
qint32 GetNodeClassId(const QTreeWidgetItem *node);
void SetNodeClassId(QTreeWidgetItem *node, qint32 value);
QString GetNodeClassName(const QTreeWidgetItem *node);
void SetNodeClassName(QTreeWidgetItem *node, const QString &value);
qint32 GetNodeClassYear(const QTreeWidgetItem *node);
void SetNodeClassYear(QTreeWidgetItem *node, qint32 value);
quint8 GetNodeTerm(const QTreeWidgetItem *node);
void SetNodeTerm(QTreeWidgetItem *node, quint8 value);
QString GetNodeTeacher(const QTreeWidgetItem *node);
void SetNodeTeacher(QTreeWidgetItem *node, const QString &value);

} // namespace tav
