/*
 * Implements the printer platform on Qt Print Support: a printer is addressed by its position in
 * QPrinterInfo's list of names, and one QPrinter, made on first use, serves as the current
 * printer. Indexes are looked up again in the list on every call, so a printer added or removed
 * between calls shifts them. ProgramPrinters holds the program's single instance, and
 * ApplyPrinterSettings pushes a settings record's printer, orientation and paper size into any
 * QPrinter.
 */
#include "printerplatform.h"

#include "pagelayout.h"

#include <QPrinter>
#include <QPrinterInfo>

namespace tav {

QtPrinterPlatform::QtPrinterPlatform() = default;
QtPrinterPlatform::~QtPrinterPlatform() = default;

QPrinter &QtPrinterPlatform::printer() const
{
    // Made on the first call, also through const methods, since the member is mutable.
    if (!m_printer) {
        m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    }
    return *m_printer;
}

int QtPrinterPlatform::printerCount() const
{
    return int(QPrinterInfo::availablePrinterNames().size());
}

int QtPrinterPlatform::defaultPrinterIndex() const
{
    const QStringList names = QPrinterInfo::availablePrinterNames();
    if (names.isEmpty()) {
        return -1;
    }
    // A default printer that is missing from the list, or no default at all, gives index 0 rather
    // than -1.
    return qMax(0, int(names.indexOf(QPrinterInfo::defaultPrinterName())));
}

int QtPrinterPlatform::currentPrinterIndex() const
{
    const int index = int(QPrinterInfo::availablePrinterNames().indexOf(printer().printerName()));
    // A current printer name that is not in the list, such as an empty one, falls back to the
    // default printer's index.
    return index >= 0 ? index : defaultPrinterIndex();
}

bool QtPrinterPlatform::selectPrinter(int index)
{
    const QStringList names = QPrinterInfo::availablePrinterNames();
    // -1 stands for the default printer; any other index outside the list returns false and leaves
    // the printer unchanged.
    if (index == -1) {
        index = defaultPrinterIndex();
    }
    if (index < 0 || index >= names.size()) {
        return false;
    }
    printer().setPrinterName(names.at(index));
    return printer().isValid();
}

bool QtPrinterPlatform::printerAvailable() const
{
    return printerCount() > 0 && !printer().printerName().isEmpty() && printer().isValid();
}

void QtPrinterPlatform::applyPage(const TPrinterSettings &settings)
{
    ApplyPrinterSettings(settings, printer());
}

void QtPrinterPlatform::readPage(TPrinterSettings &settings) const
{
    TakePaper(printer().pageLayout(), settings);
}

QtPrinterPlatform &ProgramPrinters()
{
    static QtPrinterPlatform platform;
    return platform;
}

bool PrinterAvailable()
{
    return CurrentPrinterPlatform().printerAvailable();
}

void ApplyPrinterSettings(const TPrinterSettings &settings, QPrinter &printer)
{
    const QStringList names = QPrinterInfo::availablePrinterNames();
    // An index outside the list keeps the printer's current name, but orientation and page size
    // are still set.
    if (settings.PrinterIndex >= 0 && settings.PrinterIndex < names.size()) {
        printer.setPrinterName(names.at(settings.PrinterIndex));
    }
    // Only 2 means landscape; every other value gives portrait.
    printer.setPageOrientation(settings.Orientation == 2 ? QPageLayout::Landscape
                                                         : QPageLayout::Portrait);
    const QPageLayout page = PageLayoutFor(settings);
    printer.setPageSize(page.pageSize());
}

} // namespace tav
