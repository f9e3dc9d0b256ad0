#include "WindowPartsCommands.h"

#include "MainWindow.h"
#include "NewCanvasPage.h"
#include "WindowFrame.h"

MainWindow& WindowPartsCommands::mainWindow() const
{
    // Made only by the window's own registry, so its frame is the window's.
    return static_cast<WindowFrame&>(frame()).window();
}

NewMapStyle* WindowPartsCommands::stylePanel(bool make)
{
    if (make)
        mainWindow().createSidePanels();
    return mainWindow().mapStyle();
}

DKFontSettingPage* WindowPartsCommands::fontPanel(bool make)
{
    return make ? mainWindow().ensureFontSettingPage() : mainWindow().fontSettingPage();
}

NewCanvasPage* WindowPartsCommands::pageStylePanel() const
{
    return qobject_cast<NewCanvasPage*>(mainWindow().sidePanelPage(0));
}

void WindowPartsCommands::initMarkPanel()
{
    mainWindow().initMarkPanel();
}

void WindowPartsCommands::setSidePanelSinglePage(bool on)
{
    mainWindow().setSidePanelSinglePage(on);
}

void WindowPartsCommands::closeDockWidget(bool show)
{
    mainWindow().closeDockWidget(show);
}

void WindowPartsCommands::updateEncryptAction()
{
    mainWindow().updateEncryptAction();
}
