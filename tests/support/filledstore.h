#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace tav {
class Connection;
}

namespace tav::test {

// The comment of one student in a filled store: RTF of about chars Chinese characters, written
// as the editor writes them, and different for every student.
QByteArray SampleComment(int classId, int studentId, int chars);

// Adds classes 1..classes with students 1..students each, every student with its sample
// comment, in one transaction on the connection.
void FillComments(Connection &connection, int classes, int students, int chars);

// What the session programs fill a class with, for looking at the windows on a class of Chinese
// names: thirty names in the order of their student numbers.
const QStringList &SessionNames();

// Whether py.dat holds no class yet: a session fills only a fresh home and keeps what was
// changed in it since.
bool HasNoClass(Connection &connection);

void AddClass(Connection &connection, int classId, const QString &name, int year, int term,
              const QString &teacher);

// A student of the class with the comment as plain-text mode saves it (GBK lines); without a
// comment the student is still to write.
void AddStudent(Connection &connection, int classId, int id, const QString &name,
                const QString &comment = QString());

} // namespace tav::test
