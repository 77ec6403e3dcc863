/*
 * Turns stored RTF comments into plain text through an external library entry, normalising line
 * breaks to CR LF on the way in and out. ConvertRtfStreamToText works on devices;
 * ConvertRtfBytesToText and ConvertRtfToText wrap it in memory buffers and fall back to the
 * program's own reader; ConversionLibraryHold keeps the library loaded across a batch of
 * conversions.
 */
#include "conversion.h"

#include "appdir.h"
#include "language.h"
#include "rtftotext.h"
#include "stringhelpers.h"

#include <QBuffer>
#include <QByteArrayList>
#include <QLibrary>
#include <QScopeGuard>

namespace tav {

namespace {

using ConvertFunction = const char *(*)(const char *);

// Lines end at CR LF, a lone CR or a lone LF; a final break adds no empty line.
QByteArrayList splitLines(const QByteArray &bytes)
{
    QByteArrayList lines;
    qsizetype start = 0;
    const qsizetype n = bytes.size();
    // For example "a\r\nb\rc\n" gives "a", "b" and "c", while "a\n\nb" keeps its empty middle
    // line.
    for (qsizetype i = 0; i < n; ++i) {
        const char c = bytes[i];
        if (c != '\r' && c != '\n')
            continue;
        lines.append(bytes.mid(start, i - start));
        if (c == '\r' && i + 1 < n && bytes[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    if (start < n)
        lines.append(bytes.mid(start));
    return lines;
}

QByteArray joinLines(const QByteArrayList &lines)
{
    QByteArray out;
    for (const QByteArray &line : lines) {
        // Every line, the last included, gets CR LF: ["a", "b"] becomes "a\r\nb\r\n", and an empty
        // list an empty array.
        out.append(line);
        out.append("\r\n");
    }
    return out;
}

} // namespace

QString ConversionLibraryPath()
{
    return PluginDir() + QStringLiteral("/libcarnop.so");
}

bool ConvertRtfStreamToText(QIODevice &input, QIODevice &output, QString *failure)
{
    const QString path = ConversionLibraryPath();
    auto fail = [&] {
        if (failure)
            *failure = LibraryFailureText(path);
        return false;
    };
    QLibrary library(path);
    if (!library.load())
        return fail();
    // The guard unloads the library on every return below, failures included.
    const auto unload = qScopeGuard([&library] { library.unload(); });

    if (!input.isOpen())
        input.open(QIODevice::ReadOnly);
    // A random-access input is read from its start, a sequential one from where it stands.
    if (!input.isSequential())
        input.seek(0);
    const QByteArrayList lines = splitLines(input.readAll());

    // A library of another program, or one without the entry, converts nothing: saying so
    // keeps an empty text from passing for the comment.
    const auto convert = reinterpret_cast<ConvertFunction>(library.resolve("convrtftotext"));
    if (!convert)
        return fail();

    const QByteArray rtf = joinLines(lines);
    const char *result = convert(rtf.constData());
    if (!result)
        return fail();
    // Copied up to its first NUL here, while the library is still loaded; the guard unloads it
    // only on return.
    const QByteArray text(result);

    if (output.isOpen())
        output.close();
    // Truncate drops what the output held; every failure returns before this point, so a failed
    // call leaves it as it was.
    output.open(QIODevice::ReadWrite | QIODevice::Truncate);
    output.write(joinLines(splitLines(text)));
    output.seek(0);
    return true;
}

QByteArray ConvertRtfBytesToText(const QByteArray &stored, QString *failure)
{
    QBuffer input;
    input.setData(stored);
    input.open(QIODevice::ReadOnly);
    QBuffer output;
    output.open(QIODevice::ReadWrite);
    if (ConvertRtfStreamToText(input, output, failure))
        return output.data();
    // The same line normalisation as the library path; *failure was already set by the failed
    // call.
    return joinLines(splitLines(RtfToPlainTextBytes(stored)));
}

ConversionLibraryHold::ConversionLibraryHold() : m_library(ConversionLibraryPath())
{
    // A missing library is reported by the conversions themselves.
    m_loaded = m_library.load();
}

ConversionLibraryHold::~ConversionLibraryHold()
{
    if (m_loaded)
        m_library.unload();
}

QString ConvertRtfToText(const QString &rtf, QString *failure)
{
    QBuffer input;
    TextToStream(rtf, input);
    return FromGbk(ConvertRtfBytesToText(input.data(), failure));
}

} // namespace tav
