/*
 * Fills the ribbon bar's corner with help, share, publish and sign-in buttons and handles the
 * ribbon's theme, font and folding. The constructor creates the actions and menus first and then
 * ties the menus to the bar's buttons. Hovering pops a menu up under its button, and style sheets
 * keep some buttons highlighted while their menu is open. A theme choice runs from options() to
 * applyTheme(), which stores the skin and passes the theme to the ribbon style. Folding comes back
 * through minimizationChanged(), which updates the configuration and the fold button.
 */
#include "RibbonWindow.h"
#include "PublishCommands.h"
#include "ShareCommands.h"
#include "HelpCommands.h"
#include "AppFrame.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QMoveEvent>
#include <QPainter>
#include <QTimer>
#include <QUrl>

#include "DataFormat.h"
#include "HoveShowMenu.h"
#include "JXConfig.h"
#include "JXDocument.h"
#include "JXVersion.h"
#include "BrowserLaunch.h"
#include "CustomMsgBox.h"
#include "RuningLog.h"
#include "ShortcutsDialog.h"
#include "GCustomShortcut.h"
#include "JXCloudManager.h"
#include "style/ThemeStyle.h"
#include "UnitUtil.h"
#include "HelpCommands.h"
#include "SensitiveData.h"
#include "SkinIcon.h"

using namespace Qtitan;

namespace {

// Picture categories of themeImagePath.
constexpr int DockArea = 3;
constexpr int SkinArea = 4;
constexpr int CoolArea = 1;

// The corner buttons' looks; "border: none" has the sheet paint every state,
// its menu shown too (the base style would draw an opaque pressed panel).
const char* const kHighlightDark = "QToolButton{background-color: #2d2d31; border: none;}";
// Eight digits are read with alpha first: 0D is 13 of 255, about five percent black laid over what
// lies beneath.
const char* const kHighlightLight = "QToolButton{background-color: #0D000000; border: none;}";
const char* const kHighlightReset = "QToolButton{background-color: #00000000; border: none;}";

// Chosen anew on each call, so after a theme switch the next hover already uses the matching
// colour.
QString highlightA()
{
    return QLatin1String(OfficeStyle::s_isOffice2013Dark ? kHighlightDark : kHighlightLight);
}

QString roundedStyle(const char* dark, const char* light)
{
    const QString radius = QString::number(11 * UnitUtil::dpiScale());
    return QString::fromLatin1(OfficeStyle::s_isOffice2013Dark ? dark : light).arg(radius);
}

QString highlightB()
{
    return roundedStyle("QToolButton{background-color: #30FFFFFF; border-radius: %1px;}",
                        "QToolButton{background-color: #2600B67F; border-radius: %1px;}");
}

QString normalB()
{
    return roundedStyle("QToolButton{background-color: #1affffff; border-radius: %1px;}",
                        "QToolButton{background-color: #14000000; border-radius: %1px;}");
}

QString skinPicture(const QString& name)
{
    return QStringLiteral(":/skin/%1/%2").arg(UnitUtil::isSmallImgReal() ? "image32" : "image", name);
}

// Fits the picture into the square without distorting it: a 40 by 20 picture with side 16 comes
// out 16 by 8. A fractional side is cut to whole pixels.
QPixmap scaledSquare(const QPixmap& picture, double side)
{
    return picture.scaled(int(side), int(side), Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

// The corner button that shows an action; it reloads its picture for each skin.
void followSkin(RibbonBar* bar, QAction* action)
{
    // The button is found by its default action, so the action must be on the bar already;
    // otherwise nothing matches and the call has no effect.
    for (RibbonButton* b : bar->findChildren<RibbonButton*>())
        if (b->defaultAction() == action)
            b->setIconPath(SkinIcon::path(action));
}

} // namespace

// Shared by all ribbon windows, so the window built last sets them. A QPointer turns null when its
// button is destroyed and has to be tested before use.
QPointer<QWidget> RibbonWindow::s_shareButton;
QPointer<QWidget> RibbonWindow::s_publishButton;

QEvent::Type SetupStyleEvent::eventType()
{
    // registerEventType() hands out a new number on each call. The static keeps the first one, so
    // that the posted event and the test in event() use the same type.
    static const QEvent::Type type = QEvent::Type(QEvent::registerEventType());
    return type;
}

RibbonWindow::RibbonWindow(QWidget* parent) : RibbonMainWindow(parent)
{
    // Null when the application runs with another style; currentTheme() then gives -1 and
    // applyTheme() does nothing.
    m_ribbonStyle = qobject_cast<RibbonStyle*>(QApplication::style());
    RibbonToolTip::setWrapMode(RibbonToolTip::NoWrap);

    RibbonBar* bar = ribbonBar();
    m_actionRibbonMinimize = bar->addAction(themeIcon(SkinArea, QStringLiteral("ribbonMinimize.png")),
                                            tr("Minimize the Ribbon"), Qt::ToolButtonIconOnly);
    m_actionRibbonMinimize->setCheckable(true);
    m_actionRibbonMinimize->setStatusTip(tr("Show only the tab names on the Ribbon"));
    m_actionRibbonMinimize->setShortcut(QKeySequence(tr("Ctrl+F1")));
    m_actionRibbonMinimize->setShortcutContext(Qt::WindowShortcut);
    SkinIcon::set(m_actionRibbonMinimize, QStringLiteral(":/skin/image32/ribbonMinimize.png"));
    // The bar's own widget is not in the window's action list; keep the key alive here.
    addAction(m_actionRibbonMinimize);
    connect(m_actionRibbonMinimize, &QAction::triggered, this, &RibbonWindow::maximizeToggle);

    connect(bar, &RibbonBar::minimizationChanged, this, &RibbonWindow::minimizationChanged);
    if (RibbonQuickAccessBar* qat = bar->quickAccessBar())
        connect(qat, &RibbonQuickAccessBar::showCustomizeMenu, this, &RibbonWindow::showQuickAccessCustomizeMenu);

    createCornerButtons();
    m_defaultFontSize = 9;
    // Posted, not sent, so event() handles it once events are processed instead of in the middle
    // of construction. The event queue owns the object and deletes it.
    QCoreApplication::postEvent(this, new SetupStyleEvent(currentTheme()));
    // The saved state has to be applied before the call below, which writes the bar's state back
    // to the configuration; the other way round a saved fold would be lost.
    if (config().ribbonMinimized)
        bar->setMinimized(true);
    // Called directly as well, since a bar that starts unfolded has had no change to report, while
    // the fold button still needs its check mark and picture.
    minimizationChanged(bar->isMinimized());
}

RibbonWindow::~RibbonWindow() = default;

void RibbonWindow::showShortCut()
{
    DataFormat::data_event2("Help", "Shortcut Key");
    ShortcutsDialog dialog(this);
    // Only an accepted dialog writes the shortcuts to their file.
    if (dialog.exec() != QDialog::Accepted)
        return;
    if (GCustomShortcut* shortcuts = GCustomShortcut::instance())
        shortcuts->saveToFile();
}

void RibbonWindow::userSignOut()
{
    if (JXCloudManager* cloud = JXCloudManager::live())
        cloud->signOut();
}

QString RibbonWindow::helpSiteUrl(const QString& path)
{
    // Callers take an empty result to mean that no site is set up, and then disable the entry or
    // tell the user.
    return SensitiveData::join(JXVersion::s_homePage, path);
}

// The order matters: followSkin() and getLastWidget() look for the button of an action, so they
// come after its addAction(), and the menus must exist by the end, when initRightTopsBtnMenu()
// attaches them.
void RibbonWindow::createCornerButtons()
{
    RibbonBar* bar = ribbonBar();

    // Help.
    QPixmap helpPicture(skinPicture(QStringLiteral("user_help.png")));
    if (UnitUtil::isScale() && !helpPicture.isNull())
        helpPicture = scaledSquare(helpPicture, 16 * UnitUtil::dpiScale());
    auto* help = new QAction(QIcon(helpPicture), QString(), this);
    SkinIcon::set(help, QStringLiteral(":/skin/image32/user_help.png"));
    help->setWhatsThis(QStringLiteral("actHelp"));
    help->setToolTip(tr("Help"));
    bar->addAction(help, Qt::ToolButtonIconOnly);
    followSkin(bar, help);

    m_helpMenu = new HoveShowMenu(this, 28, 9);
    m_helpMenu->setIconColumn(true);
    m_helpMenu->setSmallIcons(true);
    connect(m_helpMenu, &CustomRClickMenu::outsideAreaMove, m_helpMenu, [this]() {
        if (m_helpMenu->isVisible())
            m_helpMenu->hide();
    });
    // Clears the highlight that helpMenuAboutToShow() or a hover has set, because the leave
    // handler keeps it while the menu is open.
    connect(m_helpMenu, &QMenu::aboutToHide, this, [this]() {
        if (RibbonButton* b = ribbonBar()->actHelpBtn())
            if (!OfficeStyle::s_isShowBackstage)
                b->setStyleSheet(QLatin1String(kHighlightReset));
    });
    connect(m_helpMenu, &QMenu::aboutToShow, this, &RibbonWindow::helpMenuAboutToShow);
    // kind selects the command wired below: 0 the guide, 1 a web page, 2 the shortcut dialog, 3
    // customer service. path is used by kind 1 only. The table is static and filled once, so its
    // texts are merely marked for translation here, and tr() looks them up when the menu is built.
    struct HelpEntry { const char* text; const char* icon; int kind; const char* path; };
    static const HelpEntry entries[] = {
        {QT_TR_NOOP("Beginner's Guide"), "9_newGuide.png", 0, nullptr},
        {QT_TR_NOOP("Help Center"), "9_pictureTextGuide.png", 1, QT_TR_NOOP("/guide/ramiflow/")},
        {QT_TR_NOOP("Video Tutorials"), "9_videoGuide.png", 1, QT_TR_NOOP("/video/ramiflow/")},
        {QT_TR_NOOP("Shortcuts"), "9_shortCut.png", 2, nullptr},
        {QT_TR_NOOP("Release Notes"), "9_updateLog.png", 1, QT_TR_NOOP("/whats-new/ramiflow.html")},
        {QT_TR_NOOP("Customer Service"), "9_smartService.png", 3, nullptr},
    };
    const bool customerService = JXVersion::s_langPackingID == 4 || JXVersion::langBrev() == QLatin1String("en");
    for (const HelpEntry& e : entries) {
        if (e.kind == 3 && !customerService)
            continue;
        const QString file = QString::fromLatin1(e.icon);
        const QString folder = UnitUtil::isSmallImgReal() ? QStringLiteral(":/dock/image32/dock/")
                                                          : QStringLiteral(":/dock/image/dock/");
        QAction* a = m_helpMenu->addAction(QIcon(folder + file), tr(e.text));
        SkinIcon::setReloadedInMenus(a, QStringLiteral(":/dock/image32/dock/") + file);
        switch (e.kind) {
        case 0:
            connect(a, &QAction::triggered, this, [this]() {
                // The frame is looked up on the click, since this code runs while the window is
                // still being constructed.
                if (AppFrame* frame = AppFrame::ofWindow(this))
                    if (HelpCommands* help = frame->commands<HelpCommands>())
                        help->guideClicked();
            });
            break;
        case 3: // the chat page lives on its configured host: without one the entry waits
            a->setEnabled(!SensitiveData::s_customerServicePage.isEmpty());
            if (!a->isEnabled())
                a->setToolTip(tr("No customer-service page is set up."));
            connect(a, &QAction::triggered, this, [this]() {
                if (AppFrame* frame = AppFrame::ofWindow(this))
                    frame->commands<HelpCommands>()->smartCustomerService();
            });
            break;
        case 2: connect(a, &QAction::triggered, this, [this]() { showShortCut(); }); break;
        default: {
            // The pages live on the configured web site: without one the entry waits.
            const QString url = helpSiteUrl(tr(e.path));
            // The address is worked out once and copied into the handler, whereas the F1 action
            // below asks for it on each press.
            a->setEnabled(!url.isEmpty());
            if (url.isEmpty())
                a->setToolTip(tr("No help web site is set up."));
            else
                connect(a, &QAction::triggered, this, [this, url]() { openInBrowser(this, QUrl(url)); });
        }
        }
    }
    // A QMenu shows no action tooltips by default; without this the reasons set on disabled
    // entries would stay hidden.
    m_helpMenu->setToolTipsVisible(true);

    // F1 (or the key chosen for it) opens the Help Center.
    auto* helpDocument = new QAction(this);
    helpDocument->setShortcutContext(Qt::WindowShortcut);
    // This action is put in no menu here, so it has to belong to the window for its shortcut to
    // work.
    addAction(helpDocument);
    GCustomShortcut::instance()->applyActionShortcut(helpDocument, QStringLiteral("HelpDoc"));
    connect(helpDocument, &QAction::triggered, this, [this]() {
        const QString url = helpSiteUrl(tr("/guide/ramiflow/"));
        if (url.isEmpty())
            CustomMsgBox::showInformation(this, tr("Help"), tr("No help web site is set up: the help pages cannot be shown."));
        else
            openInBrowser(this, QUrl(url));
    });

    // Share.
    QPixmap sharePicture(skinPicture(QStringLiteral("share.png")));
    if (UnitUtil::dpiScale() != 1.0 && !sharePicture.isNull())
        sharePicture = scaledSquare(sharePicture, 16 * UnitUtil::dpiScale96());
    auto* share = new QAction(QIcon(sharePicture), tr("Share"), this);
    m_actionShare = share;
    connect(share, &QAction::triggered, this, [this]() {
        DataFormat::data_event2("Share", "SL048_Share", "Share_On_Right");
        DataFormat::data_eventShence("S_Share", "S_Share_Method", "On_Right");
        if (AppFrame* frame = AppFrame::ofWindow(this))
            frame->commands<ShareCommands>()->userShareDocument();
    });
    SkinIcon::set(share, QStringLiteral(":/skin/image32/share.png"));
    share->setWhatsThis(QStringLiteral("actShare"));
    share->setToolTip(tr("Generating sharing links"));
    bar->addAction(share, Qt::ToolButtonTextBesideIcon);
    // Taken straight after addAction(), because the next action added would make another widget
    // the last one.
    s_shareButton = bar->getLastWidget();
    followSkin(bar, share);

    // Publish.
    QPixmap publishPicture(skinPicture(QStringLiteral("publish.png")));
    if (UnitUtil::isScale() && !publishPicture.isNull())
        publishPicture = scaledSquare(publishPicture, 16 * UnitUtil::dpiScale96());
    m_actionPublish = new QAction(QIcon(publishPicture), tr("Publish"), this);
    SkinIcon::set(m_actionPublish, QStringLiteral(":/skin/image32/publish.png"));
    m_actionPublish->setWhatsThis(QStringLiteral("actPublish"));
    m_actionPublish->setToolTip(tr("Openness and releases of the document"));
    bar->addAction(m_actionPublish, Qt::ToolButtonTextBesideIcon);
    s_publishButton = bar->getLastWidget();
    followSkin(bar, m_actionPublish);
    connect(m_actionPublish, &QAction::triggered, this, [this]() {
        if (AppFrame* frame = AppFrame::ofWindow(this))
            frame->commands<PublishCommands>()->userPublishDocument();
    });

    // Sign in; the account part manages the button it becomes and wires
    // both commands (disabled until it does).
    auto* signIn = new QAction(themeIcon(DockArea, QStringLiteral("2_user.png")), tr("Sign In"), this);
    m_actionSignIn = signIn;
    signIn->setObjectName(QStringLiteral("signin"));
    signIn->setWhatsThis(QStringLiteral("signin"));
    signIn->setEnabled(false);
    bar->addAction(signIn, Qt::ToolButtonTextBesideIcon);

    m_accountMenu = new HoveShowMenu(this);
    connect(m_accountMenu, &CustomRClickMenu::outsideAreaMove, m_accountMenu, [this]() {
        if (m_accountMenu->isVisible())
            m_accountMenu->hide();
    });
    QAction* myAccount = m_myAccountAction = m_accountMenu->addAction(tr("My Account"));
    myAccount->setFont(JXVersion::menuFont());
    myAccount->setObjectName(QStringLiteral("myAccount"));
    myAccount->setEnabled(false);
    const QString exitPath = themeImagePath(CoolArea, QStringLiteral("1_exit_normal.png"));
    QPixmap exitPicture(exitPath);
    if (!exitPicture.isNull())
        exitPicture = scaledSquare(exitPicture, UnitUtil::dpiValue(12));
    QAction* signOut = m_accountMenu->addAction(QIcon(exitPicture), tr("Sign Out"));
    SkinIcon::set(signOut, exitPath);
    signOut->setFont(JXVersion::menuFont());
    connect(signOut, &QAction::triggered, this, &RibbonWindow::userSignOut);
    // The state is asked for each time the menu opens, as the user may have signed in or out
    // since. With signOut as the context, the connection ends along with the action.
    connect(m_accountMenu, &QMenu::aboutToShow, signOut,
            [signOut]() { signOut->setEnabled(JXCloudManager::isSignedIn()); });

    // Has to come last: it hands m_helpMenu and m_accountMenu to their buttons, and both are
    // created above.
    initRightTopsBtnMenu();
}

void RibbonWindow::popUpAtButton(QWidget* button, QMenu* menu)
{
    // A missing button or menu, or a menu that is already open, makes this a no-op, so hover
    // handlers can call it without testing first.
    if (!button || !menu || menu->isVisible())
        return;
    menu->popup(button->mapToGlobal(button->rect().bottomLeft()));
    // Worked out after popup(), because Qt may shift the menu to keep it on the screen. The
    // rectangle is the button in the menu's own coordinates: a 40 by 22 button at (900, 10) puts
    // an unshifted menu at (900, 31), which gives a 40 by 22 rectangle at (0, -21).
    if (auto* hover = qobject_cast<HoveShowMenu*>(menu))
        hover->stayRect = QRect(button->mapToGlobal(QPoint(0, 0)) - menu->pos(), button->size());
}

void RibbonWindow::placeQrPanels(QWidget* button)
{
    if (!button)
        return;
    const double s = UnitUtil::dpiScale();
    const QPoint bl = button->mapToGlobal(button->rect().bottomLeft());
    // Both panels share one x, found from the width of the app panel: with the button's left edge
    // at 1000, a panel 200 wide and scale 1, x is 1000 - 200 + 22 = 822. Without that panel its
    // width counts as 0.
    const int appWidth = m_appQrPanel ? m_appQrPanel->width() : 0;
    const int x = int(bl.x() - appWidth + 22 * s);
    if (m_appQrPanel)
        m_appQrPanel->move(x, bl.y());
    if (m_miniProgramQrPanel)
        m_miniProgramQrPanel->move(x, int(bl.y() + 27 * s));
}

void RibbonWindow::initRightTopsBtnMenu()
{
    RibbonBar* bar = ribbonBar();
    auto hoverButton = [](QToolButton* b) { return qobject_cast<RibbonButton*>(b); };

    if (RibbonButton* b = bar->productBtn()) {
        b->setPopupMode(QToolButton::InstantPopup);
        if (m_productMenu)
            b->setMenu(m_productMenu);
        if (RibbonButton* hb = hoverButton(b)) {
            connect(hb, &RibbonButton::enterBtn, this, [this, hb]() {
                hb->setStyleSheet(highlightA());
                // Events are handled during this wait, so the icon and the menu are looked at
                // after it, not before.
                waitWithEvents(10);
                if (!hb->icon().isNull())
                    popUpAtButton(hb, m_productMenu);
            }, Qt::UniqueConnection);
            connect(hb, &RibbonButton::leaveBtn, this, [this, hb]() {
                // While the menu is open the button keeps its highlight, although the pointer has
                // moved from the button to the menu.
                if (!m_productMenu || !m_productMenu->isVisible())
                    hb->setStyleSheet(QLatin1String(kHighlightReset));
            }, Qt::UniqueConnection);
        }
    }
    if (RibbonButton* b = bar->accountButton()) {
        b->setPopupMode(QToolButton::InstantPopup);
        b->setMenu(m_accountMenu);
        // Signed out, the button has no menu (only the sign-in command).
        connect(b, &RibbonButton::enterBtn, this, [this, b]() {
            if (!b->icon().isNull() && b->menu() == m_accountMenu)
                popUpAtButton(b, m_accountMenu);
        }, Qt::UniqueConnection);
    }
    if (RibbonButton* b = bar->actDownloadApp()) {
        if (m_appDownloadMenu)
            b->setMenu(m_appDownloadMenu);
        connect(b, &RibbonButton::enterBtn, this, [this, b]() {
            b->setStyleSheet(highlightB());
            waitWithEvents(10);
            b->setToolTip(QString());
            if (m_appDownloadMenu && !m_appDownloadMenu->isVisible())
                popUpAtButton(b, m_appDownloadMenu);
            // Done on each hover, even with the menu open already, so the panels are placed afresh
            // after the window has moved.
            placeQrPanels(b);
        }, Qt::UniqueConnection);
        connect(b, &RibbonButton::leaveBtn, this, [this, b]() {
            if (!m_appDownloadMenu || !m_appDownloadMenu->isVisible())
                b->setStyleSheet(normalB());
        }, Qt::UniqueConnection);
    }
    if (RibbonButton* b = bar->actHelpBtn()) {
        b->setPopupMode(QToolButton::InstantPopup);
        b->setMenu(m_helpMenu);
        // The menu comes once the pointer rests on the button; passing over it pops nothing.
        auto* rest = new QTimer(b);
        // The timer is a child of the button and is destroyed with it. It fires once after 100 ms,
        // so a pointer that leaves after 60 ms stops it and no menu opens.
        rest->setSingleShot(true);
        rest->setInterval(100);
        connect(rest, &QTimer::timeout, this, [this, b]() {
            // A late hover pops nothing once the menu is up from a click,
            // or another popup or a dialog came first.
            if (b->icon().isNull() || m_helpMenu->isVisible() || QApplication::activePopupWidget()
                || QApplication::activeModalWidget())
                return;
            popUpAtButton(b, m_helpMenu);
        });
        connect(b, &RibbonButton::enterBtn, this, [b, rest]() {
            b->setStyleSheet(highlightA());
            rest->start();
        });
        connect(b, &RibbonButton::leaveBtn, this, [this, b, rest]() {
            rest->stop();
            if (!m_helpMenu->isVisible())
                b->setStyleSheet(QLatin1String(kHighlightReset));
        });
    }
}

void RibbonWindow::helpMenuAboutToShow()
{
    DataFormat::data_eventShence("S_Help", "S_Help_Position",
                                 OfficeStyle::s_isShowBackstage ? "HomePage" : "EditPage");
    RibbonButton* help = ribbonBar()->actHelpBtn();
    if (!help || OfficeStyle::s_isShowBackstage)
        return;
    // opened by a click too: the button keeps its hover look while the menu shows
    help->setStyleSheet(highlightA());
    QPointer<RibbonButton> button = help;
    // The pointer is checked again after 100 ms, and the menu closes if it lies outside both the
    // button and the menu. Having the menu as context cancels the call if the menu is destroyed,
    // and the QPointer covers a button that is gone.
    QTimer::singleShot(100, m_helpMenu, [this, button]() {
        if (!button || !m_helpMenu->isVisible())
            return;
        // The button counts as five pixels larger to the right and below: at (900, 10) and 30 by
        // 22 it is taken as 35 by 27, so x reaches 934 and y 36.
        const QRect buttonRect(button->mapToGlobal(QPoint(0, 0)),
                               QSize(button->width() + 5, button->height() + 5));
        const QPoint cursor = QCursor::pos();
        if (!buttonRect.contains(cursor) && !m_helpMenu->geometry().contains(cursor))
            m_helpMenu->hide();
    });
}

int RibbonWindow::currentTheme() const
{
    return m_ribbonStyle ? int(m_ribbonStyle->getTheme()) : -1;
}

void RibbonWindow::options(QAction* act)
{
    // The entry's data is the theme it chooses; any other entry is the classic one.
    OfficeStyle::Theme theme = OfficeStyle::Office2007Blue;
    // A missing action or one without data gives -1, which falls through to the last branch and
    // the classic theme.
    const int chosen = act && act->data().isValid() ? act->data().toInt() : -1;
    if (chosen == OfficeStyle::Office2013White) {
        DataFormat::data_event2("Ribbon", "Options", "White");
        OfficeStyle::s_isOffice2013Dark = false;
        theme = OfficeStyle::Office2013White;
    } else if (chosen == OfficeStyle::Office2013Dark) {
        DataFormat::data_event2("Ribbon", "Options", "Dark Gray");
        OfficeStyle::s_isOffice2013Dark = true;
        theme = OfficeStyle::Office2013Dark;
    } else {
        OfficeStyle::s_isOffice2013Dark = false;
    }
    // The flag is up only while the signal and applyTheme() run. The dark flag is set before this
    // point, so slots called directly by the signal already read the new look.
    OfficeStyle::s_isThemeSwitch = true;
    emit themeChanged(theme);
    applyTheme(theme);
    OfficeStyle::s_isThemeSwitch = false;
}

void RibbonWindow::applyTheme(int theme)
{
    if (!m_ribbonStyle)
        return;
    // Three themes map to the skins 0, 1 and 2. Another one, such as Office2007Blue, leaves the
    // stored skin alone, so nothing is saved; choosing the dark theme while the skin is already 2
    // saves nothing either.
    const int before = config().skin;
    if (theme == OfficeStyle::Office2013White)
        config().skin = 0;
    else if (theme == OfficeStyle::Office2013Gray)
        config().skin = 1;
    else if (theme == OfficeStyle::Office2013Dark)
        config().skin = 2;
    // The chosen skin is kept at once, as the options are.
    if (config().skin != before)
        config().saveSoon();
    updateSystemButtonStyle(theme);
    m_ribbonStyle->setTheme(OfficeStyle::Theme(theme));
}

void RibbonWindow::updateSystemButtonStyle(int theme)
{
    // Depends on the order of the Theme values: those from Windows7Scenic to Office2013Dark, both
    // included, get a text-only button. New values placed between them would join the range.
    if (RibbonSystemButton* b = ribbonBar()->getSystemButton())
        b->setToolButtonStyle(theme >= OfficeStyle::Windows7Scenic && theme <= OfficeStyle::Office2013Dark
                                  ? Qt::ToolButtonTextOnly
                                  : Qt::ToolButtonFollowStyle);
}

bool RibbonWindow::event(QEvent* event)
{
    // The number was registered for SetupStyleEvent, which is what permits the static cast.
    if (event->type() == SetupStyleEvent::eventType())
        updateSystemButtonStyle(static_cast<SetupStyleEvent*>(event)->theme());
    return QMainWindow::event(event);
}

void RibbonWindow::paintEvent(QPaintEvent* event)
{
    QWidget::paintEvent(event);
    if (OfficeStyle::s_isShowBackstage)
        return;
    const double r = BaseEventArgs::s_dpiRate;
    RibbonBar* bar = ribbonBar();
    // A folded bar counts with a fixed height of 56 at rate 1 instead of its actual height.
    const int top = bar->isMinimized() ? int(56 * r) : bar->height();
    const int band = int(top + 24 * r);
    const bool dark = OfficeStyle::s_isOffice2013Dark;
    const int bottom = int(height() - 27 * r);
    QPainter p(this);
    // The fills overlap, so their order matters. At rate 1 with a bar 150 high, band is 174: the
    // first fill starts at 150 and is 174 high, and the second covers it from 174 down, leaving a
    // strip of 24 pixels in the first colour. The painter clips what extends below the window.
    p.fillRect(QRect(5, top, width() - 5, band), QColor(dark ? "#18181a" : "#f2f2f7"));
    p.fillRect(QRect(5, band, width() - 5, bottom), QColor(dark ? "#353537" : "#e1e1e8"));
    p.fillRect(QRect(0, band, int(5 * r), bottom), QColor(dark ? "#353537" : "#f2f2f7"));
}

bool RibbonWindow::nativeEvent(const QByteArray& eventType, void* message, long* result)
{
    // X11 and Wayland deliver no keyboard-layout requests to the window; layout
    // switching is the desktop's. Moves arrive as move events (moveEvent).
    return RibbonMainWindow::nativeEvent(eventType, message, result);
}

void RibbonWindow::moveEvent(QMoveEvent* event)
{
    RibbonMainWindow::moveEvent(event);
    if (OfficeStyle::s_isOutlineMode)
        moveOutlineGuide();
}

void RibbonWindow::includingAnimation(bool on)
{
    // Takes effect only if the application's style is an OfficeStyle; with another style the
    // request is dropped.
    if (auto* style = qobject_cast<OfficeStyle*>(QApplication::style()))
        style->setAnimationEnabled(on);
}

void RibbonWindow::maximizeToggle()
{
    RibbonBar* bar = ribbonBar();
    // The bar's own state decides, not the action's check mark, which the click has already
    // flipped. minimizationChanged() then sets the mark from the bar.
    bar->setMinimized(!bar->isMinimized());
    config().ribbonMinimized = bar->isMinimized();
}

void RibbonWindow::minimizationChanged(bool minimized)
{
    // Every way of folding the ribbon (key, collapse button, tab double click) is kept.
    config().ribbonMinimized = minimized;
    if (!m_actionRibbonMinimize)
        return;
    // setChecked() emits toggled() but not triggered(), so this does not lead back into
    // maximizeToggle().
    m_actionRibbonMinimize->setChecked(minimized);
    const QString file = minimized ? QStringLiteral("ribbonMaximize.png") : QStringLiteral("ribbonMinimize.png");
    m_actionRibbonMinimize->setIcon(themeIcon(SkinArea, file));
    SkinIcon::set(m_actionRibbonMinimize, QStringLiteral(":/skin/image32/") + file);
    // Comes after SkinIcon::set(), because it passes the path recorded for the action on to the
    // button.
    followSkin(ribbonBar(), m_actionRibbonMinimize);
}

void RibbonWindow::optionsFont(QAction* act)
{
    QFont font = ribbonBar()->font();
    // The entry's data is the point size; 0 the system's.
    const QVariant size = act ? act->data() : QVariant();
    // An entry without data keeps the current size. Data of 12 gives 12 points, while 0 or less
    // gives m_defaultFontSize, which the constructor sets to 9.
    if (size.isValid())
        font.setPointSize(size.toInt() > 0 ? size.toInt() : m_defaultFontSize);
    ribbonBar()->setFont(font);
    ribbonFontChanged(act);
}

void RibbonWindow::setDPIToggled(bool on)
{
    // The action and the style are tested separately, so either one may be absent without stopping
    // the other from being updated.
    if (m_actionDpi)
        m_actionDpi->setEnabled(on);
    if (m_ribbonStyle)
        m_ribbonStyle->setDPIAware(on);
}

void RibbonWindow::showQuickAccessCustomizeMenu(QMenu*)
{
    DataFormat::data_event2("Import", "SL035_Import_dropdown");
}

void RibbonWindow::switchQuickAccessBarPosition()
{
    RibbonBar* bar = ribbonBar();
    // Any position other than the top one leads back to the top.
    bar->setQuickAccessBarPosition(bar->quickAccessBarPosition() == RibbonBar::QATopPosition
                                       ? RibbonBar::QABottomPosition
                                       : RibbonBar::QATopPosition);
}

void RibbonWindow::frameTheme(bool on)
{
    ribbonBar()->setFrameThemeEnabled(on);
}
