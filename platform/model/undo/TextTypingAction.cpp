/*
 * Undoes typing in one item by exchanging its HTML and caret with stored values, and refreshes an
 * editor open on that text. When m_restoresLayout is set, the inherited snapshots are applied
 * before the swap in both directions.
 */
#include "TextTypingAction.h"
#include "JXItem.h"
#include "JXPage.h"
#include "JXText.h"
#include "JXView.h"
#include "JXDocument.h"
#include "JXLayoutMindmap.h"
#include <QTextDocument>
#include <QSignalBlocker>
#include <QTextCursor>
#include <QTextEdit>

quint64 TextTypingAction::s_lastSerial = 0;

TextTypingAction::TextTypingAction(JXItem* item, const QString& htmlBefore, int caret, const QString& name)
    : LayoutAction(item ? item->page() : nullptr, name), m_itemId(item ? item->id() : 0),
      m_html(htmlBefore), m_caret(caret)
{
}

void TextTypingAction::execute()
{
    if (m_restoresLayout)
        LayoutAction::execute();
    swap();
}

void TextTypingAction::unExecute()
{
    if (m_restoresLayout) {
        // Must come before the undo, which would otherwise overwrite the state that redo needs.
        close();   // the after state, once: later steps are undone by now
        LayoutAction::unExecute();
    }
    swap();
}

bool TextTypingAction::editsText(const JXText* text) const
{
    JXItem* item = m_page && text ? m_page->getItemByID(m_itemId) : nullptr;
    // An item whose text object was replaced no longer matches, even under the same id.
    return item && item->text() == text;
}

void TextTypingAction::swap()
{
    JXItem* item = m_page ? m_page->getItemByID(m_itemId) : nullptr;
    JXText* t = item ? item->text() : nullptr;
    if (!t)
        return;
    const QString current = t->htmlText();
    t->setEditorHtml(m_html);
    item->layoutForShapeChanged();
    if (m_page->m_spatialExt)   // a page never laid out is left to its first layout
        JXLayoutMindmap::reLayoutMindMap(m_page);
    m_html = current;
    // From here m_otherCaret belongs to the text just put in.
    std::swap(m_caret, m_otherCaret);
    JXView* v = m_doc ? m_doc->view() : nullptr;
    if (v && v->m_editText == t && JXText::s_richEdit) {
        // The edit goes on with the restored text.
        QTextDocument* d = JXText::s_richEdit->document();
        const bool undo = d->isUndoRedoEnabled();
        // Keeps the refill from being recorded as an edit in the editor's own history.
        d->setUndoRedoEnabled(false);
        v->fillEditor(t);
        d->setUndoRedoEnabled(undo);
        const QSignalBlocker block(JXText::s_richEdit);
        QTextCursor c = JXText::s_richEdit->textCursor();
        // The count includes the final paragraph mark: "abc" gives 4, so end is 3. A caret of 9
        // becomes 3, and a negative one also goes to the end.
        const int end = d->characterCount() - 1;
        c.setPosition(qBound(0, m_otherCaret >= 0 ? m_otherCaret : end, end));
        JXText::s_richEdit->setTextCursor(c);
    }
}
