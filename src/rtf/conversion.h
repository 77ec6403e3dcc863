#pragma once

#include <QString>

class QIODevice;

namespace tav {

// Full path of the conversion library in the program directory.
QString ConversionLibraryPath();

// Converts the RTF of input into plain text through the conversion library, loaded for this
// call only. The output is emptied, refilled with CR LF lines and positioned at 0; it is left
// untouched when the library cannot be loaded (after a message) or lacks its entry.
void ConvertRtfStreamToText(QIODevice &input, QIODevice &output);

// The same for a text value.
QString ConvertRtfToText(const QString &rtf);

} // namespace tav
