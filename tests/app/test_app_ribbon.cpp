/*
 * Checks the main window's ribbon from outside: tabs and groups, minimising, skins and font sizes,
 * the corner buttons with their menus, and pictures of the whole. Each test builds its own
 * MainWindow after init() has made a fresh configuration folder and reset the settings and static
 * theme flags. Language, home site and chat page are statics that the window reads while it is
 * built, so tests set them before the constructor and put them back soon after. Prompts are
 * answered by a ModalResponder that has its answer before the action is triggered, opened web
 * addresses are caught by a UrlSink, and menus that pop up or close with a delay are waited for
 * with the QTRY macros.
 */
#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QPainter>
#include <QSet>
#include <QtTest>

#include "DataFormat.h"
#include "CustomRClickMenu.h"
#include "HoveShowMenu.h"
#include "skin/SharedStyleSheets.h"
#include "JXConfig.h"
#include "app_test_config.h"
#include "JXDocument.h"
#include "JXVersion.h"
#include "JXView.h"
#include "MainWindow.h"
#include "DocumentCommands.h"
#include "ModalResponder.h"
#include "SignInRecord.h"
#include "TestSignIn.h"
#include "AppFrame.h"
#include "QtitanRibbon.h"
#include "TestConfigDir.h"
#include "UrlSink.h"
#include "HelpCommands.h"
#include "SensitiveData.h"
#include "SmartServiceDialog.h"
#include "TestPictures.h"
#include "SkinIcon.h"

using namespace Qtitan;

class TestAppRibbon : public QObject
{
    Q_OBJECT
private:
    // Made anew by init() and deleted by cleanup() around each test function and each of its data
    // rows, so no row sees the settings of another.
    TestConfigDir* m_config = nullptr;

    // The first show maximises the window to the (small) offscreen screen; then it takes the size.
    static void showAt(MainWindow& w, const QSize& size)
    {
        w.show();
        // A failure here returns from this helper only: the test is marked as failed, but the
        // caller goes on.
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // Has to come before setGeometry(), because the maximised state would otherwise govern the
        // size.
        w.showNormal();
        w.setGeometry(QRect(QPoint(0, 0), size));
        QCoreApplication::processEvents();
    }

private slots:
    void initTestCase()
    {
        // Set once, before the first window is built; the application takes ownership of the
        // style.
        QApplication::setStyle(new RibbonStyle);
        // Lets QSignalSpy store the argument of themeChanged, which the skin tests read back with
        // value<OfficeStyle::Theme>().
        qRegisterMetaType<OfficeStyle::Theme>();
    }
    void init()
    {
        m_config = new TestConfigDir;
        JXConfig::instance().reset();
        JXDocument::s_config = &JXConfig::instance();
        // Statics outlive the window, so a dark skin or an open backstage in one test would
        // otherwise show up in the next.
        OfficeStyle::s_isShowBackstage = false;
        OfficeStyle::s_isOffice2013Dark = false;
    }
    void cleanup()
    {
        // The list is static too: a document left in it would count as open in the next test.
        JXView::s_documents.clear();
        delete m_config;
        m_config = nullptr;
    }

    // A fresh window has no map to work on, so Advanced is the one tab that can be used. The
    // titles must also come in this order, as other tests pick pages by index.
    void tabsInOrderOnlyAdvancedEnabled()
    {
        MainWindow w;
        RibbonBar* bar = w.ribbonBar();
        const QStringList titles{"Home", "Page Style", "Slideshow", "Advanced", "View"};
        // Checked before the loop, since a missing page would make getPage() fail there in a less
        // readable way.
        QCOMPARE(bar->getPageCount(), titles.size());
        for (int i = 0; i < titles.size(); ++i) {
            QCOMPARE(bar->getPage(i)->title(), titles.at(i));
            QCOMPARE(bar->isPageEnabled(i), titles.at(i) == "Advanced");
        }
        QCOMPARE(w.pageTitles(), titles);
        QVERIFY(bar->getSystemButton());
        QCOMPARE(bar->getSystemButton()->text(), QString("File"));
        // The static pointer has to follow the window just built, not one of an earlier test.
        QCOMPARE(MainWindow::s_systemButton.data(), static_cast<QWidget*>(bar->getSystemButton()));
    }

    // Looks at the group order on the Home tab and then at the two actions of the Mode group,
    // which switch between map and outline.
    void modeGroup()
    {
        MainWindow w;
        RibbonPage* home = w.ribbonBar()->getPage(0);
        // Mode first, then Clipboard, the Topic and Insert groups
        QStringList groups;
        for (int i = 0; i < home->groupCount(); ++i)
            groups << home->getGroup(i)->title();
        // value() gives an empty string for a missing group, so a short list ends in a failed
        // comparison and not in an assertion.
        QCOMPARE(groups.value(0), QString("Mode"));
        QCOMPARE(groups.value(1), QString("Clipboard"));
        QCOMPARE(groups.indexOf("Topic"), 2);
        QCOMPARE(groups.indexOf("Insert"), groups.indexOf("Topic") + 1);
        RibbonGroup* mode = home->getGroup(0);
        QCOMPARE(mode->title(), QString("Mode"));
        QVERIFY(mode->isControlsCentering());
        const QList<QAction*> actions = mode->actions();
        QCOMPARE(actions.size(), 2);
        QAction* map = actions.at(0);
        QAction* outliner = actions.at(1);
        QCOMPARE(map->text(), QString("MindMap"));
        QCOMPARE(SkinIcon::path(map), QString(":/home/image32/home/2_out_ramiFlow.png"));
        QCOMPARE(map->toolTip(), QString("Switch to mindmap mode"));
        // The map action only carries its keys as data, while the outliner action below owns them
        // as real shortcuts. If both actions owned Ctrl+Shift+M and F10, Qt would find the keys
        // ambiguous and run neither.
        QCOMPARE(map->data().toString(), QString("Ctrl+Shift+M, F10"));
        QVERIFY(map->isChecked());
        map->trigger();   // a click never unchecks the map mode
        QVERIFY(map->isChecked());
        QCOMPARE(outliner->text(), QString("Outliner"));
        QCOMPARE(SkinIcon::path(outliner), QString(":/home/image32/home/2_outline.png"));
        QCOMPARE(outliner->shortcuts(),
                 QList<QKeySequence>({QKeySequence("Ctrl+Shift+M"), QKeySequence(Qt::Key_F10)}));
        QVERIFY(mode->buttonForAction(map));
        QVERIFY(!mode->buttonForAction(map)->icon().isNull());
    }

    void startsMinimisedAndCtrlF1Expands()
    {
        // Set before the window is built, because the ribbon takes its starting state from the
        // configuration.
        JXConfig::instance().ribbonMinimized = true;
        MainWindow w;
        RibbonBar* bar = w.ribbonBar();
        QAction* minimize = w.minimizeAction();
        QVERIFY(bar->isMinimized());
        QVERIFY(minimize->isChecked());
        // The icon shows what the next click does: the maximise picture while the ribbon is
        // minimised, the minimise picture while it is open.
        QCOMPARE(SkinIcon::path(minimize), QString(":/skin/image32/ribbonMaximize.png"));
        QCOMPARE(minimize->shortcut(), QKeySequence("Ctrl+F1"));
        QCOMPARE(minimize->statusTip(), QString("Show only the tab names on the Ribbon"));

        w.show();
        // Shortcuts reach their action only in the active window, so the key presses have to wait
        // for activation.
        QApplication::setActiveWindow(&w);
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QTest::keyClick(&w, Qt::Key_F1, Qt::ControlModifier);
        QVERIFY(!bar->isMinimized());
        // Each toggle must keep four things in step: the bar, the stored setting, the check mark
        // and the icon. Otherwise the next start would not match what was last seen.
        QVERIFY(!JXConfig::instance().ribbonMinimized);
        QVERIFY(!minimize->isChecked());
        QCOMPARE(SkinIcon::path(minimize), QString(":/skin/image32/ribbonMinimize.png"));
        QTest::keyClick(&w, Qt::Key_F1, Qt::ControlModifier);
        QVERIFY(bar->isMinimized());
        QVERIFY(JXConfig::instance().ribbonMinimized);
        QVERIFY(minimize->isChecked());
    }

    // "System Default" and "Normal" both end at 9 points, while "Huge" is no entry of the menu and
    // must leave the font alone.
    void ribbonFontSize_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("size");
        QTest::newRow("extra large") << "Extra Large" << 13;
        QTest::newRow("large") << "Large" << 11;
        QTest::newRow("normal") << "Normal" << 9;
        QTest::newRow("system default") << "System Default" << 9;
        QTest::newRow("unknown keeps") << "Huge" << 12;
    }
    void ribbonFontSize()
    {
        QFETCH(QString, name);
        QFETCH(int, size);
        MainWindow w;
        QFont start = w.ribbonBar()->font();
        // No entry gives 12 points, so a font that was kept can be told from one that was set.
        start.setPointSize(12);
        w.ribbonBar()->setFont(start);
        // the menu's entry of that text; an entry of no size keeps the font
        QAction unknown(nullptr);
        // Stays in use when no menu entry has the name. This action has no data, so it carries no
        // size.
        QAction* entry = &unknown;
        for (QAction* a : w.skinMenu()->findChild<QMenu*>("ribbonFontMenu")->actions())
            if (a->text() == name)
                entry = a;
        // Guards the table itself: a renamed menu entry would otherwise slip into the case of the
        // unknown action.
        QCOMPARE(entry == &unknown, name == "Huge");
        w.optionsFont(entry);
        QCOMPARE(w.ribbonBar()->font().pointSize(), size);
        // The default must stay 9 whatever size has been chosen, as "System Default" goes back to
        // it.
        QCOMPARE(w.defaultRibbonFontSize(), 9);
    }

    // The stored skin and the theme are different numbers: dark is stored as 2 and uses theme 10,
    // white is 0 and 8, and the classic look is 1 and 0.
    void skinSwitch_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("theme");
        QTest::addColumn<bool>("dark");
        QTest::addColumn<int>("storedSkin");
        QTest::newRow("dark") << "DarkSkin" << 10 << true << 2;
        QTest::newRow("white") << "WhiteSkin" << 8 << false << 0;
        QTest::newRow("other") << "Classic" << 0 << false << 1;
    }
    void skinSwitch()
    {
        QFETCH(QString, name);
        QFETCH(int, theme);
        QFETCH(bool, dark);
        QFETCH(int, storedSkin);
        MainWindow w;
        // Changed after the window is built, so the dark and white rows must really write their 2
        // and 0.
        JXConfig::instance().skin = 1;
        QSignalSpy spy(&w, &RibbonWindow::themeChanged);
        bool switchFlagSeen = false;
        // The switch flag is up only while the signal is sent, so it has to be read inside a slot.
        // The connection is direct, as sender and receiver share a thread, and the slot runs
        // before options() returns.
        connect(&w, &RibbonWindow::themeChanged, this, [&]() { switchFlagSeen = OfficeStyle::s_isThemeSwitch; });
        // the skin menu's entry; an entry of no skin is the classic one
        QAction classic(nullptr);
        QAction* act = w.skinMenu()->findChild<QAction*>(name);
        // Only the classic row may have no menu entry; a missing white or dark entry fails here.
        QCOMPARE(!act, name == "Classic");
        w.options(act ? act : &classic);
        QCOMPARE(spy.count(), 1);
        QCOMPARE(int(spy.at(0).at(0).value<OfficeStyle::Theme>()), theme);
        QVERIFY(switchFlagSeen);
        QVERIFY(!OfficeStyle::s_isThemeSwitch);
        QCOMPARE(OfficeStyle::s_isOffice2013Dark, dark);
        QCOMPARE(JXConfig::instance().skin, storedSkin);
        QCOMPARE(w.currentTheme(), theme);
        // Themes 8 and 10 are at least 4 and give the File button text only; theme 0 leaves the
        // choice to the style.
        QCOMPARE(w.ribbonBar()->getSystemButton()->toolButtonStyle(),
                 theme >= 4 ? Qt::ToolButtonTextOnly : Qt::ToolButtonFollowStyle);
        w.options(nullptr);   // back to the light skin for the next row
    }

    // Each corner button has to share the very menu and action objects that the window hands out;
    // the pointers are compared, not just the texts.
    void cornerButtons()
    {
        MainWindow w;
        RibbonBar* bar = w.ribbonBar();
        RibbonButton* help = bar->actHelpBtn();
        RibbonButton* account = bar->accountButton();
        QVERIFY(help);
        QVERIFY(account);
        QVERIFY(bar->productBtn());    // the main window adds it with its menu
        QCOMPARE(bar->productBtn()->menu(), static_cast<QMenu*>(w.productMenu()));
        QCOMPARE(SkinIcon::path(help->defaultAction()), QString(":/skin/image32/user_help.png"));
        QCOMPARE(help->menu(), static_cast<QMenu*>(w.helpMenu()));
        QCOMPARE(help->popupMode(), QToolButton::InstantPopup);
        QCOMPARE(account->defaultAction()->text(), QString("Sign In"));
        QVERIFY(RibbonWindow::s_shareButton);
        QVERIFY(RibbonWindow::s_publishButton);
        QCOMPARE(w.publishAction()->text(), QString("Publish"));
        QCOMPARE(w.publishAction()->toolTip(), QString("Openness and releases of the document"));
        // The account menu exists with its entries even while signed out, though the button
        // carries no menu until a user is signed in.
        QStringList accountTexts;
        for (QAction* a : w.accountMenu()->actions())
            accountTexts << a->text();
        QCOMPARE(accountTexts, QStringList({"My Account", "Sign Out"}));
    }

    void skinMenuSwitchesSkinAndFont()
    {
        // The window starts dark from the stored value, so the check marks can be tested before
        // anything is clicked.
        JXConfig::instance().skin = 2;
        MainWindow w;
        CustomRClickMenu* menu = w.skinMenu();
        QVERIFY(menu);
        QAction* white = menu->findChild<QAction*>("WhiteSkin");
        QAction* dark = menu->findChild<QAction*>("DarkSkin");
        QVERIFY(white && dark);
        QCOMPARE(white->text(), QString("White"));
        QCOMPARE(dark->text(), QString("Dark"));
        QVERIFY(dark->isChecked() && !white->isChecked());
        // The skin button sits in the ribbon corner with the menu.
        RibbonButton* button = nullptr;
        // The skin button has no accessor of its own and is found by the whatsThis text of its
        // action. A button may lack a default action, so that is tested first.
        for (RibbonButton* b : w.backstageView()->rightTopButtons())
            if (b->defaultAction() && b->defaultAction()->whatsThis() == "SoftSkin")
                button = b;
        QVERIFY(button);
        QCOMPARE(button->menu(), static_cast<QMenu*>(menu));
        QCOMPARE(SkinIcon::path(button->defaultAction()), QString(":/skin/image32/skin.png"));
        QCOMPARE(button->defaultAction()->toolTip(), QString("Skin"));

        // Created after the window, so the theme set while building is not counted and call 0
        // belongs to the first click.
        QSignalSpy spy(&w, &RibbonWindow::themeChanged);
        white->trigger();
        QCOMPARE(spy.count(), 1);
        QCOMPARE(int(spy.at(0).at(0).value<OfficeStyle::Theme>()), 8);
        QCOMPARE(JXConfig::instance().skin, 0);
        dark->trigger();
        QCOMPARE(int(spy.at(1).at(0).value<OfficeStyle::Theme>()), 10);
        QCOMPARE(JXConfig::instance().skin, 2);
        QVERIFY(OfficeStyle::s_isOffice2013Dark);
        // The label style is a shared string that has to be rewritten on a switch: after Dark it
        // carries the light text colour and the family of the menu font.
        QCOMPARE(labelQss, QString("QLabel{background-color:transparent; color:#e4e4e4; font-family: %1;}")
                               .arg(JXVersion::menuFont().family()));

        // Ribbon font sizes from the same menu.
        auto* fontMenu = menu->findChild<QMenu*>("ribbonFontMenu");
        QVERIFY(fontMenu);
        QStringList sizes;
        QList<int> points;
        for (QAction* a : fontMenu->actions()) {
            sizes << a->text();
            points << a->data().toInt();
        }
        QCOMPARE(sizes, QStringList({"System Default", "Normal", "Large", "Extra Large"}));
        // 0 stands for no size of its own: choosing that entry gives the default of 9 points, as
        // the last step below shows.
        QCOMPARE(points, QList<int>({0, 9, 11, 13}));
        fontMenu->actions().at(3)->trigger();
        QCOMPARE(w.ribbonBar()->font().pointSize(), 13);
        fontMenu->actions().at(0)->trigger();
        QCOMPARE(w.ribbonBar()->font().pointSize(), 9);
        // Ends in the light skin, because the style sheets and theme flags are shared by all
        // windows of the run.
        w.options(nullptr);
    }

    // At 1280 everything fits. At 800 the tabs still fit, even at 13 points, because the corner
    // gives up its texts. At 420 not even that is enough, so the tabs have to scroll.
    void tabsAndCornerNeverOverlap_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("fontSize");
        QTest::addColumn<bool>("allTabsAtOnce");
        QTest::addColumn<bool>("cornerTexts");
        QTest::newRow("1280 normal") << 1280 << 9 << true << true;
        QTest::newRow("800 normal") << 800 << 9 << true << false;
        QTest::newRow("800 extra large") << 800 << 13 << true << false;
        QTest::newRow("420 normal") << 420 << 9 << false << false;
    }
    void tabsAndCornerNeverOverlap()
    {
        QFETCH(int, width);
        QFETCH(int, fontSize);
        QFETCH(bool, allTabsAtOnce);
        QFETCH(bool, cornerTexts);
        MainWindow w;
        // Without this the window's own minimum size could refuse the width of 420.
        w.setMinimumSize(0, 0);
        showAt(w, QSize(width, 600));
        RibbonBar* bar = w.ribbonBar();
        QFont f = bar->font();
        f.setPointSize(fontSize);
        bar->setFont(f);
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        // The help button's parent is the widget that holds the corner. Its place is mapped into
        // the bar's coordinates so that it can be compared with tabRect().
        QWidget* corner = bar->actHelpBtn()->parentWidget();
        const QRect cornerRect(corner->mapTo(bar, QPoint(0, 0)), corner->size());
        QVERIFY(cornerRect.right() < bar->width());
        const QRect system(bar->getSystemButton()->mapTo(bar, QPoint(0, 0)), bar->getSystemButton()->size());
        for (int i = 0; i < bar->getPageCount(); ++i) {
            if (allTabsAtOnce) {
                QVERIFY2(bar->tabRect(i).right() < cornerRect.left(), qPrintable(bar->getPage(i)->title()));
            } else {
                // Every tab can be brought fully into view between the File button and the corner.
                bar->setCurrentPage(i);
                // Read after the page is made current, since that may scroll the tabs and move the
                // rectangle.
                const QRect tab = bar->tabRect(i);
                QVERIFY2(tab.right() < cornerRect.left() && tab.left() > system.right(),
                         qPrintable(bar->getPage(i)->title()));
            }
        }
        // Corner buttons drop their texts only when the tabs need the room.
        QCOMPARE(bar->accountButton()->toolButtonStyle() == Qt::ToolButtonTextBesideIcon, cornerTexts);
    }

    // The button's menu comes and goes with the sign-in state, while the menu object itself
    // belongs to the window throughout.
    void accountMenuFollowsSignIn()
    {
        MainWindow w;
        w.setGeometry(50, 50, 1000, 700);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        RibbonButton* account = w.ribbonBar()->accountButton();
        QVERIFY(!account->menu());   // signed out: the button only signs in
        // Emitted by hand in place of a real pointer. With no menu on the button there is nothing
        // to pop up.
        emit account->enterBtn();
        QVERIFY(!w.accountMenu()->isVisible());
        JXCloudManager* cloud = JXCloudManager::of(AppFrame::of(&w));
        signInForTest(testUser("u1", "t", "mia@x.org"), cloud);
        QCOMPARE(account->menu(), static_cast<QMenu*>(w.accountMenu()));
        // A click opens the account centre, a hold or the pointer the menu.
        QCOMPARE(account->popupMode(), QToolButton::DelayedPopup);
        emit account->enterBtn();
        // The menu opens after a short hover delay, so its visibility is polled.
        QTRY_VERIFY(w.accountMenu()->isVisible());
        w.accountMenu()->hide();
        cloud->signOut();
        // Signing out has to take the menu off the button again, or hovering would offer Sign Out
        // to nobody.
        QVERIFY(!account->menu());
    }

    // The corner Share button runs the share command (here: no document
    // open, so it says so) and records its event.
    void shareRunsItsCommand()
    {
        MainWindow w;
        QVERIFY(w.shareAction()->isEnabled());
        auto* share = qobject_cast<QToolButton*>(RibbonWindow::s_shareButton.data());
        QVERIFY(share && share->isEnabled());
        // The count may already hold events of earlier actions, so only its rise by one is
        // checked.
        const int before = usageEventCount("SL048_Share");
        ModalResponder responder;
        responder.answer(QDialogButtonBox::Ok);
        QTest::mouseClick(share, Qt::LeftButton);
        QVERIFY(responder.waitDone());
        // A seen prompt is recorded as its title, a bar and its text.
        QCOMPARE(responder.seen().value(0), QStringLiteral("Share Document|No open document!"));
        QCOMPARE(usageEventCount("SL048_Share"), before + 1);
    }

    // The corner Publish runs the publish command (without a map: the notice).
    void publishRunsItsCommand()
    {
        MainWindow w;
        QVERIFY(w.publishAction()->isEnabled());
        // With the flags cleared, closing the documents raises no question that would take the
        // answer meant for the notice.
        for (JXDocument* d : JXView::s_documents)
            d->setModified(false, false);
        w.commands<DocumentCommands>()->closeAllDocuments();
        ModalResponder responder;
        responder.answer(QMessageBox::Ok);
        w.publishAction()->trigger();
        QVERIFY(responder.waitDone());
        // Comparing the whole list also proves that the notice was the only prompt.
        QCOMPARE(responder.seen(), QStringList{QStringLiteral("Publish document|No open document!")});
    }

    // Help: the guide is enabled, the customer service disabled; Shortcuts
    // opens the shortcut table and records its event.
    void helpEntriesWorkOrWait()
    {
        const int pack = JXVersion::s_langPackingID;
        // With this pack the menu lists Customer Service whatever the language is; see
        // customerServiceByLanguage.
        JXVersion::s_langPackingID = 4;
        const QString home = JXVersion::s_homePage;
        JXVersion::s_homePage = QStringLiteral("https://help.example/");
        MainWindow w;
        // Put back before the first check, because a failed check leaves the function at once. The
        // web entries keep the address they were built with, as the opened pages below show.
        JXVersion::s_homePage = home;
        JXVersion::s_langPackingID = pack;
        QHash<QString, QAction*> entries;
        for (QAction* a : w.helpMenu()->actions())
            entries.insert(a->text(), a);
        QVERIFY(entries.value("Beginner's Guide")->isEnabled());
        // no chat page is set up: Customer Service waits for it
        QVERIFY(!entries.value("Customer Service")->isEnabled());
        QAction* shortcuts = entries.value("Shortcuts");
        QVERIFY(shortcuts->isEnabled());
        ModalResponder responder;
        // Shortcuts opens a modal table, and Cancel closes it without changes so that trigger()
        // can return.
        responder.answer(QDialogButtonBox::Cancel);
        const int recorded = eventCount("Help", "Shortcut Key");
        shortcuts->trigger();
        QVERIFY(responder.waitDone());
        QCOMPARE(eventCount("Help", "Shortcut Key"), recorded + 1);
        QVERIFY(responder.seen().value(0).startsWith("Custom Shortcuts"));

        // the web entries open their page of the configured site (without one they
        // wait: siteEntriesWaitForTheHomeSite)
        UrlSink sink;
        // Sends https addresses to the sink's open slot instead of starting a browser.
        QDesktopServices::setUrlHandler(QStringLiteral("https"), &sink, "open");
        for (const char* entry : {"Help Center", "Video Tutorials", "Release Notes"}) {
            QVERIFY2(entries.value(entry)->isEnabled(), entry);
            entries.value(entry)->trigger();
        }
        // URL handlers are global to the program, so this one must not stay in place for later
        // tests.
        QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
        // The list is compared in order: each entry opens exactly one page, built from the home
        // site that was set when the window was made.
        QCOMPARE(sink.opened, (QList<QUrl>{QUrl("https://help.example/guide/ramiflow/"),
                                           QUrl("https://help.example/video/ramiflow/"),
                                           QUrl("https://help.example/whats-new/ramiflow.html")}));
    }

    // With a chat page set up, Customer Service opens the chat window once
    // and keeps it in the window's corner.
    void customerServiceOpensTheChat()
    {
        SensitiveData::s_customerServicePage = QStringLiteral("http://127.0.0.1:9/");
        MainWindow w;
        w.setGeometry(40, 40, 700, 500);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QAction* entry = nullptr;
        for (QAction* a : w.helpMenu()->actions())
            if (a->text() == QLatin1String("Customer Service"))
                entry = a;
        // The entry stays enabled with the page cleared: its state was settled when the window was
        // built. The page is then set again for the click and cleared afterwards, so that other
        // tests start without one.
        SensitiveData::s_customerServicePage.clear();
        QVERIFY(entry && entry->isEnabled());
        SensitiveData::s_customerServicePage = QStringLiteral("http://127.0.0.1:9/");
        entry->trigger();
        SmartServiceDialog* chat = AppFrame::of(&w)->commands<HelpCommands>()->customerServiceDialog();
        SensitiveData::s_customerServicePage.clear();
        QVERIFY(chat && chat->isVisible());
        // The chat sits just past the window's lower right corner. bottomRight() lies one pixel
        // inside the edge, so a window of 700 by 500 gives (699, 499), and the chat ends at (701,
        // 502) in window coordinates.
        QCOMPARE(chat->pos() + QPoint(chat->width(), chat->height()),
                 w.mapToGlobal(w.rect().bottomRight()) + QPoint(2, 3));
        chat->hide();
    }

    // The status bar's view switches: traversing topics and full screen.
    void statusBarSwitchesWorkOrWait()
    {
        MainWindow w;
        QHash<QString, QAction*> switches;
        // The switches are direct child actions of the window and are told apart by their
        // whatsThis text. Actions without one share the empty key, which is never looked up.
        for (QAction* a : w.findChildren<QAction*>(QString(), Qt::FindDirectChildrenOnly))
            switches.insert(a->whatsThis(), a);
        QVERIFY(switches.value("Traverse Topics Bottom"));
        QVERIFY(switches.value("Traverse Topics Bottom")->isEnabled());
        QVERIFY(switches.value("Full Screen Bottom"));
        QVERIFY(switches.value("Full Screen Bottom")->isEnabled());
    }

    // Sign Out forgets the restored user: the record, its file and its tokens.
    void signOutForgetsTheUser()
    {
        SignInRecord user;
        user.userId = QStringLiteral("u7");
        user.userName = QStringLiteral("mia");
        // 30 * 86400 is 2,592,000 seconds, which is 30 days.
        user.token = testJwt(30 * 86400);
        user.refreshToken = QStringLiteral("refresh");
        // Saved before the window is built, because the window restores the user while it starts.
        QVERIFY(user.save());
        MainWindow w;
        // The restored token is good for 30 days: signed in without a refresh.
        QVERIFY(AppFrame::of(&w)->commands<DocumentCommands>()->isSignedIn());
        QCOMPARE(JXCloudManager::of(AppFrame::of(&w))->userInfo().userId, QStringLiteral("u7"));
        QCOMPARE(w.signInAction()->text(), QStringLiteral("mia"));
        RibbonButton* account = w.ribbonBar()->accountButton();
        QCOMPARE(account->menu(), static_cast<QMenu*>(w.accountMenu()));
        // Created after the restore, so it records only what signing out sends.
        QSignalSpy login(&w, &MainWindow::userLogin);
        QAction* myAccount = w.accountMenu()->actions().value(0);
        QAction* signOut = w.accountMenu()->actions().value(1);
        QCOMPARE(signOut->text(), QStringLiteral("Sign Out"));
        // My Account opens the account centre.
        QVERIFY(myAccount->isEnabled());
        signOut->trigger();
        QVERIFY(!AppFrame::of(&w)->commands<DocumentCommands>()->isSignedIn());
        QCOMPARE(login.count(), 1);
        // The argument tells the new state: false for signed out.
        QCOMPARE(login.at(0).at(0).toBool(), false);
        QVERIFY(!account->menu());
        // Loaded afresh instead of trusting the state in memory: a refresh token left behind could
        // sign the user in again at the next start.
        const SignInRecord saved = SignInRecord::load();
        QVERIFY(saved.userId.isEmpty());
        QVERIFY(saved.token.isEmpty());
        QVERIFY(saved.refreshToken.isEmpty());
    }

    // Language 0 lists the entry with pack 1, language 2 only with pack 4.
    void customerServiceByLanguage_data()
    {
        QTest::addColumn<int>("langId");
        QTest::addColumn<int>("pack");
        QTest::addColumn<bool>("listed");
        QTest::newRow("english") << 0 << 1 << true;
        QTest::newRow("pack 4") << 2 << 4 << true;
        QTest::newRow("german other pack") << 2 << 1 << false;
    }
    void customerServiceByLanguage()
    {
        QFETCH(int, langId);
        QFETCH(int, pack);
        QFETCH(bool, listed);
        const int oldLang = JXVersion::s_langID;
        const int oldPack = JXVersion::s_langPackingID;
        JXVersion::s_langID = langId;
        JXVersion::s_langPackingID = pack;
        MainWindow w;
        // Restored before any check, since a failing one returns early and would leave the wrong
        // language to the tests that follow.
        JXVersion::s_langID = oldLang;
        JXVersion::s_langPackingID = oldPack;
        QStringList texts;
        for (QAction* a : w.helpMenu()->actions())
            texts << a->text();
        QCOMPARE(texts.contains("Customer Service"), listed);
        // The first five entries are the same in all rows, so Customer Service comes after them
        // where it is listed.
        QCOMPARE(texts.mid(0, 5),
                 QStringList({"Beginner's Guide", "Help Center", "Video Tutorials", "Shortcuts", "Release Notes"}));
        for (QAction* a : w.helpMenu()->actions())
            QVERIFY(SkinIcon::path(a).startsWith(":/dock/image32/dock/9_") && SkinIcon::reloadedInMenus(a));
    }

    // The pointer passing over the button pops nothing; resting on it pops
    // the menu, which closes away from the pointer.
    void helpHoverOpensThenClosesAwayFromCursor()
    {
        MainWindow w;
        w.setGeometry(50, 50, 1000, 700);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        RibbonButton* help = w.ribbonBar()->actHelpBtn();
        // Parks the pointer low in the window, away from both the button and the place where the
        // menu opens.
        QCursor::setPos(w.mapToGlobal(QPoint(10, 600)));
        QSignalSpy shown(w.helpMenu(), &QMenu::aboutToShow);
        // Entering and leaving at once must cancel the pending hover.
        emit help->enterBtn();
        emit help->leaveBtn();
        // A timer started after the hover's and due later runs after it would have.
        bool later = false;
        QTimer::singleShot(200, &w, [&later] { later = true; });
        QTRY_VERIFY(later);
        QCOMPARE(shown.count(), 0);

        // A second hover without a leave signal lets the delay run out.
        emit help->enterBtn();
        QVERIFY(!w.helpMenu()->isVisible());   // it waits 100 ms
        QTRY_COMPARE(shown.count(), 1);
        // The button rectangle lies just above the menu.
        QCOMPARE(w.helpMenu()->stayRect.size(), help->size());
        // The rectangle is in the menu's own coordinates. If the button's lower edge and the
        // menu's top are at the same screen height, both sides are 0: the rectangle ends at -1,
        // the row just above the menu.
        QCOMPARE(w.helpMenu()->stayRect.bottom() + 1, help->mapToGlobal(QPoint(0, help->height())).y()
                                                          - w.helpMenu()->pos().y());
        // The cursor is over neither the button nor the menu: the check closes it.
        QTRY_VERIFY(!w.helpMenu()->isVisible());
        // Closing the menu must also take the hover look off the button, as no leave signal was
        // sent this time.
        QCOMPARE(help->styleSheet(), QString("QToolButton{background-color: #00000000; border: none;}"));
    }

    void helpMenuStaysWhenCursorOnButton()
    {
        MainWindow w;
        w.setGeometry(50, 50, 1000, 700);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        RibbonButton* help = w.ribbonBar()->actHelpBtn();
        // The real pointer position matters here: the check that closes the menu compares it with
        // the button and the menu.
        QCursor::setPos(help->mapToGlobal(help->rect().center()));
        emit help->enterBtn();
        QTRY_VERIFY(w.helpMenu()->isVisible());
        // Gives the closing check time to run; with the pointer on the button it must leave the
        // menu open.
        QTest::qWait(250);
        QVERIFY(w.helpMenu()->isVisible());
        // Leaving the band of the menu and the button closes it at once.
        QMouseEvent away(QEvent::MouseMove, QPointF(-40, w.helpMenu()->height() + 40), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        // The position is relative to the menu: 40 pixels left of it and 40 below. The event is
        // delivered before sendEvent() returns, so the next line needs no waiting.
        QApplication::sendEvent(w.helpMenu(), &away);
        QVERIFY(!w.helpMenu()->isVisible());
    }

    // The help and product pages live on the home site: their entries wait for one,
    // and F1 says why it shows nothing.
    void siteEntriesWaitForTheHomeSite_data()
    {
        QTest::addColumn<QString>("home");
        QTest::newRow("no home site") << QString();
        QTest::newRow("home site") << "http://home.test/";
    }
    void siteEntriesWaitForTheHomeSite()
    {
        QFETCH(QString, home);
        const QString before = JXVersion::s_homePage;
        JXVersion::s_homePage = home;
        MainWindow w;
        // The entries settle their state while the window is built, so the old site can return
        // before the checks.
        JXVersion::s_homePage = before;
        QHash<QString, QAction*> entries;
        for (QAction* a : w.helpMenu()->actions())
            entries.insert(a->text(), a);
        for (const char* name : {"Help Center", "Video Tutorials", "Release Notes"}) {
            QVERIFY2(entries.value(name), name);
            // The entries stay listed in both rows; only their enabled state depends on the site.
            QCOMPARE(entries.value(name)->isEnabled(), !home.isEmpty());
        }
        QVERIFY(w.productMenu());
        QAction* product = w.productMenu()->actions().value(0);
        QVERIFY(product);
        QCOMPARE(product->isEnabled(), !home.isEmpty());

        QAction* helpDocument = nullptr;
        // The F1 action hangs on the window itself and not on a menu, and is found by its
        // whatsThis text.
        for (QAction* a : w.actions())
            if (a->whatsThis() == QLatin1String("HelpDoc"))
                helpDocument = a;
        QVERIFY(helpDocument);
        QCOMPARE(helpDocument->shortcut(), QKeySequence(Qt::Key_F1));
        // Only the row without a site triggers F1, where it ends in a notice; no UrlSink is set
        // here to catch a page.
        if (home.isEmpty()) {
            ModalResponder responder;
            responder.answer(QMessageBox::Ok);
            helpDocument->trigger();
            QVERIFY(responder.waitDone());
            QCOMPARE(responder.seen().value(0),
                     QStringLiteral("Help|No help web site is set up: the help pages cannot be shown."));
        }
    }

    // Each row name also becomes the name of its picture, so two rows must not share one.
    void screenshots_data()
    {
        QTest::addColumn<QString>("skin");
        QTest::addColumn<QString>("state");
        QTest::addColumn<QSize>("size");
        QTest::newRow("light") << "WhiteSkin" << "" << QSize(1280, 800);
        QTest::newRow("dark") << "DarkSkin" << "" << QSize(1280, 800);
        QTest::newRow("light 800") << "WhiteSkin" << "" << QSize(800, 600);
        QTest::newRow("dark 800") << "DarkSkin" << "" << QSize(800, 600);
        QTest::newRow("light minimised") << "WhiteSkin" << "minimised" << QSize(1280, 640);
        QTest::newRow("light backstage") << "WhiteSkin" << "backstage" << QSize(1280, 640);
        QTest::newRow("dark backstage") << "DarkSkin" << "backstage" << QSize(1280, 640);
        QTest::newRow("light export menu") << "WhiteSkin" << "export" << QSize(1280, 640);
        QTest::newRow("dark skin menu") << "DarkSkin" << "skin menu" << QSize(1280, 640);
        QTest::newRow("light narrow large font") << "WhiteSkin" << "large font" << QSize(560, 400);
    }
    void screenshots()
    {
        QFETCH(QString, skin);
        QFETCH(QString, state);
        QFETCH(QSize, size);
        // Set before the window is built, as the quick access bar is filled from this list. The
        // export row needs the Export entry in it.
        JXConfig::instance().quickAccessCommands = QStringList{"Undo", "Redo", "New", "Open", "Save", "Export"};
        MainWindow w;
        w.skinMenu()->findChild<QAction*>(skin)->trigger();
        if (state == "large font") {
            // Lets the window shrink to the 560 by 400 of this row.
            w.setMinimumSize(0, 0);
            w.skinMenu()->findChild<QMenu*>("ribbonFontMenu")->actions().at(3)->trigger();
        }
        // Skin and font are chosen before the first show, so the picture is taken of a finished
        // layout.
        showAt(w, size);
        if (state == "large font")
            w.ribbonBar()->setCurrentPage(4);   // scrolls the View tab into sight
        // A window that refused the size would give a picture of something else than the row
        // promises.
        QCOMPARE(w.size(), size);
        if (state == "minimised")
            w.minimizeAction()->trigger();
        else if (state == "backstage")
            w.jumpToBackstageNew();
        QCoreApplication::processEvents();
        // Holds the window alone: a popup menu is a window of its own and has to be painted in
        // afterwards.
        QImage img = w.grab().toImage();
        QMenu* popup = nullptr;
        if (state == "export") {
            // Export is switched on by hand, as no map is open that would enable it.
            w.quickAccessAction("Export")->setEnabled(true);
            w.quickAccessAction("Export")->trigger();
            popup = w.quickExportMenu();
        } else if (state == "skin menu") {
            for (RibbonButton* b : w.backstageView()->rightTopButtons())
                if (b->menu() == w.skinMenu())
                    w.skinMenu()->popup(b->mapToGlobal(b->rect().bottomLeft()));
            popup = w.skinMenu();
        }
        if (popup) {
            QTRY_VERIFY(popup->isVisible());
            QCoreApplication::processEvents();
            // Lives in this block only, so painting has ended before the picture is saved and
            // read.
            QPainter p(&img);
            // Both positions are on the screen, so their difference is the menu's place within the
            // picture of the window.
            p.drawImage(popup->pos() - w.pos(), popup->grab().toImage());
            popup->hide();
        }
        // The row "light minimised" gives "ribbon-frame-light-minimised.png"; spaces become
        // hyphens.
        const QString name = QStringLiteral("ribbon-frame-%1.png").arg(QString(QTest::currentDataTag()).replace(' ', '-'));
        img.save(testPicturePath(name));
        QSet<QRgb> colours;
        // Samples every second pixel of the top 120 rows, the ribbon's area: at a width of 1280
        // that is 60 * 640 = 38,400 pixels. A blank or unpainted ribbon would show only a few
        // colours and fail the limit of 20.
        for (int y = 0; y < 120; y += 2)
            for (int x = 0; x < img.width(); x += 2)
                colours.insert(img.pixel(x, y));
        QVERIFY(colours.size() > 20);
        // The skin is shared by the whole run, so a dark row must not colour the next one.
        w.options(nullptr);
    }
};

// Builds a full QApplication before the tests run, which initTestCase() and the widgets need.
QTEST_MAIN(TestAppRibbon)
#include "test_app_ribbon.moc"
