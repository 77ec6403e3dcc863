#pragma once

#include <QLibrary>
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

// Keeps the conversion library mapped while several conversions run one after another. Each
// conversion still loads and unloads it; only the mapping of the file is not repeated.
class ConversionLibraryHold
{
public:
    ConversionLibraryHold();
    ~ConversionLibraryHold();
    ConversionLibraryHold(const ConversionLibraryHold &) = delete;
    ConversionLibraryHold &operator=(const ConversionLibraryHold &) = delete;

private:
    QLibrary m_library;
    bool m_loaded = false;
};

} // namespace tav
