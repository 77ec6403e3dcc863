#pragma once

#include "tablefile.h"

#include <QByteArray>

// The readers behind ReadTableFile, one per spreadsheet format.
namespace tav {

QList<TableSheet> ReadXlsx(const QByteArray &bytes);
QList<TableSheet> ReadXls(const QString &path);
void TrimTrailingEmpty(QList<QStringList> &rows);

} // namespace tav
