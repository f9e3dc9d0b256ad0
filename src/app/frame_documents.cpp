// What the documents ask of the subsystems above them, and the window's drag and drop.
#include "MainWindow.h"

#include <QDropEvent>

#include "DocumentCommands.h"
#include "NewPage.h"
#include "ShortcutBar.h"

QString MainWindow::mapImportKind(const QString& path) const
{
    return importKindOf(path);
}

bool MainWindow::importMapFile(const QString& path, const QString& kind)
{
    return importForeignFile(path, kind);
}

bool MainWindow::importMarkdownOutline(const QString& path)
{
    return importOutlineFile(path, true);
}

QString MainWindow::documentOpenFilters() const
{
    return openFilters();
}

bool MainWindow::exportDocumentTo(const QString& path, const QString& filter)
{
    return exportDocumentAs(path, filter);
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
    if (m_newPage)
        m_newPage->setPendingTemplateIndex(-1);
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
    return miniToolbar();
}

void MainWindow::refreshMiniToolbar()
{
    updateMiniToolbar();
}

void MainWindow::placeHoverPanels()
{
    updateHoverWidgetPos();
}

void MainWindow::activateFromCanvas()
{
    windowActivated();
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
