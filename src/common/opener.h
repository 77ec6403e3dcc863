#pragma once

#include <QString>
#include <functional>

namespace tav {

// Opens files and web addresses; replaceable so tests record what would be opened.
class Opener
{
public:
    enum class Kind
    {
        Url,
        File
    };
    using Backend = std::function<bool(Kind, const QString &)>;
    static void setBackend(Backend backend);
    static void resetBackend();
    static bool openFile(const QString &path);
};

// Opens an address in the desktop's web browser, found and prepared like a shell verb; false
// when no browser could be started.
bool OpenUrl(const QString &address);

// The browser command line with its placeholders prepared, "%s" marking the address.
QString PrepareBrowserCommand(const QString &command);
// The desktop's default browser command ("Exec" of its desktop entry), empty when none.
QString FindBrowserCommand();

} // namespace tav
