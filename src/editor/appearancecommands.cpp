// The menu "设置": the options dialog, the theme menu, the colours and default fonts of the
// panes, and the way back to the factory fonts and colours.
#include "appearancecommands.h"

#include "appcontext.h"
#include "commanditems.h"
#include "dialogservice.h"
#include "messagebox.h"
#include "mytheme.h"
#include "optionsform.h"
#include "printersettings.h"
#include "richedit.h"
#include "sentencepanels.h"
#include "settings.h"
#include "themestyles.h"
#include "wincolor.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QTextCharFormat>
#include <QTreeWidget>
#include <algorithm>

namespace tav {

namespace {

// Runs the colour dialog on a stored colour; false when the teacher cancelled.
bool ChooseColor(quint32 &color, QWidget *parent)
{
    // An invalid colour from the dialog means Cancel. Otherwise the stored value is replaced in
    // the 0x00BBGGRR form: red 0x12, green 0x34 and blue 0x56 give 0x563412.
    const QColor chosen = DialogService::getColor(WinColor(color), parent);
    if (!chosen.isValid())
        return false;
    color = ColorToWin(chosen);
    return true;
}

// The menu and its menuAction carry the same object name, so either can be found by it; tooltips
// stay hidden inside this menu.
QMenu *MakeMenu(const QString &name, const QString &caption, QWidget *parent)
{
    auto *menu = new QMenu(caption, parent);
    menu->setObjectName(name);
    menu->menuAction()->setObjectName(name);
    menu->setToolTipsVisible(false);
    return menu;
}

} // namespace

// Every item is built once here. Actions are owned by this object and the submenus by the window.
// The items the window places go in m_items, while the submenu entries stay in members so that
// commentBackground and commentFont can hand two of them to the editor's popup.
AppearanceCommands::AppearanceCommands(AppContext &context, TRichEdit *editor,
                                       SentencePanels *panels, QWidget *window, Host host)
    : QObject(window), m_context(context), m_editor(editor), m_panels(panels), m_window(window),
      m_host(std::move(host))
{
    Items &i = m_items;
    i.mOptionsSettings = MakeAction(this, QStringLiteral("mOptionsSettings"),
                                    QStringLiteral("选项(&O)"), {}, "options");
    i.mOptionsReopenLast = MakeAction(this, QStringLiteral("mOptionsReopenLast"),
                                      QStringLiteral("启动时打开上次的班级(&L)"),
                                      QStringLiteral("启动时自动打开上次退出时的班级和学生"));
    i.mOptionsReopenLast->setCheckable(true);
    // The check mark comes from the options here and again in mOptionsPopup each time the menu
    // opens.
    i.mOptionsReopenLast->setChecked(m_context.options.ReopenLastClass != 0);
    i.mOptionsThemes = MakeMenu(QStringLiteral("mOptionsThemes"), QStringLiteral("主题"), window);

    i.m_select_background =
        MakeMenu(QStringLiteral("m_select_background"), QStringLiteral("背景设置(&B)"), window);
    mOptionsThemesBackColor = MakeAction(this, QStringLiteral("mOptionsThemesBackColor"),
                                         QStringLiteral("主界面背景色(&B)"), {}, "backcolor");
    m_select_background_py =
        MakeAction(this, QStringLiteral("m_select_background_py"), QStringLiteral("评语背景(&R)"));
    m_select_background_example = MakeAction(this, QStringLiteral("m_select_background_example"),
                                             QStringLiteral("评语范例背景"));
    m_select_background_word = MakeAction(this, QStringLiteral("m_select_background_word"),
                                          QStringLiteral("评语例句背景"));
    i.m_select_background->addAction(mOptionsThemesBackColor);
    i.m_select_background->addSeparator();
    i.m_select_background->addAction(m_select_background_py);
    i.m_select_background->addAction(m_select_background_example);
    i.m_select_background->addAction(m_select_background_word);

    i.m_select_fontsettings =
        MakeMenu(QStringLiteral("m_select_fontsettings"), QStringLiteral("字体设置(&F)"), window);
    m_select_pyfont = MakeAction(this, QStringLiteral("m_select_pyfont"),
                                 QStringLiteral("缺省评语字体(&R)"), {}, "font");
    m_select_examplefont =
        MakeAction(this, QStringLiteral("m_select_examplefont"), QStringLiteral("评语范例字体"));
    m_select_wordfont =
        MakeAction(this, QStringLiteral("m_select_wordfont"), QStringLiteral("评语例句字体"));
    i.m_select_fontsettings->addAction(m_select_pyfont);
    i.m_select_fontsettings->addSeparator();
    i.m_select_fontsettings->addAction(m_select_examplefont);
    i.m_select_fontsettings->addAction(m_select_wordfont);
    i.m_select_defaultsettings = MakeAction(this, QStringLiteral("m_select_defaultsettings"),
                                            QStringLiteral("恢复默认设置(&D)"), {}, "defaults");

    connect(i.mOptionsSettings, &QAction::triggered, this,
            &AppearanceCommands::mOptionsSettingsClick);
    // Toggling writes the option straight into the shared context; nothing is saved to disk here.
    connect(i.mOptionsReopenLast, &QAction::triggered, this,
            [this](bool on) { m_context.options.ReopenLastClass = on ? 1 : 0; });
    // The theme list is rebuilt every time the submenu is about to show, so it reflects the
    // current theme names and the active theme.
    connect(i.mOptionsThemes, &QMenu::aboutToShow, this, &AppearanceCommands::mOptionsThemesPopup);
    connect(mOptionsThemesBackColor, &QAction::triggered, this,
            &AppearanceCommands::mOptionsThemesBackColorClick);
    connect(m_select_background_py, &QAction::triggered, this,
            &AppearanceCommands::m_select_background_pyClick);
    connect(m_select_background_example, &QAction::triggered, this,
            &AppearanceCommands::m_select_background_exampleClick);
    connect(m_select_background_word, &QAction::triggered, this,
            &AppearanceCommands::m_select_background_wordClick);
    connect(m_select_pyfont, &QAction::triggered, this, &AppearanceCommands::m_select_pyfontClick);
    connect(m_select_examplefont, &QAction::triggered, this,
            &AppearanceCommands::m_select_examplefontClick);
    connect(m_select_wordfont, &QAction::triggered, this,
            &AppearanceCommands::m_select_wordfontClick);
    connect(i.m_select_defaultsettings, &QAction::triggered, this,
            &AppearanceCommands::m_select_defaultsettingsClick);
}

void AppearanceCommands::mOptionsPopup()
{
    m_items.mOptionsReopenLast->setChecked(m_context.options.ReopenLastClass != 0);
}

void AppearanceCommands::mOptionsSettingsClick()
{
    // The printer settings are loaded from the store into the context before the dialog, so the
    // dialog edits the stored values.
    ReadPrinterSettings(SettingsKey, m_context.printer);
    {
        // The dialog lives only inside this block, so it is destroyed before the values are
        // written back and applied.
        TfrmOptions dialog(m_context.options, m_context.printer, m_context.theme, m_window);
        DialogService::exec(&dialog);
    }
    // Written back and applied after Cancel too, then with the values unchanged.
    WritePrinterSettings(SettingsKey, m_context.printer);
    m_host.applyOptions();
}

void AppearanceCommands::mOptionsThemesPopup()
{
    const QString active = ActiveThemeName(m_window);
    // The items of the last opening go with their group.
    QMenu *themes = m_items.mOptionsThemes;
    // Deleting the previous group also deletes the actions it owns, which takes them out of the
    // menu, so items never pile up across openings. On the first opening there is no group yet,
    // and deleting null does nothing.
    delete themes->findChild<QActionGroup *>(QString(), Qt::FindDirectChildrenOnly);
    auto *group = new QActionGroup(themes);
    group->setExclusive(true);
    QStringList names = ThemeNames();
    // Themes are listed in sorted order, whatever order ThemeNames returns them in.
    std::sort(names.begin(), names.end());
    for (const QString &name : std::as_const(names)) {
        QAction *item = group->addAction(name);
        // Spaces become underscores in the object name: a theme named Deep Blue gives
        // MRUThemes_Deep_Blue.
        item->setObjectName(QStringLiteral("MRUThemes_") +
                            QString(name).replace(QLatin1Char(' '), QLatin1Char('_')));
        item->setCheckable(true);
        // Only the theme whose name equals the active one is checked; the exclusive group keeps at
        // most one item checked.
        item->setChecked(name == active);
        themes->addAction(item);
        connect(item, &QAction::triggered, this, [this, name] {
            // The name is captured by value. Whatever SetThemeOrDefault returns is stored as the
            // theme name, and then the pane colours are applied again.
            m_context.theme.ThemeName = SetThemeOrDefault(m_window, name);
            m_host.applyPaneColors();
        });
    }
}

void AppearanceCommands::mOptionsThemesBackColorClick()
{
    // Only an accepted colour triggers a host step. Each colour calls the step that repaints what
    // it affects: the comment and sentence backgrounds use applyBackgroundsAndFonts, and the
    // example colour uses applyPaneColors.
    if (ChooseColor(m_context.theme.InterfaceColor, m_window))
        m_host.applyInterfaceColor();
}

void AppearanceCommands::m_select_background_pyClick()
{
    if (ChooseColor(m_context.theme.DefDocColor, m_window))
        m_host.applyBackgroundsAndFonts();
}

void AppearanceCommands::m_select_background_exampleClick()
{
    if (ChooseColor(m_context.theme.ExampleColor, m_window))
        m_host.applyPaneColors();
}

void AppearanceCommands::m_select_background_wordClick()
{
    if (ChooseColor(m_context.theme.WordColor, m_window))
        m_host.applyBackgroundsAndFonts();
}

void AppearanceCommands::m_select_pyfontClick()
{
    // The editor keeps its font; the next comment loaded shows the new one.
    ChooseFontSetting(m_context.options.pyfont, m_window);
}

void AppearanceCommands::m_select_examplefontClick()
{
    if (!ChooseFontSetting(m_context.options.examplefont, m_window))
        return;
    // The viewers take the font both as the widget font and merged into the current character
    // format, so text entered at a viewer's caret shows the new font and colour as well.
    const QFont font = m_context.options.examplefont.toQFont();
    QTextCharFormat format;
    format.setFont(font);
    format.setForeground(m_context.options.examplefont.qcolor());
    for (TRichEdit *viewer : m_panels->Viewers()) {
        viewer->setFont(font);
        viewer->mergeCurrentCharFormat(format);
    }
}

void AppearanceCommands::m_select_wordfontClick()
{
    if (!ChooseFontSetting(m_context.options.wordfont, m_window))
        return;
    // Every word tree takes the new font; the colour in the setting is not applied to the trees.
    for (QTreeWidget *tree : m_panels->Trees())
        tree->setFont(m_context.options.wordfont.toQFont());
}

void AppearanceCommands::m_select_defaultsettingsClick()
{
    // Cancel is the default button, and any answer but OK leaves every setting as it was.
    if (MessageBox::show(QStringLiteral("确实要恢复为默认的字体和背景设置吗？"),
                         QStringLiteral("确认"), MessageBox::Icon::Question,
                         MessageBox::Buttons::OkCancel,
                         MessageBox::Result::Cancel) != MessageBox::Result::Ok)
        return;
    RestoreFactoryFonts(m_context.options);
    // The factory colours are given in 0x00BBGGRR form: 0xFFF5F5 is blue 0xFF with green and red
    // 0xF5, and 0xFFFFFF is white.
    m_context.theme.InterfaceColor = 0xFFF5F5;
    m_context.theme.DefDocColor = 0xFFFFFF;
    m_context.theme.ExampleColor = 0xFFFFFF;
    m_context.theme.WordColor = 0xFFFFFF;
    // The window itself keeps its interface colour until the next start or colour change;
    // dialogs opened from now on take the restored one.
    const bool wasModified = m_editor->modified();
    m_host.applyBackgroundsAndFonts();
    m_editor->setModified(wasModified);
}

} // namespace tav
