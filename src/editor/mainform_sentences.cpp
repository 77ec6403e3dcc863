// The main window's side of the sentence panels: loading them with the window's progress,
// the library switch, and putting what the teacher picked into the comment.
#include "appcontext.h"
#include "appdir.h"
#include "connectionstring.h"
#include "datamodule.h"
#include "dberror.h"
#include "mainform.h"
#include "messagebox.h"
#include "settings.h"
#include "statuspanel.h"

#include <QCoreApplication>
#include <QTextCursor>
#include <QTreeWidget>
#include <stdexcept>

namespace tav {

void Tmainform::ConnectSentencePanels()
{
    connect(m_panels, &SentencePanels::sentenceClicked, this, &Tmainform::InsertSentence);
    connect(m_panels, &SentencePanels::addSelectedRequested, this,
            &Tmainform::BitBtn_addselectedClick);
}

void Tmainform::LoadSentencePanels()
{
    // The bar is shared with the paste, which sets a range of its own.
    m_status->startProgress(100);
    setEnabled(false);
    // Whatever happens, the window comes back.
    struct Restore
    {
        Tmainform *window;
        ~Restore()
        {
            window->setEnabled(true);
            window->m_status->endProgress();
        }
    } restore{this};

    QCoreApplication::processEvents();
    m_status->setProgress(1);
    m_panels->Load([this](int done) {
        m_status->setProgress(done);
        QCoreApplication::processEvents();
    });
    ShowSentenceForms();
    ShowSentenceUse();
}

void Tmainform::ShowSentenceForms()
{
    m_panels->ShowSentenceForms(m_context.options.UnifyAddress ? CommentAddress() : Address::None);
}

void Tmainform::ShowLibraryCheck()
{
    const int pyk = m_context.options.PykType;
    TBSub_PykXiaoxue->setChecked(pyk == 1);
    TBSub_PykChuzhong->setChecked(pyk == 2);
    TBSub_PykGaozhong->setChecked(pyk == 3);
}

void Tmainform::TBSub_PykXiaoxueClick()
{
    SwitchLibrary(1);
}

void Tmainform::TBSub_PykChuzhongClick()
{
    SwitchLibrary(2);
}

void Tmainform::TBSub_PykGaozhongClick()
{
    SwitchLibrary(3);
}

void Tmainform::SwitchLibrary(int pykType)
{
    Connection &library = m_data.ADOConn;
    const QString previous = library.connectionString();
    const int previousType = m_context.options.PykType;
    auto goBack = [&] {
        library.close();
        library.setConnectionString(previous);
        m_context.options.PykType = quint8(previousType);
        ShowLibraryCheck();
        try {
            library.open();
            return true;
        } catch (const DbError &e) {
            // The previous library is gone too: say so now, not at the next panel load.
            MessageBox::show(QStringLiteral("无法连接评语库！\n") + e.message(),
                             QStringLiteral("错误"), MessageBox::Icon::Error);
            return false;
        }
    };

    library.close();
    library.setConnectionString(BuildConnectionString(AppFile(Tdm::LibraryFileName(pykType)),
                                                      m_context.options.DatabasePassword));
    try {
        library.open();
    } catch (const DbError &) {
        // A missing or unreadable file: the previous library stays, without a word.
        goBack();
        return;
    }
    m_context.options.PykType = quint8(pykType);
    ShowLibraryCheck();
    // A database that opens but holds no library: back to the one that worked.
    if (!TryLoadSentencePanels() && goBack())
        LoadSentencePanels();
}

bool Tmainform::TryLoadSentencePanels()
{
    try {
        LoadSentencePanels();
        return true;
    } catch (const std::exception &e) {
        const auto *db = dynamic_cast<const DbError *>(&e);
        MessageBox::error(QStringLiteral("读取评语库失败！\n") +
                          (db ? db->message() : QString::fromLocal8Bit(e.what())));
        return false;
    }
}

void Tmainform::InsertSentence(QTreeWidget *tree, int mode)
{
    if (m_context.options.wordselectmode != mode || !IsStudentSelected())
        return;
    QTreeWidgetItem *node = tree->currentItem();
    if (!node || !node->isSelected())
        return;
    InsertTreeSentence(tree, node);
}

void Tmainform::InsertTreeSentence(QTreeWidget *tree, QTreeWidgetItem *node)
{
    const QString stored = node->data(0, kSentenceRole).toString();
    const QString text = InCommentAddress(stored);
    try {
        QTextCursor cursor = RTFPY->textCursor();
        cursor.insertText(text);
        RTFPY->setTextCursor(cursor);
    } catch (const std::exception &e) {
        QString text = QStringLiteral("对不起！意外错误，无法添加到评语中。");
        if (tree != m_panels->HopeTree())
            text += QString::fromLocal8Bit(e.what());
        MessageBox::show(text, QStringLiteral("错误"), MessageBox::Icon::Error);
        return;
    }
    // Whoever inserts without looking at the editor still learns what went in, and in which form.
    QString hint = QStringLiteral("已添加：") + text;
    if (text != stored)
        hint += QStringLiteral("（已改用评语的称呼“%1”）").arg(AddressWord(CommentAddress()));
    ShowHintInStatusBar(hint);
}

void Tmainform::BitBtn_addselectedClick()
{
    if (!IsStudentSelected()) {
        MessageBox::show(QStringLiteral("请先选择一名学生！"), QStringLiteral("提示"),
                         MessageBox::Icon::Information);
        return;
    }
    if (RTFPY->toPlainText().length() > 700) {
        MessageBox::show(QStringLiteral("评语中已有太多的文本！"), QStringLiteral("无法复制"),
                         MessageBox::Icon::Error);
        return;
    }
    const int page = m_panels->ExamplePage();
    if (page < 0 || page > 3)
        return;
    const QString selected = m_panels->SelectedExampleText();
    if (selected.length() > 360) {
        MessageBox::show(QStringLiteral("所选字数过多！"), QStringLiteral("提示"),
                         MessageBox::Icon::Information);
        return;
    }
    QString text = selected;
    // Paragraph ends in a selection come back as U+2029; the comment gets plain line breaks.
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    text.replace(QChar::LineSeparator, QLatin1Char('\n'));
    text = InCommentAddress(text);
    QTextCursor cursor = RTFPY->textCursor();
    cursor.insertText(text);
    RTFPY->setTextCursor(cursor);
}

} // namespace tav
