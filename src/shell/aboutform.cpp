/*
 * Builds the About box and fills two read-only fields: the distribution name with kernel version
 * numbers, and the installed memory in MiB. The facts come from os-release, /proc/meminfo and the
 * kernel release. Each source can be replaced through one shared SystemInfoSources set by
 * SetSystemInfoSources. The readers throw std::runtime_error when the kernel version or MemTotal
 * cannot be found. FormCreate, run at the end of the constructor, catches each failure separately,
 * leaves that field empty and shows one notice if either failed.
 */
#include "aboutform.h"

#include "dialogservice.h"
#include "formfont.h"
#include "messagebox.h"
#include "mytheme.h"

#include <QFile>
#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpression>
#include <QSysInfo>
#include <QVBoxLayout>
#include <stdexcept>

namespace tav {

namespace {

SystemInfoSources &sources()
{
    // A function-local static, so SetSystemInfoSources and every reader share one object created
    // on first use.
    static SystemInfoSources s;
    return s;
}

QByteArray readFile(const QString &path)
{
    QFile f(path);
    // A missing or unreadable file gives an empty array, not an error.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// PRETTY_NAME of os-release: shell-style quoting, backslash escapes; empty when missing.
QString PrettyName()
{
    const QString configured = sources().osRelease;
    QByteArray text =
        readFile(configured.isEmpty() ? QStringLiteral("/etc/os-release") : configured);
    // The /usr/lib fallback is tried only for the default path; a configured file that cannot be
    // read stays empty.
    if (text.isEmpty() && configured.isEmpty())
        text = readFile(QStringLiteral("/usr/lib/os-release"));
    for (const QByteArray &raw : text.split('\n')) {
        const QString line = QString::fromUtf8(raw).trimmed();
        if (!line.startsWith(QLatin1String("PRETTY_NAME=")))
            continue;
        QString value = line.mid(12);
        // Quotes are stripped only when both ends carry the same quote character: PRETTY_NAME="My
        // OS 1" gives My OS 1.
        if (value.size() >= 2 && (value.front() == QLatin1Char('"') || value.front() == '\'') &&
            value.back() == value.front())
            value = value.mid(1, value.size() - 2);
        static const QRegularExpression escape(QStringLiteral(R"(\\(.))"));
        return value.replace(escape, QStringLiteral("\\1"));
    }
    // With no PRETTY_NAME line the name is empty and the version text begins with a blank.
    return QString();
}

// A small picture for the white band: a blue tile with a pen stroke.
QPixmap ProgramIcon()
{
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x1f, 0x5f, 0x85));
    p.drawRoundedRect(QRectF(1, 1, 30, 30), 6, 6);
    p.setBrush(Qt::white);
    p.drawRect(QRectF(8, 7, 14, 18));
    p.setPen(QPen(QColor(0x1f, 0x5f, 0x85), 1.5));
    for (int y = 11; y <= 21; y += 4)
        p.drawLine(QPointF(10, y), QPointF(20, y));
    p.setPen(QPen(QColor(0xe0, 0x8a, 0x1e), 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(18, 24), QPointF(27, 12));
    return pixmap;
}

} // namespace

void SetSystemInfoSources(const SystemInfoSources &s)
{
    sources() = s;
}

QString FormatVersionText(const QString &name, int major, int minor, int build,
                          const QString &servicePack)
{
    if (servicePack.isEmpty())
        return QStringLiteral("%1 %2.%3(build  %4)").arg(name).arg(major).arg(minor).arg(build);
    return QStringLiteral("%1 %2.%3(build %4:%5)")
        .arg(name)
        .arg(major)
        .arg(minor)
        .arg(build)
        .arg(servicePack);
}

QString GetWindowsVersionText()
{
    const QString release =
        sources().kernelRelease.isEmpty() ? QSysInfo::kernelVersion() : sources().kernelRelease;
    // "6.1.0-18-amd64": major, minor and the third number as the build.
    static const QRegularExpression version(QStringLiteral(R"(^(\d+)\.(\d+)(?:\.(\d+))?)"));
    // "6.1.0-18-amd64" gives 6, 1 and 0. A release such as "5.4" has no third group; the empty
    // capture's toInt gives 0.
    const QRegularExpressionMatch m = version.match(release);
    if (!m.hasMatch())
        throw std::runtime_error("unknown kernel version");
    return FormatVersionText(PrettyName(), m.captured(1).toInt(), m.captured(2).toInt(),
                             m.captured(3).toInt(), QString());
}

QString MemoryText(quint64 bytes)
{
    // Adding 1048575 before dividing rounds any partial MiB up: 1 byte gives 1 and 1048577 bytes
    // give 2. Zero bytes give 0, which becomes an empty digit string, so the result is just "MB ".
    const quint64 mib = (bytes + 1048575) / 1048576;
    QString digits = mib == 0 ? QString() : QString::number(mib);
    // Commas are inserted from the right every three digits: "24106" starts at i=2 and gives
    // "24,106". The loop stops at i=0, so "123456" never gets a leading comma.
    for (qsizetype i = digits.size() - 3; i > 0; i -= 3)
        digits.insert(i, QLatin1Char(','));
    return digits + QStringLiteral("MB ");
}

quint64 InstalledMemory()
{
    const QString path =
        sources().memInfo.isEmpty() ? QStringLiteral("/proc/meminfo") : sources().memInfo;
    static const QRegularExpression total(QStringLiteral(R"(^MemTotal:\s*(\d+)\s*kB)"),
                                          QRegularExpression::MultilineOption);
    // MultilineOption lets ^ match at each line start. MemTotal is given in kB, hence the factor
    // 1024 to get bytes.
    const QRegularExpressionMatch m = total.match(QString::fromLatin1(readFile(path)));
    if (!m.hasMatch())
        throw std::runtime_error("no MemTotal");
    return m.captured(1).toULongLong() * 1024;
}

TForm_about::TForm_about(const TMyTheme &theme, QWidget *parent) : QDialog(parent), m_theme(theme)
{
    setObjectName(QStringLiteral("Form_about"));
    setFixedSize(376, 216);

    plLogin = new QWidget(this);
    plLogin->setObjectName(QStringLiteral("plLogin"));
    // Without autoFillBackground the white Window colour of this band would not be painted.
    plLogin->setAutoFillBackground(true);
    QPalette white = plLogin->palette();
    white.setColor(QPalette::Window, Qt::white);
    plLogin->setPalette(white);
    Image1 = new QLabel(plLogin);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setFixedSize(32, 32);
    Image1->setPixmap(ProgramIcon());
    productname = new QLabel(plLogin);
    productname->setObjectName(QStringLiteral("productname"));
    Label1 = new QLabel(QStringLiteral("轻轻松松写评语，实实在在给教师减负！"), plLogin);
    Label1->setObjectName(QStringLiteral("Label1"));
    auto *band = new QHBoxLayout(plLogin);
    band->setContentsMargins(16, 10, 16, 10);
    band->setSpacing(14);
    band->addWidget(Image1, 0, Qt::AlignTop);
    auto *titles = new QVBoxLayout;
    titles->setSpacing(4);
    titles->addWidget(productname);
    titles->addWidget(Label1);
    band->addLayout(titles, 1);

    Bevel1 = new QFrame(this);
    Bevel1->setObjectName(QStringLiteral("Bevel1"));
    Bevel1->setFrameShape(QFrame::HLine);
    Bevel1->setFrameShadow(QFrame::Sunken);

    // Read-only line edits stand in for labels so the text can be selected, and a long value
    // scrolls inside the fixed-size box. ClickFocus keeps them out of the Tab order.
    auto field = [this](const char *name) {
        auto *edit = new QLineEdit(this);
        edit->setObjectName(QString::fromLatin1(name));
        edit->setReadOnly(true);
        edit->setFrame(false);
        edit->setFocusPolicy(Qt::ClickFocus);
        // The text sits on the dialog's own colour, as a label would.
        edit->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; }"));
        return edit;
    };
    lblos = field("lblos");
    lblmemory = field("lblmemory");
    auto *fields = new QFormLayout;
    // Each label above its field, so that a long system name has the box's whole width.
    fields->setRowWrapPolicy(QFormLayout::WrapAllRows);
    fields->setContentsMargins(16, 8, 12, 0);
    fields->setVerticalSpacing(4);
    fields->addRow(QStringLiteral("操作系统："), lblos);
    fields->addRow(QStringLiteral("内存："), lblmemory);

    Button_click = new QPushButton(QStringLiteral("确定(&O)"), this);
    Button_click->setObjectName(QStringLiteral("Button_click"));
    Button_click->setFlat(true);
    Button_click->setDefault(true);
    Button_click->setMinimumWidth(80);
    connect(Button_click, &QPushButton::clicked, this, &TForm_about::Button_clickClick);
    auto *buttons = new QHBoxLayout;
    buttons->setContentsMargins(0, 0, 16, 12);
    buttons->addStretch(1);
    buttons->addWidget(Button_click);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(plLogin);
    layout->addWidget(Bevel1);
    layout->addLayout(fields);
    layout->addStretch(1);
    layout->addLayout(buttons);

    // Called last so that every widget it touches already exists.
    FormCreate();
}

void TForm_about::FormCreate()
{
    ApplyDefaultFormFont(this);
    // Derived after ApplyDefaultFormFont so the title starts from the form's font.
    QFont bold = font();
    bold.setBold(true);
    bold.setPointSize(12);
    productname->setFont(bold);
    productname->setStyleSheet(QStringLiteral("color: #0000ff;"));
    Label1->setStyleSheet(QStringLiteral("color: #800000;"));
    setWindowTitle(QStringLiteral("关于"));
    productname->setText(QStringLiteral("Tavorin"));
    // Whatever cannot be read is left empty; the box opens with the rest.
    bool complete = true;
    // Each reader has its own try, so one failure does not leave the other field empty.
    try {
        ShowMemorySize();
    } catch (const std::exception &) {
        complete = false;
    }
    try {
        lblos->setText(GetWindowsVersionText());
        lblos->setCursorPosition(0); // a long text shows its beginning
        lblos->setToolTip(lblos->text());
    } catch (const std::exception &) {
        complete = false;
    }
    if (!complete)
        MessageBox::info(QStringLiteral("某些信息不能取得"));
}

void TForm_about::ShowMemorySize()
{
    // Appends to the field's text, which is still empty when FormCreate calls this once.
    lblmemory->setText(lblmemory->text() + MemoryText(InstalledMemory()));
    lblmemory->setCursorPosition(0);
}

void TForm_about::showEvent(QShowEvent *event)
{
    ApplyThemeColorToForm(this, m_theme);
    QDialog::showEvent(event);
}

void TForm_about::Button_clickClick()
{
    accept();
}

void RunAboutDialog(QWidget *owner, const TMyTheme &theme)
{
    TForm_about dialog(theme, owner);
    DialogService::exec(&dialog);
}

} // namespace tav
