#include "mainform.h"

#include "appcontext.h"
#include "appdir.h"
#include "appearancecommands.h"
#include "autobackup.h"
#include "commentpane.h"
#include "datamodule.h"
#include "dberror.h"
#include "draftrecovery.h"
#include "formfont.h"
#include "helpwindow.h"
#include "lastselection.h"
#include "librarycommands.h"
#include "managementcommands.h"
#include "messagebox.h"
#include "mytheme.h"
#include "navigationcommands.h"
#include "overviewcommands.h"
#include "quickphrases.h"
#include "recoverywriter.h"
#include "safefile.h"
#include "settings.h"
#include "statuspanel.h"
#include "themestyles.h"
#include "wincolor.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFontComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QSplitter>
#include <QStyle>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <stdexcept>

// The icons live in this static library; their resource must be registered by hand.
static void InitEditorResources()
{
    Q_INIT_RESOURCE(editor);
}

namespace tav {

namespace {

const int kDesignedPanelWidth = 281;

} // namespace

Tmainform::Tmainform(AppContext &context, QWidget *parent)
    : QMainWindow(parent), m_context(context), m_selection(*context.selection),
      m_data(*context.data)
{
    InitEditorResources();
    setObjectName(QStringLiteral("mainform"));
    setAttribute(Qt::WA_DeleteOnClose, false);
    // Whoever shows the window, it comes up maximised; where no window manager maximises it,
    // its normal size already fills the screen.
    if (const QScreen *screen = QApplication::primaryScreen())
        setGeometry(screen->availableGeometry());
    setWindowState(windowState() | Qt::WindowMaximized);
    CreateRegions();
    CreateCommandParts();
    CreateLibraryCommands();
    CreateMenus();
    CreateToolbars();
    CreateCommentFileBar();
    m_phrases = new QuickPhrases(*m_pane, m_selection, this);
    ConnectMaintenance();
    // The editor's popup offers the comment's background and default font as well.
    connect(m_phrases->defaultFontItem(), &QAction::triggered, m_appearance->commentFont(),
            &QAction::trigger);
    connect(m_phrases->backgroundItem(), &QAction::triggered, m_appearance->commentBackground(),
            &QAction::trigger);
    // Beside the length: both describe the comment being written.
    m_status->insertPane(2, m_pane->items().address);
    PlaceLibraryCommands();
    FormCreate();
}

Tmainform::~Tmainform()
{
    // What the automatic backups say has no window to go to any more.
    m_data.Backups.setReporter(nullptr);
}

void Tmainform::CreateRegions()
{
    TBDock = new QWidget(this);
    TBDock->setObjectName(QStringLiteral("TBDock"));
    TBDock->setAttribute(Qt::WA_StyledBackground, true);
    auto *dockLayout = new QVBoxLayout(TBDock);
    dockLayout->setContentsMargins(0, 0, 0, 2);
    dockLayout->setSpacing(2);
    setMenuWidget(TBDock);

    Splitter1 = new QSplitter(Qt::Horizontal, this);
    Splitter1->setObjectName(QStringLiteral("Splitter1"));
    Splitter1->setOpaqueResize(true);
    Splitter1->setChildrenCollapsible(false);
    Splitter1->setHandleWidth(4);
    setCentralWidget(Splitter1);

    m_panels = new SentencePanels(m_data, m_context.general, m_context.options, Splitter1);
    CreateCommentPanel();
    Splitter1->setStretchFactor(0, 1);
    Splitter1->setStretchFactor(1, 0);
    if (QWidget *handle = Splitter1->handle(1)) {
        handle->setToolTip(QStringLiteral("按下鼠标左键并拖动，可调整评语编辑框大小"));
        handle->setStatusTip(handle->toolTip());
    }
    connect(Splitter1, &QSplitter::splitterMoved, this, [this] { RememberPanelWidth(); });
    CreateParts();
}

void Tmainform::CreateCommentPanel()
{
    panel_tip = new QLabel(QStringLiteral("请选择一个班级"));
    panel_tip->setObjectName(QStringLiteral("panel_tip"));
    panel_tip->setTextFormat(Qt::PlainText);
    CommentPane::Hooks hooks;
    hooks.showHint = [this](const QString &hint) { ShowHintInStatusBar(hint); };
    hooks.showCaption = [this] { ShowSelectionCaption(CurrentSelection()); };
    hooks.showEarlierComments = [this](const QString &text) {
        m_panels->ShowEarlierComments(text);
    };
    hooks.addressChanged = [this] { ShowSentenceForms(); };
    hooks.saved = [this] { m_overview->recountSentenceUse(); };
    hooks.progressBar = [this] { return m_status->progressBar(); };
    m_pane = new CommentPane(m_data, m_context.options, m_selection, panel_tip, std::move(hooks),
                             Splitter1);
    RTFPY = m_pane->items().editor;

    DraftRecovery::Hooks recoveryHooks;
    recoveryHooks.moveToStudent = [this](const TStudentInfo &next) {
        return m_navigation->MoveToStudent(next);
    };
    recoveryHooks.updateCommands = [this] { UpdateNavigationCommands(); };
    recoveryHooks.note = [this](const QString &text) { ShowHintInStatusBar(text); };
    m_recovery = new DraftRecovery(m_data, *m_pane, m_selection, std::move(recoveryHooks), this);
}

void Tmainform::FormCreate()
{
    m_context.general.StartupComplete = false;
    SetThemeOrDefault(this, m_context.theme.ThemeName);
    setWindowTitle(m_context.general.ProductCaption);
    // No application display name: Qt would append it to every window caption here.
    ApplyBackgroundsAndFonts();
    ApplyDefaultFormFont(this);
    RTFPY->setModified(false);
    const bool exampleMode = m_context.options.examplemode != 0;
    m_panels->SetExampleMode(exampleMode);
    m_panels->ShowFirstPages();
    RTFPY->setPlainTextMode(m_context.options.PureTextOnly);
    ApplyToolbarCaptions();
}

void Tmainform::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    if (!m_shown) {
        m_shown = true;
        FormShow();
    }
}

void Tmainform::FormShow()
{
    m_library->ShowLibraryCheck();
    ApplyInterfaceColor();
    const int width =
        m_context.options.RTFPYwidth > 10 ? m_context.options.RTFPYwidth : kDesignedPanelWidth;
    if (QLayout *l = layout())
        l->activate();
    const int total = Splitter1->width() - Splitter1->handleWidth();
    Splitter1->setSizes({qMax(0, total - width), width});
    // Without a configured data module (a window made for its layout alone) there is nothing
    // to load.
    if (!m_data.ADOConn.connectionString().isEmpty()) {
        // A damaged library must not leave the commands below in their designed state.
        m_library->TryLoadSentencePanels();
    }
    UpdateNavigationCommands();
    m_pane->UpdateEditToolbar(false);
    if (!m_data.Conn.connectionString().isEmpty())
        m_navigation->ReopenLastSelection();
    m_management->ShowNoteFromLastRun();
    m_pane->ShowFontSetting();
    ApplyHintSettings();
    // Once painted: a read-only store, indexes of an older file, drafts left by a crash.
    QTimer::singleShot(0, m_recovery, &DraftRecovery::StoreChecksAfterStart);
}

void Tmainform::m_select_modeClick()
{
    m_panels->SetExampleMode(!m_panels->ExampleMode());
}

void Tmainform::closeEvent(QCloseEvent *event)
{
    if (!FormCloseQuery()) {
        event->ignore();
        return;
    }
    FormClose();
    event->accept();
}

bool Tmainform::FormCloseQuery()
{
    if (RTFPY->modified()) {
        // The save prompt every command that leaves the student asks: a failed save stays.
        if (!m_pane->AskToSaveComment())
            return false;
        // Answered No: the edits, and their draft, go.
        m_recovery->Drop();
        return true;
    }
    return MessageBox::show(QStringLiteral("您真的要退出系统吗？"), QStringLiteral("确认"),
                            MessageBox::Icon::Question, MessageBox::Buttons::OkCancel,
                            MessageBox::Result::Ok) == MessageBox::Result::Ok;
}

void Tmainform::FormClose()
{
    m_context.options.RTFPYwidth = m_pane->width();
    TLastSelection::Remember(CurrentSelection(), m_context.options);
    QString error;
    if (!SaveSettings(m_context.options, m_context.theme, &error))
        MessageBox::show(QStringLiteral("程序设置没有保存。\n") +
                             FileNotWrittenText(ConfigFilePath(), error),
                         QStringLiteral("错误"), MessageBox::Icon::Error);
}

void Tmainform::RememberPanelWidth()
{
    if (m_shown)
        m_context.options.RTFPYwidth = m_pane->width();
}

void Tmainform::resizeEvent(QResizeEvent *event)
{
    // The width before the resize is the one to keep, as the panel keeps it.
    RememberPanelWidth();
    QMainWindow::resizeEvent(event);
}

void Tmainform::ApplyInterfaceColor()
{
    tav::ApplyInterfaceColor(this, WinColor(m_context.theme.InterfaceColor));
    ApplyPaneColors();
}

void Tmainform::ApplyPaneColors()
{
    // Setting a style sheet gives each pane back the palette it had when the previous sheet
    // was set, so the panes' own colours are given again after every sheet.
    auto setColors = [](QWidget *w, quint32 base, const QColor &text) {
        QPalette p = w->palette();
        p.setColor(QPalette::Base, WinColor(base));
        if (text.isValid())
            p.setColor(QPalette::Text, text);
        w->setPalette(p);
        // The sheet gave the viewport, which paints the background, a palette of its own.
        if (auto *area = qobject_cast<QAbstractScrollArea *>(w))
            area->viewport()->setPalette(p);
    };
    setColors(RTFPY, m_context.theme.DefDocColor, m_context.options.pyfont.qcolor());
    setColors(m_pane->items().fontBox, m_context.theme.DefDocColor, QColor());
    setColors(m_pane->items().sizeBox, m_context.theme.DefDocColor, QColor());
    for (TRichEdit *viewer : m_panels->Viewers())
        setColors(viewer, m_context.theme.ExampleColor, m_context.options.examplefont.qcolor());
    for (QTreeWidget *tree : m_panels->Trees())
        setColors(tree, m_context.theme.WordColor, m_context.options.wordfont.qcolor());
}

void Tmainform::ApplyBackgroundsAndFonts()
{
    RTFPY->setFont(m_context.options.pyfont.toQFont());
    RTFPY->document()->setDefaultFont(m_context.options.pyfont.toQFont());
    for (TRichEdit *viewer : m_panels->Viewers())
        viewer->setFont(m_context.options.examplefont.toQFont());
    for (QTreeWidget *tree : m_panels->Trees())
        tree->setFont(m_context.options.wordfont.toQFont());
    ApplyPaneColors();
}

void Tmainform::ShowSelectionCaption(const TStudentInfo &selection)
{
    QPalette p = panel_tip->palette();
    p.setColor(QPalette::WindowText, QColor(255, 0, 255));
    panel_tip->setPalette(p);
    panel_tip->setStyleSheet(QStringLiteral("color: #ff00ff;"));
    QString format;
    if (selection.Term == 1)
        format = QStringLiteral(" 【%1   %2年度 上学期】");
    else if (selection.Term == 2)
        format = QStringLiteral(" 【%1   %2年度 下学期】");
    else
        return;
    // One pass over the format: a name holding "%1" or "%2" shows as it is.
    setWindowTitle(m_context.general.ProductCaption +
                   format.arg(selection.ClassName, QString::number(selection.ClassYear)));
    panel_tip->setText(selection.StudentName + QStringLiteral("〖") +
                       QString::number(selection.StudentId) + QStringLiteral("〗"));
}

void Tmainform::SetSelection(const TStudentInfo &selection)
{
    m_navigation->CommitSelection(selection);
    RTFPY->setReadOnly(!IsStudentSelected());
    ShowSelectionCaption(CurrentSelection());
    m_pane->UpdateEditToolbarKeepingModified(true);
}

bool Tmainform::IsStudentSelected() const
{
    return ::tav::IsStudentSelected(CurrentSelection());
}

void Tmainform::m_help_helpClick()
{
    THelpWindow::showProgramHelp(this);
}

} // namespace tav

namespace tav {

} // namespace tav
