/*
 * Forwards canvas requests to the page preview and the page bar; a request is dropped while its
 * widget is absent.
 */
#include "PagesCommands.h"

#include "PageBar.h"
#include "PagePreview.h"
#include "PageWidgetBar.h"

void PagesCommands::refreshPageThumbnails()
{
    if (PagePreview* panel = frame().pagePreview())
        panel->refreshThumbnails();
}

void PagesCommands::revealCurrentPageTab()
{
    if (PageWidgetBar* bar = frame().pageWidgetBar()) {
        bar->pageBar()->ensureCurrentVisible();
        bar->updateMoveBtnState();
    }
}
