#pragma once

#include <QByteArray>

class QTextDocument;
class QTextDocumentFragment;

namespace tav {

// The document as RTF: code page 936, every character as \uN with its GBK bytes as the
// fallback for readers without Unicode, fonts, colours, and paragraph attributes.
QByteArray WriteRtf(const QTextDocument *doc);
QByteArray WriteRtf(const QTextDocumentFragment &fragment);

} // namespace tav
