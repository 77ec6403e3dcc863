#pragma once

#include "classoverview.h"
#include "tablewriter.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace tav {

// The comments of a whole class as one table for the school's systems: 学号, 姓名, 评语 (the
// comment's plain text, line breaks kept in the cell) and 字数, one row per student.
namespace ClassTableExport {

QString ProposedFileName(const QString &dir, const QString &className);

QList<TableColumn> Columns();
// A student without a comment has empty 评语 and 字数 cells.
QList<QStringList> Rows(const QList<TStudentComment> &students);

// .csv by the name's suffix, .xlsx otherwise; TableWriteError when it cannot be written.
void Write(const QString &path, const QString &className, const QList<TStudentComment> &students);

} // namespace ClassTableExport

} // namespace tav
