#pragma once

#include "rtfwriter.h"

#include <QTextDocument>

namespace tav::test {

// A comment as the editor stores typed text without formats.
inline QByteArray RtfOf(const QString &text)
{
    QTextDocument doc;
    doc.setPlainText(text);
    return WriteRtf(&doc);
}

} // namespace tav::test
