// Canvas view: keys and input methods at the shared editor and the input
// anchor (map commands, clipboard guard, undo through the document), and
// each editor undo step recorded as a typing step of the document.
#include "MdiView.h"

#include "ActionManager.h"
#include "CustomRClickMenu.h"
#include "DataFormat.h"
#include "EditCommands.h"
#include "GCustomShortcut.h"
#include "JXConfig.h"
#include "JXDocument.h"
#include "JXImage.h"
#include "JXItem.h"
#include "JXMMShape.h"
#include "JXPage.h"
#include "JXSelectTool.h"
#include "JXText.h"
#include "JXVersion.h"
#include "AppFrame.h"
#include "TextLabel.h"
#include "TextTypingAction.h"
#include "WindowForDocuments.h"

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QFocusEvent>
#include <QPointer>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTimer>
#include <cmath>


namespace {
enum Outcome { PassOn, Consumed, Refuse, Common };
}

// Brings the edit state in line with the editor after an undo or redo while a text is being
// edited. Without it, the next typing step would be compared with text that is no longer there.
void MdiView::followHistoryStep()
{
    QTextEdit* ed = JXText::s_richEdit;
    if (!isEditting() || !ed || !m_editText)
        return;
    // The edit goes on with the restored text.
    m_editStartHtml = ed->toHtml();
    // textUndoAdded skips a start text equal to the last recorded one. Clearing this lets the
    // first change after an undo be recorded, even if the restored text was recorded before.
    m_lastRecordedHtml.clear();
    m_editCaret = ed->textCursor().position();
    m_editTextLength = ed->toPlainText().length();
    // The view must also follow the new text size, so the outline is taken after the restored text
    // is in place.
    followEditedText(true, m_editText->editOutline(false), QRectF(), QRectF());
}

// The first letter on an armed editor replaces the topic's text as one map step.
void MdiView::startReplacingEdit()
{
    QTextEdit* ed = JXText::s_richEdit;
    if (!m_page || !ed)
        return;
    JXMMShape* topic = activeMMShape();
    // The record is opened and the topic saved while its old text is still there. Clearing first
    // would leave undo with an empty text to restore.
    ActionManager::preUndoAction(m_page, JXUndoKind::Typing);
    ActionManager::backupLayoutWithShape(2, topic, 0x2010);
    if (topic)
        ActionManager::addChangedItem(topic, 0x12);
    {
        // Keeps textChanged from reaching the view during the clearing. The map's text is emptied
        // by hand below instead.
        const QSignalBlocker block(ed);
        ed->clear();
    }
    if (JXText* text = m_selection ? m_selection->text() : nullptr) {
        text->setPlainText(QString());
        text->calcEditSize(true);
    }
    // The record closes on the empty text. The letter that caused all this reaches the editor
    // afterwards and isn't part of it.
    ActionManager::addUndoAction();
    // The edit now starts from the empty text, so the next typing step has the right state to go
    // back to.
    m_editStartHtml = ed->toHtml();
    m_lastRecordedHtml.clear();
    m_editTextLength = 0;
}

// A command the user may give other keys: the editor runs it for a key only
// while that key is still the command's.
bool MdiView::isCommandKey(const QString& id, Qt::KeyboardModifiers mods, int key)
{
    // Drops the keypad modifier, which isn't part of the stored sequences. Shift+Insert becomes
    // 0x02000000 | 0x01000006 = 0x03000006, the value QKeySequence uses for it.
    const Qt::KeyboardModifiers kept = mods & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    return GCustomShortcut::instance()->commandKeys(id).contains(QKeySequence(int(kept) | key));
}

// Keys at an editor that is armed but not typed in yet: most act on the map as if no editor were
// open. True means the key is used up; false sends it on through the rest of editorKeyPress. The
// shared editor must exist, which the caller ensures by comparing it with the watched object.
bool MdiView::koreanKeyPress(QKeyEvent* ke)
{
    QTextEdit* ed = JXText::s_richEdit;
    // Joins the keyboard's current modifiers with those of the event. The keypad flag is removed
    // so that keypad keys act like the others.
    const Qt::KeyboardModifiers mods = QGuiApplication::keyboardModifiers() | (ke->modifiers() & ~Qt::KeypadModifier);
    const bool ctrl = mods & Qt::ControlModifier;
    const bool shift = mods & Qt::ShiftModifier;
    const bool alt = mods & Qt::AltModifier;
    const int key = ke->key();
    const bool hasSelectedText = ed->textCursor().hasSelection();
    auto endEdit = [this] {
        if (isEditting())
            endEditing();
    };
    auto isEnter = [key] { return key == Qt::Key_Return || key == Qt::Key_Enter; };
    auto isArrow = [key] { return key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_Left || key == Qt::Key_Right; };

    if (ctrl) {
        if (shift) {
            if (key == Qt::Key_Home) { moveTopicHome(); return true; }
            if (key == Qt::Key_End) { moveTopicEnd(); return true; }
            return false;
        }
        switch (key) {
        case Qt::Key_A: selectAll(); return true;
        case Qt::Key_C:
            // Selected text goes before the topic: the key is left to the copy handling in
            // editorKeyPress.
            if (hasSelectedText)
                return false;
            runCommand(QStringLiteral("Copy"));
            return true;
        case Qt::Key_V: runCommand(QStringLiteral("Paste")); return true;
        case Qt::Key_X:
            // m_cutting is set while the edit ends and the topic is cut. The edit has to end
            // first, then the topic is selected again so that Cut takes the topic and not its
            // text; afterwards the editor is armed for whatever is selected.
            m_cutting = true;
            endEdit();
            selectObject(activeMMShape(), false);
            runCommand(QStringLiteral("Cut"));
            m_cutting = false;
            armTextEditing();
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter: runCommand(QStringLiteral("AddSubTopic")); return true;
        case Qt::Key_Insert:
            // If the user moved the command to other keys, this one is not used up here.
            if (!isCommandKey(QStringLiteral("CopyToSubTopic"), mods, key))
                return false;
            runCommand(QStringLiteral("CopyToSubTopic"));
            return true;
        case Qt::Key_Home: selectMapHome(); return true;
        default: return false;
        }
    }
    if (shift) {
        // As with the other removing commands here, the edit is closed before the topic goes, and
        // the editor is armed again on what is selected next.
        if (key == Qt::Key_Delete && isCommandKey(QStringLiteral("DeleteSelect"), mods, key)) {
            endEdit();
            runCommand(QStringLiteral("DeleteSelect"));
            armTextEditing();
            return true;
        }
        if (isEnter()) { runCommand(QStringLiteral("AddTopicBefore")); return true; }
        if (key == Qt::Key_Insert && isCommandKey(QStringLiteral("AddParentTopic"), mods, key)) {
            endEdit();
            runCommand(QStringLiteral("AddParentTopic"));
            armTextEditing();
            return true;
        }
        if (isArrow()) {
            // Qt numbers the arrow keys in the order Left, Up, Right, Down, and the table must
            // keep that order: Key_Down - Key_Left is 3, which picks selectMultipleDown.
            static void (MdiView::*const steps[])() = {&MdiView::selectMultipleLeft, &MdiView::selectMultipleUp,
                                                      &MdiView::selectMultipleRight, &MdiView::selectMultipleDown};
            (this->*steps[key - Qt::Key_Left])();
            return true;
        }
        return false;
    }
    if (alt)
        return false;

    if (isEnter()) { runCommand(QStringLiteral("AddTopic")); return true; }
    if (key == Qt::Key_Backspace || key == Qt::Key_Delete) {
        // With text selected the key deletes that text. Without a selection it deletes the topic,
        // because no typing has begun.
        if (hasSelectedText)
            return false;
        endEdit();
        runCommand(QStringLiteral("Delete"));
        armTextEditing();
        return true;
    }
    if (isArrow()) {
        static void (MdiView::*const steps[])() = {&MdiView::selectTopicLeft, &MdiView::selectTopicUp,
                                                  &MdiView::selectTopicRight, &MdiView::selectTopicDown};
        (this->*steps[key - Qt::Key_Left])();
        return true;
    }
    if (key == Qt::Key_Home || key == Qt::Key_End) {
        key == Qt::Key_Home ? selectTopicHome() : selectTopicEnd();
        return true;
    }
    JXItem* item = m_selection ? m_selection->objToItem() : nullptr;
    // True if the topic still has its initial text, which decides whether the first key replaces
    // the text through startReplacingEdit or goes to the editor directly.
    const bool append = selectTool() && item && selectTool()->isInitialString(item);
    // Space starts typing without clearing the text. Where the text isn't the initial one, it is
    // all selected and the space is used up, so the next letter typed replaces it.
    if (key == Qt::Key_Space) {
        m_typingStarted = true;
        ed->setCursorWidth(1);
        if (append)
            return false;
        const QSignalBlocker block(ed);
        ed->selectAll();
        return true;
    }
    // The text is emptied before the key goes on, and the editor then inserts the character
    // itself. From here m_typingStarted keeps later keys out of this method.
    if ((key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9)) {
        if (!append)
            startReplacingEdit();
        m_typingStarted = true;
        ed->setCursorWidth(1);
    }
    return false;
}

// Watches two objects: the shared editor and the input anchor, which takes the keyboard while
// nothing is edited. Events of other objects, and all events while a tool is operating, go
// straight to the base class.
bool MdiView::eventFilter(QObject* watched, QEvent* event)
{
    QTextEdit* ed = JXText::s_richEdit;
    // The second test keeps a missing editor from counting as a match.
    const bool atEditor = watched == ed && ed;
    const bool atAnchor = watched == m_inputAnchor && m_inputAnchor;
    if ((!atEditor && !atAnchor) || !m_tool || m_tool->isToolOperating())
        return QGraphicsView::eventFilter(watched, event);

    switch (event->type()) {
    case QEvent::KeyPress: {
        auto* ke = dynamic_cast<QKeyEvent*>(event);
        if (!ke)
            break;
        return editorKeyPress(watched, ke) || QGraphicsView::eventFilter(watched, event);
    }
    case QEvent::FocusOut: {
        // Another widget took the keyboard: the edit ends keeping the text.
        // Menus and other windows only borrow the focus.
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        if (atEditor && isEditting() && reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason) {
            QPointer<JXText> editing = m_editText;
            // During FocusOut the new focus widget isn't settled yet, so the check waits for the
            // event loop. By then the edit may be over or another text open; the guarded pointer
            // and the comparison with m_editText catch both.
            QTimer::singleShot(0, this, [this, editing] {
                QWidget* focus = QApplication::focusWidget();
                // Focus on this view or on the anchor doesn't end the edit, and neither does
                // having no focus widget at all.
                if (editing && m_editText == editing && JXText::s_richEdit && !JXText::s_richEdit->hasFocus()
                    && focus && focus != this && focus != m_inputAnchor)
                    endEditing();
            });
        }
        break;
    }
    case QEvent::ShortcutOverride: {
        auto* ke = dynamic_cast<QKeyEvent*>(event);
        // Alt+Enter belongs to the text being edited, not to the window's callout key.
        if (ke && atEditor && isEditting() && (ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter)
            && (ke->modifiers() & Qt::AltModifier)) {
            // Accepting the override makes Qt deliver the key as a normal key press instead of
            // running a shortcut.
            ke->accept();
            return true;
        }
        // Space: a tap edits the selected topic, a hold pans the canvas.
        if (ke && ke->key() == Qt::Key_Space && !isEditting()) {
            const Qt::KeyboardModifiers mods = QGuiApplication::keyboardModifiers() | ke->modifiers();
            spaceShortcutOverride(mods & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
        }
        break;
    }
    case QEvent::KeyRelease: {
        auto* ke = static_cast<QKeyEvent*>(event);
        // A held space repeats press/release pairs under X11; only the real release counts.
        if (ke->key() == Qt::Key_Space && !ke->isAutoRepeat() && !isEditting())
            spaceReleased();
        break;
    }
    case QEvent::InputMethod: {
        auto* ime = static_cast<QInputMethodEvent*>(event);
        const bool korean = JXVersion::isKoSpecialProcessing();
        if (korean && ed)
            ed->setCursorWidth(1);
        if (atEditor) {
            // The same start as for a typed letter in koreanKeyPress: the first composition
            // replaces the text unless it is still the initial one. m_typingStarted makes sure
            // this happens once per edit.
            if (korean && !m_typingStarted) {
                JXItem* item = m_selection ? m_selection->objToItem() : nullptr;
                if (!(selectTool() && item && selectTool()->isInitialString(item)))
                    startReplacingEdit();
                m_typingStarted = true;
            }
            // On false the event goes to the editor directly, without passing through the base
            // class filter.
            if (!editorInputMethod(ime->commitString(), ime->preeditString()))
                return false;
            break;
        }
        // At the anchor: the composition starts editing. With Korean arming
        // the armed editor takes the input method instead.
        WindowForDocuments* host = m_frame ? m_frame->get<WindowForDocuments>() : nullptr;
        const bool zoomMenuShown = host && host->canvasZoomMenu() && host->canvasZoomMenu()->isVisible();
        // The anchor starts no edit while one is open or being shown, while the zoom menu is
        // visible, or while Korean arming is on.
        if (isEditting() || zoomMenuShown || s_editorShowing || koreanArming())
            return false;
        if (!anchorInputMethod(ime->commitString(), ime->preeditString()))
            return false;
        break;
    }
    default:
        break;
    }
    return QGraphicsView::eventFilter(watched, event);
}

// True: the key is consumed; false: it goes on to the watched object.
bool MdiView::editorKeyPress(QObject* watched, QKeyEvent* ke)
{
    QTextEdit* ed = JXText::s_richEdit;
    // The armed editor's map keys come first. Keys that koreanKeyPress doesn't use up fall through
    // to the rules below, as do all keys once typing has started.
    if (watched == ed && JXVersion::isKoSpecialProcessing() && !m_typingStarted && koreanKeyPress(ke))
        return true;

    const Qt::KeyboardModifiers mods = QGuiApplication::keyboardModifiers() | (ke->modifiers() & ~Qt::KeypadModifier);
    const bool ctrl = mods & Qt::ControlModifier;
    const bool shift = mods & Qt::ShiftModifier;
    const bool alt = mods & Qt::AltModifier;
    const bool meta = mods & Qt::MetaModifier;
    const int key = ke->key();
    const bool editing = isEditting();

    // Add Parent Topic runs on whatever key the user gave it; Shift+Insert
    // once it has another is the editor's own.
    if ((ke->text().isEmpty() || ctrl || alt || meta) && isCommandKey(QStringLiteral("AddParentTopic"), mods, key)) {
        runCommand(QStringLiteral("AddParentTopic"));
        return true;
    }
    // Insert with Shift is left out here, because it belongs to the editor unless it is the key of
    // Add Parent Topic, which was tested above.
    if (key == Qt::Key_Tab || (key == Qt::Key_Insert && !shift)) {
        if (key == Qt::Key_Insert)
            runCommand(QStringLiteral("AddSubTopic"));
        else
            insertSubTopic();   // Tab goes straight to the model
        return true;
    }
    // Three keys lead here: Ctrl+Z, Ctrl+Y and Alt+Backspace. Only Y means redo, so Alt+Backspace
    // undoes.
    const bool undoKey = (ctrl && !shift && !alt && (key == Qt::Key_Z || key == Qt::Key_Y))
                         || (alt && !ctrl && !shift && key == Qt::Key_Backspace);
    if (undoKey) {
        // At the anchor the key is passed on, except in full screen, where it is handled here.
        if (watched != ed && !isViewFullScreen())
            return false;
        if (m_frame) {
            runCommand(key == Qt::Key_Y ? QStringLiteral("Redo") : QStringLiteral("Undo"));
        } else if (m_document && m_document->actionManager() && !m_operationInProgress) {
            // Without a frame there is no command to run, so the document's history is stepped
            // directly. Nothing happens during a running clipboard operation, though the key is
            // still used up.
            ActionManager* am = m_document->actionManager();
            if (key == Qt::Key_Y)
                am->redo(1);
            else
                am->undo(1);
            viewUpdateClient(true);
            // Comes after the step and the view update, so that it reads the restored text from
            // the editor.
            followHistoryStep();
            repaintChanged();
        }
        return true;
    }
    if (ctrl && !shift && !alt && (key == Qt::Key_X || key == Qt::Key_C)) {
        // While editing the editor copies and cuts its own text.
        if (m_operationInProgress)
            return false;
        // The flag is raised before the editor gets the key, so a repeated key press doesn't mark
        // the operation a second time. copyOrPasteFinishedLater follows it, and the false lets the
        // editor do the work.
        if (editing) {
            m_operationInProgress = true;
            copyOrPasteFinishedLater();
            return false;
        }
        runCommand(key == Qt::Key_X ? QStringLiteral("Cut") : QStringLiteral("Copy"));
        return true;
    }
    if (ctrl && !shift && !alt && key == Qt::Key_V) {
        // While editing the editor pastes into its own text. Otherwise the clipboard goes to the
        // map.
        if (editing)
            return false;
        runCommand(QStringLiteral("Paste"));
        return true;
    }
    // The multiple-topics dialog; a window action with this key takes it first.
    if (ctrl && !shift && !alt && key == Qt::Key_M && !editing && isCommandKey(QStringLiteral("AddMutipleTopic"), mods, key)) {
        runCommand(QStringLiteral("AddMutipleTopic"));
        return true;
    }
    if (ctrl && alt && !shift && key == Qt::Key_V) {
        if (editing)
            return false;
        runCommand(QStringLiteral("PasteSpecial"));
        return true;
    }
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        if (alt)
            return false;   // the editor breaks the paragraph itself
        // With Ctrl, Shift or Meta, Enter breaks the paragraph while a text is edited. Plain Enter
        // ends the edit and keeps the text.
        if (ctrl || shift || meta) {
            if (!editing || !ed)
                return false;
            return insertParagraphBreak();
        }
        if (!editing)
            return false;
        endEditing();
        // The edit is over but the topic stays selected, so the editor is armed again for the next
        // letter.
        if (JXVersion::isKoSpecialProcessing())
            armTextEditing();
        return true;
    }
    if (shift && (key == Qt::Key_Left || key == Qt::Key_Right) && !editing) {
        key == Qt::Key_Left ? selectMultipleLeft() : selectMultipleRight();
        return false;
    }
    return false;
}

// ---- typing undo -------------------------------------------------------------------------

void MdiView::textUndoAdded(bool isForced)
{
    QTextEdit* ed = JXText::s_richEdit;
    if (!ed || !m_editText || !m_document || !m_page || m_pictureZooming)
        return;
    // The same start text is recorded only once, so a run of changes from one start gives one
    // step. A forced call, as from insertParagraphBreak, records regardless.
    if (!isForced && m_editStartHtml == m_lastRecordedHtml)
        return;
    // The text as the map holds it, at no zoom: the editor's change is not
    // in it yet (it follows the editor on textChanged, after this).
    const QString html = m_editText->htmlText();
    // For a grouped object the step belongs to the parent item, if it has one.
    JXOpeObject* o = m_selection;
    if (o && o->isGrouped())
        if (JXItem* it = o->objToItem())
            if (JXItem* parent = it->itemParent())
                o = parent;
    // The selection may not be what is being edited. If its text isn't the edited one, the owner
    // of that text is used, so undo can't restore the text into the wrong item.
    JXItem* item = o ? o->objToItem() : nullptr;
    if (!item || item->text() != m_editText)
        item = m_editText->owner();
    if (!item)
        return;
    auto* action = new TextTypingAction(item, html, m_editCaret, ActionManager::undoName(JXUndoKind::Typing));
    if (JXMMShape* topic = item->objToMMShape(); topic && topic->isImageBackMode()) {
        // The picture behind the text follows the text's size.
        action->backupRelayoutData(0);
        if (JXImage* picture = topic->lastChildPicture())
            action->addChangedItem(picture, 2);
        action->addChangedItem(topic, 0x2000);
        action->setRestoresLayout(true);
    }
    m_document->actionManager()->addUndoAction(action, true);
    // Marks this start text as recorded, which is what the test at the top compares.
    m_lastRecordedHtml = m_editStartHtml;
    s_contentChanged = false;
}

// Breaks the paragraph at the caret as an undo step of its own. The state before the break is
// recorded first, by force, since nothing may have been typed since the last step.
bool MdiView::insertParagraphBreak()
{
    QTextEdit* ed = JXText::s_richEdit;
    if (!ed)
        return false;
    textUndoAdded(true);
    // A new cursor with only the caret position has no selection, so insertBlock adds the break
    // without removing text.
    QTextCursor c(ed->document());
    c.setPosition(ed->textCursor().position());
    const bool undo = ed->document()->isUndoRedoEnabled();
    // The step is already in the document's history. With the editor's own undo off, the insertion
    // adds no second one; Qt also empties the editor's undo stack when it is turned off.
    ed->document()->setUndoRedoEnabled(false);
    c.insertBlock();
    ed->document()->setUndoRedoEnabled(undo);
    // The break was made with a separate cursor, so the editor's caret has to be moved to the
    // start of the new paragraph.
    ed->setTextCursor(c);
    return true;
}
