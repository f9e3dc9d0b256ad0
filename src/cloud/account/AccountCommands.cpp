/*
 * Ties the window's account button, message boxes and cloud pages to the cloud manager. install()
 * subscribes to the manager, whose replies then reach requestFinished() through the event loop and
 * go on to the success or error helpers. A successful sign-in ends in updateAccountButton(true),
 * which shows the menu and an initial, then asks the manager for the picture that
 * applyAccountPicture() puts in its place. userSignOut() empties the manager first and resets the
 * button afterwards. The keyring balloon has its own path: loginChanged starts it, and event
 * filters on the window and the account button show and move it.
 */
#include "AccountCommands.h"
#include "CefGoogleDrive.h"
#include "DriveCommands.h"

#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QEvent>
#include <QJsonObject>
#include <QMenu>
#include <QTimer>
#include <QToolButton>
#include <QUrl>

#include "AccountService.h"
#include "CefGeneralView.h"
#include "CloudRequest.h"
#include "CloudRequestKind.h"
#include "CustomMsgBox.h"
#include "DataFormat.h"
#include "HoveShowMenu.h"
#include "DocumentCommands.h"
#include "JXCloudManager.h"
#include "JXConfig.h"
#include "JXDocument.h"
#include "JXVersion.h"
#include "MdiView.h"
#include "QtitanRibbon.h"
#include "SensitiveData.h"
#include "RuningLog.h"
#include "SecretStore.h"
#include "SpaceNotEnoughDlg.h"
#include "TipWidget.h"
#include "UnitUtil.h"
#include "WindowAccountButton.h"

int AccountCommands::s_signOutLockMs = 1000;

namespace {
// Kinds whose own receivers tell the user about a failed transfer (the
// opens and the canvas's cloud saves): no second box here.
bool accountReportedElsewhere(uint kind)
{
    // These kinds stay quiet here for results 4, 5, 7 and 8 only; requestFinished() does not ask
    // this function about results 6, 9 and 3003.
    switch (kind) {
    case CAT_OpenPersonalFile:
    case CAT_OpenPersonalFileTemp:
    case CAT_OpenTeamFile:
    case CAT_SaveFile:
    case CAT_SaveImage:
        return true;
    default:
        return false;
    }
}

// The share commands answer the success of their own kinds.
bool accountShareKind(uint kind)
{
    // Both ends count, so 27 and 32 are share kinds. requestSucessJasonParse() returns at once for
    // them and leaves the cursors alone.
    return (kind >= 27 && kind <= 32) || kind == CAT_ShareUpdate;
}

} // namespace

void AccountCommands::install()
{
    if (m_installed)
        return;
    JXCloudManager* cloud = JXCloudManager::of(&frame());
    if (!cloud)
        return;
    // Set only after a manager was found, so a call that comes too early leaves a later one free
    // to connect. Once set, a repeated call cannot connect twice, which would show every box
    // twice.
    m_installed = true;
    // After the dispatch: a box's own event loop never runs inside the reply's handling.
    connect(cloud, &JXCloudManager::requestFinished, this, &AccountCommands::requestFinished, Qt::QueuedConnection);
    connect(cloud, &JXCloudManager::accountPictureReady, this, &AccountCommands::applyAccountPicture);
    connect(cloud, &JXCloudManager::loginChanged, this, [this](bool signedIn) {
        if (signedIn)
            saySignInNotRemembered();
    });
}

QString AccountCommands::notRememberedText()
{
    return tr("No keyring is running, so this sign-in will not be remembered: you will be asked to sign in "
              "again after the program closes.");
}

TipWidget* AccountCommands::notRememberedBalloon() const
{
    return qobject_cast<TipWidget*>(m_notRemembered.data());
}

void AccountCommands::saySignInNotRemembered()
{
    if (m_saidNotRemembered || SecretStore::remembersKeyringOnly())
        return;
    // Set before the window is looked up, so the log line and the balloon come at most once for
    // this object, however many sign-ins follow.
    m_saidNotRemembered = true;
    RuningLog::log(QStringLiteral("sign-in: no keyring, the sign-in is kept until the program closes"));
    QWidget* top = window();
    if (!top)
        return;
    auto* balloon = new TipWidget(1, top);
    balloon->setContent(notRememberedText(), false);
    balloon->setPlacement(4, int(24 * UnitUtil::dpiScale()));
    // A guarded pointer: it turns null by itself when the balloon is deleted, and eventFilter()
    // and placeNotRemembered() then leave the matter alone.
    m_notRemembered = balloon;
    if (top->isVisible())
        showNotRemembered();
    else
        top->installEventFilter(this); // a sign-in read at start: shown with the window
}

// Null when the frame has no ribbon bar, so callers test the result each time instead of keeping
// it.
QToolButton* AccountCommands::accountButton() const
{
    Qtitan::RibbonBar* bar = frame().ribbonBar();
    return bar ? bar->accountButton() : nullptr;
}

void AccountCommands::showNotRemembered()
{
    QWidget* balloon = m_notRemembered;
    if (!balloon)
        return;
    // Shown before it is placed: a widget without an explicit size gets one at its first show, and
    // placing reads the balloon's width.
    balloon->show();
    placeNotRemembered();
    // It follows the account button while the ribbon settles.
    if (QWidget* anchor = accountButton())
        anchor->installEventFilter(this);
    // The balloon goes after 10 seconds. It is also the timer's receiver, so nothing is called if
    // it was deleted earlier.
    QTimer::singleShot(10000, balloon, &QObject::deleteLater);
}

void AccountCommands::placeNotRemembered()
{
    QWidget* top = window();
    auto* balloon = qobject_cast<TipWidget*>(m_notRemembered.data());
    if (!top || !balloon)
        return;
    QWidget* anchor = accountButton();
    // Where the arrow should point when the button is absent or hidden: half a balloon's width in
    // from the right edge. With a window 1000 wide and a balloon 300 wide that is x = 850; an
    // arrow in the balloon's middle (150) then puts its left edge at 700, flush with the right
    // side.
    QPoint tip(top->width() - balloon->width() / 2, 0);
    // The middle of the button's lower edge. It is mapped through global coordinates because the
    // button sits somewhere inside the ribbon, while the balloon is moved in the window's
    // coordinates.
    if (anchor && anchor->isVisible())
        tip = top->mapFromGlobal(anchor->mapToGlobal(QPoint(anchor->width() / 2, anchor->height())));
    QPoint at = tip - balloon->arrowPoint();
    // Keeps the balloon inside the window's width. The inner qMax covers a balloon wider than the
    // window: 200 against 300 would give an upper bound of -100, below the lower one, and gives 0
    // instead.
    at.setX(qBound(0, at.x(), qMax(0, top->width() - balloon->width())));
    balloon->move(at);
    balloon->raise();
}

bool AccountCommands::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Show && watched == window()) {
        // Only the first show counts; with the filter left in place, each later show of the window
        // would run showNotRemembered() again.
        watched->removeEventFilter(this);
        showNotRemembered();
    } else if ((event->type() == QEvent::Move || event->type() == QEvent::Resize) && m_notRemembered
               && watched == accountButton()) {
        // The button keeps its filter after the balloon has gone; the test of m_notRemembered
        // above then lets its events pass without work.
        placeNotRemembered();
    }
    return FrameCommands::eventFilter(watched, event);
}

QList<CefGeneralView*> AccountCommands::cloudViews(int viewType) const
{
    // Searches the window's whole widget tree at each call, so pages created or closed in between
    // are accounted for. Hidden pages are included; a caller that cares must test isVisible()
    // itself.
    QList<CefGeneralView*> views;
    for (CefGeneralView* v : window()->findChildren<CefGeneralView*>())
        if (v->viewType() == viewType)
            views.append(v);
    return views;
}

// ---- sign-in and sign-out

void AccountCommands::userSignIn()
{
    AccountService::userSignIn(&frame());
}

void AccountCommands::switchUserAccount()
{
    // The next sign-in chooses the account.
    userSignOut();
}

void AccountCommands::markDriveViewsForReload()
{
    // The Google Drive page lists the signed-out account's files afresh.
    if (DriveCommands* drives = frame().commands<DriveCommands>())
        if (CefGoogleDrive* view = drives->googleDrive())
            view->refresh();
}

// Also works without a manager: the avatar address and the button are reset all the same. The
// manager is signed out before updateAccountButton(false), because that call asks for the picture
// once more and applyAccountPicture() turns a picture away only when nobody is signed in.
void AccountCommands::userSignOut()
{
    markDriveViewsForReload();
    JXCloudManager* cloud = JXCloudManager::of(&frame());
    if (cloud) {
        cloud->personalCloudDir.clear();
        cloud->clearCloudData();
        // Empties the record's tokens, names, pictures and ids; announces the sign-out once.
        cloud->signOut();
    }
    JXConfig::instance().avatarUrl.clear();
    updateAccountButton(false);
    if (QToolButton* button = accountButton()) {
        button->setEnabled(false);
        // The button is the timer's context, so the lambda does not run on a button that was
        // deleted during the wait.
        QTimer::singleShot(s_signOutLockMs, button, [button] { button->setEnabled(true); });
    }
    if (cloud)
        cloud->resetUserCloudList();
}

// Takes the state from the caller and does not check it. The signed-in branch fixes the width and
// hides the text, and the signed-out branch has to undo each of these, so a property added to one
// needs its counterpart in the other.
void AccountCommands::updateAccountButton(bool signedIn)
{
    auto* button = accountButton();
    JXCloudManager* cloud = JXCloudManager::of(&frame());
    const double s = UnitUtil::dpiScale();
    if (button) {
        // A plain click stays with the button's own action, and the menu drops on press and hold.
        button->setPopupMode(QToolButton::DelayedPopup);
        if (signedIn) {
            button->setMenu(accountCommandsMenu());
            // Scaled with the display: 34 becomes 51 pixels at a scale of 1.5.
            button->setFixedWidth(int(34 * s));
            // The initial until the picture arrives.
            applyAccountPicture(QPixmap(), false);
        } else {
            button->setMenu(nullptr);
            // Its own width: the ribbon drops the text in a narrow window.
            button->setMinimumWidth(0);
            // setFixedWidth() had set both limits, so the maximum must be opened as well as the
            // minimum.
            button->setMaximumWidth(QWIDGETSIZE_MAX);
            // An invalid QVariant removes the dynamic property instead of storing an empty value
            // in it.
            button->setProperty("ribbonFullStyle", QVariant());
            button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        }
    }
    // Asked for after the initial is in place. accountPictureReady can arrive during this call,
    // and in the other order the initial would cover the picture.
    if (cloud)
        cloud->updateAccountPicture();
    restyleAccountButton();
}

// Serves the placeholder and the real picture alike. With fromNetwork false the pixmap is ignored
// and the badge is drawn from the current nickname. A picture that arrives after a sign-out is
// dropped by the isSignedIn() test.
void AccountCommands::applyAccountPicture(const QPixmap& picture, bool fromNetwork)
{
    auto* button = accountButton();
    WindowAccountButton* pictures = frame().get<WindowAccountButton>();
    if (!button || !pictures || !JXCloudManager::isSignedIn())
        return;
    const double s = UnitUtil::dpiScale();
    const int side = int(24 * s);
    // A quarter of the button's height, so 32 gives 8. The lower limit of 1 covers a button that
    // has no height yet.
    const int radius = qMax(1, button->height() / 4);
    // The picture alone, also after the ribbon's narrow-window layout (which keeps the style it replaced).
    button->setProperty("ribbonFullStyle", QVariant());
    button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    button->setIconSize(QSize(side, side));
    button->setIcon(QIcon(fromNetwork ? pictures->pictureAvatar(picture, radius)
                                      : pictures->initialAvatar(radius, JXCloudManager::liveUser().nickName,
                                                                JXVersion::menuFont().family())));
}

// ---- replies of the cloud manager

void AccountCommands::requestFinished(uint kind, uint result, const QJsonDocument& reply, const QString& err)
{
    // Done ahead of the early returns below, so listeners hear of each failure and the save pages
    // lose their open messages even when no box follows.
    if (result != CloudResultSuccess) {
        emit cloudRequestFailed(kind);
        for (CefGeneralView* v : cloudViews(2))
            v->runJavaScript(QStringLiteral("app.$message.destroy()"));
    }
    if (kind == CAT_SaveFile || kind == CAT_SaveImage || kind == CAT_ShareUpdate) {
        // Other kinds leave this flag as it is, so it keeps telling the outcome of the last save
        // or share update. A success ends here, while a failure goes on to the switch for its
        // message.
        m_lastCloudSaveOk = result == CloudResultSuccess;
        if (m_lastCloudSaveOk) {
            requestSucessJasonParse(kind, reply);
            return;
        }
    }
    // Neither outcome of this kind shows a box or touches the cursors; a failure has already been
    // signalled above.
    if (kind == CAT_ObjInfo)
        return;
    switch (result) {
    case 0:
        requestSucessJasonParse(kind, reply);
        break;
    case 4:
    case 5:
    case 7:
        if (!accountReportedElsewhere(kind)) {
            // The reply's own text comes first. Without one, result 5 with a proxy configured
            // shows the proxy text, while result 4, or 5 without a proxy, shows the general
            // no-connection text.
            if (!err.isEmpty())
                CustomMsgBox::showInformation(window(), tr("Network Reply"), err);
            else if (result == 5 && JXConfig::instance().proxyType != 0)
                CustomMsgBox::showInformation(window(), tr("Network Reply"),
                                              tr("Proxy connection refused,\nPlease check the proxy settings."));
            else
                showNetworkError(tr("Network Reply"),
                                 err.isEmpty() ? CloudRequest::failureText(CloudRequest::FailNoConnection) : err);
        }
        // Outside the test above, so the busy cursor also goes for the kinds that are reported
        // elsewhere.
        requestErrorUIProcess(kind);
        break;
    case 6:
        // For this result the reason is looked up in the reply's JSON, not in err.
        requestErrorFromJsonDoc(kind, reply);
        requestErrorUIProcess(kind);
        break;
    case 8:
        if (!accountReportedElsewhere(kind))
            CustomMsgBox::showInformation(window(), tr("Network Reply"), tr("Operation Canceled"));
        requestErrorUIProcess(kind);
        break;
    case 9:
        CustomMsgBox::showInformation(window(), tr("Network Reply"), tr("internal version, Please log in the again"));
        requestErrorUIProcess(kind);
        break;
    case 3003:
        CustomMsgBox::showInformation(window(), tr("Network Reply"), tr("The user does not exist."));
        requestErrorUIProcess(kind);
        break;
    // Other results get no box and leave the cursors as they are; cloudRequestFailed is all that
    // tells of them here.
    default:
        break;
    }
}

void AccountCommands::requestSucessJasonParse(uint kind, const QJsonDocument& reply)
{
    Q_UNUSED(reply)
    if (accountShareKind(kind))
        return;
    // The window and the document view each have a cursor of their own, so both are reset.
    window()->unsetCursor();
    if (MdiView* view = frame().mdiView())
        view->setCursor(Qt::ArrowCursor);
    // The reply came through the event loop, so the state is asked again: after a sign-out in the
    // meantime, the button must not return to its signed-in look.
    if (kind == CAT_SignIn && JXCloudManager::isSignedIn())
        updateAccountButton(true);
}

void AccountCommands::requestErrorFromJsonDoc(uint kind, const QJsonDocument& reply)
{
    Q_UNUSED(kind)
    if (reply.isNull())
        return;
    const QJsonObject top = reply.object();
    const QString space = top.value(QStringLiteral("space")).toString();
    const QString token = top.value(QStringLiteral("token")).toString();
    // Causes are recognised by the server's exact English sentences, so a changed wording matches
    // nothing and shows no box. A missing key reads as an empty string and matches nothing either.
    // The space texts are tested before the token.
    if (space == QLatin1String("You do not have enough space.")) {
        if (JXVersion::s_langPackingID == 4) {
            CustomMsgBox::showInformation(window(), tr("Upload files"),
                                          tr("Your cloud space is not enough. Please upgrade to Pro version."));
        } else {
            SpaceNotEnoughDlg dialog(window());
            dialog.setText(tr("Your cloud space is not enough, please upgrade to premium account to get 1G cloud "
                              "space."));
            dialog.setButtonText(tr("Upgrade Now"));
            dialog.exec();
        }
    } else if (space == QLatin1String("Upload 10 files at most.")) {
        CustomMsgBox::showInformation(window(), tr("Upload files"),
                                      tr("Free Users are allowed to save no more than 10 files."));
    } else if (token == QLatin1String("Expired token")) {
        CustomMsgBox::showInformation(window(), tr("Operation failed"), tr("Login verification expired, sign in again."));
        // Signing out first empties the expired record. openSignInDialog() then finds nobody
        // signed in, so cancelling the dialog also clears the saved text.
        userSignOut();
        userSignIn();
    }
}

void AccountCommands::requestErrorUIProcess(uint kind)
{
    Q_UNUSED(kind)
    window()->unsetCursor();
    if (MdiView* view = frame().mdiView())
        view->setCursor(Qt::ArrowCursor);
}

// ---- who is signed in

bool AccountCommands::userSignedIn() const
{
    const JXCloudManager* cloud = JXCloudManager::of(&frame());
    return cloud && cloud->isLogin();
}

QString AccountCommands::userNickName() const
{
    const JXCloudManager* cloud = JXCloudManager::of(&frame());
    return cloud ? cloud->userInfo().nickName : QString();
}

bool AccountCommands::cloudUser(QString* userName) const
{
    const JXCloudManager* cloud = JXCloudManager::of(&frame());
    // On false the caller's string is left untouched. userName may be null when only the state is
    // wanted.
    if (!cloud || !cloud->isLogin())
        return false;
    if (userName)
        *userName = cloud->userInfo().userName;
    return true;
}

void AccountCommands::openUserCenter()
{
    // Goes by the document commands' view of the state and falls back to the sign-in when they are
    // absent. It calls loginAliCloud() directly, so the click event that userSignIn() records is
    // not sent.
    const DocumentCommands* documents = frame().commands<DocumentCommands>();
    if (documents && documents->isSignedIn())
        AccountService::displayUserInfo(&frame(), 0);
    else
        AccountService::loginAliCloud(&frame(), LoginDialog::NormalLogin);
}

// ---- cloud pages

void AccountCommands::showUploadResult(bool ok, JXDocument* doc, bool isNumLimit)
{
    JXCloudManager* cloud = JXCloudManager::of(&frame());
    const QList<CefGeneralView*> savePages = cloudViews(2);
    bool shown = false;
    // One visible save page is enough: the messages below then go to the hidden save pages too.
    for (CefGeneralView* v : savePages)
        shown = shown || v->isVisible();
    // A quiet upload (the auto-save's) stays quiet while no save page shows.
    if (cloud && cloud->isCachedUpload() && !shown)
        return;
    Q_UNUSED(doc)
    for (CefGeneralView* v : savePages) {
        v->runJavaScript(QStringLiteral("app.$message.destroy()"));
        // After a failure through the number limit, the old messages are cleared but no new one is
        // put on the page.
        if (!ok && !isNumLimit)
            v->runJavaScript(QStringLiteral("app.$message.error('Upload failed.')"));
    }
    // The pages list the saved folder again on the manager's uploadFinished.
}

void AccountCommands::hideStorePreview(int mode)
{
    for (CefGeneralView* v : cloudViews(3))
        v->runJavaScript(QStringLiteral("app.$hideStorePreview();"));
    // The preview is hidden in every mode. Mode 1 also has the save and open pages read their
    // cloud folder again; the default mode 0 stops here.
    if (mode != 1)
        return;
    for (int type : {2, 4})
        for (CefGeneralView* v : cloudViews(type))
            v->refreshCloudFolder();
}

QUrl AccountCommands::productsUrl()
{
    // This packing has a complete address of its own and gets no query. An empty QUrl means that
    // no site is set up, which showProducts() recognises by isValid().
    if (JXVersion::s_langPackingID == 4)
        return SensitiveData::s_homeCnPage.isEmpty() ? QUrl() : QUrl(SensitiveData::s_homeCnPage);
    if (JXVersion::s_homePage.isEmpty())
        return QUrl();
    // The path goes through tr(), so a translation can lead to another page.
    QUrl page(SensitiveData::join(JXVersion::s_homePage, tr("/products.html")));
    // With product id 5, an ad channel set and the language "en", the query becomes
    // pid=5&platform=linux&ad=gg&lang=en.
    QString query = QStringLiteral("pid=%1&platform=linux").arg(JXVersion::s_pid);
    if (JXConfig::instance().adChannel != 0)
        query += QStringLiteral("&ad=gg");
    query += QStringLiteral("&lang=") + JXVersion::langBrev();
    page.setQuery(query);
    return page;
}

void AccountCommands::showProducts()
{
    const QUrl page = productsUrl();
    if (page.isValid())
        QDesktopServices::openUrl(page);
    else
        CustomMsgBox::showInformation(window(), tr("More Product"),
                                      SensitiveData::missingText(JXVersion::s_langPackingID == 4 ? "home_cn" : "home",
                                                                 tr("The products page needs the maker's web site, "
                                                                    "and none is set up (endpoints.xml).")));
    // Recorded whether the page was opened or the box was shown.
    DataFormat::data_event2("Halvex_Product", "SL188_Product_Center");
}

void AccountCommands::restyleAccountButton()
{
    if (WindowAccountButton* button = frame().get<WindowAccountButton>())
        button->styleAccountButton();
}

QAction* AccountCommands::accountSignInAction() const
{
    WindowAccountButton* button = frame().get<WindowAccountButton>();
    return button ? button->signInAction() : nullptr;
}

// Null when the frame offers no WindowAccountButton; setMenu() in updateAccountButton() takes that
// as no menu.
QMenu* AccountCommands::accountCommandsMenu() const
{
    WindowAccountButton* button = frame().get<WindowAccountButton>();
    return button ? button->accountMenu() : nullptr;
}

void AccountCommands::onUserLogin(QObject* context, std::function<void(bool)> slot)
{
    // The connection ends when context is destroyed, so slot may use what context owns. Qt refuses
    // a null context, and slot would then never be called.
    connect(this, &AccountCommands::userLogin, context, [slot = std::move(slot)](bool signedIn) { slot(signedIn); });
}

void AccountCommands::startSignIn()
{
    AccountService::userSignIn(&frame());
}

void AccountCommands::announceUserLogin(bool signedIn)
{
    // Only passes the news on. The sign-in and sign-out code above does not call this, so the
    // caller must do so once the state has changed.
    emit userLogin(signedIn);
}
