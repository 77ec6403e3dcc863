#include "richedit.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>

namespace tav {

TRichEdit::TRichEdit(QWidget *parent) : QTextEdit(parent)
{
    setFrameShape(QFrame::NoFrame);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // An edit after undoing starts a new history: the undone steps are gone.
    connect(document(), &QTextDocument::undoCommandAdded, this, [this] { m_undone = 0; });
    connect(this, &QTextEdit::textChanged, this, [this] {
        if (!document()->isUndoAvailable())
            m_undone = 0;
    });
    // Formatting changes the history without moving the caret; the buttons must still follow.
    connect(document(), &QTextDocument::undoCommandAdded, this, &TRichEdit::undoRedoChanged);
    connect(document(), &QTextDocument::undoAvailable, this, &TRichEdit::undoRedoChanged);
    connect(document(), &QTextDocument::redoAvailable, this, &TRichEdit::undoRedoChanged);
}

bool TRichEdit::modified() const
{
    return document()->isModified();
}

void TRichEdit::setModified(bool on)
{
    document()->setModified(on);
}

void TRichEdit::setPlainTextMode(bool on)
{
    m_plain = on;
    setAcceptRichText(!on);
}

bool TRichEdit::canUndoStep() const
{
    return !isReadOnly() && document()->isUndoAvailable() && m_undone < UndoLimit;
}

bool TRichEdit::canRedoStep() const
{
    return !isReadOnly() && document()->isRedoAvailable();
}

void TRichEdit::undoStep()
{
    if (!canUndoStep())
        return;
    const int before = document()->availableUndoSteps();
    undo();
    if (document()->availableUndoSteps() < before)
        ++m_undone;
    emit undoRedoChanged();
}

void TRichEdit::redoStep()
{
    if (!canRedoStep())
        return;
    const int before = document()->availableRedoSteps();
    redo();
    if (document()->availableRedoSteps() < before && m_undone > 0)
        --m_undone;
    emit undoRedoChanged();
}

void TRichEdit::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::RightButton) {
        emit rightButtonPressed(event->globalPosition().toPoint());
        event->accept();
        return;
    }
    QTextEdit::mousePressEvent(event);
}

void TRichEdit::keyPressEvent(QKeyEvent *event)
{
    // Keyboard undo and redo obey the same limit as the buttons.
    if (event == QKeySequence::Undo) {
        undoStep();
        event->accept();
        return;
    }
    if (event == QKeySequence::Redo) {
        redoStep();
        event->accept();
        return;
    }
    QTextEdit::keyPressEvent(event);
}

void TRichEdit::contextMenuEvent(QContextMenuEvent *event)
{
    // The window's popup opens on the mouse press; the keyboard's menu key opens it too.
    if (event->reason() == QContextMenuEvent::Keyboard)
        emit rightButtonPressed(event->globalPos());
    event->accept();
}

} // namespace tav
