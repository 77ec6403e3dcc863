/*
 * Keeps the program-wide printer record in the per-user store and hands it to the print library as
 * thirteen 32-bit slots. Reading fills the record from the store, replaces old values, and then
 * uses whichever PrinterPlatform is current to select a printer and push the page into it. Writing
 * first refreshes a copy from the current printer and then stores every value. One table of names
 * and member pointers drives the integer values in both directions, so a field added there is both
 * read and written.
 */
#include "printersettings.h"

#include "userstore.h"

namespace tav {

const QString PrinterStoreKey = QStringLiteral("\\Printer");

namespace {

// The platform in effect when none is installed: every count and index says there is no printer,
// every selection is refused and the page calls do nothing.
class NoPrinters : public PrinterPlatform
{
public:
    int printerCount() const override { return 0; }
    int defaultPrinterIndex() const override { return -1; }
    int currentPrinterIndex() const override { return -1; }
    bool selectPrinter(int) override { return false; }
    bool printerAvailable() const override { return false; }
    void applyPage(const TPrinterSettings &) override {}
    void readPage(TPrinterSettings &) const override {}
};

NoPrinters g_noPrinters;
// Never null, since SetPrinterPlatform maps nullptr back to the built-in platform.
PrinterPlatform *g_platform = &g_noPrinters;

struct IntegerValue
{
    const char *name;
    qint32 TPrinterSettings::*field;
};

// Read and written under these names; the paper size is read as "PaperSize" and written as
// "papersize", one value since names ignore case.
constexpr IntegerValue kIntegerValues[] = {
    {"printer", &TPrinterSettings::PrinterIndex},
    {"Orientation", &TPrinterSettings::Orientation},
    {"PreviewScale", &TPrinterSettings::PreviewScale},
    {"ZoomScale", &TPrinterSettings::ZoomScale},
    {"LeftMargin", &TPrinterSettings::LeftMargin},
    {"RightMargin", &TPrinterSettings::RightMargin},
    {"TopMargin", &TPrinterSettings::TopMargin},
    {"BottomMargin", &TPrinterSettings::BottomMargin},
    {"PaperWidth", &TPrinterSettings::PaperWidth},
    {"PaperHeight", &TPrinterSettings::PaperHeight},
};

} // namespace

// Emits the fields in slot order; a negative integer wraps, so PrinterIndex -1 becomes 0xFFFFFFFF,
// which fromSlots turns back into -1.
std::array<quint32, TPrinterSettings::SlotCount> TPrinterSettings::slotValues() const
{
    return {quint32(AutoDetect ? 1 : 0), quint32(PrinterIndex),
            quint32(ZoomScale),          quint32(PrintDirectly ? 1 : 0),
            quint32(PreviewScale),       quint32(LeftMargin),
            quint32(TopMargin),          quint32(RightMargin),
            quint32(BottomMargin),       quint32(Orientation),
            quint32(PaperSize),          quint32(PaperWidth),
            quint32(PaperHeight)};
}

// Expects at least SlotCount values at s; for a record r, fromSlots(r.slotValues().data()) equals
// r.
TPrinterSettings TPrinterSettings::fromSlots(const quint32 *s)
{
    TPrinterSettings r;
    // A boolean is its low byte; the padding above it carries nothing.
    r.AutoDetect = (s[0] & 0xFF) != 0;
    r.PrinterIndex = qint32(s[1]);
    r.ZoomScale = qint32(s[2]);
    r.PrintDirectly = (s[3] & 0xFF) != 0;
    r.PreviewScale = qint32(s[4]);
    r.LeftMargin = qint32(s[5]);
    r.TopMargin = qint32(s[6]);
    r.RightMargin = qint32(s[7]);
    r.BottomMargin = qint32(s[8]);
    r.Orientation = qint32(s[9]);
    // Only the low 16 bits are the code: a slot of 0x00010009 gives PaperSize 9.
    r.PaperSize = quint16(s[10] & 0xFFFF);
    r.PaperWidth = qint32(s[11]);
    r.PaperHeight = qint32(s[12]);
    return r;
}

PrinterPlatform &CurrentPrinterPlatform()
{
    return *g_platform;
}

void SetPrinterPlatform(PrinterPlatform *platform)
{
    g_platform = platform ? platform : &g_noPrinters;
}

void ReadPrinterSettings(const QString &key, TPrinterSettings &settings)
{
    // Every value missing from the store, or the whole record when the key cannot be opened, comes
    // from these field defaults.
    const TPrinterSettings defaults;
    {
        UserStoreKey store(key + PrinterStoreKey, true);
        if (store.isOpen()) {
            settings.AutoDetect =
                ReadRegistryBool(store, QStringLiteral("AutoDetect"), defaults.AutoDetect, true);
            settings.PrintDirectly = ReadRegistryBool(store, QStringLiteral("PrintDirectly"),
                                                      defaults.PrintDirectly, true);
            for (const IntegerValue &v : kIntegerValues) {
                settings.*v.field =
                    ReadRegistryInteger(store, QLatin1String(v.name), defaults.*v.field, true);
            }
            settings.PaperSize = quint16(
                ReadRegistryInteger(store, QStringLiteral("PaperSize"), defaults.PaperSize, true));
        } else {
            settings = defaults;
        }
    }
    // Any negative index, such as -5, is kept as -1, the default printer.
    if (settings.PrinterIndex < 0) {
        settings.PrinterIndex = -1;
    }
    // The old factory margin put the text on the paper's edge; nobody chose it.
    for (qint32 *margin : {&settings.LeftMargin, &settings.TopMargin, &settings.RightMargin,
                           &settings.BottomMargin}) {
        if (*margin == TPrinterSettings::OldFactoryMargin)
            *margin = TPrinterSettings::FactoryMargin;
    }

    PrinterPlatform &platform = CurrentPrinterPlatform();
    // With no printer listed, the record keeps what the store gave, including its PrinterIndex.
    if (platform.printerCount() <= 0) {
        return;
    }
    if (settings.AutoDetect) {
        // A saved index the platform refuses falls back to the default printer; if even the
        // current printer cannot be used, the record also drops its index, so a later write
        // without a usable printer stores -1.
        if (!platform.selectPrinter(settings.PrinterIndex)) {
            platform.selectPrinter(-1);
        }
        if (!platform.printerAvailable()) {
            platform.selectPrinter(-1);
            settings.PrinterIndex = -1;
        }
        platform.applyPage(settings);
    } else {
        // Without AutoDetect the saved printer is ignored: the default is selected and its index,
        // -1 when there is none, goes into the record.
        platform.selectPrinter(-1);
        settings.PrinterIndex = platform.defaultPrinterIndex();
    }
}

void WritePrinterSettings(const QString &key, const TPrinterSettings &settings)
{
    PrinterPlatform &platform = CurrentPrinterPlatform();
    // Taken once, this decides both whether the page is refreshed and which printer index is
    // stored below.
    const bool available = platform.printerAvailable();
    TPrinterSettings copy = settings;
    if (available) {
        platform.selectPrinter(platform.currentPrinterIndex());
        platform.readPage(copy);
    }

    UserStoreKey store(key + PrinterStoreKey, true);
    if (!store.isOpen()) {
        return;
    }
    store.writeInteger(QStringLiteral("AutoDetect"), copy.AutoDetect ? 1 : 0);
    // Without a printer the record's own choice is kept for the day one is installed.
    store.writeInteger(QStringLiteral("printer"),
                       available ? platform.currentPrinterIndex() : copy.PrinterIndex);
    store.writeInteger(QStringLiteral("papersize"), copy.PaperSize);
    store.writeInteger(QStringLiteral("Orientation"), copy.Orientation);
    store.writeInteger(QStringLiteral("PrintDirectly"), copy.PrintDirectly ? 1 : 0);
    // The table's other integers are written here; its printer and orientation entries are skipped
    // because both were written above.
    for (const IntegerValue &v : kIntegerValues) {
        if (v.field != &TPrinterSettings::PrinterIndex &&
            v.field != &TPrinterSettings::Orientation) {
            store.writeInteger(QLatin1String(v.name), copy.*v.field);
        }
    }
}

} // namespace tav
