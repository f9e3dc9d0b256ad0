/*
 * Turns a page point into a link. positionAt lays the text out again to find the character,
 * linkIndexAt finds the link run holding it, and clickAt and hoverAt build on both: one emits the
 * target's ids, the other records the hovered text. The shared instance also relays finished cloud
 * saves as signals.
 */
#include "DoubleLinkTextTool.h"

#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <memory>

#include "JXDocument.h"
#include "JXText.h"
#include "JXView.h"
#include "TextMetrics.h"

DoubleLinkTextTool* DoubleLinkTextTool::getIns()
{
    static DoubleLinkTextTool* tool = new DoubleLinkTextTool;
    return tool;
}

void DoubleLinkTextTool::clearHover(JXView* view)
{
    Q_UNUSED(view)
    m_hoverText = nullptr;
}

int DoubleLinkTextTool::linkIndexAt(const JXText* text, int pos)
{
    if (!text)
        return -1;
    // Where runs overlap, the first in the list wins. A run from 4 to 7 answers positions 5, 6 and
    // 7, since a position names the character before it; position 0 has none, hence its own case.
    for (int i = 0; i < text->dLinkedNodes.size(); ++i) {
        const btdp::DLinkedNodeInfo& n = text->dLinkedNodes.at(i);
        if ((n.startPos < pos && pos <= n.endPos) || (pos == 0 && n.startPos == 0 && n.endPos > 0))
            return i;
    }
    return -1;
}

int DoubleLinkTextTool::positionAt(const JXText* text, const QPointF& pagePt)
{
    if (!text)
        return -1;
    const QRectF box = text->editBoxF();
    if (!box.adjusted(-1, -1, 1, 1).contains(pagePt))
        return -1;
    std::unique_ptr<QTextDocument> doc(TextMetrics::richDocument(text->htmlText(), text->displayFont(), text->tempWrapWidth()));
    const QPointF at = pagePt - box.topLeft();
    int pos = doc->documentLayout()->hitTest(at, Qt::ExactHit);
    if (pos < 0)
        return -1;
    // hitTest gives the nearer caret place; the character under the point starts there or just before.
    const QTextBlock block = doc->findBlock(pos);
    // A point on the right half of character 4 makes hitTest say 5, whose x lies beyond the point,
    // so pos drops to 4. On the left half hitTest already says 4. Both return 5.
    if (block.isValid() && block.layout()) {
        const QTextLine line = block.layout()->lineForTextPosition(pos - block.position());
        if (line.isValid() && line.cursorToX(pos - block.position()) > at.x() && pos > block.position())
            --pos;
    }
    return pos + 1;   // a position just after that character
}

bool DoubleLinkTextTool::clickAt(JXText* text, const QPointF& pagePt)
{
    if (!text || text->dLinkedNodes.isEmpty() || text->isEditing())
        return false;
    const int index = linkIndexAt(text, positionAt(text, pagePt));
    if (index < 0)
        return false;
    // A copy, because a slot may change dLinkedNodes while the signal is being delivered.
    const btdp::DLinkedNodeInfo node = text->dLinkedNodes.at(index);
    emit sigDLinkedClicked(node.toFileID, node.toPageID, node.toID);
    return true;
}

bool DoubleLinkTextTool::hoverAt(JXText* text, const QPointF& pagePt)
{
    const bool on = text && !text->dLinkedNodes.isEmpty() && !text->isEditing()
        && linkIndexAt(text, positionAt(text, pagePt)) >= 0;
    m_hoverText = on ? text : nullptr;
    return on;
}

void DoubleLinkTextTool::cloudSaved(JXDocument* doc, const QString& cloudObj)
{
    if (!doc)
        return;
    // Directly connected slots get the pending links before the saved notice. sigSendESJson below
    // goes out even without a controller.
    if (m_controller) {
        emit sigSaveTmpNodes(doc);
        emit sigSavedDLinked(doc, cloudObj);
    }
    emit sigSendESJson();
}
