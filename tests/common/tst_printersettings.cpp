/*
 * Tests ReadPrinterSettings and WritePrinterSettings against a fresh user store and, when one is
 * installed, the FakePrinters double, which records the selected printer, the page it holds and
 * how often a page was applied. Each test first creates a test::TestHome so that reads and writes
 * go to an empty store. PlatformScope installs the fake through SetPrinterPlatform and clears it
 * when the scope ends, so the next test runs without printers. The cases cover defaults on an
 * empty store, the per-entry cleanup of stored values, round trips with and without a printer,
 * fallback to the default printer, and the flat slot layout of TPrinterSettings.
 */
#include "printersettings.h"
#include "profilefile.h"
#include "testdirs.h"
#include "userstore.h"

#include <QTest>

using namespace tav;

namespace {

// The tests pass kKey to the read and write functions but write and inspect raw entries under
// kStoreKey, so these tests expect the values to live in that Printer subkey.
const QString kKey = QStringLiteral("Software\\Tavorin");
const QString kStoreKey = QStringLiteral("Software\\Tavorin\\Printer");

// A machine with a few printers, each with its own page; index 'broken' cannot be used.
class FakePrinters : public PrinterPlatform
{
public:
    // Printers are indices 0 to count-1. With count 0, there are no printers, no default and no
    // available printer.
    int count = 3;
    // The index that selectPrinter(-1) switches to.
    int defaultIndex = 1;
    int current = 1;
    // At -100 it matches no index, so every printer is usable until a test sets broken to a real
    // index.
    int broken = -100;
    // Counts applyPage calls, so tests can tell whether a read pushed a stored page to the
    // printer.
    int applied = 0;
    TPrinterSettings page; // what the current printer holds

    int printerCount() const override { return count; }
    // Reports -1 when there are no printers, as the no-default value.
    int defaultPrinterIndex() const override { return count ? defaultIndex : -1; }
    int currentPrinterIndex() const override { return current; }
    bool selectPrinter(int index) override
    {
        // -1 asks for the default printer. It succeeds even when count is 0, because only
        // defaultIndex is used.
        if (index == -1) {
            current = defaultIndex;
            return true;
        }
        // An out-of-range index fails and leaves current unchanged. For example, 7 with count 3
        // keeps the old printer.
        if (index < 0 || index >= count) {
            return false;
        }
        current = index;
        return true;
    }
    // Selecting the broken index still succeeds. Only this availability check tells it apart.
    bool printerAvailable() const override { return count > 0 && current != broken; }
    void applyPage(const TPrinterSettings &s) override
    {
        ++applied;
        // Any orientation other than 2 is stored as 1, so 0 or 3 both become 1.
        page.Orientation = s.Orientation == 2 ? 2 : 1;
        page.PaperSize = s.PaperSize;
        // A zero width keeps the printer's previous custom width and height rather than clearing
        // them.
        if (s.PaperWidth != 0) {
            page.PaperWidth = s.PaperWidth;
            page.PaperHeight = s.PaperHeight;
        }
    }
    // Copies only the four page fields. Margins, scales and flags in s are left as they were.
    void readPage(TPrinterSettings &s) const override
    {
        s.Orientation = page.Orientation;
        s.PaperSize = page.PaperSize;
        s.PaperWidth = page.PaperWidth;
        s.PaperHeight = page.PaperHeight;
    }
};

// Installs the platform for the lifetime of the scope and uninstalls it on destruction, even if a
// QCOMPARE returns early.
struct PlatformScope
{
    explicit PlatformScope(PrinterPlatform *p) { SetPrinterPlatform(p); }
    ~PlatformScope() { SetPrinterPlatform(nullptr); }
};

} // namespace

class TestPrinterSettings : public QObject
{
    Q_OBJECT

private slots:
    void freshStoreGivesDefaults();
    void storedValuesAreCleanedOnRead_data();
    void storedValuesAreCleanedOnRead();
    void withoutPrinterEverythingIsKept();
    void writeTakesPageFromPrinterAndRoundTrips();
    void autoDetectFallsBackToDefaultPrinter();
    void slotsFollowTheRecordLayout();
};

void TestPrinterSettings::freshStoreGivesDefaults()
{
    test::TestHome home;
    TPrinterSettings s;
    s.LeftMargin = 77; // must be overwritten
    ReadPrinterSettings(kKey, s);
    // Comparing with a default-constructed value shows the read replaces every field, including
    // the 77 planted above.
    QCOMPARE(s, TPrinterSettings());
    QCOMPARE(s.PrinterIndex, -1);
    QVERIFY(s.PrintDirectly && !s.AutoDetect);
    // The explicit defaults make a change to the constructor's values show up here, not only as a
    // mismatch against itself.
    QCOMPARE(s.PaperSize, quint16(9));
    QCOMPARE(s.LeftMargin, 2000);
    QCOMPARE(s.BottomMargin, 2000);

    // With printers and no saved choice, the default printer's index is taken.
    FakePrinters printers;
    printers.defaultIndex = 2;
    PlatformScope scope(&printers);
    // The second read has printers and still nothing stored.
    ReadPrinterSettings(kKey, s);
    QCOMPARE(s.PrinterIndex, 2);
    // The default printer is selected on the platform, but with no stored page none is applied.
    QCOMPARE(printers.current, 2);
    QCOMPARE(printers.applied, 0);
}

void TestPrinterSettings::storedValuesAreCleanedOnRead_data()
{
    // name is the entry written to the store, stored its value (an int or text), field the struct
    // member to check, expected that member's value after the read, and keptInStore whether the
    // entry survives the read.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<QString>("field");
    QTest::addColumn<int>("expected");
    QTest::addColumn<bool>("keptInStore");
    // -5 reads as -1 but is left in the store.
    QTest::newRow("negative printer") << "printer" << QVariant(-5) << "PrinterIndex" << -1 << true;
    // A text value where an integer is expected is dropped from the store, and the default 2000 is
    // used.
    QTest::newRow("text margin") << "LeftMargin" << QVariant("12") << "LeftMargin" << 2000 << false;
    // A stored margin of 1 reads as 2000 yet stays stored, while 2 is taken as it is.
    QTest::newRow("old factory margin")
        << "LeftMargin" << QVariant(1) << "LeftMargin" << 2000 << true;
    QTest::newRow("narrow margin kept") << "LeftMargin" << QVariant(2) << "LeftMargin" << 2 << true;
    // The text "0" is not read as false. The flag keeps its default of 1 and the entry is removed.
    QTest::newRow("text flag") << "PrintDirectly" << QVariant("0") << "PrintDirectly" << 1 << false;
    // Entry names match regardless of case, both upper case here and lower case below.
    QTest::newRow("other case") << "PAPERSIZE" << QVariant(8) << "PaperSize" << 8 << true;
    QTest::newRow("lower case margin")
        << "bottommargin" << QVariant(1500) << "BottomMargin" << 1500 << true;
}

void TestPrinterSettings::storedValuesAreCleanedOnRead()
{
    QFETCH(QString, name);
    QFETCH(QVariant, stored);
    QFETCH(QString, field);
    QFETCH(int, expected);
    QFETCH(bool, keptInStore);
    test::TestHome home;
    {
        UserStoreKey key(kStoreKey);
        // Only int variants are written as integers. Everything else is written as text, which
        // gives the text rows their type mismatch.
        if (stored.typeId() == QMetaType::Int) {
            key.writeInteger(name, stored.toInt());
        } else {
            key.writeText(name, stored.toString());
        }
    }
    TPrinterSettings s;
    ReadPrinterSettings(kKey, s);
    // Maps field names to ints so one column can check any member. PrintDirectly converts to 1 or
    // 0.
    const QHash<QString, int> fields = {{"PrinterIndex", s.PrinterIndex},
                                        {"LeftMargin", s.LeftMargin},
                                        {"PrintDirectly", s.PrintDirectly},
                                        {"PaperSize", s.PaperSize},
                                        {"BottomMargin", s.BottomMargin}};
    // An unknown field name would compare as 0, the default of QHash::value.
    QCOMPARE(fields.value(field), expected);
    UserStoreKey key(kStoreKey);
    // Checks whether reading removed the entry from the store.
    QCOMPARE(key.valueType(name) != UserStoreKey::Type::Missing, keptInStore);
}

void TestPrinterSettings::withoutPrinterEverythingIsKept()
{
    // No platform is installed here, so nothing is taken from or sent to a printer.
    test::TestHome home;
    TPrinterSettings s;
    s.AutoDetect = true;
    s.PrintDirectly = false; // preview first
    s.LeftMargin = 2500;
    s.TopMargin = 1500;
    s.RightMargin = 3000;
    s.BottomMargin = 1000;
    s.Orientation = 2;
    s.PaperSize = 11;
    s.ZoomScale = 90;
    s.PreviewScale = 150;
    WritePrinterSettings(kKey, s);
    TPrinterSettings read;
    ReadPrinterSettings(kKey, read);
    // Every field survives the round trip, including non-default ones such as PrintDirectly false
    // and Orientation 2.
    QCOMPARE(read, s);
}

void TestPrinterSettings::writeTakesPageFromPrinterAndRoundTrips()
{
    test::TestHome home;
    FakePrinters printers;
    printers.current = 2;
    printers.page.Orientation = 2;
    printers.page.PaperSize = 11;
    PlatformScope scope(&printers);

    TPrinterSettings s;
    s.AutoDetect = true;
    s.PrintDirectly = false;
    s.PreviewScale = 75;
    s.ZoomScale = 120;
    s.LeftMargin = 2500;
    s.TopMargin = 2000;
    s.RightMargin = 1500;
    s.BottomMargin = 1000;
    const TPrinterSettings before = s;
    WritePrinterSettings(kKey, s);
    // The write reads the page from the printer into what it stores but must leave the caller's
    // struct as it was. Here s keeps its own Orientation while the printer holds 2.
    QCOMPARE(s, before);

    // Written as "papersize": the one value the reader finds as "PaperSize".
    ProfileFile file(UserStoreKey::storePath());
    QVERIFY(file.keys(kStoreKey).contains("papersize"));

    TPrinterSettings read;
    // Moving the printer to 0 makes the read prove it selects the stored index 2 again.
    printers.current = 0;
    ReadPrinterSettings(kKey, read);
    QCOMPARE(read.PrinterIndex, 2);
    QCOMPARE(printers.current, 2);
    // Orientation and paper size come from the printer's page at write time, not from s.
    QCOMPARE(read.Orientation, 2);
    QCOMPARE(read.PaperSize, quint16(11));
    QVERIFY(read.AutoDetect && !read.PrintDirectly);
    QCOMPARE(read.PreviewScale, 75);
    QCOMPARE(read.ZoomScale, 120);
    QCOMPARE(read.LeftMargin, 2500);
    QCOMPARE(read.TopMargin, 2000);
    QCOMPARE(read.RightMargin, 1500);
    QCOMPARE(read.BottomMargin, 1000);
    // The read applied the stored page to the selected printer exactly once.
    QCOMPARE(printers.applied, 1);
}

void TestPrinterSettings::autoDetectFallsBackToDefaultPrinter()
{
    test::TestHome home;
    FakePrinters printers;
    PlatformScope scope(&printers);
    {
        UserStoreKey key(kStoreKey);
        key.writeInteger("AutoDetect", 1);
        key.writeInteger("printer", 7); // no longer installed
    }
    TPrinterSettings s;
    ReadPrinterSettings(kKey, s);
    // Index 7 is at least count 3, so selectPrinter fails and the default printer (1) is selected
    // instead.
    QCOMPARE(printers.current, printers.defaultIndex);

    {
        UserStoreKey key(kStoreKey);
        key.writeInteger("printer", 0);
    }
    // Index 0 now exists but is unavailable. The read reports -1 and falls back to the default
    // printer.
    printers.broken = 0;
    ReadPrinterSettings(kKey, s);
    QCOMPARE(s.PrinterIndex, -1);
    QCOMPARE(printers.current, printers.defaultIndex);
}

void TestPrinterSettings::slotsFollowTheRecordLayout()
{
    TPrinterSettings s;
    s.AutoDetect = true;
    s.PrinterIndex = -1;
    s.PaperSize = 0xFFFF;
    s.PaperHeight = 2970;
    const auto values = s.slotValues();
    // Slots are unsigned 32-bit values. AutoDetect true gives 1, and PrinterIndex -1 gives all
    // bits set.
    QCOMPARE(values[0], 1u);
    QCOMPARE(values[1], 0xFFFFFFFFu);
    QCOMPARE(values[3], 1u);
    QCOMPARE(values[10], 0xFFFFu); // zero-extended, no sign in the padding
    QCOMPARE(values[12], 2970u);
    // fromSlots reverses slotValues exactly for these values.
    QCOMPARE(TPrinterSettings::fromSlots(values.data()), s);
}

QTEST_GUILESS_MAIN(TestPrinterSettings)
#include "tst_printersettings.moc"
