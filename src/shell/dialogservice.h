#pragma once

#include <QColor>
#include <QColorDialog>
#include <QFont>
#include <QString>
#include <QStringList>
#include <functional>

class QDialog;
class QPrinter;
class QWidget;

namespace tav {

// The one place through which the program runs modal dialogs and the standard file, colour,
// font and print dialogs. Tests replace the handlers so no real modal loop ever starts.
class DialogService
{
public:
    using ExecHandler = std::function<int(QDialog *)>;
    using FontHandler = std::function<bool(QFont *font, QWidget *parent)>;
    using ColorHandler = std::function<QColor(const QColor &initial, QWidget *parent)>;
    using FileHandler = std::function<QString(QWidget *parent, const QString &caption,
                                              const QString &dir, const QString &filter)>;
    using PrinterHandler = std::function<bool(QPrinter *printer, QWidget *parent)>;

    // Runs a dialog modally and returns its result code.
    static int exec(QDialog *dialog);
    // On true, *font holds the chosen font; it starts as the initial one.
    static bool getFont(QFont *font, QWidget *parent);
    // An invalid colour means the dialog was cancelled.
    static QColor getColor(const QColor &initial, QWidget *parent);
    static QString getOpenFileName(QWidget *parent, const QString &caption, const QString &dir,
                                   const QString &filter);
    // An open dialog that also takes word as the name when it is typed, or accepted as the
    // preset when word is given; the word comes back as dir joined with it.
    static QString getOpenFileNameOrWord(QWidget *parent, const QString &caption,
                                         const QString &dir, const QString &filter,
                                         const QString &word);
    static QString getSaveFileName(QWidget *parent, const QString &caption, const QString &dir,
                                   const QString &filter);
    // A folder; empty when cancelled. The handler gets an empty filter.
    static QString getExistingDirectory(QWidget *parent, const QString &caption,
                                        const QString &dir);

    // The save dialog for a file that must end in suffix (".bkp", any case) or in one of
    // otherSuffixes: a name typed without any of them gets suffix, and when that makes it the
    // name of an existing file the teacher is asked before it is replaced (the dialog's own
    // question only saw the name as typed). No goes back to the dialog.
    static QString getSaveFileName(QWidget *parent, const QString &caption, const QString &dir,
                                   const QString &filter, const QString &suffix,
                                   const QStringList &otherSuffixes = {});
    static bool print(QPrinter *printer, QWidget *parent);
    static bool pageSetup(QPrinter *printer, QWidget *parent);

    static void setExecHandler(ExecHandler handler);
    static void setFontHandler(FontHandler handler);
    static void setColorHandler(ColorHandler handler);
    static void setOpenFileHandler(FileHandler handler);
    static void setSaveFileHandler(FileHandler handler);
    static void setDirectoryHandler(FileHandler handler);
    static void setPrintHandler(PrinterHandler handler);
    static void setPageSetupHandler(PrinterHandler handler);
    // Back to the real dialogs.
    static void reset();
};

} // namespace tav
