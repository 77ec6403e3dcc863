/*
 * Fills a comment store with synthetic classes that are grouped into cohorts of six consecutive
 * class ids. A student's id depends only on the cohort and the position, so the same students
 * appear again in each of their cohort's six classes. Each class is written in its own transaction
 * together with its students and, when shape.comments is set, one comment per student.
 */
#include "samplestore.h"

#include "connection.h"
#include "stringhelpers.h"

namespace tav {

namespace {

const int TermsPerCohort = 6;

QString NameOf(int student)
{
    static const QString surnames =
        QStringLiteral("王李张刘陈杨黄赵吴周徐孙马朱胡郭何高林罗郑梁谢宋唐许韩冯邓曹");
    static const QString given = QStringLiteral(
        "明华强伟芳娜敏静丽军洋勇艳杰娟涛超秀霞平刚桂英玉兰萍红鹏辉燕梅建国海峰宇浩");
    // A fixed scramble, so that namesakes are as rare as in a school.
    const quint32 h = quint32(student) * 2654435761u;
    QString name(surnames.at(int(h % quint32(surnames.size()))));
    name += given.at(int((h >> 8) % quint32(given.size())));
    if ((h >> 20) % 3 != 0)
        name += given.at(int((h >> 14) % quint32(given.size())));
    return name;
}

} // namespace

QByteArray PageOfComment(int variant)
{
    const QString sentence =
        QStringLiteral("该生学习态度端正，上课认真听讲，积极思考，作业书写工整，能按时完成。");
    QString text = QStringLiteral("第%1份评语：\r\n").arg(variant);
    // The sentence is repeated until the text has at least 900 characters.
    while (text.size() < 900)
        text += sentence;
    return ToGbk(text + QStringLiteral("\r\n"));
}

qint32 SampleStudentOf(const SampleStoreShape &shape, qint32 classId, int position)
{
    const int cohort = (classId - 1) / TermsPerCohort;
    // For example, class 7 at position 5 gives cohort 1 and student id 1006.
    return cohort * 1000 + (position % shape.studentsPerClass) + 1;
}

void FillSampleStore(Connection &connection, const SampleStoreShape &shape)
{
    Query query(&connection);
    for (int classId = 1; classId <= shape.classes; ++classId) {
        const int cohort = (classId - 1) / TermsPerCohort;
        const int step = (classId - 1) % TermsPerCohort;
        // Cohorts start over eight years, each staying three.
        const int cohorts = (shape.classes + TermsPerCohort - 1) / TermsPerCohort;
        // With 500 classes there are 84 cohorts. Cohort 42 at step 3 gets 2016 + 336/84 + 1 =
        // 2021.
        const int year = 2016 + cohort * 8 / cohorts + step / 2;
        // One transaction per class keeps each commit small.
        connection.beginTrans();
        query.setSql(QStringLiteral(
            "insert into class(classid,classname,classyear,term,teacher) values(?,?,?,?,?)"));
        // step / 2 + 1 gives the school year shown in the name, cohort + 1 gives the cohort
        // number, and step % 2 + 1 gives the term.
        query.bind(classId)
            .bind(QStringLiteral("%1(%2)班").arg(step / 2 + 1).arg(cohort + 1))
            .bind(year)
            .bind(step % 2 + 1)
            .bind(QStringLiteral("王老师"));
        query.execute();
        for (int position = 0; position < shape.studentsPerClass; ++position) {
            const qint32 id = SampleStudentOf(shape, classId, position);
            query.setSql(QStringLiteral("insert into student(id,name,classid) values(?,?,?)"));
            // The name seed equals the student id minus one, so a student keeps the same name in
            // every class of the cohort.
            query.bind(id).bind(NameOf(cohort * 1000 + position)).bind(classId);
            query.execute();
            if (!shape.comments)
                continue;
            query.setSql(QStringLiteral("insert into remark(id,classid,remark) values(?,?,?)"));
            query.bind(id).bind(classId).bind(PageOfComment(classId));
            query.execute();
        }
        connection.commitTrans();
    }
}

} // namespace tav
