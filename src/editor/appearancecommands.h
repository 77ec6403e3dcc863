#pragma once

#include <QObject>
#include <functional>

class QAction;
class QMenu;
class QWidget;

namespace tav {

struct AppContext;
class SentencePanels;
class TRichEdit;

// The menu "设置": the options dialog, reopening the last class, the themes, the colours and
// default fonts of the panes, and the way back to the factory fonts and colours. The window
// puts the items in its menu and applies what changed through the host.
class AppearanceCommands : public QObject
{
    Q_OBJECT
public:
    struct Host
    {
        // The options dialog closed (after Cancel too): the window takes the options again.
        std::function<void()> applyOptions;
        std::function<void()> applyInterfaceColor;
        std::function<void()> applyBackgroundsAndFonts;
        std::function<void()> applyPaneColors;
    };
    // The items in the order of the menu; the submenus hold their own items.
    struct Items
    {
        QAction *mOptionsSettings = nullptr;
        QAction *mOptionsReopenLast = nullptr;
        QMenu *mOptionsThemes = nullptr;
        QMenu *m_select_background = nullptr;
        QMenu *m_select_fontsettings = nullptr;
        QAction *m_select_defaultsettings = nullptr;
    };

    // editor, panels: what takes the fonts chosen here.
    AppearanceCommands(AppContext &context, TRichEdit *editor, SentencePanels *panels,
                       QWidget *window, Host host);

    const Items &items() const { return m_items; }
    // The editor's popup offers the comment's background and default font as well.
    QAction *commentBackground() const { return m_select_background_py; }
    QAction *commentFont() const { return m_select_pyfont; }
    // The menu opens: the reopen item shows the setting as it is now.
    void mOptionsPopup();

private:
    void mOptionsSettingsClick();
    // The theme list (MRUThemes) is filled with the theme names each time it opens.
    void mOptionsThemesPopup();
    void mOptionsThemesBackColorClick();
    void m_select_background_pyClick();
    void m_select_background_exampleClick();
    void m_select_background_wordClick();
    void m_select_pyfontClick();
    void m_select_examplefontClick();
    void m_select_wordfontClick();
    void m_select_defaultsettingsClick();

    AppContext &m_context;
    TRichEdit *m_editor;
    SentencePanels *m_panels;
    QWidget *m_window;
    Host m_host;
    Items m_items;
    QAction *mOptionsThemesBackColor = nullptr;
    QAction *m_select_background_py = nullptr;
    QAction *m_select_background_example = nullptr;
    QAction *m_select_background_word = nullptr;
    QAction *m_select_pyfont = nullptr;
    QAction *m_select_examplefont = nullptr;
    QAction *m_select_wordfont = nullptr;
};

} // namespace tav
