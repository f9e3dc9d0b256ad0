// The window's calls up from the format, page style and theme commands.
#include "MainWindow.h"

#include "CustomCheckBox.h"
#include "FormatCommands.h"
#include "OptNormalPage.h"
#include "OptionPage.h"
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

QNetworkAccessManager* MainWindow::networkManager() const
{
    return sharedNetworkAccessManager();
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

DKFontSettingPage* MainWindow::fontPanel()
{
    return ensureFontSettingPage();
}

void MainWindow::showMiniToolbarOption(bool on)
{
    if (OptNormalPage* general = m_optionPage ? m_optionPage->generalSection() : nullptr)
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
