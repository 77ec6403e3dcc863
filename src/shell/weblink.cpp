/*
 * Opens an address through OpenUrl and, when that fails, shows it in a message box.
 */
#include "weblink.h"

#include "messagebox.h"
#include "opener.h"

namespace tav {

void OpenWebLink(const QString &address)
{
    if (OpenUrl(address))
        return;
    MessageBox::show(QStringLiteral("找不到可以打开网页的浏览器。请在浏览器中打开以下网址：\r\n") +
                         address,
                     QStringLiteral("提示"), MessageBox::Icon::Information);
}

} // namespace tav
