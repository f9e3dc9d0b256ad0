/*
 * Answers requests from the documents and the canvas by passing them to the main window, so that
 * those callers depend on two interfaces and not on the window class. Task panel and template
 * requests go through the frame's commands objects instead, and the upgrade cancel goes out
 * through SingleClient.
 */
#include "WindowDocuments.h"
#include "SingleClient.h"

#include "CustomRClickMenu.h"
#include "FileMenuCommands.h"
#include "GanttCommands.h"
#include "MainWindow.h"
#include "NewPage.h"
#include "TipWidget.h"
#include "WindowFrame.h"

// The cast is unchecked, so the frame passed in must be a WindowFrame.
WindowDocuments::WindowDocuments(AppFrame& frame)
    : FrameCommands(frame), w(static_cast<WindowFrame&>(frame).window())
{
}

quint64 WindowDocuments::windowInstanceId() const
{
    return w.instanceId();
}

void WindowDocuments::sendUpgradeCancel()
{
    SingleClient::sendUpgradeMessage(SingleClient::cancelMessage());
}

void WindowDocuments::restartSaveBubble()
{
    w.restartBubbleTimer();
}

void WindowDocuments::documentBackupWritten()
{
    w.backupWritten();
}

bool WindowDocuments::isWordCountShown() const
{
    // The balloon may not exist yet; that counts as not shown.
    return w.wordCountBalloon() && w.wordCountBalloon()->isVisible();
}

void WindowDocuments::showWordCount(int topics, int characters)
{
    w.showTipAt(topics, characters);
}

QMenu* WindowDocuments::canvasZoomMenu() const
{
    return w.zoomMenu();
}

void WindowDocuments::invalidateTaskPanel()
{
    // Does nothing when the frame has no Gantt commands.
    if (GanttCommands* gantt = frame().commands<GanttCommands>())
        gantt->invalidateTaskState();
}

void WindowDocuments::refreshFileMenu()
{
    w.updateBackstageMenu();
}

void WindowDocuments::activateFileMenuPage()
{
    w.changePageActive(true);
}

void WindowDocuments::clearPendingTemplate()
{
    // newPage is asked for only once the pages are made; before that there is no pending choice to
    // reset. The index -1 stands for no template.
    FileMenuCommands* fileMenu = frame().commands<FileMenuCommands>();
    if (NewPage* page = fileMenu->pagesMade() ? fileMenu->newPage() : nullptr)
        page->setPendingTemplateIndex(-1);
}

void WindowDocuments::showFileMenuSaveAs(int row)
{
    w.jumpToBackstageSaveAs(row);
}

void WindowDocuments::showFileMenuOpen(int row)
{
    w.jumpToBackstageOpen(row);
}

void WindowDocuments::showFileMenuNew()
{
    w.jumpToBackstageNew();
}

