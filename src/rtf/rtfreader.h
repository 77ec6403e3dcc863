#pragma once

#include <QByteArray>

class QTextCursor;
class QTextDocument;

namespace tav {

// Reads an RTF document into doc, replacing its content. Returns false, leaving doc as it
// was, when the bytes are not RTF at all; malformed RTF is read as far as it can be.
bool ReadRtf(const QByteArray &rtf, QTextDocument *doc);

// Inserts an RTF document at the cursor (pasting, inserting an example). The first paragraph
// joins the cursor's paragraph. Returns false, inserting nothing, when the bytes are not RTF.
bool InsertRtf(const QByteArray &rtf, QTextCursor &cursor);

} // namespace tav
