#pragma once

#include "tablefile.h"

class QWidget;

namespace tav {

// Where a table to import comes from: a file chosen in the open dialog, or the clipboard when
// the name "粘贴" is taken (the dialog offers it while the clipboard holds text).
namespace TableSource {

inline const QString PasteWord = QStringLiteral("粘贴");

struct Choice
{
    QList<TableSheet> sheets;
    QString source; // the file's path, or "剪贴板"
};

// False when the teacher cancelled or the table cannot be read; the reason has been shown.
// The dialog opens on lastFolder (the home folder while it is empty), which then becomes the
// folder of the file chosen.
bool Choose(QWidget *owner, const QString &caption, QString &lastFolder, Choice *choice);

// The message for a table that could not be read.
QString ErrorText(const TableError &error, const QString &path);

} // namespace TableSource

} // namespace tav
