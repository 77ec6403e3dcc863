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

void THelpWindow::load(const QString &path)
{
    m_browser->setSearchPaths({QFileInfo(path).absolutePath()});
    m_browser->setSource(QUrl::fromLocalFile(path));
    if (!m_browser->documentTitle().isEmpty())
        setWindowTitle(m_browser->documentTitle());
}

THelpWindow *THelpWindow::showHelp(const QString &path, QWidget *owner)
{
    auto *window =
        owner->findChild<THelpWindow *>(QStringLiteral("HelpWindow"), Qt::FindDirectChildrenOnly);
    if (!window)
        window = new THelpWindow(owner);
    window->load(path);
    window->show();
    window->raise();
    window->activateWindow();
    return window;
}

THelpWindow *THelpWindow::showProgramHelp(QWidget *owner)
{
    const QString path = HelpFilePath();
    if (!QFileInfo::exists(path)) {
        MessageBox::error(QStringLiteral("找不到帮助文件：") + path);
        return nullptr;
    }
    return showHelp(path, owner);
}

} // namespace tav
