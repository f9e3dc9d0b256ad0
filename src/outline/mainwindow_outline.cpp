// The main window's side of outline mode.
#include "MainWindow.h"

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

// The search stops at the first topic that another topic links to. A null page counts as having no
// links, so the caller need not check it.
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

void MainWindow::turnToOutline()
{
    if (!m_mdiView || !m_mdiView->document()) {
        CustomMsgBox::showInformation(this, tr("Outliner"), tr("No document!"));
        return;
    }
    // The widget is made on the first call and kept, so later calls go straight to showOutline().
    if (!m_outlineWidget) {
        // The outline is a web page: its engine loads while the widget is made.
        CefBrowserBase::loadEngineAhead();
        m_outlineWidget = new OutlineWidget(this);
    }
    m_outlineWidget->showOutline();
    JXDocument* doc = m_mdiView->document();
    // A document without a file path is keyed by its address in decimal, so two unsaved documents
    // each get their own notice.
    const QString key = doc->filePath().isEmpty() ? QString::number(quintptr(doc)) : doc->filePath();
    if (pageHasTopicLinks(m_mdiView->page()) && !m_linkNoticeShown.contains(key)) {
        // The key goes in before the box opens, so another call for the same document shows no
        // second box.
        m_linkNoticeShown.insert(key);
        CustomMsgBox::showInformation(this, tr("Bi-directional Link"),
                                      tr("This file contains Bi-Directional Link. Editing related topics in "
                                         "Outliner Mode may cause the link to be invalid."));
    }
}

void MainWindow::changeMapMode()
{
    if (m_outlineWidget)
        m_outlineWidget->changeMapMode();
}

void MainWindow::refreshOutlineDocumentTab()
{
    // Before the first turnToOutline() there is no widget and so no tab to refresh.
    if (m_outlineWidget && m_outlineWidget->documentTab() && m_mdiView)
        m_outlineWidget->documentTab()->addDocumentTab(m_mdiView->document());
}

void MainWindow::refreshOutlinePage(bool showOutline)
{
    // The widget outlives outline mode, so its existence alone does not mean that the outline is
    // in use.
    if (!m_outlineWidget || !Qtitan::OfficeStyle::s_isOutlineMode)
        return;
    m_outlineWidget->updatePageBar();
    m_outlineWidget->show();
    if (showOutline)
        m_outlineWidget->showOutline();
}

bool MainWindow::zoomOutline(const QString& step)
{
    // False tells the caller that the outline did not take the zoom step.
    if (!m_outlineWidget || !Qtitan::OfficeStyle::s_isOutlineMode)
        return false;
    m_outlineWidget->zoomChange(step);
    return true;
}

void MainWindow::updateOutlineView(const QString& notice)
{
    CefOutlineView* view = m_outlineWidget ? m_outlineWidget->outlineView() : nullptr;
    // A hidden outline is not notified.
    if (view && m_outlineWidget->isVisible())
        view->cefOutlineSlot(notice);
}
