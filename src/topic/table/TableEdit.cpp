/*
 * Sorts each key typed over a table cell into text, a grid command or the end of the edit. While
 * preEdit is set, a letter or digit clears the flag and falls through to normal typing, and other
 * keys are copied to the form. Outside pre-edit, plain Enter or Tab hides the widget and emits
 * enterInPreEditSignal. The row and column must be set beforehand: while either is -1, no text is
 * typed and no hide is reported.
 */
#include "TableEdit.h"
#include "TableForm.h"

#include "JXVersion.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QTextCursor>

TableEdit::TableEdit(const QString& text, QWidget* parent)
    : QPlainTextEdit(text, parent), form(qobject_cast<TableForm*>(parent))
{
    setFont(JXVersion::menuFont());
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    connect(this, &QPlainTextEdit::selectionChanged, this, &TableEdit::setColorAndBoldEnable);
}

void TableEdit::setColorAndBoldEnable()
{
    const QString selected = textCursor().selectedText();
    const QString all = toPlainText();
    // selectedText() uses U+2029 between blocks
    QString normalised = selected;
    normalised.replace(QChar(0x2029), QLatin1Char('\n'));
    if (!all.isEmpty() && normalised == all)
        emit setColorAndBoldEnableSignal();
    else
        emit setColorAndBoldDisableSignal();
}

void TableEdit::keyPressEvent(QKeyEvent* event)
{
    const int k = event->key();
    // Keypad keys carry their own modifier; with it removed, keypad Enter passes the same
    // comparisons as the main Return key.
    const Qt::KeyboardModifiers m = event->modifiers() & ~Qt::KeypadModifier;
    const bool isReturn = k == Qt::Key_Return || k == Qt::Key_Enter;
    if (preEdit) {
        if (m == Qt::ControlModifier && (k == Qt::Key_Z || k == Qt::Key_Y)) {
            if (k == Qt::Key_Z)
                emit tableUndo();
            else
                emit tableRedo();
            return;
        }
        if ((k >= Qt::Key_A && k <= Qt::Key_Z) || (k >= Qt::Key_0 && k <= Qt::Key_9)) {
            preEdit = false;
        } else if (form) {
            // sendEvent() delivers at once and takes no ownership, so a copy on the stack is
            // enough and the form has moved before the signal below is emitted.
            QKeyEvent copy(event->type(), k, event->modifiers(), event->text(), event->isAutoRepeat(),
                           ushort(event->count()));
            QCoreApplication::sendEvent(form, &copy);
            emit enterInPreEditSignal();
            // navigation keys belong to the grid; a tab typed here would land in the new cell
            if (k == Qt::Key_Tab || k == Qt::Key_Backtab || (m & Qt::ControlModifier))
                return;
        }
    }
    if (row == -1 || column == -1)
        return;
    if (isReturn && (m == Qt::ShiftModifier || m == Qt::ControlModifier || m == Qt::AltModifier)) {
        textCursor().insertBlock();
        return;
    }
    const bool tab = (k == Qt::Key_Tab || k == Qt::Key_Backtab) && !(m & (Qt::ControlModifier | Qt::AltModifier));
    if (isReturn || tab) {
        // Enter ends the edit; Tab ends it and moves on to the next cell.
        hide();
        if (tab && form) {
            QKeyEvent copy(event->type(), k, event->modifiers(), event->text(), event->isAutoRepeat(),
                           ushort(event->count()));
            QCoreApplication::sendEvent(form, &copy);
        }
        emit enterInPreEditSignal();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void TableEdit::hideEvent(QHideEvent* event)
{
    // With no cell assigned, hiding the editor ends no edit, so nothing is reported.
    if (row != -1 && column != -1)
        emit hideEdit();
    QPlainTextEdit::hideEvent(event);
}
