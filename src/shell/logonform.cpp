/*
 * Builds the logon dialog and its drawn pictures and links, then checks the typed password on OK.
 * The check opens the connection if needed and reads the stored hash and the throttle state. It
 * refuses when either cannot be read or the stored value is no hash of this program, makes the
 * user wait while the throttle demands it, and only then compares. A right password clears the
 * throttle and accepts; a wrong one is recorded both in the file and in the per-run LogonState.
 * RunLogonDialog runs the dialog modally and reports state.Succeeded.
 */
#include "logonform.h"

#include "appdir.h"
#include "clock.h"
#include "datamodule.h"
#include "dberror.h"
#include "dialogservice.h"
#include "entermoveson.h"
#include "formfont.h"
#include "helpwindow.h"
#include "logonthrottle.h"
#include "messagebox.h"
#include "messagetexts.h"
#include "okexitbuttons.h"
#include "userpassword.h"
#include "weblink.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

namespace tav {

namespace {

// Under a minute shows seconds; otherwise it rounds minutes up, so 61 seconds gives (61+59)/60 = 2
// minutes and 60 seconds gives 1.
QString WaitText(qint64 seconds)
{
    if (seconds < 60)
        return QStringLiteral(" %1 秒").arg(seconds);
    const qint64 minutes = (seconds + 59) / 60;
    return QStringLiteral(" %1 分钟").arg(minutes);
}

} // namespace

const QString ProductHomePage = QStringLiteral("https://tavorin.example.org/");
const QString ProductSupportPage = QStringLiteral("https://tavorin.example.org/support/");

QString HelpFilePath()
{
    // Installed with the program: a data directory has none.
    return ResourceFile(QStringLiteral("help/index.html"));
}

namespace {

// The header band is painted at run time: a diagonal gradient, faint slanted lines, then two lines
// of white text.
QPixmap bandPicture()
{
    QPixmap pixmap(420, 64);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient gradient(0, 0, 420, 64);
    gradient.setColorAt(0, QColor(0x1f, 0x5f, 0x85));
    gradient.setColorAt(1, QColor(0x6f, 0xa8, 0xd0));
    painter.fillRect(pixmap.rect(), gradient);
    painter.setPen(QColor(255, 255, 255, 60));
    // Each line runs 64 pixels left-to-right up the band, so starting at x = -64 makes the first
    // line reach the left edge.
    for (int x = -64; x < 420; x += 18)
        painter.drawLine(x, 64, x + 64, 0);
    QFont font = painter.font();
    font.setPointSize(17);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(QRect(18, 0, 400, 40), Qt::AlignLeft | Qt::AlignBottom,
                     QStringLiteral("Tavorin " TAVORIN_VERSION));
    font.setPointSize(10);
    font.setBold(false);
    painter.setFont(font);
    painter.drawText(QRect(20, 40, 400, 20), Qt::AlignLeft | Qt::AlignVCenter,
                     QStringLiteral("班主任评语系统"));
    return pixmap;
}

// The key is drawn on a transparent pixmap so the dialog's background colour shows round it.
QPixmap keyPicture()
{
    QPixmap pixmap(72, 96);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0xa0, 0x7a, 0x10), 3));
    painter.setBrush(QColor(0xf2, 0xc9, 0x4c));
    painter.drawEllipse(QPointF(36, 28), 18, 18);
    QPainterPath stem;
    stem.addRect(31, 44, 10, 42);
    stem.addRect(41, 64, 10, 7);
    stem.addRect(41, 76, 8, 7);
    painter.drawPath(stem.simplified());
    painter.setBrush(Qt::white);
    painter.drawEllipse(QPointF(36, 24), 6, 6);
    return pixmap;
}

// The "#" target exists only to make linkActivated fire; the handlers ignore the link text.
QLabel *linkLabel(const QString &name, const QString &text, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setObjectName(name);
    label->setText(QStringLiteral("<a href=\"#\" style=\"color:#0000ff\">%1</a>").arg(text));
    label->setCursor(Qt::PointingHandCursor);
    label->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    return label;
}

} // namespace

TForm_logon::TForm_logon(Tdm &data, LogonState &state, QWidget *parent)
    : QDialog(parent), m_data(data), m_state(state)
{
    setObjectName(QStringLiteral("Form_logon"));
    setWindowTitle(QStringLiteral("Tavorin"));
    // On the dialog, before its edits exist: a sheet on the edit alone is read before an
    // owner's theme sheet reaches it, and the edit keeps the style's own mask character.
    setStyleSheet(QStringLiteral("QLineEdit { lineedit-password-character: 42; }"));
    ApplyDefaultFormFont(this);
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(0xF7, 0xF4, 0xFF)); // $FFF4F7 as BGR
    setPalette(p);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 12);
    auto *band = new QLabel(this);
    band->setObjectName(QStringLiteral("ImageBand"));
    band->setPixmap(bandPicture());
    layout->addWidget(band);

    auto *middle = new QHBoxLayout;
    middle->setContentsMargins(16, 8, 20, 0);
    auto *picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("ImageLeft"));
    picture->setPixmap(keyPicture());
    middle->addWidget(picture, 0, Qt::AlignTop);
    auto *form = new QFormLayout;
    // The user name is fixed and disabled: only the password is checked.
    EdtUserName = new QLineEdit(QStringLiteral("Tavorin"), this);
    EdtUserName->setObjectName(QStringLiteral("EdtUserName"));
    EdtUserName->setReadOnly(true);
    EdtUserName->setEnabled(false);
    Edit_password = new QLineEdit(this);
    Edit_password->setObjectName(QStringLiteral("Edit_password"));
    Edit_password->setEchoMode(QLineEdit::Password);
    Edit_password->setToolTip(QStringLiteral("初次安装请直接点击“确定”进入"));
    form->addRow(QStringLiteral("用户名："), EdtUserName);
    form->addRow(QStringLiteral("口令："), Edit_password);
    auto *links = new QHBoxLayout;
    lblQuestion =
        linkLabel(QStringLiteral("lblQuestion"), QStringLiteral("无法登录？请点击此处"), this);
    lblHomePage = linkLabel(QStringLiteral("lblHomePage"), QStringLiteral("访问软件主页"), this);
    links->addWidget(lblQuestion);
    links->addStretch(1);
    links->addWidget(lblHomePage);
    form->addRow(links);
    middle->addLayout(form, 1);
    layout->addLayout(middle);

    const OkExitButtons buttons = MakeOkExitButtons(this, QStringLiteral("确定(&O)"));
    buttons.row->setContentsMargins(20, 8, 20, 0);
    BitBtn_ok = buttons.ok;
    BitBtn_exit = buttons.exit;
    layout->addLayout(buttons.row);
    // SetFixedSize keeps the dialog at its layout's size, so it cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(BitBtn_ok, &QPushButton::clicked, this, &TForm_logon::BitBtn_okClick);
    connect(lblQuestion, &QLabel::linkActivated, this, &TForm_logon::lblQuestionClick);
    connect(lblHomePage, &QLabel::linkActivated, this, &TForm_logon::lblHomePageClick);
    auto *enter = new EnterMovesOn(this);
    enter->watch(EdtUserName);
    enter->watch(Edit_password);
    Edit_password->setFocus();
}

void TForm_logon::BitBtn_okClick()
{
    Connection &conn = m_data.Conn;
    if (!conn.connected()) {
        try {
            // A failed open is reported and returns before any password is read or any try
            // counted.
            conn.open();
        } catch (const DbError &e) {
            MessageBox::show(QStringLiteral("连接评语库失败！\n\r系统错误提示：") + e.message(),
                             QStringLiteral("错误"), MessageBox::Icon::Error);
            return;
        }
    }
    // A password that cannot be read (the file locked by another program, say) lets nobody
    // in, and the try does not count against the teacher.
    Query query(&conn);
    const TUserPasswordRead read = ReadStoredUserPassword(query);
    LogonThrottle throttle(conn);
    LogonThrottle::State tries;
    bool readable = read.readable;
    QString error = read.error;
    if (readable) {
        try {
            // A throttle that cannot be read is handled like an unreadable password: nobody gets
            // in.
            tries = throttle.Read();
        } catch (const DbError &e) {
            readable = false;
            error = e.message();
        }
    }
    if (!readable) {
        MessageBox::show(QStringLiteral("无法读取登录密码，请稍后再试。\n\r系统错误提示：") + error,
                         QStringLiteral("错误"), MessageBox::Icon::Error);
        return;
    }
    if (!read.userFound)
        MessageBox::show(MessageTexts::NoSystemUser, QStringLiteral("错误"),
                         MessageBox::Icon::Error);
    const QString stored = read.password;
    // A value not written by this program (typed into the file, say) matches no password:
    // refusing every one without a word would leave the teacher guessing.
    if (!IsUserPasswordHash(stored)) {
        MessageBox::show(QStringLiteral("评语库中保存的登录密码不是本程序设置的，无法校验。\r\n"
                                        "请恢复评语库的备份，或清除 users 表中保存的密码。"),
                         QStringLiteral("错误"), MessageBox::Icon::Error);
        return;
    }
    // The wait comes from the stored failure record and the current clock; any positive wait
    // refuses before the password is even compared.
    const qint64 wait = LogonThrottle::WaitSeconds(tries, Clock::now());
    if (wait > 0) {
        MessageBox::show(QStringLiteral("密码输错的次数太多，请在%1后再试。").arg(WaitText(wait)),
                         QStringLiteral("错误"), MessageBox::Icon::Error);
        Edit_password->setFocus();
        return;
    }
    // Only after a successful compare is the stored failure count cleared.
    if (CheckUserPassword(Edit_password->text(), stored)) {
        try {
            throttle.Reset();
        } catch (const DbError &) {
            // A read-only file keeps its count; the right password passes all the same.
        }
        m_state.Succeeded = true;
        accept();
        return;
    }
    try {
        // The failure is recorded before the per-run count is checked, so even the try that ends
        // the dialog counts against later runs.
        throttle.RecordFailure(Clock::now());
    } catch (const DbError &) {
        // A file that cannot be written still has the limit of this run.
    }
    // Attempts counts the earlier wrong tries of this run; once it has reached 3, the next wrong
    // password rejects the dialog instead of asking again.
    if (m_state.Attempts >= 3) {
        MessageBox::show(QStringLiteral("3次密码输入错误，系统将退出！"), QStringLiteral("错误"),
                         MessageBox::Icon::Error);
        m_state.Succeeded = false;
        reject();
        return;
    }
    MessageBox::show(QStringLiteral("密码错误！请重新输入密码！"), QStringLiteral("错误"),
                     MessageBox::Icon::Error);
    Edit_password->setFocus();
    // The count rises only after the retry message.
    ++m_state.Attempts;
}

void TForm_logon::lblQuestionClick()
{
    // The help that ships with the program answers this without a browser; the password box
    // keeps the keyboard, so what is typed next does not land in the help.
    THelpWindow::showProgramHelp(this, QStringLiteral("password"), THelpWindow::Focus::Leave);
    // The focus is set again after the help call, since showing the window may have moved it.
    Edit_password->setFocus();
}

void TForm_logon::lblHomePageClick()
{
    OpenWebLink(ProductHomePage);
}

// The result comes from state.Succeeded, not from exec, and only a right password sets that to
// true.
bool RunLogonDialog(Tdm &data, LogonState &state)
{
    TForm_logon dialog(data, state);
    DialogService::exec(&dialog);
    return state.Succeeded;
}

} // namespace tav
