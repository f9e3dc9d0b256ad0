// What the documents ask of the subsystems above them, and the window's drag and drop.
#include "MainWindow.h"
#include "WindowFrame.h"
#include "FileMenuCommands.h"
#include "ExportCommands.h"
#include "ImportCommands.h"
#include "FormatCommands.h"
#include "CanvasMenus.h"

#include <QDropEvent>

#include "DocumentCommands.h"
#include "NewPage.h"
#include "ShortcutBar.h"
#include "CustomRClickMenu.h"
#include "GalleryMenu.h"
#include "TipWidget.h"

QString WindowFrame::mapImportKind(const QString& path) const
{
    return ImportCommands::importKindOf(path);
}

bool WindowFrame::importMapFile(const QString& path, const QString& kind)
{
    return commands<ImportCommands>()->importForeignFile(path, kind);
}

bool WindowFrame::importMarkdownOutline(const QString& path)
{
    return commands<ImportCommands>()->importOutlineFile(path, true);
}

QString WindowFrame::documentOpenFilters() const
{
    return ImportCommands::openFilters();
}

bool WindowFrame::exportDocumentTo(const QString& path, const QString& filter)
{
    return commands<ExportCommands>()->exportDocumentAs(path, filter);
}

quint64 WindowFrame::windowInstanceId() const
{
    return w.instanceId();
}

void WindowFrame::refreshFileMenu()
{
    w.updateBackstageMenu();
}

void WindowFrame::activateFileMenuPage()
{
    w.changePageActive(true);
}

void WindowFrame::restartSaveBubble()
{
    w.restartBubbleTimer();
}

void WindowFrame::closeSlidePreviewDock()
{
    closeSlideDockWidget(false);
}

void WindowFrame::leaveFullScreen()
{
    showNormalView();
}

void WindowFrame::clearPendingTemplate()
{
    if (NewPage* page = commands<FileMenuCommands>()->newPage())
        page->setPendingTemplateIndex(-1);
}

void WindowFrame::showDocumentOutline()
{
    turnToOutline();
}

void WindowFrame::refreshOutlineTab()
{
    refreshOutlineDocumentTab();
}

void WindowFrame::showFileMenuSaveAs(int row)
{
    w.jumpToBackstageSaveAs(row);
}

void WindowFrame::showFileMenuOpen(int row)
{
    w.jumpToBackstageOpen(row);
}

void WindowFrame::showFileMenuNew()
{
    w.jumpToBackstageNew();
}

void WindowFrame::openSidePanel()
{
    closeDockWidget(true);
}

void WindowFrame::documentBackupWritten()
{
    w.backupWritten();
}

QWidget* WindowFrame::canvasMiniToolbar() const
{
    return commands<FormatCommands>()->miniToolbar();
}

void WindowFrame::placeHoverPanels()
{
    updateHoverWidgetPos();
}

void WindowFrame::activateFromCanvas()
{
    w.windowActivated();
}

bool WindowFrame::isWordCountShown() const
{
    return w.wordCountBalloon() && w.wordCountBalloon()->isVisible();
}

void WindowFrame::showWordCount(int topics, int characters)
{
    w.showTipAt(topics, characters);
}

QMenu* WindowFrame::canvasZoomMenu() const
{
    return w.zoomMenu();
}

void WindowFrame::redockCanvas()
{
    redockCanvasView();
}

void WindowFrame::editTopicLinks(uint kind, JXOpeObject* object)
{
    insertFunctionDialog(kind, object, -1);
}

void WindowFrame::refreshOutlinePages(bool showOutline)
{
    refreshOutlinePage(showOutline);
}

void WindowFrame::noticeOutlineView(const QString& notice)
{
    updateOutlineView(notice);
}

void WindowFrame::invalidateTaskPanel()
{
    w.invalidateTaskState();
}

void WindowFrame::clearFindMarks()
{
    clearFindHighlights();
}

void WindowFrame::showSlidePreviewDock()
{
    closeSlideDockWidget(true);
}

void WindowFrame::refreshEncryptAction()
{
    updateEncryptAction();
}

QMenu* WindowFrame::canvasPageMenu()
{
    CanvasMenus* menus = commands<CanvasMenus>();
    menus->buildPageContextMenu();
    return menus->pageContextMenu();
}

QMenu* WindowFrame::canvasTopicMenu()
{
    CanvasMenus* menus = commands<CanvasMenus>();
    return menus->buildTopicContextMenu() ? menus->topicContextMenu() : nullptr;
}

QMenu* WindowFrame::canvasMarkMenu(JXMark* mark, bool task)
{
    return buildMarkContextMenu(mark, task) ? markContextMenu() : nullptr;
}

QMenu* WindowFrame::canvasInfoIconMenu() const
{
    return commands<CanvasMenus>()->infoIconMenu();
}

QMenu* WindowFrame::markGroupPopup() const
{
    return markPopup();
}

int WindowFrame::fillMarkGroupPopup(const QString& group)
{
    return fillMarkGroupGallery(group, false);
}

void MainWindow::dragEnterEvent(QDragEnterEvent* event)
{
    commands<DocumentCommands>()->dragEnter(event);
    RibbonWindow::dragEnterEvent(event);
}

void MainWindow::dropEvent(QDropEvent* event)
{
    if (!commands<DocumentCommands>()->dropFiles(event)) {
        RibbonWindow::dropEvent(event);
        return;
    }
    bringForward();
    setFocus(Qt::OtherFocusReason);
}
