/*
 * Builds a Qt style sheet for each theme and installs it on a window over a Fusion-based proxy
 * style. The requested name goes through CanonicalThemeName, its row of colours is looked up in a
 * static table, and the placeholders of one sheet template are replaced with those colours, with
 * the window's interface colour and with a darker shade of it. The theme name and the interface
 * colour are kept as dynamic properties on the window. SetThemeOrDefault and ApplyInterfaceColor
 * each change one of them and rebuild the sheet from both. The proxy style is installed on first
 * use and also carries the tooltip delay.
 */
#include "themestyles.h"

#include "mytheme.h"

#include <QApplication>
#include <QHash>
#include <QProxyStyle>
#include <QStyle>
#include <QStyleFactory>
#include <QWidget>

namespace tav {

namespace {

// Each window keeps its theme name and its interface colour under these property names. restyle
// reads both back, so the two setters may be called in either order.
const char *const kThemeProperty = "tavThemeName";
const char *const kColorProperty = "tavInterfaceColor";

// The colours one theme gives its parts; "@iface" stands for the interface colour.
struct ThemeLook
{
    // Every field is inserted as plain text into the sheet. An empty bar is replaced by a
    // generated gradient in lookBar.
    const char *bar;         // menu bar, toolbars, status bar (a colour or a gradient)
    const char *border;      // frames and separators
    const char *hover;       // item under the mouse
    const char *hoverBorder; // frame of that item
    const char *checked;     // pressed or checked tool buttons
    const char *menu;        // popup menu background
    const char *gutter;      // the icon column of popup menus
    const char *tab;         // unselected tabs
    const char *accent;      // selected tab text and the tip line
    const char *text;        // text on bars
    const char *hoverText;   // text of the item under the mouse
};

// Builds a vertical gradient of eight equal bands that alternate between a and b, starting with a.
// Each band gets two stops of the same colour, the second 0.001 short of the next band's start, so
// the colour switches abruptly instead of blending. Band 0 runs from 0.000 to 0.124 in a, band 1
// from 0.125 to 0.249 in b, and band 7 ends at 0.999.
QString stripes(const char *a, const char *b)
{
    // Fine horizontal bands, the mark of the striped themes.
    QString s = QStringLiteral("qlineargradient(x1:0,y1:0,x2:0,y2:1");
    const int bands = 8;
    for (int i = 0; i < bands; ++i) {
        const double from = double(i) / bands;
        const double to = double(i + 1) / bands - 0.001;
        const char *c = (i % 2) ? b : a;
        // The template names %2 twice. The second arg() fills both markers and the third fills %3,
        // because arg() always replaces the lowest-numbered markers still left.
        s += QStringLiteral(", stop:%1 %2, stop:%3 %2")
                 .arg(from, 0, 'f', 3)
                 .arg(c)
                 .arg(to, 0, 'f', 3);
    }
    return s + QLatin1Char(')');
}

// The five striped themes get a generated gradient in place of the table's empty bar. Every other
// theme uses its bar entry as it is, which may still hold @iface for ThemeStyleSheet to replace.
QString lookBar(const QString &name, const ThemeLook &look)
{
    if (name == QLatin1String("Stripes"))
        return stripes("#f4f1ea", "#e9e4d8");
    if (name == QLatin1String("Stripes Style A"))
        return stripes("#eef3fb", "#dfe8f6");
    if (name == QLatin1String("Stripes Style B"))
        return stripes("#eff7ee", "#dcecd9");
    if (name == QLatin1String("Stripes Style C"))
        return stripes("#f6f0f8", "#e8dcee");
    if (name == QLatin1String("Stripes Style D"))
        return stripes("#f7f2e8", "#ebe1cc");
    return QString::fromLatin1(look.bar);
}

// The table is built once, on the first call, and shared afterwards. It holds ten themes keyed by
// exact name, each row in ThemeLook's field order. A lookup must use that exact spelling, because
// QString keys compare case- and space-sensitively.
const QHash<QString, ThemeLook> &looks()
{
    static const QHash<QString, ThemeLook> table = {
        {QStringLiteral("Default"),
         {"#ececec", "#b5b5b5", "#3875d7", "#2a5cae", "#c5d7f2", "#fafafa", "#ececec", "#e2e2e2",
          "#1d4f9c", "#202020", "#ffffff"}},
        {QStringLiteral("Stripes"),
         {"", "#b9ae98", "#f7d58c", "#b88a2e", "#f0c060", "#fbfaf6", "#ece6d8", "#e8e1d0",
          "#8a5a00", "#2b2b2b", "#2b2b2b"}},
        {QStringLiteral("OfficeXP"),
         {"@iface", "#a7a6aa", "#c1d2ee", "#316ac5", "#98b5e2", "#fcfcfc", "#ecebe6", "#e4e3de",
          "#0a246a", "#1a1a1a", "#1a1a1a"}},
        {QStringLiteral("Office11 Adaptive"),
         {"qlineargradient(x1:0,y1:0,x2:0,y2:1, stop:0 #e3effe, stop:0.5 #c4dafa, stop:1 "
          "#9ebfee)",
          "#6f9dd9", "#ffe9a8", "#c29a2a", "#fbc46a", "#f6f9fe", "#c4dafa", "#d6e5fb", "#15428b",
          "#15428b", "#000000"}},
        {QStringLiteral("OfficeXP Style A"),
         {"@iface", "#9fb3c8", "#cfe3f0", "#3a7ca5", "#a9cbe0", "#fdfdfd", "#e6eef5", "#e1e8ef",
          "#1f5f85", "#1b2631", "#0e3a55"}},
        {QStringLiteral("OfficeXP Style B"),
         {"@iface", "#a4b89c", "#d5ead0", "#4c8a3f", "#b2d6a8", "#fdfdfb", "#e8f0e3", "#e2eadc",
          "#2f6b24", "#1f2a1b", "#1f4a18"}},
        {QStringLiteral("Stripes Style A"),
         {"", "#93a9cc", "#c9dcf7", "#3d6fb6", "#a9c4ec", "#f8fafd", "#e3ebf7", "#dfe7f4",
          "#244f8f", "#1b2a40", "#1b2a40"}},
        {QStringLiteral("Stripes Style B"),
         {"", "#9ab795", "#cfe8c7", "#4f8f44", "#b3d8a8", "#f8fbf7", "#e2efdf", "#dcebd8",
          "#2e6a25", "#1d2b1a", "#1d2b1a"}},
        {QStringLiteral("Stripes Style C"),
         {"", "#b49cc0", "#e6d3ef", "#7a4b93", "#d5b9e3", "#fbf8fc", "#eee3f2", "#eadcef",
          "#5b2d74", "#2a1d31", "#2a1d31"}},
        {QStringLiteral("Stripes Style D"),
         {"", "#bfa77a", "#f5dfb0", "#9a6b1f", "#ecc983", "#fdfaf3", "#efe5d1", "#ebe0c9",
          "#7a4f0c", "#2e2619", "#2e2619"}},
    };
    return table;
}

// Fusion with the program's hint pause; Qt's own pause is the style's.
class ProgramStyle : public QProxyStyle
{
public:
    // QProxyStyle takes ownership of the Fusion base style that QStyleFactory creates here.
    ProgramStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}
    void setHintPause(int milliseconds) { m_hintPause = milliseconds; }
    // Only the tooltip wake-up delay is overridden, and only once a non-negative pause has been
    // set. Every other hint, and this delay before any pause is set, comes from Fusion. A pause of
    // 0 makes tooltips appear at once.
    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                  QStyleHintReturn *returnData) const override
    {
        if (hint == SH_ToolTip_WakeUpDelay && m_hintPause >= 0)
            return m_hintPause;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }

private:
    int m_hintPause = -1; // the style's own until the start sets one
};

// The application's style, made the program's own on first use; the application owns it.
ProgramStyle *ensureFusion()
{
    // dynamic_cast tells whether the application already runs this proxy. If it does, repeated
    // calls reuse the one instance and keep its pause; any other installed style is replaced.
    if (auto *style = dynamic_cast<ProgramStyle *>(QApplication::style()))
        return style;
    auto *style = new ProgramStyle;
    // QApplication takes ownership of the style set here, so the pointer returned is not freed by
    // callers.
    QApplication::setStyle(style);
    return style;
}

} // namespace

namespace {
// The sheet from the window's theme and interface colour, as last set.
void restyle(QWidget *window)
{
    // An unset property yields an invalid QColor, so a window never given a colour falls back to
    // the fixed default below.
    QColor color = window->property(kColorProperty).value<QColor>();
    if (!color.isValid())
        color = QColor(0xF5, 0xF5, 0xFF);
    // A window never themed has an empty theme property, and that empty name is passed on like any
    // other.
    window->setStyleSheet(ThemeStyleSheet(window->property(kThemeProperty).toString(), color));
}
} // namespace

QString ThemeStyleSheet(const QString &requested, const QColor &interfaceColor)
{
    const QString name = CanonicalThemeName(requested);
    const ThemeLook &look = looks()[name];
    // name() gives the #rrggbb form. darker(112) divides the brightness by 1.12; the result is
    // used for the status pane borders and the splitter handles that sit on the interface colour.
    const QString iface = interfaceColor.name();
    const QString ifaceDark = interfaceColor.darker(112).name();
    QString bar = lookBar(name, look);
    // In the themes whose bar entry is @iface, the bar takes the plain interface colour.
    bar.replace(QLatin1String("@iface"), iface);

    // One template serves all themes. Each @name marks a slot for a ThemeLook field or an
    // interface colour, filled below by plain text replacement. Object-name selectors such as
    // #TBDock or #tbRTF1 reach only widgets that carry those object names.
    QString qss = QStringLiteral(R"(
QMainWindow, #TBDock, #TBDock1, #Panel_py, #Panel_word_example { background: @iface; }
QMenuBar { background: @bar; color: @text; border-bottom: 1px solid @border; padding: 1px; }
QMenuBar::item { padding: 3px 9px; background: transparent; border: 1px solid transparent; }
QMenuBar::item:selected { background: @hover; border: 1px solid @hoverBorder; color: @hoverText; }
QMenuBar::item:pressed { background: @menu; border: 1px solid @border; color: @text; }
QMenu { background: @menu; border: 1px solid @border; padding: 2px; color: #1a1a1a; }
QMenu::item { padding: 4px 26px 4px 30px; border: 1px solid transparent; }
QMenu::item:selected { background: @hover; border: 1px solid @hoverBorder; color: @hoverText; }
QMenu::item:disabled { color: #9c9c9c; }
QMenu::separator { height: 1px; background: @border; margin: 3px 4px 3px 28px; }
QMenu::icon { padding-left: 4px; }
QToolBar { background: @bar; border: 1px solid @border; border-radius: 3px; spacing: 1px; padding: 1px 2px; }
QToolBar::separator { width: 1px; height: 1px; background: @border; margin: 3px 3px; }
QToolButton { border: 1px solid transparent; border-radius: 2px; padding: 2px 3px; background: transparent; color: @text; }
QToolButton:hover { background: @hover; border-color: @hoverBorder; color: @hoverText; }
QToolButton:pressed, QToolButton:checked { background: @checked; border-color: @hoverBorder; }
QToolButton:disabled { color: #a3a3a3; }
QStatusBar { background: @bar; border-top: 1px solid @border; color: @text; }
QStatusBar::item { border: none; }
#PanelInfo, #KeyStatusNum, #KeyStatusCapsLock, #ClockStatusDate { background: @iface; border: 1px solid @ifaceDark; padding: 1px 6px; color: @text; }
#KeyStatusNum:disabled, #KeyStatusCapsLock:disabled { color: #a3a3a3; }
QProgressBar { border: 1px solid @border; background: white; height: 12px; }
QProgressBar::chunk { background: @accent; width: 6px; margin: 1px; }
QTabWidget::pane { border: 1px solid @border; top: -1px; background: white; }
QTabBar::tab { background: @tab; border: 1px solid @border; padding: 4px 9px; margin-right: 1px; border-top-left-radius: 3px; border-top-right-radius: 3px; color: #303030; }
QTabBar::tab:selected { background: white; border-bottom-color: white; color: @accent; }
QTabBar::tab:!selected { margin-top: 2px; }
QTabBar::tab:!selected:hover { background: @hover; }
QSplitter::handle { background: @ifaceDark; }
QSplitter::handle:hover { background: @border; }
#panel_tip { padding: 3px 6px; background: @menu; border: 1px solid @border; }
#PanelAddSelText { background: @bar; border-top: 1px solid @border; color: @text; }
#PanelAddSelText QPushButton { padding: 3px 10px; }
#ToolBar7 QToolButton, #ToolBar4 QToolButton { padding: 2px 6px; }
#tbRTF1, #tbRTF2, #tbPY, #tbFont { padding: 0px 1px; spacing: 0px; }
#tbRTF1 QToolButton, #tbRTF2 QToolButton, #tbPY QToolButton { padding: 1px; }
#tbRTF1::separator, #tbRTF2::separator, #tbPY::separator { margin: 3px 2px; }
QToolButton[popupMode="1"] { padding-right: 13px; }
QToolButton::menu-button { border: none; border-left: 1px solid transparent; width: 12px; }
QToolButton::menu-button:hover { border-left-color: @hoverBorder; }
QToolButton::menu-arrow { image: url(:/icons/dropdown.png); width: 8px; height: 8px; }
QTextEdit, QTreeWidget { border: none; selection-background-color: @accent; }
)");
    // The order matters because replace() also matches inside longer keys. @hoverBorder and
    // @hoverText go before @hover, and @ifaceDark before @iface; otherwise the shorter key would
    // take the start of the longer one and leave Border, Text or Dark stuck to a colour. For
    // example, #3875d7Border would appear in the sheet.
    qss.replace(QLatin1String("@bar"), bar);
    qss.replace(QLatin1String("@border"), QLatin1String(look.border));
    qss.replace(QLatin1String("@hoverBorder"), QLatin1String(look.hoverBorder));
    qss.replace(QLatin1String("@hoverText"), QLatin1String(look.hoverText));
    qss.replace(QLatin1String("@hover"), QLatin1String(look.hover));
    qss.replace(QLatin1String("@checked"), QLatin1String(look.checked));
    qss.replace(QLatin1String("@menu"), QLatin1String(look.menu));
    qss.replace(QLatin1String("@gutter"), QLatin1String(look.gutter));
    qss.replace(QLatin1String("@tab"), QLatin1String(look.tab));
    qss.replace(QLatin1String("@accent"), QLatin1String(look.accent));
    qss.replace(QLatin1String("@text"), QLatin1String(look.text));
    qss.replace(QLatin1String("@ifaceDark"), ifaceDark);
    qss.replace(QLatin1String("@iface"), iface);
    return qss;
}

// The proxy style is application-wide, so the pause holds for every window and survives later
// theme changes.
void SetHintPause(int milliseconds)
{
    ensureFusion()->setHintPause(milliseconds);
}

// The proxy must be in place before the sheet is set, so that the sheet draws over it. The
// canonical name is stored, so ActiveThemeName returns that spelling. The colour used is the one
// ApplyInterfaceColor last stored, or the default.
QString SetThemeOrDefault(QWidget *window, const QString &name)
{
    ensureFusion();
    const QString active = CanonicalThemeName(name);
    window->setProperty(kThemeProperty, active);
    restyle(window);
    return active;
}

// Reads back the property that SetThemeOrDefault stores. For a window never themed it is an empty
// string.
QString ActiveThemeName(const QWidget *window)
{
    return window->property(kThemeProperty).toString();
}

void ApplyInterfaceColor(QWidget *window, const QColor &interfaceColor)
{
    // The call is skipped only when the colour is unchanged and a sheet is already present. The
    // empty-sheet test lets the first call apply even when the colours compare equal, including an
    // invalid colour compared against the unset property.
    if (window->property(kColorProperty).value<QColor>() == interfaceColor &&
        !window->styleSheet().isEmpty())
        return; // re-polishing every control for the same sheet is wasted work
    window->setProperty(kColorProperty, interfaceColor);
    restyle(window);
}

} // namespace tav
