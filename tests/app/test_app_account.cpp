/*
 * Drives the account button, the cloud replies, the first map's hints and the update notice
 * through a real main window. A test builds the window, brings the account into a state with
 * signInForTest, then triggers an action or emits the cloud manager's requestFinished by hand, and
 * reads the result from the button, the manager or the boxes shown. Answers for modal boxes are
 * queued in a ModalResponder before the action that opens them. Configuration and several static
 * settings are shared by the whole process, so init() and cleanup() frame each test function.
 */
#include <QBuffer>
#include <QDesktopServices>
#include <QMainWindow>
#include <QMenu>
#include <QToolButton>
#include <QUrlQuery>
#include <QtTest>

#include "AccountCommands.h"
#include "AppFrame.h"
#include "AppWindow.h"
#include "ColorUtil.h"
#include "CloudRequestKind.h"
#include "CustomToolBtn.h"
#include "DocumentCommands.h"
#include "JXCloudManager.h"
#include "JXMMShape.h"
#include "JXPage.h"
#include "JXText.h"
#include "HoveShowMenu.h"
#include "JXVersion.h"
#include "MainWindow.h"
#include "MdiView.h"
#include "ModalResponder.h"
#include "OfficeStyle.h"
#include "SecretStore.h"
#include "SensitiveData.h"
#include "SpaceNotEnoughDlg.h"
#include "ThemeStyle.h"
#include "TestSignIn.h"
#include "TestSupport.h"
#include "UnitUtil.h"
#include "UpdateCommands.h"
#include "UrlSink.h"
#include "WebUserCenterDialog.h"
#include "app_test_config.h"
#include "TestPictures.h"

namespace {
QToolButton* accountButtonOf(AppFrame* frame)
{
    // Null when the guide target is no tool button.
    return qobject_cast<QToolButton*>(frame->guideTarget(AppFrame::GuideTarget::Register));
}
} // namespace

// Qt Test runs the private slots in order, with init() and cleanup() around each data row too. A
// slot ending in _data supplies the rows of the slot it is named after:
// accountPictureArrivesOrTimesOut() runs three times, each time with a fresh configuration.
class TestAppAccount : public QObject
{
    Q_OBJECT
private:
    // Owned from init() to cleanup(); closeFreshConfig() deletes it and sets it back to null.
    TestConfigDir* m_config = nullptr;

private slots:
    void init()
    {
        m_config = openFreshConfig();
        SecretStore::setBackend(SecretStore::Backend::File);
        SensitiveData::clear();
    }
    // Runs after a failed check as well, which leaves its test function early. Statics put back
    // here therefore cannot leak into the next function. The configuration folder is removed last,
    // after the stores have been cleared and reset.
    void cleanup()
    {
        SensitiveData::clear();
        SecretStore::resetBackend();
        JXCloudManager::s_pictureTimeoutMs = 10000;
        UpdateCommands::s_manifestPath.clear();
        JXVersion::s_langID = 0;
        closeFreshConfig(m_config);
    }

    // Signing out forgets the cloud data, the picture's address and the kept
    // list, turns the button back into "Sign In" and keeps it disabled for a
    // moment; signed in, the button is the narrow picture with a held menu.
    void signOutResetsTheAccount()
    {
        // A local owner: the window is destroyed when the function returns, before cleanup() takes
        // the configuration away.
        auto window = makeMainWindow();
        AppFrame* frame = AppFrame::of(window.get());
        JXCloudManager* cloud = JXCloudManager::of(frame);
        // Long enough for the button to be still disabled when it is checked right after the
        // sign-out, short enough for the wait at the end to finish quickly.
        AccountCommands::s_signOutLockMs = 300;
        UserInfo user = testUser("u1", "t", "mia@x.org");
        user.nickName = "Mia";
        signInForTest(user, cloud);
        QToolButton* button = accountButtonOf(frame);
        QVERIFY(button);
        QCOMPARE(button->popupMode(), QToolButton::DelayedPopup);
        QCOMPARE(button->menu(), frame->commands<AccountCommands>()->accountCommandsMenu());
        // The scaled width is cut to a whole number: with a factor of 1.25, 34 gives 42.5 and the
        // button must be 42 wide.
        QCOMPARE(button->width(), int(34 * UnitUtil::dpiScale()));
        QCOMPARE(button->toolButtonStyle(), Qt::ToolButtonIconOnly);
        // Put in by hand, so that the check for an empty address after the sign-out has something
        // to prove.
        JXConfig::instance().avatarUrl = "https://pictures.example.com/u1.png";
        QList<bool> login;
        // Registered after signInForTest, so the list records the sign-out alone: one entry,
        // false.
        frame->commands<AccountCommands>()->onUserLogin(this, [&login](bool signedIn) { login << signedIn; });

        frame->commands<AccountCommands>()->userSignOut();
        QCOMPARE(login, QList<bool>{false});
        QVERIFY(!cloud->isLogin());
        QVERIFY(cloud->userInfo().userName.isEmpty());
        QVERIFY(cloud->userInfo().nickName.isEmpty());
        QVERIFY(cloud->userInfo().token.isEmpty());
        QCOMPARE(cloud->userInfo().userId, QStringLiteral("u1"));   // kept, as the record keeps it
        QVERIFY(JXConfig::instance().avatarUrl.isEmpty());
        // The comparison includes the JSON type: the reset list is an empty string value, not null
        // and not an empty array.
        QCOMPARE(cloud->userCloudList(), QJsonValue(QString()));
        QVERIFY(cloud->personalCloudDir.isEmpty());
        QCOMPARE(frame->commands<AccountCommands>()->accountSignInAction()->text(), QStringLiteral("Sign In"));
        QVERIFY(!button->menu());
        QCOMPARE(button->popupMode(), QToolButton::DelayedPopup);
        QCOMPARE(button->toolButtonStyle(), Qt::ToolButtonTextBesideIcon);
        // Qt's default maximum, so no width limit is left over from the narrow picture form and
        // the text has room.
        QCOMPARE(button->maximumWidth(), QWIDGETSIZE_MAX);
        QVERIFY(!button->isEnabled());
        QTRY_VERIFY_WITH_TIMEOUT(button->isEnabled(), 5000);
        AccountCommands::s_signOutLockMs = 1000;
    }

    // The picture of the signed-in user comes from the configured address
    // without blocking; a refused or silent address gives the initial.
    void accountPictureArrivesOrTimesOut_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("delayMs");
        QTest::addColumn<bool>("fromNetwork");
        QTest::newRow("picture") << 200 << 0 << true;
        QTest::newRow("missing") << 404 << 0 << false;
        // The status is good, but the reply waits 4000 ms while the test allows 500, so this row
        // has to end like the missing picture.
        QTest::newRow("silent server") << 200 << 4000 << false;
    }
    void accountPictureArrivesOrTimesOut()
    {
        QFETCH(int, status);
        QFETCH(int, delayMs);
        QFETCH(bool, fromNetwork);
        FakeHttpServer pictures;
        // The served picture is plain red, which lets the middle of the button's icon tell it from
        // the drawn initial.
        pictures.reply("GET", "/profile/u1.png", status, pngBytes(QSize(48, 48), Qt::red, QImage::Format_ARGB32), {{"Content-Type", "image/png"}}, delayMs);
        auto window = makeMainWindow();
        AppFrame* frame = AppFrame::of(window.get());
        JXCloudManager* cloud = JXCloudManager::of(frame);
        // Lowered before signing in, since signing in is what leads to the picture request.
        JXCloudManager::s_pictureTimeoutMs = 500;
        UserInfo user = testUser("u1", "t", "mia@x.org");
        user.avatarUrl = pictures.url("/profile/u1.png").toString();
        QSignalSpy ready(cloud, &JXCloudManager::accountPictureReady);
        signInForTest(user, cloud);
        // The window does not wait for the picture: it comes with a later turn of events.
        QVERIFY(ready.isEmpty());
        QCOMPARE(JXConfig::instance().avatarUrl, user.avatarUrl);
        QTRY_VERIFY_WITH_TIMEOUT(!ready.isEmpty(), 5000);
        QCOMPARE(ready.last().at(1).toBool(), fromNetwork);
        QToolButton* button = accountButtonOf(frame);
        QCOMPARE(button->toolButtonStyle(), Qt::ToolButtonIconOnly);
        QVERIFY(!button->icon().isNull());
        const QImage shown = button->icon().pixmap(button->iconSize()).toImage();
        const QColor middle = shown.pixelColor(shown.width() / 2, shown.height() / 2);
        // Compares two truth values, so it checks both directions: a red middle must appear when
        // the picture came from the network and must not appear in the other two rows. Pure red is
        // 255, 0, 0; the limits of 200 and 60 leave room for scaling.
        QCOMPARE(middle.red() > 200 && middle.green() < 60, fromNetwork);
    }

    // What each failed reply tells the user, through the window's table.
    void replyMessages_data()
    {
        // A row's "seen" is the box's title and text joined by "|"; an empty one means no box may
        // appear. For kind 4, result 5 gives the connection text with proxyType 0 and the proxy
        // text with 1. With result 6 the body matters: the ten-file text gives a box under kind
        // 19, while "other" under kind 4 gives none. Kind 3 stays silent in both its rows, even
        // with the body that opens a box under kind 19.
        QTest::addColumn<uint>("kind");
        QTest::addColumn<uint>("result");
        QTest::addColumn<int>("proxyType");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("seen");
        QTest::newRow("5 without proxy") << 4u << 5u << 0 << QByteArray()
                                         << "Network Reply|Connection error.\n\nPlease check your network connection "
                                            "or firewall settings.";
        QTest::newRow("5 with proxy") << 4u << 5u << 1 << QByteArray()
                                      << "Network Reply|Proxy connection refused,\nPlease check the proxy settings.";
        QTest::newRow("7") << 4u << 7u << 0 << QByteArray()
                           << "Network Reply|Connection error.\n\nPlease check your network connection or firewall "
                              "settings.";
        QTest::newRow("8") << 4u << 8u << 0 << QByteArray() << "Network Reply|Operation Canceled";
        QTest::newRow("10 files") << 19u << 6u << 0 << QByteArray(R"({"space":"Upload 10 files at most."})")
                                  << "Upload files|Free Users are allowed to save no more than 10 files.";
        QTest::newRow("unknown error") << 4u << 6u << 0 << QByteArray(R"({"space":"other"})") << QString();
        QTest::newRow("object information") << 3u << 5u << 0 << QByteArray() << QString();
        QTest::newRow("object information error") << 3u << 6u << 0
                                                  << QByteArray(R"({"space":"Upload 10 files at most."})") << QString();
    }
    void replyMessages()
    {
        QFETCH(uint, kind);
        QFETCH(uint, result);
        QFETCH(int, proxyType);
        QFETCH(QByteArray, body);
        QFETCH(QString, seen);
        auto window = makeMainWindow();
        AppFrame* frame = AppFrame::of(window.get());
        JXConfig::instance().proxyType = proxyType;
        ModalResponder responder;   // a box where none is expected fails the test
        if (!seen.isEmpty())
            responder.answer(QMessageBox::Ok);
        // Emitting the manager's signal directly runs the window's handling without a server. A
        // row without a body passes a null document.
        emit JXCloudManager::of(frame)->requestFinished(kind, result, QJsonDocument::fromJson(body), QString());
        // The window answers after the reply's handling.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
        QVERIFY(responder.waitDone());
        // The box shows the text's line breaks as breaks.
        QCOMPARE(responder.seen(), seen.isEmpty() ? QStringList() : QStringList{QString(seen).replace("\n", "<br/>")});
        JXConfig::instance().proxyType = 0;
    }

    // Too little space: outside the home market the space dialog offers the upgrade.
    void spaceShortageOffersTheUpgrade()
    {
        auto window = makeMainWindow();
        AppFrame* frame = AppFrame::of(window.get());
        ModalResponder responder;
        QString text;
        QString button;
        // The texts are read while the dialog is open and kept in locals for the checks
        // afterwards. The box is closed whatever its type is, so a wrong one fails the text
        // comparison instead of blocking the test.
        responder.answer([&](QWidget* modal) {
            auto* dialog = qobject_cast<SpaceNotEnoughDlg*>(modal);
            if (dialog) {
                text = dialog->text();
                button = dialog->upgradeButton()->text();
            }
            modal->close();
        });
        // The text in "space" decides what is shown: this one leads to the dialog with the upgrade
        // button, whereas the ten-file text in replyMessages() leads to a plain message box.
        emit JXCloudManager::of(frame)->requestFinished(CAT_SaveFile, 6,
                                                    QJsonDocument::fromJson(R"({"space":"You do not have enough space."})"),
                                                    QString());
        QVERIFY(responder.waitDone());
        QCOMPARE(text, QStringLiteral("Your cloud space is not enough, please upgrade to premium account to get 1G "
                                      "cloud space."));
        QCOMPARE(button, QStringLiteral("Upgrade Now"));
        QVERIFY(!frame->commands<AccountCommands>()->lastCloudSaveOk());
    }

    // An expired token: the box, the sign-out, and the sign-in at once.
    void expiredTokenSignsOutAndAsksToSignIn()
    {
        auto window = makeMainWindow();
        AppFrame* frame = AppFrame::of(window.get());
        JXCloudManager* cloud = JXCloudManager::of(frame);
        signInForTest(testUser("u1", "t", "mia@x.org"), cloud);
        // No account site here: the sign-in says it cannot open.
        ModalResponder responder;
        // Two boxes follow one another, the expired token's and then the sign-in's own, and each
        // needs its answer queued beforehand.
        responder.answer(QMessageBox::Ok);
        responder.answer(QMessageBox::Ok);
        emit cloud->requestFinished(CAT_PersonalList, 6, QJsonDocument::fromJson(R"({"token":"Expired token"})"),
                                    QString());
        QVERIFY(responder.waitDone());
        // The boxes are listed in the order they appeared. value() gives an empty string for a
        // missing entry, so a box that never came shows up as a failed comparison and not as an
        // out-of-range access.
        QCOMPARE(responder.seen().value(0), QStringLiteral("Operation failed|Login verification expired, sign in again."));
        QVERIFY(responder.seen().value(1).startsWith(QStringLiteral("Account Login|")));
        QVERIFY(!cloud->isLogin());
    }

    // The sign-in dialog: cancelled, the button keeps "Sign In" and nothing
    // is announced; accepted after the page signed in, the roots follow the
    // user and the manager reports the sign-in (kind 1, result 0).
    void signInDialogEnds_data()
    {
        QTest::addColumn<bool>("accept");
        QTest::newRow("cancelled") << false;
        QTest::newRow("accepted") << true;
    }
    void signInDialogEnds()
    {
        QFETCH(bool, accept);
        FakeHttpServer site;
        // The same empty page answers whatever path the dialog asks for, so nothing signs in by
        // itself; the queued answer plays the page's part.
        site.setFallback({200, QByteArray("<html></html>"), {{"Content-Type", "text/html"}}, 0});
        JXVersion::s_accountURL = site.url("/").toString();
        auto window = makeMainWindow();
        AppFrame* frame = AppFrame::of(window.get());
        JXCloudManager* cloud = JXCloudManager::of(frame);
        QList<bool> login;
        frame->commands<AccountCommands>()->onUserLogin(this, [&login](bool signedIn) { login << signedIn; });
        QSignalSpy replies(cloud, &JXCloudManager::requestFinished);
        ModalResponder responder;
        // The user is signed in while the dialog is still open, and only then is the dialog
        // accepted. Rejecting leaves the manager as it was, which is why isLogin() can be compared
        // with accept further down.
        responder.answer([accept, cloud](QWidget* modal) {
            auto* dialog = qobject_cast<QDialog*>(modal);
            if (accept) {
                signInForTest(testUser("u5", "t", "ann@x.org"), cloud);
                dialog->accept();
            } else {
                dialog->reject();
            }
        });
        frame->commands<AccountCommands>()->accountSignInAction()->trigger();
        QVERIFY(responder.waitDone());
        // One entry and not two: signing in inside the dialog and accepting it together count as a
        // single announcement.
        QCOMPARE(login, accept ? QList<bool>{true} : QList<bool>{});
        QVERIFY(cloud->userInfo().savedText.isEmpty());
        QCOMPARE(cloud->isLogin(), accept);
        bool reported = false;
        // Replies of other kinds may be in the list as well, so the loop looks for one that
        // matches instead of counting signals. In the cancelled row it also proves that no such
        // reply was sent.
        for (const QList<QVariant>& r : replies)
            reported = reported || (r.at(0).toUInt() == CAT_SignIn && r.at(1).toUInt() == 0);
        QCOMPARE(reported, accept);
        if (accept) {
            QCOMPARE(cloud->personalRootFolder(), QStringLiteral("ann@x.org/Personal/"));
            QCOMPARE(cloud->teamRootFolder(), QStringLiteral("ann@x.org/Team/"));
            QCOMPARE(cloud->userInfo().accountName, QStringLiteral("ann@x.org"));
            // The name may reach the button in a later turn of events, hence the retrying
            // comparison; the cancelled case expects no change and compares at once.
            QTRY_COMPARE(frame->commands<AccountCommands>()->accountSignInAction()->text(), QStringLiteral("ann@x.org"));
        } else {
            QCOMPARE(frame->commands<AccountCommands>()->accountSignInAction()->text(), QStringLiteral("Sign In"));
        }
    }

    // Signed in, a click on the button opens the account centre (its menu drops on a hold).
    void signedInClickOpensMyAccount()
    {
        FakeHttpServer site;
        site.setFallback({200, QByteArray("<html></html>"), {{"Content-Type", "text/html"}}, 0});
        JXVersion::s_accountURL = site.url("/").toString();
        auto window = makeMainWindow();
        AppFrame* frame = AppFrame::of(window.get());
        signInForTest(testUser("u1", "t", "mia@x.org"), JXCloudManager::of(frame));
        ModalResponder responder;
        bool centre = false;
        // The callback only notes the type. A failing QVERIFY inside it would return from the
        // lambda and let the test run on, so the check stands in the test function itself.
        responder.answer([&centre](QWidget* modal) {
            centre = qobject_cast<WebUserCenterDialog*>(modal) != nullptr;
            modal->close();
        });
        // The same action opens the sign-in dialog in signInDialogEnds(); being signed in is what
        // makes the difference.
        frame->commands<AccountCommands>()->accountSignInAction()->trigger();
        QVERIFY(responder.waitDone());
        QVERIFY(centre);
        QVERIFY(JXCloudManager::of(frame)->isLogin());
    }

    // A sign-in's success reply names the user on the button.
    void signInReplyUpdatesTheButton()
    {
        auto window = makeMainWindow();
        AppFrame* frame = AppFrame::of(window.get());
        JXCloudManager* cloud = JXCloudManager::of(frame);
        UserInfo user = testUser("u1", "t", "mia@x.org");
        signInForTest(user, cloud);
        // The right name may already be on the button after signInForTest. Overwriting it makes
        // the final comparison prove that the reply set it again.
        frame->commands<AccountCommands>()->accountSignInAction()->setText(QStringLiteral("stale"));
        // The reply has no body, so the name has to come from the user data the manager already
        // holds.
        emit cloud->requestFinished(CAT_SignIn, 0, QJsonDocument(), QString());
        QTRY_COMPARE(frame->commands<AccountCommands>()->accountSignInAction()->text(), QStringLiteral("mia@x.org"));
        QCOMPARE(accountButtonOf(frame)->menu(), frame->commands<AccountCommands>()->accountCommandsMenu());
    }

    // "More Product" opens the products page of this product and language.
    void moreProductOpensTheProductsPage()
    {
        JXVersion::s_homePage = QStringLiteral("https://www.example.com/");
        JXVersion::s_pid = 17;
        UrlSink sink;
        // Sends https addresses to the sink's open() slot, so no browser starts and the address
        // can be examined.
        QDesktopServices::setUrlHandler(QStringLiteral("https"), &sink, "open");
        auto window = makeMainWindow();
        QMenu* products = static_cast<MainWindow*>(window.get())->productMenu();
        QVERIFY(products);
        QAction* more = products->actions().last();
        QCOMPARE(more->text(), QStringLiteral("More Product"));
        QVERIFY(more->isEnabled());
        more->trigger();
        // Removed before the first check on the result: a failing check returns at once, and the
        // handler must not outlive the local sink it points to.
        QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
        QCOMPARE(sink.opened.size(), 1);
        const QUrl page = sink.opened.first();
        QCOMPARE(page.host(), QStringLiteral("www.example.com"));
        QCOMPARE(page.path(), QStringLiteral("/products.html"));
        const QUrlQuery query(page);
        QCOMPARE(query.queryItemValue("pid"), QStringLiteral("17"));
        QCOMPARE(query.queryItemValue("platform"), QStringLiteral("linux"));
        QCOMPARE(query.queryItemValue("lang"), QStringLiteral("en"));
        QVERIFY(!query.hasQueryItem("ad"));
        QCOMPARE(usageEventCount("SL188_Product_Center"), 1);
    }

    // The first blank map of a run: three subtopics with the keyboard hints
    // and the welcome text; every later one: three empty subtopics.
    void firstBlankMapShowsHints_data()
    {
        // Language 0 puts the words first, 3 and 10 put the key first. In the second order the
        // pieces "Enter ", "Press" and "to add topic" follow each other with no blank between the
        // last two, which gives "Enter Pressto add topic". The words stay English in all three
        // rows.
        QTest::addColumn<int>("langId");
        QTest::addColumn<bool>("dark");
        QTest::addColumn<QStringList>("texts");
        QTest::newRow("english") << 0 << false
                                 << QStringList{"Press Enter to add topic", "Press Tab to add subtopic",
                                                "Double click to edit text"};
        QTest::newRow("japanese key first") << 3 << false
                                            << QStringList{"Enter Pressto add topic", "Tab Pressto add subtopic",
                                                           "Double click to edit text"};
        QTest::newRow("korean dark") << 10 << true
                                     << QStringList{"Enter Pressto add topic", "Tab Pressto add subtopic",
                                                    "Double click to edit text"};
    }
    void firstBlankMapShowsHints()
    {
        QFETCH(int, langId);
        QFETCH(bool, dark);
        QFETCH(QStringList, texts);
        auto window = makeMainWindow();
        AppFrame* frame = AppFrame::of(window.get());
        JXVersion::s_langID = langId;
        // The skin flag is shared by the process, so it is kept here and put back as soon as the
        // map exists, before a check can leave the function. The theme colours read further down
        // are therefore looked up under the former skin, even for hints made under the dark one.
        const bool wasDark = Qtitan::OfficeStyle::s_isOffice2013Dark;
        Qtitan::OfficeStyle::s_isOffice2013Dark = dark;
        // Marks the next blank map as the first of the run. newDrawing() clears it, as checked
        // below, so each data row has to set it again.
        JXView::s_isFirstShowTest = true;
        // The count covers the whole run and the rows add to it, so the checks compare with this
        // starting value.
        const int before = usageEventCount("SL141_First_New_Blank_MindMap");
        frame->commands<DocumentCommands>()->newDrawing(true, false);
        Qtitan::OfficeStyle::s_isOffice2013Dark = wasDark;
        JXMMShape* main = frame->mdiView()->page()->centerTopic();
        QVERIFY(main);
        QCOMPARE(main->text()->htmlText(), QStringLiteral("Welcome to <br/>Ramiflow"));
        QCOMPARE(main->subShapeNum(), 3);
        for (int i = 0; i < 3; ++i) {
            JXText* text = main->subShapeAt(i)->text();
            // simplified() trims the ends and folds runs of blanks, so only the words and their
            // order count here; the exact blanks are checked for the first hint below.
            QCOMPARE(text->plainText().simplified(), texts.at(i));
            const QString html = text->htmlText();
            // The first two hints name a key, and the key carries this accent colour; the
            // double-click hint names none and must not contain it.
            QCOMPARE(html.contains("color:#ef6653;"), i < 2);
            // The words take the theme's text colour of the topic, whatever
            // the skin: readable on its fill here and in the saved file.
            const TopicStyle look = ThemeStyle::topicStyle(main->subShapeAt(i));
            QVERIFY2(html.contains("color:" + look.textColor.name() + ";"), qPrintable(html));
            const QColor fill = look.fill.getSolidColor();
            QVERIFY2(ColorUtil::contrastRatio(look.textColor, fill) >= 4.5,
                     qPrintable(look.textColor.name() + " on " + fill.name()));
            QVERIFY(html.contains("font-family:'" + JXVersion::menuFont().family() + "'"));
            QVERIFY(text->formatChangeFlags() & 0x400);
        }
        QCOMPARE(usageEventCount("SL141_First_New_Blank_MindMap"), before + 1);
        QVERIFY(!JXView::s_isFirstShowTest);
        // The exact rich text of the first hint, words first or key first.
        const QString head = "<html><head><meta name=\"qrichtext\" content=\"1\" /></head><body><p style=\" "
                             "margin-top:0px; margin-bottom:0px; margin-left:0px; margin-right:0px;\"><b>";
        // Both patterns use the same places: %1 font family, %2 "Press", %3 "to add topic", %4
        // size, %5 text colour. Blanks matter in the comparison: the first span here has none
        // before "color", and the key reads " Enter " here but "Enter " in the other order.
        const QString enterWordsFirst
            = head + "<span style=\" font-family:'%1'; font-size:%4pt;color:%5;\">%2</span><span style=\" "
                     "font-family:'%1'; font-size:%4pt; color:#ef6653;\"> Enter </span><span style=\" "
                     "font-family:'%1'; font-size:%4pt; color:%5;\">%3</span></b></p></body></html>";
        const QString enterKeyFirst
            = head + "<span style=\" font-family:'%1'; font-size:%4pt; color:#ef6653;\">Enter </span><span "
                     "style=\" font-family:'%1'; font-size:%4pt; color:%5;\">%2</span><span style=\" "
                     "font-family:'%1'; font-size:%4pt; color:%5;\">%3</span></b></p></body></html>";
        // Takes the size from the hint itself, so the test does not fix a value: in
        // "font-size:12pt;color" the first cut leaves what follows "font-size:", the second keeps
        // "12".
        const QString size = main->subShapeAt(0)->text()->htmlText().section("font-size:", 1, 1).section("pt", 0, 0);
        // One arg() call with five values fills all places in a single pass, so nothing inserted
        // is searched for places again.
        QCOMPARE((langId == 0 ? enterWordsFirst : enterKeyFirst)
                     .arg(JXVersion::menuFont().family(), "Press", "to add topic", size,
                          ThemeStyle::topicStyle(main->subShapeAt(0)).textColor.name()),
                 main->subShapeAt(0)->text()->htmlText());

        // The same call with the same arguments, now with the flag cleared: what makes a map the
        // first is the flag alone.
        frame->commands<DocumentCommands>()->newDrawing(true, false);
        JXMMShape* second = frame->mdiView()->page()->centerTopic();
        // Without a new map, the checks below would look at the first one again.
        QVERIFY(second != main);
        QCOMPARE(second->subShapeNum(), 3);
        QVERIFY(second->text()->htmlText() != QStringLiteral("Welcome to <br/>Ramiflow"));
        for (int i = 0; i < 3; ++i)
            QVERIFY(!second->subShapeAt(i)->text()->plainText().contains("Press"));
        QCOMPARE(usageEventCount("SL141_First_New_Blank_MindMap"), before + 1);
    }

    // The outline's hints speak of indents and record no map event.
    void outlineHintsSpeakOfIndents()
    {
        auto window = makeMainWindow();
        AppFrame* frame = AppFrame::of(window.get());
        // The hints go into a map that is already open. It is made here directly and not with
        // newDrawing(), the call whose usage event must stay out of the count.
        frame->mdiView()->newDocument(QString());
        const int before = usageEventCount("SL141_First_New_Blank_MindMap");
        frame->commands<DocumentCommands>()->addFirstMapHints(true, true);
        JXMMShape* main = frame->mdiView()->page()->centerTopic();
        QCOMPARE(main->subShapeNum(), 3);
        QCOMPARE(main->subShapeAt(0)->text()->plainText().simplified(), QStringLiteral("Press Enter to add topic"));
        QCOMPARE(main->subShapeAt(1)->text()->plainText().simplified(), QStringLiteral("Press Tab to increase indent"));
        QCOMPARE(main->subShapeAt(2)->text()->plainText().simplified(),
                 QStringLiteral("Press Shift+Tab to decrease indent"));
        QCOMPARE(usageEventCount("SL141_First_New_Blank_MindMap"), before);
    }

    // The update notice: the pending text and the reminder when the version
    // is newer; the local manifest only while an older version was reported.
    void updateReply_data()
    {
        // "pending" is the version and the address joined by "@@", and it needs both: a reply with
        // the version alone leaves it empty. A reply of 10.0.2 fills it in both of its rows, but
        // the reminder follows only where the reported version is 10.0.1.
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QString>("reported");
        QTest::addColumn<QString>("pending");
        QTest::addColumn<bool>("reminder");
        QTest::newRow("newer") << QByteArray(R"({"version":"10.0.3","url":"u"})") << "10.0.2" << "10.0.3@@u" << true;
        QTest::newRow("one member") << QByteArray(R"({"version":"10.0.3"})") << "10.0.2" << "" << false;
        QTest::newRow("same, reported") << QByteArray(R"({"version":"10.0.2","url":"u"})") << "10.0.2"
                                        << "10.0.2@@u" << false;
        QTest::newRow("same, older reported: manifest") << QByteArray(R"({"version":"10.0.2","url":"u"})")
                                                        << "10.0.1" << "10.0.2@@u" << true;
    }
    void updateReply()
    {
        QFETCH(QByteArray, reply);
        QFETCH(QString, reported);
        QFETCH(QString, pending);
        QFETCH(bool, reminder);
        QTemporaryDir dir;
        const QString manifest = dir.filePath("rfupdate.xml");
        QFile file(manifest);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // All rows get this manifest with version 10.0.1. The row "same, reported" thus shows that
        // an older manifest alone does not bring up the reminder.
        file.write("<?xml version=\"1.0\"?><information><name>x</name><version>10.0.1</version></information>");
        file.close();
        // Points into the temporary folder, which is gone when the function returns; cleanup()
        // clears the path for the next one.
        UpdateCommands::s_manifestPath = manifest;
        auto window = makeMainWindow();
        AppFrame* frame = AppFrame::of(window.get());
        JXConfig::instance().reportedVersion = reported;
        ModalResponder responder;
        QString seen;
        if (reminder)
            responder.answer([&seen](QWidget* modal) {
                seen = ModalResponder::describe(modal);
                modal->close();
            });
        frame->commands<UpdateCommands>()->replyUpdate(QJsonDocument::fromJson(reply));
        QVERIFY(responder.waitDone());
        QCOMPARE(frame->commands<UpdateCommands>()->pendingUpdate(), pending);
        QCOMPARE(responder.unanswered(), QStringList());
        if (reminder) {
            // Taken from the reply, since the rows differ: the box must name 10.0.3 in the first
            // row and 10.0.2 in the last.
            const QString version = QJsonDocument::fromJson(reply).object().value("version").toString();
            QVERIFY2(seen.contains("Ramiflow new version " + version + " is available,<br /> would you like"),
                     qPrintable(seen));
        }
    }

    void manifestVersionReadsTheFirstInformation()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("rfupdate.xml");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Two versions under one element: the first, 10.1.0, must win over the later 9.
        file.write("<information><version>10.1.0</version><version>9</version></information>");
        file.close();
        QCOMPARE(UpdateCommands::manifestVersion(path), QStringLiteral("10.1.0"));
        QCOMPARE(UpdateCommands::manifestVersion(dir.filePath("missing.xml")), QString());
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // The text breaks off inside the version. Although "10.1" could be read, the result must
        // be empty, so a half-written manifest does not pass for a version.
        file.write("<information><version>10.1");
        file.close();
        QCOMPARE(UpdateCommands::manifestVersion(path), QString());
    }
};

// Creates the application object that widgets need and runs the slots. The moc output is included
// below because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestAppAccount)
#include "test_app_account.moc"
