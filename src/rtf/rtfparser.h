#pragma once

#include <QByteArray>
#include <QColor>
#include <QHash>
#include <QString>
#include <QVector>
#include <memory>
#include <vector>

class QStringDecoder;

namespace tav::rtf {

// Character attributes in effect for a run of text.
struct CharState
{
    int font = -1;      // index into the font table, -1 = none
    int halfPoints = 0; // 0 = not given
    int color = 0;      // colour table index, 0 = automatic
    int background = 0;
    int vertical = 0; // 0 normal, 1 superscript, 2 subscript
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;
    bool operator==(const CharState &) const = default;
};

struct ParaState
{
    enum Align
    {
        Left,
        Center,
        Right,
        Justify
    };
    Align align = Left;
    int li = 0, ri = 0, fi = 0, sb = 0, sa = 0; // twips
    int sl = 0;                                 // twips, 0 = single, < 0 = exactly
    bool slmult = false;
    bool pageBreakBefore = false; // the paragraph starts a new page
    bool operator==(const ParaState &) const = default;
};

struct FontEntry
{
    QString name;
    int charset = -1;
    int codepage = 0;
};

// Receives the document as the parser finds it.
class Sink
{
public:
    virtual ~Sink() = default;
    // Whether runs must be split where the character attributes change.
    virtual bool wantsFormatting() const { return true; }
    virtual void text(const QString &text, const CharState &state) = 0;
    virtual void endParagraph(const ParaState &state) = 0;
    virtual void finish(const ParaState &state) = 0;
};

// True when the bytes start (after blanks) with an RTF header.
bool LooksLikeRtf(const QByteArray &bytes);

// Turns code-page bytes into text; keeps one decoder per code page.
class CodePages
{
public:
    CodePages();
    ~CodePages();
    void decodeAppend(int codepage, const char *data, qsizetype size, QString &out);
    static int forCharset(int charset, int ansiCodePage);
    static const char *codecName(int codepage);

private:
    struct Entry
    {
        int codepage;
        std::unique_ptr<QStringDecoder> decoder;
    };
    std::vector<Entry> m_decoders;
};

// A single-pass RTF reader with an explicit group stack, so deep nesting cannot overflow the
// call stack and the time taken stays linear in the input.
class Parser
{
public:
    explicit Parser(Sink &sink);
    ~Parser();
    void parse(const QByteArray &rtf);

    const QHash<int, FontEntry> &fonts() const { return m_fonts; }
    const QVector<QColor> &colors() const { return m_colors; }

private:
    enum class Dest : unsigned char
    {
        Text,
        Skip,
        FontTable,
        ColorTable
    };
    enum class CharType : unsigned char
    {
        Loch,
        Hich,
        Dbch
    };
    struct State
    {
        CharState chr;
        ParaState para;
        Dest dest = Dest::Text;
        CharType charType = CharType::Loch;
        bool rtlch = false; // associated properties after \rtlch belong to right-to-left text
        // \ab, \ai and \afs format the run after \dbch; after \rtlch they are not its own.
        bool dbchAssociated() const { return charType == CharType::Dbch && !rtlch; }
        int uc = 1;
        int dbchFont = -1;
    };

    void pushGroup();
    void popGroup();
    void controlWord(const char *name, int len, bool hasParam, int param);
    void controlSymbol(char c);
    void textByte(char c);
    void appendChar(char16_t c);
    void appendUnicode(int param);
    void flushBytes();
    void flushRun();
    void paragraph();
    int currentCodePage();
    int fontCodePage(int font);
    void commitFont();
    void beginSkip() { m_skip = m_state.uc; }

    Sink &m_sink;
    bool m_wantsFormat;
    State m_state;
    std::vector<State> m_stack;
    int m_overflowDepth = 0;
    int m_ansiCodePage = 1252;
    int m_defaultFont = -1;
    bool m_starPending = false;
    int m_skip = 0; // fallback characters still to drop after \u

    QByteArray m_bytes; // undecoded bytes of the current run
    int m_bytesCp = 0;  // their code page
    QString m_run;      // decoded text of the current run
    CharState m_runState;

    QHash<int, FontEntry> m_fonts;
    int m_fontNumber = -1;
    FontEntry m_fontEntry;
    bool m_fontOpen = false;
    int m_cachedFont = -2;
    int m_cachedCp = 0;

    QVector<QColor> m_colors;
    int m_red = -1, m_green = -1, m_blue = -1;

    CodePages m_codePages;
};

} // namespace tav::rtf
