#pragma once

#include <QByteArray>
#include <QString>

class QIODevice;

namespace tav {

QString IncludeTrailingSeparator(const QString &path);
QString ExcludeTrailingSeparator(const QString &path);
QString LongPathName(const QString &path);
QString WindowsDirectory();
QString ReplaceAllIgnoreCase(const QString &text, const QString &search,
                             const QString &replacement);
QString ReplaceAlternating(const QString &text, const QString &search, const QString &first,
                           const QString &second);
QString ResolveLanguageEscapes(const QString &text);

// GBK text of the files the program reads and writes, as GB18030 so nothing is ever lost.
QByteArray ToGbk(const QString &text);
QString FromGbk(const QByteArray &bytes);

// The text's lines, each ended by CR LF, replace the stream's content; position 0.
void TextToStream(const QString &text, QIODevice &stream);
QString StreamToText(QIODevice &stream);

extern const int FontSizes[16];

} // namespace tav
