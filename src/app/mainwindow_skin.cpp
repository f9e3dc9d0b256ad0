/*
 * Restyles the main window when the skin changes. applySkin turns the configured skin into an
 * office theme, gives it to the application style and then calls ribbonThemeChanged, which
 * recolours the docks, canvas, status bar, icons and ribbon buttons and ends by emitting
 * themeApplied for other listeners. ribbonThemeChanged takes light or dark from its argument, but
 * the account button, the app buttons and the status icons read OfficeStyle's static dark flag, so
 * the style's theme has to be switched first. The small methods at the end supply avatar pixmaps
 * and the id of the signed-in user.
 */
#include "MainWindow.h"
#include "FrameParts.h"
#include "GanttCommands.h"
#include "PageStyleCommands.h"
#include "ThemeCommands.h"
#include "JXCloudManager.h"
#include "PageWidgetBar.h"

#include <QAction>
#include <QApplication>
#include <QDockWidget>
#include <QGraphicsView>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include "MdiTitle.h"
#include <QToolButton>

#include "JXConfig.h"
#include "JXDocument.h"
#include "JXVersion.h"
#include "DockWidget.h"
#include "HoveShowMenu.h"
#include "MdiView.h"
#include "SkinStyleSheets.h"
#include "style/ThemeStyle.h"
#include "UnitUtil.h"
#include "WidgetSkin.h"
#include "skin/SharedStyleSheets.h"
#include "status/StatusSheets.h"
#include "SkinIcon.h"

using namespace Qtitan;

namespace
{
QString g(double v) { return QString::number(v, 'g', 6); }

}

void MainWindow::applySkin()
{
    // Skin 1 is gray and 2 is dark; any other value, a bad one in the configuration included,
    // falls back to white.
    const int skin = config().skin;
    const OfficeStyle::Theme theme = skin == 1 ? OfficeStyle::Office2013Gray
                                     : skin == 2 ? OfficeStyle::Office2013Dark
                                                 : OfficeStyle::Office2013White;
    // The application may run with a style other than OfficeStyle. The theme is then set through
    // the static function, so code that asks OfficeStyle for colours still gets the right ones.
    if (auto* style = qobject_cast<OfficeStyle*>(QApplication::style()))
        style->setTheme(theme);
    else
        OfficeStyle::setActiveTheme(theme);
    updateSystemButtonStyle(theme);
    // Skin switches of the frame restyle the whole window.
    connect(this, &RibbonWindow::themeChanged, this, &MainWindow::ribbonThemeChanged, Qt::UniqueConnection);
    // Called directly so that the window is restyled whether or not the theme switch above raised
    // themeChanged. The unique connection keeps repeated calls of applySkin from running the slot
    // several times per signal.
    ribbonThemeChanged(skin == 2 ? 10 : 8);
}

// Runs the whole restyling again for the skin in force. The action is ignored, as the
// configuration already holds the skin. A skin outside 0 to 2 changes nothing here, whereas
// applySkin treats it as white.
void MainWindow::ribbonFontChanged(QAction*)
{
    switch (config().skin) {
    case 0: ribbonThemeChanged(8); break;
    case 1: ribbonThemeChanged(9); break;
    case 2: ribbonThemeChanged(10); break;
    default: break;
    }
}

void MainWindow::ribbonThemeChanged(int theme)
{
    // Only the dark theme number selects the dark look; white and gray are light.
    const bool dark = theme == OfficeStyle::Office2013Dark;
    ::buildSharedStyleSheets(!dark);
    if (GanttCommands* gantt = commands<GanttCommands>())
        gantt->applyGanttStyles();

    // The side panel's pages inherit the dock's colours; without a dark
    // background they keep the light palette's white.
    if (QDockWidget* dock = rightDock())
        setSkinSheet(dock, dark ? QStringLiteral("background-color:#2c2c2e; color:#e4e4e4;")
                                : QStringLiteral("background-color:#fafafc; color:#222222;"));
    if (QGraphicsView* canvas = canvasWidget())
        canvas->setStyleSheet(QStringLiteral("QGraphicsView{border-width: 0px; border-style: solid; border-color: "
                                             "#d2d2d2; background-color: %1;}")
                                  .arg(dark ? QStringLiteral("#1f1f21") : QStringLiteral("#ffffff")));
    // Parts of the frame are tested before use, so a theme change can arrive while some of them
    // have not been built. The id selector with ">" limits the background to the direct pages of
    // the stack; widgets deeper inside keep their own.
    if (m_parts->viewArea)
        m_parts->viewArea->setStyleSheet(QStringLiteral("QStackedWidget#viewArea > QWidget { background: %1; }")
                                      .arg(dark ? QStringLiteral("#1f1f21") : QStringLiteral("#ffffff")));
    if (m_parts->colorStrip)
        m_parts->colorStrip->setPalette(QPalette(QColor(dark ? "#1f1f21" : "#ffffff")));

    if (m_parts->statusBar) {
        StyleSheetParams params(25);
        params.backgroundColor = dark ? QStringLiteral("rgb(30, 30, 32)") : QStringLiteral("rgb(235, 235, 245)");
        m_parts->statusBar->setStyleSheet(themeStyleSheet(params));
    }
    if (m_parts->zoomButton) {
        // No text colour in the sheet: the palette below gives it.
        m_parts->zoomButton->setStyleSheet(
            QStringLiteral("QToolButton{background: transparent; border: none; border-radius: %1px;}"
                           "QToolButton:hover, QToolButton:pressed{background: %2;}"
                           "QToolButton::menu-indicator{image: none; width: 0px;}")
                .arg(g(3 * UnitUtil::dpiScale()), dark ? QStringLiteral("#414142") : QStringLiteral("#dcdce6")));
        // The palette is read after the sheet is set and only its button text is replaced. All
        // three groups get the same colour, so the percentage does not change its shade when the
        // window loses focus or the button is disabled.
        QPalette pal = m_parts->zoomButton->palette();
        const QColor text = dark ? QColor(218, 218, 218) : QColor(34, 34, 34);
        for (QPalette::ColorGroup group : {QPalette::Disabled, QPalette::Active, QPalette::Inactive})
            pal.setColor(group, QPalette::ButtonText, text);
        m_parts->zoomButton->setPalette(pal);
    }
    if (m_parts->countButton)
        m_parts->countButton->setStyleSheet(countButtonSheet(dark));
    if (m_parts->pageBar)
        m_parts->pageBar->updateSeparatorColors();
    // The parent of the zoom field is the "Percent:" row of the zoom menu. createStatusBar sets
    // the same two margin variants when it builds the row, so a change to one place belongs in the
    // other too.
    if (QWidget* row = m_parts->zoomField ? m_parts->zoomField->parentWidget() : nullptr) {
        if (dark)
            row->setContentsMargins(0, 0, 1, 0);
        else
            row->setContentsMargins(1, 0, -1, 0);
    }

    if (m_parts->mdiView)
        m_parts->mdiView->updateScrollerCol();
    if (m_parts->tabStrip) {
        m_parts->tabStrip->applySkin();
        m_parts->tabStrip->refreshPixmaps();
    }
    // Takes no argument: it reads the style's dark flag, not the local one, so both must agree by
    // now.
    refreshStatusIcons();
    // The quick-access commands take the skin's pictures (light lines on the dark skin).
    for (QAction* action : {m_parts->actionUndo, m_parts->actionRedo, m_parts->actionNew, m_parts->actionOpen, m_parts->actionSave, m_parts->actionPrint}) {
        if (!action)
            continue;
        // The action carries the path of its base picture, from which the variant for the icon
        // size and skin is derived. If that variant cannot be loaded, the pixmap is null and the
        // action keeps its present icon instead of going blank.
        const QPixmap picture(WidgetSkin::skinPicturePath(SkinIcon::path(action), UnitUtil::isSmallImg(), dark));
        if (!picture.isNull())
            action->setIcon(QIcon(picture));
    }
    fillQuickExportMenu();
    styleAccountButton();
    styleAppButtons();
    commands<PageStyleCommands>()->updateColorBarVisibility();
    // Everything else that is skinned (tabs, docks, panels, views) follows this signal.
    emit themeApplied(theme);
}

// Sets the look, text and click behaviour of the account button from three states: dark skin, open
// backstage and signed in. It can be called repeatedly, since each call sets the sheet and text
// afresh.
void MainWindow::styleAccountButton()
{
    RibbonButton* button = m_parts->ribbon ? m_parts->ribbon->accountButton() : nullptr;
    if (!button)
        return;
    const double s = UnitUtil::dpiScale();
    const bool dark = OfficeStyle::s_isOffice2013Dark;
    const bool backstage = OfficeStyle::s_isShowBackstage;
    const bool signedIn = JXCloudManager::isSignedIn();
    const UserInfo& user = JXCloudManager::liveUser();
    QString sheet;
    if (signedIn) {
        // Over the backstage the signed-in button needs a solid fill in the page's tone; elsewhere
        // #00ffffff, with an alpha of zero, lets the frame show through.
        if (backstage)
            sheet = dark ? QStringLiteral("QToolButton{background-color: #1e1e20; border-radius: %1px;}")
                         : QStringLiteral("QToolButton{background-color: #efeff7; border-radius: %1px;}");
        else
            sheet = QStringLiteral("QToolButton{background-color: #00ffffff; border-radius: %1px;}");
    } else {
        // "Sign In" names its text colour: the frame's own would be grey on the
        // dark skin's grey and stay light after a switch back.
        sheet = dark ? QStringLiteral("QToolButton{background-color: #33FFFFFF; color: #f0f0f2; border-radius: %1px;}")
                     : QStringLiteral("QToolButton{background-color: #80FFFFFF; color: #303034; border-radius: %1px;}"
                                      "QToolButton:hover{background-color: #ffffff;}");
    }
    // The corner radius is half the height, which gives round ends: at a scale of 1.25 the button
    // is 30 pixels high with a radius of 15. Change both factors together.
    button->setFixedHeight(int(24 * s));
    button->setStyleSheet(sheet.arg(g(12 * s)));
    // Signed in, the button names the user (nick name, else the user name).
    if (QAction* signIn = signInAction()) {
        // The nick name wins over the user name. If both are empty, the button still reads "Sign
        // In" even for a signed-in user, so it never ends up without text.
        const QString name = user.nickName.isEmpty() ? user.userName : user.nickName;
        signIn->setText(signedIn && !name.isEmpty() ? name : tr("Sign In"));
    }
    // Signed out, the button signs in; signed in, it opens the account menu.
    if (!signedIn) {
        // Dropping the menu also matters for the next sign-in: the branch below compares the
        // button's menu with accountMenu() and attaches it again only when they differ.
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        button->setMenu(nullptr);
        button->setIcon(themeIcon(3, QStringLiteral("2_user.png")));
    } else if (button->menu() != accountMenu()) {
        // Signed in again: "My Account" and "Sign Out" come back.
        button->setMenu(accountMenu());
        button->setPopupMode(QToolButton::DelayedPopup);
    }
}

void MainWindow::styleAppButtons()
{
    const double s = UnitUtil::dpiScale();
    const bool dark = OfficeStyle::s_isOffice2013Dark;
    // The ribbon's own app button and the one in the backstage are styled independently; a missing
    // ribbon skips both.
    if (RibbonButton* app = m_parts->ribbon ? m_parts->ribbon->actDownloadApp() : nullptr) {
        app->setStyleSheet((dark ? QStringLiteral("QToolButton{background-color: #1affffff; color: #ffffff; "
                                                  "border-radius: %1px;}")
                                 : QStringLiteral("QToolButton{background-color: #14000000; color: #000000; "
                                                  "border-radius: %1px;}"))
                               .arg(g(10 * s)));
        app->setFont(JXVersion::menuFont());
    }
    RibbonBackstageView* backstage = m_parts->ribbon ? m_parts->ribbon->backstageView() : nullptr;
    if (!backstage)
        return;
    for (RibbonButton* b : backstage->rightTopButtons()) {
        const QAction* a = b->defaultAction();
        // A button counts as the App button by its text or by the "What's This" text of its
        // default action, so it is still found when its visible text is different. Buttons without
        // a default action are judged by text alone.
        if (b->text() != QLatin1String("App") && !(a && a->whatsThis() == QLatin1String("App")))
            continue;
        // A disabled App button (no home site) looks disabled.
        b->setStyleSheet(QStringLiteral("QToolButton{background-color:rgba(0, 0, 0, 0.08); color: %2; border-radius: "
                                        "%1px;}QToolButton::Hover{background-color:rgba(0, 182, 127, 0.15); color: "
                                        "#00b67f;}QToolButton:disabled{background-color:rgba(0, 0, 0, 0.03); color: %3;}")
                             .arg(g(10 * s), dark ? QStringLiteral("#dadadf") : QStringLiteral("#000000"),
                                  dark ? QStringLiteral("#6e6e73") : QStringLiteral("#a0a0a0")));
        b->setFont(JXVersion::menuFont());
    }
}

QPixmap MainWindow::makeAvatarPixmap(int radius)
{
    // Only the nick name is passed on, and it can be empty; the fallback to the user name exists
    // only in styleAccountButton.
    return avatarInitialPixmap(radius, JXCloudManager::liveUser().nickName, uiFontFamily);
}

QPixmap MainWindow::makePictureAvatar(QPixmap picture, int radius)
{
    return pictureAvatarPixmap(picture, radius);
}

// Gives an empty array when nobody is signed in, so callers can test for that instead of asking
// the cloud manager.
QByteArray MainWindow::currentUserIdUtf8() const
{
    return JXCloudManager::isSignedIn() ? JXCloudManager::liveUser().userId.toUtf8() : QByteArray();
}
