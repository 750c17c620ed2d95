/*
 * Keeps a line edit on one stored text by filtering its input in two stages: event() swallows
 * context menu, help, right-button and key release events, and keyPressEvent() passes on just the
 * keys that keepsKey() lists. Painting then compares the shown text with the stored one and puts
 * the stored one back if they differ.
 */
#include "CLockedEdit.h"

#include <QKeyEvent>

namespace {

// The keys that still do their work: moving the focus, the dialog's default and cancel
// buttons, and moving about the text.
bool keepsKey(int key)
{
    switch (key) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
    case Qt::Key_Control:
    case Qt::Key_Pause:
    case Qt::Key_CapsLock:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_End:
    case Qt::Key_Home:
    case Qt::Key_Left:
    case Qt::Key_Up:
    case Qt::Key_Right:
    case Qt::Key_Down:
    case Qt::Key_Select:
    case Qt::Key_Printer:
    case Qt::Key_Execute:
    case Qt::Key_Print:
    case Qt::Key_Help:
    case Qt::Key_Meta:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
    case Qt::Key_Menu:
        return true;
    default:
        return false;
    }
}

}  // namespace

CLockedEdit::CLockedEdit(QWidget* parent) : QLineEdit(parent)
{
    setReadOnly(true);
    setContextMenuPolicy(Qt::NoContextMenu);
    setAcceptDrops(false);
}

void CLockedEdit::SetLockedText(const QString& text)
{
    // Both copies change together; a text set through setText() alone is undone at the next paint.
    m_strText = text;
    setText(text);
}

bool CLockedEdit::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::ContextMenu:
    case QEvent::WhatsThis:
        event->accept();
        return true;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        if (static_cast<QMouseEvent*>(event)->button() == Qt::RightButton)
            return true;
        break;
    case QEvent::KeyRelease:
        return true;
    default:
        break;
    }
    return QLineEdit::event(event);
}

void CLockedEdit::keyPressEvent(QKeyEvent* event)
{
    // Help, system keys and every key that would type or edit end here.
    if (event->key() == Qt::Key_F1 || (event->modifiers() & Qt::AltModifier) || !keepsKey(event->key())) {
        // Accepting the event keeps Qt from offering the blocked key to the parent widget.
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void CLockedEdit::paintEvent(QPaintEvent* event)
{
    // The comparison matters: setText() asks for another paint, so calling it unconditionally
    // would repaint without end.
    if (text() != m_strText)
        setText(m_strText);
    QLineEdit::paintEvent(event);
}
