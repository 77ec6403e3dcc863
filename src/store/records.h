#pragma once

#include <QString>
#include <QtGlobal>

class QIODevice;

namespace tav {

class Query;

struct TClassInfo
{
    qint32 ClassId = 0;
    QString ClassName;
    qint32 ClassYear = 0;
    quint8 Term = 0;
    QString Teacher;
};

// A student in a class; the current selection is one of these.
struct TStudentInfo
{
    qint32 StudentId = 0;
    QString StudentName;
    qint32 ClassId = 0;
    QString ClassName;
    qint32 ClassYear = 0;
    quint8 Term = 0;
    QString Teacher;
};

// "2005年度 上学期 三(2)班"; empty for a term other than 1 or 2 (such a class gets no node).
QString ClassLabel(const TClassInfo &info);

bool IsClassSelected(const TStudentInfo &info);
bool IsStudentSelected(const TStudentInfo &info);

// The neighbour of the described student (who may no longer exist) in sort mode 0 (name, then
// number) or any other mode (number). Outputs change only when the result is true.
bool FindPreviousStudent(Query &query, qint32 &id, QString &name, quint8 sortMode,
                         const TStudentInfo &info);
bool FindNextStudent(Query &query, qint32 &id, QString &name, quint8 sortMode,
                     const TStudentInfo &info);

// The stored comment of a student in a class, or an empty stream; position 0.
void LoadRemark(Query &query, QIODevice &stream, qint32 studentId, qint32 classId);
// Writes the whole stream as the comment; run inside the caller's transaction.
void SaveRemark(Query &query, QIODevice &stream, qint32 studentId, qint32 classId);
// The comment first, then the student; inside the caller's transaction.
void DeleteStudentRecords(Query &query, qint32 classId, qint32 studentId);

// The largest ids, 0 when there is none.
qint32 MaxClassId(Query &query);
qint32 MaxStudentId(Query &query, qint32 classId);

} // namespace tav
