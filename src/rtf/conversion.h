#pragma once

#include <QLibrary>
#include <QString>

class QIODevice;

namespace tav {

// Full path of the conversion library in the program directory.
QString ConversionLibraryPath();

// Converts the RTF of input into plain text through the conversion library, loaded for this
// call only. The output is emptied, refilled with CR LF lines and positioned at 0. False when
// the library cannot be loaded, lacks its entry or returns nothing: the output is then left
// untouched and *failure holds the message for the teacher. Nothing is shown here.
bool ConvertRtfStreamToText(QIODevice &input, QIODevice &output, QString *failure = nullptr);

// The plain text of stored comment bytes (RTF, or GB18030 text kept as it is), as GB18030 with
// CR LF lines. When the library cannot convert, the program's own reader does, so the text is
// never lost to a missing library; *failure then says why.
QByteArray ConvertRtfBytesToText(const QByteArray &stored, QString *failure = nullptr);

// The same for a text value.
QString ConvertRtfToText(const QString &rtf, QString *failure = nullptr);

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
