/*
 * Claims the data directory through an InstanceLock at start-up. Each refusing lock state becomes
 * a message box, and the caller ends the program when this answers false.
 */
#include "singleinstance.h"

#include "instancelock.h"
#include "messagebox.h"

#include <QDir>
#include <QFileInfo>

namespace tav {

bool ClaimDataDirectory(InstanceLock &lock)
{
    const InstanceLock::State state = lock.tryLock();
    // A lock file that is a link or no plain file is refused rather than opened, so the lock never
    // writes through to what it points at.
    if (state == InstanceLock::State::NotAFile) {
        MessageBox::show(
            QStringLiteral("数据文件夹中的 %1 不是普通文件（可能是指向别处的链接），"
                           "为了不改动它指向的文件，程序不会打开它。\n%2\n\n"
                           "请删除这个文件后再启动 Tavorin。")
                .arg(InstanceLock::FileName,
                     QDir::toNativeSeparators(QFileInfo(lock.path()).absoluteFilePath())),
            QStringLiteral("错误"), MessageBox::Icon::Error);
        return false;
    }
    if (state != InstanceLock::State::HeldElsewhere)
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
