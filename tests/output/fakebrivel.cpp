// A stand-in print library: writes what it was handed into the file named by
// TAVORIN_TEST_BRIVEL_LOG, so a test sees the arguments the program passed.
#include "brivel.h"

#include <cstdio>
#include <cstdlib>

// Each call opens the log with "wb", so the file holds only the arguments of the latest call.
extern "C" __attribute__((visibility("default"))) int
rtfprint(uintptr_t owner, uintptr_t stream, uint32_t s0, uint32_t s1, uint32_t s2, uint32_t s3,
         uint32_t s4, uint32_t s5, uint32_t s6, uint32_t s7, uint32_t s8, uint32_t s9, uint32_t s10,
         uint32_t s11, uint32_t s12, uintptr_t outputPdf, uintptr_t lanIni, uintptr_t lanDlg)
{
    const char *logPath = std::getenv("TAVORIN_TEST_BRIVEL_LOG");
    // If the variable is unset or the file cannot be opened, nothing is logged and BRIVEL_FAILED
    // is returned.
    FILE *log = logPath ? std::fopen(logPath, "wb") : nullptr;
    if (!log) {
        return BRIVEL_FAILED;
    }
    // Null string pointers print as empty text, so the pdf, lanini and landlg lines are always
    // written.
    const auto text = [](uintptr_t p) { return p ? reinterpret_cast<const char *>(p) : ""; };
    std::fprintf(log, "owner=%d\n", owner != 0);
    // Only s1 is printed as signed, so a caller passing uint32_t(-1) there sees -1 in the log.
    std::fprintf(log, "slots=%u %d %u %u %u %u %u %u %u %u %u %u %u\n", s0, int(s1), s2, s3, s4, s5,
                 s6, s7, s8, s9, s10, s11, s12);
    std::fprintf(log, "pdf=%s\nlanini=%s\nlandlg=%s\n", text(outputPdf), text(lanIni),
                 text(lanDlg));
    const auto *in = reinterpret_cast<const brivel_stream *>(stream);
    std::fprintf(log, "rtf=");
    // Only the unread bytes from position up to size are copied. A null stream or a position past
    // size leaves "rtf=" with nothing after it.
    if (in && in->position <= in->size) {
        std::fwrite(in->data + in->position, 1, size_t(in->size - in->position), log);
    }
    std::fclose(log);
    return BRIVEL_PRINTED;
}
