// Feeds arbitrary bytes to the RTF reader, the plain-text converter and the writer, and checks
// that what the writer produces reads back to the same text.
#include "rtfparser.h"
#include "rtfreader.h"
#include "rtftotext.h"
#include "rtfwriter.h"

#include <QGuiApplication>
#include <QTextDocument>
#include <cstdint>
#include <cstdlib>

namespace {

// Characters the writer deliberately leaves out or repairs.
QString comparable(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            out.append(c).append(text[++i]);
            continue;
        }
        if (c.isSurrogate())
            out.append(QChar::ReplacementCharacter);
        else if ((c.unicode() >= 0x20 || c == u'\t' || c == u'\n') && c != QChar(0xFFFC))
            out.append(c);
    }
    return out;
}

void check(const QByteArray &bytes)
{
    (void)tav::RtfToPlainText(bytes);
    (void)tav::RtfToPlainTextBytes(bytes);
    QTextDocument doc;
    if (!tav::ReadRtf(bytes, &doc))
        return;
    const QByteArray written = tav::WriteRtf(&doc);
    QTextDocument again;
    if (!tav::ReadRtf(written, &again))
        std::abort();
    if (comparable(again.toPlainText()) != comparable(doc.toPlainText()))
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "rtf_fuzz";
    static char *argv[] = {name, nullptr};
    new QGuiApplication(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    check(bytes);
    if (!tav::rtf::LooksLikeRtf(bytes))
        check(QByteArray("{\\rtf1 ") + bytes);
    return 0;
}
