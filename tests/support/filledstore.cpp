/*
 * Fills a test's py.dat with classes, students and comments directly through a Connection, without
 * the windows. FillComments adds many rows at once in a single transaction, each comment generated
 * as RTF by SampleComment, while AddClass and AddStudent add single rows through Exec, one
 * statement each. Student ids restart in every class, so a student row and its remark are told
 * apart by the pair of id and classid.
 */
#include "filledstore.h"

#include "connection.h"
#include "stringhelpers.h"

#include <QVariant>
#include <QVariantList>

namespace tav::test {

namespace {

// Binds the values in list order to the question marks of sql and runs it; each call makes its own
// Query.
void Exec(Connection &connection, const QString &sql, const QVariantList &values)
{
    Query query(&connection);
    query.setSql(sql);
    for (const QVariant &v : values)
        query.bind(v);
    query.execute();
}

} // namespace

QByteArray SampleComment(int classId, int studentId, int chars)
{
    // Forty characters; the offset a comment starts at moves with class and student, e.g. class 1,
    // student 2 starts at (0 + 7 + 2) % 40 = 9.
    static const QString text =
        QStringLiteral("该生学习认真，上课积极发言，作业按时完成，尊敬老师，"
                       "团结同学，希望今后继续努力。");
    QByteArray rtf = "{\\rtf1\\ansi\\ansicpg936\\deff0{\\fonttbl{\\f0\\fnil\\fcharset134 "
                     "SimSun;}}\\f0\\fs21 ";
    // The class-student prefix is what makes every comment differ, since two students can share a
    // starting offset: class 1 student 8 and class 2 student 1 both start at 15.
    rtf += QByteArray::number(classId) + '-' + QByteArray::number(studentId) + ' ';
    for (int i = 0; i < chars; ++i) {
        const QChar c = text.at((i + classId * 7 + studentId) % text.size());
        rtf += "\\u" + QByteArray::number(c.unicode()) + '?';
        // A paragraph break follows every sixtieth character, at i = 59, 119 and so on; chars of
        // 60 gives one break, at the end.
        if (i % 60 == 59)
            rtf += "\\par\r\n";
    }
    return rtf + '}';
}

void FillComments(Connection &connection, int classes, int students, int chars)
{
    Query query(&connection);
    // All rows of all classes go in under one transaction on the one reused query; for example 2
    // classes of 3 students give 2 class rows, 6 student rows and 6 remarks.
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

const QStringList &SessionNames()
{
    static const QStringList names =
        QStringLiteral(
            "陈思远 林晓雨 王子涵 张欣怡 刘浩然 赵雨桐 黄梓轩 周可馨 吴宇航 徐佳琪 孙一鸣 马诗涵 "
            "朱俊杰 胡雅婷 郭子墨 何沐阳 高语嫣 罗嘉懿 郑博文 梁若曦 宋天佑 谢依诺 韩明哲 唐心怡 "
            "冯子骞 于梦琪 董浩宇 萧雨萱 程俊熙 曹欣妍")
            .split(QLatin1Char(' '));
    return names;
}

bool HasNoClass(Connection &connection)
{
    Query query(&connection);
    query.setSql(QStringLiteral("select * from class"));
    query.open();
    return query.recordCount() == 0;
}

void AddClass(Connection &connection, int classId, const QString &name, int year, int term,
              const QString &teacher)
{
    Exec(connection,
         QStringLiteral("insert into class(classid,classname,classyear,term,teacher) "
                        "values(?,?,?,?,?)"),
         {classId, name, year, term, teacher});
}

void AddStudent(Connection &connection, int classId, int id, const QString &name,
                const QString &comment)
{
    Exec(connection, QStringLiteral("insert into student(id,name,classid) values(?,?,?)"),
         {id, name, classId});
    if (!comment.isEmpty())
        Exec(connection, QStringLiteral("insert into remark(id,classid,remark) values(?,?,?)"),
             {id, classId, ToGbk(comment)});
}

} // namespace tav::test
