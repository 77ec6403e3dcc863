// Menus and toolbars: every item with its caption, key, hint and state.
#include "appcontext.h"
#include "changepasswordform.h"
#include "commanditems.h"
#include "commentpane.h"
#include "logonform.h"
#include "mainform.h"
#include "managementcommands.h"
#include "navigationcommands.h"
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

void Tmainform::CreateMenus()
{
    Mainmenu = new QMenuBar(TBDock);
    Mainmenu->setObjectName(QStringLiteral("Mainmenu"));
    Mainmenu->setNativeMenuBar(false);
    static_cast<QVBoxLayout *>(TBDock->layout())->addWidget(Mainmenu);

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
    m_file_search = MakeAction(this, QStringLiteral("m_file_search"), QStringLiteral("搜索(&F)..."),
                               QStringLiteral("在评语例句/范例中查找关键字"), "find");
    m_file_search->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));
    m_File_ExportCurrentStudent =
        MakeAction(this, QStringLiteral("m_File_ExportCurrentStudent"),
                   QStringLiteral("导出当前学生评语"), {}, "exportstudent");
    m_file_exportcurrentclass = MakeAction(this, QStringLiteral("m_file_exportcurrentclass"),
                                           QStringLiteral("导出全班学生评语"), {}, "exportclass");
    m_file_printclass = MakeAction(this, QStringLiteral("m_file_printclass"),
                                   QStringLiteral("打印全班评语(&B)..."), {}, "printer");
    m_file_pdfclass = MakeAction(this, QStringLiteral("m_file_pdfclass"),
                                 QStringLiteral("全班评语导出为PDF(&D)..."), {}, "exportclass");
    m_file_slips = MakeAction(this, QStringLiteral("m_file_slips"),
                              QStringLiteral("评语条与报告册打印(&L)..."), {}, "printer");
    m_file_printersetup = MakeAction(this, QStringLiteral("m_file_printersetup"),
                                     QStringLiteral("打印机设置(&S)"), {}, "printer");
    m_file_pagesetup = MakeAction(this, QStringLiteral("m_file_pagesetup"),
                                  QStringLiteral("页面设置(&A)"), {}, "pagesetup");
    m_file_exit =
        MakeAction(this, QStringLiteral("m_file_exit"), QStringLiteral("退出(&X)"), {}, "exit");
    m_file->addAction(m_file_changepassword);
    m_file->addAction(m_file_search);
    m_file->addSeparator();
    m_file->addAction(m_File_ExportCurrentStudent);
    m_file->addAction(m_file_exportcurrentclass);
    m_file->addAction(m_file_pdfclass);
    m_file->addAction(m_file_printclass);
    m_file->addAction(m_file_slips);
    m_file->addSeparator();
    m_file->addAction(m_file_printersetup);
    m_file->addAction(m_file_pagesetup);
    m_file->addSeparator();
    m_file->addAction(m_file_exit);
    connect(m_file_exit, &QAction::triggered, this, &QWidget::close);
    connect(m_file_changepassword, &QAction::triggered, this,
            [this] { RunChangePasswordDialog(m_data, this, m_context.theme); });

    m_select = menu(QStringLiteral("m_select"), QStringLiteral("选择(&S)"));
    const NavigationCommands::Items &navigation = m_navigation->items();
    m_select_mode = MakeAction(this, QStringLiteral("m_select_mode"),
                               QStringLiteral("评语编辑模式切换"), {}, "switch");
    m_select->addAction(navigation.selectClass);
    m_select->addAction(navigation.selectStudent);
    m_select->addSeparator();
    m_select->addAction(navigation.prior);
    m_select->addAction(navigation.next);
    m_select->addAction(navigation.first);
    m_select->addAction(navigation.last);
    m_select->addSeparator();
    m_select->addAction(m_select_mode);
    m_select_Pyk = menu(QStringLiteral("m_select_Pyk"), QStringLiteral("评语库"), m_select);
    connect(m_select_mode, &QAction::triggered, this, &Tmainform::m_select_modeClick);

    // The library choice lives on a hidden toolbar; the select menu shows the same items.
    TB_Pyk = MakeToolBar(QStringLiteral("TB_Pyk"), this);
    TB_Pyk->hide();
    TBSub_Pyk = new QMenu(QStringLiteral("评语库选择"), this);
    TBSub_Pyk->setObjectName(QStringLiteral("TBSub_Pyk"));
    TB_Pyk->addAction(TBSub_Pyk->menuAction());
    TBSub_PykXiaoxue =
        MakeAction(this, QStringLiteral("TBSub_PykXiaoxue"), QStringLiteral("小学评语库(&X)"));
    TBSub_PykChuzhong =
        MakeAction(this, QStringLiteral("TBSub_PykChuzhong"), QStringLiteral("初中评语库(&C)"));
    TBSub_PykGaozhong =
        MakeAction(this, QStringLiteral("TBSub_PykGaozhong"), QStringLiteral("高中评语库(&G)"));
    auto *pykGroup = new QActionGroup(this);
    for (QAction *a : {TBSub_PykXiaoxue, TBSub_PykChuzhong, TBSub_PykGaozhong}) {
        a->setCheckable(true);
        pykGroup->addAction(a);
        TBSub_Pyk->addAction(a);
        m_select_Pyk->addAction(a);
    }
    connect(TBSub_PykXiaoxue, &QAction::triggered, this, &Tmainform::TBSub_PykXiaoxueClick);
    connect(TBSub_PykChuzhong, &QAction::triggered, this, &Tmainform::TBSub_PykChuzhongClick);
    connect(TBSub_PykGaozhong, &QAction::triggered, this, &Tmainform::TBSub_PykGaozhongClick);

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
    m_xtwh_pykwh = MakeAction(this, QStringLiteral("m_xtwh_pykwh"), QStringLiteral("评语例句维护"),
                              {}, "library");
    m_xtwh_pylzwh = MakeAction(this, QStringLiteral("m_xtwh_pylzwh"),
                               QStringLiteral("评语范例维护"), {}, "examples");
    m_xtwh->addAction(m_xtwh_pykwh);
    m_xtwh->addAction(m_xtwh_pylzwh);
    m_xtwh->addSeparator();
    m_xtwh->addAction(management.compact);
    m_xtwh->addAction(management.backup);
    m_xtwh->addAction(management.restore);
    connect(m_xtwh_pykwh, &QAction::triggered, this, &Tmainform::m_xtwh_pykwhClick);
    connect(m_xtwh_pylzwh, &QAction::triggered, this, &Tmainform::m_xtwh_pylzwhClick);

    mOptions = menu(QStringLiteral("mOptions"), QStringLiteral("设置(&O)"));
    mOptionsSettings = MakeAction(this, QStringLiteral("mOptionsSettings"),
                                  QStringLiteral("选项(&O)"), {}, "options");
    mOptions->addAction(mOptionsSettings);
    mOptionsReopenLast = MakeAction(this, QStringLiteral("mOptionsReopenLast"),
                                    QStringLiteral("启动时打开上次的班级(&L)"),
                                    QStringLiteral("启动时自动打开上次退出时的班级和学生"));
    mOptionsReopenLast->setCheckable(true);
    mOptionsReopenLast->setChecked(m_context.options.ReopenLastClass != 0);
    mOptions->addAction(mOptionsReopenLast);
    connect(mOptions, &QMenu::aboutToShow, this,
            [this] { mOptionsReopenLast->setChecked(m_context.options.ReopenLastClass != 0); });
    connect(mOptionsReopenLast, &QAction::triggered, this,
            [this](bool on) { m_context.options.ReopenLastClass = on ? 1 : 0; });
    mOptions->addSeparator();
    mOptionsThemes = menu(QStringLiteral("mOptionsThemes"), QStringLiteral("主题"), mOptions);
    // Filled with the theme names each time it opens.
    MRUThemes = mOptionsThemes;
    m_select_background =
        menu(QStringLiteral("m_select_background"), QStringLiteral("背景设置(&B)"), mOptions);
    mOptionsThemesBackColor = MakeAction(this, QStringLiteral("mOptionsThemesBackColor"),
                                         QStringLiteral("主界面背景色(&B)"), {}, "backcolor");
    m_select_background_py =
        MakeAction(this, QStringLiteral("m_select_background_py"), QStringLiteral("评语背景(&R)"));
    m_select_background_example = MakeAction(this, QStringLiteral("m_select_background_example"),
                                             QStringLiteral("评语范例背景"));
    m_select_background_word = MakeAction(this, QStringLiteral("m_select_background_word"),
                                          QStringLiteral("评语例句背景"));
    m_select_background->addAction(mOptionsThemesBackColor);
    m_select_background->addSeparator();
    m_select_background->addAction(m_select_background_py);
    m_select_background->addAction(m_select_background_example);
    m_select_background->addAction(m_select_background_word);
    m_select_fontsettings =
        menu(QStringLiteral("m_select_fontsettings"), QStringLiteral("字体设置(&F)"), mOptions);
    m_select_pyfont = MakeAction(this, QStringLiteral("m_select_pyfont"),
                                 QStringLiteral("缺省评语字体(&R)"), {}, "font");
    m_select_examplefont =
        MakeAction(this, QStringLiteral("m_select_examplefont"), QStringLiteral("评语范例字体"));
    m_select_wordfont =
        MakeAction(this, QStringLiteral("m_select_wordfont"), QStringLiteral("评语例句字体"));
    m_select_fontsettings->addAction(m_select_pyfont);
    m_select_fontsettings->addSeparator();
    m_select_fontsettings->addAction(m_select_examplefont);
    m_select_fontsettings->addAction(m_select_wordfont);
    mOptions->addSeparator();
    m_select_defaultsettings = MakeAction(this, QStringLiteral("m_select_defaultsettings"),
                                          QStringLiteral("恢复默认设置(&D)"), {}, "defaults");
    mOptions->addAction(m_select_defaultsettings);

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
    connect(m_help_homepage, &QAction::triggered, this, [] { OpenWebLink(ProductHomePage); });
    connect(mHelpSupport, &QAction::triggered, this, [] { OpenWebLink(ProductSupportPage); });
}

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
    ToolButton_PageSetup = MakeAction(this, QStringLiteral("ToolButton_PageSetup"),
                                      QStringLiteral("页面设置"), {}, "pagesetup");
    btnPrint = MakeAction(this, QStringLiteral("btnPrint"), QStringLiteral("打印"),
                          QStringLiteral("打印"), "print");
    ToolButton_find = MakeAction(this, QStringLiteral("ToolButton_find"), QStringLiteral("查找"),
                                 QStringLiteral("查找文本"), "find");
    connect(ToolButton_Changepassword, &QAction::triggered, m_file_changepassword,
            &QAction::trigger);
    connect(ToolButton_find, &QAction::triggered, m_file_search, &QAction::trigger);
    connect(ToolButton_PageSetup, &QAction::triggered, m_file_pagesetup, &QAction::trigger);
    const NavigationCommands::Items &navigation = m_navigation->items();
    AddItems(Toolbar1, {ToolButton_Changepassword, ToolButton_PageSetup, nullptr, btnPrint, nullptr,
                        navigation.classButton, navigation.studentButton, ToolButton_find});

    Toolbar0 = MakeToolBar(QStringLiteral("Toolbar0"), row);
    Toolbar0->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    const ManagementCommands::Items &management = m_management->items();
    AddItems(Toolbar0,
             {navigation.priorButton, navigation.nextButton, navigation.firstButton,
              navigation.lastButton, nullptr, management.addButton, management.deleteButton});

    Toolbar2 = MakeToolBar(QStringLiteral("Toolbar2"), row);
    BtnSwitch = MakeAction(this, QStringLiteral("BtnSwitch"), QStringLiteral("切换"),
                           QStringLiteral("评语编辑模式切换"), "switch");
    BtnAbout = MakeAction(this, QStringLiteral("BtnAbout"), QStringLiteral("关于"),
                          QStringLiteral("关于"), "about");
    AddItems(Toolbar2, {BtnSwitch, nullptr, management.studentInfoButton, BtnAbout});
    connect(BtnSwitch, &QAction::triggered, this, &Tmainform::m_select_modeClick);

    rowLayout->addWidget(Toolbar1);
    rowLayout->addWidget(Toolbar0);
    rowLayout->addWidget(Toolbar2);
    rowLayout->addStretch(1);
}

void Tmainform::CreateCommentFileBar()
{
    // Beside the pane's edit items: the comment's save and refresh, printing and exports.
    tbPY = MakeToolBar(QStringLiteral("tbPY"), this);
    BitBtn_print = MakeAction(this, QStringLiteral("BitBtn_print"), QStringLiteral("打印"),
                              QStringLiteral("打印"), "print");
    btnExportCurrentStudent = MakeAction(this, QStringLiteral("btnExportCurrentStudent"),
                                         QStringLiteral("导出当前学生评语"),
                                         QStringLiteral("导出当前学生评语"), "exportstudent");
    btnExportCurrentClass = MakeAction(this, QStringLiteral("btnExportCurrentClass"),
                                       QStringLiteral("导出全班学生评语"),
                                       QStringLiteral("导出全班学生评语"), "exportclass");
    m_pane->CreateToolbars(tbPY);
    AddItems(tbPY, {m_pane->items().save, nullptr, BitBtn_print, m_pane->items().refresh, nullptr,
                    btnExportCurrentStudent, btnExportCurrentClass});
}

} // namespace tav
