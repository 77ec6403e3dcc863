#include "filledstore.h"

#include "connection.h"

namespace tav::test {

QByteArray SampleComment(int classId, int studentId, int chars)
{
    static const QString text =
        QStringLiteral("该生学习认真，上课积极发言，作业按时完成，尊敬老师，"
                       "团结同学，希望今后继续努力。");
    QByteArray rtf = "{\\rtf1\\ansi\\ansicpg936\\deff0{\\fonttbl{\\f0\\fnil\\fcharset134 "
                     "SimSun;}}\\f0\\fs21 ";
    rtf += QByteArray::number(classId) + '-' + QByteArray::number(studentId) + ' ';
    for (int i = 0; i < chars; ++i) {
        const QChar c = text.at((i + classId * 7 + studentId) % text.size());
        rtf += "\\u" + QByteArray::number(c.unicode()) + '?';
        if (i % 60 == 59)
            rtf += "\\par\r\n";
    }
    return rtf + '}';
}

void FillComments(Connection &connection, int classes, int students, int chars)
{
    Query query(&connection);
    connection.beginTrans();
    for (int c = 1; c <= classes; ++c) {
        query.setSql(QStringLiteral("insert into class(classid,classname,classyear,term,teacher) "
                                    "values(?,?,?,?,?)"));
        query.bind(c)
            .bind(QStringLiteral("%1班").arg(c))
            .bind(2024)
            .bind(1)
            .bind(QStringLiteral("王老师"));
        query.execute();
        for (int s = 1; s <= students; ++s) {
            query.setSql(QStringLiteral("insert into student(id,name,classid) values(?,?,?)"));
            query.bind(s).bind(QStringLiteral("学生%1").arg(s)).bind(c);
            query.execute();
            query.setSql(QStringLiteral("insert into remark(id,classid,remark) values(?,?,?)"));
            query.bind(s).bind(c).bind(SampleComment(c, s, chars));
            query.execute();
        }
    }
    connection.commitTrans();
}

} // namespace tav::test
