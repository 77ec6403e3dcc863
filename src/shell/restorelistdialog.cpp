/*
 * Builds the restore dialog's list from the backup entries, in the order given, with one row per
 * backup: date, time, size, and the class, student and comment counts, with the file's path kept
 * on the row. A row whose counts cannot be had is greyed and can never become the choice. Both
 * chosenPath and updateButtons rest on that enabled flag, so Restore stays off until an enabled
 * row is current. After exec the caller reads choice() to learn which of the two accepting buttons
 * closed the dialog.
 */
#include "restorelistdialog.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace tav {

namespace {

// Column order of the list. ColumnCount is the number of columns and bounds the loops below, so a
// new column belongs before it.
enum Column
{
    DateColumn,
    TimeColumn,
    SizeColumn,
    ClassesColumn,
    StudentsColumn,
    CommentsColumn,
    ColumnCount
};

// Below 1 MiB the size is whole KB, rounded up and at least 1: 0 bytes shows 1 KB, and 1500 bytes
// gives (1500 + 1023) / 1024 = 2 KB. From 1 MiB on it is MB with one decimal, so 1572864 bytes
// shows 1.5 MB.
QString SizeText(qint64 bytes)
{
    if (bytes < 1024 * 1024)
        return QStringLiteral("%1 KB").arg(qMax<qint64>(1, (bytes + 1023) / 1024));
    return QStringLiteral("%1 MB").arg(double(bytes) / (1024 * 1024), 0, 'f', 1);
}

} // namespace

TRestoreListDialog::TRestoreListDialog(const QVector<BackupEntry> &backups, const QString &password,
                                       QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("RestoreListDialog"));
    setWindowTitle(QStringLiteral("评语库恢复"));

    auto *label = new QLabel(QStringLiteral("选择要恢复的自动备份(&L)："), this);
    lvBackups = new QTreeWidget(this);
    lvBackups->setObjectName(QStringLiteral("lvBackups"));
    label->setBuddy(lvBackups);
    lvBackups->setRootIsDecorated(false);
    lvBackups->setUniformRowHeights(true);
    lvBackups->setAllColumnsShowFocus(true);
    lvBackups->setHeaderLabels({QStringLiteral("日期"), QStringLiteral("时间"),
                                QStringLiteral("大小"), QStringLiteral("班级"),
                                QStringLiteral("学生"), QStringLiteral("评语")});
    for (const BackupEntry &backup : backups) {
        auto *item = new QTreeWidgetItem(lvBackups);
        // The path rides in the date cell's user data, and chosenPath reads it back from there.
        item->setData(DateColumn, Qt::UserRole, backup.path);
        item->setText(DateColumn, backup.written.date().toString(QStringLiteral("yyyy-MM-dd")));
        item->setText(TimeColumn, backup.written.time().toString(QStringLiteral("hh:mm:ss")));
        item->setText(SizeColumn, SizeText(backup.size));
        // Counts already on the entry are used as they are. Otherwise the file is read with the
        // password, and no value means the copy could not be read.
        const std::optional<StoreCounts> counts =
            backup.counts ? backup.counts : ReadStoreCounts(backup.path, password);
        if (counts) {
            item->setText(ClassesColumn, QString::number(counts->classes));
            item->setText(StudentsColumn, QString::number(counts->students));
            item->setText(CommentsColumn, QString::number(counts->comments));
        } else {
            // A damaged copy stays listed so the teacher sees it is there, but cannot be chosen.
            item->setText(ClassesColumn, QStringLiteral("无法读取"));
            item->setFlags(item->flags() & ~Qt::ItemIsEnabled);
        }
        // The size and the three counts stand right-aligned.
        for (int column = SizeColumn; column < ColumnCount; ++column)
            item->setTextAlignment(column, Qt::AlignRight | Qt::AlignVCenter);
    }
    // Every column as wide as its widest text, with room to breathe; the numbers stand right
    // under their right-aligned headings.
    lvBackups->header()->setStretchLastSection(false);
    for (int column = 0; column < ColumnCount; ++column) {
        if (column >= SizeColumn)
            lvBackups->headerItem()->setTextAlignment(column, Qt::AlignRight | Qt::AlignVCenter);
        lvBackups->resizeColumnToContents(column);
        // Adds 16 pixels of padding to the content width, and never goes narrower than 56.
        lvBackups->setColumnWidth(column, qMax(lvBackups->columnWidth(column) + 16, 56));
    }

    lblHint = new QLabel(
        QStringLiteral("恢复前，当前的评语库会先保存为一份自动备份，所以恢复以后还可以撤消。"),
        this);
    lblHint->setObjectName(QStringLiteral("lblHint"));
    lblHint->setWordWrap(true);

    btnRestore = new QPushButton(QStringLiteral("恢复(&R)"), this);
    btnRestore->setObjectName(QStringLiteral("btnRestore"));
    btnRestore->setDefault(true);
    btnOther = new QPushButton(QStringLiteral("其他文件(&O)..."), this);
    btnOther->setObjectName(QStringLiteral("btnOther"));
    btnCancel = new QPushButton(QStringLiteral("取消"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(btnOther);
    buttons->addStretch(1);
    buttons->addWidget(btnRestore);
    buttons->addWidget(btnCancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(lvBackups, 1);
    layout->addWidget(lblHint);
    layout->addLayout(buttons);
    resize(500, 340);

    // Backup and OtherFile both accept, so m_choice is what tells them apart. The empty-path check
    // keeps accept from running without an enabled current row.
    connect(btnRestore, &QPushButton::clicked, this, [this] {
        if (chosenPath().isEmpty())
            return;
        m_choice = Backup;
        accept();
    });
    // Double-click or Enter on a row acts as Restore. A disabled button ignores click(), so this
    // follows the button's state.
    connect(lvBackups, &QTreeWidget::itemActivated, btnRestore, &QPushButton::click);
    connect(btnOther, &QPushButton::clicked, this, [this] {
        m_choice = OtherFile;
        accept();
    });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(lvBackups, &QTreeWidget::currentItemChanged, this, &TRestoreListDialog::updateButtons);

    // The first readable row becomes current. When no row is readable, none is current and Restore
    // stays disabled.
    for (int i = 0; i < lvBackups->topLevelItemCount(); ++i) {
        if (lvBackups->topLevelItem(i)->flags() & Qt::ItemIsEnabled) {
            lvBackups->setCurrentItem(lvBackups->topLevelItem(i));
            break;
        }
    }
    updateButtons();
    lvBackups->setFocus();
}

// Empty when no row is current or the current row is greyed.
QString TRestoreListDialog::chosenPath() const
{
    const QTreeWidgetItem *item = lvBackups->currentItem();
    if (!item || !(item->flags() & Qt::ItemIsEnabled))
        return QString();
    return item->data(DateColumn, Qt::UserRole).toString();
}

void TRestoreListDialog::updateButtons()
{
    btnRestore->setEnabled(!chosenPath().isEmpty());
}

} // namespace tav
