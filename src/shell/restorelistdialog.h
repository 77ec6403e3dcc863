#pragma once

#include "autobackup.h"

#include <QDialog>

class QLabel;
class QPushButton;
class QTreeWidget;

namespace tav {

// The first step of a restore: the automatic backups, newest first, with what each holds, and
// the way out to any other file.
class TRestoreListDialog : public QDialog
{
    Q_OBJECT
public:
    enum Choice
    {
        Cancelled,
        Backup,
        OtherFile
    };

    TRestoreListDialog(const QVector<BackupEntry> &backups, const QString &password,
                       QWidget *parent = nullptr);

    Choice choice() const { return m_choice; }
    // The backup chosen from the list.
    QString chosenPath() const;

    QTreeWidget *lvBackups = nullptr;
    QLabel *lblHint = nullptr;
    QPushButton *btnRestore = nullptr;
    QPushButton *btnOther = nullptr;
    QPushButton *btnCancel = nullptr;

private:
    void updateButtons();

    Choice m_choice = Cancelled;
};

} // namespace tav
