// The window's calls up from the format, page style and theme commands.
#include "MainWindow.h"
#include "FrameParts.h"
#include "OptionsCommands.h"
#include "DocumentCommands.h"
#include "CanvasMenus.h"
#include "SharedNetwork.h"
#include "TopicCommands.h"

#include "CustomCheckBox.h"
#include "CustomRClickMenu.h"
#include "FormatCommands.h"
#include "GalleryMenu.h"
#include "OptNormalPage.h"
#include "OptionPage.h"
#include "PageStyleCommands.h"
#include "QtitanRibbon.h"
#include "ShortcutBar.h"
#include "ThemeCommands.h"

void MainWindow::openThemeEditor()
{
    commands<ThemeCommands>()->extractDocumentTheme();
}

void MainWindow::openThemeList()
{
    commands<ThemeCommands>()->manageCustomThemes();
}

QWidget* MainWindow::themeSyncIndicator() const
{
    return themeUploadIndicator();
}

void MainWindow::setThemeSyncIndicator(QWidget* indicator)
{
    setThemeUploadIndicator(indicator);
}

void MainWindow::uploadCustomThemes(const QString& url, bool report)
{
    saveCustomThemesToCloud(url, report);
}

NewMapStyle* MainWindow::stylePanel(bool make)
{
    if (make)
        createSidePanels();
    return mapStyle();
}

DKFontSettingPage* MainWindow::fontPanel(bool make)
{
    return make ? ensureFontSettingPage() : fontSettingPage();
}

void MainWindow::showMiniToolbarOption(bool on)
{
    OptionPage* options = commands<OptionsCommands>()->optionPage();
    if (OptNormalPage* general = options ? options->generalSection() : nullptr)
        if (QAbstractButton* box = general->miniToolbarBox())
            box->setChecked(on);
}

QWidget* MainWindow::miniToolbarWidget() const
{
    return commands<FormatCommands>()->miniToolbar();
}

void MainWindow::updateMiniToolbar()
{
    commands<FormatCommands>()->updateMiniToolbar();
}

void MainWindow::startFormatPainter()
{
    commands<FormatCommands>()->formatPainterSlot();
}

void MainWindow::applyRecentTextColor()
{
    commands<FormatCommands>()->recentFontColorClicked();
}

void MainWindow::applyRecentHighlight()
{
    commands<FormatCommands>()->recentFontBkColorClicked();
}

void MainWindow::toggleTextBold()
{
    commands<FormatCommands>()->shortCutTextBold();
}

void MainWindow::toggleTextItalic()
{
    commands<FormatCommands>()->shortCutTextItalic();
}

void MainWindow::toggleTextUnderline()
{
    commands<FormatCommands>()->shortCutTextUnderline();
}

QWidget* MainWindow::pageStylePanel() const
{
    return m_parts->pageFormatPanel;
}

bool MainWindow::userSignedOut() const
{
    return !m_parts->userId.isEmpty() && !m_parts->userSignedIn;
}

void MainWindow::refreshFontSymbolGallery()
{
    TopicCommands::updateFontSymbolGallery(commands<PageStyleCommands>()->symbolGroup());
}

void MainWindow::refreshRecentColors(bool recent)
{
    commands<PageStyleCommands>()->updateRecentColorGalleries(recent);
}

QMenu* MainWindow::markPopupMenu() const
{
    return commands<PageStyleCommands>()->markPopup();
}

int MainWindow::fillMarkPopup(const QString& groupName, bool withoutRemoveItem)
{
    return commands<PageStyleCommands>()->fillMarkGroupGallery(groupName, withoutRemoveItem);
}

void MainWindow::whenThemeApplied(QObject* context, std::function<void()> slot)
{
    connect(this, &MainWindow::themeApplied, context, std::move(slot));
}

QMenu* MainWindow::numberingDropDown() const
{
    return commands<TopicCommands>()->numberingMenu();
}

QMenu* MainWindow::topicInsertMenu(bool make)
{
    CanvasMenus* menus = commands<CanvasMenus>();
    return make ? menus->createInsertMenu() : menus->insertMenu();
}

void MainWindow::openPictureOrClipart(bool clipart)
{
    commands<TopicCommands>()->addPictureOrClipart(clipart);
}

void MainWindow::refreshDocumentTab(JXDocument* doc)
{
    commands<DocumentCommands>()->updateDocumentTab(doc);
}

JXView* MainWindow::styleView() const
{
    return commands<PageStyleCommands>()->galleryView();
}

QObject* MainWindow::sharedColorGroup(bool text) const
{
    return text ? PageStyleCommands::s_textColorGroup : PageStyleCommands::s_shapeColorGroup;
}

QObject* MainWindow::textHighlightGroup() const
{
    return commands<PageStyleCommands>()->textBackgroundGroup();
}

const QVector<QColor>& MainWindow::textHighlightColors() const
{
    return PageStyleCommands::textBackgroundColors;
}

void MainWindow::refreshColorStrip()
{
    commands<PageStyleCommands>()->refreshColorBar();
}

void MainWindow::fillTextColorGallery()
{
    commands<PageStyleCommands>()->fillColorGallery();
}

// The topic's calls up into the page style galleries.
JXView* MainWindow::galleryView() const
{
    return commands<PageStyleCommands>()->galleryView();
}

GalleryMenu* MainWindow::markPopup() const
{
    return commands<PageStyleCommands>()->markPopup();
}

Qtitan::RibbonGallery* MainWindow::markGallery() const
{
    return commands<PageStyleCommands>()->markGallery();
}

int MainWindow::fillMarkGroupGallery(QString groupName, bool withoutRemoveItem)
{
    return commands<PageStyleCommands>()->fillMarkGroupGallery(groupName, withoutRemoveItem);
}

Qtitan::RibbonGalleryGroup* MainWindow::textBackgroundGroup() const
{
    return commands<PageStyleCommands>()->textBackgroundGroup();
}

void MainWindow::refreshColorBar()
{
    commands<PageStyleCommands>()->refreshColorBar();
}

void MainWindow::fillColorGallery()
{
    commands<PageStyleCommands>()->fillColorGallery();
}

void MainWindow::updateRecentColorGalleries(bool recent)
{
    commands<PageStyleCommands>()->updateRecentColorGalleries(recent);
}
