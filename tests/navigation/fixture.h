#pragma once

#include "appdir.h"
#include "datamodule.h"
#include "schema.h"
#include "selection.h"
#include "settings.h"
#include "testdirs.h"

#include <QVariant>
#include <memory>

namespace tav::test {

// The test's own py.dat and primary library, reached through the program-wide data module as
// the main window does; settings back at their defaults.
struct Store
{
    TestHome home;

    explicit Store(const LibraryContent &library = LibraryContent())
    {
        const QString key = QStringLiteral("test-key");
        SetPluginDir(QStringLiteral(TAVORIN_BIN_DIR));
        UserOptions = Tuseroptions();
        GeneralVar.ProductCaption = QStringLiteral("Tavorin 7.0");
        GeneralVar.StartupComplete = false;
        StudentInfo = TStudentInfo();
        CreateCommentDatabase(home.file(CommentFileName), key);
        CreateLibraryDatabase(home.file(Tdm::LibraryFileName(1)), key, library);
        auto module = std::make_unique<Tdm>();
        module->DataModuleCreate(home.path(), 1, key);
        SetDm(std::move(module));
    }
    ~Store()
    {
        SetDm(nullptr);
        StudentInfo = TStudentInfo();
    }

    void exec(const QString &sql, const QVariantList &values = {})
    {
        Query &q = dm().Query;
        q.setSql(sql);
        for (const QVariant &v : values)
            q.bind(v);
        q.execute();
    }
    QVariant value(const QString &sql, const QVariantList &values = {})
    {
        Query &q = dm().Query;
        q.setSql(sql);
        for (const QVariant &v : values)
            q.bind(v);
        q.open();
        if (q.recordCount() == 0)
            return {};
        q.first();
        return q.fieldByName(q.fieldNames().value(0)).value();
    }
    void addClass(int id, const QString &name, int year, int term, const QString &teacher)
    {
        exec(QStringLiteral("insert into class(classid,classname,classyear,term,teacher) "
                            "values(?,?,?,?,?)"),
             {id, name, year, term, teacher});
    }
    void addStudent(int classId, int id, const QString &name)
    {
        exec(QStringLiteral("insert into student(id,name,classid) values(?,?,?)"),
             {id, name, classId});
    }
    void addRemark(int classId, int id, const QByteArray &bytes)
    {
        exec(QStringLiteral("insert into remark(id,classid,remark) values(?,?,?)"),
             {id, classId, bytes});
    }
    QByteArray remark(int classId, int id)
    {
        return value(QStringLiteral("select remark from remark where id=? and classid=?"),
                     {id, classId})
            .toByteArray();
    }
    // Makes every statement of one kind on a table fail with the engine's own error.
    void refuse(const QString &when, const QString &table)
    {
        dm().Conn.executeScript(QStringLiteral("create trigger refuse_%1_%2 before %1 on %2 "
                                               "begin select raise(abort, 'refused by test'); "
                                               "end;")
                                    .arg(when, table));
    }
};

} // namespace tav::test
