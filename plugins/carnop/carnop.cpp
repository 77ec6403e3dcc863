// The conversion library: RTF in, plain text out, both NUL-terminated GB18030.
#include "rtftotext.h"

#include <QByteArray>

namespace {
// The text handed back stays valid until the next call.
QByteArray g_result;
} // namespace

extern "C" __attribute__((visibility("default"))) const char *convrtftotext(const char *rtf)
{
    try {
        g_result = rtf ? tav::RtfToPlainTextBytes(QByteArray(rtf)) : QByteArray();
    } catch (...) {
        g_result.clear(); // nothing may escape into the caller's C frame
    }
    return g_result.constData();
}
