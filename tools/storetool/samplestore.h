#pragma once

#include <QByteArray>
#include <QString>

namespace tav {

class Connection;

// A teacher's years of work: cohorts of students who move through six classes (three school
// years of two terms) under school-wide student numbers, each with a comment per class.
struct SampleStoreShape
{
    int classes = 500;
    int studentsPerClass = 60;
    bool comments = true;
};

// Adds the classes, students and comments to an empty py.dat. Comments are one page of plain
// text, as the default plain-text mode stores them.
void FillSampleStore(Connection &connection, const SampleStoreShape &shape);

// About one printed page of comment, as GBK text with CR LF line ends.
QByteArray PageOfComment(int variant);

// The class ids a store of that shape has, and a student of the given class.
qint32 SampleStudentOf(const SampleStoreShape &shape, qint32 classId, int position);

} // namespace tav
