#pragma once

#include <QList>
#include <QString>

namespace tav {

// How a text refers to the student: speaking to them (你), about them (该生), or neither.
enum class Address
{
    None,
    Direct,
    Reported
};

// A word of a text that stands for the student.
struct TStudentMention
{
    qsizetype Position = 0;
    qsizetype Length = 0;
    Address Form = Address::None;
};

// Every word standing for the student, in text order. 你 counts unless it is part of 你们, 你俩,
// 迷你 or a set phrase such as 你追我赶; 该生 counts unless 该 belongs to the word before (应该,
// 不该) or it is 该生们. Nothing inside quotation marks or a title counts: those are someone's
// words, not the teacher's. A line break ends an unclosed quotation.
QList<TStudentMention> StudentMentions(const QString &text);

// The form of a sentence or a comment: that of its first word standing for the student, which
// is the form of its first sentence with a subject.
Address AddressOf(const QString &text);

// The text with every word standing for the student in the given form (该生的 becomes 你的
// and back); anything else, and all of it for Address::None, stays as it is.
QString InAddress(const QString &text, Address form);

// "你" or "该生"; empty for Address::None.
QString AddressWord(Address form);

} // namespace tav
