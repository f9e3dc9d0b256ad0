// Canvas view: the questions asked before topics are deleted or the main
// idea is replaced.
#include "MdiView.h"

#include "AppFrame.h"

#include "DoubleLinkedQueryDlg.h"

#include <QMessageBox>

#include "ActionManager.h"
#include "CustomMsgBox.h"
#include "DataFormat.h"
#include "JXDocument.h"
#include "JXLayoutMindmap.h"
#include "JXMMShape.h"
#include "JXMultiSel.h"
#include "JXPage.h"
#include "JXText.h"
#include "LinksForCanvas.h"
#include "JXViewEvent.h"

namespace {
constexpr int kMainIdea = 27;

bool isLinked(JXMMShape* topic)
{
    if (!topic->beDLinkedNodes().isEmpty())
        return true;
    JXText* text = topic->text();
    return text && !text->dLinkedNodes.isEmpty();
}

bool answeredYes(QWidget* parent, const QString& title, const QString& text)
{
    return CustomMsgBox::showQuestion(parent, title, text, QMessageBox::Yes, QMessageBox::No) == 1;   // 1-based button position
}
} // namespace

void MdiView::deleteSelectedTopics()
{
    DataFormat::data_event2("Home", "Delete Topics", "Delete Selected Topic");
    QVector<JXMMShape*> topics;
    if (JXMMShape* topic = m_selection ? m_selection->objToMMShape() : nullptr)
        topics.append(topic);
    else if (JXMultiSel* multi = m_selection ? m_selection->objToMultiSel() : nullptr)
        topics = multi->allMMShapes();
    bool slidesConfirmed = false;
    for (JXMMShape* topic : qAsConst(topics)) {
        if (!topic->hasSlide() || topic->type() == kMainIdea)
            continue;
        if (!answeredYes(nullptr, tr("Delete Shapes"),
                         tr("The corresponding slide will also be deleted. Are you sure you want to delete it?")))
            return;
        slidesConfirmed = true;
        break;
    }
    // The model asks again before it deletes: the answer given counts.
    m_slidesConfirmed = slidesConfirmed;
    deleteTopicOnly();
    m_slidesConfirmed = false;
}

bool MdiView::confirmDeleteObjects(QVector<JXItem*> items, bool skipSlideQuestion)
{
    QRectF area;
    for (JXItem* item : qAsConst(items))
        area |= item->outline(15);
    if (!area.isNull())
        viewUpdate(area);

    QVector<JXMMShape*> topics;
    bool slides = false;
    bool linked = false;
    for (JXItem* item : qAsConst(items))
        if (JXMMShape* topic = item->objToMMShape()) {
            topics.append(topic);
            slides = slides || (topic->hasSlide() && topic->type() != kMainIdea);
            linked = linked || isLinked(topic);
        }

    if (linked) {
        if (!answeredYes(this, tr("Delete Shapes"),
                         tr("The current page contains Bi-Directional Links. The link will be invalid after "
                            "deletion. This cannot be undone. Are you sure you want to delete it?")))
            return false;
        if (m_frame)
            if (LinksForCanvas* links = m_frame->get<LinksForCanvas>())
                links->hideSearchPopup();
        DoubleLinkedQueryDlg::hideShown();
    }
    if (slides) {
        if (!skipSlideQuestion && !m_slidesConfirmed
            && !answeredYes(this, tr("Delete Shapes"),
                            tr("The corresponding slide will also be deleted. Are you sure you want to delete it?")))
            return false;
        for (JXMMShape* topic : qAsConst(topics)) {
            topic->clearSlide();
            topic->calcLayout();
        }
        if (m_page)
            JXLayoutMindmap::reLayoutMindMap(m_page);
    }

    JXOpeObject* next = selectNextForDelete(items);
    if (next) {
        JXItem* nextItem = next->objToItem();
        if ((nextItem && items.contains(nextItem)) || next->isHidden(true))
            next = nullptr;
    }
    bool marksChanged = false;
    for (JXMMShape* topic : qAsConst(topics))
        marksChanged = topic->clearMarkIDs(false) || marksChanged;
    if (marksChanged)
        onViewEvent(JXViewEvent::MarksChanged, NOPOS, NOPOS);
    selectObject(next, true);
    return true;
}

bool MdiView::replaceMainIdea(JXMMShape* topic, bool ask)
{
    if (!topic || !m_page)
        return false;
    if (ask) {
        JXMMShape* mainIdea = m_page->centerTopic(false);
        if (!mainIdea)
            return false;
        // A grown map is not thrown away for a pasted main idea.
        if (mainIdea->subShapeNum() > 0 && m_page->topicCount() > 4)
            return false;
        if (!answeredYes(this, tr("Replace Main Idea"), tr("Do you need to replace the main idea?")))
            return false;
        QVector<JXItem*> objects;
        for (JXMMShape* t : mainIdea->allBranchShapes(true))
            objects.append(t);
        if (confirmDeleteObjects(objects, false))
            ActionManager::addDeletedItems(objects);
        return true;
    }
    if (!m_page->isInPage(topic))
        return false;
    if (topic->type() != kMainIdea)
        JXMMShape::changeTopicType(topic, kMainIdea);
    JXPage* copied = nullptr;
    for (JXDocument* doc : qAsConst(JXView::s_documents))
        if (JXView::s_copiedPage && doc->indexOf(JXView::s_copiedPage) >= 0)
            copied = JXView::s_copiedPage;
    if (!copied) {
        JXLayoutMindmap::reLayoutMindMap(m_page);
        return true;
    }
    topic->setLayout(copied->layoutCode(), false);
    m_page->setLayoutCodeValue(copied->layoutCode());
    if (copied != m_page && copied->themeId() != m_page->themeId())
        m_page->applyTheme(copied->themeId(), true);
    JXMMShape::applyFormatWhenDocking(topic, nullptr, true);
    JXLayoutMindmap::reLayoutMindMap(m_page);
    return true;
}
