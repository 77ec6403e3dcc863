// The nine sentence trees: loading them from the active library, the tone icons, inserting a
// sentence into the comment, and copying a passage from the example viewers.
#include "appcontext.h"
#include "appdir.h"
#include "commentcomposer.h"
#include "connectionstring.h"
#include "datamodule.h"
#include "dberror.h"
#include "exampleloader.h"
#include "mainform.h"
#include "messagebox.h"
#include "settings.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTextCursor>
#include <QTreeWidget>
#include <functional>
#include <stdexcept>

namespace tav {

namespace {

// The tone a sentence node carries, as item data: it outlives every icon change.
const int kToneRole = Qt::UserRole + 1;

// Clicks and double-clicks anywhere in a tree, beside the nodes as well: such a click keeps
// the selection, and the selected sentence goes in again. The click of a double-click
// sequence counts once, as the first click.
class TreeClicks : public QObject
{
public:
    TreeClicks(QObject *parent, std::function<void()> click, std::function<void()> doubleClick)
        : QObject(parent), m_click(std::move(click)), m_doubleClick(std::move(doubleClick))
    {
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::MouseButtonDblClick) {
            if (static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
                const bool result = QObject::eventFilter(watched, event);
                m_skipRelease = true;
                m_doubleClick();
                return result;
            }
        } else if (event->type() == QEvent::MouseButtonRelease) {
            if (static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
                if (m_skipRelease)
                    m_skipRelease = false;
                else
                    m_click();
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_click;
    std::function<void()> m_doubleClick;
    bool m_skipRelease = false;
};

// One sentence of the library as its tree shows it.
struct LibrarySentence
{
    int category = 0;
    int tone = 0;
    QString text;
};

// The rows of an open query on the sentence table, those of the nine shown categories only.
QList<LibrarySentence> ReadSentences(Query &query)
{
    QList<LibrarySentence> sentences;
    sentences.reserve(query.recordCount());
    for (query.first(); !query.eof(); query.next()) {
        const int fl = query.fieldByName(QStringLiteral("fl")).asInteger();
        const int category = fl & 127;
        if (category > 8)
            continue;
        sentences.append({category,
                          SentenceTone(fl, query.fieldByName(QStringLiteral("lx")).asInteger()),
                          query.fieldByName(QStringLiteral("remark")).asString()});
    }
    return sentences;
}

} // namespace

void Tmainform::ConnectSentencePanels()
{
    for (QTreeWidget *tree : std::as_const(m_trees)) {
        // The selection, not the current item: focus alone makes a first node current, and
        // the star is only for a sentence the teacher chose.
        connect(tree, &QTreeWidget::itemSelectionChanged, this, [this, tree] {
            const QList<QTreeWidgetItem *> selected = tree->selectedItems();
            QTreeWidgetItem *now = selected.isEmpty() ? nullptr : selected.first();
            QTreeWidgetItem *before = m_starred.value(tree);
            if (before == now)
                return;
            ShowToneIcon(before);
            if (now)
                now->setIcon(0, TreeImage(3));
            m_starred.insert(tree, now);
        });
        tree->viewport()->installEventFilter(new TreeClicks(
            tree, [this, tree] { InsertSentence(tree, 0); },
            [this, tree] { InsertSentence(tree, 1); }));
    }
    connect(pcWord, &QTabWidget::currentChanged, this, &Tmainform::pcWordChange);
    connect(BtnAddSelText, &QPushButton::clicked, this, &Tmainform::BitBtn_addselectedClick);
    if (auto *add =
            PMAdd->findChild<QAction *>(QStringLiteral("PMAddItem"), Qt::FindDirectChildrenOnly)) {
        connect(add, &QAction::triggered, this, &Tmainform::BitBtn_addselectedClick);
    } else if (!PMAdd->actions().isEmpty()) {
        connect(PMAdd->actions().constFirst(), &QAction::triggered, this,
                &Tmainform::BitBtn_addselectedClick);
    }
    for (TRichEdit *viewer : {RTF0, RTF1, RTF2})
        InstallCopyBlocker(viewer);
}

void Tmainform::ShowToneIcon(QTreeWidgetItem *node)
{
    if (!node)
        return;
    node->setIcon(0, TreeImage(node->data(0, kToneRole).toInt()));
}

void Tmainform::LoadSentencePanels()
{
    // The bar is shared with the paste, which sets a range of its own.
    ProgressBar->setRange(0, 100);
    ProgressBar->setValue(0);
    ProgressBar->show();
    setEnabled(false);
    // Whatever happens, the window comes back.
    struct Restore
    {
        Tmainform *window;
        ~Restore()
        {
            window->setEnabled(true);
            window->ProgressBar->hide();
        }
    } restore{this};

    QCoreApplication::processEvents();
    ProgressBar->setValue(1);

    // Everything is read before anything is shown: a library that fails half-way leaves the
    // panels as they were, and the reading needs no event processing per row.
    Query query(&dm().ADOConn);
    query.setSql(QStringLiteral("select * from remark_library order by fl,lx,remark"));
    query.open();
    ProgressBar->setValue(8);
    QCoreApplication::processEvents();
    const QList<LibrarySentence> sentences = ReadSentences(query);
    query.close();
    QStringList examples;
    for (quint8 level = 0; level < 3; ++level)
        examples << ReadExampleText(query, level);
    ProgressBar->setValue(40);
    QCoreApplication::processEvents();

    for (QTreeWidget *tree : std::as_const(m_trees)) {
        // No icon handler may see the nodes that are going away.
        const QSignalBlocker quiet(tree);
        tree->setUpdatesEnabled(false);
        tree->clear();
    }
    m_starred.clear();
    const QIcon icons[3] = {TreeImage(0), TreeImage(1), TreeImage(2)};
    QList<QTreeWidgetItem *> nodes[9];
    for (const LibrarySentence &sentence : sentences) {
        auto *node = new QTreeWidgetItem(QStringList(sentence.text));
        node->setData(0, kSentenceRole, sentence.text);
        node->setData(0, kToneRole, sentence.tone);
        if (sentence.tone >= 0 && sentence.tone < 3)
            node->setIcon(0, icons[sentence.tone]);
        nodes[sentence.category].append(node);
    }
    for (int category = 0; category < 9; ++category) {
        m_trees[category]->addTopLevelItems(nodes[category]);
        m_trees[category]->setUpdatesEnabled(true);
    }
    ShowSentenceForms();
    ShowSentenceUse();
    ProgressBar->setValue(72);
    QCoreApplication::processEvents();

    FillExamplePanels(examples);
}

void Tmainform::ShowSentenceForms()
{
    const Address form = UserOptions.UnifyAddress ? m_commentAddress : Address::None;
    for (QTreeWidget *tree : std::as_const(m_trees)) {
        for (int i = 0; i < tree->topLevelItemCount(); ++i) {
            QTreeWidgetItem *node = tree->topLevelItem(i);
            const QString shown = InAddress(node->data(0, kSentenceRole).toString(), form);
            if (node->text(0) != shown)
                node->setText(0, shown);
        }
    }
}

void Tmainform::ShowLibraryCheck()
{
    const int pyk = UserOptions.PykType;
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
    Connection &library = dm().ADOConn;
    const QString previous = library.connectionString();
    const int previousType = UserOptions.PykType;
    auto goBack = [&] {
        library.close();
        library.setConnectionString(previous);
        UserOptions.PykType = quint8(previousType);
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
                                                      UserOptions.DatabasePassword));
    try {
        library.open();
    } catch (const DbError &) {
        // A missing or unreadable file: the previous library stays, without a word.
        goBack();
        return;
    }
    UserOptions.PykType = quint8(pykType);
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
    if (UserOptions.wordselectmode != mode || !IsStudentSelected())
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
        if (tree != tvHope)
            text += QString::fromLocal8Bit(e.what());
        MessageBox::show(text, QStringLiteral("错误"), MessageBox::Icon::Error);
        return;
    }
    // Whoever inserts without looking at the editor still learns what went in, and in which form.
    QString hint = QStringLiteral("已添加：") + text;
    if (text != stored)
        hint += QStringLiteral("（已改用评语的称呼“%1”）").arg(AddressWord(m_commentAddress));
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
    TRichEdit *const viewers[] = {RTFOldPY, RTF0, RTF1, RTF2};
    const int page = pcExample->currentIndex();
    if (page < 0 || page > 3)
        return;
    const QString selected = viewers[page]->textCursor().selectedText();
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

void Tmainform::pcWordChange(int index)
{
    if (!m_context.general.StartupComplete)
        return;
    if (QWidget *page = pcWord->widget(index))
        page->setFocus();
}

} // namespace tav
