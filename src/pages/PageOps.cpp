/*
 * Carries out page edits for whichever view it is handed, keeping the document, the view and the
 * undo history in step. The edits look the document up through the view and give up with null or
 * false, before changing anything, when the view, document or page is missing. Delete, rename,
 * move and the recorded switch push their undo record before the change, while the old state is
 * still there to read. Add and copy push it afterwards, because the record takes the new page.
 */
#include "PageOps.h"

#include <QCoreApplication>
#include <QStringList>

#include "CustomMsgBox.h"
#include "DoubleLinkedUnitil.h"
#include "JXDocument.h"
#include "JXLayoutMindmap.h"
#include "JXMMShape.h"
#include "JXPage.h"
#include "JXText.h"
#include "JXViewEvent.h"
#include "MdiView.h"
#include "PageAddAction.h"
#include "PageRemoveAction.h"
#include "PageRenameAction.h"
#include "PageReorderAction.h"
#include "SwitchPageAction.h"
#include "ActionManager.h"

namespace pageops {

// A negated character class under a star, so empty text matches too; renamePage turns an empty
// name down itself.
const char* const kNamePattern = "[^,\n\r\t/:?|:'$%^?#&*;|,//]*";

namespace {

JXDocument* documentOf(MdiView* view)
{
    return view ? view->document() : nullptr;
}

void push(JXDocument* doc, JXOpeAction* record)
{
    // The record is handed over here: nothing in these functions deletes it or uses it again.
    doc->actionManager()->addUndoAction(record, true);
}

void notice(MdiView* view, int detail)
{
    view->onViewEvent(JXViewEvent::PagesChanged, detail, JXView::NOPOS);
}

// Three subtopics under the new page's central topic.
void seedSubtopics(JXPage* page)
{
    JXMMShape* centre = page->centerTopic(false);
    if (!centre || !centre->text())
        return;
    // Each new topic is given the one made before it. If one cannot be made, the last good one
    // stays the reference for the next.
    JXMMShape* previous = nullptr;
    for (int i = 0; i < 3; ++i) {
        if (JXMMShape* sub = centre->addSubTopic(previous, false, false)) {
            sub->calcLayout();
            previous = sub;
        }
    }
    // One layout pass after all three topics, since the final arrangement depends on the whole
    // set.
    JXLayoutMindmap::reLayoutMindMap(page);
    page->extendPage();
}

} // namespace

JXPage* addPage(MdiView* view, int current, bool append, bool fromTabBar)
{
    JXDocument* doc = documentOf(view);
    if (!doc)
        return nullptr;
    // Read before createPage, as the new page may change which page is active and shift the
    // positions.
    const int previous = doc->indexOf(doc->page());
    // With current = 2 the page goes to position 3; -1 asks for the end.
    JXPage* page = doc->createPage(append ? -1 : current + 1);
    if (!page)
        return nullptr;
    if (fromTabBar) {
        view->setActivePage(page, true, true);
        view->addMainIdea();
        seedSubtopics(page);
    } else {
        // addMainIdea takes no page and works through the view, so the new page has to be active
        // there first. The second activation then shows it with its topic in place.
        view->setActivePage(page, false, false);
        view->addMainIdea();
        view->setActivePage(page, true, true);
    }
    push(doc, new PageAddAction(doc, page, previous));
    if (fromTabBar) {
        notice(view, JXViewEvent::PageAdded);
        view->repaintChanged();
    }
    return page;
}

JXPage* copyPage(MdiView* view, int current, bool fromTabBar)
{
    JXDocument* doc = documentOf(view);
    if (!doc || !doc->pageByIndex(current))
        return nullptr;
    // clonePage takes no index: the document's current page is copied, while `current` decides
    // where the copy goes. Callers therefore pass the active index.
    JXPage* copy = doc->clonePage();
    if (!copy)
        return nullptr;
    doc->insertPage(copy, current + 1);
    doc->setCurPage(copy);
    if (fromTabBar)
        view->updateFloatings();
    view->setActivePage(copy, true, true);
    view->repaintChanged();
    push(doc, new PageAddAction(doc, copy, current));
    return copy;
}

bool deletePage(MdiView* view, int current, QWidget* questionParent)
{
    JXDocument* doc = documentOf(view);
    JXPage* page = doc ? doc->pageByIndex(current) : nullptr;
    // A document keeps at least one page, so the last one is refused before any question is asked.
    if (!page || doc->pageCount() < 2)
        return false;
    if (!DoubleLinkedUnitil::confirmPageDelete(page, DoubleLinkedUnitil::getCloudObj(doc->remotePath),
                                               questionParent))
        return false;
    // The view must not keep an edit or a selection on the page that goes.
    if (page == view->page()) {
        if (view->isEditting())
            view->endEditing();
        view->selectItems({}, false);
    }
    // Recorded while `current` still names the page that is about to go.
    push(doc, new PageRemoveAction(doc, current));
    doc->removePage(current);
    // After the removal the document has settled on another page, and the view follows it.
    view->setActivePage(doc->page(), true, true);
    view->repaintChanged();
    return true;
}

QString numberedName(const QString& base, const QStringList& taken)
{
    // With "Plan" and "Plan(2)" taken this returns "Plan(3)". It ends because the list of taken
    // names is finite.
    for (int n = 2;; ++n) {
        const QString candidate = base + QLatin1Char('(') + QString::number(n) + QLatin1Char(')');
        if (!taken.contains(candidate))
            return candidate;
    }
}

bool renamePage(MdiView* view, int current, const QString& typed, QWidget* questionParent)
{
    JXDocument* doc = documentOf(view);
    JXPage* page = doc ? doc->pageByIndex(current) : nullptr;
    const QString name = typed.trimmed();
    if (!page || name.isEmpty() || name == page->name())
        return false;
    // Recorded while the page still has its old name. Both answers to the question below lead to a
    // rename, so the record is needed either way.
    push(doc, new PageRenameAction(page));
    // The page's own name is left out, so it cannot count as a duplicate of itself.
    QStringList taken;
    for (JXPage* p : doc->pages())
        if (p != page)
            taken << p->name();
    QString candidate = name;
    if (taken.contains(candidate)) {
        const int answer = CustomMsgBox::showQuestionButtons(
            questionParent, QCoreApplication::translate("PageBar", "Rename File"),
            QCoreApplication::translate("PageBar", "Do you want to apply these changes?"),
            QCoreApplication::translate("PageBar", "Yes"), QCoreApplication::translate("PageBar", "No"), QString(), 1);
        // Yes numbers the name until no page holds it; No keeps the duplicate.
        if (answer == 1)
            candidate = numberedName(name, taken);
    }
    if (page == doc->page())
        doc->renamePage(candidate);
    else
        page->setName(candidate);
    return true;
}

bool movePage(MdiView* view, int from, int to)
{
    JXDocument* doc = documentOf(view);
    // Equal positions end here, so a drag that returns to its start leaves no undo record.
    if (!doc || from == to || !doc->pageByIndex(from) || !doc->pageByIndex(to))
        return false;
    push(doc, new PageReorderAction(doc));
    doc->changePageOrder(from, to);
    notice(view, JXViewEvent::PageReordered);
    return true;
}

bool switchPage(MdiView* view, int index, bool setDocumentActive)
{
    JXDocument* doc = documentOf(view);
    JXPage* page = doc ? doc->pageByIndex(index) : nullptr;
    // Choosing the page already shown adds nothing to the undo history.
    if (!page || page == view->page())
        return false;
    push(doc, new SwitchPageAction(doc));
    if (setDocumentActive)
        doc->setActivePage(index);
    view->setActivePage(page, true, false);
    notice(view, JXViewEvent::PageSwitched);
    view->repaintChanged();
    return true;
}

bool showPage(MdiView* view, int index)
{
    JXDocument* doc = documentOf(view);
    JXPage* page = doc ? doc->pageByIndex(index) : nullptr;
    if (!page || page == view->page())
        return false;
    view->setActivePage(page, true, false);
    notice(view, JXViewEvent::PageSwitched);
    view->repaintChanged();
    return true;
}

} // namespace pageops
