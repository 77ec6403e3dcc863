/*
 * Finds the words of a Chinese text that stand for the student and rewrites them between the
 * direct and the reported form. StudentMentions walks the text once and skips everything inside
 * quotation or title marks. It asks StudentNi or StudentGaisheng whether each candidate is a real
 * mention. AddressOf and InAddress both build on the list it returns.
 */
#include "addressform.h"

#include <QStringView>

namespace tav {

namespace {

const QChar kNi(0x4F60);    // 你
const QChar kGai(0x8BE5);   // 该
const QChar kSheng(0x751F); // 生

// OpensQuote and ClosesQuote accept only paired marks, so these can nest. The ASCII double quote
// cannot tell an opening from a closing and is toggled instead.
bool OpensQuote(QChar c)
{
    return QStringView(u"“‘「『《〈").contains(c);
}

bool ClosesQuote(QChar c)
{
    return QStringView(u"”’」』》〉").contains(c);
}

bool EndsLine(QChar c)
{
    return c == QLatin1Char('\n') || c == QLatin1Char('\r') || c == QChar::ParagraphSeparator ||
           c == QChar::LineSeparator;
}

// Set phrases in which 你 is nobody in particular.
const QStringView kPhrases[] = {u"你我",     u"你追我赶", u"你争我",   u"你来我往", u"你一言",
                                u"你死我活", u"你中有我", u"你推我让", u"你情我愿", u"你谦我让"};

// i must index a 你. The checks look at the character after it, the one before it, and whether a
// set phrase starts at it.
bool StudentNi(const QString &text, qsizetype i)
{
    const QStringView rest = QStringView(text).mid(i);
    if (rest.size() > 1 && (rest.at(1) == QChar(0x4EEC) || rest.at(1) == QChar(0x4FE9)))
        return false; // 你们, 你俩
    if (i > 0 && text.at(i - 1) == QChar(0x8FF7))
        return false; // 迷你
    for (QStringView phrase : kPhrases) {
        if (rest.startsWith(phrase))
            return false;
    }
    return true;
}

// i must index the 该 of a 该生. The character two ahead and the character before decide the case; at
// the start of the text there is no word before.
bool StudentGaisheng(const QString &text, qsizetype i)
{
    if (i + 2 < text.size() && text.at(i + 2) == QChar(0x4EEC))
        return false; // 该生们
    // 该 as "ought to" after these belongs to the word before: 应该生气, 不该生气, 本该生长.
    return i == 0 || !QStringView(u"应本理活不早").contains(text.at(i - 1));
}

} // namespace

QList<TStudentMention> StudentMentions(const QString &text)
{
    QList<TStudentMention> mentions;
    int depth = 0;
    bool straightQuote = false;
    // Quote marks are tested before the skip for quoted text, so marks inside a quotation still
    // nest or unnest. A surplus closing mark leaves depth at 0 instead of going negative.
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (EndsLine(c)) {
            depth = 0;
            straightQuote = false;
        } else if (OpensQuote(c)) {
            ++depth;
        } else if (ClosesQuote(c)) {
            depth = qMax(0, depth - 1);
        } else if (c == QLatin1Char('"')) {
            straightQuote = !straightQuote;
        } else if (depth > 0 || straightQuote) {
            continue;
        } else if (c == kNi && StudentNi(text, i)) {
            mentions.append({i, 1, Address::Direct});
        } else if (c == kGai && i + 1 < text.size() && text.at(i + 1) == kSheng &&
                   StudentGaisheng(text, i)) {
            mentions.append({i, 2, Address::Reported});
            // Steps past the 生, which the two-character mention already covers.
            ++i;
        }
    }
    return mentions;
}

Address AddressOf(const QString &text)
{
    const QList<TStudentMention> mentions = StudentMentions(text);
    return mentions.isEmpty() ? Address::None : mentions.constFirst().Form;
}

QString AddressWord(Address form)
{
    switch (form) {
    case Address::Direct:
        return QStringLiteral("你");
    case Address::Reported:
        return QStringLiteral("该生");
    case Address::None:
        break;
    }
    return {};
}

// Mentions already in the target form stay as they are, and the others are replaced by the form's
// word, with the text between them copied. For example, 该生很好 turned to Direct has a mention at 0
// of length 2, so the result is 你 followed by 很好. When nothing differs, done stays 0 and the
// original string is returned.
QString InAddress(const QString &text, Address form)
{
    if (form == Address::None)
        return text;
    const QString word = AddressWord(form);
    QString result;
    qsizetype done = 0;
    for (const TStudentMention &m : StudentMentions(text)) {
        if (m.Form == form)
            continue;
        if (result.isNull())
            result.reserve(text.size() + 16);
        result.append(QStringView(text).mid(done, m.Position - done));
        result.append(word);
        done = m.Position + m.Length;
    }
    if (done == 0)
        return text;
    result.append(QStringView(text).mid(done));
    return result;
}

} // namespace tav
