// The note editor of a topic opened from the canvas view, and its note
// stored as one undo step when it is confirmed or the selection moves on;
// the comment editor opened from the view.
#include "TopicCommands.h"

#include "ActionManager.h"
#include "JXConfig.h"
#include "JXDocument.h"
#include "JXFloat.h"
#include "JXLayoutMindmap.h"
#include "JXMMShape.h"
#include "JXPage.h"
#include "JXTool.h"
#include "JXViewEvent.h"
#include "MdiView.h"
#include "NoteAction.h"
#include "NoteEditor.h"
#include "OutlineForCanvas.h"
#include "OwningTopic.h"
#include "UnitUtil.h"

#include <QMainWindow>
#include <QTextDocument>

// Shows the view's one modeless note editor, reusing it when it exists and building it otherwise.
// A null object means the current selection; nothing opens when the object belongs to no topic.
void TopicCommands::openNoteEditor(JXOpeObject* object)
{
    MdiView* v = frame().mdiView();
    if (!v)
        return;
    if (!object)
        object = v->m_selection;
    if (!object || !v->m_float || !v->m_page)
        return;
    v->m_float->clearFloatingMenus();
    v->endEditing();
    JXMMShape* topic = owningTopic(object);
    if (!topic)
        return;
    // The note as stored now is the baseline editNoteFinished() compares with, so it is set before
    // the editor loads its text from it.
    v->setKeptNoteText(topic->noteHtml());
    QWidget* parent = v->isViewFullScreen() ? static_cast<QWidget*>(v) : static_cast<QWidget*>(frame().frameWindow());
    JXConfig* config = JXDocument::s_config;
    NoteEditor* dialog = v->noteEditor();
    if (dialog) {
        if (config && !config->noteDialogRect.isNull() && dialog->screenCount() <= 1)
            dialog->setDialogGeometry(config->noteDialogRect);
        dialog->loadNote(topic, v->keptNoteText());
        if (dialog->parentWidget() != parent) {
            // setParent() without flags would turn the editor from a window into an embedded
            // child, so its flags are passed back in. Reparenting also hides a widget, which
            // showNormal() below makes up for.
            const Qt::WindowFlags flags = dialog->windowFlags();
            dialog->setParent(parent, flags);
        }
    } else {
        dialog = makeNoteEditor(v->keptNoteText(), parent);
        if (!dialog)
            return;
        dialog->setTopic(topic);
        dialog->setModal(false);
        if (config && !config->noteDialogRect.isNull() && dialog->screenCount() <= 1)
            dialog->setDialogGeometry(config->noteDialogRect);
        v->setNoteEditor(dialog);
    }
    dialog->showNormal();
    dialog->raise();
    dialog->activateWindow();
}

// Stores the edited note if it differs from the kept text, then closes the editor or hands it to
// the topic selected now. isDlgClose skips that second part, and isDlgOk closes the editor even
// when a topic is selected.
void TopicCommands::editNoteFinished(bool isDlgOk, bool isDlgClose)
{
    MdiView* v = frame().mdiView();
    NoteEditor* dialog = v ? v->noteEditor() : nullptr;
    if (!dialog || !dialog->isVisible() || !v->m_float || !v->m_page)
        return;
    v->m_float->clearFloatingMenus();
    v->endEditing();

    const QString kept = v->keptNoteText();
    JXMMShape* topic = dialog->topic();
    const QString html = dialog->document()->toHtml();
    const QString plain = dialog->document()->toPlainText();
    const bool editorEmpty = dialog->isEmptyNote();
    // Two cases count as a change: text that differs from the kept note, and an emptied editor
    // whose topic had a note. The HTML alone cannot tell, because toHtml() returns markup for an
    // empty document too.
    const bool changed = (html != kept && !editorEmpty) || (!kept.isEmpty() && editorEmpty);
    JXPage* page = topic ? topic->page() : nullptr;
    if (changed && topic && page && !(v->m_tool && v->m_tool->isToolOperating())) {
        auto* action = new NoteAction(topic, tr("Edit Note"));
        // The note icon comes or goes: the topic's size and the map change.
        if (kept.isEmpty() != editorEmpty) {
            // A first note gives true != false and a cleared note false != true, so both get here.
            // Editing a note that stays gives equal values and needs no layout backup.
            action->backupRelayoutData(0);
            if (topic->layoutCode() != 30 && topic->layoutCode() != 32)
                action->addChangedItem(topic, 8192);
        }
        if (JXDocument* doc = page->document())
            doc->actionManager()->addUndoAction(action, true);
        else
            delete action;

        bool refreshFloats = false;
        if (editorEmpty) {
            topic->clearNote();
            topic->noteRef().show = false;
            refreshFloats = true;
        } else {
            // The text is measured at its natural width and wrapped only beyond 400 units. With s
            // = 1.5 the limit is 600 pixels: a text 750 wide is laid out again at 600 and stored
            // as 600 / 1.5 = 400, so the stored size does not depend on the screen's scale.
            const double s = UnitUtil::dpiScale();
            QTextDocument measure;
            measure.setIndentWidth(40);
            measure.setHtml(html);
            QSizeF size = measure.size();
            if (size.width() > 400 * s) {
                measure.setTextWidth(400 * s);
                size = QSizeF(400 * s, measure.size().height());
            }
            JXNote& note = topic->noteRef();
            note.align = int(dialog->noteAlignment());
            note.width = int(size.width() / s);
            note.height = int(size.height() / s);
            topic->setNoteHtml(html);
            topic->noteRef().scroll = 0;
            if (topic->note().show && v->m_float) {
                v->m_float->clearStaticFloatings();
                v->m_float->updateStaticFloatBtns(page, false);
            } else {
                refreshFloats = true;
            }
        }
        // The map is laid out again when a note appears, goes or is on display; new text in a
        // hidden note leaves it alone. The topic's own size is worked out first, as the map layout
        // builds on it, and the page is extended last.
        if (kept.isEmpty() || topic->note().show || editorEmpty) {
            topic->calcLayout();
            JXLayoutMindmap::reLayoutMindMap(page);
            page->extendPage();
            if (refreshFloats)
                v->updateFloatings();
        }
        // The baseline moves on to the stored note, so the next comparison is with this edit and
        // not the one before it.
        v->setKeptNoteText(topic->noteHtml());
        v->repaintChanged();
        v->onViewEvent(JXViewEvent::ContentChanged, JXView::NOPOS, JXView::NOPOS);
    }
    Q_UNUSED(plain)

    if (!isDlgClose) {
        JXMMShape* selected = owningTopic(v->m_selection);
        // A selected topic takes over the open editor through openNoteEditor(), which also resets
        // the baseline. Otherwise the view's pointer is cleared before the deferred delete, so the
        // next opening builds a new editor instead of using a dying one.
        if (!selected || isDlgOk) {
            dialog->hide();
            dialog->close();
            v->setNoteEditor(nullptr);
            dialog->deleteLater();
        } else {
            openNoteEditor(selected);
        }
    }
    if (v->isViewFullScreen()) {
        v->activateWindow();
        v->setFocus();
    }
    if (OutlineForCanvas* outline = frame().get<OutlineForCanvas>())
        outline->updateOutlineView(QStringLiteral("editNoteFinished"));
}

// Hands the object's topic to updateShapeComment() under a wait cursor, and does nothing without a
// tool or while the tool is operating. A topic reached from an object other than the selection is
// selected afterwards; the repaint happens even when the object has no topic.
void TopicCommands::openCommentEditor(JXOpeObject* object, bool onlyIfVisible)
{
    MdiView* v = frame().mdiView();
    JXTool* tool = v ? v->m_tool : nullptr;
    if (!tool || tool->isToolOperating())
        return;
    v->endEditing();
    if (JXMMShape* topic = object ? object->objToMMShape() : nullptr) {
        v->setCursor(Qt::WaitCursor);
        updateShapeComment(topic, onlyIfVisible, false);
        v->setCursor(Qt::ArrowCursor);
        if (object != v->m_selection)
            tool->selectObject(topic, true);
    }
    if (v->m_page)
        v->viewUpdateTool(v->m_page->outline(79));
    v->repaintChanged();
}
