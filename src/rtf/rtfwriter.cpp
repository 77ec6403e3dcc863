#include "rtfwriter.h"

#include <QStringEncoder>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <cmath>

namespace tav {

namespace {

// At 96 pixels per inch and 1440 twips per inch, a 20-pixel margin becomes 300 twips.
constexpr qreal kTwipsPerPixel = 15.0;

// vertical is 0 for normal, 1 for superscript and 2 for subscript. halfPoints starts at -1, so the
// writer's first run always emits \fs.
struct RunState
{
    int font = 0;
    int halfPoints = -1;
    int color = 0;
    int background = 0;
    int vertical = 0;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;
};

int twips(qreal pixels)
{
    return static_cast<int>(std::lround(pixels * kTwipsPerPixel));
}

// Unpaired surrogates cannot be encoded; they become replacement characters.
QString sanitized(const QString &text)
{
    QString out = text;
    for (qsizetype i = 0; i < out.size(); ++i) {
        const QChar c = out[i];
        // A valid pair is skipped whole; any other surrogate, such as a lone high one or a low one
        // without a high before it, is replaced.
        if (c.isHighSurrogate() && i + 1 < out.size() && out[i + 1].isLowSurrogate()) {
            ++i;
            continue;
        }
        if (c.isSurrogate())
            out[i] = QChar::ReplacementCharacter;
    }
    return out;
}

class Writer
{
public:
    explicit Writer(const QTextDocument *doc) : m_doc(doc)
    {
        const QFont font = doc->defaultFont();
        m_defaultFamily = font.family();
        // Half-points: a 10.5-point default font gives 21; a font with no point size gives 24.
        m_defaultHalfPoints = font.pointSizeF() > 0 ? qRound(font.pointSizeF() * 2) : 24;
        // Font 0 is the default family, matching \deff0. Colour 0 is the empty first \colortbl
        // entry, the automatic colour.
        m_fonts.append(m_defaultFamily);
        m_colors.append(QColor()); // index 0: automatic
    }

    QByteArray write()
    {
        QByteArray body;
        body.reserve(m_doc->characterCount() * 8 + 256);
        // The body comes first because writing it fills m_fonts and m_colors, which the header
        // needs.
        for (QTextBlock block = m_doc->begin(); block.isValid(); block = block.next())
            writeBlock(block, body);

        QByteArray out;
        out.reserve(body.size() + 512);
        out.append("{\\rtf1\\ansi\\ansicpg936\\deff0\\deflang1033\\deflangfe2052\\uc2{\\fonttbl");
        for (int i = 0; i < m_fonts.size(); ++i) {
            out.append("{\\f").append(QByteArray::number(i)).append("\\fnil\\fcharset134 ");
            appendFontName(m_fonts[i], out);
            out.append(";}");
        }
        out.append("}\r\n{\\colortbl ;");
        for (int i = 1; i < m_colors.size(); ++i) {
            const QColor &c = m_colors[i];
            out.append("\\red").append(QByteArray::number(c.red()));
            out.append("\\green").append(QByteArray::number(c.green()));
            out.append("\\blue").append(QByteArray::number(c.blue())).append(';');
        }
        out.append("}\r\n\\viewkind4");
        out.append(body);
        out.append('}');
        return out;
    }

private:
    int fontIndex(const QTextCharFormat &f)
    {
        QString family;
        // fontFamilies wins over the single FontFamily property. An empty family maps to index 0,
        // the default font.
        const QStringList families = f.fontFamilies().toStringList();
        if (!families.isEmpty())
            family = families.first();
        else if (f.hasProperty(QTextFormat::FontFamily))
            family = f.stringProperty(QTextFormat::FontFamily);
        if (family.isEmpty())
            return 0;
        const qsizetype i = m_fonts.indexOf(family);
        if (i >= 0)
            return static_cast<int>(i);
        m_fonts.append(family);
        return static_cast<int>(m_fonts.size() - 1);
    }

    int colorIndex(const QBrush &brush)
    {
        // NoBrush maps to 0. Colours are compared by rgb(), which ignores alpha, so colours
        // differing only in transparency share one entry.
        if (brush.style() == Qt::NoBrush)
            return 0;
        const QColor c = brush.color().toRgb();
        for (int i = 1; i < m_colors.size(); ++i)
            if (m_colors[i].rgb() == c.rgb())
                return i;
        m_colors.append(c);
        return static_cast<int>(m_colors.size() - 1);
    }

    RunState stateOf(const QTextCharFormat &f)
    {
        RunState s;
        s.font = fontIndex(f);
        s.halfPoints = f.hasProperty(QTextFormat::FontPointSize) && f.fontPointSize() > 0
                           ? qRound(f.fontPointSize() * 2)
                           : m_defaultHalfPoints;
        // Weights above Medium count as bold, so DemiBold and heavier write \b.
        s.bold = f.fontWeight() > QFont::Medium;
        s.italic = f.fontItalic();
        s.underline = f.fontUnderline();
        s.strike = f.fontStrikeOut();
        s.color = f.hasProperty(QTextFormat::ForegroundBrush) ? colorIndex(f.foreground()) : 0;
        s.background = f.hasProperty(QTextFormat::BackgroundBrush) ? colorIndex(f.background()) : 0;
        switch (f.verticalAlignment()) {
        case QTextCharFormat::AlignSuperScript:
            s.vertical = 1;
            break;
        case QTextCharFormat::AlignSubScript:
            s.vertical = 2;
            break;
        default:
            s.vertical = 0;
        }
        return s;
    }

    static void word(QByteArray &out, const char *name, int value)
    {
        out.append('\\').append(name).append(QByteArray::number(value));
    }

    // Emits only what changed since the last run; returns whether anything was written.
    bool writeState(const RunState &s, QByteArray &out)
    {
        const qsizetype before = out.size();
        if (s.font != m_cur.font)
            word(out, "f", s.font);
        if (s.halfPoints != m_cur.halfPoints)
            word(out, "fs", s.halfPoints);
        if (s.bold != m_cur.bold)
            out.append(s.bold ? "\\b" : "\\b0");
        if (s.italic != m_cur.italic)
            out.append(s.italic ? "\\i" : "\\i0");
        if (s.underline != m_cur.underline)
            out.append(s.underline ? "\\ul" : "\\ulnone");
        if (s.strike != m_cur.strike)
            out.append(s.strike ? "\\strike" : "\\strike0");
        if (s.color != m_cur.color)
            word(out, "cf", s.color);
        if (s.background != m_cur.background)
            word(out, "highlight", s.background);
        if (s.vertical != m_cur.vertical)
            out.append(s.vertical == 1 ? "\\super" : s.vertical == 2 ? "\\sub" : "\\nosupersub");
        m_cur = s;
        // The result tells writeBlock whether a control word now ends the output, so a space must
        // separate it from the text.
        return out.size() != before;
    }

    void writeBlockFormat(const QTextBlockFormat &f, QByteArray &out)
    {
        out.append("\\pard");
        // Left or leading alignment writes nothing, since \pard restores the default.
        const Qt::Alignment a = f.alignment() & Qt::AlignHorizontal_Mask;
        if (a & Qt::AlignHCenter)
            out.append("\\qc");
        else if (a & Qt::AlignJustify)
            out.append("\\qj");
        else if (a & Qt::AlignRight)
            out.append("\\qr");
        if (f.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore)
            out.append("\\pagebb");
        if (int v = twips(f.leftMargin()))
            word(out, "li", v);
        if (int v = twips(f.rightMargin()))
            word(out, "ri", v);
        if (int v = twips(f.textIndent()))
            word(out, "fi", v);
        if (int v = twips(f.topMargin()))
            word(out, "sb", v);
        if (int v = twips(f.bottomMargin()))
            word(out, "sa", v);
        const qreal h = f.lineHeight();
        switch (f.lineHeightType()) {
        case QTextBlockFormat::ProportionalHeight:
            // Proportional heights are percentages, and RTF multiple spacing counts 240 as single:
            // 150% gives \sl360\slmult1. 100% is left out as the default.
            if (h > 0 && qRound(h) != 100) {
                word(out, "sl", static_cast<int>(std::lround(h * 240.0 / 100.0)));
                out.append("\\slmult1");
            }
            break;
        case QTextBlockFormat::MinimumHeight:
            if (h > 0) {
                word(out, "sl", twips(h));
                out.append("\\slmult0");
            }
            break;
        case QTextBlockFormat::FixedHeight:
            if (h > 0) {
                // A negative \sl means exactly this height, a positive one at least this height: a
                // 20-pixel fixed height gives \sl-300.
                word(out, "sl", -twips(h));
                out.append("\\slmult0");
            }
            break;
        default:
            break;
        }
    }

    void writeBlock(const QTextBlock &block, QByteArray &out)
    {
        out.append("\r\n");
        writeBlockFormat(block.blockFormat(), out);
        // A surrogate pair split between two runs is written whole with the first run.
        QList<QPair<QString, QTextCharFormat>> runs;
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.isValid())
                continue;
            QString text = fragment.text();
            // When moving the low unit empties the following run, that run is dropped. sanitized
            // then sees the pair together and keeps it.
            if (!runs.isEmpty() && !text.isEmpty() && text.front().isLowSurrogate() &&
                !runs.back().first.isEmpty() && runs.back().first.back().isHighSurrogate()) {
                runs.back().first.append(text.front());
                text.remove(0, 1);
            }
            if (!text.isEmpty())
                runs.append({text, fragment.charFormat()});
        }
        bool any = false;
        for (const auto &run : runs) {
            // The first run follows \pard; later ones need a delimiter only after a word.
            if (writeState(stateOf(run.second), out) || !any)
                out.append(' ');
            appendText(run.first, out);
            any = true;
        }
        // An empty block still writes its character format, so its paragraph mark carries the
        // block's font and size.
        if (!any)
            writeState(stateOf(block.charFormat()), out);
        out.append("\\par");
    }

    static void appendHex(unsigned char b, QByteArray &out)
    {
        static const char digits[] = "0123456789abcdef";
        out.append("\\'").append(digits[b >> 4]).append(digits[b & 15]);
    }

    // Walks the text beside its GB18030 bytes: one, two or four bytes per character.
    template <typename Visit> void walk(const QString &text, Visit visit)
    {
        const QString clean = sanitized(text);
        const QByteArray bytes = m_encoder.encode(clean);
        m_encoder.resetState();
        qsizetype j = 0;
        for (qsizetype i = 0; i < clean.size(); ++i) {
            const char16_t c = clean[i].unicode();
            // sanitized leaves a high surrogate only when a low one follows, so pair is true
            // exactly for a valid pair.
            const bool pair = QChar::isHighSurrogate(c) && i + 1 < clean.size();
            qsizetype len = 1;
            if (c >= 0x80) {
                // GB18030 two-byte codes never have a digit as their second byte, while four-byte
                // codes always do, so a digit there means four bytes. The length is capped at what
                // remains of the encoded bytes.
                len = j + 1 < bytes.size() && bytes[j + 1] >= '0' && bytes[j + 1] <= '9' ? 4 : 2;
                len = std::min(len, bytes.size() - j);
            }
            visit(c, pair ? clean[i + 1].unicode() : char16_t(0),
                  QByteArrayView(bytes.constData() + j, len));
            j += len;
            if (pair)
                ++i;
        }
    }

    static void appendUnicode(char16_t unit, QByteArrayView fallback, QByteArray &out)
    {
        out.append("\\u").append(QByteArray::number(unit > 0x7FFF ? int(unit) - 65536 : int(unit)));
        if (fallback.size() == 2) {
            appendHex(static_cast<unsigned char>(fallback[0]), out);
            appendHex(static_cast<unsigned char>(fallback[1]), out);
        } else {
            out.append("??");
        }
    }

    void appendText(const QString &text, QByteArray &out)
    {
        walk(text, [&out](char16_t c, char16_t low, QByteArrayView gbk) {
            switch (c) {
            case u'\\':
            case u'{':
            case u'}':
                out.append('\\').append(char(c));
                return;
            case u'\t':
                out.append("\\tab ");
                return;
            case u'\u2028':
                out.append("\\line ");
                return;
            case u'\u00A0':
                out.append("\\~");
                return;
            case u'\u00AD':
                out.append("\\-");
                return;
            case u'\u2011':
                out.append("\\_");
                return;
            case u'\uFFFC': // an embedded object: nothing to write as text
                return;
            default:
                break;
            }
            // The remaining C0 control characters, CR and LF among them, are dropped.
            if (c < 0x20)
                return;
            if (c < 0x80) {
                out.append(char(c));
                return;
            }
            if (low) {
                appendUnicode(c, {}, out);
                appendUnicode(low, {}, out);
                return;
            }
            appendUnicode(c, gbk, out);
        });
    }

    // GBK names (the usual Chinese font names) as plain code-page bytes, which every reader
    // takes; others as Unicode.
    void appendFontName(const QString &name, QByteArray &out)
    {
        walk(name, [&out](char16_t c, char16_t low, QByteArrayView gbk) {
            // A semicolon ends a name in \fonttbl, and braces or a backslash would break the
            // group, so these are dropped rather than escaped.
            if (c == u';' || c == u'{' || c == u'}' || c == u'\\' || c < 0x20)
                return;
            if (c < 0x80) {
                out.append(char(c));
            } else if (low) {
                appendUnicode(c, {}, out);
                appendUnicode(low, {}, out);
            } else if (gbk.size() == 2) {
                appendHex(static_cast<unsigned char>(gbk[0]), out);
                appendHex(static_cast<unsigned char>(gbk[1]), out);
            } else {
                appendUnicode(c, gbk, out);
            }
        });
    }

    const QTextDocument *m_doc;
    QString m_defaultFamily;
    int m_defaultHalfPoints;
    QStringList m_fonts;
    QList<QColor> m_colors;
    RunState m_cur;
    QStringEncoder m_encoder{"GB18030"};
};

} // namespace

QByteArray WriteRtf(const QTextDocument *doc)
{
    // A null document gives an empty byte array, not an empty RTF document.
    if (!doc)
        return QByteArray();
    return Writer(doc).write();
}

QByteArray WriteRtf(const QTextDocumentFragment &fragment)
{
    // The fragment is copied into a fresh document so the block walk has blocks to read; the
    // header then uses that new document's default font.
    QTextDocument doc;
    QTextCursor cursor(&doc);
    cursor.insertFragment(fragment);
    return WriteRtf(&doc);
}

} // namespace tav
