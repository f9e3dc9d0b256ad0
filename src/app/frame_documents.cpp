// What the documents ask of the subsystems above them, and the window's drag and drop.
#include "MainWindow.h"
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

QString MainWindow::mapImportKind(const QString& path) const
{
    return ImportCommands::importKindOf(path);
}

bool MainWindow::importMapFile(const QString& path, const QString& kind)
{
    return commands<ImportCommands>()->importForeignFile(path, kind);
}

bool MainWindow::importMarkdownOutline(const QString& path)
{
    return commands<ImportCommands>()->importOutlineFile(path, true);
}

QString MainWindow::documentOpenFilters() const
{
    return ImportCommands::openFilters();
}

bool MainWindow::exportDocumentTo(const QString& path, const QString& filter)
{
    return commands<ExportCommands>()->exportDocumentAs(path, filter);
}

quint64 MainWindow::windowInstanceId() const
{
    return instanceId();
}

void MainWindow::refreshFileMenu()
{
    updateBackstageMenu();
}

void MainWindow::activateFileMenuPage()
{
    changePageActive(true);
}

void MainWindow::restartSaveBubble()
{
    restartBubbleTimer();
}

void MainWindow::closeSlidePreviewDock()
{
    closeSlideDockWidget(false);
}

void MainWindow::leaveFullScreen()
{
    showNormalView();
}

void MainWindow::clearPendingTemplate()
{
    if (NewPage* page = commands<FileMenuCommands>()->newPage())
        page->setPendingTemplateIndex(-1);
}

void MainWindow::showDocumentOutline()
{
    turnToOutline();
}

void MainWindow::refreshOutlineTab()
{
    refreshOutlineDocumentTab();
}

void MainWindow::showFileMenuSaveAs(int row)
{
    jumpToBackstageSaveAs(row);
}

void MainWindow::showFileMenuOpen(int row)
{
    jumpToBackstageOpen(row);
}

void MainWindow::showFileMenuNew()
{
    jumpToBackstageNew();
}

void MainWindow::openSidePanel()
{
    closeDockWidget(true);
}

void MainWindow::documentBackupWritten()
{
    backupWritten();
}

QWidget* MainWindow::canvasMiniToolbar() const
{
    return commands<FormatCommands>()->miniToolbar();
}

void MainWindow::placeHoverPanels()
{
    updateHoverWidgetPos();
}

void MainWindow::activateFromCanvas()
{
    windowActivated();
}

bool MainWindow::isWordCountShown() const
{
    return wordCountBalloon() && wordCountBalloon()->isVisible();
}

void MainWindow::showWordCount(int topics, int characters)
{
    showTipAt(topics, characters);
}

QMenu* MainWindow::canvasZoomMenu() const
{
    return zoomMenu();
}

void MainWindow::redockCanvas()
{
    redockCanvasView();
}

void MainWindow::editTopicLinks(uint kind, JXOpeObject* object)
{
    insertFunctionDialog(kind, object, -1);
}

void MainWindow::refreshOutlinePages(bool showOutline)
{
    refreshOutlinePage(showOutline);
}

void MainWindow::noticeOutlineView(const QString& notice)
{
    updateOutlineView(notice);
}

void MainWindow::invalidateTaskPanel()
{
    invalidateTaskState();
}

void MainWindow::clearFindMarks()
{
    clearFindHighlights();
}

void MainWindow::showSlidePreviewDock()
{
    closeSlideDockWidget(true);
}

void MainWindow::refreshEncryptAction()
{
    updateEncryptAction();
}

QMenu* MainWindow::canvasPageMenu()
{
    CanvasMenus* menus = commands<CanvasMenus>();
    menus->buildPageContextMenu();
    return menus->pageContextMenu();
}

QMenu* MainWindow::canvasTopicMenu()
{
    CanvasMenus* menus = commands<CanvasMenus>();
    return menus->buildTopicContextMenu() ? menus->topicContextMenu() : nullptr;
}

QMenu* MainWindow::canvasMarkMenu(JXMark* mark, bool task)
{
    return buildMarkContextMenu(mark, task) ? markContextMenu() : nullptr;
}

QMenu* MainWindow::canvasInfoIconMenu() const
{
    return commands<CanvasMenus>()->infoIconMenu();
}

QMenu* MainWindow::markGroupPopup() const
{
    return markPopup();
}

int MainWindow::fillMarkGroupPopup(const QString& group)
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
