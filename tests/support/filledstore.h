#pragma once

#include <QByteArray>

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

} // namespace tav::test
