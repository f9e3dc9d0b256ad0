/*
 * Gives commands and panels access to parts of the main window that they would otherwise need
 * MainWindow for. Most methods look the window up through mainWindow on every call and pass the
 * request on; if there is none, actions do nothing and queries return a neutral value such as
 * null, 0, -1 or false. Avatars and usage ids come from shared functions and work without a
 * window.
 */
#include "WindowPartsCommands.h"

#include "Analytics.h"
#include "HoveShowMenu.h"
#include "MainWindow.h"
#include "FormulaCommands.h"
#include "MarkCommands.h"
#include "SlidesCommands.h"
#include "TopicCommands.h"
#include "NewCanvasPage.h"
#include "SharedStyleSheets.h"

MainWindow* WindowPartsCommands::mainWindow() const
{
    // Null when window() is null or of another class, which is why the callers test the result.
    return qobject_cast<MainWindow*>(window());
}

int WindowPartsCommands::currentTheme() const
{
    MainWindow* w = mainWindow();
    // The qualified name picks RibbonWindow's version even if a derived class declares its own.
    // The value -1 means that there is no window to ask.
    return w ? w->RibbonWindow::currentTheme() : -1;
}

// Connects for future changes only; slot is not called with the current theme. The connection ends
// when context is destroyed, so whatever slot captures should live as long as context. Without a
// window nothing is connected.
void WindowPartsCommands::onThemeApplied(QObject* context, const std::function<void(int)>& slot)
{
    if (MainWindow* w = mainWindow())
        connect(w, &MainWindow::themeApplied, context, slot);
}

void WindowPartsCommands::onSkinApplied(QObject* context, std::function<void()> slot)
{
    // Same signal as in onThemeApplied; the lambda drops the theme number for listeners that only
    // need to know that something changed.
    if (MainWindow* w = mainWindow())
        connect(w, &MainWindow::themeApplied, context, [slot = std::move(slot)] { slot(); });
}

void WindowPartsCommands::hideQuickAccessActions()
{
    if (MainWindow* w = mainWindow())
        w->hideQuickAccessActions();
}

int WindowPartsCommands::outlineHiddenQuickAccess() const
{
    MainWindow* w = mainWindow();
    return w ? w->outlineHiddenQuickAccess() : 0;
}

void WindowPartsCommands::showOutlineHiddenQuickAccess()
{
    if (MainWindow* w = mainWindow())
        w->showOutlineHiddenQuickAccess();
}

void WindowPartsCommands::closeSlideDockWidget(bool show)
{
    if (MainWindow* w = mainWindow())
        w->closeSlideDockWidget(show);
}

void WindowPartsCommands::refreshSlideDock()
{
    if (MainWindow* w = mainWindow())
        w->slidePreviewRefresh();
}

void WindowPartsCommands::animateSlideDock(bool show, int width)
{
    if (MainWindow* w = mainWindow())
        w->animatePreviewDock(show, width);
}

int WindowPartsCommands::countWidth() const
{
    MainWindow* w = mainWindow();
    return w ? w->countWidth() : 0;
}

// With make the side panels are created first, so that mapStyle has a panel to return. Without it
// the call creates nothing, and the result may be null.
NewMapStyle* WindowPartsCommands::stylePanel(bool make)
{
    MainWindow* w = mainWindow();
    if (!w)
        return nullptr;
    if (make)
        w->createSidePanels();
    return w->mapStyle();
}

DKFontSettingPage* WindowPartsCommands::fontPanel(bool make)
{
    MainWindow* w = mainWindow();
    if (!w)
        return nullptr;
    // Only the ensure variant may create the page; the other returns what is there.
    return make ? w->ensureFontSettingPage() : w->fontSettingPage();
}

NewCanvasPage* WindowPartsCommands::pageStylePanel() const
{
    MainWindow* w = mainWindow();
    // Page 0 of the side panel is expected to be the page style panel; if it is missing or of
    // another class, the cast gives null.
    return w ? qobject_cast<NewCanvasPage*>(w->sidePanelPage(0)) : nullptr;
}

void WindowPartsCommands::initMarkPanel()
{
    if (MainWindow* w = mainWindow())
        w->initMarkPanel();
}

void WindowPartsCommands::setSidePanelSinglePage(bool on)
{
    if (MainWindow* w = mainWindow())
        w->setSidePanelSinglePage(on);
}

void WindowPartsCommands::closeDockWidget(bool show)
{
    if (MainWindow* w = mainWindow())
        w->closeDockWidget(show);
}

// Collects menu entries from the commands objects that own them, so a context menu shows the same
// action as the rest of the window. The commands object behind the chosen entry must already
// exist.
QAction* WindowPartsCommands::contextEntry(Entry entry) const
{
    switch (entry) {
    case Mark: return frame().commands<MarkCommands>()->markAction();
    case Tag: return frame().commands<TopicCommands>()->tagAction();
    case Comment: return frame().commands<TopicCommands>()->commentAction();
    case Clipart: return frame().commands<TopicCommands>()->clipartAction();
    case Formula: return frame().commands<FormulaCommands>()->formulaItemAction();
    case TraverseTopic: return frame().commands<SlidesCommands>()->traverseAction();
    case CreateSlide: return frame().commands<SlidesCommands>()->createSlideAction();
    }
    // Reached only for a value outside the listed entries.
    return nullptr;
}

void WindowPartsCommands::updateEncryptAction()
{
    if (MainWindow* w = mainWindow())
        w->updateEncryptAction();
}

void WindowPartsCommands::styleAccountButton()
{
    if (MainWindow* w = mainWindow())
        w->styleAccountButton();
}

QAction* WindowPartsCommands::signInAction() const
{
    MainWindow* w = mainWindow();
    return w ? w->signInAction() : nullptr;
}

QMenu* WindowPartsCommands::accountMenu() const
{
    MainWindow* w = mainWindow();
    return w ? w->accountMenu() : nullptr;
}

QAction* WindowPartsCommands::myAccountAction() const
{
    MainWindow* w = mainWindow();
    return w ? w->myAccountAction() : nullptr;
}

QPixmap WindowPartsCommands::pictureAvatar(const QPixmap& picture, int radius) const
{
    return pictureAvatarPixmap(picture, radius);
}

QPixmap WindowPartsCommands::initialAvatar(int radius, const QString& nickName, const QString& fontFamily) const
{
    return avatarInitialPixmap(radius, nickName, fontFamily);
}

void WindowPartsCommands::hideBackstage()
{
    if (MainWindow* w = mainWindow())
        w->hideBackstage();
}

QString WindowPartsCommands::usageDistinctId() const
{
    return Analytics::state().distinctId;
}

QString WindowPartsCommands::usagePropertyId() const
{
    return Analytics::propertyId();
}

bool WindowPartsCommands::isWindowClosing() const
{
    MainWindow* w = mainWindow();
    // Without a window the answer is false, so callers cannot tell a missing window from an open
    // one.
    return w && w->isClosing();
}
