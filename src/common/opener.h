#pragma once

#include <QString>
#include <QStringList>
#include <functional>

namespace tav {

// Opens files and web addresses; replaceable so tests record what would be opened.
class Opener
{
public:
    enum class Kind
    {
        Url,
        File,
        Folder
    };
    using Backend = std::function<bool(Kind, const QString &)>;
    static void setBackend(Backend backend);
    static void resetBackend();
    static bool openFile(const QString &path);
    // Shows a folder in the desktop's file manager.
    static bool openFolder(const QString &dir);
    // The desktop names a program that shows folders; tests replace the answer.
    static bool canOpenFolders();
    static void setFolderProbe(std::function<bool()> probe);
};

// A desktop entry handles folders (inode/directory) in the given XDG config and data
// directories' mimeapps.list and mimeinfo.cache files.
bool FolderHandlerKnown(const QStringList &configDirs, const QStringList &dataDirs);

// Opens an address in the desktop's web browser, found and prepared like a shell verb; false
// when no browser could be started.
bool OpenUrl(const QString &address);

// The browser command line with its placeholders prepared, "%s" marking the address.
QString PrepareBrowserCommand(const QString &command);
// The desktop's default browser command ("Exec" of its desktop entry), empty when none.
QString FindBrowserCommand();

} // namespace tav
