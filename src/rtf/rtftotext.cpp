/*
 * Turns RTF bytes into plain text by running the RTF parser with a sink that ignores formatting
 * and collects only characters and paragraph ends into one QString. Paragraph breaks are deferred:
 * a paragraph end only sets a flag, and its CR LF is written when the next text or paragraph
 * arrives, so the last paragraph leaves no trailing line break.
 */
#include "rtftotext.h"

#include "rtfparser.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace tav {

namespace {

class PlainTextSink : public rtf::Sink
{
public:
    explicit PlainTextSink(QString &out) : m_out(out) {}

    bool wantsFormatting() const override { return false; }

    void text(const QString &text, const rtf::CharState &) override
    {
        openLine();
        m_out.reserve(m_out.size() + text.size());
        for (const QChar c : text) {
            if (c == QChar::LineSeparator)
                m_out.append(u"\r\n");
            else if (c != QChar(0xAD)) // an optional hyphen is invisible
                m_out.append(c);
        }
    }

    void endParagraph(const rtf::ParaState &) override
    {
        // An empty paragraph still flushes the pending break and sets a new one, so "A", an empty
        // paragraph and then "C" give A, CR LF, CR LF, C: one blank line.
        openLine();
        m_needBreak = true;
    }

    void finish(const rtf::ParaState &) override {}

private:
    // As in the document reader, the final paragraph mark adds no empty line.
    void openLine()
    {
        if (m_needBreak) {
            m_out.append(u"\r\n");
            m_needBreak = false;
        }
    }

    QString &m_out;
    bool m_needBreak = false;
};

} // namespace

QString RtfToPlainText(const QByteArray &rtf)
{
    if (!rtf::LooksLikeRtf(rtf))
        return QStringDecoder("GB18030").decode(rtf);
    QString out;
    PlainTextSink sink(out);
    rtf::Parser parser(sink);
    parser.parse(rtf);
    return out;
}

QByteArray RtfToPlainTextBytes(const QByteArray &rtf)
{
    if (!rtf::LooksLikeRtf(rtf))
        return rtf;
    QStringEncoder encoder("GB18030");
    return encoder.encode(RtfToPlainText(rtf));
}

} // namespace tav
