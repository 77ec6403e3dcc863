#pragma once

#include <QList>
#include <QObject>

class QAction;
class QMenu;
class QPoint;
class QWidget;

namespace tav {

class CommentPane;
class Selection;

// The stock phrases a comment is written with (the two rows of buttons around the editor and
// the function keys F1 to F9) and the editor's popup menu with the same phrases, clipboard,
// undo and font items.
class QuickPhrases : public QObject
{
    Q_OBJECT
public:
    // The function keys work wherever the focus is in window.
    QuickPhrases(CommentPane &pane, const Selection &selection, QWidget *window);

    // The popup's default font and background items; the window's appearance commands run them.
    QAction *defaultFontItem() const { return pmDefFont; }
    QAction *backgroundItem() const { return pmBackGround; }

private:
    // The buttons in the order of their keys.
    QList<QAction *> CreatePhraseButtons();
    void CreatePopupMenu(QWidget *window, const QList<QAction *> &buttons);
    void PMRicheditPYPopup();
    void RTFPYMouseDown(const QPoint &globalPos);

    void pmInsertStudentNameClick();
    void pmInsertStudentname2Click();
    void pmInsertTeacherNameClick();
    void pmInsertCurrentDateClick();

    CommentPane &m_pane;
    const Selection &m_selection;
    QMenu *PMRicheditPY = nullptr;
    QMenu *pmShortKey = nullptr;
    QAction *pmUndo = nullptr;
    QAction *pmRedo = nullptr;
    QAction *pmCut = nullptr;
    QAction *pmCopy = nullptr;
    QAction *pmPaste = nullptr;
    QAction *pmPasteSpecial = nullptr;
    QAction *pmFont = nullptr;
    QAction *pmDefFont = nullptr;
    QAction *pmBackGround = nullptr;
};

} // namespace tav
