// The shipped sentence libraries, as the build's generator makes them from the sources.
#include "datamodule.h"
#include "settings.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace tav;

namespace {

// How a sentence addresses the student; a sentence without a subject fits a comment in either
// form, one that names both would read wrongly in any comment.
enum class Address
{
    None,
    You,
    ThirdPerson,
    Mixed
};

// Uses plain substring search, so a word that contains 你, such as 你们, also counts as addressing
// the student that way.
Address addressOf(const QString &text)
{
    const bool you = text.contains(QStringLiteral("你"));
    const bool third = text.contains(QStringLiteral("该生"));
    if (you && third) {
        return Address::Mixed;
    }
    return you ? Address::You : third ? Address::ThirdPerson : Address::None;
}

// Overlapping four-character pieces of a sentence without punctuation; the form of address is
// folded so that one sentence written once with 你 and once with 该生 counts as the same.
QSet<QString> shingles(const QString &text)
{
    // Whitespace and all Unicode punctuation are removed, so "听讲，积极" and "听讲、积极" yield the same
    // pieces.
    static const QRegularExpression noise(QStringLiteral("[\\s\\p{P}]"));
    QString t = text;
    // After folding 该生 to 你, a sentence written with 该生 gives exactly the pieces of its 你 form.
    t.replace(QStringLiteral("该生"), QStringLiteral("你")).remove(noise);
    QSet<QString> pieces;
    // Text shorter than four characters gives no pieces; "好。" becomes "好" and an empty set.
    for (qsizetype i = 0; i + 4 <= t.size(); ++i) {
        pieces.insert(t.mid(i, 4));
    }
    return pieces;
}

// Jaccard index of the piece sets: shared pieces over all distinct pieces, e.g. 3 shared of sets
// of 5 and 7 gives 3/9 ≈ 0.33. Two empty sets give 0 rather than 1, so very short sentences never
// count as alike.
double similarity(const QSet<QString> &a, const QSet<QString> &b)
{
    const qsizetype shared = QSet<QString>(a).intersect(b).size();
    const qsizetype all = a.size() + b.size() - shared;
    return all == 0 ? 0.0 : double(shared) / double(all);
}

// Above this share of common pieces two sentences say the same thing; the shipped libraries
// were read pair by pair down to it.
constexpr double NearDuplicateThreshold = 0.25;

} // namespace

// initTestCase writes the generated libraries once into m_dir; each data-driven test then reopens
// one library by pykType through openLibrary.
class TestLibraries : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void countsPerCategoryAndTone_data();
    void countsPerCategoryAndTone();
    void sentencesAreClean_data();
    void sentencesAreClean();
    void addressForms_data();
    void addressForms();
    void nearDuplicateMeasure_data();
    void nearDuplicateMeasure();
    void noNearDuplicates_data();
    void noNearDuplicates();
    void examplesPerLevel_data();
    void examplesPerLevel();
    void generatorNeverOverwrites();

private:
    void openLibrary(int pykType);
    void addLibraryRows();

    QTemporaryDir m_dir;
    Tdm m_dm;
};

// Runs the build's generator once on the sources into the temporary directory; a failure here
// makes Qt Test skip every other test.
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
    // The previous connection is closed first, so each row opens the library for its own pykType;
    // the key is the default of a fresh Tuseroptions.
    m_dm.ADOConn.close();
    m_dm.DataModuleCreate(m_dir.path(), pykType, Tuseroptions().DatabasePassword);
}

// The three libraries as pykType 1 to 3, shared by every per-library test.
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
    Query q(&m_dm.ADOConn);

    q.setSql("select * from remark_type order by fl");
    q.open();
    QCOMPARE(q.recordCount(), 9);

    // Indexed by fl 0..8 and lx 0..2; the range check before each store stops the test before an
    // out-of-range value could write past the array.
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
    // Categories 0 to 5 need at least 45 sentences for each lx; categories 6 to 8 need 60 over all
    // lx together.
    for (int fl = 0; fl <= 5; ++fl) {
        for (int lx = 0; lx < 3; ++lx) {
            QVERIFY2(counts[fl][lx] >= 45,
                     qPrintable(QString("fl %1 lx %2: %3").arg(fl).arg(lx).arg(counts[fl][lx])));
        }
    }
    for (int fl = 6; fl <= 8; ++fl) {
        const int n = counts[fl][0] + counts[fl][1] + counts[fl][2];
        QVERIFY2(n >= 60, qPrintable(QString("fl %1: %2").arg(fl).arg(n)));
    }
}

void TestLibraries::sentencesAreClean_data()
{
    addLibraryRows();
}

void TestLibraries::sentencesAreClean()
{
    QFETCH(int, pykType);
    openLibrary(pykType);
    Query q(&m_dm.ADOConn);
    q.setSql("select * from remark_library order by fl, pyid");
    q.open();
    QSet<QString> seen;
    int expectedPyid = 0;
    int lastFl = -1;
    for (q.first(); !q.eof(); q.next()) {
        const QString text = q.fieldByName("remark").asString();
        // Checked below: no single quote, no line break, no leading or trailing blank, no empty
        // text and no exact duplicate within one library.
        QVERIFY2(!text.contains('\''), qPrintable(text));
        QVERIFY2(!text.contains('\r') && !text.contains('\n'), qPrintable(text));
        QVERIFY2(!text.trimmed().isEmpty() && text == text.trimmed(), qPrintable(text));
        QVERIFY2(!seen.contains(text), qPrintable("duplicate: " + text));
        seen.insert(text);
        // Positions run 1..n in each category, as the maintenance saves them.
        const int fl = q.fieldByName("fl").asInteger();
        // Rows with fl 0, 0, 1 must carry pyid 1, 2, 1: the counter restarts when fl changes,
        // which relies on the ordering by fl, then pyid.
        expectedPyid = fl == lastFl ? expectedPyid + 1 : 1;
        lastFl = fl;
        QCOMPARE(q.fieldByName("pyid").asInteger(), expectedPyid);
    }
}

void TestLibraries::addressForms_data()
{
    addLibraryRows();
}

void TestLibraries::addressForms()
{
    QFETCH(int, pykType);
    openLibrary(pykType);
    Query q(&m_dm.ADOConn);
    q.setSql("select fl, lx, remark from remark_library order by fl, lx");
    q.open();
    // Counts of each address form for every (fl, lx) group.
    QMap<QPair<int, int>, QMap<Address, int>> forms;
    for (q.first(); !q.eof(); q.next()) {
        const QString text = q.fieldByName("remark").asString();
        const Address a = addressOf(text);
        QVERIFY2(a != Address::Mixed, qPrintable("both forms of address: " + text));
        ++forms[{q.fieldByName("fl").asInteger(), q.fieldByName("lx").asInteger()}][a];
    }
    for (auto it = forms.cbegin(); it != forms.cend(); ++it) {
        const int none = it->value(Address::None);
        const int you = it->value(Address::You);
        const int third = it->value(Address::ThirdPerson);
        const QString where = QString("fl %1 lx %2: none %3, 你 %4, 该生 %5")
                                  .arg(it.key().first)
                                  .arg(it.key().second)
                                  .arg(none)
                                  .arg(you)
                                  .arg(third);
        // At least a third of each group uses neither form; e.g. 10 none, 15 你 and 5 该生 passes,
        // since 30 >= 30 here and 20 >= 20 in the next check.
        QVERIFY2(3 * none >= none + you + third, qPrintable(where));
        // Neither form may be left with a handful; a quarter of the addressed ones each.
        QVERIFY2(4 * you >= you + third && 4 * third >= you + third, qPrintable(where));
    }
}

// Rows pin the threshold from both sides: pairs that must count as alike and pairs that must not.
void TestLibraries::nearDuplicateMeasure_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<bool>("alike");
    QTest::newRow("other form of address") << "你每天都能按时完成作业，从不拖欠。"
                                           << "该生每天都能按时完成作业，从不拖欠。" << true;
    QTest::newRow("a few words changed") << "该生审题不够仔细，常常没看清题目要求就动笔。"
                                         << "读题不仔细，常常没看清题目要求就急着下笔。" << true;
    QTest::newRow("punctuation only") << "上课认真听讲，积极举手发言。"
                                      << "上课认真听讲、积极举手发言！" << true;
    QTest::newRow("same topic, other fact") << "该生每天都能按时完成作业，从不拖欠。"
                                            << "基本能按时完成作业，只是字迹还不够工整。" << false;
    QTest::newRow("unrelated") << "你的字写得漂亮，硬笔书法作品在学校比赛中获了奖。"
                               << "课间爱在走廊里奔跑，既不安全，也容易撞到别人。" << false;
    // Identical one-character sentences give no pieces, so their similarity is 0 and they are not
    // alike.
    QTest::newRow("too short to share a piece") << "好。"
                                                << "好。" << false;
}

void TestLibraries::nearDuplicateMeasure()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(bool, alike);
    const double s = similarity(shingles(a), shingles(b));
    QVERIFY2((s > NearDuplicateThreshold) == alike, qPrintable(QString::number(s)));
}

void TestLibraries::noNearDuplicates_data()
{
    addLibraryRows();
}

void TestLibraries::noNearDuplicates()
{
    QFETCH(int, pykType);
    openLibrary(pykType);
    Query q(&m_dm.ADOConn);
    q.setSql("select remark from remark_library");
    q.open();
    QStringList texts;
    QVector<QSet<QString>> pieces;
    for (q.first(); !q.eof(); q.next()) {
        texts.append(q.fieldByName("remark").asString());
        // Pieces are computed once per sentence, so the pairwise loop only intersects sets.
        pieces.append(shingles(texts.last()));
    }
    QVERIFY(texts.size() > 1);
    QStringList pairs;
    // Every unordered pair is compared once; all pairs over the threshold are collected so a
    // single failure lists them together.
    for (qsizetype i = 0; i < texts.size(); ++i) {
        for (qsizetype j = i + 1; j < texts.size(); ++j) {
            const double s = similarity(pieces[i], pieces[j]);
            if (s > NearDuplicateThreshold) {
                pairs.append(QString("%1 | %2 | %3").arg(s, 0, 'f', 2).arg(texts[i], texts[j]));
            }
        }
    }
    QVERIFY2(pairs.isEmpty(), qPrintable(pairs.join('\n')));
}

void TestLibraries::examplesPerLevel_data()
{
    addLibraryRows();
}

void TestLibraries::examplesPerLevel()
{
    QFETCH(int, pykType);
    openLibrary(pykType);
    Query q(&m_dm.ADOConn);
    q.setSql("select * from remark_example order by exampleid");
    q.open();
    int perLevel[3] = {};
    static const QRegularExpression blanks(QStringLiteral("\\s"));
    for (q.first(); !q.eof(); q.next()) {
        const int lx = q.fieldByName("lx").asInteger();
        QVERIFY(lx >= 0 && lx <= 2);
        ++perLevel[lx];
        const QString text = q.fieldByName("remark").asString();
        // Length counts characters with all whitespace removed, so line breaks inside an example
        // do not count toward the 120 to 300 range.
        const int length = int(QString(text).remove(blanks).size());
        QVERIFY2(length >= 120 && length <= 300, qPrintable(text));
        QVERIFY2(addressOf(text) != Address::Mixed, qPrintable(text));
        QVERIFY(q.fieldByName("rq").asDateTime().isValid());
    }
    for (int lx = 0; lx < 3; ++lx) {
        // Each lx level needs at least 30 examples.
        QVERIFY2(perLevel[lx] >= 30, qPrintable(QString("level %1: %2").arg(lx).arg(perLevel[lx])));
    }
}

// A py.dat already in the output directory must survive a generator run byte for byte, while
// config.dat and lan.dlg are still written beside it.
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
