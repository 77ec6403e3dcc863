#pragma once

#include <QTextEdit>

namespace tav {

// The comment editor and the viewers: a QTextEdit with a bounded undo history, a plain-text
// switch and a right-button signal in place of its own context menu.
class TRichEdit : public QTextEdit
{
    Q_OBJECT
public:
    static constexpr int UndoLimit = 300;

    explicit TRichEdit(QWidget *parent = nullptr);

    bool modified() const;
    void setModified(bool on);

    // Plain text: no rich text is accepted and the whole text has one font.
    bool plainTextMode() const { return m_plain; }
    void setPlainTextMode(bool on);

    // Undo and redo within the last UndoLimit steps.
    bool canUndoStep() const;
    bool canRedoStep() const;
    void undoStep();
    void redoStep();
    bool canPasteNow() const { return canPaste(); }
    // RTF under any of the names programs put it on the clipboard; empty when there is none.
    static QByteArray RtfOf(const QMimeData *source);

signals:
    void rightButtonPressed(const QPoint &globalPos);
    // Whether undo or redo is possible may have changed.
    void undoRedoChanged();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    bool canInsertFromMimeData(const QMimeData *source) const override;
    // Rich text goes in as it will be stored: through the RTF writer and reader once.
    void insertFromMimeData(const QMimeData *source) override;

private:
    bool m_plain = false;
    int m_undone = 0; // steps undone since the last edit
};

} // namespace tav
