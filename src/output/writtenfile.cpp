/*
 * Opens a file just written with the desktop's handler. When that fails, it tells the teacher the
 * file was saved and where, and offers to open its folder where the platform can.
 */
#include "writtenfile.h"

#include "messagebox.h"
#include "opener.h"

#include <QDir>
#include <QFileInfo>

namespace tav::WrittenFile {

QString SavedText(const QString &command, const QString &path)
{
    return command + QStringLiteral("：文件已保存，但系统中没有可以打开它的程序。\n已保存到：") +
           QDir::toNativeSeparators(path);
}

void Open(const QString &command, const QString &path)
{
    if (Opener::openFile(path))
        return;
    MessageBox::Request request;
    request.text = SavedText(command, path);
    request.caption = QStringLiteral("提示");
    request.icon = MessageBox::Icon::Information;
    if (Opener::canOpenFolders())
        request.extraButton = QStringLiteral("打开所在文件夹(&F)");
    // The folder is opened only when the extra button was offered and then chosen.
    if (MessageBox::show(request) == MessageBox::Result::Extra && !request.extraButton.isEmpty())
        Opener::openFolder(QFileInfo(path).absolutePath());
}

} // namespace tav::WrittenFile
