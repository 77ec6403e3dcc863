// Menus and toolbars: every item with its caption, key, hint and state.
#include "appcontext.h"
#include "appearancecommands.h"
#include "changepasswordform.h"
#include "commanditems.h"
#include "commentpane.h"
#include "logonform.h"
#include "mainform.h"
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
    connect(m_file_search, &QAction::triggered, this, &Tmainform::m_file_searchClick);
    m_file_exit =
        MakeAction(this, QStringLiteral("m_file_exit"), QStringLiteral("退出(&X)"), {}, "exit");
    m_file->addAction(m_file_changepassword);
    m_file->addAction(m_file_search);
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
    connect(m_file_exit, &QAction::triggered, this, &QWidget::close);
    connect(m_file_changepassword, &QAction::triggered, this,
            [this] { RunChangePasswordDialog(m_data, this, m_context.theme); });

    m_select = menu(QStringLiteral("m_select"), QStringLiteral("选择(&S)"));
    m_select_class = MakeAction(this, QStringLiteral("m_select_class"),
                                QStringLiteral("选择当前班级(&C)"), {}, "class");
    m_select_student = MakeAction(this, QStringLiteral("m_select_student"),
                                  QStringLiteral("选择一名学生(&S)"), {}, "student");
    m_select_prior = MakeAction(this, QStringLiteral("m_select_prior"),
                                QStringLiteral("上一个学生(&P)"), {}, "prior");
    m_select_next = MakeAction(this, QStringLiteral("m_select_next"),
                               QStringLiteral("下一个学生(&N)"), {}, "next");
    m_select_first = MakeAction(this, QStringLiteral("m_select_first"),
                                QStringLiteral("第一个学生(&F)"), {}, "first");
    m_select_last = MakeAction(this, QStringLiteral("m_select_last"),
                               QStringLiteral("最后一个学生(&L)"), {}, "last");
    m_select_mode = MakeAction(this, QStringLiteral("m_select_mode"),
                               QStringLiteral("评语编辑模式切换"), {}, "switch");
    // Stepping without the mouse, while typing in the comment.
    m_select_prior->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_PageUp));
    m_select_next->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_PageDown));
    for (QAction *a :
         {m_select_student, m_select_prior, m_select_next, m_select_first, m_select_last})
        a->setEnabled(false);
    m_select->addAction(m_select_class);
    m_select->addAction(m_select_student);
    m_select->addSeparator();
    m_select->addAction(m_select_prior);
    m_select->addAction(m_select_next);
    m_select->addAction(m_select_first);
    m_select->addAction(m_select_last);
    m_select->addAction(m_overview->items().m_select_overview);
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
    m_bjgl_addstudent = MakeAction(this, QStringLiteral("m_bjgl_addstudent"),
                                   QStringLiteral("添加一名学生(&A)"), {}, "add");
    m_bjgl_deletestudent = MakeAction(this, QStringLiteral("m_bjgl_deletestudent"),
                                      QStringLiteral("删除当前学生(&D)"), {}, "delete");
    m_bjgl_xsgl =
        MakeAction(this, QStringLiteral("m_bjgl_xsgl"), QStringLiteral("学生信息管理"), {}, "xsgl");
    m_bjgl_add = MakeAction(this, QStringLiteral("m_bjgl_add"), QStringLiteral("添加班级(&N)"), {},
                            "addclass");
    m_bjgl_delete =
        MakeAction(this, QStringLiteral("m_bjgl_delete"), QStringLiteral("班级信息维护"));
    m_bjgl_upgrade = MakeAction(this, QStringLiteral("m_bjgl_upgrade"),
                                QStringLiteral("班级升级向导"), {}, "upgrade");
    m_bjgl_addstudent->setEnabled(false);
    m_bjgl_deletestudent->setEnabled(false);
    m_bjgl->addAction(m_bjgl_addstudent);
    m_bjgl->addAction(m_bjgl_deletestudent);
    m_bjgl->addAction(m_bjgl_xsgl);
    m_bjgl->addSeparator();
    m_bjgl->addAction(m_bjgl_add);
    m_bjgl->addSeparator();
    m_bjgl->addAction(m_bjgl_delete);
    m_bjgl->addAction(m_bjgl_upgrade);

    m_xtwh = menu(QStringLiteral("m_xtwh"), QStringLiteral("评语库维护(&X)"));
    m_xtwh_pykwh = MakeAction(this, QStringLiteral("m_xtwh_pykwh"), QStringLiteral("评语例句维护"),
                              {}, "library");
    m_xtwh_pylzwh = MakeAction(this, QStringLiteral("m_xtwh_pylzwh"),
                               QStringLiteral("评语范例维护"), {}, "examples");
    m_xtwh_compactdatabase = MakeAction(this, QStringLiteral("m_xtwh_compactdatabase"),
                                        QStringLiteral("评语库压缩"), {}, "compact");
    m_xtwh_backup = MakeAction(this, QStringLiteral("m_xtwh_backup"), QStringLiteral("评语库备份"),
                               {}, "backup");
    m_xtwh_restore = MakeAction(this, QStringLiteral("m_xtwh_restore"),
                                QStringLiteral("评语库恢复"), {}, "restore");
    m_xtwh->addAction(m_xtwh_pykwh);
    m_xtwh->addAction(m_xtwh_pylzwh);
    m_xtwh->addSeparator();
    m_xtwh->addAction(m_xtwh_compactdatabase);
    m_xtwh->addAction(m_xtwh_backup);
    m_xtwh->addAction(m_xtwh_restore);
    connect(m_xtwh_pykwh, &QAction::triggered, this, &Tmainform::m_xtwh_pykwhClick);
    connect(m_xtwh_pylzwh, &QAction::triggered, this, &Tmainform::m_xtwh_pylzwhClick);

    mOptions = menu(QStringLiteral("mOptions"), QStringLiteral("设置(&O)"));
    const AppearanceCommands::Items &appearance = m_appearance->items();
    mOptions->addAction(appearance.mOptionsSettings);
    mOptions->addAction(appearance.mOptionsReopenLast);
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
    ToolButton_selectclass =
        MakeAction(this, QStringLiteral("ToolButton_selectclass"), QStringLiteral("班级"),
                   QStringLiteral("选择班级"), "class");
    ToolButton_student = MakeAction(this, QStringLiteral("ToolButton_student"),
                                    QStringLiteral("学生"), QStringLiteral("选择学生"), "student");
    ToolButton_find = MakeAction(this, QStringLiteral("ToolButton_find"), QStringLiteral("查找"),
                                 QStringLiteral("查找文本"), "find");
    connect(ToolButton_Changepassword, &QAction::triggered, m_file_changepassword,
            &QAction::trigger);
    connect(ToolButton_find, &QAction::triggered, m_file_search, &QAction::trigger);
    const OutputCommands::Items &outputs = m_outputs->items();
    AddItems(Toolbar1,
             {ToolButton_Changepassword, outputs.ToolButton_PageSetup, nullptr, outputs.btnPrint,
              nullptr, ToolButton_selectclass, ToolButton_student, ToolButton_find});
    Toolbar1->addAction(m_overview->items().ToolButton_overview);
    ToolButton_student->setEnabled(false);

    Toolbar0 = MakeToolBar(QStringLiteral("Toolbar0"), row);
    Toolbar0->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    Btnprior = MakeAction(this, QStringLiteral("Btnprior"), QStringLiteral("前一个"),
                          QStringLiteral("前一个（快捷键为:Ctrl+PageUp）"), "prior");
    Btnnext = MakeAction(this, QStringLiteral("Btnnext"), QStringLiteral("后一个"),
                         QStringLiteral("后一个（快捷键为:Ctrl+PageDown）"), "next");
    Btnfirst = MakeAction(this, QStringLiteral("Btnfirst"), QStringLiteral("第一个"),
                          QStringLiteral("第一个"), "first");
    Btnlast = MakeAction(this, QStringLiteral("Btnlast"), QStringLiteral("最后一个"),
                         QStringLiteral("最后一个"), "last");
    Btnadd = MakeAction(this, QStringLiteral("Btnadd"), QStringLiteral("添加"),
                        QStringLiteral("添加学生"), "add");
    Btndelete = MakeAction(this, QStringLiteral("Btndelete"), QStringLiteral("删除"),
                           QStringLiteral("删除当前学生"), "delete");
    AddItems(Toolbar0, {Btnprior, Btnnext, Btnfirst, Btnlast, nullptr, Btnadd, Btndelete});
    for (QAction *a : {Btnprior, Btnnext, Btnfirst, Btnlast, Btnadd, Btndelete})
        a->setEnabled(false);

    Toolbar2 = MakeToolBar(QStringLiteral("Toolbar2"), row);
    BtnSwitch = MakeAction(this, QStringLiteral("BtnSwitch"), QStringLiteral("切换"),
                           QStringLiteral("评语编辑模式切换"), "switch");
    Btnxsgl = MakeAction(this, QStringLiteral("Btnxsgl"), QStringLiteral("学生管理"),
                         QStringLiteral("学生管理"), "xsgl");
    BtnAbout = MakeAction(this, QStringLiteral("BtnAbout"), QStringLiteral("关于"),
                          QStringLiteral("关于"), "about");
    AddItems(Toolbar2, {BtnSwitch, nullptr, Btnxsgl, BtnAbout});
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
    m_pane->CreateToolbars(tbPY);
    const OutputCommands::Items &outputs = m_outputs->items();
    AddItems(tbPY, {m_pane->items().save, nullptr, outputs.BitBtn_print, m_pane->items().refresh,
                    nullptr, outputs.btnExportCurrentStudent, outputs.btnExportCurrentClass});
}

} // namespace tav
