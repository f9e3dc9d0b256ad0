// Corner buttons of the main window's ribbon (the skin menu) and the
// frosted-glass colour command.
#include "MainWindow.h"
#include "BrowserLaunch.h"
#include "AccountCommands.h"
#include "FrameParts.h"
#include "WindowFrame.h"

#include "SharedColorDialog.h"

#include <QAction>
#include <QActionGroup>
#include <QLabel>
#include <QPointer>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

#include "CustomRClickMenu.h"
#include "DataFormat.h"
#include "GalleryMenu.h"
#include "HoveShowMenu.h"
#include "JXConfig.h"
#include "JXDocument.h"
#include "HelpCommands.h"
#include "ServiceClientCommands.h"
#include "MessageCentreCommands.h"
#include "JXVersion.h"
#include "RuningLog.h"
#include "UnitUtil.h"
#include "style/ThemeStyle.h"
#include "SkinIcon.h"

using namespace Qtitan;

namespace {

// The ribbon font sizes; the entry's data is the point size optionsFont sets (0 the system's).
const struct {
    // Kept untranslated here. createSkinMenu passes it through QObject::tr when it builds the
    // entry, so the context in the table has to stay "QObject".
    const char* text;
    int pointSize;
} kRibbonFontSizes[] = {
    {QT_TRANSLATE_NOOP("QObject", "System Default"), 0},
    {QT_TRANSLATE_NOOP("QObject", "Normal"), 9},
    {QT_TRANSLATE_NOOP("QObject", "Large"), 11},
    {QT_TRANSLATE_NOOP("QObject", "Extra Large"), 13},
};

// Puts a checkable entry in the menu and in the group at once: the menu shows and owns it, while
// the exclusive group clears the other ticks and reports the click. The action is returned so that
// the caller can attach its data.
QAction* addChoice(QMenu* menu, QActionGroup* group, const QString& text, const QString& name)
{
    QAction* a = menu->addAction(text);
    a->setObjectName(name);
    a->setCheckable(true);
    a->setFont(JXVersion::menuFont());
    group->addAction(a);
    return a;
}

constexpr int kSkinArea = 4;

// "border: none": the sheet paints the pressed state too (see RibbonWindow).
const char* const kHoverDark = "QToolButton{background-color: #2d2d31; border: none;}";
// Eight digits are read as alpha first: 0D is 13 of 255, so this is black at about 5 percent and
// the ribbon shows through.
const char* const kHoverLight = "QToolButton{background-color: #0D000000; border: none;}";
// Alpha 00 makes the background fully transparent. Setting this sheet is how a hover colour is
// taken off again.
const char* const kRest = "QToolButton{background-color: #00000000; border: none;}";

QString radius()
{
    return QString::number(10 * UnitUtil::dpiScale());
}

// Reads the dark flag at the moment of the call. The hover handler calls it on each enter, so a
// changed skin shows at the next hover without wiring the button again.
QString hoverStyle()
{
    return QLatin1String(OfficeStyle::s_isOffice2013Dark ? kHoverDark : kHoverLight);
}

// The look of the App button in createAppMenu when the pointer is elsewhere and its menu is
// closed. %1 is the text colour of the current skin, %2 the corner radius.
QString appGreyStyle()
{
    return QStringLiteral("QToolButton{background-color:rgba(0, 0, 0, 0.08); color: %1; border-radius: %2px;}")
        .arg(OfficeStyle::s_isOffice2013Dark ? QStringLiteral("#dadadf") : QStringLiteral("#000000"), radius());
}

// The App button's look while the pointer is on it or its menu is open. The green is the same in
// both skins, so just the radius is filled in.
QString appGreenStyle()
{
    return QStringLiteral("QToolButton{background-color:rgba(0, 182, 127, 0.15); color: #00b67f; border-radius: %1px;}")
        .arg(radius());
}

// For the App button without a menu. No enter and leave handlers change its sheet in that case, so
// the hover and disabled looks have to be rules of the sheet itself.
QString appPlainStyle()
{
    return QStringLiteral("QToolButton{background-color:rgba(0, 0, 0, 0.08); color: %1; border-radius: %2px;}"
                          "QToolButton::Hover{background-color:rgba(0, 182, 127, 0.15); color: #00b67f;}"
                          "QToolButton:disabled{background-color:rgba(0, 0, 0, 0.03); color: %3;}")
        .arg(OfficeStyle::s_isOffice2013Dark ? QStringLiteral("#dadadf") : QStringLiteral("#000000"), radius(),
             OfficeStyle::s_isOffice2013Dark ? QStringLiteral("#6e6e73") : QStringLiteral("#a0a0a0"));
}

// Skin pictures sit directly in the folder (":/skin/image32/x.png").
QString cornerPicture(const QString& area, const QString& file, bool small)
{
    return QStringLiteral(":/%1/%2/%3").arg(area, small ? QStringLiteral("image32") : QStringLiteral("image"), file);
}

// Loads a picture and brings it to the given side, but only on a scaled display; otherwise it
// keeps its own size and the side is ignored. The side is cut to whole pixels, so 17.6 becomes 17.
// A missing picture is returned as a null pixmap without trying to scale it.
QPixmap scaledIcon(const QString& path, double side)
{
    QPixmap picture(path);
    if (UnitUtil::isScale() && !picture.isNull())
        picture = picture.scaled(int(side), int(side), Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return picture;
}

// A sibling product's page lives on the configured home site: without one the
// entry waits.
void wireProductPage(QAction* entry, const QString& path, const char* event)
{
    const QString url = RibbonWindow::helpSiteUrl(path);
    entry->setEnabled(!url.isEmpty());
    if (url.isEmpty()) {
        // The tooltip tells the user why the entry is grey. The early return leaves it without a
        // click handler.
        entry->setToolTip(MainWindow::tr("No web site is set up for this product."));
        return;
    }
    // The address is copied into the handler, but the event name is kept as a bare pointer. It
    // must outlive the entry, which holds for the string literals the callers pass.
    QObject::connect(entry, &QAction::triggered, entry, [url, event] {
        DataFormat::data_event2("Halvex_Product", event, "From_Product_Center");
        openInBrowser(nullptr, QUrl(url));
    });
}

// Pops the menu up under the button and remembers the button's rectangle in
// the menu's coordinates, so that leaving both closes it.
void popUnder(QToolButton* button, HoveShowMenu* menu)
{
    // The last pixel row of the button, in screen coordinates: a 30 x 20 button at (100, 50) gives
    // (100, 69).
    const QPoint at = button->mapToGlobal(button->rect().bottomLeft());
    menu->popup(at);
    // Worked out after popup, because the menu may have been moved to fit the screen and its real
    // position is needed. If the menu opened at (100, 69) under a button at (100, 50), the
    // rectangle starts at (0, -19), just above the menu.
    menu->stayRect = QRect(button->mapToGlobal(QPoint(0, 0)) - menu->pos(), button->size());
}

} // namespace

// Builds the skin button with its menu and then the other corner buttons. Without a backstage view
// there is nothing to add them to, and an existing skin menu means the work is done, so a second
// call adds nothing.
void MainWindow::createSkinMenu()
{
    if (!m_parts->backstageView || m_parts->skinMenu)
        return;
    QPixmap picture(UnitUtil::isSmallImg() ? QStringLiteral(":/skin/image32/skin.png")
                                           : QStringLiteral(":/skin/image/skin.png"));
    // Here the side follows the event rate: 16 units at a rate of 1.5 make 24 pixels. A picture
    // that failed to load is left alone.
    if (UnitUtil::isScale() && !picture.isNull()) {
        const int side = int(16 * BaseEventArgs::s_dpiRate);
        picture = picture.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    }
    auto* skinAction = new QAction(QIcon(picture), QString(), this);
    skinAction->setToolTip(tr("Skin"));
    skinAction->setWhatsThis(QStringLiteral("SoftSkin"));
    // The image32 path is recorded even when the picture above came from the image folder. It must
    // be set before the button below asks SkinIcon for the path.
    SkinIcon::set(skinAction, QStringLiteral(":/skin/image32/skin.png"));

    m_parts->skinMenu = new CustomRClickMenu(this);
    m_parts->skinMenu->setObjectName(QStringLiteral("skinMenu"));
    if (RibbonButton* button = m_parts->backstageView->addRightTopBtns(skinAction, Qt::ToolButtonIconOnly, m_parts->skinMenu))
        button->setIconPath(SkinIcon::path(skinAction));   // follows the skin

    auto* skins = new QActionGroup(m_parts->skinMenu);
    skins->setExclusive(true);
    QAction* white = addChoice(m_parts->skinMenu, skins, tr("White"), QStringLiteral("WhiteSkin"));
    QAction* dark = addChoice(m_parts->skinMenu, skins, tr("Dark"), QStringLiteral("DarkSkin"));
    // The theme value travels with the action, so one slot can serve both entries. It is separate
    // from the numbers 0 and 2 that the ticks compare with the stored skin.
    white->setData(int(OfficeStyle::Office2013White));
    dark->setData(int(OfficeStyle::Office2013Dark));
    connect(skins, &QActionGroup::triggered, this, &MainWindow::options);

    // The ribbon font sizes share the menu: one place for the window's look.
    m_parts->skinMenu->addSeparator();
    auto* fontMenu = new CustomRClickMenu(tr("Ribbon Font Size"), m_parts->skinMenu);
    fontMenu->setObjectName(QStringLiteral("ribbonFontMenu"));
    m_parts->skinMenu->setSubmenuArrow(true);
    auto* sizes = new QActionGroup(fontMenu);
    sizes->setExclusive(true);
    // The entry's point size is put on the action that addChoice returns; optionsFont gets that
    // action from the group's signal. The size entries need no object name.
    for (const auto& size : kRibbonFontSizes)
        addChoice(fontMenu, sizes, QObject::tr(size.text), QString())->setData(size.pointSize);
    // Relies on "System Default" being the first row of the table. setChecked does not emit
    // triggered, so ticking it here does not run optionsFont.
    sizes->actions().first()->setChecked(true);
    connect(sizes, &QActionGroup::triggered, this, &MainWindow::optionsFont);
    m_parts->skinMenu->addMenu(fontMenu);

    // The ticks follow the stored skin, however it was last changed.
    auto tick = [white, dark]() {
        // With a stored skin other than 0 or 2 both calls clear their tick, and the menu shows no
        // choice.
        white->setChecked(config().skin == 0);
        dark->setChecked(config().skin == 2);
    };
    // Run once now for the state after building, then again before each opening, so code that
    // changes the stored skin need not know about the menu.
    tick();
    connect(m_parts->skinMenu, &QMenu::aboutToShow, this, tick);

    // Comes after the skin button, because the corner buttons are added in the order of these
    // calls.
    createRightTopButtons();
}

// Adds the product, help, message and App buttons in that order and wires the hover behaviour at
// the end, when the buttons and menus exist. It uses the backstage view without a test, so it
// relies on the check createSkinMenu has made before calling it.
void MainWindow::createRightTopButtons()
{
    // Decides two things below: whether the product menu gets its second product entry, and
    // whether the App button opens a menu or leads to the download page.
    const bool homeMarket = JXVersion::s_langPackingID == 4;
    const bool smallReal = UnitUtil::isSmallImgReal();
    const double k = BaseEventArgs::s_dpiRate;

    // Product centre.
    if (!JXVersion::isKQTM()) {
        auto* product = new QAction(QIcon(scaledIcon(cornerPicture(QStringLiteral("skin"), QStringLiteral("user_center.png"),
                                                                   smallReal),
                                                     16 * UnitUtil::dpiScale96())),
                                    QString(), this);
        product->setWhatsThis(QStringLiteral("PdtCenter"));
        SkinIcon::set(product, QStringLiteral(":/skin/image32/user_center.png"));
        m_parts->productButton = m_parts->backstageView->addRightTopBtns(product, Qt::ToolButtonIconOnly);
        if (m_parts->productButton)
            m_parts->productButton->setIconPath(SkinIcon::path(product));

        m_productMenu = new HoveShowMenu(this, 28, 9);
        m_productMenu->setObjectName(QStringLiteral("productMenu"));
        // Hiding the menu makes it emit aboutToHide, and the next handler then resets the button.
        // The style is therefore restored in one place, however the menu came to close.
        connect(m_productMenu, &CustomRClickMenu::outsideAreaMove, this, [this] {
            if (m_productMenu->isVisible())
                m_productMenu->hide();
        });
        // Needed because the leave handler in wireHoverButton does nothing while the menu is open.
        // Without this the button would keep its hover colour after the menu closed.
        connect(m_productMenu, &QMenu::aboutToHide, this, [this] {
            if (m_parts->productButton)
                m_parts->productButton->setStyleSheet(QLatin1String(kRest));
        });
        const QString dock = smallReal ? QStringLiteral(":/dock/image32/dock/") : QStringLiteral(":/dock/image/dock/");
        QAction* tess = m_productMenu->addAction(QIcon(dock + QStringLiteral("8_tessLog.png")),
                                                 tr("Tessaplan\nAll-in-one Diagram Software"));
        SkinIcon::setReloadedInMenus(tess, QStringLiteral(":/dock/image32/dock/8_tessLog.png"));
        // The page path goes through tr, so a translation can name a page of its own. The entry is
        // disabled if no address comes out of it.
        wireProductPage(tess, tr("/tessaplan/"), "SL186_Tessaplan");
        if (homeMarket) {
            QAction* corvane = m_productMenu->addAction(QIcon(dock + QStringLiteral("8_corvaneLog.png")),
                                                        QString::fromUtf8("Corvane\n可多人实时协作的云端设计工具"));
            SkinIcon::setReloadedInMenus(corvane, QStringLiteral(":/dock/image32/dock/8_corvaneLog.png"));
            wireProductPage(corvane, tr("/corvane/"), "SL187_Corvane");
        }
        // Unlike the product entries this one is not tied to a site address here: it goes to the
        // account commands and stays enabled.
        QAction* more = m_productMenu->addAction(QIcon(), tr("More Product"));
        more->setObjectName(QStringLiteral("More Product"));
        connect(more, &QAction::triggered, this, [this] { commands<AccountCommands>()->showProducts(); });
    }

    // Help: the ribbon frame shows its button already; it keeps the rest
    // style once its menu hides.
    if (HoveShowMenu* help = helpMenu()) {
        // Adds a help button only if the ribbon has none yet; a second one would otherwise appear
        // beside it.
        if (!ribbonBar()->actHelpBtn()) {
            auto* helpAction = new QAction(
                QIcon(scaledIcon(cornerPicture(QStringLiteral("skin"), QStringLiteral("user_help.png"), smallReal), 16 * k)),
                QString(), this);
            helpAction->setWhatsThis(QStringLiteral("actHelp"));
            SkinIcon::set(helpAction, QStringLiteral(":/skin/image32/user_help.png"));
            if (RibbonButton* b = m_parts->backstageView->addRightTopBtns(helpAction, Qt::ToolButtonIconOnly))
                b->setIconPath(SkinIcon::path(helpAction));
        }
        // The button is looked up when the menu hides instead of being captured, so the handler
        // works with whichever help button the ribbon has then, or does nothing if it has none.
        connect(help, &QMenu::aboutToHide, this, [this] {
            if (RibbonButton* b = ribbonBar()->actHelpBtn())
                b->setStyleSheet(QLatin1String(kRest));
        });
    }

    // Message centre.
    auto* message = new QAction(themeIcon(kSkinArea, QStringLiteral("pushWMsg.png")), tr("Message Center"), this);
    message->setToolTip(tr("Message Center"));
    message->setWhatsThis(QStringLiteral("MessageCenter"));
    SkinIcon::set(message, QStringLiteral(":/skin/image32/pushWMsg.png"));
    commands<MessageCentreCommands>()->setMessageAction(message);
    connect(message, &QAction::triggered, this, [this] {
        DataFormat::data_event2("MessageCenter", "SL146_Click_Message_Center");
        commands<MessageCentreCommands>()->showVuRedeMsg();
    });
    RibbonButton* messageButton = m_parts->backstageView->addRightTopBtns(message, Qt::ToolButtonIconOnly);
    if (messageButton)
        messageButton->setIconPath(SkinIcon::path(message));
    // The push client switches the message centre's icon.
    commands<ServiceClientCommands>()->setMessageCenter(message, messageButton);

    // App.
    auto* app = new QAction(tr("App"), this);
    app->setWhatsThis(QStringLiteral("AppDownload"));
    app->setObjectName(QStringLiteral("AppDownload"));
    // Stored before the branch below because createAppMenu reads it to attach the menu and the
    // hover handlers. The action has no picture, so the button shows text only.
    m_parts->appButton = m_parts->backstageView->addRightTopBtns(app, Qt::ToolButtonTextOnly);

    if (homeMarket)
        createAppMenu();
    else if (m_parts->appButton) {
        m_parts->appButton->setStyleSheet(appPlainStyle());
        // The download page of the mobile app, on the home site.
        app->setEnabled(!HelpCommands::phonePage().isEmpty());
        app->setToolTip(HelpCommands::phonePageTip());
        connect(app, &QAction::triggered, this, [this] { commands<HelpCommands>()->phoneVersionClicked(); });
    }
    // No test is needed for a missing button: wireHoverButton returns at once on null. The App
    // button is not passed to it, as it has its own colours and handlers.
    wireHoverButton(m_parts->productButton, m_productMenu);
    // A null menu asks for the popup mode alone and leaves the hover handling as it is.
    wireHoverButton(ribbonBar()->actHelpBtn(), nullptr);
}

// Builds a menu with two entries, each opening a panel with a picture and a caption, and then ties
// it to the App button. The menu is built even if there is no button; the last part is skipped
// then. The hover handlers are separate from wireHoverButton because this button turns green and
// its panels need fixed places.
void MainWindow::createAppMenu()
{
    const bool smallReal = UnitUtil::isSmallImgReal();
    const double k = BaseEventArgs::s_dpiRate;
    m_parts->appMenu = new HoveShowMenu(this, 28, 9);
    m_parts->appMenu->setObjectName(QStringLiteral("appMenu"));
    auto grey = [this] {
        if (m_parts->appButton) {
            m_parts->appButton->setStyleSheet(appGreyStyle());
            m_parts->appButton->setFont(JXVersion::menuFont());
        }
    };
    connect(m_parts->appMenu, &CustomRClickMenu::outsideAreaMove, this, [this, grey] {
        if (m_parts->appMenu->isVisible())
            m_parts->appMenu->hide();
        // Also covers the case where the menu was already hidden, since no aboutToHide follows
        // then to restore the colour.
        grey();
    });
    connect(m_parts->appMenu, &QMenu::aboutToHide, this, grey);

    // One row per entry. The text and caption are translation keys passed to tr in the loop. The
    // side and spacing are unscaled and get multiplied by the rate there. The event name is sent
    // when the panel opens and also tells the loop which member keeps the panel.
    struct Entry { const char* text; const char* icon; const char* picture; int side; int spacing;
                   const char* caption; const char* event; };
    static const Entry entries[] = {
        {QT_TR_NOOP("扫码下载APP"), "1_phone.png", "6_upload.png", 140, 8, QT_TR_NOOP("下载APP\n支持Android & iOS"),
         "S_DownloadApp"},
        {QT_TR_NOOP("扫码使用小程序"), "1_littleApp.png", "6_applet.png", 150, 12,
         QT_TR_NOOP("微信扫码打开小程序\n随时随地逛社区"), "S_UseMiniprogram"},
    };
    QList<QLabel*> pictures;
    QList<QLabel*> captions;
    for (const Entry& e : entries) {
        const QString icon = QString::fromLatin1(e.icon);
        QAction* a = m_parts->appMenu->addAction(
            QIcon(QStringLiteral(":/share/%1/share/").arg(smallReal ? "image32" : "image") + icon), tr(e.text));
        SkinIcon::setReloadedInMenus(a, QStringLiteral(":/share/image32/share/") + icon);
        // QAction::setMenu does not take ownership of a menu, so the window is given as the parent
        // to delete it.
        auto* sub = new GalleryMenu(this);
        auto* picture = new QLabel(sub);
        // The label is larger than the picture in it. At a rate of 1 a 140 picture leaves 15
        // pixels on each side, and a 150 one leaves 10.
        picture->setFixedSize(int(170 * k), int(170 * k));
        picture->setAlignment(Qt::AlignCenter);
        QPixmap qr(QStringLiteral(":/home/%1/home/").arg(UnitUtil::isSmallImg() ? "image32" : "image")
                   + QLatin1String(e.picture));
        // If the picture is missing the label stays empty but keeps its fixed size, so the caption
        // does not move.
        if (!qr.isNull())
            picture->setPixmap(qr.scaled(int(e.side * k), int(e.side * k), Qt::KeepAspectRatio,
                                         Qt::SmoothTransformation));
        auto* caption = new QLabel(tr(e.caption), sub);
        caption->setAlignment(Qt::AlignCenter);
        caption->setFont(JXVersion::menuFont());
        auto* layout = new QVBoxLayout;
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(int(e.spacing * k));
        layout->addWidget(picture, 5, Qt::AlignCenter);
        layout->addWidget(caption, 1, Qt::AlignCenter);
        layout->addStretch();
        sub->setMenuLayout(layout, QSize(), 0);
        // The handler gets its own copy of the name, so the pointer it passes on stays valid for
        // as long as the connection lives.
        const QByteArray event = e.event;
        connect(sub, &QMenu::aboutToShow, this, [event] { DataFormat::data_eventShence(event.constData()); });
        a->setMenu(sub);
        // Comparing with a QByteArray compares the characters; two bare pointers would compare
        // addresses.
        if (e.event == QByteArray("S_DownloadApp")) {
            m_parts->appDownloadSubMenu = sub;
        } else {
            // Whatever is not the download entry ends up here. A third row in the table would
            // overwrite this member, so it would need a case of its own.
            m_parts->appAppletSubMenu = sub;
        }
        pictures << picture;
        captions << caption;
    }
    // The colours are chosen at each opening rather than when the menu is built, so the labels
    // match a skin that changed in between. The lists are copied into the handler, while the
    // labels belong to their panels.
    connect(m_parts->appMenu, &QMenu::aboutToShow, this, [pictures, captions] {
        const bool dark = OfficeStyle::s_isOffice2013Dark;
        for (QLabel* l : pictures) {
            StyleSheetParams p(1);
            p.backgroundColor = dark ? QStringLiteral("#565658") : QStringLiteral("#e6e6e6");
            l->setStyleSheet(themeStyleSheet(p));
        }
        for (QLabel* l : captions) {
            StyleSheetParams p(1);
            p.textColor = dark ? QStringLiteral("rgba(255, 255, 255, 255)") : QStringLiteral("rgba(34, 34, 34, 255)");
            l->setStyleSheet(themeStyleSheet(p));
        }
    });

    if (!m_parts->appButton)
        return;
    m_parts->appButton->setMenu(m_parts->appMenu);
    // Turns the button green on enter and opens the menu if it is still closed. The places of both
    // panels are worked out again at each opening, because the window may have moved.
    connect(m_parts->appButton, &RibbonButton::enterBtn, this, [this] {
        m_parts->appButton->setStyleSheet(appGreenStyle());
        m_parts->appButton->setFont(JXVersion::menuFont());
        const QPoint p = m_parts->appButton->mapToGlobal(m_parts->appButton->rect().bottomLeft());
        if (m_parts->appButton->menu() && !m_parts->appButton->menu()->isVisible()) {
            popUnder(m_parts->appButton, m_parts->appMenu);
            const double d = UnitUtil::dpiScale();
            // Puts the panels to the left, their right edge 16 units past the button's left edge.
            // With the button at 1000, a scale of 1 and a panel 200 wide, x is 1016 - 200 = 816.
            // The second panel uses the same x and so follows the first one's width.
            const int x = int(p.x() + 16 * d - (m_parts->appDownloadSubMenu ? m_parts->appDownloadSubMenu->width() : 0));
            if (m_parts->appDownloadSubMenu)
                m_parts->appDownloadSubMenu->setFixedPopupPos(true, x, p.y());
            // The second panel opens 27 scaled units lower than the first: with the button's
            // bottom at 60 and a scale of 1, at 87.
            if (m_parts->appAppletSubMenu)
                m_parts->appAppletSubMenu->setFixedPopupPos(true, x, int(p.y() + 27 * d));
        }
    });
    // The button stays green while its menu is open, since the pointer has usually just moved into
    // the menu. The menu's own aboutToHide handler turns it grey later.
    connect(m_parts->appButton, &RibbonButton::leaveBtn, this, [this] {
        if (!m_parts->appButton->menu() || !m_parts->appButton->menu()->isVisible()) {
            m_parts->appButton->setStyleSheet(appGreyStyle());
            m_parts->appButton->setFont(JXVersion::menuFont());
        }
    });
}

// Gives a button its hover colour and opens its menu shortly after the pointer enters. The colour
// goes back to rest in one of two ways: here on leave when the menu is closed, or in the menu's
// own aboutToHide handler.
void MainWindow::wireHoverButton(RibbonButton* button, HoveShowMenu* menu)
{
    if (!button)
        return;
    // Set before the menu is looked at, so the help button gets it too. A click then opens the
    // menu at once.
    button->setPopupMode(QToolButton::InstantPopup);
    if (menu) {
        button->setMenu(menu);
    } else {
        // The help button: the frame already pops its menu up on hover.
        return;
    }
    // The handlers hold a guarded pointer, which turns null if the button is destroyed. The
    // delayed call below needs that most, as it runs after the event that started it.
    QPointer<RibbonButton> guard = button;
    connect(button, &RibbonButton::enterBtn, this, [guard] {
        if (!guard)
            return;
        guard->setStyleSheet(hoverStyle());
        // The menu opens 10 ms after the colour change, so the state is looked up again by then:
        // the button must still exist and have an icon, and its menu must be a hover menu that is
        // not open yet.
        QTimer::singleShot(10, guard, [guard] {
            auto* hover = guard ? qobject_cast<HoveShowMenu*>(guard->menu()) : nullptr;
            if (guard && !guard->icon().isNull() && hover && !hover->isVisible())
                popUnder(guard, hover);
        });
    });
    // While the menu is open the hover colour stays, which shows what button the menu belongs to.
    connect(button, &RibbonButton::leaveBtn, this, [guard] {
        if (guard && (!guard->menu() || !guard->menu()->isVisible()))
            guard->setStyleSheet(QLatin1String(kRest));
    });
}

void MainWindow::changeFuzzyglassColor()
{
    QColor chosen(Qt::white);
    // White is the colour the dialog starts from, and the picked colour comes back in the same
    // variable. The return value tells a choice of white from a cancelled dialog.
    const bool picked = pickColorWithDialog(chosen);
    if (picked)
        addCustomColor(chosen);
    // A cancelled choice clears the colour: the window goes back to no frosted glass.
    const QString name = picked && chosen.isValid() ? chosen.name() : QString();
    // The name has the form "#ffffff", without alpha. It goes into the settings and into the
    // running style, and both are set before menuUpdate is called so that the refresh finds the
    // new value.
    config().frostedGlassColor = name;
    OfficeStyle::s_fuzzyglassColor = name;
    if (m_parts->backstageView)
        m_parts->backstageView->menuUpdate();
}

HoveShowMenu* MainWindow::productMenu() const
{
    return m_productMenu;
}
