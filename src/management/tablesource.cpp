/*
 * Turns an open-dialog choice into sheets to import. Choose returns either the clipboard text
 * parsed as one sheet or every sheet read from a file, and ErrorText words the failures that
 * ReadTableFile throws.
 */
#include "tablesource.h"

#include "dialogservice.h"
#include "messagebox.h"

#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>

namespace tav::TableSource {

QString ErrorText(const TableError &error, const QString &path)
{
    const QString name = QDir::toNativeSeparators(path);
    switch (error.kind()) {
    case TableError::Kind::Unreadable:
        return QStringLiteral("无法打开文件“%1”：%2").arg(name, error.detail());
    case TableError::Kind::Protected:
        return QStringLiteral(
                   "文件“%1”设有密码，无法读取。\n请在表格程序中去掉密码，另存一份后再导入。")
            .arg(name);
    case TableError::Kind::Empty:
        return QStringLiteral("文件“%1”中没有任何数据。").arg(name);
    case TableError::Kind::Damaged:
        // Damaged shares the general message after the switch with any kind not handled above.
        break;
    }
    return QStringLiteral("无法读取文件“%1”：文件已损坏，或不是 Excel、WPS 表格或 CSV 文件。")
        .arg(name);
}

bool Choose(QWidget *owner, const QString &caption, QString &lastFolder, Choice *choice)
{
    // Read once before the dialog, so the text parsed below is the same text that decided whether
    // PasteWord is offered.
    const QString clipboardText = QGuiApplication::clipboard()->text();
    const QString path = DialogService::getOpenFileNameOrWord(
        owner, caption, lastFolder.isEmpty() ? QDir::homePath() : lastFolder,
        QStringLiteral("表格文件 (*.xlsx *.xls *.csv *.txt);;所有文件 (*)"),
        clipboardText.trimmed().isEmpty() ? QString() : PasteWord);
    if (path.isEmpty())
        return false;
    const QFileInfo info(path);
    // A real file with the paste name is still read as a file. The clipboard case leaves
    // lastFolder unchanged.
    if (info.fileName() == PasteWord && !info.exists()) {
        TableSheet sheet = ParseTableText(clipboardText);
        if (sheet.rows.isEmpty()) {
            MessageBox::info(QStringLiteral("剪贴板中没有可以导入的文字。\n"
                                            "请先在表格程序中选中名单并复制。"),
                             caption);
            return false;
        }
        sheet.name = QStringLiteral("剪贴板");
        choice->sheets = {sheet};
        choice->source = sheet.name;
        return true;
    }
    lastFolder = info.absolutePath();
    // TableError is caught here, so every read failure ends in a message and a false return.
    try {
        choice->sheets = ReadTableFile(path);
    } catch (const TableError &e) {
        MessageBox::error(ErrorText(e, path), caption);
        return false;
    }
    choice->source = QDir::toNativeSeparators(path);
    return true;
}

} // namespace tav::TableSource
