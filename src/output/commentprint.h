#pragma once

#include "printersettings.h"

#include <QByteArray>
#include <QString>
#include <functional>

class QWidget;

namespace tav {

class TRichEdit;

// Hands a comment to the print library, loaded from the plug-in directory for this one call
// and unloaded after it.
namespace CommentPrint {

enum class Outcome
{
    Called,    // the library ran (printed, wrote the PDF or was cancelled by the teacher)
    NoLibrary, // the library could not be loaded
    NoEntry,   // it has no entry; nothing was printed
    Cancelled  // the teacher cancelled the print dialog before the library was called
};

QString LibraryPath();

// The editor's content goes to the library as RTF, also from plain-text mode; the editor is
// left in its mode. pdfPath, when given, makes the library write that PDF file.
Outcome Print(TRichEdit *editor, const TPrinterSettings &settings, QWidget *owner,
              const QString &pdfPath = QString());
// An RTF document to the library.
Outcome PrintRtf(const QByteArray &rtf, const TPrinterSettings &settings, QWidget *owner,
                 const QString &pdfPath = QString());

// The print command's way: the stored settings and printer, the print dialog first when the
// settings print directly (its PDF output honoured), the chosen printer kept in the settings,
// then print(settings, pdfPath). A missing library is reported to the teacher. Without a printer
// the dialog proposes pdfFileName in the folder used last for outputs.
Outcome PrintWithStoredSettings(
    TPrinterSettings &settings, QWidget *owner,
    const std::function<Outcome(const TPrinterSettings &, const QString &)> &print,
    const QString &pdfFileName = QString());

} // namespace CommentPrint

} // namespace tav
