/*
 * Builds Qt rich text from RTF bytes: rtf::Parser reads the input and calls back into
 * DocumentSink, which writes through a QTextCursor. Text runs are inserted with a character format
 * built from the parser's font and colour tables. Paragraph marks set the current block's format
 * and delay opening the next block until more text arrives. ReadRtf replaces a whole document,
 * while InsertRtf replaces the cursor's selection. Each wraps the work in a single edit block, so
 * one undo reverts it.
 */
#include "rtfreader.h"

#include "rtfparser.h"

#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>

namespace tav {

namespace {

// Twips to the document's pixels (96 per inch).
constexpr qreal kTwipsPerPixel = 15.0;

class DocumentSink : public rtf::Sink
{
public:
    DocumentSink(QTextCursor &cursor, bool formatFirstBlock)
        : m_cursor(cursor), m_formatNextBlock(formatFirstBlock)
    {
    }
    // Must be called before parsing starts, because charFormat and color read the parser's tables
    // through m_parser.
    void setParser(const rtf::Parser *parser) { m_parser = parser; }

    void text(const QString &text, const rtf::CharState &state) override
    {
        openBlock();
        m_cursor.insertText(text, charFormat(state));
    }

    void endParagraph(const rtf::ParaState &state) override
    {
        openBlock();
        applyBlockFormat(state);
        m_needBlock = true;
    }

    void finish(const rtf::ParaState &state) override
    {
        // When a paragraph mark already closed the last block, its format was applied then;
        // otherwise trailing text with no final mark takes the end state here.
        if (!m_needBlock)
            applyBlockFormat(state);
    }

private:
    // A paragraph mark opens the next block only when something follows it, so the final
    // mark of a document does not leave an empty paragraph behind.
    void openBlock()
    {
        if (!m_needBlock)
            return;
        m_cursor.insertBlock();
        m_needBlock = false;
        m_formatNextBlock = true;
    }

    void applyBlockFormat(const rtf::ParaState &p)
    {
        // This flag is false only for the block the cursor started in when formatFirstBlock was
        // false; openBlock sets it true for every block it creates.
        if (!m_formatNextBlock)
            return; // inserting: the paragraph we were put into keeps its own format
        QTextBlockFormat f;
        switch (p.align) {
        case rtf::ParaState::Left:
            break;
        case rtf::ParaState::Center:
            f.setAlignment(Qt::AlignHCenter);
            break;
        case rtf::ParaState::Right:
            f.setAlignment(Qt::AlignRight);
            break;
        case rtf::ParaState::Justify:
            f.setAlignment(Qt::AlignJustify);
            break;
        }
        if (p.pageBreakBefore)
            f.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
        if (p.li)
            f.setLeftMargin(p.li / kTwipsPerPixel);
        if (p.ri)
            f.setRightMargin(p.ri / kTwipsPerPixel);
        if (p.fi)
            f.setTextIndent(p.fi / kTwipsPerPixel);
        if (p.sb)
            f.setTopMargin(p.sb / kTwipsPerPixel);
        if (p.sa)
            f.setBottomMargin(p.sa / kTwipsPerPixel);
        // A negative sl is an exact height, so -360 twips gives a fixed 24 px. With slmult, 240
        // means single spacing, so 360 gives 150 %. Otherwise 360 is a 24 px minimum height.
        if (p.sl < 0)
            f.setLineHeight(-p.sl / kTwipsPerPixel, QTextBlockFormat::FixedHeight);
        else if (p.sl > 0 && p.slmult)
            f.setLineHeight(p.sl * 100.0 / 240.0, QTextBlockFormat::ProportionalHeight);
        else if (p.sl > 0)
            f.setLineHeight(p.sl / kTwipsPerPixel, QTextBlockFormat::MinimumHeight);
        m_cursor.setBlockFormat(f);
    }

    QColor color(int index) const
    {
        const QVector<QColor> &colors = m_parser->colors();
        // Index 0 (automatic) and out-of-range indexes return an invalid QColor, so the caller
        // leaves that colour unset.
        return index > 0 && index < colors.size() ? colors[index] : QColor();
    }

    const QTextCharFormat &charFormat(const rtf::CharState &s)
    {
        // Consecutive runs with equal attributes reuse the cached format. The returned reference
        // stays valid only until a call with a different state.
        if (m_haveFormat && s == m_lastState)
            return m_lastFormat;
        QTextCharFormat f;
        if (s.font >= 0) {
            const auto it = m_parser->fonts().constFind(s.font);
            if (it != m_parser->fonts().constEnd() && !it->name.isEmpty())
                f.setFontFamilies(QStringList{it->name});
        }
        // Sizes are stored in half-points, so a value of 24 gives 12 pt.
        if (s.halfPoints > 0)
            f.setFontPointSize(s.halfPoints / 2.0);
        if (s.bold)
            f.setFontWeight(QFont::Bold);
        if (s.italic)
            f.setFontItalic(true);
        if (s.underline)
            f.setFontUnderline(true);
        if (s.strike)
            f.setFontStrikeOut(true);
        if (const QColor c = color(s.color); c.isValid())
            f.setForeground(c);
        if (const QColor c = color(s.background); c.isValid())
            f.setBackground(c);
        if (s.vertical == 1)
            f.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
        else if (s.vertical == 2)
            f.setVerticalAlignment(QTextCharFormat::AlignSubScript);
        m_lastState = s;
        m_lastFormat = f;
        m_haveFormat = true;
        return m_lastFormat;
    }

    QTextCursor &m_cursor;
    const rtf::Parser *m_parser = nullptr;
    bool m_needBlock = false;
    bool m_formatNextBlock;
    bool m_haveFormat = false;
    rtf::CharState m_lastState;
    QTextCharFormat m_lastFormat;
};

void parseInto(const QByteArray &rtf, QTextCursor &cursor, bool formatFirstBlock)
{
    // The parser is declared after the sink, so it is destroyed first and the sink's pointer to it
    // is never used after that.
    DocumentSink sink(cursor, formatFirstBlock);
    rtf::Parser parser(sink);
    sink.setParser(&parser);
    parser.parse(rtf);
}

} // namespace

bool ReadRtf(const QByteArray &rtf, QTextDocument *doc)
{
    if (!doc || !rtf::LooksLikeRtf(rtf))
        return false;
    // Clearing leaves one empty block, and the first paragraph is written into that block with its
    // format.
    doc->clear();
    QTextCursor cursor(doc);
    cursor.beginEditBlock();
    parseInto(rtf, cursor, true);
    cursor.endEditBlock();
    return true;
}

bool InsertRtf(const QByteArray &rtf, QTextCursor &cursor)
{
    if (cursor.isNull() || !rtf::LooksLikeRtf(rtf))
        return false;
    cursor.beginEditBlock();
    // Removing the selection inside the same edit block lets a single undo restore both the
    // selection and what was inserted.
    cursor.removeSelectedText();
    parseInto(rtf, cursor, false);
    cursor.endEditBlock();
    return true;
}

} // namespace tav
