/*
 * Helpers over the class, student and remark tables, each driving one caller-supplied Query. Every
 * function replaces the query's statement with setSql, binds its values in order and opens or
 * executes it, so a query shared between calls keeps nothing from an earlier one. Students are
 * stepped through with FindPreviousStudent and FindNextStudent, both of which read through
 * takeRow. A remark travels between its blob field and a QIODevice: LoadRemark empties the device
 * before filling it, and SaveRemark creates a missing row before editing it.
 */
#include "records.h"

#include "connection.h"

#include <QBuffer>
#include <QFileDevice>
#include <QIODevice>

namespace tav {

QString ClassLabel(const TClassInfo &info)
{
    QString termText;
    // Only terms 1 and 2 have a term text; any other term returns an empty string, not just the
    // year and name.
    if (info.Term == 1) {
        termText = QStringLiteral("年度 上学期 ");
    } else if (info.Term == 2) {
        termText = QStringLiteral("年度 下学期 ");
    } else {
        return QString();
    }
    // For example, ClassYear 7, Term 2 and ClassName "X" give "7", then the second term text, then
    // "X".
    return QString::number(info.ClassYear) + termText + info.ClassName;
}

bool IsClassSelected(const TStudentInfo &info)
{
    // Both 0, the default of a fresh TStudentInfo, and -1 count as no selection.
    return info.ClassId != 0 && info.ClassId != -1;
}

bool IsStudentSelected(const TStudentInfo &info)
{
    return info.StudentId != 0 && info.StudentId != -1;
}

namespace {
// Opens the statement already set on query; lastRow takes the last row, the nearest one below in
// an ascending order, and otherwise the first row, the nearest one above. On an empty result the
// outputs keep their values.
bool takeRow(Query &query, bool lastRow, qint32 &id, QString &name)
{
    query.open();
    if (query.recordCount() == 0) {
        return false;
    }
    if (lastRow) {
        query.last();
    } else {
        query.first();
    }
    const qint32 foundId = query.fieldByName(QStringLiteral("id")).asInteger();
    const QString foundName = query.fieldByName(QStringLiteral("name")).asString();
    id = foundId;
    name = foundName;
    return true;
}
} // namespace

bool FindPreviousStudent(Query &query, qint32 &id, QString &name, quint8 sortMode,
                         const TStudentInfo &info)
{
    // The student's own row is left out by id rather than by name, so a student who was deleted or
    // renamed still finds neighbours around the name given in info.
    if (sortMode == 0) {
        query.setSql(QStringLiteral(
            "select * from student where classid=? and name<=? and id<>? order by name,id "));
        query.bind(info.ClassId).bind(info.StudentName).bind(info.StudentId);
    } else {
        // By number only. With ids 3, 5 and 9 and current id 5, the previous student is the last
        // row of {3}, which is 3; FindNextStudent takes the first row of {9}, which is 9.
        query.setSql(QStringLiteral("select * from student where classid=? and id<? order by id "));
        query.bind(info.ClassId).bind(info.StudentId);
    }
    return takeRow(query, true, id, name);
}

bool FindNextStudent(Query &query, qint32 &id, QString &name, quint8 sortMode,
                     const TStudentInfo &info)
{
    if (sortMode == 0) {
        query.setSql(QStringLiteral(
            "select * from student where classid=? and name>=? and id<>? order by name,id"));
        query.bind(info.ClassId).bind(info.StudentName).bind(info.StudentId);
    } else {
        query.setSql(QStringLiteral("select * from student where classid=? and id>? order by id"));
        query.bind(info.ClassId).bind(info.StudentId);
    }
    return takeRow(query, false, id, name);
}

namespace {
void selectRemark(Query &query, qint32 studentId, qint32 classId)
{
    query.setSql(QStringLiteral("select * from remark where id=? and classid=?"));
    query.bind(studentId).bind(classId);
    query.open();
}

// Truncates and rewinds. A QBuffer is cleared through its byte array, and a QFileDevice is resized
// to 0. Any other device is only opened and rewound, so its old bytes stay.
void emptyStream(QIODevice &stream)
{
    if (auto *buffer = qobject_cast<QBuffer *>(&stream)) {
        if (!buffer->isOpen()) {
            buffer->open(QIODevice::ReadWrite);
        }
        buffer->buffer().clear();
        buffer->seek(0);
        return;
    }
    if (!stream.isOpen()) {
        stream.open(QIODevice::ReadWrite);
    }
    if (auto *file = qobject_cast<QFileDevice *>(&stream)) {
        file->resize(0);
    }
    stream.seek(0);
}
} // namespace

void LoadRemark(Query &query, QIODevice &stream, qint32 studentId, qint32 classId)
{
    // Emptied first, so a student with no remark row yields an empty stream rather than the
    // previous student's text.
    emptyStream(stream);
    selectRemark(query, studentId, classId);
    if (query.recordCount() > 0) {
        query.first();
        query.saveFieldToStream(QStringLiteral("remark"), stream);
    }
    // Rewound so the caller reads from the start, whatever position the copy left.
    stream.seek(0);
}

void SaveRemark(Query &query, QIODevice &stream, qint32 studentId, qint32 classId)
{
    selectRemark(query, studentId, classId);
    // With no row yet, a bare row with a null remark is inserted and selected again, so first and
    // edit always have a row to work on.
    if (query.recordCount() == 0) {
        query.setSql(QStringLiteral("insert into remark(id,classid) values(?,?)"));
        query.bind(studentId).bind(classId);
        query.execute();
        selectRemark(query, studentId, classId);
    }
    query.first();
    query.edit();
    query.loadFieldFromStream(QStringLiteral("remark"), stream);
    query.post();
}

void DeleteStudentRecords(Query &query, qint32 classId, qint32 studentId)
{
    // Both deletes match the (student, class) pair; a student id alone would reach the same number
    // in other classes.
    query.setSql(QStringLiteral("delete from remark where id=? and classid=?"));
    query.bind(studentId).bind(classId);
    query.execute();
    query.setSql(QStringLiteral("delete from student where id=? and classid=?"));
    query.bind(studentId).bind(classId);
    query.execute();
}

qint32 MaxClassId(Query &query)
{
    query.setSql(QStringLiteral("select max(classid) as maxclass from class"));
    query.open();
    // With no rows, max() yields NULL, so the result is what asInteger gives for a null field.
    return query.fieldByName(QStringLiteral("maxclass")).asInteger();
}

qint32 MaxStudentId(Query &query, qint32 classId)
{
    query.setSql(QStringLiteral("select max(id) as maxid from student where classid=?"));
    query.bind(classId);
    query.open();
    return query.fieldByName(QStringLiteral("maxid")).asInteger();
}

} // namespace tav
