/*
 * Runs every modal dialog through one table of handlers that the whole process shares. Each method
 * calls its handler when one is set and otherwise opens the real Qt dialog, so tests can answer
 * dialogs without a modal loop. exec also gives the keyboard back to the dialog's owner window
 * once control returns to the event loop. The save variant that takes a suffix loops until it has
 * an acceptable name. reset clears every handler.
 */
#include "dialogservice.h"

#include "messagebox.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDialog>
#include <QPageSetupDialog>
#include <QPointer>
#include <QPrintDialog>
#include <QTimer>
#include <algorithm>

namespace tav {

namespace {

// An empty function in any field means the real Qt dialog is used for that kind of dialog.
struct Handlers
{
    DialogService::ExecHandler exec;
    DialogService::FontHandler font;
    DialogService::ColorHandler color;
    DialogService::FileHandler openFile;
    DialogService::FileHandler saveFile;
    DialogService::FileHandler directory;
    DialogService::PrinterHandler print;
    DialogService::PrinterHandler pageSetup;
};

Handlers &handlers()
{
    // This is a function-local static, built on first use, so every caller shares the same
    // handlers.
    static Handlers h;
    return h;
}

} // namespace

// Without a window manager nobody gives the keyboard back to the owner when a dialog closes,
// and its menu letters stay dead until a click: the owner is activated and focused here, once
// the command that ran the dialog is done with what it chose. An owner with a focus proxy wants
// the focus there; otherwise the control that had it gets it back.
static void returnFocus(const QPointer<QWidget> &owner, const QPointer<QWidget> &before)
{
    // QPointer becomes null if the owner was destroyed while the dialog ran, so a closed owner is
    // simply skipped.
    if (!owner || !owner->isVisible())
        return;
    // Another modal window of the same command (a message) keeps the keyboard.
    if (QWidget *modal = QApplication::activeModalWidget(); modal && modal != owner)
        return;
    owner->activateWindow();
    QWidget *target = owner;
    // The earlier control only gets the focus back if it is still visible, enabled and inside the
    // owner's window; otherwise the owner itself takes it.
    if (!owner->focusProxy() && before && before->isVisible() && before->isEnabled() &&
        before->window() == owner)
        target = before;
    target->setFocus(Qt::ActiveWindowFocusReason);
}

int DialogService::exec(QDialog *dialog)
{
    // The owner is the top-level window of the dialog's parent. A dialog with no parent gets no
    // focus return.
    QWidget *owner = dialog->parentWidget() ? dialog->parentWidget()->window() : nullptr;
    // The focused control is taken before the dialog runs, because the dialog moves the focus.
    const QPointer<QWidget> before = owner ? owner->focusWidget() : nullptr;
    const QPointer<QWidget> guardedOwner = owner;
    // A test handler stands in for the modal loop, but the focus return below is still scheduled.
    const int result = handlers().exec ? handlers().exec(dialog) : dialog->exec();
    if (owner)
        QTimer::singleShot(0, owner, [guardedOwner, before] { returnFocus(guardedOwner, before); });
    return result;
}

bool DialogService::getFont(QFont *font, QWidget *parent)
{
    if (handlers().font)
        return handlers().font(font, parent);
    bool ok = false;
    const QFont chosen = QFontDialog::getFont(&ok, *font, parent);
    // On cancel *font is left as the initial font.
    if (ok)
        *font = chosen;
    return ok;
}

QColor DialogService::getColor(const QColor &initial, QWidget *parent)
{
    if (handlers().color)
        return handlers().color(initial, parent);
    return QColorDialog::getColor(initial, parent);
}

QString DialogService::getOpenFileName(QWidget *parent, const QString &caption, const QString &dir,
                                       const QString &filter)
{
    if (handlers().openFile)
        return handlers().openFile(parent, caption, dir, filter);
    return QFileDialog::getOpenFileName(parent, caption, dir, filter);
}

QString DialogService::getOpenFileNameOrWord(QWidget *parent, const QString &caption,
                                             const QString &dir, const QString &filter,
                                             const QString &word)
{
    // The word is joined to dir, so "/data" and "py.dat" give "/data/py.dat". A handler receives
    // this joined path as its dir.
    const QString start = word.isEmpty() ? dir : QDir(dir).filePath(word);
    if (handlers().openFile)
        return handlers().openFile(parent, caption, start, filter);
    // Any name is taken, so that the word passes; a name that is no file is the caller's to
    // report.
    QFileDialog dialog(parent, caption, start, filter);
    // AnyFile lets a typed name that names no existing file be accepted, so a plain word passes.
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    if (!word.isEmpty())
        dialog.selectFile(word);
    // Cancelling, or accepting with nothing selected, gives an empty string.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().constFirst();
}

QString DialogService::getSaveFileName(QWidget *parent, const QString &caption, const QString &dir,
                                       const QString &filter)
{
    if (handlers().saveFile)
        return handlers().saveFile(parent, caption, dir, filter);
    return QFileDialog::getSaveFileName(parent, caption, dir, filter);
}

QString DialogService::getExistingDirectory(QWidget *parent, const QString &caption,
                                            const QString &dir)
{
    // The directory handler shares the file signature, so it is passed an empty filter.
    if (handlers().directory)
        return handlers().directory(parent, caption, dir, QString());
    return QFileDialog::getExistingDirectory(parent, caption, dir);
}

QString DialogService::getSaveFileName(QWidget *parent, const QString &caption, const QString &dir,
                                       const QString &filter, const QString &suffix,
                                       const QStringList &otherSuffixes)
{
    auto endsWell = [&](const QString &name) {
        if (name.endsWith(suffix, Qt::CaseInsensitive))
            return true;
        // Both the suffix and the other suffixes are compared without regard to case, so "A.BKP"
        // is kept as it is.
        return std::any_of(otherSuffixes.cbegin(), otherSuffixes.cend(), [&](const QString &other) {
            return name.endsWith(other, Qt::CaseInsensitive);
        });
    };
    QString start = dir;
    for (;;) {
        QString chosen = getSaveFileName(parent, caption, start, filter);
        // An empty result means cancel and is returned unchanged.
        if (chosen.isEmpty() || endsWell(chosen))
            return chosen;
        chosen += suffix;
        // With suffix ".bkp", a typed "class1" becomes "class1.bkp". It is returned at once if no
        // such file exists; otherwise the teacher is asked, with No as the default answer.
        if (!QFileInfo::exists(chosen))
            return chosen;
        const MessageBox::Result answer = MessageBox::show(
            QStringLiteral("文件“%1”已存在。\n要替换它吗？").arg(QDir::toNativeSeparators(chosen)),
            QStringLiteral("确认"), MessageBox::Icon::Warning, MessageBox::Buttons::YesNo,
            MessageBox::Result::No);
        if (answer == MessageBox::Result::Yes)
            return chosen;
        // After No, the dialog opens again starting at the suffixed name, so the teacher can pick
        // another name.
        start = chosen;
    }
}

bool DialogService::print(QPrinter *printer, QWidget *parent)
{
    if (handlers().print)
        return handlers().print(printer, parent);
    QPrintDialog dialog(printer, parent);
    // The dialog sets the printer up in place; true only when the teacher accepted.
    return dialog.exec() == QDialog::Accepted;
}

bool DialogService::pageSetup(QPrinter *printer, QWidget *parent)
{
    if (handlers().pageSetup)
        return handlers().pageSetup(printer, parent);
    QPageSetupDialog dialog(printer, parent);
    return dialog.exec() == QDialog::Accepted;
}

// Each setter replaces one handler. Passing an empty function brings back the real dialog for that
// kind only.
void DialogService::setExecHandler(ExecHandler handler)
{
    handlers().exec = std::move(handler);
}
void DialogService::setFontHandler(FontHandler handler)
{
    handlers().font = std::move(handler);
}
void DialogService::setColorHandler(ColorHandler handler)
{
    handlers().color = std::move(handler);
}
void DialogService::setOpenFileHandler(FileHandler handler)
{
    handlers().openFile = std::move(handler);
}
void DialogService::setSaveFileHandler(FileHandler handler)
{
    handlers().saveFile = std::move(handler);
}
void DialogService::setDirectoryHandler(FileHandler handler)
{
    handlers().directory = std::move(handler);
}
void DialogService::setPrintHandler(PrinterHandler handler)
{
    handlers().print = std::move(handler);
}
void DialogService::setPageSetupHandler(PrinterHandler handler)
{
    handlers().pageSetup = std::move(handler);
}

void DialogService::reset()
{
    // Assigning a default-built Handlers empties all eight handlers at once.
    handlers() = Handlers{};
}

} // namespace tav
