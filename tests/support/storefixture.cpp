/*
 * Sets up the test's py.dat and runs the tests' SQL on the data module's Conn. open first creates
 * the comment database file in the home, then opens the module on the home path with library 1,
 * both with the fixed test key; close shuts both of the module's connections. Each statement binds
 * its values in list order to the question marks.
 */
#include "storefixture.h"

#include "datamodule.h"
#include "filledstore.h"
#include "schema.h"

#include <memory>

namespace tav::test {

namespace {
void prepare(Query &q, const QString &sql, const QVariantList &values)
{
    q.setSql(sql);
    for (const QVariant &v : values) {
        q.bind(v);
    }
}
} // namespace

StoreFixture::~StoreFixture()
{
    close();
}

void StoreFixture::open()
{
    CreateCommentDatabase(home.file(CommentFileName), key());
    m_data->DataModuleCreate(home.path(), 1, key());
}

void StoreFixture::close()
{
    m_data->Conn.close();
    m_data->ADOConn.close();
}

void StoreFixture::exec(const QString &sql, const QVariantList &values)
{
    Query q(&m_data->Conn);
    prepare(q, sql, values);
    q.execute();
}

int StoreFixture::count(const QString &sql, const QVariantList &values)
{
    Query q(&m_data->Conn);
    prepare(q, sql, values);
    q.open();
    return q.recordCount();
}

QVariant StoreFixture::value(const QString &sql, const QVariantList &values)
{
    Query q(&m_data->Conn);
    prepare(q, sql, values);
    q.open();
    // An empty result gives a null QVariant, so remark for a student without one gives an empty
    // byte array.
    if (q.recordCount() == 0) {
        return {};
    }
    q.first();
    return q.fieldByName(q.fieldNames().value(0)).value();
}

void StoreFixture::addClass(int id, const QString &name, int year, int term, const QString &teacher)
{
    AddClass(m_data->Conn, id, name, year, term, teacher);
}

void StoreFixture::addStudent(int classId, int id, const QString &name)
{
    AddStudent(m_data->Conn, classId, id, name);
}

void StoreFixture::addRemark(int classId, int id, const QByteArray &bytes)
{
    exec(QStringLiteral("insert into remark(id,classid,remark) values(?,?,?)"),
         {id, classId, bytes});
}

QByteArray StoreFixture::remark(int classId, int id)
{
    return value(QStringLiteral("select remark from remark where id=? and classid=?"),
                 {id, classId})
        .toByteArray();
}

void StoreFixture::refuse(const QString &when, const QString &table)
{
    // The trigger is named after when and table, e.g. refuse_insert_remark, and aborts each
    // matching statement before it runs.
    m_data->Conn.executeScript(QStringLiteral("create trigger refuse_%1_%2 before %1 on %2 "
                                              "begin select raise(abort, 'refused by test'); "
                                              "end;")
                                   .arg(when, table));
}

} // namespace tav::test
