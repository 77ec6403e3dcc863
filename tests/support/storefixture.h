#pragma once

#include "datamodule.h"
#include "testdirs.h"

#include <QByteArray>
#include <QVariant>
#include <QVariantList>
#include <memory>

namespace tav::test {

// The test's own py.dat and its data module, handed to the windows under test as main hands
// its own, with the statements tests use to set up rows and read them back.
class StoreFixture
{
public:
    StoreFixture(const StoreFixture &) = delete;
    StoreFixture &operator=(const StoreFixture &) = delete;
    ~StoreFixture();

    static QString key() { return QStringLiteral("test-key"); }

    Tdm &data() { return *m_data; }
    // For an application context, which shares the module with the fixture.
    std::shared_ptr<Tdm> shared() const { return m_data; }
    // A query of the test's own on py.dat, for the windows that are handed one.
    Query &query() { return m_query; }

    void exec(const QString &sql, const QVariantList &values = {});
    int count(const QString &sql, const QVariantList &values = {});
    // The first column of the first row; null without a row.
    QVariant value(const QString &sql, const QVariantList &values = {});

    void addClass(int id, const QString &name, int year, int term, const QString &teacher);
    void addStudent(int classId, int id, const QString &name);
    void addRemark(int classId, int id, const QByteArray &bytes);
    QByteArray remark(int classId, int id);

    // Makes every statement of one kind on a table fail with the engine's own error.
    void refuse(const QString &when, const QString &table);

    TestHome home;

protected:
    StoreFixture() = default;
    // Creates py.dat in the home and opens the data module there (library 1), once the
    // subclass has put everything else the module reads in place.
    void open();
    // Closes the data module's files; the destructor does it too.
    void close();

private:
    std::shared_ptr<Tdm> m_data = std::make_shared<Tdm>();
    Query m_query{&m_data->Conn};
};

} // namespace tav::test
