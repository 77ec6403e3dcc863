#pragma once

#include <QString>
#include <QStringList>

namespace tav {

// Longest file name, in bytes as the file system stores it, that every Linux file system takes.
constexpr qsizetype MaxFileNameBytes = 255;

// A name as it may stand in a file name on any disk and desktop: '/', '\', NUL, control
// characters and "*?:<>| become '_', and a name of dots only becomes as many '_'. Only the
// file name changes; what the file holds keeps the name as written.
QString FileNameSafe(const QString &name);

// The parts joined by separator, with suffix (the extension) after them, shortened to fit in
// MaxFileNameBytes: whole characters go from the end of the longest part first, so that every
// part keeps as much of itself as it can.
QString FitFileName(QStringList parts, const QString &separator, const QString &suffix);

} // namespace tav
