/*
 * Tests the store layer: connection strings, encryption of the comment and library databases,
 * Query navigation and errors, transactions, user password hashing and reading, pinyin ordering,
 * student navigation, remark saving and loading, the recovery writer, and parsing of library
 * sources. Most tests build their own Store, which creates a fresh comment database and library
 * file in a test home and then opens the data module on them, so no data is shared between tests.
 * The databases must exist before DataModuleCreate is called. Queries run through the shared
 * Store::query, so each count or exec replaces whatever result set it held.
 */
#include "collation.h"
#include "connection.h"
#include "datamodule.h"
#include "librarysource.h"
#include "records.h"
#include "recoverystore.h"
#include "recoverywriter.h"
#include "schema.h"
#include "scriptedmessagebox.h"
#include "testdirs.h"
#include "transaction.h"
#include "userpassword.h"

#include <QBuffer>
#include <QFile>
#include <QRandomGenerator>
#include <QSemaphore>
#include <QTest>
#include <QThread>
#include <thread>

using namespace tav;

namespace {
// Every database here is created and opened with this key; the "wrongkey" case makes a file with
// another key so the mismatch can be seen.
const QString Key = QStringLiteral("test-key");
// Returns an empty array when the file cannot be opened, so a missing file and an empty one read
// the same; callers that care also check QFile::exists.
QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Truncates before writing; if open fails, QVERIFY records the failure and returns from this
// helper only, not from the calling test.
void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// A data module on the test's own py.dat and primary library.
struct Store
{
    // Declared first, so it is constructed before dm and destroyed after it; the data module never
    // outlives its directory.
    test::TestHome home;
    Tdm dm;
    // Members are initialised in declaration order, so dm.Conn exists when this query is bound to
    // it.
    Query query{&dm.Conn};
    // Both files must exist before DataModuleCreate; pykType chooses the library file name through
    // Tdm::LibraryFileName and is also passed to the module.
    Store(int pykType = 1)
    {
        CreateCommentDatabase(home.file(CommentFileName), Key);
        CreateLibraryDatabase(home.file(Tdm::LibraryFileName(pykType)), Key);
        dm.DataModuleCreate(home.path(), pykType, Key);
    }
    // Values are bound in order, one per '?'; a DbError from the engine reaches the caller, which
    // is what QVERIFY_THROWS_EXCEPTION checks on exec.
    void exec(const QString &sql, const QVariantList &values = {})
    {
        query.setSql(sql);
        for (const QVariant &v : values) {
            query.bind(v);
        }
        query.execute();
    }
    // Takes the class first and the student number second, unlike the column order
    // id,name,classid.
    void addStudent(int classId, int id, const QString &name)
    {
        exec(QStringLiteral("insert into student(id,name,classid) values(?,?,?)"),
             {id, name, classId});
    }
    // Reuses the shared query, so any result set a test was walking through is replaced by this
    // count.
    int count(const QString &sql, const QVariantList &values = {})
    {
        query.setSql(sql);
        for (const QVariant &v : values) {
            query.bind(v);
        }
        query.open();
        return query.recordCount();
    }
};
} // namespace

class TestStore : public QObject
{
    Q_OBJECT

private slots:
    void connectionStrings_data();
    void connectionStrings();
    void connectionStringParsesBack();
    void fileIsEncrypted();
    void connectionStringFixedWhileOpen();
    void queryNavigationAndFields();
    void queryErrorsCarryEngineMessage();
    void makeTableAndBulkCopy();
    void readUserPassword();
    void brokenCommentFileIsNeverTouched_data();
    void brokenCommentFileIsNeverTouched();
    void userPasswordHash();
    void pinyinOrder();
    void navigationByName();
    void navigationByNumber();
    void navigationAfterOnlyStudentDeleted();
    void saveRemarkInsertsOnceThenUpdates();
    void transactionCommitsOrRollsBack();
    void transactionWaitsForAnotherWriter();
    void recoveryCopyGoesWithASaveDuringItsWrite();
    void deleteStudentRecords();
    void maxIds();
    void studentNumberUniqueInClass();
    void apostrophesStoredExactly();
    void libraryFileAndPykType();
    void classLabelsAndSelection();
    void librarySources();
};

// The expected tail puts the read-only mode before the password part; an empty password adds
// nothing at all, and a missing file gets the same mode as a read-only one.
void TestStore::connectionStrings_data()
{
    QTest::addColumn<QString>("file");  // created writable unless "missing" or "readonly"
    QTest::addColumn<QString>("state"); // writable, readonly, missing
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("tail"); // what follows "Data Source=<path>"

    const QString pw = QStringLiteral(";Persist Security Info=False;Jet OLEDB:Database Password=");
    const QString ro = QStringLiteral(";Mode=Read|Share Deny Read|Share Deny Write");
    QTest::newRow("writable with password") << "py.dat"
                                            << "writable"
                                            << "kestrapin" << pw + "kestrapin";
    QTest::newRow("empty password ends at path") << "py.dat"
                                                 << "writable"
                                                 << ""
                                                 << "";
    QTest::newRow("read-only file") << "py.dat"
                                    << "readonly"
                                    << "k" << ro + pw + "k";
    QTest::newRow("read-only, no password") << "py.dat"
                                            << "readonly"
                                            << "" << ro;
    QTest::newRow("missing file counts as read-only") << "none.dat"
                                                      << "missing"
                                                      << "" << ro;
    QTest::newRow("chinese name, odd password") << "初中.dat"
                                                << "writable"
                                                << "a;b=c'd" << pw + "a;b=c'd";
}

void TestStore::connectionStrings()
{
    QFETCH(QString, file);
    QFETCH(QString, state);
    QFETCH(QString, password);
    QFETCH(QString, tail);
    test::TestHome home;
    const QString path = home.file(file);
    // A single byte is enough, because the expected string depends only on whether the file exists
    // and can be written.
    if (state != "missing") {
        home.write(file, "x");
    }
    if (state == "readonly") {
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadGroup);
    }
    QCOMPARE(BuildConnectionString(path, password),
             "Provider=SQLCipher;Data Source=" + path + tail);
}

void TestStore::connectionStringParsesBack()
{
    // Each case is {data source, password, read-only as "0" or "1"}; the second password contains
    // the read-only mode text and the third contains ';' and '=', so the round trip must not read
    // them as settings.
    const QString cases[][3] = {
        {"/a b/py.dat", "", "0"},
        {"/x/初中.dat", "k;Mode=Read|Share Deny Read|Share Deny Write", "1"},
        {"/x/y.dat", "p=q;r", "0"}};
    for (const auto &c : cases) {
        // Built positionally as provider, data source, read-only flag, password.
        const ConnectionParams in{ProviderName, c[0], c[2] == "1", c[1]};
        const ConnectionParams out = ParseConnectionString(ComposeConnectionString(in));
        QCOMPARE(out.provider, ProviderName);
        QCOMPARE(out.dataSource, in.dataSource);
        QCOMPARE(out.readOnly, in.readOnly);
        QCOMPARE(out.password, in.password);
    }
}

void TestStore::fileIsEncrypted()
{
    Store s;
    const QByteArray bytes = fileBytes(s.home.file(CommentFileName));
    // A plain SQLite file starts with this header, so its absence from both the comment file and
    // the library file, together with the hidden table name, shows the pages are encrypted.
    QVERIFY(bytes.size() >= 4096);
    QVERIFY(!bytes.startsWith("SQLite format 3"));
    QVERIFY(!fileBytes(s.home.file("小学.dat")).startsWith("SQLite format 3"));
    // The schema's own words never appear in clear.
    QVERIFY(!bytes.contains("userpassword"));

    // The right key reads every table; no key reads nothing.
    QCOMPARE(s.count("select * from class"), 0);
    // A freshly created comment database has no classes and exactly one users row;
    // readUserPassword relies on that row.
    QCOMPARE(s.count("select * from users"), 1);
    Connection plain;
    // The same file with an empty password must fail to open with DbError rather than look like an
    // empty database.
    plain.setConnectionString(BuildConnectionString(s.home.file(CommentFileName), QString()));
    QVERIFY_THROWS_EXCEPTION(DbError, plain.open());
}

void TestStore::connectionStringFixedWhileOpen()
{
    Store s;
    s.dm.Conn.open();
    QVERIFY(s.dm.Conn.connected());
    // The connection string can only change while closed; setConnected(false) is the way to close
    // first.
    QVERIFY_THROWS_EXCEPTION(DbError, s.dm.Conn.setConnectionString("Provider=x;Data Source=y"));
    s.dm.Conn.setConnected(false);
    QVERIFY(!s.dm.Conn.connected());
    // A query opens its closed connection.
    QCOMPARE(s.count("select * from users"), 1);
    QVERIFY(s.dm.Conn.connected());
}

void TestStore::queryNavigationAndFields()
{
    Store s;
    s.exec("insert into class(classid,classname,classyear,term,teacher) values(?,?,?,?,?)",
           {7, "三(2)班", 2005, 1, "王老师"});
    for (int id = 1; id <= 3; ++id) {
        s.addStudent(7, id, QString("学生%1").arg(id));
    }
    Query &q = s.query;
    q.setSql("select * from student where classid=? order by id");
    q.bind(7);
    q.open();
    QCOMPARE(q.recordCount(), 3);
    QVERIFY(!q.eof());
    QCOMPARE(q.fieldByName("ID").asInteger(), 1); // names are found without case
    // next() past the last row sets eof, and fieldByName then throws rather than giving the last
    // row's value.
    q.last();
    QCOMPARE(q.fieldByName("name").asString(), QString("学生3"));
    q.next();
    QVERIFY(q.eof());
    QVERIFY_THROWS_EXCEPTION(DbError, q.fieldByName("id"));
    q.first();
    QCOMPARE(q.fieldByName("id").asInteger(), 1);

    // A join over a comma list of tables with aliases; its result cannot be edited.
    q.setSql("select * from class a,student b where a.classid=b.classid and a.classid=?");
    q.bind(7);
    q.open();
    QCOMPARE(q.recordCount(), 3);
    QCOMPARE(q.fieldByName("teacher").asString(), QString("王老师"));
    QVERIFY_THROWS_EXCEPTION(DbError, q.edit());

    // Several sort keys with DESC, and the stored date-time text.
    s.exec("insert into class(classid,classname,classyear,term,teacher) values(?,?,?,?,?)",
           {8, "x", 2006, 2, ""});
    s.exec("insert into class(classid,classname,classyear,term,teacher) values(?,?,?,?,?)",
           {9, "y", 2006, 1, ""});
    // classyear desc puts 2006 first; within it term ascending puts 9 (term 1) before 8 (term 2);
    // 7 from 2005 comes last.
    q.setSql("select * from class order by classyear desc,term");
    q.open();
    QList<int> order;
    for (q.first(); !q.eof(); q.next()) {
        order << q.fieldByName("classid").asInteger();
    }
    QCOMPARE(order, (QList<int>{9, 8, 7}));

    // remark_example lives in the library file, so a separate connection uses the library
    // connection's string.
    Connection lib;
    lib.setConnectionString(s.dm.ADOConn.connectionString());
    Query lq(&lib);
    const QDateTime when(QDate(2006, 3, 1), QTime(8, 5, 9));
    lq.setSql("insert into remark_example(exampleid,lx,remark,rq) values(?,?,?,?)");
    // bind returns the query, so calls chain; the four values fill the four placeholders in order.
    lq.bind(1).bind(0).bind("").bind(when);
    lq.execute();
    lq.setSql("select * from remark_example");
    lq.open();
    // The date-time comes back as zero-padded text with slashes, while asDateTime restores the
    // same value; asInteger on the empty remark text throws.
    QCOMPARE(lq.fieldByName("rq").asString(), QString("2006/03/01 08:05:09"));
    QCOMPARE(lq.fieldByName("rq").asDateTime(), when);
    QVERIFY_THROWS_EXCEPTION(DbError, lq.fieldByName("remark").asInteger());
}

void TestStore::queryErrorsCarryEngineMessage()
{
    Store s;
    Query &q = s.query;
    q.setSql("select * from no_such_table");
    try {
        q.open();
        QFAIL("a missing table must raise");
    } catch (const DbError &e) {
        QVERIFY2(e.message().contains("no_such_table"), qPrintable(e.message()));
    }
    // Values must match the statement's placeholders.
    q.setSql("select * from student where classid=?");
    // One placeholder with no bound value is an error, not a null comparison.
    QVERIFY_THROWS_EXCEPTION(DbError, q.open());
    q.setSql("delete from student; drop table student");
    // Two statements in one text are refused as a whole.
    QVERIFY_THROWS_EXCEPTION(DbError, q.execute());
    QCOMPARE(s.count("select * from student"), 0); // table still there
}

void TestStore::makeTableAndBulkCopy()
{
    Store s;
    s.addStudent(1, 1, "甲");
    s.addStudent(1, 2, "乙");
    s.addStudent(2, 1, "丙");
    // Only student 2 of class 1 gets a remark, so only that remark is copied to class 3.
    s.exec("insert into remark(id,classid,remark) values(?,?,?)", {2, 1, QByteArray("r2")});
    // The make-table form copies class 1's two students into temp_student; moving them to class 3
    // and inserting them back duplicates them under the new class.
    s.exec("select * into temp_student from student where classid=?", {1});
    s.exec("update temp_student set classid=?", {3});
    s.exec("insert into student select * from temp_student");
    s.exec("select * into temp_remark from remark where classid=?", {1});
    s.exec("update temp_remark set classid=?", {3});
    s.exec("insert into remark select * from temp_remark");
    // Copying the same students twice breaks the number uniqueness of the class.
    QVERIFY_THROWS_EXCEPTION(DbError, s.exec("insert into student select * from temp_student"));
    s.exec("drop table temp_student");
    QCOMPARE(s.count("select * from student where classid=?", {3}), 2);
    QBuffer out;
    // Arguments are student then class: the copied remark of student 2 in class 3.
    LoadRemark(s.query, out, 2, 3);
    QCOMPARE(out.data(), QByteArray("r2"));
    // This delete form removes only class 3's copy, leaving class 1's original remark as the one
    // row left.
    s.exec("delete * from remark where classid=?", {3});
    QCOMPARE(s.count("select * from remark where classid=?", {3}), 0);
    QCOMPARE(s.count("select * from remark"), 1);
    // An insert with a select is no make-table query.
    QCOMPARE(TranslateStatement("insert into remark select * from temp_remark"),
             QString("insert into remark select * from temp_remark"));
}

void TestStore::readUserPassword()
{
    Store s;
    // The store only reads: what is wrong is for the window to say.
    test::ScriptedMessageBox boxes;

    // A row with no password: empty.
    TUserPasswordRead read = ReadStoredUserPassword(s.query);
    // The users row of a fresh database has no password: it is readable and found, and the
    // password is a null text.
    QVERIFY(read.readable);
    QVERIFY(read.userFound);
    QCOMPARE(read.password, QString());

    // A row with a password: its stored (hashed) form.
    QCOMPARE(WriteUserPassword(s.query, "Geheim'1"), 1);
    QVERIFY(CheckUserPassword("Geheim'1", ReadStoredUserPassword(s.query).password));

    // A store that is locked by another writer cannot be read: busy, not an empty text.
    {
        Connection other;
        other.setConnectionString(s.dm.Conn.connectionString());
        // The exclusive lock on the other connection, with no wait on either side, makes the read
        // fail at once instead of blocking.
        other.executeScript(QStringLiteral("PRAGMA busy_timeout=0; BEGIN EXCLUSIVE;"));
        s.dm.Conn.executeScript(QStringLiteral("PRAGMA busy_timeout=0;"));
        read = ReadStoredUserPassword(s.query);
        QVERIFY(!read.readable);
        QVERIFY(read.busy);
        QVERIFY(read.password.isEmpty());
        QVERIFY2(read.error.contains("locked"), qPrintable(read.error));
        // Releasing the lock and restoring a 2000 ms wait puts the connection back the way later
        // statements expect.
        other.executeScript(QStringLiteral("ROLLBACK;"));
        s.dm.Conn.executeScript(QStringLiteral("PRAGMA busy_timeout=2000;"));
    }

    // No row for user 0.
    s.exec("delete from users");
    read = ReadStoredUserPassword(s.query);
    QVERIFY(read.readable);
    QVERIFY(!read.userFound);
    QCOMPARE(read.password, QString());

    // No users table: the engine's text, and not busy.
    s.exec("drop table users");
    read = ReadStoredUserPassword(s.query);
    QVERIFY(!read.readable);
    QVERIFY(!read.busy);
    QVERIFY2(read.error.startsWith("no such table: users"), qPrintable(read.error));
    // No message box appeared in any of these cases: reporting is left to the caller.
    QCOMPARE(boxes.count(), 0);
}

// Each row is a different way the comment file can be unusable; a row with no setup, "missing",
// leaves no file at all.
void TestStore::brokenCommentFileIsNeverTouched_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("missing") << "missing";
    QTest::newRow("empty") << "empty";
    QTest::newRow("garbage") << "garbage";
    QTest::newRow("truncated") << "truncated";
    QTest::newRow("wrong key") << "wrongkey";
    QTest::newRow("plain sqlite header") << "plainheader";
}

void TestStore::brokenCommentFileIsNeverTouched()
{
    QFETCH(QString, kind);
    test::TestHome home;
    const QString path = home.file(CommentFileName);
    if (kind == "empty") {
        writeBytes(path, QByteArray());
    } else if (kind == "garbage") {
        // 64 KiB of bytes from the fixed seed 42, so every run writes the same garbage.
        QByteArray junk(64 * 1024, '\0');
        QRandomGenerator gen(42);
        for (char &c : junk) {
            c = char(gen.bounded(256));
        }
        writeBytes(path, junk);
    } else if (kind == "truncated" || kind == "wrongkey") {
        // "wrongkey" is a valid database made with another key; "truncated" is a valid one cut
        // down to its first 1000 bytes.
        CreateCommentDatabase(path, kind == "wrongkey" ? QString("other") : Key);
        if (kind == "truncated") {
            writeBytes(path, fileBytes(path).left(1000));
        }
    } else if (kind == "plainheader") {
        // The 16-byte header including its NUL plus 4080 filler bytes gives 4096 bytes that look
        // plain but hold no valid page.
        writeBytes(path, QByteArray("SQLite format 3\0", 16) + QByteArray(4080, '\x7f'));
    }
    // Existence and exact bytes are kept so the end can prove that opening, reading and a failed
    // insert neither created, changed nor journalled the file.
    const bool existed = QFile::exists(path);
    const QByteArray before = fileBytes(path);

    Tdm dm;
    Query query(&dm.Conn);
    // Opening the module on a broken file does not throw; the failure only shows when the password
    // is read.
    dm.DataModuleCreate(home.path(), 1, Key);
    test::ScriptedMessageBox boxes;
    const TUserPasswordRead read = ReadStoredUserPassword(query);
    QVERIFY(!read.readable);
    QVERIFY(!read.busy);
    QVERIFY(!read.error.isEmpty()); // the engine's own text
    // The error text must never echo the key.
    QVERIFY(!read.error.contains(Key));
    QCOMPARE(boxes.count(), 0);

    // Writing does not slip through either.
    query.setSql("insert into users(userid,userpassword) values(1,'')");
    QVERIFY_THROWS_EXCEPTION(DbError, query.execute());
    // The connection is closed before the file is compared, so the check sees the file as the
    // engine leaves it.
    dm.Conn.close();

    QCOMPARE(QFile::exists(path), existed);
    QCOMPARE(fileBytes(path), before);
    // The rollback journal would sit beside the file under this name; none may be left.
    QVERIFY(!QFile::exists(path + "-journal"));
}

void TestStore::userPasswordHash()
{
    // An empty password hashes to an empty text, which the table below accepts only for an empty
    // typed text.
    QCOMPARE(HashUserPassword(QString()), QString());
    const QString a = HashUserPassword("密码Abc");
    const QString b = HashUserPassword("密码Abc");
    QVERIFY(a.startsWith("$argon2id$"));
    // Two hashes of one text differ, so checks always go through CheckUserPassword.
    QVERIFY(a != b); // salted
    QVERIFY(!a.contains("密码Abc"));

    struct Case
    {
        QString typed;
        QString stored;
        bool accepted;
    };
    // Each case gives typed text, stored value and expected result; a trailing space, different
    // case, a hash cut by three characters and a plain stored text are all refused.
    const Case cases[] = {
        {"密码Abc", a, true},
        {"密码abc", a, false}, // case counts
        {"密码Abc ", a, false},
        {"", a, false},
        {"", "", true},
        {"x", "", false},              // empty stored: only the empty text
        {"密码Abc", "密码Abc", false}, // plain text is never a hash
        {"密码Abc", a.left(a.size() - 3), false},
    };
    for (const Case &c : cases) {
        QVERIFY2(CheckUserPassword(c.typed, c.stored) == c.accepted, qPrintable(c.typed));
    }
}

void TestStore::pinyinOrder()
{
    // ComparePinyin works on UTF-8 bytes with explicit byte lengths, so both texts are converted
    // first and their sizes passed.
    auto cmp = [](const QString &a, const QString &b) {
        const QByteArray x = a.toUtf8(), y = b.toUtf8();
        return ComparePinyin(x.constData(), int(x.size()), y.constData(), int(y.size()));
    };
    // The characters order by reading: 阿, 白, 陈, 张; a longer text starting with 张 still sorts after
    // 阿.
    QVERIFY(cmp("阿", "白") < 0);
    QVERIFY(cmp("白", "陈") < 0);
    QVERIFY(cmp("陈", "张") < 0);
    QVERIFY(cmp("张三", "阿") > 0);
    QCOMPARE(cmp("张三", "张三"), 0);
    // Only identical texts are equal, so = and <> stay exact.
    QVERIFY(cmp("a", "A") != 0);
    QVERIFY(cmp("张三", "张三 ") != 0);
}

void TestStore::navigationByName()
{
    Store s;
    // Stored out of order; 陈 twice; another class with names in between.
    s.addStudent(1, 1, "张三");
    s.addStudent(1, 2, "阿明");
    s.addStudent(1, 3, "陈红");
    s.addStudent(1, 4, "白雪");
    s.addStudent(1, 5, "陈红");
    s.addStudent(2, 6, "陈冬");

    Query &q = s.query;
    // The name order follows pinyin, and id breaks ties, so the two 陈红 come as 3 then 5.
    q.setSql("select * from student where classid=? order by name,id");
    q.bind(1);
    q.open();
    QStringList names;
    for (q.first(); !q.eof(); q.next()) {
        names << q.fieldByName("name").asString();
    }
    QCOMPARE(names, (QStringList{"阿明", "白雪", "陈红", "陈红", "张三"}));

    struct Step
    {
        bool next;
        int fromId;
        QString fromName;
        bool found;
        int id;
        QString name;
    };
    // Each step is {next?, from id, from name, found, expected id, expected name}; walking off
    // either end gives false and leaves the "-" name and id 0 untouched. Starting from the absent
    // name 陈 (id 9), next finds the first 陈红, since 陈 sorts before 陈红.
    const Step steps[] = {
        {true, 2, "阿明", true, 4, "白雪"},
        {true, 4, "白雪", true, 3, "陈红"},
        {true, 3, "陈红", true, 5, "陈红"},
        {false, 5, "陈红", true, 3, "陈红"},
        {false, 3, "陈红", true, 5, "陈红"}, // equal names are neighbours both ways
        {true, 1, "张三", false, 0, "-"},
        {false, 2, "阿明", false, 0, "-"},
        {false, 1, "张三", true, 5, "陈红"},
        {true, 9, "陈", true, 3, "陈红"}, // a deleted student between others
    };
    for (const Step &st : steps) {
        TStudentInfo info;
        info.ClassId = 1;
        info.StudentId = st.fromId;
        info.StudentName = st.fromName;
        qint32 id = 0;
        QString name = "-";
        // The fourth argument 0 selects name order; navigationByNumber passes 1 for number order.
        const bool found = st.next ? FindNextStudent(q, id, name, 0, info)
                                   : FindPreviousStudent(q, id, name, 0, info);
        const QByteArray where =
            QString("%1 from %2").arg(st.next ? "next" : "prev").arg(st.fromId).toUtf8();
        QVERIFY2(found == st.found, where.constData());
        QVERIFY2(id == st.id, where.constData());
        QVERIFY2(name == st.name, where.constData());
    }
}

void TestStore::navigationByNumber()
{
    Store s;
    s.addStudent(1, 2, "乙");
    s.addStudent(1, 3, "丙");
    s.addStudent(1, 7, "甲");
    s.addStudent(2, 4, "丁");
    TStudentInfo info;
    info.ClassId = 1;
    // Student 5 is not in class 1; previous is the largest number below it (3), next the smallest
    // above it (7); class 2's student 4 is never seen, and the name is not used.
    info.StudentId = 5;
    info.StudentName = "甲"; // ignored in number order
    qint32 id = 0;
    QString name;
    QVERIFY(FindPreviousStudent(s.query, id, name, 1, info));
    QCOMPARE(id, 3);
    QCOMPARE(name, QString("丙"));
    // Still searches from info.StudentId 5, not from the 3 just returned.
    QVERIFY(FindNextStudent(s.query, id, name, 1, info));
    QCOMPARE(id, 7);
    info.StudentId = 7;
    QVERIFY(!FindNextStudent(s.query, id, name, 1, info));
    // When nothing is found the earlier output 7 stays.
    QCOMPARE(id, 7);
    info.StudentId = 2;
    QVERIFY(!FindPreviousStudent(s.query, id, name, 1, info));
}

void TestStore::navigationAfterOnlyStudentDeleted()
{
    Store s;
    s.addStudent(1, 1, "王五");
    // Called inside an explicit transaction; elsewhere a Transaction object wraps the same call.
    s.dm.Conn.beginTrans();
    DeleteStudentRecords(s.query, 1, 1);
    s.dm.Conn.commitTrans();
    TStudentInfo info;
    info.ClassId = 1;
    info.StudentId = 1;
    info.StudentName = "王五";
    qint32 id = 42;
    QString name = "unchanged";
    // With the only student gone, both directions find nothing and the outputs keep 42 and
    // "unchanged".
    QVERIFY(!FindNextStudent(s.query, id, name, 0, info));
    QVERIFY(!FindPreviousStudent(s.query, id, name, 0, info));
    QCOMPARE(id, 42);
    QCOMPARE(name, QString("unchanged"));
}

void TestStore::saveRemarkInsertsOnceThenUpdates()
{
    Store s;
    // Student 7 of class 3: an id swapped with the other lands somewhere else.
    QBuffer empty;
    // A remark that does not exist loads as an empty buffer.
    LoadRemark(s.query, empty, 7, 3);
    QCOMPARE(empty.size(), 0);

    const QByteArray first = "{\\rtf1 \\'d5\\'c5 first}\r\n";
    QBuffer in(const_cast<QByteArray *>(&first));
    in.open(QIODevice::ReadOnly);
    {
        // Commit must happen inside the scope; leaving it uncommitted rolls back, as
        // transactionCommitsOrRollsBack shows.
        Transaction transaction(s.dm.Conn);
        SaveRemark(s.query, in, 7, 3);
        transaction.commit();
    }
    QCOMPARE(s.count("select * from remark where id=? and classid=?", {7, 3}), 1);

    QByteArray second(2048, 'x');
    second[0] = '\0'; // every byte travels
    QBuffer in2(&second);
    in2.open(QIODevice::ReadOnly);
    in2.seek(100); // the whole stream counts, wherever it stands
    {
        Transaction transaction(s.dm.Conn);
        SaveRemark(s.query, in2, 7, 3);
        transaction.commit();
    }
    // The second save replaces the same row instead of adding one.
    QCOMPARE(s.count("select * from remark"), 1);

    // Another connection (a restart) reads the committed comment back.
    Tdm other;
    other.DataModuleCreate(s.home.path(), 1, Key);
    Query again(&other.Conn);
    QBuffer out;
    out.open(QIODevice::ReadWrite);
    // LoadRemark replaces everything already in the buffer and leaves its position at 0.
    out.write("old content that must go");
    LoadRemark(again, out, 7, 3);
    QCOMPARE(out.pos(), 0);
    QCOMPARE(out.data(), second);
    LoadRemark(again, out, 3, 7); // the ids the other way round: nobody's comment
    QCOMPARE(out.size(), 0);
    LoadRemark(again, out, 2, 3); // another student: empty
    QCOMPARE(out.size(), 0);
}

void TestStore::transactionCommitsOrRollsBack()
{
    Store s;
    // The same buffer serves both saves below without being rewound, since SaveRemark reads the
    // whole stream wherever it stands.
    QByteArray text = "draft";
    QBuffer in(&text);
    in.open(QIODevice::ReadOnly);
    {
        Transaction transaction(s.dm.Conn);
        SaveRemark(s.query, in, 3, 4);
        QVERIFY(s.dm.Conn.inTransaction());
        // Another begun inside it is a mistake of the program, not a reason to drop the work.
        QVERIFY_THROWS_EXCEPTION(std::logic_error, Transaction(s.dm.Conn));
        QVERIFY(s.dm.Conn.inTransaction());
        // Inside the uncommitted transaction the same connection sees its own row.
        QCOMPARE(s.count("select * from remark"), 1);
    } // not committed: rolled back
    QVERIFY(!s.dm.Conn.inTransaction());
    QCOMPARE(s.count("select * from remark"), 0);

    {
        Transaction transaction(s.dm.Conn);
        SaveRemark(s.query, in, 3, 4);
        transaction.commit();
        // A second commit is a logic_error, like a nested Transaction.
        QVERIFY_THROWS_EXCEPTION(std::logic_error, transaction.commit());
    }
    QVERIFY(!s.dm.Conn.inTransaction());
    QCOMPARE(s.count("select * from remark"), 1);

    // A statement that fails inside leaves nothing of the work behind.
    try {
        Transaction transaction(s.dm.Conn);
        s.exec("delete from remark");
        // The DbError unwinds through the Transaction destructor, which rolls back the delete, so
        // the one remark survives.
        s.exec("insert into no_such_table values(1)");
        transaction.commit();
        QFAIL("the statement should have failed");
    } catch (const DbError &) {
    }
    QVERIFY(!s.dm.Conn.inTransaction());
    QCOMPARE(s.count("select * from remark"), 1);
}

void TestStore::transactionWaitsForAnotherWriter()
{
    // The recovery copies are written on a connection of their own; a save that reads before
    // it writes must wait for such a write instead of failing at once.
    Store s;
    s.addStudent(1, 1, QStringLiteral("甲"));
    // locked is released once the writer holds its write inside an open transaction; done is
    // released after it commits.
    QSemaphore locked;
    QSemaphore done;
    std::thread writer([&] {
        Connection other;
        other.setConnectionString(s.dm.Conn.connectionString());
        Transaction transaction(other);
        Query query(&other);
        query.setSql(QStringLiteral("insert into remark(id,classid,remark) values(?,?,?)"));
        query.bind(9).bind(9).bind(QByteArray("other"));
        query.execute();
        locked.release();
        // Holding the lock 400 ms forces the main thread's transaction to wait for it rather than
        // fail.
        QThread::msleep(400);
        transaction.commit();
        done.release();
    });
    locked.acquire();
    QString failure;
    try {
        Transaction transaction(s.dm.Conn);
        // This read comes before SaveRemark's write, the case in which the save must wait.
        QCOMPARE(s.count("select id from student where id=? and classid=?", {1, 1}), 1);
        QByteArray text = "mine";
        QBuffer in(&text);
        in.open(QIODevice::ReadOnly);
        SaveRemark(s.query, in, 1, 1);
        transaction.commit();
    } catch (const DbError &e) {
        failure = e.message();
    }
    writer.join();
    QCOMPARE(failure, QString());
    // Succeeds because the writer released done before join returned.
    QVERIFY(done.tryAcquire());
    // Both rows exist: the writer's 9/9 and this save's 1/1.
    QCOMPARE(s.count("select * from remark"), 2);
}

// A save's own transaction takes the recovery row with it; a write still on its way to the
// file then lands after the save, and must go again, or the next start offers a stale copy.
void TestStore::recoveryCopyGoesWithASaveDuringItsWrite()
{
    Store s;
    // The draft table must exist before the writer uses it.
    RecoveryStore(s.dm.Conn).EnsureTable();
    // The first function supplies the connection and the second the unsaved content, here always
    // "unsaved".
    RecoveryWriter writer([&s] { return &s.dm.Conn; },
                          [] { return std::optional<QByteArray>(QByteArray("unsaved")); });
    const QString rows = QStringLiteral("select * from draft where classid=? and id=?");

    // Without a save the write lands and stays.
    writer.Changed(3, 8);
    writer.WriteNow();
    writer.Settle();
    // After Settle the row is counted, so the write has reached the table.
    QCOMPARE(s.count(rows, {3, 8}), 1);
    QVERIFY(writer.hasRow());

    // Change, write now, save before the write is known to be done, settle: no row.
    writer.Changed(3, 7);
    writer.WriteNow();
    // Saved comes after WriteNow but before Settle, so the write may still be on its way when the
    // save happens.
    writer.Saved();
    writer.Settle();
    QCOMPARE(s.count(rows, {3, 7}), 0);
    QVERIFY(!writer.hasRow());
    QVERIFY(!writer.pending());
    QCOMPARE(s.count(rows, {3, 8}), 1); // the other student's copy was never given up
}

void TestStore::deleteStudentRecords()
{
    Store s;
    s.addStudent(1, 1, "甲");
    s.addStudent(2, 1, "甲"); // the same number in another class
    for (int cls : {1, 2}) {
        s.exec("insert into remark(id,classid,remark) values(?,?,?)", {1, cls, QByteArray("r")});
    }
    {
        Transaction transaction(s.dm.Conn);
        // Removes the student and remark of class 1 only; the same number in class 2 keeps both.
        DeleteStudentRecords(s.query, 1, 1);
        transaction.commit();
    }
    QCOMPARE(s.count("select * from student where classid=?", {1}), 0);
    QCOMPARE(s.count("select * from remark where classid=?", {1}), 0);
    QCOMPARE(s.count("select * from student where classid=?", {2}), 1);
    QCOMPARE(s.count("select * from remark where classid=?", {2}), 1);
}

void TestStore::maxIds()
{
    Store s;
    // An empty store gives 0 for both maxima.
    QCOMPARE(MaxClassId(s.query), 0);
    QCOMPARE(MaxStudentId(s.query, 1), 0);
    s.exec("insert into class(classid,classname,classyear,term,teacher) values(?,?,?,?,?)",
           {12, "c", 2005, 1, "t"});
    s.addStudent(12, 3, "a");
    s.addStudent(12, 30, "b");
    s.addStudent(13, 99, "c");
    QCOMPARE(MaxClassId(s.query), 12);
    // Only class 12's students count: 30, not class 13's 99; a class with no students gives 0.
    QCOMPARE(MaxStudentId(s.query, 12), 30);
    QCOMPARE(MaxStudentId(s.query, 1), 0);
}

void TestStore::studentNumberUniqueInClass()
{
    Store s;
    s.addStudent(1, 5, "甲");
    s.addStudent(2, 5, "甲");
    // Number 5 is taken in class 1, so the insert throws; the same number in class 2 was allowed,
    // leaving two rows.
    QVERIFY_THROWS_EXCEPTION(DbError, s.addStudent(1, 5, "乙"));
    QCOMPARE(s.count("select * from student"), 2);
}

void TestStore::apostrophesStoredExactly()
{
    Store s;
    // Quotes, a SQL comment marker, a semicolon and a double quote, all stored and matched exactly
    // through binding.
    const QString name = "O'Brien' -- ;\"";
    s.exec("insert into class(classid,classname,classyear,term,teacher) values(?,?,?,?,?)",
           {1, "初一'1'班", 2005, 1, "D'Arcy"});
    s.addStudent(1, 1, name);
    s.addStudent(1, 2, "O'Brien");
    QCOMPARE(s.count("select * from student where name=?", {name}), 1);
    TStudentInfo info;
    info.ClassId = 1;
    info.StudentId = 2;
    info.StudentName = "O'Brien";
    qint32 id = 0;
    QString found;
    // In name order the next student after "O'Brien" is the longer name, returned in full.
    QVERIFY(FindNextStudent(s.query, id, found, 0, info));
    QCOMPARE(found, name);
    s.query.setSql("select * from class");
    s.query.open();
    QCOMPARE(s.query.fieldByName("teacher").asString(), QString("D'Arcy"));

    WriteUserPassword(s.query, "it's");
    QVERIFY(CheckUserPassword("it's", ReadStoredUserPassword(s.query).password));
}

void TestStore::libraryFileAndPykType()
{
    test::TestHome home;
    LibraryContent content;
    // The second sentence is the one with fl 7 and lx 2 checked below; the example's CRLF must
    // survive storage.
    content.sentences = {{0, 0, 1, "学习认真。"}, {7, 2, 1, "上课爱讲话。"}};
    content.examples = {{1, 2, "第一行\r\n第二行", QDateTime(QDate(2006, 3, 1), QTime(9, 0))}};
    CreateCommentDatabase(home.file(CommentFileName), Key);
    CreateLibraryDatabase(home.file("初中.dat"), Key, content);
    // Creating either kind of database over an existing file throws.
    QVERIFY_THROWS_EXCEPTION(DbError, CreateLibraryDatabase(home.file("初中.dat"), Key));
    QVERIFY_THROWS_EXCEPTION(DbError, CreateCommentDatabase(home.file(CommentFileName), Key));

    Tdm dm;
    // Both queries are bound before the module opens its connections.
    Query library(&dm.ADOConn);
    Query query(&dm.Conn);
    dm.DataModuleCreate(home.path(), 2, Key);
    // pykType 2 puts the library connection on 初中.dat.
    QVERIFY(dm.ADOConn.connectionString().contains("Data Source=" + home.file("初中.dat")));
    library.setSql("select * from remark_type order by fl");
    library.open();
    QStringList names;
    for (; !library.eof(); library.next()) {
        names << library.fieldByName("name").asString();
    }
    // These nine categories are not in content, so they come from the creation of the library file
    // itself.
    QCOMPARE(names, (QStringList{"总体印象", "上课", "作业", "学习", "班务", "交际", "特长",
                                 "存在问题", "希望"}));
    library.setSql("select * from remark_library where fl=?");
    library.bind(7);
    library.open();
    QCOMPARE(library.recordCount(), 1);
    QCOMPARE(library.fieldByName("lx").asInteger(), 2);
    library.setSql("select * from remark_example");
    library.open();
    QCOMPARE(library.fieldByName("remark").asString(), QString("第一行\r\n第二行"));
    // The other connection still reaches py.dat.
    QVERIFY(ReadStoredUserPassword(query).readable);
    QVERIFY(dm.Conn.connectionString().contains("Data Source=" + home.file("py.dat")));
    // Only the finished files remain in the directory.
    QCOMPARE(QDir(home.path()).entryList({"*.tmp*"}, QDir::Files), QStringList());
}

void TestStore::classLabelsAndSelection()
{
    // Built as id, name, year, term, teacher; the label shows year, term word and name, and term 3
    // gives an empty label.
    TClassInfo c{3, "三(2)班", 2005, 1, "王"};
    QCOMPARE(ClassLabel(c), QString("2005年度 上学期 三(2)班"));
    c.Term = 2;
    QCOMPARE(ClassLabel(c), QString("2005年度 下学期 三(2)班"));
    c.Term = 3;
    QCOMPARE(ClassLabel(c), QString());

    TStudentInfo info;
    // 0 and -1 count as nothing selected, while 1 and -2 below count as selected.
    for (int v : {0, -1}) {
        info.ClassId = v;
        info.StudentId = v;
        QVERIFY(!IsClassSelected(info));
        QVERIFY(!IsStudentSelected(info));
    }
    info.ClassId = 1;
    info.StudentId = -2;
    QVERIFY(IsClassSelected(info));
    QVERIFY(IsStudentSelected(info));
}

void TestStore::librarySources()
{
    // A leading BOM, headings marked with '*', blank lines and a heading with no sentence under
    // it, with both CRLF and LF endings.
    const QString category = QStringLiteral("\xFEFF* 上课\r\n"
                                            "听讲认真。\r\n"
                                            "* 一般\n"
                                            "\n"
                                            "  能'按时'完成，'好'。  \n"
                                            "* a note, not a tone\n"
                                            "* 批评\n"
                                            "爱讲话。");
    const QVector<LibrarySentence> s = ParseCategorySource(category, 1);
    // Three sentences: pyid counts from 1, fl is the category passed in, and lx follows the
    // heading above each sentence; surrounding spaces are trimmed and ASCII single quotes become
    // Chinese quote pairs.
    QCOMPARE(s.size(), 3);
    const int lx[] = {0, 1, 2};
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(s[i].fl, 1);
        QCOMPARE(s[i].pyid, i + 1);
        QCOMPARE(s[i].lx, lx[i]);
    }
    QCOMPARE(s[0].remark, QString("听讲认真。"));
    QCOMPARE(s[1].remark, QString("能“按时”完成，“好”。"));

    const QDateTime rq(QDate(2006, 3, 1), QTime(9, 0));
    // Blank lines, even ones holding only spaces, end an example; lines within one are joined with
    // CRLF.
    const QString examples = QStringLiteral("* 优生\n第一段\n第二行\n\n\n  \n第二个\r\n");
    // Arguments are the text, lx, first example id and date; ids run on from 5.
    const QVector<LibraryExample> e = ParseExampleSource(examples, 2, 5, rq);
    QCOMPARE(e.size(), 2);
    QCOMPARE(e[0].exampleid, 5);
    QCOMPARE(e[1].exampleid, 6);
    QCOMPARE(e[0].lx, 2);
    QCOMPARE(e[0].remark, QString("第一段\r\n第二行"));
    QCOMPARE(e[1].remark, QString("第二个"));
    QCOMPARE(e[1].rq, rq);

    // A folder without sources gives an empty library; ids run on over the levels.
    test::TestHome home;
    // A folder that does not exist gives an empty library.
    QVERIFY(ReadLibrarySource(home.file("none"), rq).sentences.isEmpty());
    home.write("examples-0.txt", "*\na\n\nb\n");
    home.write("examples-2.txt", "*\nc\n");
    // examples-0 holds two examples and examples-2 one; ids run 1 to 3 across the files, and the
    // third takes lx 2 from its file.
    const LibraryContent content = ReadLibrarySource(home.path(), rq);
    QCOMPARE(content.examples.size(), 3);
    QCOMPARE(content.examples[2].exampleid, 3);
    QCOMPARE(content.examples[2].lx, 2);
}

// Runs without a GUI application; the moc include is needed because TestStore is declared with
// Q_OBJECT in this file.
QTEST_GUILESS_MAIN(TestStore)
#include "tst_store.moc"
