/*
 * Shows a local HTML help file in a modeless dialog holding a text browser. showHelp looks for an
 * owner's existing help window by object name and reuses it, so each owner has at most one. It
 * loads the file with an optional anchor, then either activates the window or gives the activation
 * and focus back to the owner. showProgramHelp checks that the program's help file exists before
 * doing the same.
 */
#include "helpwindow.h"

#include "logonform.h"
#include "messagebox.h"

#include <QFileInfo>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

namespace tav {

THelpWindow::THelpWindow(QWidget *owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("HelpWindow"));
    setWindowTitle(QStringLiteral("帮助"));
    setModal(false);
    resize(760, 560);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_browser = new QTextBrowser(this);
    m_browser->setObjectName(QStringLiteral("HelpBrowser"));
    m_browser->setOpenExternalLinks(true);
    layout->addWidget(m_browser);
}

void THelpWindow::load(const QString &path, const QString &anchor)
{
    // Relative links and images in the page resolve against the help file's own directory.
    m_browser->setSearchPaths({QFileInfo(path).absolutePath()});
    QUrl url = QUrl::fromLocalFile(path);
    if (!anchor.isEmpty())
        url.setFragment(anchor);
    m_browser->setSource(url);
    // The window title follows the page's HTML title when it has one.
    if (!m_browser->documentTitle().isEmpty())
        setWindowTitle(m_browser->documentTitle());
}

THelpWindow *THelpWindow::showHelp(const QString &path, QWidget *owner, const QString &anchor,
                                   Focus focus)
{
    // The lookup relies on the object name set in the constructor and searches direct children
    // only.
    auto *window =
        owner->findChild<THelpWindow *>(QStringLiteral("HelpWindow"), Qt::FindDirectChildrenOnly);
    if (!window)
        window = new THelpWindow(owner);
    window->load(path, anchor);
    // The attribute is set on every call, so a window reused after a Leave call can still take
    // focus on a later Take call.
    window->setAttribute(Qt::WA_ShowWithoutActivating, focus == Focus::Leave);
    window->show();
    window->raise();
    if (focus == Focus::Take) {
        window->activateWindow();
    } else {
        // Whatever the window system did with the new window, the keys stay with the owner.
        QWidget *keep = owner->focusWidget();
        owner->activateWindow();
        if (keep)
            keep->setFocus(Qt::OtherFocusReason);
    }
    return window;
}

THelpWindow *THelpWindow::showProgramHelp(QWidget *owner, const QString &anchor, Focus focus)
{
    const QString path = HelpFilePath();
    // The error names the missing path, and nullptr tells the caller that no window opened.
    if (!QFileInfo::exists(path)) {
        MessageBox::error(QStringLiteral("找不到帮助文件：") + path);
        return nullptr;
    }
    return showHelp(path, owner, anchor, focus);
}

} // namespace tav
