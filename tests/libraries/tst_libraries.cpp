// The shipped sentence libraries, as the build's generator makes them from the sources.
#include "datamodule.h"
#include "settings.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace tav;

class TestLibraries : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void countsPerCategoryAndTone_data();
    void countsPerCategoryAndTone();
    void sentencesAreClean_data();
    void sentencesAreClean();
    void examplesPerLevel_data();
    void examplesPerLevel();
    void generatorNeverOverwrites();

private:
    void openLibrary(int pykType);
    void addLibraryRows();

    QTemporaryDir m_dir;
    Tdm m_dm;
};

void TestLibraries::initTestCase()
{
    QProcess generator;
    generator.start(QStringLiteral(DATAGEN_PATH),
                    {"--data", QStringLiteral(DATA_SOURCE_DIR), "--out", m_dir.path()});
    QVERIFY(generator.waitForFinished(120000));
    QCOMPARE(generator.exitCode(), 0);
    for (const QString &name : LibraryFileNames) {
        QVERIFY2(QFile::exists(m_dir.filePath(name)), qPrintable(name));
    }
}

void TestLibraries::openLibrary(int pykType)
{
    m_dm.ADOConn.close();
    m_dm.DataModuleCreate(m_dir.path(), pykType, Tuseroptions().DatabasePassword);
}

void TestLibraries::addLibraryRows()
{
    QTest::addColumn<int>("pykType");
    QTest::newRow("小学") << 1;
    QTest::newRow("初中") << 2;
    QTest::newRow("高中") << 3;
}

void TestLibraries::countsPerCategoryAndTone_data()
{
    addLibraryRows();
}

void TestLibraries::countsPerCategoryAndTone()
{
    QFETCH(int, pykType);
    openLibrary(pykType);
    Query &q = m_dm.ADOQuery;

    q.setSql("select * from remark_type order by fl");
    q.open();
    QCOMPARE(q.recordCount(), 9);

    int counts[9][3] = {};
    q.setSql("select fl, lx, count(*) as n from remark_library group by fl, lx");
    q.open();
    int total = 0;
    for (q.first(); !q.eof(); q.next()) {
        const int fl = q.fieldByName("fl").asInteger();
        const int lx = q.fieldByName("lx").asInteger();
        QVERIFY(fl >= 0 && fl <= 8 && lx >= 0 && lx <= 2);
        counts[fl][lx] = q.fieldByName("n").asInteger();
        total += counts[fl][lx];
    }
    for (int fl = 0; fl <= 5; ++fl) {
        for (int lx = 0; lx < 3; ++lx) {
            QVERIFY2(counts[fl][lx] >= 15,
                     qPrintable(QString("fl %1 lx %2: %3").arg(fl).arg(lx).arg(counts[fl][lx])));
        }
    }
    for (int fl = 6; fl <= 8; ++fl) {
        const int n = counts[fl][0] + counts[fl][1] + counts[fl][2];
        QVERIFY2(n >= 30, qPrintable(QString("fl %1: %2").arg(fl).arg(n)));
    }
    QVERIFY2(total >= 400, qPrintable(QString::number(total)));
}

void TestLibraries::sentencesAreClean_data()
{
    addLibraryRows();
}

void TestLibraries::sentencesAreClean()
{
    QFETCH(int, pykType);
    openLibrary(pykType);
    Query &q = m_dm.ADOQuery;
    q.setSql("select * from remark_library order by fl, pyid");
    q.open();
    QSet<QString> seen;
    int expectedPyid = 0;
    int lastFl = -1;
    for (q.first(); !q.eof(); q.next()) {
        const QString text = q.fieldByName("remark").asString();
        QVERIFY2(!text.contains('\''), qPrintable(text));
        QVERIFY2(!text.contains('\r') && !text.contains('\n'), qPrintable(text));
        QVERIFY2(!text.trimmed().isEmpty() && text == text.trimmed(), qPrintable(text));
        QVERIFY2(!seen.contains(text), qPrintable("duplicate: " + text));
        seen.insert(text);
        // Positions run 1..n in each category, as the maintenance saves them.
        const int fl = q.fieldByName("fl").asInteger();
        expectedPyid = fl == lastFl ? expectedPyid + 1 : 1;
        lastFl = fl;
        QCOMPARE(q.fieldByName("pyid").asInteger(), expectedPyid);
    }
}

void TestLibraries::examplesPerLevel_data()
{
    addLibraryRows();
}

void TestLibraries::examplesPerLevel()
{
    QFETCH(int, pykType);
    openLibrary(pykType);
    Query &q = m_dm.ADOQuery;
    q.setSql("select * from remark_example order by exampleid");
    q.open();
    int perLevel[3] = {};
    static const QRegularExpression blanks(QStringLiteral("\\s"));
    for (q.first(); !q.eof(); q.next()) {
        const int lx = q.fieldByName("lx").asInteger();
        QVERIFY(lx >= 0 && lx <= 2);
        ++perLevel[lx];
        const QString text = q.fieldByName("remark").asString();
        const int length = int(QString(text).remove(blanks).size());
        QVERIFY2(length >= 120 && length <= 300, qPrintable(text));
        QVERIFY(q.fieldByName("rq").asDateTime().isValid());
    }
    for (int lx = 0; lx < 3; ++lx) {
        QVERIFY2(perLevel[lx] >= 12, qPrintable(QString("level %1: %2").arg(lx).arg(perLevel[lx])));
    }
}

void TestLibraries::generatorNeverOverwrites()
{
    QTemporaryDir out;
    QFile teacherData(out.filePath("py.dat"));
    QVERIFY(teacherData.open(QIODevice::WriteOnly));
    teacherData.write("a teacher's own file");
    teacherData.close();

    QProcess generator;
    generator.start(QStringLiteral(DATAGEN_PATH),
                    {"--data", QStringLiteral(DATA_SOURCE_DIR), "--out", out.path()});
    QVERIFY(generator.waitForFinished(120000));
    QCOMPARE(generator.exitCode(), 0);
    QVERIFY(teacherData.open(QIODevice::ReadOnly));
    QCOMPARE(teacherData.readAll(), QByteArray("a teacher's own file"));
    QVERIFY(QFile::exists(out.filePath("config.dat")));
    QVERIFY(QFile::exists(out.filePath("lan.dlg")));
}

QTEST_GUILESS_MAIN(TestLibraries)
#include "tst_libraries.moc"
