#pragma once

#include "overviewsettings.h"

#include <QObject>
#include <functional>
#include <memory>

class QAction;
class QLabel;
class QWidget;

namespace tav {

struct AppContext;
struct CommandState;
class SentencePanels;
class SentenceUsage;
class Tdm;
class TRichEdit;
struct TStudentInfo;

// The class overview command, the sentence use marked in the trees (counted from the class's
// stored comments) and the comment's length against the target, shown in a status pane.
class OverviewCommands : public QObject
{
    Q_OBJECT
public:
    struct Host
    {
        // The save prompt before the overview moves to another student; false stays.
        std::function<bool()> askToSaveComment;
        // Makes a student chosen in the overview current; false when it could not be read.
        std::function<bool(const TStudentInfo &next)> showChosenStudent;
    };
    struct Items
    {
        QAction *m_select_overview = nullptr;
        QAction *ToolButton_overview = nullptr;
        // The comment's length; the window puts it in the status bar.
        QLabel *PanelLength = nullptr;
    };

    OverviewCommands(AppContext &context, TRichEdit *editor, SentencePanels *panels,
                     QWidget *window, Host host);

    const Items &items() const { return m_items; }
    // The overview needs a class; the use marks follow the class.
    void updateCommands(const CommandState &state);
    // The class's comments changed: the use is counted again and shown.
    void recountSentenceUse();
    // The trees were filled again: they show the use as counted.
    void showSentenceUse();

private:
    void m_select_overviewClick();
    void UpdateCommentLength();

    AppContext &m_context;
    Tdm &m_data;
    TRichEdit *m_editor;
    SentencePanels *m_panels;
    QWidget *m_window;
    Host m_host;
    Items m_items;
    // The class the use was counted for (0 none), and the counts.
    qint32 m_usageClassId = 0;
    std::shared_ptr<const SentenceUsage> m_sentenceUse;
    TOverviewSettings m_lengthTarget;
};

} // namespace tav
