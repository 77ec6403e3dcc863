/*
 * Saves the current class and student ids into the settings at close and, at the next start, reads
 * them back from the store into a TStudentInfo. Remember writes zero for whatever is not selected.
 * Find checks the reopen switch and the class id, then hands off to Read. Read loads the class row
 * and, when a student id is given, that student's row within the class.
 */
#include "lastselection.h"

#include "connection.h"
#include "settings.h"

namespace tav {

void TLastSelection::Remember(const TStudentInfo &selection, Tuseroptions &options)
{
    options.LastClassId = IsClassSelected(selection) ? selection.ClassId : 0;
    options.LastStudentId = IsStudentSelected(selection) ? selection.StudentId : 0;
}

bool TLastSelection::Find(const Tuseroptions &options, Query &query, TStudentInfo &selection)
{
    // A LastClassId of zero, which Remember writes when no class was current, means there is
    // nothing to reopen.
    if (options.ReopenLastClass == 0 || options.LastClassId <= 0)
        return false;
    return Read(query, options.LastClassId, options.LastStudentId, selection);
}

bool TLastSelection::Read(Query &query, qint32 classId, qint32 studentId, TStudentInfo &selection)
{
    query.setSql(QStringLiteral("select * from class where classid=?"));
    query.bind(classId);
    query.open();
    if (query.recordCount() == 0)
        return false;
    query.first();
    const int term = query.fieldByName(QStringLiteral("term")).asInteger();
    if (term != 1 && term != 2)
        return false; // a class no picker would offer
    TStudentInfo found;
    found.ClassId = classId;
    found.ClassName = query.fieldByName(QStringLiteral("classname")).asString();
    found.ClassYear = query.fieldByName(QStringLiteral("classyear")).asInteger();
    found.Term = quint8(term);
    found.Teacher = query.fieldByName(QStringLiteral("teacher")).asString();
    // Stays -1 when studentId is 0 or less, or when no student with that id is in this class.
    found.StudentId = -1;

    if (studentId > 0) {
        query.setSql(QStringLiteral("select * from student where id=? and classid=?"));
        query.bind(studentId).bind(found.ClassId);
        query.open();
        if (query.recordCount() > 0) {
            query.first();
            found.StudentId = studentId;
            found.StudentName = query.fieldByName(QStringLiteral("name")).asString();
        }
    }
    // selection is written only on success, so a false return leaves the caller's value as it was.
    selection = found;
    return true;
}

} // namespace tav
