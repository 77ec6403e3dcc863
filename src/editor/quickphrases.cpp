// Stock phrases at a click or a function key, and the comment editor's popup menu.
#include "quickphrases.h"

#include "clock.h"
#include "commanditems.h"
#include "commentpane.h"
#include "formattingtoolbar.h"
#include "richedit.h"
#include "selection.h"

#include <QAction>
#include <QMenu>
#include <QTextCursor>
#include <QToolBar>
#include <functional>

namespace tav {

QuickPhrases::QuickPhrases(CommentPane &pane, const Selection &selection, QWidget *window)
    : QObject(window), m_pane(pane), m_selection(selection)
{
    // CreatePhraseButtons must run before the popup is built, because CreatePopupMenu connects
    // each phrase item and the button at the same index to one insert handler.
    CreatePopupMenu(window, CreatePhraseButtons());
    TRichEdit *editor = m_pane.items().editor;
    // The editor emits rightButtonPressed on a right press and on the keyboard's menu key, so both
    // open this popup.
    connect(editor, &TRichEdit::rightButtonPressed, this, &QuickPhrases::RTFPYMouseDown);
}

namespace {

// One stock phrase: its popup item's name and caption, its function key, and its button's name and
// caption.
struct Phrase
{
    const char *menuName;
    const char *menuCaption;
    Qt::Key key;
    const char *buttonName;
    const char *buttonCaption;
};

// In the order of the keys F1 to F9; the first five buttons go above the editor.
const Phrase kPhrases[] = {
    {"pmInsertStudentName", "×××同学：", Qt::Key_F1, "FastText1", "*同学："},
    {"pmInsertStudentname2", "×××：", Qt::Key_F2, "FastText2", "*："},
    {"pmInsert1", "该生", Qt::Key_F3, "FastText3", "该生"},
    {"pmInsert2", "你", Qt::Key_F4, "FastText4", "你"},
    {"pmInsert3", "你是", Qt::Key_F5, "FastText5", "你是"},
    {"pmInsert4", "老师", Qt::Key_F6, "FastText11", "老师"},
    {"pmInsert5", "希望", Qt::Key_F7, "FastText12", "希望"},
    {"pmInsertTeacherName", "班主任名字", Qt::Key_F8, "FastText13", "班主任名"},
    {"pmInsertCurrentDate", "当前日期", Qt::Key_F9, "FastText14", "日期"},
};
// The count of kPhrases entries on the upper toolbar; with nine entries, five go above the editor
// and four below it.
const int kPhrasesAbove = 5;

} // namespace

QList<QAction *> QuickPhrases::CreatePhraseButtons()
{
    // One 9-point font for both rows of buttons.
    const QFont songti(QStringLiteral("宋体"), 9);
    QToolBar *above = m_pane.items().phrasesTop;
    QToolBar *below = m_pane.items().phrasesEnd;
    for (QToolBar *bar : {above, below}) {
        bar->setMovable(false);
        bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
        bar->setFont(songti);
    }
    QList<QAction *> buttons;
    // The tooltip's key number comes from the key: Key_F3 gives Key_F3 - Key_F1 + 1 = 3. The
    // buttons get their handlers only later, in CreatePopupMenu.
    for (const Phrase &p : kPhrases)
        buttons.append(MakeAction(this, QString::fromLatin1(p.buttonName),
                                  QString::fromUtf8(p.buttonCaption),
                                  QStringLiteral("快捷键为:F%1").arg(p.key - Qt::Key_F1 + 1)));
    // mid(0, 5) takes the buttons for F1 to F5, and mid(5) takes the buttons for F6 to F9.
    AddItems(above, buttons.mid(0, kPhrasesAbove));
    AddItems(below, buttons.mid(kPhrasesAbove));
    // The list stays in kPhrases order, so index i in CreatePopupMenu is the same phrase as
    // kPhrases[i].
    return buttons;
}

void QuickPhrases::CreatePopupMenu(QWidget *window, const QList<QAction *> &buttons)
{
    // The window owns the popup, so the popup lives as long as the window.
    PMRicheditPY = new QMenu(window);
    PMRicheditPY->setObjectName(QStringLiteral("PMRicheditPY"));
    pmShortKey = PMRicheditPY->addMenu(QStringLiteral("常用字快捷插入"));
    pmShortKey->setObjectName(QStringLiteral("pmShortKey"));
    pmShortKey->menuAction()->setObjectName(QStringLiteral("pmShortKey"));

    // One handler per kPhrases entry, in the same order, because index i joins the entry, its
    // popup item and its button. The fixed phrases go in at the caret, the two student-name
    // phrases go in as the first line, and the teacher name and the date are read when the handler
    // runs.
    const std::function<void()> insert[] = {
        [this] { pmInsertStudentNameClick(); },
        [this] { pmInsertStudentname2Click(); },
        [this] { m_pane.InsertAtCaret(QStringLiteral("该生")); },
        [this] { m_pane.InsertAtCaret(QStringLiteral("你")); },
        [this] { m_pane.InsertAtCaret(QStringLiteral("你是")); },
        [this] { m_pane.InsertAtCaret(QStringLiteral("老师")); },
        [this] { m_pane.InsertAtCaret(QStringLiteral("希望")); },
        [this] { pmInsertTeacherNameClick(); },
        [this] { pmInsertCurrentDateClick(); },
    };
    int i = 0;
    for (const Phrase &p : kPhrases) {
        QAction *a =
            MakeAction(this, QString::fromLatin1(p.menuName), QString::fromUtf8(p.menuCaption));
        a->setShortcut(QKeySequence(p.key));
        // The keys work wherever the focus is in the window, the hidden popup included.
        a->setShortcutContext(Qt::WindowShortcut);
        // The item is also added to the window, so its shortcut works while the popup is closed.
        window->addAction(a);
        pmShortKey->addAction(a);
        // Separators after F2 and F7 split the submenu into three groups.
        if (p.key == Qt::Key_F2 || p.key == Qt::Key_F7)
            pmShortKey->addSeparator();
        connect(a, &QAction::triggered, this, insert[i]);
        connect(buttons.at(i), &QAction::triggered, this, insert[i]);
        ++i;
    }

    PMRicheditPY->addSeparator();
    pmUndo = MakeAction(this, QStringLiteral("pmUndo"), QStringLiteral("撤消(&U)"), {}, "undo");
    pmRedo = MakeAction(this, QStringLiteral("pmRedo"), QStringLiteral("恢复(&R)"), {}, "redo");
    pmCut = MakeAction(this, QStringLiteral("pmCut"), QStringLiteral("剪切(&T)"), {}, "cut");
    pmCopy = MakeAction(this, QStringLiteral("pmCopy"), QStringLiteral("复制(&C)"), {}, "copy");
    pmPaste = MakeAction(this, QStringLiteral("pmPaste"), QStringLiteral("粘贴(&P)"), {}, "paste");
    pmPasteSpecial =
        MakeAction(this, QStringLiteral("pmPasteSpecial"), QStringLiteral("选择性粘贴"));
    pmFont =
        MakeAction(this, QStringLiteral("pmFont"), QStringLiteral("选定文本字体(&S)"), {}, "font");
    // pmDefFont and pmBackGround get no handler here; defaultFontItem and backgroundItem hand them
    // to the window.
    pmDefFont = MakeAction(this, QStringLiteral("pmDefFont"), QStringLiteral("缺省字体(&F)"));
    pmBackGround = MakeAction(this, QStringLiteral("pmBackGround"), QStringLiteral("背景(&B)"), {},
                              "backcolor");
    PMRicheditPY->addAction(pmUndo);
    PMRicheditPY->addAction(pmRedo);
    PMRicheditPY->addSeparator();
    PMRicheditPY->addAction(pmCut);
    PMRicheditPY->addAction(pmCopy);
    PMRicheditPY->addAction(pmPaste);
    PMRicheditPY->addAction(pmPasteSpecial);
    PMRicheditPY->addSeparator();
    PMRicheditPY->addAction(pmFont);
    PMRicheditPY->addSeparator();
    PMRicheditPY->addAction(pmDefFont);
    PMRicheditPY->addAction(pmBackGround);

    // The edit items run the comment pane's own handlers.
    connect(pmCut, &QAction::triggered, &m_pane, &CommentPane::BtnCutClick);
    connect(pmCopy, &QAction::triggered, &m_pane, &CommentPane::BtnCopyClick);
    connect(pmPaste, &QAction::triggered, &m_pane, &CommentPane::BtnPasteClick);
    connect(pmUndo, &QAction::triggered, &m_pane, &CommentPane::BtnUndoClick);
    connect(pmRedo, &QAction::triggered, &m_pane, &CommentPane::BtnRedoClick);
    connect(pmFont, &QAction::triggered, &m_pane, &CommentPane::pmFontClick);
    // The enabling is worked out again each time the popup opens.
    connect(PMRicheditPY, &QMenu::aboutToShow, this, &QuickPhrases::PMRicheditPYPopup);
    // The popup's enabling is for the popup only: the function keys must keep working.
    connect(PMRicheditPY, &QMenu::aboutToHide, this, [this] {
        for (QAction *a : pmShortKey->actions())
            a->setEnabled(true);
    });
}

void QuickPhrases::pmInsertStudentNameClick()
{
    // The name comes from the current selection when the phrase fires, not when the menu was
    // built.
    m_pane.InsertAsFirstLine(m_selection.current().StudentName + QStringLiteral("同学："));
}

void QuickPhrases::pmInsertStudentname2Click()
{
    m_pane.InsertAsFirstLine(m_selection.current().StudentName + QStringLiteral("："));
}

void QuickPhrases::pmInsertTeacherNameClick()
{
    m_pane.InsertAtCaret(m_selection.current().Teacher);
}

void QuickPhrases::pmInsertCurrentDateClick()
{
    // The numbers are not zero-padded, so month 3 and day 5 give 3月5日.
    const QDate today = Clock::now().date();
    m_pane.InsertAtCaret(
        QStringLiteral("%1年%2月%3日").arg(today.year()).arg(today.month()).arg(today.day()));
}

void QuickPhrases::PMRicheditPYPopup()
{
    // With no student selected, every item, the phrase submenu included, is disabled, and the
    // checks below are skipped. aboutToHide turns the phrase items on again.
    const bool student = IsStudentSelected(m_selection.current());
    QList<QAction *> all = PMRicheditPY->actions();
    all += pmShortKey->actions();
    for (QAction *a : std::as_const(all))
        a->setEnabled(student);
    if (!student)
        return;
    TRichEdit *editor = m_pane.items().editor;
    // Cut and copy need a selection. Undo follows canUndoStep, which also stops at the editor's
    // UndoLimit of undone steps.
    const bool selection = editor->textCursor().hasSelection();
    pmCut->setEnabled(selection);
    pmCopy->setEnabled(selection);
    pmPaste->setEnabled(editor->canPasteNow());
    pmUndo->setEnabled(editor->canUndoStep());
    pmRedo->setEnabled(editor->canRedoStep());
    // In plain-text mode the font item stays on only if the formatting toolbar allows its font
    // dialog there. The hint marks the item in that mode.
    pmFont->setEnabled(!editor->plainTextMode() || FormattingToolbar::AllowedInPlainText(
                                                       FormattingToolbar::Command::FontDialog));
    FormattingToolbar::ShowPlainTextHint(pmFont, editor->plainTextMode());
}

void QuickPhrases::RTFPYMouseDown(const QPoint &globalPos)
{
    PMRicheditPY->popup(globalPos);
}

} // namespace tav
