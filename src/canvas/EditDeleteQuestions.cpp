// The questions asked before topics are deleted or the main idea is
// replaced (the canvas view's model asks them), and Delete of the selection.
#include "EditCommands.h"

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
#include "JXViewEvent.h"
#include "LinksForCanvas.h"
#include "MdiView.h"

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

void EditCommands::deleteSelectedTopics()
{
    MdiView* v = view();
    if (!v)
        return;
    DataFormat::data_event2("Home", "Delete Topics", "Delete Selected Topic");
    QVector<JXMMShape*> topics;
    if (JXMMShape* topic = v->m_selection ? v->m_selection->objToMMShape() : nullptr)
        topics.append(topic);
    else if (JXMultiSel* multi = v->m_selection ? v->m_selection->objToMultiSel() : nullptr)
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
    v->deleteTopicOnly();
    m_slidesConfirmed = false;
}

bool EditCommands::confirmDeleteObjects(QVector<JXItem*> items, bool skipSlideQuestion)
{
    MdiView* v = view();
    if (!v)
        return true;
    QRectF area;
    for (JXItem* item : qAsConst(items))
        area |= item->outline(15);
    if (!area.isNull())
        v->viewUpdate(area);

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
        if (!answeredYes(v, tr("Delete Shapes"),
                         tr("The current page contains Bi-Directional Links. The link will be invalid after "
                            "deletion. This cannot be undone. Are you sure you want to delete it?")))
            return false;
        if (LinksForCanvas* links = frame().get<LinksForCanvas>())
            links->hideSearchPopup();
        DoubleLinkedQueryDlg::hideShown();
    }
    if (slides) {
        if (!skipSlideQuestion && !m_slidesConfirmed
            && !answeredYes(v, tr("Delete Shapes"),
                            tr("The corresponding slide will also be deleted. Are you sure you want to delete it?")))
            return false;
        for (JXMMShape* topic : qAsConst(topics)) {
            topic->clearSlide();
            topic->calcLayout();
        }
        if (v->m_page)
            JXLayoutMindmap::reLayoutMindMap(v->m_page);
    }

    JXOpeObject* next = v->selectNextForDelete(items);
    if (next) {
        JXItem* nextItem = next->objToItem();
        if ((nextItem && items.contains(nextItem)) || next->isHidden(true))
            next = nullptr;
    }
    bool marksChanged = false;
    for (JXMMShape* topic : qAsConst(topics))
        marksChanged = topic->clearMarkIDs(false) || marksChanged;
    if (marksChanged)
        v->onViewEvent(JXViewEvent::MarksChanged, JXView::NOPOS, JXView::NOPOS);
    v->selectObject(next, true);
    return true;
}

bool EditCommands::replaceMainIdea(JXMMShape* topic, bool ask)
{
    MdiView* v = view();
    if (!topic || !v || !v->m_page)
        return false;
    if (ask) {
        JXMMShape* mainIdea = v->m_page->centerTopic(false);
        if (!mainIdea)
            return false;
        // A grown map is not thrown away for a pasted main idea.
        if (mainIdea->subShapeNum() > 0 && v->m_page->topicCount() > 4)
            return false;
        if (!answeredYes(v, tr("Replace Main Idea"), tr("Do you need to replace the main idea?")))
            return false;
        QVector<JXItem*> objects;
        for (JXMMShape* t : mainIdea->allBranchShapes(true))
            objects.append(t);
        if (confirmDeleteObjects(objects, false))
            ActionManager::addDeletedItems(objects);
        return true;
    }
    if (!v->m_page->isInPage(topic))
        return false;
    if (topic->type() != kMainIdea)
        JXMMShape::changeTopicType(topic, kMainIdea);
    JXPage* copied = nullptr;
    for (JXDocument* doc : qAsConst(JXView::s_documents))
        if (JXView::s_copiedPage && doc->indexOf(JXView::s_copiedPage) >= 0)
            copied = JXView::s_copiedPage;
    if (!copied) {
        JXLayoutMindmap::reLayoutMindMap(v->m_page);
        return true;
    }
    topic->setLayout(copied->layoutCode(), false);
    v->m_page->setLayoutCodeValue(copied->layoutCode());
    if (copied != v->m_page && copied->themeId() != v->m_page->themeId())
        v->m_page->applyTheme(copied->themeId(), true);
    JXMMShape::applyFormatWhenDocking(topic, nullptr, true);
    JXLayoutMindmap::reLayoutMindMap(v->m_page);
    return true;
}
