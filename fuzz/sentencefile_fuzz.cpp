// Feeds arbitrary bytes to the sentence file reader and checks what it promises: every
// sentence is trimmed, non-empty and no comment, and what is written back reads the same.
#include "sentencefile.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const tav::SentenceFile::Content content = tav::SentenceFile::Parse(bytes);
    for (const QString &s : content.sentences) {
        if (s.isEmpty() || s.front().unicode() <= 0x20 || s.back().unicode() <= 0x20 ||
            s.front() == QLatin1Char('*') || s.contains(QLatin1Char('\n')) ||
            s.contains(QLatin1Char('\r')))
            std::abort();
    }
    // Written out, the sentences are lines at level 0, so a second reading keeps them all.
    const tav::SentenceFile::Content again =
        tav::SentenceFile::Parse(tav::SentenceFile::Format(content.sentences));
    if (!again.complete || again.sentences.size() != content.sentences.size())
        std::abort();
    return 0;
}
