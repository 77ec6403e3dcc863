#pragma once

#include "mytheme.h"

#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;
class QFrame;

namespace tav {

// The operating system text in its one pattern: "<name> <major>.<minor>(build  <build>)", two
// blanks before the number when there is no service-pack text, else
// "<name> <major>.<minor>(build <build>:<service pack>)".
QString FormatVersionText(const QString &name, int major, int minor, int build,
                          const QString &servicePack);

// The running system in that pattern: the distribution's name (PRETTY_NAME of os-release) and
// the kernel's major, minor and build numbers. Throws std::runtime_error when the kernel's
// version cannot be read.
QString GetWindowsVersionText();

// Bytes as whole MiB, rounded up, with thousands separators: "24,106MB ".
QString MemoryText(quint64 bytes);
// The installed memory as the kernel reports it; throws std::runtime_error when it cannot.
quint64 InstalledMemory();

// Where the system is described; tests put their own files and kernel release in place.
// Empty texts mean the running system's.
struct SystemInfoSources
{
    QString osRelease;
    QString memInfo;
    QString kernelRelease;
};
void SetSystemInfoSources(const SystemInfoSources &sources);

// The About box: product, slogan, operating system and memory.
class TForm_about : public QDialog
{
    Q_OBJECT
public:
    explicit TForm_about(const TMyTheme &theme, QWidget *parent = nullptr);

    void Button_clickClick();

protected:
    void showEvent(QShowEvent *event) override;

private:
    QWidget *plLogin = nullptr;
    QLabel *Image1 = nullptr;
    QLabel *productname = nullptr;
    QLabel *Label1 = nullptr;
    QFrame *Bevel1 = nullptr;
    QLineEdit *lblos = nullptr;
    QLineEdit *lblmemory = nullptr;
    QPushButton *Button_click = nullptr;
    const TMyTheme m_theme;
    void FormCreate();
    void ShowMemorySize();
};

// Creates, shows modally and frees the About box.
void RunAboutDialog(QWidget *owner, const TMyTheme &theme);

} // namespace tav
