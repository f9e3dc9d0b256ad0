// What the documents ask of the subsystems above them, and the window's drag and drop.
#include "MainWindow.h"
#include "MarkCommands.h"
#include "WindowFrame.h"
#include "TopicCommands.h"
#include "FileMenuCommands.h"
#include "ExportCommands.h"
#include "ImportCommands.h"
#include "FormatCommands.h"
#include "CanvasMenus.h"
#include "PageStyleCommands.h"

#include <QDropEvent>

#include <memory>

#include "DocumentCommands.h"
#include "NewPage.h"
#include "ShortcutBar.h"
#include "GalleryMenu.h"

QString WindowFrame::mapImportKind(const QString& path) const
{
    // A static question about the path alone: no commands object is needed and nothing is imported
    // yet.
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

// Runs then once, when the pending import is handed over. A false result means that nothing was
// pending and then has been dropped uncalled, so the caller must do its follow-up itself.
bool WindowFrame::afterPendingImport(QObject* context, std::function<void()> then)
{
    ImportCommands* imports = commands<ImportCommands>();
    if (!imports || !imports->importPending())
        return false;
    // The lambda is created before connect returns the handle it needs, so both share one on the
    // heap that is filled in afterwards. With context as the receiver, the connection ends if that
    // object is destroyed, and then is not called.
    auto once = std::make_shared<QMetaObject::Connection>();
    *once = QObject::connect(imports, &ImportCommands::importHandedOver, context, [once, then] {
        // Disconnecting before the call keeps this to a single run, even if then starts another
        // import that emits the signal again.
        QObject::disconnect(*once);
        then();
    });
    return true;
}

QString WindowFrame::documentOpenFilters() const
{
    return ImportCommands::openFilters();
}

bool WindowFrame::exportDocumentTo(const QString& path, const QString& filter)
{
    return commands<ExportCommands>()->exportDocumentAs(path, filter);
}

void WindowFrame::closeSlidePreviewDock()
{
    // The argument is the wanted state of the dock, whatever the function's name suggests: false
    // closes it here, and showSlidePreviewDock passes true to open it.
    closeSlideDockWidget(false);
}


void WindowFrame::clearPendingTemplate()
{
    // An index of -1 stands for no pending template. Without a new page there is nothing to clear.
    if (NewPage* page = commands<FileMenuCommands>()->newPage())
        page->setPendingTemplateIndex(-1);
}



void WindowFrame::openSidePanel()
{
    w.closeDockWidget(true);
}




void WindowFrame::editTopicLinks(uint kind, JXOpeObject* object)
{
    commands<TopicCommands>()->insertFunctionDialog(kind, object, -1);
}




void WindowFrame::showSlidePreviewDock()
{
    closeSlideDockWidget(true);
}


QMenu* WindowFrame::canvasPageMenu()
{
    CanvasMenus* menus = commands<CanvasMenus>();
    // The menu is built again on each request before it is fetched, so the two calls have to stay
    // in this order.
    menus->buildPageContextMenu();
    return menus->pageContextMenu();
}

QMenu* WindowFrame::canvasTopicMenu()
{
    CanvasMenus* menus = commands<CanvasMenus>();
    // A null result means that the build reported false, so callers must test the pointer before
    // showing the menu.
    return menus->buildTopicContextMenu() ? menus->topicContextMenu() : nullptr;
}

QMenu* WindowFrame::canvasMarkMenu(JXMark* mark, bool task)
{
    // Follows the same rule as the topic menu: build first, and return null if the build reports
    // false.
    return commands<MarkCommands>()->buildMarkContextMenu(mark, task) ? commands<MarkCommands>()->markContextMenu() : nullptr;
}



int WindowFrame::fillMarkGroupPopup(const QString& group)
{
    return commands<PageStyleCommands>()->fillMarkGroupGallery(group, false);
}

void MainWindow::dragEnterEvent(QDragEnterEvent* event)
{
    commands<DocumentCommands>()->dragEnter(event);
    // The base class gets the event whatever dragEnter made of it, unlike in dropEvent, where it
    // sees only the drops that were declined.
    RibbonWindow::dragEnterEvent(event);
}

void MainWindow::dropEvent(QDropEvent* event)
{
    // A drop that dropFiles takes must not reach the base class as well. After such a drop the
    // window comes forward and takes the focus, since a drag often starts in another program that
    // still holds both.
    if (!commands<DocumentCommands>()->dropFiles(event)) {
        RibbonWindow::dropEvent(event);
        return;
    }
    bringForward();
    setFocus(Qt::OtherFocusReason);
}
