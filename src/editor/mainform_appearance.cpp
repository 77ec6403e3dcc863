// The menu "设置": the options dialog, the theme menu, the colours and default fonts of the
// panes, and the way back to the factory fonts and colours.
#include "appcontext.h"
#include "dialogservice.h"
#include "mainform.h"
#include "messagebox.h"
#include "mytheme.h"
#include "optionsform.h"
#include "printersettings.h"
#include "quickphrases.h"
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
    const QColor chosen = DialogService::getColor(WinColor(color), parent);
    if (!chosen.isValid())
        return false;
    color = ColorToWin(chosen);
    return true;
}

} // namespace

void Tmainform::ConnectAppearance()
{
    connect(mOptionsSettings, &QAction::triggered, this, &Tmainform::mOptionsSettingsClick);
    connect(mOptionsThemes, &QMenu::aboutToShow, this, &Tmainform::mOptionsThemesPopup);
    connect(mOptionsThemesBackColor, &QAction::triggered, this,
            &Tmainform::mOptionsThemesBackColorClick);
    connect(m_select_background_py, &QAction::triggered, this,
            &Tmainform::m_select_background_pyClick);
    connect(m_phrases->backgroundItem(), &QAction::triggered, this,
            &Tmainform::m_select_background_pyClick);
    connect(m_select_background_example, &QAction::triggered, this,
            &Tmainform::m_select_background_exampleClick);
    connect(m_select_background_word, &QAction::triggered, this,
            &Tmainform::m_select_background_wordClick);
    connect(m_select_pyfont, &QAction::triggered, this, &Tmainform::m_select_pyfontClick);
    connect(m_phrases->defaultFontItem(), &QAction::triggered, this,
            &Tmainform::m_select_pyfontClick);
    connect(m_select_examplefont, &QAction::triggered, this, &Tmainform::m_select_examplefontClick);
    connect(m_select_wordfont, &QAction::triggered, this, &Tmainform::m_select_wordfontClick);
    connect(m_select_defaultsettings, &QAction::triggered, this,
            &Tmainform::m_select_defaultsettingsClick);
}

void Tmainform::mOptionsSettingsClick()
{
    ReadPrinterSettings(SettingsKey, m_context.printer);
    {
        TfrmOptions dialog(m_context.options, m_context.printer, m_context.theme, this);
        DialogService::exec(&dialog);
    }
    // Written back and applied after Cancel too, then with the values unchanged.
    WritePrinterSettings(SettingsKey, m_context.printer);
    ApplyToolbarCaptions();
    const bool wasModified = RTFPY->modified();
    RTFPY->setPlainTextMode(m_context.options.PureTextOnly);
    UpdateNavigationCommands();
    UpdateEditToolbar(IsStudentSelected());
    RTFPY->setModified(wasModified);
    ApplyHintSettings();
    ApplyBackupSettings();
    // The trees follow the comment's form of address only while the setting asks for it.
    ShowSentenceForms();
}

void Tmainform::mOptionsThemesPopup()
{
    const QString active = ActiveThemeName(this);
    // The items of the last opening go with their group.
    delete MRUThemes->findChild<QActionGroup *>(QString(), Qt::FindDirectChildrenOnly);
    auto *group = new QActionGroup(MRUThemes);
    group->setExclusive(true);
    QStringList names = ThemeNames();
    std::sort(names.begin(), names.end());
    for (const QString &name : std::as_const(names)) {
        QAction *item = group->addAction(name);
        item->setObjectName(QStringLiteral("MRUThemes_") +
                            QString(name).replace(QLatin1Char(' '), QLatin1Char('_')));
        item->setCheckable(true);
        item->setChecked(name == active);
        MRUThemes->addAction(item);
        connect(item, &QAction::triggered, this, [this, name] {
            m_context.theme.ThemeName = SetThemeOrDefault(this, name);
            ApplyPaneColors();
        });
    }
}

void Tmainform::mOptionsThemesBackColorClick()
{
    if (ChooseColor(m_context.theme.InterfaceColor, this))
        ApplyInterfaceColor();
}

void Tmainform::m_select_background_pyClick()
{
    if (ChooseColor(m_context.theme.DefDocColor, this))
        ApplyBackgroundsAndFonts();
}

void Tmainform::m_select_background_exampleClick()
{
    if (ChooseColor(m_context.theme.ExampleColor, this))
        ApplyPaneColors();
}

void Tmainform::m_select_background_wordClick()
{
    if (ChooseColor(m_context.theme.WordColor, this))
        ApplyBackgroundsAndFonts();
}

void Tmainform::m_select_pyfontClick()
{
    // The editor keeps its font; the next comment loaded shows the new one.
    ChooseFontSetting(m_context.options.pyfont, this);
}

void Tmainform::m_select_examplefontClick()
{
    if (!ChooseFontSetting(m_context.options.examplefont, this))
        return;
    const QFont font = m_context.options.examplefont.toQFont();
    QTextCharFormat format;
    format.setFont(font);
    format.setForeground(m_context.options.examplefont.qcolor());
    for (TRichEdit *viewer : m_panels->Viewers()) {
        viewer->setFont(font);
        viewer->mergeCurrentCharFormat(format);
    }
}

void Tmainform::m_select_wordfontClick()
{
    if (!ChooseFontSetting(m_context.options.wordfont, this))
        return;
    for (QTreeWidget *tree : m_panels->Trees())
        tree->setFont(m_context.options.wordfont.toQFont());
}

void Tmainform::m_select_defaultsettingsClick()
{
    if (MessageBox::show(QStringLiteral("确实要恢复为默认的字体和背景设置吗？"),
                         QStringLiteral("确认"), MessageBox::Icon::Question,
                         MessageBox::Buttons::OkCancel,
                         MessageBox::Result::Cancel) != MessageBox::Result::Ok)
        return;
    RestoreFactoryFonts(m_context.options);
    m_context.theme.InterfaceColor = 0xFFF5F5;
    m_context.theme.DefDocColor = 0xFFFFFF;
    m_context.theme.ExampleColor = 0xFFFFFF;
    m_context.theme.WordColor = 0xFFFFFF;
    // The window itself keeps its interface colour until the next start or colour change;
    // dialogs opened from now on take the restored one.
    const bool wasModified = RTFPY->modified();
    ApplyBackgroundsAndFonts();
    RTFPY->setModified(wasModified);
}

} // namespace tav
