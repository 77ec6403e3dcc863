// Menus and toolbars: every item with its caption, key, hint and state.
#include "appcontext.h"
#include "appearancecommands.h"
#include "changepasswordform.h"
#include "commanditems.h"
#include "commentpane.h"
#include "librarycommands.h"
#include "logonform.h"
#include "mainform.h"
#include "managementcommands.h"
#include "navigationcommands.h"
#include "outputcommands.h"
#include "overviewcommands.h"
#include "settings.h"
#include "weblink.h"

#include <QActionGroup>
#include <QComboBox>
#include <QFontComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace tav {

// Builds the menu bar from the window's own actions and from those of the command parts, so
// m_library, m_outputs, m_navigation, m_overview, m_management and m_appearance must already exist
// when this runs.
void Tmainform::CreateMenus()
{
    Mainmenu = new QMenuBar(TBDock);
    Mainmenu->setObjectName(QStringLiteral("Mainmenu"));
    // Keeps the bar inside the window on platforms that would otherwise move it to a global menu
    // bar, so it stays in TBDock's layout.
    Mainmenu->setNativeMenuBar(false);
    // TBDock's layout is taken as vertical; widgets added to it later, such as the toolbar row of
    // CreateToolbars, stack below in call order.
    static_cast<QVBoxLayout *>(TBDock->layout())->addWidget(Mainmenu);

    // The menu and its menuAction get the same object name, so a lookup by name finds either one;
    // with parentMenu set, the menu becomes a submenu instead of a menu-bar entry.
    auto menu = [this](const QString &name, const QString &caption, QMenu *parentMenu = nullptr) {
        QMenu *m = parentMenu ? parentMenu->addMenu(caption) : Mainmenu->addMenu(caption);
        m->setObjectName(name);
        m->menuAction()->setObjectName(name);
        m->setToolTipsVisible(false);
        return m;
    };

    m_file = menu(QStringLiteral("m_file"), QStringLiteral("文件(&F)"));
    m_file_changepassword = MakeAction(this, QStringLiteral("m_file_changepassword"),
                                       QStringLiteral("更改密码(&P)"), {}, "password");
    m_file_exit =
        MakeAction(this, QStringLiteral("m_file_exit"), QStringLiteral("退出(&X)"), {}, "exit");
    m_file->addAction(m_file_changepassword);
    // The search action belongs to m_library, so CreateLibraryCommands must have run first.
    m_file->addAction(m_library->search());
    const OutputCommands::Items &outputs = m_outputs->items();
    m_file->addSeparator();
    m_file->addAction(outputs.m_File_ExportCurrentStudent);
    m_file->addAction(outputs.m_file_exportcurrentclass);
    m_file->addAction(outputs.m_file_pdfclass);
    m_file->addAction(outputs.m_file_exporttable);
    m_file->addAction(outputs.m_file_printclass);
    m_file->addAction(outputs.m_file_slips);
    m_file->addSeparator();
    m_file->addAction(outputs.m_file_printersetup);
    m_file->addAction(outputs.m_file_pagesetup);
    m_file->addSeparator();
    m_file->addAction(m_file_exit);
    // Exit goes through close(), so the window's own close handling runs, as it does when the
    // title bar's close button is used.
    connect(m_file_exit, &QAction::triggered, this, &QWidget::close);
    connect(m_file_changepassword, &QAction::triggered, this,
            [this] { RunChangePasswordDialog(m_data, this, m_context.theme); });

    m_select = menu(QStringLiteral("m_select"), QStringLiteral("选择(&S)"));
    const NavigationCommands::Items &navigation = m_navigation->items();
    // The switch gets no key here. CreateKeyboardCommands and PlaceLibraryCommands later give it
    // Ctrl+E and insert items after it by its position in this menu.
    m_select_mode = MakeAction(this, QStringLiteral("m_select_mode"),
                               QStringLiteral("评语编辑模式切换"), {}, "switch");
    m_select->addAction(navigation.selectClass);
    m_select->addAction(navigation.selectStudent);
    m_select->addSeparator();
    m_select->addAction(navigation.prior);
    m_select->addAction(navigation.next);
    m_select->addAction(navigation.first);
    m_select->addAction(navigation.last);
    // PlaceLibraryCommands looks this action up and inserts the library's replace command right
    // after it.
    m_select->addAction(m_overview->items().m_select_overview);
    m_select->addSeparator();
    // At this point the select menu holds selectClass, selectStudent, a separator, prior, next,
    // first, last, the overview, a separator, the switch and the library menu. indexOf(switch)+1
    // is therefore the library menu's action, so the category menu and the way back to the editor
    // land between the switch and the library menu.
    m_select->addAction(m_select_mode);
    m_select->addMenu(m_library->libraryMenu());
    // BtnSwitch on Toolbar2 reaches the same slot, so the menu item and the button behave alike.
    connect(m_select_mode, &QAction::triggered, this, &Tmainform::m_select_modeClick);

    m_bjgl = menu(QStringLiteral("m_bjgl"), QStringLiteral("班级管理(&C)"));
    const ManagementCommands::Items &management = m_management->items();
    // The imports beside the command that adds students one by one.
    m_bjgl->addAction(management.addStudent);
    m_bjgl->addAction(management.importStudents);
    m_bjgl->addAction(management.importComments);
    m_bjgl->addAction(management.deleteStudent);
    m_bjgl->addAction(management.studentInfo);
    m_bjgl->addSeparator();
    m_bjgl->addAction(management.addClass);
    m_bjgl->addSeparator();
    m_bjgl->addAction(management.editClasses);
    m_bjgl->addAction(management.upgrade);

    m_xtwh = menu(QStringLiteral("m_xtwh"), QStringLiteral("评语库维护(&X)"));
    m_xtwh->addAction(m_library->sentenceMaintenance());
    m_xtwh->addAction(m_library->exampleMaintenance());
    m_xtwh->addSeparator();
    m_xtwh->addAction(management.compact);
    m_xtwh->addAction(management.backup);
    m_xtwh->addAction(management.restore);

    mOptions = menu(QStringLiteral("mOptions"), QStringLiteral("设置(&O)"));
    const AppearanceCommands::Items &appearance = m_appearance->items();
    mOptions->addAction(appearance.mOptionsSettings);
    mOptions->addAction(appearance.mOptionsReopenLast);
    // Each time the Options menu opens, m_appearance refreshes its items first, so their state
    // reflects the current settings rather than their state when the menu was built.
    connect(mOptions, &QMenu::aboutToShow, m_appearance, &AppearanceCommands::mOptionsPopup);
    mOptions->addSeparator();
    mOptions->addMenu(appearance.mOptionsThemes);
    mOptions->addMenu(appearance.m_select_background);
    mOptions->addMenu(appearance.m_select_fontsettings);
    mOptions->addSeparator();
    mOptions->addAction(appearance.m_select_defaultsettings);

    m_help = menu(QStringLiteral("m_help"), QStringLiteral("帮助(&H)"));
    m_help_help =
        MakeAction(this, QStringLiteral("m_help_help"), QStringLiteral("帮助"), {}, "help");
    m_help_help->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_H));
    m_help_homepage = MakeAction(this, QStringLiteral("m_help_homepage"),
                                 QStringLiteral("软件主页(&H)"), {}, "home");
    mHelpSupport = MakeAction(this, QStringLiteral("mHelpSupport"), QStringLiteral("技术支持"));
    m_help_about = MakeAction(this, QStringLiteral("m_help_about"), QStringLiteral("关于(&A)..."),
                              {}, "about");
    m_help->addAction(m_help_help);
    m_help->addSeparator();
    m_help->addAction(m_help_homepage);
    m_help->addAction(mHelpSupport);
    m_help->addSeparator();
    m_help->addAction(m_help_about);
    connect(m_help_help, &QAction::triggered, this, &Tmainform::m_help_helpClick);
    // The lambdas capture nothing and only open the fixed pages, so they do not depend on the
    // window's state.
    connect(m_help_homepage, &QAction::triggered, this, [] { OpenWebLink(ProductHomePage); });
    connect(mHelpSupport, &QAction::triggered, this, [] { OpenWebLink(ProductSupportPage); });
}

// Puts three toolbars side by side in one row and adds that row to TBDock's vertical layout, below
// whatever was added to that layout before.
void Tmainform::CreateToolbars()
{
    auto *row = new QWidget(TBDock);
    row->setObjectName(QStringLiteral("TBDockTopRow"));
    auto *rowLayout = new QHBoxLayout(row);
    rowLayout->setContentsMargins(2, 0, 2, 0);
    rowLayout->setSpacing(3);
    static_cast<QVBoxLayout *>(TBDock->layout())->addWidget(row);

    Toolbar1 = MakeToolBar(QStringLiteral("Toolbar1"), row);
    ToolButton_Changepassword = MakeAction(this, QStringLiteral("ToolButton_Changepassword"),
                                           QStringLiteral("更改密码"), {}, "password");
    // The toolbar button triggers the menu action rather than the dialog itself, so both share one
    // handler. m_file_changepassword must exist already, so CreateMenus runs before this.
    connect(ToolButton_Changepassword, &QAction::triggered, m_file_changepassword,
            &QAction::trigger);
    const NavigationCommands::Items &navigation = m_navigation->items();
    const OutputCommands::Items &outputs = m_outputs->items();
    AddItems(Toolbar1, {ToolButton_Changepassword, outputs.ToolButton_PageSetup, nullptr,
                        outputs.btnPrint, nullptr, navigation.classButton, navigation.studentButton,
                        m_library->searchButton()});
    Toolbar1->addAction(m_overview->items().ToolButton_overview);

    Toolbar0 = MakeToolBar(QStringLiteral("Toolbar0"), row);
    // Only this bar shows captions beside its icons, which makes the four movement buttons and the
    // add and delete buttons readable at a glance.
    Toolbar0->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    const ManagementCommands::Items &management = m_management->items();
    AddItems(Toolbar0,
             {navigation.priorButton, navigation.nextButton, navigation.firstButton,
              navigation.lastButton, nullptr, management.addButton, management.deleteButton});

    Toolbar2 = MakeToolBar(QStringLiteral("Toolbar2"), row);
    // Its tooltip is replaced in CreateKeyboardCommands or PlaceLibraryCommands with one that
    // names Ctrl+E, and that text is reused there as its status tip and tavHint property.
    BtnSwitch = MakeAction(this, QStringLiteral("BtnSwitch"), QStringLiteral("切换"),
                           QStringLiteral("评语编辑模式切换"), "switch");
    BtnAbout = MakeAction(this, QStringLiteral("BtnAbout"), QStringLiteral("关于"),
                          QStringLiteral("关于"), "about");
    AddItems(Toolbar2, {BtnSwitch, nullptr, management.studentInfoButton, BtnAbout});
    connect(BtnSwitch, &QAction::triggered, this, &Tmainform::m_select_modeClick);

    rowLayout->addWidget(Toolbar1);
    rowLayout->addWidget(Toolbar0);
    rowLayout->addWidget(Toolbar2);
    // The stretch takes up the spare width, so the three bars stay packed at the left instead of
    // spreading across the row.
    rowLayout->addStretch(1);
}

// Builds the comment's own toolbar. The pane adds its edit items to tbPY first and these follow.
// PlaceLibraryCommands later appends the compose button to tbPY, so this runs before it.
void Tmainform::CreateCommentFileBar()
{
    // Beside the pane's edit items: the comment's save and refresh, printing and exports.
    tbPY = MakeToolBar(QStringLiteral("tbPY"), this);
    m_pane->CreateToolbars(tbPY);
    const OutputCommands::Items &outputs = m_outputs->items();
    AddItems(tbPY, {m_pane->items().save, nullptr, outputs.BitBtn_print, m_pane->items().refresh,
                    nullptr, outputs.btnExportCurrentStudent, outputs.btnExportCurrentClass});
}

} // namespace tav
