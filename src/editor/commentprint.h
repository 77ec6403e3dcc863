#pragma once

#include "printersettings.h"

#include <QString>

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
    NoEntry    // it has no entry; nothing was printed
};

QString LibraryPath();

// The editor's content goes to the library as RTF, also from plain-text mode; the editor is
// left in its mode. pdfPath, when given, makes the library write that PDF file.
Outcome Print(TRichEdit *editor, const TPrinterSettings &settings, QWidget *owner,
              const QString &pdfPath = QString());

} // namespace CommentPrint

} // namespace tav
