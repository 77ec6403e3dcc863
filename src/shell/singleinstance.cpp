#include "singleinstance.h"

#include "instancelock.h"
#include "messagebox.h"

#include <QDir>
#include <QFileInfo>

namespace tav {

bool ClaimDataDirectory(InstanceLock &lock)
{
    if (lock.tryLock() != InstanceLock::State::HeldElsewhere)
        return true; // held now, or a directory that cannot be written and needs no guard
    MessageBox::show(
        QStringLiteral("Tavorin 已经打开了这个数据文件夹：\n%1\n\n同一个数据文件夹同时只能由一个 "
                       "Tavorin 使用，以免两个窗口互相覆盖评语。请切换到已经打开的 Tavorin "
                       "窗口。")
            .arg(QDir::toNativeSeparators(QFileInfo(lock.path()).absolutePath())),
        QStringLiteral("提示"), MessageBox::Icon::Information);
    return false;
}

} // namespace tav
