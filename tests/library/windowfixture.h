#pragma once

#include "datamodule.h"
#include "dialogservice.h"
#include "librarywidgets.h"
#include "scriptedmessagebox.h"
#include "windowstore.h"

#include <QStringList>
#include <QTreeWidget>
#include <QVariantList>
#include <functional>
#include <memory>

namespace tav::test {

// The test's own py.dat and primary library, a message box that answers from a script, and
// the statements tests use on the library file.
struct LibraryFixture
{
    explicit LibraryFixture(const LibraryContent &content = LibraryContent())
        : store(std::make_unique<Store>(content))
    {
    }
    ~LibraryFixture() { DialogService::reset(); }

    Query &run(const QString &sql, const QVariantList &values = {})
    {
        Query &q = library;
        q.setSql(sql);
        for (const QVariant &v : values)
            q.bind(v);
        if (sql.startsWith(QStringLiteral("select")))
            q.open();
        else
            q.execute();
        return q;
    }

    // The first column of every row, as text.
    QStringList column(const QString &sql, const QVariantList &values = {})
    {
        Query &q = run(sql, values);
        QStringList list;
        for (q.first(); !q.eof(); q.next())
            list << q.fieldByName(q.fieldNames().value(0)).asString();
        return list;
    }

    // Every statement of one kind on a library table fails with the engine's own error.
    void refuse(const QString &when, const QString &table)
    {
        store->data().ADOConn.open();
        store->data().ADOConn.executeScript(
            QStringLiteral("create trigger refuse_%1_%2 before %1 on %2 begin "
                           "select raise(abort, 'refused by test'); end;")
                .arg(when, table));
    }

    std::unique_ptr<Store> store;
    // The statements of run(), on the fixture's library.
    Query library{&store->data().ADOConn};
    ScriptedMessageBox boxes;
};

inline QStringList Labels(const QTreeWidget *tree)
{
    QStringList list;
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        list << tree->topLevelItem(i)->text(0);
    return list;
}

// The tone or level each node carries, as digits.
inline QString Kinds(const QTreeWidget *tree)
{
    QString kinds;
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        kinds += QString::number(tree->topLevelItem(i)->data(0, KindRole).toInt());
    return kinds;
}

} // namespace tav::test
