// The sentence trees and the example viewers: built, read from the library, filled.
#include "sentencepanels.h"

#include "commentcomposer.h"
#include "connection.h"
#include "datamodule.h"
#include "richedit.h"
#include "richtexthelpers.h"
#include "settings.h"

#include <QApplication>
#include <QClipboard>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QTabWidget>
#include <QTextCursor>
#include <QTreeWidget>
#include <QVBoxLayout>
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
    // The filter is parented to the tree, so it is deleted with the tree.
    TreeClicks(QObject *parent, std::function<void()> click, std::function<void()> doubleClick)
        : QObject(parent), m_click(std::move(click)), m_doubleClick(std::move(doubleClick))
    {
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // A left double-click arrives as press, release, double-click, release. The first release
        // has already counted as a click, so the release after the double-click is skipped, and
        // the sequence gives one click and one double-click.
        if (event->type() == QEvent::MouseButtonDblClick) {
            if (static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
                // The base result is taken before the callback runs, and the event is not
                // consumed.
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
        // Events always pass on, so the tree still selects and expands nodes itself.
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_click;
    std::function<void()> m_doubleClick;
    bool m_skipRelease = false;
};

// Installed on the three example-level viewers: Ctrl, or any key pressed with Ctrl held, empties
// the clipboard and is swallowed, so nothing can be copied from the examples by keyboard.
class CopyBlocker : public QObject
{
public:
    using QObject::QObject;

protected:
    // Only what reaches the viewer as a key is swallowed: the window's own shortcuts (Ctrl+F,
    // Ctrl+H) are taken before that and keep working here.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const auto *key = static_cast<QKeyEvent *>(event);
            if (key->key() == Qt::Key_Control || (key->modifiers() & Qt::ControlModifier)) {
                QApplication::clipboard()->clear();
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }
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
    // Space is reserved for every row, even though rows outside the nine categories are skipped.
    sentences.reserve(query.recordCount());
    for (query.first(); !query.eof(); query.next()) {
        const int fl = query.fieldByName(QStringLiteral("fl")).asInteger();
        // The category is the low seven bits of fl; the whole fl goes to SentenceTone with lx. For
        // example, fl 130 gives category 2.
        const int category = fl & 127;
        // Only categories 0 to 8 have a tree, so Load can index its nine lists without another
        // check.
        if (category > 8)
            continue;
        sentences.append({category,
                          SentenceTone(fl, query.fieldByName(QStringLiteral("lx")).asInteger()),
                          query.fieldByName(QStringLiteral("remark")).asString()});
    }
    return sentences;
}

QString ReadExampleText(Query &query, quint8 level)
{
    // The rows of one example level; the caller passes the levels 0, 1 and 2.
    query.setSql(QStringLiteral("select * from remark_example where lx=?"));
    query.bind(int(level));
    query.open();
    QStringList lines;
    int number = 0;
    for (query.first(); !query.eof(); query.next()) {
        // Each example gets its own number line first, so the second row starts with 2、.
        lines.append(QString::number(++number) + QStringLiteral("、   "));
        try {
            QString text = query.fieldByName(QStringLiteral("remark")).asString();
            // \r\n is replaced before a lone \r; in the other order, every \r\n would turn into
            // two line breaks.
            text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
            text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
            lines.append(text);
        } catch (const std::exception &) {
            // Only the number line for a text that cannot be read.
        }
    }
    query.close();
    // An empty table gives an empty string.
    return lines.join(QLatin1Char('\n'));
}

} // namespace

SentencePanels::SentencePanels(Tdm &data, const TGeneralVar &general, const Tuseroptions &options,
                               QWidget *parent)
    : QWidget(parent), m_data(data), m_general(general), m_options(options)
{
    setObjectName(QStringLiteral("Panel_word_example"));
    setAttribute(Qt::WA_StyledBackground, true);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 0, 2);
    layout->setSpacing(0);
    // The trees, viewers and add panel must exist before they go into the layout. ConnectTrees
    // runs last, because it needs both pcWord and the trees.
    CreateTrees();
    CreateViewers();
    CreateAddButton();
    // The two tab widgets share the height equally; the add panel keeps its natural height.
    layout->addWidget(pcWord, 1);
    layout->addWidget(pcExample, 1);
    layout->addWidget(PanelAddSelText);
    ConnectTrees();
}

QIcon SentencePanels::ToneImage(int index)
{
    // Built once, on the first call. An index outside 0 to 3 gives an empty icon.
    static const QIcon images[] = {
        QIcon(QStringLiteral(":/icons/tone0.png")), QIcon(QStringLiteral(":/icons/tone1.png")),
        QIcon(QStringLiteral(":/icons/tone2.png")), QIcon(QStringLiteral(":/icons/tone3.png"))};
    return index >= 0 && index < 4 ? images[index] : QIcon();
}

void SentencePanels::CreateTrees()
{
    pcWord = new QTabWidget(this);
    pcWord->setObjectName(QStringLiteral("pcWord"));
    pcWord->setDocumentMode(false);
    // Nine trees in tab order. The tab index is the library category (0 to 8) that Load fills, and
    // index 8 is HopeTree.
    const struct
    {
        const char *name;
        const char *caption;
    } trees[] = {{"tvGeneral", "总体印象"}, {"tvClass", "上课"},       {"tvHomeWork", "作业"},
                 {"tvStudy", "学习"},       {"tvClassWork", "班务"},   {"tvFriend", "交际"},
                 {"tvSpecial", "特长"},     {"tvProblem", "存在问题"}, {"tvHope", "希望"}};
    for (const auto &t : trees) {
        auto *tree = new QTreeWidget(pcWord);
        tree->setObjectName(QString::fromLatin1(t.name));
        tree->setHeaderHidden(true);
        tree->setFrameShape(QFrame::NoFrame);
        tree->setIndentation(19);
        tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
        tree->setIconSize(QSize(16, 16));
        tree->setWordWrap(true);
        // Word wrap with varying row heights shows long sentences in full.
        tree->setUniformRowHeights(false);
        m_trees.append(tree);
        pcWord->addTab(tree, QString::fromUtf8(t.caption));
    }
    // Only the first tree carries this hint property.
    m_trees.first()->setProperty("tavHint", QStringLiteral("单击(双击)项目即可添加到该学生评语中"));
}

void SentencePanels::CreateViewers()
{
    pcExample = new QTabWidget(this);
    pcExample->setObjectName(QStringLiteral("pcExample"));
    // Viewer 0 holds the earlier comments, and viewers 1 to 3 hold the example levels 0 to 2, so a
    // level's viewer is at level + 1.
    const struct
    {
        const char *name;
        const char *caption;
    } viewers[] = {{"RTFOldPY", "该生以前的评语"},
                   {"RTF0", "“优生”评语"},
                   {"RTF1", "“中等生”评语"},
                   {"RTF2", "“后进生”评语"}};
    for (const auto &v : viewers) {
        auto *viewer = new TRichEdit(pcExample);
        viewer->setObjectName(QString::fromLatin1(v.name));
        viewer->setReadOnly(true);
        // Read-only but selectable, so a part of an example can be chosen and added.
        viewer->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        m_viewers.append(viewer);
        pcExample->addTab(viewer, QString::fromUtf8(v.caption));
    }
    // Copying is blocked only on the level viewers; the earlier-comments viewer is left out.
    for (int level = 1; level < 4; ++level)
        m_viewers.at(level)->installEventFilter(new CopyBlocker(m_viewers.at(level)));
}

void SentencePanels::CreateAddButton()
{
    PanelAddSelText = new QWidget(this);
    PanelAddSelText->setObjectName(QStringLiteral("PanelAddSelText"));
    PanelAddSelText->setAttribute(Qt::WA_StyledBackground, true);
    auto *addLayout = new QHBoxLayout(PanelAddSelText);
    addLayout->setContentsMargins(6, 3, 6, 3);
    auto *addLabel =
        new QLabel(QStringLiteral("先选中需要的语句，然后点击右边的按钮即可添加到学生评语中"),
                   PanelAddSelText);
    addLabel->setObjectName(QStringLiteral("LabelAddSelText"));
    addLabel->setWordWrap(true);
    BtnAddSelText = new QPushButton(QStringLiteral("添加选定部分(&A)"), PanelAddSelText);
    BtnAddSelText->setObjectName(QStringLiteral("BtnAddSelText"));
    BtnAddSelText->setIcon(QIcon(QStringLiteral(":/icons/addsel.png")));
    addLayout->addWidget(addLabel, 1);
    addLayout->addWidget(BtnAddSelText);
    // The button and the popup item both emit addSelectedRequested; the receiver reads
    // SelectedExampleText.
    connect(BtnAddSelText, &QPushButton::clicked, this, &SentencePanels::addSelectedRequested);

    PMAdd = new QMenu(this);
    PMAdd->setObjectName(QStringLiteral("PMAdd"));
    QAction *add = PMAdd->addAction(QStringLiteral("添加选定部分到评语 >>>"));
    add->setObjectName(QStringLiteral("PMAddItem"));
    connect(add, &QAction::triggered, this, &SentencePanels::addSelectedRequested);
    // A right press in any of the four viewers opens PMAdd at the press point.
    for (TRichEdit *viewer : std::as_const(m_viewers)) {
        connect(viewer, &TRichEdit::rightButtonPressed, this,
                [this](const QPoint &pos) { PMAdd->popup(pos); });
    }
}

void SentencePanels::ConnectTrees()
{
    for (QTreeWidget *tree : std::as_const(m_trees)) {
        // The selection, not the current item: focus alone makes a first node current, and
        // the star is only for a sentence the teacher chose.
        connect(tree, &QTreeWidget::itemSelectionChanged, this, [this, tree] {
            const QList<QTreeWidgetItem *> selected = tree->selectedItems();
            // Only the first selected node is starred.
            QTreeWidgetItem *now = selected.isEmpty() ? nullptr : selected.first();
            QTreeWidgetItem *before = m_starred.value(tree);
            if (before == now)
                return;
            // The node that had the star gets back its image from the tone stored in kToneRole,
            // and the newly selected node gets image 3.
            ShowToneIcon(before);
            if (now)
                now->setIcon(0, ToneImage(3));
            m_starred.insert(tree, now);
        });
        // The filter sits on the viewport because that is where the tree's mouse events arrive.
        tree->viewport()->installEventFilter(new TreeClicks(
            tree, [this, tree] { emit sentenceClicked(tree, 0); },
            [this, tree] { emit sentenceClicked(tree, 1); }));
    }
    connect(pcWord, &QTabWidget::currentChanged, this, &SentencePanels::CategoryChanged);
}

void SentencePanels::ShowToneIcon(QTreeWidgetItem *node)
{
    if (!node)
        return;
    node->setIcon(0, ToneImage(node->data(0, kToneRole).toInt()));
}

void SentencePanels::Load(const Progress &progress)
{
    // Everything is read before anything is shown: a library that fails half-way leaves the
    // panels as they were, and the reading needs no event processing per row.
    Query query(&m_data.ADOConn);
    query.setSql(QStringLiteral("select * from remark_library order by fl,lx,remark"));
    query.open();
    progress(8);
    const QList<LibrarySentence> sentences = ReadSentences(query);
    query.close();
    QStringList examples;
    // The same Query object is reused for each level after the sentence query is closed.
    for (quint8 level = 0; level < 3; ++level)
        examples << ReadExampleText(query, level);
    progress(40);

    for (QTreeWidget *tree : std::as_const(m_trees)) {
        // No icon handler may see the nodes that are going away.
        const QSignalBlocker quiet(tree);
        // Repainting stays off until the new nodes are added.
        tree->setUpdatesEnabled(false);
        tree->clear();
    }
    // The starred nodes were deleted by clear, so none of these pointers may be kept.
    m_starred.clear();
    const QIcon icons[3] = {ToneImage(0), ToneImage(1), ToneImage(2)};
    QList<QTreeWidgetItem *> nodes[9];
    for (const LibrarySentence &sentence : sentences) {
        auto *node = new QTreeWidgetItem(QStringList(sentence.text));
        // The library text is kept in kSentenceRole, so ShowSentenceForms can rewrite the shown
        // text for any form of address.
        node->setData(0, kSentenceRole, sentence.text);
        node->setData(0, kToneRole, sentence.tone);
        // A tone outside 0 to 2 gets no icon, but its value is still stored.
        if (sentence.tone >= 0 && sentence.tone < 3)
            node->setIcon(0, icons[sentence.tone]);
        nodes[sentence.category].append(node);
    }
    for (int category = 0; category < 9; ++category) {
        // Each tree gets its nodes in one call, in the query's fl, lx, remark order.
        m_trees[category]->addTopLevelItems(nodes[category]);
        m_trees[category]->setUpdatesEnabled(true);
    }
    progress(72);
    FillExamples(examples, progress);
}

void SentencePanels::LoadExamples()
{
    // Only the three example levels are reread, with no progress; the trees and the earlier
    // comments are left alone.
    Query query(&m_data.ADOConn);
    QStringList examples;
    for (quint8 level = 0; level < 3; ++level)
        examples << ReadExampleText(query, level);
    FillExamples(examples, {});
}

void SentencePanels::FillExamples(const QStringList &examples, const Progress &progress)
{
    for (int level = 0; level < 3; ++level)
        m_viewers.at(level + 1)->setPlainText(examples.value(level));
    if (progress)
        progress(95);

    // The example font and colour go to all four viewers, the earlier comments included.
    const QFont font = m_options.examplefont.toQFont();
    QTextCharFormat format;
    format.setFont(font);
    format.setForeground(m_options.examplefont.qcolor());
    for (TRichEdit *viewer : std::as_const(m_viewers)) {
        viewer->setFont(font);
        viewer->setCurrentCharFormat(format);
    }
    for (int level = 1; level < 4; ++level)
        RemoveBlankLines(m_viewers.at(level));
    for (TRichEdit *viewer : std::as_const(m_viewers)) {
        int line = 1;
        int column = 1;
        SetCaretLineColumn(viewer, line, column);
    }
}

void SentencePanels::ShowSentenceForms(Address form)
{
    for (QTreeWidget *tree : std::as_const(m_trees)) {
        for (int i = 0; i < tree->topLevelItemCount(); ++i) {
            QTreeWidgetItem *node = tree->topLevelItem(i);
            // The shown text is worked out from the stored library text, never from the current
            // label, so forms can be switched back and forth.
            const QString shown = InAddress(node->data(0, kSentenceRole).toString(), form);
            // Only a node whose text changes is touched.
            if (node->text(0) != shown)
                node->setText(0, shown);
        }
    }
}

void SentencePanels::ShowEarlierComments(const QString &text)
{
    TRichEdit *earlier = m_viewers.first();
    earlier->clear();
    earlier->setPlainText(text);
    QTextCharFormat format;
    format.setFont(m_options.examplefont.toQFont());
    format.setForeground(m_options.examplefont.qcolor());
    earlier->setCurrentCharFormat(format);
}

void SentencePanels::ClearEarlierComments()
{
    m_viewers.first()->clear();
}

bool SentencePanels::ExampleMode() const
{
    // This checks visibility relative to the panel, so the answer holds while the panel itself is
    // hidden.
    return !pcWord->isVisibleTo(this);
}

void SentencePanels::SetExampleMode(bool examples)
{
    pcWord->setVisible(!examples);
    pcExample->setVisible(examples);
    // The add panel is shown only with the examples.
    PanelAddSelText->setVisible(examples);
}

void SentencePanels::ShowFirstPages()
{
    pcWord->setCurrentIndex(0);
    pcExample->setCurrentIndex(0);
}

bool SentencePanels::ShowCategory(int index)
{
    // Valid indexes are 0 to 8, one per tree.
    if (index < 0 || index >= m_trees.size())
        return false;
    pcWord->setCurrentIndex(index);
    m_trees.at(index)->setFocus(Qt::ShortcutFocusReason);
    return true;
}

int SentencePanels::CurrentCategory() const
{
    return pcWord->currentIndex();
}

void SentencePanels::SetCurrentCategory(int index)
{
    // The page changes under a search: its focus stays where the search put it.
    const QSignalBlocker quiet(pcWord);
    pcWord->setCurrentIndex(index);
}

QString SentencePanels::CategoryCaption(int index) const
{
    return pcWord->tabText(index);
}

void SentencePanels::SetCategoryHint(int index, const QString &hint)
{
    pcWord->setTabToolTip(index, hint);
}

int SentencePanels::ExamplePage() const
{
    return pcExample->currentIndex();
}

QString SentencePanels::SelectedExampleText() const
{
    const int page = pcExample->currentIndex();
    // Tab order matches m_viewers, so the page index selects the viewer; with no current page the
    // result is empty.
    if (page < 0 || page >= m_viewers.size())
        return QString();
    return m_viewers.at(page)->textCursor().selectedText();
}

QWidget *SentencePanels::CurrentExampleViewer() const
{
    return pcExample->currentWidget();
}

void SentencePanels::CategoryChanged(int index)
{
    // Until the start is complete, a page change leaves the focus where it is.
    if (!m_general.StartupComplete)
        return;
    if (QWidget *page = pcWord->widget(index))
        page->setFocus();
}

} // namespace tav
