#include "classupgrade.h"

#include "datamodule.h"
#include "transaction.h"

#include <cmath>
#include <limits>

namespace tav {

namespace {
void run(Query &query, const QString &sql, const QVariantList &values = {})
{
    query.setSql(sql);
    for (const QVariant &value : values) {
        query.bind(value);
    }
    query.execute();
}
} // namespace

qint32 UpgradeClass(Connection &connection, Query &query, qint32 sourceClassId,
                    const TClassInfo &target, bool copyRemarks,
                    const std::function<void(int)> &progress)
{
    Transaction transaction(connection);
    // A scratch table left by an earlier version never stops this run.
    DropUpgradeScratchTables(query);
    progress(15);

    const qint32 largest = MaxClassId(query);
    if (largest == std::numeric_limits<qint32>::max()) {
        throw DbError(QStringLiteral("没有可用的新班级编号。"));
    }
    const qint32 classId = largest + 1;
    run(query,
        QStringLiteral("insert into class(classid,classname,classyear,term,teacher) "
                       "values(?,?,?,?,?)"),
        {classId, target.ClassName, target.ClassYear, int(target.Term), target.Teacher});
    int position = 19;
    progress(position);

    // The rest of the way in equal steps, halves to the even neighbour (13.5 gives 14).
    const int step = int(std::nearbyint((100.0 - position) / (copyRemarks ? 6 : 3)));
    auto advance = [&] {
        position += step;
        progress(position);
    };
    run(query, QStringLiteral("select * into temp_student from student where classid=?"),
        {sourceClassId});
    advance();
    run(query, QStringLiteral("update temp_student set classid=?"), {classId});
    advance();
    run(query, QStringLiteral("insert into student select * from temp_student"));
    advance();
    if (copyRemarks) {
        run(query, QStringLiteral("select * into temp_remark from remark where classid=?"),
            {sourceClassId});
        advance();
        run(query, QStringLiteral("update temp_remark set classid=?"), {classId});
        advance();
        run(query, QStringLiteral("insert into remark select * from temp_remark"));
        progress(100);
    }
    // The copies of names and comments go with the same commit: left in the file they would
    // outlive the class and travel into every backup.
    DropUpgradeScratchTables(query);
    transaction.commit();
    return classId;
}

void DropUpgradeScratchTables(Query &query)
{
    run(query, QStringLiteral("drop table if exists temp_student"));
    run(query, QStringLiteral("drop table if exists temp_remark"));
}

bool HasUpgradeScratchTables(Query &query)
{
    query.setSql(QStringLiteral("select name from sqlite_master where type='table' and "
                                "name in ('temp_student','temp_remark')"));
    query.open();
    const bool found = query.recordCount() > 0;
    query.close();
    return found;
}

} // namespace tav
