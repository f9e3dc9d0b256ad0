#include "TextTypingAction.h"
#include "JXItem.h"
#include "JXPage.h"
#include "JXText.h"
#include "JXView.h"
#include "JXDocument.h"
#include <QSignalBlocker>
#include <QTextCursor>
#include <QTextEdit>

TextTypingAction::TextTypingAction(JXItem* item, const QString& htmlBefore, int caret, const QString& name)
    : LayoutAction(item ? item->page() : nullptr, name), m_itemId(item ? item->id() : 0),
      m_html(htmlBefore), m_caret(caret)
{
}

void TextTypingAction::swap()
{
    JXItem* item = m_page ? m_page->getItemByID(m_itemId) : nullptr;
    JXText* t = item ? item->text() : nullptr;
    if (!t)
        return;
    const QString current = t->htmlText();
    t->setHtmlText(m_html);
    item->layoutForShapeChanged();
    m_html = current;
    std::swap(m_caret, m_otherCaret);
    JXView* v = m_doc ? m_doc->view() : nullptr;
    if (v && v->m_editText == t && JXText::s_richEdit) {
        const QSignalBlocker block(JXText::s_richEdit);
        QString html = t->htmlText();
        JXText::zoomHtml(html, m_page->zoomFactor());
        JXText::s_richEdit->setHtml(html);
        QTextCursor c = JXText::s_richEdit->textCursor();
        const int pos = m_otherCaret >= 0 ? m_otherCaret : c.document()->characterCount() - 1;
        c.setPosition(qBound(0, pos, c.document()->characterCount() - 1));
        JXText::s_richEdit->setTextCursor(c);
    }
}
