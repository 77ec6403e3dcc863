#pragma once

#include "addressform.h"

#include <QHash>
#include <QIcon>
#include <QList>
#include <QStringList>
#include <QWidget>
#include <functional>

class QMenu;
class QPushButton;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;

namespace tav {

class Tdm;

class TRichEdit;
struct TGeneralVar;
struct Tuseroptions;

// The left side of the main window: the nine sentence trees of the active library, or, in
// example mode, the student's earlier comments and the three example viewers. It reads the
// library and fills itself; what the teacher picks goes out through its signals.
class SentencePanels : public QWidget
{
    Q_OBJECT
public:
    // general says when the start is over: only then does a page change move the focus.
    SentencePanels(Tdm &data, const TGeneralVar &general, const Tuseroptions &options,
                   QWidget *parent);

    // The tree images: 0 praise, 1 neutral, 2 criticism, 3 the selected sentence.
    static QIcon ToneImage(int index);
    // A sentence node's library text; the node shows it in the comment's form of address.
    static constexpr int kSentenceRole = Qt::UserRole + 3;

    // Called with the share of a load done (up to 95), at each of its few steps.
    using Progress = std::function<void(int)>;
    // Reads the sentences and examples of the active library, then shows them. A read that
    // fails throws, and the panels stay as they were.
    void Load(const Progress &progress);
    void LoadExamples();
    // The sentences as they would go into a comment written in form.
    void ShowSentenceForms(Address form);
    // The student's earlier comments, in the example font.
    void ShowEarlierComments(const QString &text);
    void ClearEarlierComments();

    // Examples instead of sentences; both start on their first page.
    bool ExampleMode() const;
    void SetExampleMode(bool examples);
    void ShowFirstPages();
    // A category's tree brought up with the keyboard focus; false when there is none.
    bool ShowCategory(int index);
    int CurrentCategory() const;
    void SetCurrentCategory(int index);
    QString CategoryCaption(int index) const;
    void SetCategoryHint(int index, const QString &hint);
    // The shown example page (0 earlier comments, 1..3 the levels) and its selected text.
    int ExamplePage() const;
    QString SelectedExampleText() const;
    QWidget *CurrentExampleViewer() const;

    // For the window's colours, fonts, hints, sentence use and search.
    const QList<QTreeWidget *> &Trees() const { return m_trees; }
    const QList<TRichEdit *> &Viewers() const { return m_viewers; }
    QTreeWidget *HopeTree() const { return m_trees.value(8); }

signals:
    // A click (mode 0) or double-click (mode 1) on a tree's selected sentence.
    void sentenceClicked(QTreeWidget *tree, int mode);
    // "添加选定部分" from the button or the viewers' popup.
    void addSelectedRequested();

private:
    void CreateTrees();
    void CreateViewers();
    void CreateAddButton();
    void ConnectTrees();
    void ShowToneIcon(QTreeWidgetItem *node);
    void FillExamples(const QStringList &examples, const Progress &progress);
    void CategoryChanged(int index);

    Tdm &m_data;
    const TGeneralVar &m_general;
    const Tuseroptions &m_options;
    QTabWidget *pcWord = nullptr;
    QTabWidget *pcExample = nullptr;
    QWidget *PanelAddSelText = nullptr;
    QPushButton *BtnAddSelText = nullptr;
    QMenu *PMAdd = nullptr;
    QList<QTreeWidget *> m_trees;
    QList<TRichEdit *> m_viewers; // earlier comments, then the three levels
    // Per tree, the node that shows the selected-sentence image.
    QHash<QTreeWidget *, QTreeWidgetItem *> m_starred;
};

} // namespace tav
