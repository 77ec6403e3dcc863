#pragma once

#include <QByteArray>
#include <QString>

namespace tav {

// The plain text of an RTF document: paragraphs and line breaks as CR LF, tabs kept, hidden
// destinations dropped. Bytes that are not RTF come back unchanged, read as GB18030.
QString RtfToPlainText(const QByteArray &rtf);

// The same from GB18030 bytes to GB18030 bytes; bytes that are not RTF come back as they are.
QByteArray RtfToPlainTextBytes(const QByteArray &rtf);

} // namespace tav
