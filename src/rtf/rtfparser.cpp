/*
 * Parses RTF bytes into text runs and paragraphs handed to a Sink. parse walks the input once:
 * braces save and restore the State on a stack, control words go through the keyword table to
 * controlWord, and text bytes gather per code page in m_bytes until flushBytes decodes them
 * through CodePages into the current run. A run goes to the sink when the formatting changes (if
 * the sink wants formatting) or a paragraph ends. The font and colour tables are read into m_fonts
 * and m_colors on the way, and the fonts decide the code page of later text.
 */
#include "rtfparser.h"

#include <QStringDecoder>
#include <algorithm>
#include <string_view>
#include <unordered_map>

namespace tav::rtf {

namespace {

// Deeper groups share the state of the deepest kept one: malformed input cannot make the
// stack grow without bound, and no character is dropped for it.
constexpr std::size_t kMaxDepth = 2000;
// Longer keyword names are cut to this many letters; the rest of the name is still consumed.
constexpr int kMaxKeyword = 32;

enum class Kw
{
    Rtf,
    Ansi,
    Mac,
    Pc,
    Pca,
    AnsiCpg,
    Deff,
    Uc,
    U,
    FontTbl,
    ColorTbl,
    SkipDest,
    TextDest,
    F,
    FCharset,
    Cpg,
    Af,
    Loch,
    Hich,
    Dbch,
    Rtlch,
    Ltrch,
    Ab,
    Ai,
    Afs,
    Red,
    Green,
    Blue,
    Plain,
    B,
    I,
    Ul,
    UlNone,
    Strike,
    Fs,
    Cf,
    Cb,
    Highlight,
    Super,
    Sub,
    NoSuperSub,
    Pard,
    Par,
    Line,
    Tab,
    Ql,
    Qc,
    Qr,
    Qj,
    Li,
    Ri,
    Fi,
    Sb,
    Sa,
    Sl,
    SlMult,
    Cell,
    Row,
    Emdash,
    Endash,
    Lquote,
    Rquote,
    Ldblquote,
    Rdblquote,
    Bullet,
    Emspace,
    Enspace,
    Qmspace,
    Zwj,
    Zwnj,
    Ltrmark,
    Rtlmark,
};

// Built once on first use; lookups go by exact, case-sensitive name, and several spellings map to
// one keyword, such as "sect" and "page" ending a paragraph like "par".
const std::unordered_map<std::string_view, Kw> &keywords()
{
    static const std::unordered_map<std::string_view, Kw> map = [] {
        std::unordered_map<std::string_view, Kw> m{
            {"rtf", Kw::Rtf},
            {"urtf", Kw::Rtf},
            {"ansi", Kw::Ansi},
            {"mac", Kw::Mac},
            {"pc", Kw::Pc},
            {"pca", Kw::Pca},
            {"ansicpg", Kw::AnsiCpg},
            {"deff", Kw::Deff},
            {"uc", Kw::Uc},
            {"u", Kw::U},
            {"fonttbl", Kw::FontTbl},
            {"colortbl", Kw::ColorTbl},
            {"f", Kw::F},
            {"fcharset", Kw::FCharset},
            {"cpg", Kw::Cpg},
            {"af", Kw::Af},
            {"loch", Kw::Loch},
            {"hich", Kw::Hich},
            {"dbch", Kw::Dbch},
            {"rtlch", Kw::Rtlch},
            {"ltrch", Kw::Ltrch},
            {"ab", Kw::Ab},
            {"ai", Kw::Ai},
            {"afs", Kw::Afs},
            {"red", Kw::Red},
            {"green", Kw::Green},
            {"blue", Kw::Blue},
            {"plain", Kw::Plain},
            {"b", Kw::B},
            {"i", Kw::I},
            {"ul", Kw::Ul},
            {"ulnone", Kw::UlNone},
            {"strike", Kw::Strike},
            {"striked", Kw::Strike},
            {"fs", Kw::Fs},
            {"cf", Kw::Cf},
            {"cb", Kw::Cb},
            {"highlight", Kw::Highlight},
            {"super", Kw::Super},
            {"sub", Kw::Sub},
            {"nosupersub", Kw::NoSuperSub},
            {"pard", Kw::Pard},
            {"par", Kw::Par},
            {"sect", Kw::Par},
            {"page", Kw::Par},
            {"line", Kw::Line},
            {"softline", Kw::Line},
            {"tab", Kw::Tab},
            {"ql", Kw::Ql},
            {"qc", Kw::Qc},
            {"qr", Kw::Qr},
            {"qj", Kw::Qj},
            {"qd", Kw::Qj},
            {"li", Kw::Li},
            {"lin", Kw::Li},
            {"ri", Kw::Ri},
            {"rin", Kw::Ri},
            {"fi", Kw::Fi},
            {"sb", Kw::Sb},
            {"sa", Kw::Sa},
            {"sl", Kw::Sl},
            {"slmult", Kw::SlMult},
            {"cell", Kw::Cell},
            {"nestcell", Kw::Cell},
            {"row", Kw::Row},
            {"nestrow", Kw::Row},
            {"emdash", Kw::Emdash},
            {"endash", Kw::Endash},
            {"lquote", Kw::Lquote},
            {"rquote", Kw::Rquote},
            {"ldblquote", Kw::Ldblquote},
            {"rdblquote", Kw::Rdblquote},
            {"bullet", Kw::Bullet},
            {"emspace", Kw::Emspace},
            {"enspace", Kw::Enspace},
            {"qmspace", Kw::Qmspace},
            {"zwj", Kw::Zwj},
            {"zwnj", Kw::Zwnj},
            {"ltrmark", Kw::Ltrmark},
            {"rtlmark", Kw::Rtlmark},
            {"pntext", Kw::TextDest},
            {"listtext", Kw::TextDest},
            {"fldrslt", Kw::TextDest},
        };
        // emplace keeps an entry already present, so these lists never override a keyword above.
        for (const char *name :
             {"uld", "uldash", "uldashd", "uldashdd", "uldb", "ulhwave", "ulldash", "ulth", "ulthd",
              "ulthdash", "ulthdashd", "ulthdashdd", "ulthldash", "ululdbwave", "ulw", "ulwave"})
            m.emplace(name, Kw::Ul);
        // Destinations whose content is not part of the visible text.
        for (const char *name : {"stylesheet",
                                 "info",
                                 "pict",
                                 "object",
                                 "header",
                                 "headerl",
                                 "headerr",
                                 "headerf",
                                 "footer",
                                 "footerl",
                                 "footerr",
                                 "footerf",
                                 "footnote",
                                 "fldinst",
                                 "filetbl",
                                 "revtbl",
                                 "listtable",
                                 "listoverridetable",
                                 "rsidtbl",
                                 "themedata",
                                 "colorschememapping",
                                 "latentstyles",
                                 "datastore",
                                 "xmlnstbl",
                                 "pgdsctbl",
                                 "private",
                                 "nonshppict",
                                 "shpinst",
                                 "shp",
                                 "atnid",
                                 "atnauthor",
                                 "annotation",
                                 "xe",
                                 "tc",
                                 "txe",
                                 "bkmkstart",
                                 "bkmkend",
                                 "generator",
                                 "userprops",
                                 "mmathPr",
                                 "fchars",
                                 "lchars",
                                 "author",
                                 "operator",
                                 "title",
                                 "subject",
                                 "keywords",
                                 "doccomm",
                                 "comment",
                                 "company",
                                 "creatim",
                                 "revtim",
                                 "printim",
                                 "buptim",
                                 "template",
                                 "pn",
                                 "pnseclvl",
                                 "do",
                                 "background",
                                 "docvar",
                                 "formfield",
                                 "objdata",
                                 "result",
                                 "wgrffmtfilter",
                                 "ftnsep",
                                 "ftnsepc",
                                 "ftncn",
                                 "aftnsep",
                                 "aftnsepc",
                                 "aftncn",
                                 "passwordhash"})
            m.emplace(name, Kw::SkipDest);
        return m;
    }();
    return map;
}

inline bool isLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
inline bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}
inline int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Code pages whose characters may span two bytes; decodeAppend guards their final byte.
bool isDoubleByte(int codepage)
{
    return codepage == 936 || codepage == 950 || codepage == 932 || codepage == 949 ||
           codepage == 1361 || codepage == 65001;
}

} // namespace

bool LooksLikeRtf(const QByteArray &bytes)
{
    qsizetype i = 0;
    if (bytes.startsWith("\xEF\xBB\xBF"))
        i = 3;
    while (i < bytes.size() &&
           (bytes[i] == ' ' || bytes[i] == '\t' || bytes[i] == '\r' || bytes[i] == '\n'))
        ++i;
    const QByteArrayView rest = QByteArrayView(bytes).sliced(i);
    return rest.startsWith("{\\rtf") || rest.startsWith("{\\urtf");
}

CodePages::CodePages() = default;
CodePages::~CodePages() = default;

// Maps a font's \fcharset to a code page: 134 gives 936, which codecName decodes as GB18030; 0 and
// 2 both give 1252.
int CodePages::forCharset(int charset, int ansiCodePage)
{
    switch (charset) {
    case 0:
    case 2:
        return 1252;
    case 77:
        return 10000;
    case 128:
        return 932;
    case 129:
        return 949;
    case 130:
        return 1361;
    case 134:
        return 936;
    case 136:
        return 950;
    case 161:
        return 1253;
    case 162:
        return 1254;
    case 163:
        return 1258;
    case 177:
        return 1255;
    case 178:
        return 1256;
    case 186:
        return 1257;
    case 204:
        return 1251;
    case 222:
        return 874;
    case 238:
        return 1250;
    case 254:
        return 437;
    case 255:
        return 850;
    default: // 1 (the system's code page) and every charset we do not know
        return ansiCodePage;
    }
}

// Code pages not listed, 1252 included, decode as windows-1252, and decodeAppend falls back to
// windows-1252 as well when Qt has no converter for the name.
const char *CodePages::codecName(int codepage)
{
    switch (codepage) {
    case 936:
    case 20936:
    case 54936:
        return "GB18030"; // a superset of GBK and GB2312: nothing decodable is lost
    case 950:
        return "Big5";
    case 932:
        return "windows-31j";
    case 949:
    case 1361: // no Johab converter; the Korean code page is the closest
        return "windows-949";
    case 51949:
        return "EUC-KR";
    case 1250:
        return "windows-1250";
    case 1251:
        return "windows-1251";
    case 1253:
        return "windows-1253";
    case 1254:
        return "windows-1254";
    case 1255:
        return "windows-1255";
    case 1256:
        return "windows-1256";
    case 1257:
        return "windows-1257";
    case 1258:
        return "windows-1258";
    case 874:
        return "windows-874";
    case 10000:
        return "macintosh";
    case 437:
        return "IBM437";
    case 850:
        return "ibm-850";
    case 65001:
        return "UTF-8";
    default:
        return "windows-1252";
    }
}

void CodePages::decodeAppend(int codepage, const char *data, qsizetype size, QString &out)
{
    bool ascii = true;
    // Pure ASCII is appended directly as Latin-1 with no decoder lookup.
    for (qsizetype i = 0; i < size && ascii; ++i)
        ascii = static_cast<unsigned char>(data[i]) < 0x80;
    if (ascii) {
        out.append(QLatin1StringView(data, size));
        return;
    }
    // One decoder per code page, made on first use and kept for the parser's life; a code page
    // whose codec is missing keeps the windows-1252 fallback under its own number, so it is not
    // looked up again.
    auto it = std::find_if(m_decoders.begin(), m_decoders.end(),
                           [codepage](const Entry &e) { return e.codepage == codepage; });
    if (it == m_decoders.end()) {
        auto decoder = std::make_unique<QStringDecoder>(codecName(codepage),
                                                        QStringConverter::Flag::Stateless);
        if (!decoder->isValid())
            decoder =
                std::make_unique<QStringDecoder>("windows-1252", QStringConverter::Flag::Stateless);
        m_decoders.push_back({codepage, std::move(decoder)});
        it = m_decoders.end() - 1;
    }
    QStringDecoder &decoder = *it->decoder;
    // Reset before and after: each call decodes only its own bytes, and a half character never
    // carries into the next call.
    decoder.resetState();
    if (isDoubleByte(codepage)) {
        // A lead byte at the very end would vanish silently; a line feed after it makes the
        // converter report it as a replacement character instead.
        QByteArray copy(data, size);
        copy.append('\n');
        QString decoded = decoder.decode(copy);
        if (decoded.endsWith(u'\n'))
            decoded.chop(1);
        out.append(decoded);
    } else {
        out.append(decoder.decode(QByteArrayView(data, size)));
    }
    decoder.resetState();
}

// The sink's wish for formatting is read once; without it runs are cut only at paragraphs and at
// the end.
Parser::Parser(Sink &sink) : m_sink(sink), m_wantsFormat(sink.wantsFormatting()) {}

Parser::~Parser() = default;

void Parser::parse(const QByteArray &rtf)
{
    const char *p = rtf.constData();
    const char *const end = p + rtf.size();
    bool started = false;
    // Blanks or a byte-order mark before the header are not text.
    if (const qsizetype first = rtf.indexOf('{'); first > 0)
        p += first;

    // Each branch advances p or breaks, and reads no further than end.
    while (p < end) {
        const char c = *p;
        if (c == '{') {
            flushBytes();
            m_skip = 0;
            pushGroup();
            started = true;
            ++p;
            continue;
        }
        if (c == '}') {
            flushBytes();
            m_skip = 0;
            if (m_stack.empty() && m_overflowDepth == 0) {
                ++p;
                continue; // a stray brace before the document began
            }
            popGroup();
            ++p;
            // Bytes after the outermost closing brace are ignored; a document that never closes is
            // read to its end.
            if (started && m_stack.empty() && m_overflowDepth == 0)
                break; // the document's outermost group is closed
            continue;
        }
        if (c == '\\') {
            ++p;
            if (p == end)
                break;
            const char d = *p;
            if (isLetter(d)) {
                char name[kMaxKeyword + 1];
                int len = 0;
                while (p < end && isLetter(*p)) {
                    if (len < kMaxKeyword)
                        name[len++] = *p;
                    ++p;
                }
                name[len] = '\0';
                bool hasParam = false;
                bool negative = false;
                long long value = 0;
                // A minus counts only when a digit follows: "\li-360" gives -360, while in "\li-"
                // the minus stays to be read as the next input.
                if (p < end && *p == '-' && p + 1 < end && isDigit(p[1])) {
                    negative = true;
                    ++p;
                }
                while (p < end && isDigit(*p)) {
                    hasParam = true;
                    // Growth stops past 10^11 and the value is then capped at 2147483647, so
                    // "\fs99999999999999" gives 2147483647 without overflow.
                    if (value < 100000000000LL)
                        value = value * 10 + (*p - '0');
                    ++p;
                }
                // One space after a control word is its delimiter, not text.
                if (p < end && *p == ' ')
                    ++p;
                value = std::min(value, 2147483647LL);
                const int param = static_cast<int>(negative ? -value : value);
                if (len == 3 && name[0] == 'b' && name[1] == 'i' && name[2] == 'n') {
                    // Binary data: skip exactly its bytes, never more than there are.
                    flushBytes();
                    const long long n = hasParam && param > 0 ? param : 0;
                    p += std::min<long long>(n, end - p);
                    if (m_skip > 0)
                        --m_skip;
                    continue;
                }
                if (m_skip > 0) {
                    --m_skip;
                    continue;
                }
                // Inside a skipped destination control words are dropped, while the braces above
                // still track the depth whose closing ends it.
                if (m_state.dest == Dest::Skip)
                    continue;
                flushBytes();
                controlWord(name, len, hasParam, param);
                continue;
            }
            if (d == '\'') {
                ++p;
                // "\'" needs two hex digits: "\'b0" is the byte 0xB0, passed on like any text byte
                // so it joins the pending bytes of its code page.
                const int hi = p < end ? hexValue(*p) : -1;
                const int lo = p + 1 < end ? hexValue(p[1]) : -1;
                if (hi < 0 || lo < 0)
                    continue; // not a byte escape: what follows is read as ordinary input
                p += 2;
                if (m_skip > 0) {
                    --m_skip;
                    continue;
                }
                textByte(static_cast<char>(hi * 16 + lo));
                continue;
            }
            // Any other character after a backslash is a one-character control symbol.
            ++p;
            if (m_skip > 0) {
                --m_skip;
                continue;
            }
            if (m_state.dest == Dest::Skip)
                continue;
            // Older writers escape a double-byte character's trail byte when it is one of
            // these: it joins the pending lead byte instead of cutting it off.
            if (d != '\\' && d != '{' && d != '}')
                flushBytes();
            controlSymbol(d);
            continue;
        }
        // Raw line breaks are not text; only \par and its kin, or an escaped break, end a
        // paragraph.
        if (c == '\r' || c == '\n') {
            ++p;
            continue;
        }
        if (m_skip > 0) {
            --m_skip;
            ++p;
            continue;
        }
        // The stretch stops at braces, backslashes and control bytes, line breaks included; those
        // are handled one at a time.
        if (m_state.dest == Dest::Text && static_cast<unsigned char>(c) >= 0x20) {
            // Plain text: take the whole stretch at once.
            const char *q = p + 1;
            while (q < end && *q != '{' && *q != '}' && *q != '\\' &&
                   static_cast<unsigned char>(*q) >= 0x20)
                ++q;
            m_starPending = false; // \* marks only a destination that follows at once
            const int cp = currentCodePage();
            // Bytes of another code page are decoded first, so each flush decodes a single code
            // page: text in an English font followed by text in a Chinese one is decoded in two
            // parts, each with its own converter.
            if (!m_bytes.isEmpty() && m_bytesCp != cp)
                flushBytes();
            m_bytesCp = cp;
            m_bytes.append(p, q - p);
            p = q;
            continue;
        }
        // Bytes outside the text destination, and control bytes, go through textByte, which reads
        // the tables and drops the rest.
        textByte(c);
        ++p;
    }
    // End of input: decode what is pending, keep a font entry left without its ";", hand over the
    // last run and close with the last paragraph state.
    flushBytes();
    if (m_fontOpen)
        commitFont();
    flushRun();
    m_sink.finish(m_state.para);
}

void Parser::pushGroup()
{
    m_starPending = false;
    // Past 2000 levels only a count is kept: deeper braces change nothing, and each "}" there
    // undoes one count before any saved state is restored.
    if (m_stack.size() >= kMaxDepth) {
        ++m_overflowDepth;
        return;
    }
    // The state is saved by value, so whatever a group sets ends with the group.
    m_stack.push_back(m_state);
}

void Parser::popGroup()
{
    m_starPending = false;
    if (m_overflowDepth > 0) {
        --m_overflowDepth;
        return;
    }
    const Dest closing = m_state.dest;
    m_state = m_stack.back();
    m_stack.pop_back();
    // A table whose last entry lacks its ";" still commits it when the table's group closes;
    // closing an inner "{\f1 ...}" group inside the table does not, since the table goes on.
    if (closing == Dest::FontTable && m_fontOpen && m_state.dest != Dest::FontTable)
        commitFont();
}

int Parser::fontCodePage(int font)
{
    // A one-entry cache, since text in one font asks again and again; m_cachedFont = -2 marks it
    // stale once the fonts or the document's code page change.
    if (font == m_cachedFont)
        return m_cachedCp;
    int cp = m_ansiCodePage;
    const auto it = m_fonts.constFind(font);
    if (it != m_fonts.constEnd())
        cp = it->codepage > 0 ? it->codepage : CodePages::forCharset(it->charset, m_ansiCodePage);
    m_cachedFont = font;
    m_cachedCp = cp;
    return cp;
}

int Parser::currentCodePage()
{
    // In the font table the entry being read decides, so a font name written in its own charset
    // decodes with that charset.
    if (m_state.dest == Dest::FontTable) {
        if (m_fontEntry.codepage > 0)
            return m_fontEntry.codepage;
        return CodePages::forCharset(m_fontEntry.charset, m_ansiCodePage);
    }
    // Text marked \dbch uses the font set by \f or \af after \dbch, when there is one; otherwise
    // the current font.
    if (m_state.charType == CharType::Dbch && m_state.dbchFont >= 0)
        return fontCodePage(m_state.dbchFont);
    return fontCodePage(m_state.chr.font);
}

void Parser::textByte(char c)
{
    switch (m_state.dest) {
    case Dest::Skip:
        return;
    case Dest::ColorTable:
        // Each ";" closes one colour: "\red255;" adds (255, 0, 0), a missing component being 0,
        // while a bare ";" adds an invalid QColor, the automatic colour.
        if (c == ';') {
            if (m_red < 0 && m_green < 0 && m_blue < 0)
                m_colors.append(QColor()); // the automatic colour
            else
                m_colors.append(
                    QColor(std::max(m_red, 0), std::max(m_green, 0), std::max(m_blue, 0)));
            m_red = m_green = m_blue = -1;
        }
        return;
    case Dest::FontTable:
        // In the font table ";" ends an entry; other bytes become part of its name.
        if (c == ';') {
            if (m_fontOpen)
                commitFont();
            return;
        }
        break;
    case Dest::Text:
        if (c == '\t') {
            appendChar(u'\t');
            return;
        }
        break;
    }
    if (static_cast<unsigned char>(c) < 0x20)
        return; // NUL and other control bytes carry no text
    const int cp = currentCodePage();
    if (!m_bytes.isEmpty() && m_bytesCp != cp)
        flushBytes();
    m_bytesCp = cp;
    m_bytes.append(c);
}

void Parser::flushBytes()
{
    if (m_bytes.isEmpty())
        return;
    // Pending bytes go to whichever destination is current: the font name in the table, the run in
    // text; anywhere else they are dropped.
    if (m_state.dest == Dest::FontTable) {
        m_codePages.decodeAppend(m_bytesCp, m_bytes.constData(), m_bytes.size(), m_fontEntry.name);
    } else if (m_state.dest == Dest::Text) {
        // When the formatting differs from the run's, the run so far is handed over first, so each
        // run carries one format.
        if (m_wantsFormat && !(m_runState == m_state.chr)) {
            flushRun();
            m_runState = m_state.chr;
        }
        m_codePages.decodeAppend(m_bytesCp, m_bytes.constData(), m_bytes.size(), m_run);
    }
    m_bytes.clear();
}

void Parser::appendChar(char16_t c)
{
    // Flushing first keeps the order: in "a\emdash" the byte "a" is decoded before the dash is
    // appended.
    flushBytes();
    if (m_state.dest == Dest::FontTable) {
        m_fontEntry.name.append(QChar(c));
        return;
    }
    if (m_state.dest != Dest::Text)
        return;
    // The two halves of a surrogate pair stay in one run whatever happened between them.
    const bool completesPair =
        QChar::isLowSurrogate(c) && !m_run.isEmpty() && m_run.back().isHighSurrogate();
    if (m_wantsFormat && !completesPair && !(m_runState == m_state.chr)) {
        flushRun();
        m_runState = m_state.chr;
    }
    m_run.append(QChar(c));
}

// \uN takes a signed 16-bit value; larger values are read as code points, nothing else.
void Parser::appendUnicode(int param)
{
    if (param < -32768)
        return;
    const uint cp = param < 0 ? static_cast<uint>(param + 65536) : static_cast<uint>(param);
    if (cp == 0 || cp > 0x10FFFF)
        return;
    if (cp > 0xFFFF) {
        appendChar(QChar::highSurrogate(cp));
        appendChar(QChar::lowSurrogate(cp));
        return;
    }
    appendChar(static_cast<char16_t>(cp));
}

void Parser::flushRun()
{
    if (m_run.isEmpty())
        return;
    m_sink.text(m_run, m_runState);
    m_run.clear();
}

void Parser::paragraph()
{
    // Paragraph marks in the tables and in skipped groups end nothing.
    if (m_state.dest != Dest::Text)
        return;
    flushBytes();
    flushRun();
    m_sink.endParagraph(m_state.para);
}

void Parser::commitFont()
{
    flushBytes();
    m_fontOpen = false;
    // An entry with a negative number is not stored.
    if (m_fontNumber < 0)
        return;
    FontEntry entry = m_fontEntry;
    // Trimmed, so spaces around the name, as in "\f0 Arial ;", are not part of it.
    entry.name = entry.name.trimmed();
    m_fonts.insert(m_fontNumber, entry);
    m_cachedFont = -2;
    m_fontEntry = FontEntry();
}

void Parser::controlSymbol(char c)
{
    switch (c) {
    case '*':
        m_starPending = true;
        return;
    case '\\':
    case '{':
    case '}':
        // Escaped "\\", "{" and "}" are literal characters in text and in font names, and are
        // dropped elsewhere.
        if (m_state.dest == Dest::FontTable || m_state.dest == Dest::Text) {
            // Literal characters go through the byte path so that they sit in order.
            const int cp = currentCodePage();
            if (!m_bytes.isEmpty() && m_bytesCp != cp)
                flushBytes();
            m_bytesCp = cp;
            m_bytes.append(c);
        }
        return;
    case '~':
        // \~ is a non-breaking space, \- an optional hyphen and \_ a non-breaking hyphen.
        appendChar(u'\u00A0');
        return;
    case '-':
        appendChar(u'\u00AD');
        return;
    case '_':
        appendChar(u'\u2011');
        return;
    // A backslash before a raw line break ends a paragraph like \par.
    case '\r':
    case '\n':
        paragraph();
        return;
    case '\t':
        appendChar(u'\t');
        return;
    // Other symbols, such as \: or \|, add nothing.
    default:
        return;
    }
}

void Parser::controlWord(const char *name, int len, bool hasParam, int param)
{
    const auto &map = keywords();
    const auto it = map.find(std::string_view(name, len));
    // Any word right after \* makes the group skipped, a known one included, before the table is
    // even consulted.
    if (m_starPending) {
        m_starPending = false;
        m_state.dest = Dest::Skip; // an optional destination we do not read
        return;
    }
    if (it == map.end())
        return;
    const Kw kw = it->second;
    State &s = m_state;
    // A flag without a parameter or with a nonzero one is on: "\b" and "\b1" turn bold on, "\b0"
    // turns it off.
    const bool on = !hasParam || param != 0;

    // Table destinations read only their own words.
    if (s.dest == Dest::ColorTable) {
        const int v = std::clamp(param, 0, 255);
        if (kw == Kw::Red)
            m_red = v;
        else if (kw == Kw::Green)
            m_green = v;
        else if (kw == Kw::Blue)
            m_blue = v;
        return;
    }
    if (s.dest == Dest::FontTable) {
        switch (kw) {
        case Kw::F:
            if (m_fontOpen)
                commitFont();
            m_fontEntry = FontEntry();
            // "\f" without a number gives font 0.
            m_fontNumber = param;
            m_fontOpen = true;
            return;
        case Kw::FCharset:
            m_fontEntry.charset = param;
            return;
        case Kw::Cpg:
            m_fontEntry.codepage = param;
            return;
        case Kw::Uc:
        case Kw::U:
        case Kw::SkipDest:
            break; // read as in any other destination
        default:
            return;
        }
    }

    // The cached font's code page may follow the document's.
    auto setAnsiCodePage = [this](int codePage) {
        m_ansiCodePage = codePage;
        m_cachedFont = -2;
    };
    switch (kw) {
    case Kw::Rtf:
    case Kw::TextDest:
        break;
    case Kw::Ansi:
        setAnsiCodePage(1252);
        break;
    case Kw::Mac:
        setAnsiCodePage(10000);
        break;
    case Kw::Pc:
        setAnsiCodePage(437);
        break;
    case Kw::Pca:
        setAnsiCodePage(850);
        break;
    case Kw::AnsiCpg:
        // "\ansicpg" without a positive number keeps the current code page.
        setAnsiCodePage(hasParam && param > 0 ? param : m_ansiCodePage);
        break;
    case Kw::Deff:
        m_defaultFont = param;
        // The default font applies only while no font has been chosen yet; \plain returns to it
        // later.
        if (s.chr.font < 0)
            s.chr.font = param;
        break;
    case Kw::Uc:
        s.uc = std::clamp(param, 0, 1 << 16);
        break;
    case Kw::U:
        if (hasParam) {
            appendUnicode(param);
            beginSkip();
        }
        break;
    case Kw::FontTbl:
        s.dest = Dest::FontTable;
        break;
    case Kw::ColorTbl:
        s.dest = Dest::ColorTable;
        // Reading a colour table starts a new list, so a second table replaces the first.
        m_colors.clear();
        m_red = m_green = m_blue = -1;
        break;
    case Kw::SkipDest:
        s.dest = Dest::Skip;
        break;
    case Kw::F:
        s.chr.font = param;
        // After \dbch the font is also remembered as the double-byte font, which currentCodePage
        // prefers for \dbch text.
        if (s.charType == CharType::Dbch)
            s.dbchFont = param;
        break;
    case Kw::Af:
        if (s.charType == CharType::Dbch)
            s.dbchFont = param;
        break;
    case Kw::Loch:
        s.charType = CharType::Loch;
        break;
    case Kw::Hich:
        s.charType = CharType::Hich;
        break;
    case Kw::Dbch:
        s.charType = CharType::Dbch;
        break;
    case Kw::Rtlch:
        s.rtlch = true;
        break;
    case Kw::Ltrch:
        s.rtlch = false;
        break;
    // Associated properties: word processors put the formatting of Chinese runs here after
    // \dbch ("{\dbch\ab\dbch 加粗}"); after \rtlch they belong to right-to-left text only.
    case Kw::Ab:
        if (s.dbchAssociated())
            s.chr.bold = on;
        break;
    case Kw::Ai:
        if (s.dbchAssociated())
            s.chr.italic = on;
        break;
    case Kw::Afs:
        if (s.dbchAssociated())
            s.chr.halfPoints = hasParam ? std::clamp(param, 0, 3276) : 24;
        break;
    case Kw::FCharset:
    case Kw::Cpg:
    case Kw::Red:
    case Kw::Green:
    case Kw::Blue:
        break;
    case Kw::Plain:
        s.rtlch = false;
        // \plain resets character formatting and right-to-left, keeps the paragraph state and
        // returns to the default font.
        s.chr = CharState();
        s.chr.font = m_defaultFont;
        break;
    case Kw::B:
        s.chr.bold = on;
        break;
    case Kw::I:
        s.chr.italic = on;
        break;
    case Kw::Ul:
        s.chr.underline = on;
        break;
    case Kw::UlNone:
        s.chr.underline = false;
        break;
    case Kw::Strike:
        s.chr.strike = on;
        break;
    case Kw::Fs:
        // Without a parameter 24 half-points (12 pt); values are bounded to 0..3276.
        s.chr.halfPoints = hasParam ? std::clamp(param, 0, 3276) : 24;
        break;
    case Kw::Cf:
        // Negative colour or background indices read as 0.
        s.chr.color = std::max(param, 0);
        break;
    case Kw::Cb:
    case Kw::Highlight:
        s.chr.background = std::max(param, 0);
        break;
    case Kw::Super:
        s.chr.vertical = 1;
        break;
    case Kw::Sub:
        s.chr.vertical = 2;
        break;
    case Kw::NoSuperSub:
        s.chr.vertical = 0;
        break;
    case Kw::Pard:
        s.para = ParaState();
        break;
    case Kw::Par:
    // \row ends a table row like a paragraph, and \cell below adds a tab like \tab, so a row's
    // cells come out as one tab-separated line.
    case Kw::Row:
        paragraph();
        break;
    case Kw::Line:
        // A line break inside a paragraph becomes the Unicode line separator.
        appendChar(u'\u2028');
        break;
    case Kw::Tab:
    case Kw::Cell:
        appendChar(u'\t');
        break;
    case Kw::Ql:
        s.para.align = ParaState::Left;
        break;
    case Kw::Qc:
        s.para.align = ParaState::Center;
        break;
    case Kw::Qr:
        s.para.align = ParaState::Right;
        break;
    case Kw::Qj:
        s.para.align = ParaState::Justify;
        break;
    case Kw::Li:
        s.para.li = param;
        break;
    case Kw::Ri:
        s.para.ri = param;
        break;
    case Kw::Fi:
        s.para.fi = param;
        break;
    case Kw::Sb:
        s.para.sb = param;
        break;
    case Kw::Sa:
        s.para.sa = param;
        break;
    case Kw::Sl:
        // \sl without a number resets the spacing to 0.
        s.para.sl = hasParam ? param : 0;
        break;
    case Kw::SlMult:
        s.para.slmult = on;
        break;
    case Kw::Emdash:
        appendChar(u'\u2014');
        break;
    case Kw::Endash:
        appendChar(u'\u2013');
        break;
    case Kw::Lquote:
        appendChar(u'\u2018');
        break;
    case Kw::Rquote:
        appendChar(u'\u2019');
        break;
    case Kw::Ldblquote:
        appendChar(u'\u201C');
        break;
    case Kw::Rdblquote:
        appendChar(u'\u201D');
        break;
    case Kw::Bullet:
        appendChar(u'\u2022');
        break;
    case Kw::Emspace:
        appendChar(u'\u2003');
        break;
    case Kw::Enspace:
        appendChar(u'\u2002');
        break;
    case Kw::Qmspace:
        appendChar(u'\u2005');
        break;
    case Kw::Zwj:
        appendChar(u'\u200D');
        break;
    case Kw::Zwnj:
        appendChar(u'\u200C');
        break;
    case Kw::Ltrmark:
        appendChar(u'\u200E');
        break;
    case Kw::Rtlmark:
        appendChar(u'\u200F');
        break;
    }
}

} // namespace tav::rtf
