/*
 * Takes keyboard input on behalf of a canvas view and hands the keys on to it. This works only
 * when the parent is such a view; with another parent m_view stays null and keys are handled as in
 * a plain label.
 */
#include "TextLabel.h"

#include "CanvasViewHost.h"
#include "JXText.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QTextEdit>

TextLabel::TextLabel(QWidget* parent)
    : QLabel(parent)
{
    if (!CanvasViewHost::fromWidget(parent))
        return;
    m_view = parent;
    setTextInteractionFlags(Qt::TextEditorInteraction);
    setAttribute(Qt::WA_InputMethodEnabled);
    setAttribute(Qt::WA_KeyCompression);
    setFocusPolicy(Qt::NoFocus);
}

bool TextLabel::event(QEvent* e)
{
    if (e->type() == QEvent::KeyPress && m_view) {
        auto* ke = static_cast<QKeyEvent*>(e);
        const int key = ke->key();
        if ((key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9)) {
            // Letters and digits travel on to the canvas view by propagation.
            e->ignore();
            return false;
        }
        // The view gets a fresh event with empty text, no auto-repeat and the modifiers held now.
        // Returning true afterwards keeps the original from also propagating to the parent.
        QKeyEvent copy(QEvent::KeyPress, key, QGuiApplication::keyboardModifiers(), QString(), false, 1);
        QCoreApplication::sendEvent(m_view, &copy);
        return true;
    }
    return QLabel::event(e);
}

void TextLabel::focusInEvent(QFocusEvent* event)
{
    // While the text editor is visible it must get the typing, so focus is passed straight on to
    // it.
    if (JXText::s_richEdit && JXText::s_richEdit->isVisible()) {
        JXText::s_richEdit->setFocus(Qt::OtherFocusReason);
        event->accept();
        return;
    }
    QLabel::focusInEvent(event);
}
