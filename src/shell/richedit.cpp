#include "richedit.h"

#include "rtfreader.h"
#include "rtfwriter.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTextCursor>
#include <QTextDocument>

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

QByteArray TRichEdit::RtfOf(const QMimeData *source)
{
    if (!source)
        return {};
    for (const char *format : {"text/rtf", "application/rtf", "text/richtext"}) {
        const QByteArray data = source->data(QString::fromLatin1(format));
        if (!data.isEmpty())
            return data;
    }
    return {};
}

bool TRichEdit::canInsertFromMimeData(const QMimeData *source) const
{
    return !RtfOf(source).isEmpty() || QTextEdit::canInsertFromMimeData(source);
}

void TRichEdit::insertFromMimeData(const QMimeData *source)
{
    if (!source || isReadOnly())
        return;
    // Text without a font of its own shows in the editor's; so it must be written too.
    QTextDocument scratch;
    scratch.setDefaultFont(document()->defaultFont());
    const QByteArray rtf = RtfOf(source);
    bool rich = !rtf.isEmpty() && ReadRtf(rtf, &scratch);
    if (!rich && source->hasHtml()) {
        scratch.setHtml(source->html());
        rich = true;
    }
    if (m_plain || !acceptRichText()) {
        const QString text = source->hasText() ? source->text()
                             : rich            ? scratch.toPlainText()
                                               : QString();
        if (!text.isEmpty())
            insertPlainText(text);
        return;
    }
    if (!rich) {
        QTextEdit::insertFromMimeData(source);
        return;
    }
    // Tables, lists and whatever else the store cannot keep are flattened now, not at the
    // next load: what the teacher sees is what is saved.
    QTextCursor cursor = textCursor();
    cursor.beginEditBlock();
    cursor.removeSelectedText();
    InsertRtf(WriteRtf(&scratch), cursor);
    cursor.endEditBlock();
    setTextCursor(cursor);
    ensureCursorVisible();
}

} // namespace tav
