// The window's calls up from the format, page style and theme commands.
#include "JXCloudManager.h"
#include "WindowFrame.h"
#include "FrameParts.h"
#include "OptionsCommands.h"
#include "DocumentCommands.h"
#include "CanvasMenus.h"
#include "TopicCommands.h"

#include "CustomCheckBox.h"
#include "FormatCommands.h"
#include "GalleryMenu.h"
#include "OptNormalPage.h"
#include "OptionPage.h"
#include "PageStyleCommands.h"
#include "ShortcutBar.h"
#include "ThemeCommands.h"

void WindowFrame::openThemeEditor()
{
    commands<ThemeCommands>()->extractDocumentTheme();
}

void WindowFrame::openThemeList()
{
    commands<ThemeCommands>()->manageCustomThemes();
}




// Brings the check box on the options page in line with the setting. The page, its general section
// and the box may each be missing, and then nothing happens.
void WindowFrame::showMiniToolbarOption(bool on)
{
    OptionPage* options = commands<OptionsCommands>()->optionPage();
    if (OptNormalPage* general = options ? options->generalSection() : nullptr)
        if (QAbstractButton* box = general->miniToolbarBox())
            box->setChecked(on);
}

QWidget* WindowFrame::miniToolbarWidget() const
{
    return commands<FormatCommands>()->miniToolbar();
}

void WindowFrame::updateMiniToolbar()
{
    commands<FormatCommands>()->updateMiniToolbar();
}







QWidget* WindowFrame::pageStylePanel() const
{
    // The panel is handed out as it stands in the shared parts; this getter does not build one.
    return m_parts.pageFormatPanel;
}

// True for a user who is still known but no longer logged in: the manager exists, the stored user
// id is not empty and the login is gone. Somebody who has never signed in has no id and gets false
// here, and false from userSignedIn as well.
bool WindowFrame::userSignedOut() const
{
    const JXCloudManager* cloud = JXCloudManager::of(this);
    return cloud && !cloud->userInfo().userId.isEmpty() && !cloud->isLogin();
}

void WindowFrame::refreshFontSymbolGallery()
{
    // The gallery group is held by the page style commands while the function that fills it is a
    // static one of the topic commands, so the group is fetched from the one and passed to the
    // other.
    TopicCommands::updateFontSymbolGallery(commands<PageStyleCommands>()->symbolGroup());
}

void WindowFrame::refreshRecentColors(bool recent)
{
    commands<PageStyleCommands>()->updateRecentColorGalleries(recent);
}




QMenu* WindowFrame::topicInsertMenu(bool make)
{
    CanvasMenus* menus = commands<CanvasMenus>();
    // With make false nothing is created, and the caller gets whatever insertMenu holds at that
    // moment.
    return make ? menus->createInsertMenu() : menus->insertMenu();
}









// The topic's calls up into the page style galleries.
JXView* WindowFrame::galleryView() const
{
    return commands<PageStyleCommands>()->galleryView();
}

GalleryMenu* WindowFrame::markPopup() const
{
    return commands<PageStyleCommands>()->markPopup();
}

Qtitan::RibbonGallery* WindowFrame::markGallery() const
{
    return commands<PageStyleCommands>()->markGallery();
}

int WindowFrame::fillMarkGroupGallery(QString groupName, bool withoutRemoveItem)
{
    // The returned count or index comes straight from PageStyleCommands; fillMarkGroupPopup uses
    // the same fill with withoutRemoveItem fixed to false.
    return commands<PageStyleCommands>()->fillMarkGroupGallery(groupName, withoutRemoveItem);
}

Qtitan::RibbonGalleryGroup* WindowFrame::textBackgroundGroup() const
{
    return commands<PageStyleCommands>()->textBackgroundGroup();
}

void WindowFrame::refreshColorBar()
{
    commands<PageStyleCommands>()->refreshColorBar();
}

void WindowFrame::fillColorGallery()
{
    commands<PageStyleCommands>()->fillColorGallery();
}

