#pragma once

#include <QString>
#include <QtGlobal>
#include <array>

namespace tav {

// The printer settings, one program-wide record. The print library receives it as thirteen
// 32-bit slots in field order (offsets 0 to 48 of the 52-byte record), so the field order and
// types here are part of that interface.
struct TPrinterSettings
{
    bool AutoDetect = false;  // use the saved printer and its page settings
    qint32 PrinterIndex = -1; // index into the platform's printer list; -1 = default printer
    qint32 ZoomScale = 100;
    bool PrintDirectly = true; // print without preview
    qint32 PreviewScale = 100;
    // Hundredths of a millimetre, as the page setup dialog reports; 20 mm from the factory.
    qint32 LeftMargin = FactoryMargin;
    qint32 TopMargin = FactoryMargin;
    qint32 RightMargin = FactoryMargin;
    qint32 BottomMargin = FactoryMargin;
    qint32 Orientation = 0; // 1 portrait, 2 landscape, 0 before the first printer refresh
    quint16 PaperSize = 9;  // paper size code, 9 = A4
    qint32 PaperWidth = 0;  // custom paper in tenths of a millimetre; 0 = use PaperSize
    qint32 PaperHeight = 0;

    static constexpr qint32 FactoryMargin = 2000;
    // The margin older versions stored when none was ever chosen: 0.01 mm, the paper's edge.
    static constexpr qint32 OldFactoryMargin = 1;

    static constexpr int SlotCount = 13;
    // The record as the library's slots: booleans 0/1, the paper code zero-extended.
    std::array<quint32, SlotCount> slotValues() const;
    static TPrinterSettings fromSlots(const quint32 *values);

    bool operator==(const TPrinterSettings &) const = default;
};

// What the printer settings need of the platform's printers. The print module installs the
// real one (Qt Print Support); without it the program behaves as on a machine with no printer.
class PrinterPlatform
{
public:
    virtual ~PrinterPlatform() = default;
    virtual int printerCount() const = 0;
    // Index of the default printer in the list, -1 when there is none.
    virtual int defaultPrinterIndex() const = 0;
    virtual int currentPrinterIndex() const = 0;
    // Makes a printer current; -1 selects the default. False when the index is not usable.
    virtual bool selectPrinter(int index) = 0;
    // At least one printer is listed and the current one can be used.
    virtual bool printerAvailable() const = 0;
    // Pushes orientation and paper into the current printer.
    virtual void applyPage(const TPrinterSettings &settings) = 0;
    // Copies the current printer's orientation and paper into the record.
    virtual void readPage(TPrinterSettings &settings) const = 0;
};

PrinterPlatform &CurrentPrinterPlatform();
// Takes no ownership; nullptr restores the platform without printers.
void SetPrinterPlatform(PrinterPlatform *platform);

// The store's key below the program's key ("Software\Tavorin" + this).
extern const QString PrinterStoreKey;

// Fills the record from the per-user store (missing values keep their defaults, values of the
// wrong type are deleted) and prepares the current printer.
void ReadPrinterSettings(const QString &key, TPrinterSettings &settings);
// Refreshes a copy from the current printer when one can be used, and writes every value, so
// that preview, paper and margins are kept on a machine without a printer as well. The record
// itself is not changed.
void WritePrinterSettings(const QString &key, const TPrinterSettings &settings);

} // namespace tav
