#pragma once

#include "printersettings.h"

#include <memory>

class QPrinter;

namespace tav {

// The platform's printers as the printer settings see them: the CUPS queues Qt Print Support
// lists, in its order, and one current printer whose page the settings push and read.
class QtPrinterPlatform : public PrinterPlatform
{
public:
    QtPrinterPlatform();
    ~QtPrinterPlatform() override;

    QPrinter &printer() const;

    int printerCount() const override;
    int defaultPrinterIndex() const override;
    int currentPrinterIndex() const override;
    bool selectPrinter(int index) override;
    bool printerAvailable() const override;
    void applyPage(const TPrinterSettings &settings) override;
    void readPage(TPrinterSettings &settings) const override;

private:
    mutable std::unique_ptr<QPrinter> m_printer; // made on first use: it asks CUPS
};

// The program's printers, installed as the platform of the printer settings.
QtPrinterPlatform &ProgramPrinters();

// At least one printer is listed and the current printer can be used; errors count as false.
bool PrinterAvailable();

// Selects the record's printer and pushes its orientation and paper into the printer.
void ApplyPrinterSettings(const TPrinterSettings &settings, QPrinter &printer);

} // namespace tav
