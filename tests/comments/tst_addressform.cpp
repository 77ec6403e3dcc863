// The form of address of a sentence or a comment, and a sentence put into the other form.
#include "addressform.h"

#include <QDir>
#include <QFile>
#include <QTest>

using namespace tav;

Q_DECLARE_METATYPE(tav::Address)

class TestAddressForm : public QObject
{
    Q_OBJECT

private slots:
    void convertsBothWays_data();
    void convertsBothWays();
    void formOfAComment_data();
    void formOfAComment();
    void everyShippedTextInTheOtherForm_data();
    void everyShippedTextInTheOtherForm();
};

void TestAddressForm::convertsBothWays_data()
{
    QTest::addColumn<QString>("reported"); // the text in the 该生 form
    QTest::addColumn<QString>("direct");   // the same text in the 你 form
    QTest::newRow("subject") << "该生尊敬师长，团结同学。"
                             << "你尊敬师长，团结同学。";
    QTest::newRow("possessive and object") << "该生的作业工整，老师相信该生会更好。"
                                           << "你的作业工整，老师相信你会更好。";
    QTest::newRow("你们 is the class, not the student") << "该生担任小组长，你们小组多次获奖。"
                                                        << "你担任小组长，你们小组多次获奖。";
    QTest::newRow("quoted words are someone's own")
        << "该生有时对同学说“我不跟你玩了”，这句话很伤人。"
        << "你有时对同学说“我不跟你玩了”，这句话很伤人。";
    QTest::newRow("titles stay") << "该生读了《你好，小树》一书。"
                                 << "你读了《你好，小树》一书。";
    QTest::newRow("a word holding 你") << "该生爱玩迷你赛车。"
                                       << "你爱玩迷你赛车。";
    QTest::newRow("set phrase") << "班里形成了你追我赶的风气，该生功不可没。"
                                << "班里形成了你追我赶的风气，你功不可没。";
    QTest::newRow("该 that means ought to") << "该生明白应该生活节俭。"
                                            << "你明白应该生活节俭。";
    QTest::newRow("a line break ends an open quote") << "该生说“好\n该生很好。"
                                                     << "你说“好\n你很好。";
    QTest::newRow("straight quotes") << "该生常说\"你真棒\"。"
                                     << "你常说\"你真棒\"。";
    QTest::newRow("no subject") << "上课认真听讲，积极发言。"
                                << "上课认真听讲，积极发言。";
}

void TestAddressForm::convertsBothWays()
{
    QFETCH(QString, reported);
    QFETCH(QString, direct);
    QCOMPARE(InAddress(reported, Address::Direct), direct);
    QCOMPARE(InAddress(direct, Address::Reported), reported);
    // Text already in a form stays as it is, and no form means no change at all.
    QCOMPARE(InAddress(direct, Address::Direct), direct);
    QCOMPARE(InAddress(reported, Address::None), reported);
}

void TestAddressForm::formOfAComment_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<Address>("form");
    QTest::newRow("empty") << QString() << Address::None;
    QTest::newRow("name line, then 你") << "张三同学：\n上课专心。你很努力。" << Address::Direct;
    QTest::newRow("first subject decides") << "该生勤奋。希望你继续努力。" << Address::Reported;
    QTest::newRow("你们 and quotes are no subject")
        << "“你好”挂在嘴边，你们都知道。该生有礼貌。" << Address::Reported;
    QTest::newRow("该生 after 应 is no subject") << "应该生活有规律。" << Address::None;
}

void TestAddressForm::formOfAComment()
{
    QFETCH(QString, text);
    QFETCH(Address, form);
    QCOMPARE(AddressOf(text), form);
}

void TestAddressForm::everyShippedTextInTheOtherForm_data()
{
    QTest::addColumn<QString>("library");
    QTest::newRow("小学") << "primary";
    QTest::newRow("初中") << "junior";
    QTest::newRow("高中") << "senior";
}

// Every sentence and example of a shipped library goes through both directions, as an
// insertion would put it into a comment of either form.
void TestAddressForm::everyShippedTextInTheOtherForm()
{
    QFETCH(QString, library);
    const QDir dir(QStringLiteral(DATA_SOURCE_DIR "/libraries/") + library);
    QStringList texts;
    for (const QString &name : dir.entryList({QStringLiteral("*.txt")})) {
        QFile file(dir.filePath(name));
        QVERIFY(file.open(QIODevice::ReadOnly));
        for (const QString &line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
            const QString text = line.trimmed();
            // Headings name the category and the tone; they go into no comment.
            if (!text.isEmpty() && !text.startsWith(QLatin1Char('*')))
                texts.append(text);
        }
    }
    QVERIFY(texts.size() > 1000);
    const QString you = QStringLiteral("你们");
    int converted = 0;
    for (const QString &text : std::as_const(texts)) {
        const Address own = AddressOf(text);
        const qsizetype mentions = StudentMentions(text).size();
        for (const Address form : {Address::Direct, Address::Reported}) {
            const QString result = InAddress(text, form);
            const QByteArray where = (text + QStringLiteral(" → ") + result).toUtf8();
            QVERIFY2(!result.contains(QStringLiteral("该生们")), where);
            QVERIFY2(result.count(you) == text.count(you), where);
            if (own == Address::None) {
                QVERIFY2(result == text, where);
                continue;
            }
            // The same places stand for the student, all in the asked form now, and the way
            // back gives the library's own text.
            const QList<TStudentMention> now = StudentMentions(result);
            QVERIFY2(now.size() == mentions, where);
            for (const TStudentMention &m : now)
                QVERIFY2(m.Form == form, where);
            QVERIFY2(InAddress(result, own) == text, where);
            converted += result != text;
        }
    }
    // About two thirds of the texts have a subject, each converted one way.
    QVERIFY2(3 * converted >= texts.size(), QByteArray::number(converted));
}

QTEST_GUILESS_MAIN(TestAddressForm)
#include "tst_addressform.moc"
