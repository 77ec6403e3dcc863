#pragma once

#include <QString>

namespace tav {

// What the teacher hears about an output file that was written.
namespace WrittenFile {

// The message when the file was written but no program opens it: it was saved, and where.
QString SavedText(const QString &command, const QString &path);

// Opens the file in the program the desktop gives it. When none opens it, the teacher reads
// that it was saved and where, and may open its folder where the desktop has a file manager.
// command names the command that wrote it ("导出当前学生评语").
void Open(const QString &command, const QString &path);

} // namespace WrittenFile

} // namespace tav
