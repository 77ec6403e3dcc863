// The comment's form of address: the status bar shows it, the trees show each sentence as it
// would go in, and inserted text takes it.
#include "appcontext.h"
#include "mainform.h"
#include "settings.h"
#include "statuspanel.h"

#include <QLabel>

namespace tav {

void Tmainform::CreateAddressPanel()
{
    PanelAddress = new QLabel(this);
    PanelAddress->setObjectName(QStringLiteral("PanelAddress"));
    PanelAddress->setTextFormat(Qt::PlainText);
    PanelAddress->setContentsMargins(10, 0, 6, 0);
    PanelAddress->setToolTip(
        QStringLiteral("评语的称呼，由第一句有主语的句子决定；插入的句子随之改用同一称呼"));
    // Beside the length: both describe the comment being written.
    m_status->insertPane(2, PanelAddress);
    connect(RTFPY, &QTextEdit::textChanged, this, &Tmainform::UpdateCommentAddress);
    UpdateCommentAddress();
}

void Tmainform::UpdateCommentAddress()
{
    const bool student = IsStudentSelected();
    const Address form = student ? AddressOf(RTFPY->toPlainText()) : Address::None;
    if (!student)
        PanelAddress->clear();
    else
        PanelAddress->setText(QStringLiteral("称呼：") +
                              (form == Address::None ? QStringLiteral("未定") : AddressWord(form)));
    if (form == m_commentAddress)
        return;
    m_commentAddress = form;
    ShowSentenceForms();
}

QString Tmainform::InCommentAddress(const QString &text)
{
    if (!m_context.options.UnifyAddress)
        return text;
    const QString converted = InAddress(text, m_commentAddress);
    if (converted != text)
        ShowHintInStatusBar(
            QStringLiteral("插入的文字已改用评语的称呼“%1”").arg(AddressWord(m_commentAddress)));
    return converted;
}

} // namespace tav
