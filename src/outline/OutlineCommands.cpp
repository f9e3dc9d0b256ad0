// Outline mode: entering it from the map and leaving it.
#include "OutlineCommands.h"

#include "CefOutlineView.h"
#include "CustomMsgBox.h"
#include "JXDocument.h"
#include "JXMMShape.h"
#include "JXPage.h"
#include "MdiOutline.h"
#include "MdiView.h"
#include "OfficeStyle.h"
#include "OutlineWidget.h"

namespace {

// Stops at the first visible topic with a link; a null page counts as having none.
bool pageHasTopicLinks(JXPage* page)
{
    if (!page)
        return false;
    for (JXMMShape* top : page->topMMShapesVisible())
        for (JXMMShape* topic : top->allBranchShapes(true))
            if (topic && !topic->beDLinkedNodes().isEmpty())
                return true;
    return false;
}

} // namespace

void OutlineCommands::turnToOutline()
{
    MdiView* mdi = frame().mdiView();
    if (!mdi || !mdi->document()) {
        CustomMsgBox::showInformation(window(), tr("Outliner"), tr("No document!"));
        return;
    }
    // Text typed on the map goes into its topic; the editor's keys stop here.
    mdi->commitPendingInput();
    if (mdi->isEditting())
        mdi->endEditing();
    // Made on first use and kept, so later switches reuse the same widget.
    if (!m_outlineWidget) {
        // The outline is a web page: its engine loads while the widget is made.
        CefBrowserBase::loadEngineAhead();
        m_outlineWidget = new OutlineWidget(window());
    }
    m_outlineWidget->showOutline();
    JXDocument* doc = mdi->document();
    // An unsaved document has no path, so its address serves as the key. Once it is saved the key
    // becomes the path, and the notice can appear one more time.
    const QString key = doc->filePath().isEmpty() ? QString::number(quintptr(doc)) : doc->filePath();
    if (pageHasTopicLinks(mdi->page()) && !m_linkNoticeShown.contains(key)) {
        // Recorded before the box opens, so a call made while it is up does not show a second one.
        m_linkNoticeShown.insert(key);
        CustomMsgBox::showInformation(window(), tr("Bi-directional Link"),
                                      tr("This file contains Bi-Directional Link. Editing related topics in "
                                         "Outliner Mode may cause the link to be invalid."));
    }
}

void OutlineCommands::changeMapMode()
{
    if (m_outlineWidget)
        m_outlineWidget->changeMapMode();
}

// addDocumentTab builds the tab anew, which is how a changed title or lock reaches the strip.
void OutlineCommands::refreshOutlineDocumentTab()
{
    MdiView* mdi = frame().mdiView();
    if (m_outlineWidget && m_outlineWidget->documentTab() && mdi)
        m_outlineWidget->documentTab()->addDocumentTab(mdi->document());
}

void OutlineCommands::refreshOutlinePage(bool showOutline)
{
    // Does nothing before the first turnToOutline has made the widget, or while the outline mode
    // flag is off. The flag is read here, not set.
    if (!m_outlineWidget || !Qtitan::OfficeStyle::s_isOutlineMode)
        return;
    m_outlineWidget->updatePageBar();
    m_outlineWidget->show();
    if (showOutline)
        m_outlineWidget->showOutline();
}

bool OutlineCommands::zoomOutline(const QString& step)
{
    if (!m_outlineWidget || !Qtitan::OfficeStyle::s_isOutlineMode)
        return false;
    m_outlineWidget->zoomChange(step);
    return true;
}

void OutlineCommands::updateOutlineView(const QString& notice)
{
    // A notice that comes before the widget exists or while it is hidden is dropped, not kept for
    // later.
    CefOutlineView* view = m_outlineWidget ? m_outlineWidget->outlineView() : nullptr;
    if (view && m_outlineWidget->isVisible())
        view->cefOutlineSlot(notice);
}
