/*
 * Tests the RTF reader, writer and plain-text extraction, and the conversion functions that go
 * through a loaded library. Fixtures and inline RTF go through RtfToPlainText and ReadRtf, and
 * their texts and formats are compared. Documents built here are written with WriteRtf and read
 * back. The ConvertRtf functions load a library from the directory given to SetPluginDir and
 * report failures through an optional out string. Each test shares two settings, the plugin
 * directory and the message box backend, and init resets both before every test because several
 * tests point the plugin directory elsewhere.
 */
#include "appdir.h"
#include "conversion.h"
#include "language.h"
#include "messagebox.h"
#include "rtfreader.h"
#include "rtftotext.h"
#include "rtfwriter.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QLibrary>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QtTest>

using namespace tav;

namespace {

// Reads the named file from the RTF_FIXTURES directory. If it cannot be opened, qFatal ends the
// whole test run instead of failing one test.
QByteArray fixture(const QString &name)
{
    QFile file(QStringLiteral(RTF_FIXTURES "/") + name);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing fixture %s", qPrintable(name));
    return file.readAll();
}

// Block texts joined by '\n', keeping line separators and no-break spaces as they are.
QString blocksText(const QTextDocument &doc)
{
    QStringList blocks;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        blocks << b.text();
    // A document holding one empty block gives an empty string, so an empty round trip compares
    // equal to QString().
    return blocks.join(u'\n');
}

// Returns the format at the end of the first match. QTextCursor::charFormat reports the character
// before the cursor, and find leaves the cursor after the match, so a match spanning two runs
// gives the later run's format.
QTextCharFormat formatOf(const QTextDocument &doc, const QString &text)
{
    const QTextCursor found = doc.find(text);
    if (found.isNull())
        qFatal("text not found: %s", qPrintable(text));
    return found.charFormat();
}

// Uses the same search as formatOf, but returns the format of the block holding the end of the
// match. Both helpers stop the run with qFatal when the text is absent.
QTextBlockFormat blockOf(const QTextDocument &doc, const QString &text)
{
    const QTextCursor found = doc.find(text);
    if (found.isNull())
        qFatal("text not found: %s", qPrintable(text));
    return found.block().blockFormat();
}

// Returns the first family in the format's list, or an empty string when none is set, so two
// formats without a family compare equal.
QString family(const QTextCharFormat &f)
{
    const QStringList families = f.fontFamilies().toStringList();
    return families.isEmpty() ? QString() : families.first();
}

// Drops the vertical bits and treats a missing horizontal alignment as left, so a default block
// and an AlignLeft block compare equal. For example, AlignHCenter|AlignTop gives AlignHCenter, and
// AlignTop alone gives AlignLeft.
Qt::Alignment horizontal(const QTextBlockFormat &f)
{
    const Qt::Alignment a = f.alignment() & Qt::AlignHorizontal_Mask;
    return a ? a : Qt::AlignLeft;
}

// GB18030 writes every GBK character in the same two bytes and gives characters outside GBK four
// bytes. The byte-based paths under test take and return this encoding.
QByteArray gbk(const QString &text)
{
    return QStringEncoder("GB18030").encode(text);
}

// Decodes the library's byte output so it can be compared with UTF-16 strings.
QString fromGbk(const QByteArray &bytes)
{
    return QStringDecoder("GB18030").decode(bytes);
}

// Holds one message box request caught by the backend set in init.
struct Shown
{
    QString text, caption;
    MessageBox::Icon icon;
};

} // namespace

// Qt Test runs each private slot as a test, calls init before each one and feeds the rows of a
// name_data slot to the slot of that name.
class TestRtf : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        m_shown.clear();
        // The backend records each request and answers with its default button, so no dialog waits
        // for a user and a test can check m_shown afterwards.
        MessageBox::setBackend([this](const MessageBox::Request &r) {
            m_shown.append({r.text, r.caption, r.icon});
            return r.defaultButton;
        });
        // Several tests point the plugin directory elsewhere. Resetting it here makes each test
        // use the program's own conversion library unless it sets another directory.
        SetPluginDir(QStringLiteral(TAVORIN_BIN_DIR));
    }

    void fixtureText_data();
    void fixtureText();
    void richEditFormatting();
    void wordPadFormatting();
    void wordFormatting();
    void libreOfficeFormatting();
    void associatedPropertiesOfChineseRuns();

    void malformedInput_data();
    void malformedInput();
    void codePages_data();
    void codePages();
    void hugeAndDeepInput();
    void regressionInputs();
    void notRtf();

    void roundTripText_data();
    void roundTripText();
    void roundTripFormatting();
    void writerKeepsGbkForOldReaders();
    void insertRtfJoinsCursorParagraph();

    void libraryEntry();
    void conversionThroughLibrary();
    void conversionPassesLinesWithFinalBreak();
    void conversionWithoutLibrary();
    void conversionWithAForeignLibrary_data();
    void conversionWithAForeignLibrary();

private:
    // Message box requests seen since the last init; tests assert it is empty to show that no
    // conversion raised a dialog.
    QList<Shown> m_shown;
};

void TestRtf::fixtureText_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("text");
    // Paragraphs end with CR LF, as RtfToPlainText writes them. The line break inside the last
    // paragraph also shows up as CR LF here.
    QTest::newRow("rich edit, code page 936")
        << "richedit936.rtf"
        << QString::fromUtf8(
               "该生在本学期表现良好。\r\n老师评语\r\nTab\tend under gone\r\n右对齐\r\n第二行");
    // A lead byte as \'hh followed by an escaped \\, \{ or \}: that byte is the trail byte.
    QTest::newRow("rich edit, escaped trail bytes")
        << "richedit936-escapedtrail.rtf"
        << QString::fromUtf8("王瑊、李珆、赵昞同学：\r\n{注} a\\b 聖誕");
    QTest::newRow("WordPad") << "wordpad.rtf"
                             << QString::fromUtf8(
                                    "三年级 café bold\r\n·\t项目\r\n{braces} back\\slash "
                                    "–—‘’“”•\u00A0xy\u2011z");
    QTest::newRow("Word") << "word.rtf" << QString::fromUtf8("该生𠀀😀 café\r\nlink");
    QTest::newRow("LibreOffice") << "libreoffice.rtf" << QString::fromUtf8("该生𠀀😀\r\nrésumé良好");
}

// Each fixture goes through three paths that must agree: RtfToPlainText, ReadRtf into a document,
// and the loaded library through ConvertRtfToText.
void TestRtf::fixtureText()
{
    QFETCH(QString, file);
    QFETCH(QString, text);
    const QByteArray rtf = fixture(file);
    QCOMPARE(RtfToPlainText(rtf), text);

    QTextDocument doc;
    QVERIFY(ReadRtf(rtf, &doc));
    QString expected = text;
    // The document keeps paragraphs as blocks and line breaks as U+2028, so both become '\n' on
    // both sides. Soft hyphens are removed from the document's text because the expected strings
    // contain none.
    expected.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    QString actual = blocksText(doc);
    actual.replace(QChar::LineSeparator, u'\n');
    actual.remove(QChar(0xAD));
    QCOMPARE(actual, expected);

    // Through the conversion library the program loads, each line ended by CR LF.
    QCOMPARE(ConvertRtfToText(QString::fromLatin1(rtf)), text + QStringLiteral("\r\n"));
    // A conversion that succeeds must not raise a message box.
    QVERIFY(m_shown.isEmpty());
}

void TestRtf::richEditFormatting()
{
    QTextDocument doc;
    QVERIFY(ReadRtf(fixture(QStringLiteral("richedit936.rtf")), &doc));
    // The plain text has five lines but the document has only four blocks, because the last two
    // lines share one block joined by U+2028 (checked at the end).
    QCOMPARE(doc.blockCount(), 4);

    const QTextCharFormat plain = formatOf(doc, QString::fromUtf8("该生"));
    QCOMPARE(family(plain), QString::fromUtf8("宋体"));
    QCOMPARE(plain.fontPointSize(), 12.0);
    // Weight is checked as below Bold rather than equal to Normal, so any non-bold weight the
    // reader chooses passes.
    QVERIFY(plain.fontWeight() < QFont::Bold);
    QCOMPARE(formatOf(doc, QString::fromUtf8("表现")).fontWeight(), int(QFont::Bold));

    const QTextCharFormat teacher = formatOf(doc, QString::fromUtf8("老师"));
    QVERIFY(teacher.fontItalic());
    QCOMPARE(teacher.foreground().color(), QColor(255, 0, 0));
    QCOMPARE(horizontal(blockOf(doc, QString::fromUtf8("老师"))), Qt::AlignHCenter);

    const QTextBlockFormat indented = blockOf(doc, QStringLiteral("Tab"));
    QCOMPARE(indented.leftMargin(), 28.0);
    QCOMPARE(indented.rightMargin(), 14.0);
    QCOMPARE(indented.textIndent(), -28.0);
    QCOMPARE(indented.topMargin(), 8.0);
    QCOMPARE(indented.bottomMargin(), 4.0);
    // lineHeightType returns an int, so the enum is cast before comparing.
    QCOMPARE(indented.lineHeightType(), int(QTextBlockFormat::ProportionalHeight));
    QCOMPARE(indented.lineHeight(), 150.0);
    const QTextCharFormat arial = formatOf(doc, QStringLiteral("end"));
    QCOMPARE(family(arial), QStringLiteral("Arial"));
    QCOMPARE(arial.fontPointSize(), 10.0);
    QVERIFY(!arial.fontUnderline());
    QVERIFY(formatOf(doc, QStringLiteral("under")).fontUnderline());
    QVERIFY(formatOf(doc, QStringLiteral("gone")).fontStrikeOut());
    QVERIFY(!formatOf(doc, QStringLiteral("gone")).fontUnderline());

    const QTextBlockFormat right = blockOf(doc, QString::fromUtf8("右对齐"));
    QCOMPARE(horizontal(right), Qt::AlignRight);
    QCOMPARE(right.lineHeightType(), int(QTextBlockFormat::FixedHeight));
    QCOMPARE(right.lineHeight(), 20.0);
    QCOMPARE(formatOf(doc, QString::fromUtf8("右对齐")).background().color(), QColor(0, 0, 255));
    QCOMPARE(doc.lastBlock().text(), QString::fromUtf8("右对齐\u2028第二行"));
}

void TestRtf::wordPadFormatting()
{
    QTextDocument doc;
    QVERIFY(ReadRtf(fixture(QStringLiteral("wordpad.rtf")), &doc));
    QCOMPARE(family(formatOf(doc, QStringLiteral("caf"))), QStringLiteral("Calibri"));
    QCOMPARE(formatOf(doc, QStringLiteral("caf")).fontPointSize(), 11.0);
    QCOMPARE(formatOf(doc, QStringLiteral("bold")).fontWeight(), int(QFont::Bold));
    const QTextBlockFormat first = doc.begin().blockFormat();
    QCOMPARE(first.lineHeight(), 115.0);
    // The expected bottom margin is the exact double 200/15.0 (13.333…), not a rounded literal.
    QCOMPARE(first.bottomMargin(), 200 / 15.0);
    const QTextBlockFormat item = blockOf(doc, QString::fromUtf8("项目"));
    QCOMPARE(item.leftMargin(), 48.0);
    QCOMPARE(item.textIndent(), -24.0);
    QCOMPARE(formatOf(doc, QString::fromUtf8("项目")).foreground().color(), QColor(0, 128, 0));
    QCOMPARE(family(formatOf(doc, QString::fromUtf8("项目"))), QString::fromUtf8("宋体"));
}

void TestRtf::wordFormatting()
{
    QTextDocument doc;
    QVERIFY(ReadRtf(fixture(QStringLiteral("word.rtf")), &doc));
    QCOMPARE(doc.blockCount(), 2);
    QCOMPARE(formatOf(doc, QString::fromUtf8("该生")).fontWeight(), int(QFont::Bold));
    QCOMPARE(formatOf(doc, QString::fromUtf8("该生")).fontPointSize(), 10.5);
    const QTextCharFormat rare = formatOf(doc, QString::fromUtf8("𠀀😀"));
    QCOMPARE(rare.foreground().color(), QColor(255, 0, 0));
    // "该生" is bold but the next run is not, so bold must end at that run's boundary.
    QVERIFY(rare.fontWeight() < QFont::Bold);
    QCOMPARE(horizontal(doc.begin().blockFormat()), Qt::AlignJustify);
    const QTextCharFormat link = formatOf(doc, QStringLiteral("link"));
    QVERIFY(link.fontUnderline());
    QCOMPARE(link.foreground().color(), QColor(255, 0, 0));
    QCOMPARE(horizontal(blockOf(doc, QStringLiteral("link"))), Qt::AlignHCenter);
    QCOMPARE(blockOf(doc, QStringLiteral("link")).topMargin(), 16.0);
}

void TestRtf::libreOfficeFormatting()
{
    QTextDocument doc;
    QVERIFY(ReadRtf(fixture(QStringLiteral("libreoffice.rtf")), &doc));
    QCOMPARE(horizontal(doc.begin().blockFormat()), Qt::AlignHCenter);
    QCOMPARE(family(formatOf(doc, QString::fromUtf8("该生"))), QStringLiteral("Liberation Serif"));
    QCOMPARE(formatOf(doc, QString::fromUtf8("该生")).fontPointSize(), 14.0);
    QCOMPARE(formatOf(doc, QString::fromUtf8("😀")).fontWeight(), int(QFont::Bold));
    QCOMPARE(formatOf(doc, QString::fromUtf8("résumé")).background().color(), QColor(255, 255, 0));
    const QTextCharFormat good = formatOf(doc, QString::fromUtf8("良好"));
    QVERIFY(good.fontItalic());
    QCOMPARE(good.foreground().color(), QColor(255, 0, 0));
    QCOMPARE(family(good), QString::fromUtf8("宋体"));
    const QTextBlockFormat second = doc.lastBlock().blockFormat();
    // 567/15.0 is 37.8, again computed as a quotient so the double matches exactly.
    QCOMPARE(second.leftMargin(), 567 / 15.0);
    QCOMPARE(second.lineHeight(), 150.0);
}

void TestRtf::associatedPropertiesOfChineseRuns()
{
    // How LibreOffice writes the formatting of Chinese runs: after \dbch, as associated
    // properties; after \rtlch they are the right-to-left text's and leave this text alone.
    const QByteArray rtf = "{\\rtf1\\ansi\\ansicpg936{\\fonttbl{\\f0 Arial;}}"
                           "{\\colortbl;\\red255\\green0\\blue0;}\\fs24 "
                           "{\\dbch\\ab\\dbch \\u21152?\\u31895?}"
                           "{\\loch\\cf1\\dbch\\afs40\\dbch \\u32418?\\u33394?}"
                           "{\\dbch\\ai \\u26012?}"
                           "{\\dbch\\rtlch\\ab\\afs60\\ltrch \\u26222?}"
                           "{\\loch\\ab\\afs60 \\u36890?}\\par}";
    QTextDocument doc;
    QVERIFY(ReadRtf(rtf, &doc));
    // All five runs reach the text, including the one whose properties follow \rtlch.
    QCOMPARE(doc.toPlainText(), QString::fromUtf8("加粗红色斜普通"));
    QCOMPARE(formatOf(doc, QString::fromUtf8("加粗")).fontWeight(), int(QFont::Bold));
    const QTextCharFormat red = formatOf(doc, QString::fromUtf8("红色"));
    // \afs40 is in half-points, so 20 pt; the colour comes from \cf1 set before \dbch in the same
    // group.
    QCOMPARE(red.fontPointSize(), 20.0);
    QCOMPARE(red.foreground().color(), QColor(255, 0, 0));
    QVERIFY(formatOf(doc, QString::fromUtf8("斜")).fontItalic());
    // "普" sets \ab and \afs60 after \rtlch, and "通" sets them under \loch. Neither may change this
    // text, so both keep normal weight and the 12 pt that \fs24 gives.
    for (const char *plain : {"普", "通"}) {
        const QTextCharFormat format = formatOf(doc, QString::fromUtf8(plain));
        QCOMPARE(format.fontWeight(), int(QFont::Normal));
        QCOMPARE(format.fontPointSize(), 12.0);
    }
}

void TestRtf::malformedInput_data()
{
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QString>("text");
    // Truncated input still yields what was read. \b only changes the format, so "def" follows
    // "abc".
    QTest::newRow("truncated") << QByteArray("{\\rtf1\\ansi abc\\b def") << "abcdef";
    QTest::newRow("truncated in escape") << QByteArray("{\\rtf1 ab\\'c") << "abc";
    QTest::newRow("truncated after backslash") << QByteArray("{\\rtf1 ab\\") << "ab";
    // Text after the outermost group closes is ignored, so "b" is lost.
    QTest::newRow("extra closing braces") << QByteArray("{\\rtf1 a}}}b") << "a";
    QTest::newRow("unclosed groups") << QByteArray("{\\rtf1 {{{a") << "a";
    // Unknown control words vanish together with their delimiting space. An overlong word is still
    // read through, and a lone \* before the closing brace adds nothing.
    QTest::newRow("unknown words")
        << QByteArray("{\\rtf1 \\foo123 x\\zzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzz y\\*}")
        << "xy";
    // An unknown destination marked with \* is skipped along with all its nested groups.
    QTest::newRow("unknown optional destination")
        << QByteArray("{\\rtf1 a{\\*\\unknown hidden {nested} text}b}") << "ab";
    // A \* that does not start a group is dropped. The space after it is text, because a control
    // symbol takes no delimiter.
    QTest::newRow("stray optional-destination mark")
        << QByteArray("{\\rtf1 a\\* b\\par c}") << "a b\r\nc";
    // \binN skips N raw bytes. A count past the end skips the rest. In "a\\bin3 }{\\b}" the three
    // bytes "}{\\" are skipped, leaving "b}". A negative count skips nothing.
    QTest::newRow("bin with huge count") << QByteArray("{\\rtf1 a\\bin999999999999 zzz}") << "a";
    QTest::newRow("bin skips its bytes") << QByteArray("{\\rtf1 a\\bin3 }{\\b}") << "ab";
    QTest::newRow("bin negative") << QByteArray("{\\rtf1 a\\bin-5 b}") << "ab";
    // A \' not followed by two hex digits leaves its characters as text: \'zz gives "zz", and the
    // trailing \'4 gives "4".
    QTest::newRow("escape without hex") << QByteArray("{\\rtf1 a\\'zzb\\'4}") << "azzb4";
    QTest::newRow("u out of range")
        << QByteArray("{\\rtf1 \\u99999999 a\\u-40000 b\\u1114112 c d}") << " d";
    QTest::newRow("u surrogate pair")
        << QByteArray("{\\rtf1\\uc1 \\u-10179?\\u-8704?x}") << QString::fromUtf8("😀x");
    QTest::newRow("uc0") << QByteArray("{\\rtf1\\uc0 \\u20320 x}") << QString::fromUtf8("你x");
    QTest::newRow("uc2 with GBK fallback")
        << QByteArray("{\\rtf1\\ansicpg936\\uc2 \\u20320\\'c4\\'e3x}") << QString::fromUtf8("你x");
    QTest::newRow("fallback skip stops at group end")
        << QByteArray("{\\rtf1 {\\uc3\\u20320 a}b}") << QString::fromUtf8("你b");
    // An \fcharset the reader does not map falls back to the document's \ansicpg936 for that
    // font's escaped bytes.
    QTest::newRow("unknown fcharset uses the document code page")
        << QByteArray("{\\rtf1\\ansi\\ansicpg936{\\fonttbl{\\f0\\fcharset99 X;}}\\f0 \\'c4\\'e3}")
        << QString::fromUtf8("你");
    // The explicit length 16 keeps the raw NUL in the array. Both the raw NUL and \'00 give no
    // character.
    QTest::newRow("NUL bytes") << QByteArray("{\\rtf1 a\0b\\'00c}", 16) << "abc";
    // A trailing \par adds no CR LF. In plain text, \line gives CR LF just as \par does.
    QTest::newRow("breaks and tabs")
        << QByteArray("{\\rtf1 a\\par\\par b\\line c\\tab d\\par}") << "a\r\n\r\nb\r\nc\td";
    QTest::newRow("escaped line end is a paragraph") << QByteArray("{\\rtf1 a\\\nb}") << "a\r\nb";
    // Raw CR and LF in the source are ignored, while a raw tab is kept.
    QTest::newRow("raw tab and line ends") << QByteArray("{\\rtf1 a\tb\r\nc}") << "a\tbc";
    QTest::newRow("field instruction dropped, result kept")
        << QByteArray("{\\rtf1 {\\field{\\*\\fldinst HYPERLINK x}{\\fldrslt shown}}}") << "shown";
    QTest::newRow("picture dropped") << QByteArray("{\\rtf1 a{\\pict\\pngblip 89504e47}b}") << "ab";
    // A lead byte from \' may take a plain ASCII character as its trail byte, here '@'.
    QTest::newRow("GBK trail byte written as ASCII")
        << QByteArray("{\\rtf1\\ansicpg936 \\'81@}") << QString::fromUtf8("丂");
    // A lead byte with no trail byte after it becomes U+FFFD.
    QTest::newRow("dangling lead byte")
        << QByteArray("{\\rtf1\\ansicpg936 a\\'c4}") << QString::fromUtf8("a\uFFFD");
    QTest::newRow("blanks and BOM before the header")
        << QByteArray("\xEF\xBB\xBF  {\\rtf1 x}") << "x";
    QTest::newRow("text after the document") << QByteArray("{\\rtf1 x}garbage") << "x";
}

// Each row is checked through RtfToPlainText and ReadRtf. The document's blocks and line
// separators become '\n', so both paths must place the same breaks.
void TestRtf::malformedInput()
{
    QFETCH(QByteArray, rtf);
    QFETCH(QString, text);
    QCOMPARE(RtfToPlainText(rtf), text);
    QTextDocument doc;
    QVERIFY(ReadRtf(rtf, &doc));
    QString expected = text;
    expected.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    QString actual = blocksText(doc);
    actual.replace(QChar::LineSeparator, u'\n');
    QCOMPARE(actual, expected);
}

void TestRtf::codePages_data()
{
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QString>("text");
    // Builds a document whose default code page is 936 and whose font f0 takes the given words, so
    // each row shows the font's charset or \cpg overriding the document's code page.
    const auto withFont = [](const char *fontWords, const char *body) {
        return QByteArray("{\\rtf1\\ansi\\ansicpg936{\\fonttbl{\\f0") + fontWords + " X;}}\\f0 " +
               body + "}";
    };
    QTest::newRow("Big5") << withFont("\\fcharset136", "\\'a4\\'a4") << QString::fromUtf8("中");
    QTest::newRow("Shift-JIS") << withFont("\\fcharset128", "\\'93\\'fa")
                               << QString::fromUtf8("日");
    QTest::newRow("Korean") << withFont("\\fcharset129", "\\'c7\\'d1") << QString::fromUtf8("한");
    QTest::newRow("Western") << withFont("\\fcharset0", "\\'e9\\'80") << QString::fromUtf8("é€");
    QTest::newRow("GBK") << withFont("\\fcharset134", "\\'d6\\'d0") << QString::fromUtf8("中");
    QTest::newRow("font code page") << withFont("\\cpg1253", "\\'e1") << QString::fromUtf8("α");
    QTest::newRow("document code page")
        << QByteArray("{\\rtf1\\ansi\\ansicpg1251 \\'c0}") << QString::fromUtf8("А");
    // Under \dbch, the associated font \af1 with charset 134 decodes the double-byte escapes.
    // After \loch, the bytes are read with f0's charset 0.
    QTest::newRow("double-byte associated font")
        << QByteArray(
               "{\\rtf1\\ansi\\ansicpg1252{\\fonttbl{\\f0\\fcharset0 Times;}{\\f1\\fcharset134 "
               "SimSun;}}\\f0\\hich\\af0\\dbch\\af1 \\'c4\\'e3\\loch x\\'e9}")
        << QString::fromUtf8("你xé");
    // The font name's escaped bytes are read in the font's own charset; codePages checks the
    // resulting family for this row.
    QTest::newRow("font name in its own code page")
        << QByteArray("{\\rtf1\\ansi{\\fonttbl{\\f0\\fcharset134 \\'cb\\'ce\\'cc\\'e5;}}\\f0 x}")
        << "x";
}

void TestRtf::codePages()
{
    QFETCH(QByteArray, rtf);
    QFETCH(QString, text);
    QCOMPARE(RtfToPlainText(rtf), text);
    QTextDocument doc;
    QVERIFY(ReadRtf(rtf, &doc));
    QCOMPARE(doc.toPlainText(), text);
    // Only the last row's text is "x", so the family check runs once.
    if (text == QLatin1String("x"))
        QCOMPARE(family(formatOf(doc, text)), QString::fromUtf8("宋体"));
}

void TestRtf::hugeAndDeepInput()
{
    // Nesting far deeper than any call stack would take.
    const int depth = 200000;
    // The groups close in full before " y", so the expected text is "x y" whatever the depth.
    QByteArray deep = "{\\rtf1 ";
    deep += QByteArray(depth, '{') + "\\b x" + QByteArray(depth, '}') + " y}";
    QCOMPARE(RtfToPlainText(deep), QStringLiteral("x y"));
    QTextDocument doc;
    QVERIFY(ReadRtf(deep, &doc));
    QCOMPARE(doc.toPlainText(), QStringLiteral("x y"));

    // Several megabytes of formatted paragraphs.
    QByteArray big = "{\\rtf1\\ansi\\ansicpg936 ";
    const QByteArray paragraph = "\\b \\'c4\\'e3\\b0 ab\\par ";
    // Each paragraph is 22 bytes of RTF and gives 5 characters ("你ab" plus CR LF), so count =
    // 5242880 / 22 = 238312.
    const int count = 5 * 1024 * 1024 / paragraph.size();
    for (int i = 0; i < count; ++i)
        big += paragraph;
    big += "}";
    const QString text = RtfToPlainText(big);
    // The final \par adds no CR LF, so the expected length is 238312 * 5 - 2 = 1191558 characters.
    QCOMPARE(text.size(), qsizetype(count) * 5 - 2);
    QVERIFY(text.startsWith(QString::fromUtf8("你ab\r\n你ab")));
}

void TestRtf::regressionInputs()
{
    // Inputs that once broke the reader; each must simply be read to the end.
    const QDir dir(QStringLiteral(RTF_REGRESSIONS));
    // Every file in RTF_REGRESSIONS is read both ways. ReadRtf may refuse a file, but neither call
    // may crash or hang.
    const QStringList files = dir.entryList(QDir::Files);
    for (const QString &name : files) {
        QFile file(dir.filePath(name));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        QTextDocument doc;
        const bool read = ReadRtf(bytes, &doc);
        (void)RtfToPlainText(bytes);
        // When the reader accepts a file, writing that document and reading it back must give as
        // many blocks, so the writer copes with whatever the reader built.
        if (read) {
            QTextDocument again;
            QVERIFY2(ReadRtf(WriteRtf(&doc), &again), qPrintable(name));
            QCOMPARE(again.blockCount(), doc.blockCount());
        }
    }
}

void TestRtf::notRtf()
{
    const QString text = QString::fromUtf8("只是文字\r\nplain {text}");
    // Input without an RTF header passes through unchanged. The string form decodes the GBK bytes,
    // the byte form returns them as they are, and empty input gives empty bytes.
    QCOMPARE(RtfToPlainText(gbk(text)), text);
    QCOMPARE(RtfToPlainTextBytes(gbk(text)), gbk(text));
    QCOMPARE(RtfToPlainTextBytes(QByteArray()), QByteArray());

    QTextDocument doc;
    doc.setPlainText(QStringLiteral("kept"));
    // ReadRtf returns false both for non-RTF input and for the incomplete header "{\rt", and in
    // both cases leaves the document's content as it was.
    QVERIFY(!ReadRtf(gbk(text), &doc));
    QCOMPARE(doc.toPlainText(), QStringLiteral("kept"));
    QVERIFY(!ReadRtf(QByteArray("{\\rt"), &doc));
    QCOMPARE(doc.toPlainText(), QStringLiteral("kept"));
}

void TestRtf::roundTripText_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("Chinese") << QString::fromUtf8("该生尊敬师长，团结同学。希望你继续努力！");
    QTest::newRow("beyond GBK") << QString::fromUtf8("𠀀𪚥 and 𝄞");
    QTest::newRow("emoji") << QString::fromUtf8("加油😀👍🏽");
    QTest::newRow("accented Latin") << QString::fromUtf8("café naïve Ærøskøbing €5 ñ ü");
    QTest::newRow("RTF syntax characters") << QStringLiteral("a\\b {c} \\par d;");
    QTest::newRow("tabs, line breaks, spaces")
        << QString::fromUtf8("a\tb\u2028c  d\u00A0e\u2011f \u2014 \u201C引号\u201D");
    // The trailing '\n' makes a final empty block, which must survive the round trip.
    QTest::newRow("paragraphs, empty ones included") << QString::fromUtf8("第一段\n\n第三段\n");
    // An empty string still gives one empty block.
    QTest::newRow("empty") << QString();
    QTest::newRow("digits after Chinese") << QString::fromUtf8("第1名，得分99.5分");
}

void TestRtf::roundTripText()
{
    QFETCH(QString, text);
    QTextDocument doc;
    QTextCursor cursor(&doc);
    // Each '\n' starts a new block, while U+2028 stays inside a block as a line break.
    const QStringList paragraphs = text.split(u'\n');
    for (int i = 0; i < paragraphs.size(); ++i) {
        if (i)
            cursor.insertBlock();
        cursor.insertText(paragraphs[i]);
    }
    const QByteArray rtf = WriteRtf(&doc);
    for (const char c : rtf)
        QVERIFY2(static_cast<unsigned char>(c) < 0x80, "RTF output must be 7-bit");

    QTextDocument back;
    QVERIFY(ReadRtf(rtf, &back));
    QCOMPARE(blocksText(back), text);
    QCOMPARE(back.blockCount(), doc.blockCount());

    // In plain text, both U+2028 and block breaks become CR LF.
    QString lines = text;
    lines.replace(QChar::LineSeparator, u'\n');
    lines.replace(QLatin1String("\n"), QLatin1String("\r\n"));
    QCOMPARE(RtfToPlainText(rtf), lines);
}

void TestRtf::roundTripFormatting()
{
    QTextDocument doc;
    QTextCursor c(&doc);

    QTextBlockFormat centered;
    centered.setAlignment(Qt::AlignHCenter);
    centered.setLeftMargin(20);
    centered.setRightMargin(10);
    centered.setTextIndent(-16);
    centered.setTopMargin(6);
    centered.setBottomMargin(4);
    centered.setLineHeight(150, QTextBlockFormat::ProportionalHeight);
    // The first block sets every block property under test to a non-default value, so each one has
    // to survive the round trip.
    c.setBlockFormat(centered);

    const auto fmt = [](const QString &family, qreal size) {
        QTextCharFormat f;
        f.setFontFamilies(QStringList{family});
        f.setFontPointSize(size);
        return f;
    };
    QTextCharFormat bold = fmt(QString::fromUtf8("宋体"), 14);
    bold.setFontWeight(QFont::Bold);
    c.insertText(QString::fromUtf8("粗体"), bold);
    QTextCharFormat italic = fmt(QStringLiteral("Arial"), 10.5);
    italic.setFontItalic(true);
    italic.setForeground(QColor(200, 10, 20));
    c.insertText(QStringLiteral("italic"), italic);
    QTextCharFormat under = fmt(QString::fromUtf8("微软雅黑"), 9);
    under.setFontUnderline(true);
    under.setBackground(QColor(255, 255, 0));
    c.insertText(QString::fromUtf8("下划线"), under);
    QTextCharFormat strike = fmt(QString::fromUtf8("宋体"), 12);
    strike.setFontStrikeOut(true);
    strike.setForeground(QColor(0, 0, 255));
    c.insertText(QString::fromUtf8("删除"), strike);
    QTextCharFormat sup = fmt(QString::fromUtf8("宋体"), 12);
    sup.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
    c.insertText(QStringLiteral("2"), sup);

    // Each following block pairs spacings[i] with aligns[i], so all four line-height kinds and
    // alignments are covered.
    const QList<QPair<QTextBlockFormat::LineHeightTypes, qreal>> spacings = {
        {QTextBlockFormat::SingleHeight, 0},
        {QTextBlockFormat::ProportionalHeight, 200},
        {QTextBlockFormat::MinimumHeight, 24},
        {QTextBlockFormat::FixedHeight, 18}};
    const Qt::Alignment aligns[] = {Qt::AlignRight, Qt::AlignJustify, Qt::AlignLeft,
                                    Qt::AlignHCenter};
    for (int i = 0; i < spacings.size(); ++i) {
        QTextBlockFormat b;
        b.setAlignment(aligns[i]);
        b.setLineHeight(spacings[i].second, spacings[i].first);
        // Class documents start a student on a new page this way.
        if (i == 2)
            b.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
        c.insertBlock(b);
        QTextCharFormat sub = fmt(QStringLiteral("Times New Roman"), 11 + i);
        // Only the first of these runs is subscript, so a return to normal alignment must also be
        // written.
        sub.setVerticalAlignment(i == 0 ? QTextCharFormat::AlignSubScript
                                        : QTextCharFormat::AlignNormal);
        c.insertText(QStringLiteral("line %1").arg(i), sub);
    }

    QTextDocument back;
    QVERIFY(ReadRtf(WriteRtf(&doc), &back));
    QCOMPARE(back.blockCount(), doc.blockCount());
    for (QTextBlock a = doc.begin(), b = back.begin(); a.isValid(); a = a.next(), b = b.next()) {
        const QTextBlockFormat fa = a.blockFormat(), fb = b.blockFormat();
        QCOMPARE(horizontal(fb), horizontal(fa));
        QCOMPARE(fb.leftMargin(), fa.leftMargin());
        QCOMPARE(fb.rightMargin(), fa.rightMargin());
        QCOMPARE(fb.textIndent(), fa.textIndent());
        QCOMPARE(fb.topMargin(), fa.topMargin());
        QCOMPARE(fb.bottomMargin(), fa.bottomMargin());
        QCOMPARE(fb.pageBreakPolicy(), fa.pageBreakPolicy());
        // For a single-spaced block only the type is compared, not the height value.
        if (fa.lineHeightType() == QTextBlockFormat::SingleHeight) {
            QCOMPARE(fb.lineHeightType(), int(QTextBlockFormat::SingleHeight));
        } else {
            QCOMPARE(fb.lineHeightType(), fa.lineHeightType());
            QCOMPARE(fb.lineHeight(), fa.lineHeight());
        }

        QTextBlock::iterator ia = a.begin(), ib = b.begin();
        // Fragments are compared in pairs, and the atEnd checks on both sides require the reader
        // to neither split nor merge runs.
        for (; !ia.atEnd(); ++ia, ++ib) {
            QVERIFY(!ib.atEnd());
            const QTextFragment ga = ia.fragment(), gb = ib.fragment();
            QCOMPARE(gb.text(), ga.text());
            const QTextCharFormat ca = ga.charFormat(), cb = gb.charFormat();
            QCOMPARE(family(cb), family(ca));
            QCOMPARE(cb.fontPointSize(), ca.fontPointSize());
            // Weight is compared only as heavier than Medium or not, so exact weight values may
            // differ.
            QCOMPARE(cb.fontWeight() > QFont::Medium, ca.fontWeight() > QFont::Medium);
            QCOMPARE(cb.fontItalic(), ca.fontItalic());
            QCOMPARE(cb.fontUnderline(), ca.fontUnderline());
            QCOMPARE(cb.fontStrikeOut(), ca.fontStrikeOut());
            QCOMPARE(cb.verticalAlignment(), ca.verticalAlignment());
            // A format without a brush must stay without one; the colour is compared only when a
            // brush is set.
            QCOMPARE(cb.foreground().style() != Qt::NoBrush,
                     ca.foreground().style() != Qt::NoBrush);
            if (ca.foreground().style() != Qt::NoBrush)
                QCOMPARE(cb.foreground().color(), ca.foreground().color());
            QCOMPARE(cb.background().style() != Qt::NoBrush,
                     ca.background().style() != Qt::NoBrush);
            if (ca.background().style() != Qt::NoBrush)
                QCOMPARE(cb.background().color(), ca.background().color());
        }
        QVERIFY(ib.atEnd());
    }
}

void TestRtf::writerKeepsGbkForOldReaders()
{
    QTextDocument doc;
    QTextCharFormat f;
    f.setFontFamilies(QStringList{QString::fromUtf8("宋体")});
    // "ï" has no GBK code: GB18030 gives it four bytes, of which no old reader can use half.
    QTextCursor(&doc).insertText(QString::fromUtf8("中文评语 ok 𠀀 naïve"), f);
    const QByteArray rtf = WriteRtf(&doc);
    // The writer declares code page 936 and writes the family in escaped bytes after \fcharset134.
    QVERIFY(rtf.contains("\\ansicpg936"));
    QVERIFY(rtf.contains("\\fcharset134 \\'cb\\'ce\\'cc\\'e5;"));
    QVERIFY(rtf.contains("\\u20013\\'d6\\'d0"));
    QVERIFY(rtf.contains("\\u-10176??\\u-9216??"));
    QVERIFY(rtf.contains("na\\u239??ve"));

    // A reader that does not know \u sees only the GBK bytes after each one.
    QString stripped = QString::fromLatin1(rtf);
    stripped.remove(QRegularExpression(QStringLiteral("\\\\uc?-?[0-9]+")));
    QCOMPARE(RtfToPlainText(stripped.toLatin1()), QString::fromUtf8("中文评语 ok ???? na??ve"));
}

void TestRtf::insertRtfJoinsCursorParagraph()
{
    QTextDocument doc;
    doc.setPlainText(QStringLiteral("startend"));
    QTextCursor cursor(&doc);
    cursor.setPosition(5);
    // A trailing \par in the inserted RTF adds no paragraph. "mid" joins the cursor's block, and
    // only "mid" is bold.
    QVERIFY(InsertRtf(QByteArray("{\\rtf1 {\\b mid}\\par}"), cursor));
    QCOMPARE(doc.toPlainText(), QStringLiteral("startmidend"));
    QCOMPARE(formatOf(doc, QStringLiteral("mid")).fontWeight(), int(QFont::Bold));
    QVERIFY(formatOf(doc, QStringLiteral("start")).fontWeight() < QFont::Bold);

    cursor.setPosition(0);
    // An inner \par does split: "one" ends a block, and "two " joins the text that was at the
    // cursor.
    QVERIFY(InsertRtf(QByteArray("{\\rtf1 one\\par two }"), cursor));
    QCOMPARE(doc.toPlainText(), QStringLiteral("one\ntwo startmidend"));
    // Input that is not RTF is refused, and the document stays unchanged.
    QVERIFY(!InsertRtf(QByteArray("no rtf"), cursor));
    QCOMPARE(doc.toPlainText(), QStringLiteral("one\ntwo startmidend"));
}

void TestRtf::libraryEntry()
{
    // Loads the library the program would use, from ConversionLibraryPath, and calls its exported
    // convrtftotext directly.
    QLibrary library(ConversionLibraryPath());
    QVERIFY2(library.load(), qPrintable(library.errorString()));
    using Convert = const char *(*)(const char *);
    const auto convert = reinterpret_cast<Convert>(library.resolve("convrtftotext"));
    QVERIFY(convert);

    const QByteArray rtf = fixture(QStringLiteral("richedit936.rtf"));
    // The entry returns GBK bytes with CR LF between lines, and no CR LF after the last one.
    QCOMPARE(fromGbk(QByteArray(convert(rtf.constData()))),
             QString::fromUtf8(
                 "该生在本学期表现良好。\r\n老师评语\r\nTab\tend under gone\r\n右对齐\r\n第二行"));
    const QByteArray rare = gbk(QString::fromUtf8("{\\rtf1 \\u-10176?\\u-9216?}"));
    QCOMPARE(fromGbk(QByteArray(convert(rare.constData()))), QString::fromUtf8("𠀀"));
    const QByteArray plain = gbk(QString::fromUtf8("普通文字\r\n"));
    // Input without an RTF header comes back byte for byte.
    QCOMPARE(QByteArray(convert(plain.constData())), plain);
    // A null input is accepted and gives no text.
    QCOMPARE(QByteArray(convert(nullptr)), QByteArray());
    library.unload();
}

void TestRtf::conversionThroughLibrary()
{
    const QByteArray rtf = fixture(QStringLiteral("wordpad.rtf"));
    QBuffer input;
    input.setData(rtf);
    QBuffer output;
    // The output buffer is open and already holds bytes. The conversion must replace them
    // completely and leave the position at 0, so a caller can read the result from the start.
    output.open(QIODevice::ReadWrite);
    output.write("old content that must go");
    ConvertRtfStreamToText(input, output);
    QVERIFY(m_shown.isEmpty());
    QCOMPARE(output.pos(), qint64(0));
    // The stream output is GBK, with a CR LF after the last line as well.
    QCOMPARE(fromGbk(output.data()),
             QString::fromUtf8("三年级 café bold\r\n·\t项目\r\n{braces} back\\slash "
                               "–—‘’“”•\u00A0xy\u2011z\r\n"));

    QCOMPARE(ConvertRtfToText(QString::fromUtf8("{\\rtf1\\ansicpg936 \\'c4\\'e3\\par \\'ba\\'c3}")),
             QString::fromUtf8("你\r\n好\r\n"));
    // Text that is not RTF is passed through, with each '\n' turned into CR LF and a final CR LF
    // added.
    QCOMPARE(ConvertRtfToText(QString::fromUtf8("不是RTF\n第二行")),
             QString::fromUtf8("不是RTF\r\n第二行\r\n"));
}

void TestRtf::conversionPassesLinesWithFinalBreak()
{
    // The library built from fakecarnop.cpp returns its input in brackets, so the output shows
    // exactly what was passed to it.
    SetPluginDir(QStringLiteral(FAKE_CARNOP_DIR));
    QBuffer input;
    input.setData("{\\rtf1 a\r\nb\rc\nlast");
    QBuffer output;
    ConvertRtfStreamToText(input, output);
    QVERIFY(m_shown.isEmpty());
    // Inside the brackets, every CR LF, lone CR and lone LF became CR LF, and a CR LF was added
    // after "last". The returned text then got one more CR LF after the closing bracket.
    QCOMPARE(output.data(), QByteArray("[{\\rtf1 a\r\nb\r\nc\r\nlast\r\n]\r\n"));
}

void TestRtf::conversionWithoutLibrary()
{
    QTemporaryDir empty;
    QVERIFY(empty.isValid());
    QFile lan(empty.filePath(QStringLiteral("lan.dlg")));
    QVERIFY(lan.open(QIODevice::WriteOnly));
    // Writes a GBK language file holding the message and caption texts for a failed load; %s
    // stands for the library path.
    lan.write(
        gbk(QString::fromUtf8("[Lang]\r\nErrorLoadingDll=无法加载 %s ！\r\nDlgError=错误\r\n")));
    lan.close();
    LoadLanguageSection(lan.fileName(), QStringLiteral("Lang"));
    // The plugin directory is empty, so the library cannot be loaded.
    SetPluginDir(empty.path());
    // The failure message must name this path: the library's file name inside the plugin
    // directory.
    const QString path = empty.path() + QStringLiteral("/libcarnop.so");

    // The stream form leaves its output alone and says why; nothing is shown here.
    QBuffer input;
    input.setData("{\\rtf1 x}");
    QBuffer filled;
    filled.setData("unchanged");
    QString failure;
    // The stream form returns false and reports the reason only through the out string.
    QVERIFY(!ConvertRtfStreamToText(input, filled, &failure));
    QCOMPARE(filled.data(), QByteArray("unchanged"));
    QCOMPARE(failure, QString::fromUtf8("无法加载 %1 ！").arg(path));
    QVERIFY(m_shown.isEmpty());

    // The text forms still give the text, read by the program itself.
    failure.clear();
    // The text forms fall back to the program's own reader and return the text, but still fill in
    // the failure.
    QCOMPARE(ConvertRtfToText(QStringLiteral("{\\rtf1 y\\par z}"), &failure),
             QStringLiteral("y\r\nz\r\n"));
    QVERIFY(!failure.isEmpty());
    // The byte form takes GBK and returns GBK, passing non-RTF lines through with CR LF.
    QCOMPARE(ConvertRtfBytesToText(gbk(QString::fromUtf8("纯文本评语\n第二行"))),
             gbk(QString::fromUtf8("纯文本评语\r\n第二行\r\n")));
    QVERIFY(m_shown.isEmpty());

    // Without a language text the message is still there, in Chinese.
    LoadLanguageSection(lan.fileName(), QStringLiteral("NoSuchSection"));
    QVERIFY(!ConvertRtfStreamToText(input, filled, &failure));
    QVERIFY(failure.contains(path));
    QVERIFY(failure.contains(QStringLiteral("无法使用程序库")));
}

void TestRtf::conversionWithAForeignLibrary_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("empty file") << "empty";
    QTest::newRow("another program's library") << "foreign";
    QTest::newRow("without the entry") << "noentry";
}

void TestRtf::conversionWithAForeignLibrary()
{
    QFETCH(QString, kind);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("libcarnop.so"));
    // Three ways a file with the library's name can be unusable: a zero-byte file, another library
    // copied from the build directory, or the build of noentry.cpp, which lacks convrtftotext.
    if (kind == QLatin1String("empty")) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
    } else if (kind == QLatin1String("foreign")) {
        QVERIFY(QFile::copy(QStringLiteral(TAVORIN_BIN_DIR "/libbrivel.so"), path));
    } else {
        QVERIFY(QFile::copy(QStringLiteral(NOENTRY_CARNOP_DIR "/libcarnop.so"), path));
    }
    SetPluginDir(dir.path());
    QBuffer input;
    input.setData("{\\rtf1 x}");
    QBuffer output;
    output.setData("unchanged");
    QString failure;
    // Each case must fail like a missing library: output untouched and the path named in the
    // failure text.
    QVERIFY(!ConvertRtfStreamToText(input, output, &failure));
    QCOMPARE(output.data(), QByteArray("unchanged"));
    QVERIFY2(failure.contains(path), qPrintable(failure));
    // The text form still falls back to the program's own reader.
    QCOMPARE(ConvertRtfToText(QStringLiteral("{\\rtf1 stored}")), QStringLiteral("stored\r\n"));
    QVERIFY(m_shown.isEmpty());
}

// QTEST_MAIN supplies a main that creates the application and runs TestRtf. The moc include is
// needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestRtf)
#include "tst_rtf.moc"
