// Corner buttons of the ribbon: product centre, message centre and App.
#include <QDesktopServices>
#include <QScopeGuard>
#include <QtTest>
#include <optional>

#include "CefMessagePushDlg.h"
#include "FakeHttpServer.h"
#include "HoveShowMenu.h"
#include "JXVersion.h"
#include "MainWindow.h"
#include "MessageCentreCommands.h"
#include "ModalResponder.h"
#include "QtitanRibbon.h"
#include "RibbonBackstageView.h"
#include "ScopedRestore.h"
#include "app_test_config.h"
#include "UrlSink.h"

using namespace Qtitan;

namespace {

// Keeps the order of the actions, so comparing the result with a string list checks the order of a
// menu's entries as well as their wording.
QStringList texts(const QList<QAction*>& actions)
{
    QStringList out;
    for (QAction* a : actions)
        out << a->text();
    return out;
}

// Finds a corner button by the whatsThis key of its default action, which is independent of the
// visible text and of the position in the corner. Buttons without a default action are skipped.
// The result is null when no key matches, so a caller has to check it before use.
RibbonButton* cornerButton(MainWindow& w, const QString& whatsThis)
{
    for (RibbonButton* b : w.backstageView()->rightTopButtons())
        if (b->defaultAction() && b->defaultAction()->whatsThis() == whatsThis)
            return b;
    return nullptr;
}

} // namespace

class TestAppCorner : public QObject
{
    Q_OBJECT
private:
    TestConfigDir* m_config = nullptr;
    // The language pack found by init(). It is a static of JXVersion and outlives each window, so
    // a test may change it freely and cleanup() puts it back even after a failed check.
    int m_pack = 1;

private slots:
    void init()
    {
        m_config = openFreshConfig();
        m_pack = JXVersion::s_langPackingID;
    }
    void cleanup()
    {
        JXVersion::s_langPackingID = m_pack;
        closeFreshConfig(m_config);
    }

    void buttonsAndMenusByPack_data()
    {
        // The expected product list depends on the pack: pack 4 has one entry more, placed between
        // the first product and "More Product", and is the row that expects an App menu.
        QTest::addColumn<int>("pack");
        QTest::addColumn<QStringList>("products");
        QTest::addColumn<bool>("appMenu");
        QTest::newRow("other packs") << 1 << QStringList({"Tessaplan\nAll-in-one Diagram Software", "More Product"})
                                     << false;
        QTest::newRow("pack 4") << 4
                                << QStringList({"Tessaplan\nAll-in-one Diagram Software",
                                                QString::fromUtf8("Corvane\n可多人实时协作的云端设计工具"),
                                                "More Product"})
                                << true;
    }
    void buttonsAndMenusByPack()
    {
        QFETCH(int, pack);
        QFETCH(QStringList, products);
        QFETCH(bool, appMenu);
        // Set before the window is built, because the menus checked below are those the window has
        // right after construction.
        JXVersion::s_langPackingID = pack;
        MainWindow w;
        // Options, skin, product centre, message centre and App, in this order.
        QStringList order;
        for (RibbonButton* b : w.backstageView()->rightTopButtons())
            order << b->defaultAction()->whatsThis();
        QCOMPARE(order, QStringList({"SoftOptions", "SoftSkin", "PdtCenter", "MessageCenter", "AppDownload"}));
        QVERIFY(w.productButton());
        // The cast gives both sides the same pointer type. The check is on identity: the button
        // must show the very menu that productMenu() returns, not one with equal entries.
        QCOMPARE(w.productButton()->menu(), static_cast<QMenu*>(w.productMenu()));
        // With InstantPopup a press opens the menu at once and does not trigger the button's
        // default action.
        QCOMPARE(w.productButton()->popupMode(), QToolButton::InstantPopup);
        QCOMPARE(texts(w.productMenu()->actions()), products);
        QCOMPARE(w.appButton()->toolButtonStyle(), Qt::ToolButtonTextOnly);
        QCOMPARE(w.appButton()->text(), QStringLiteral("App"));

        // "More Product" opens the products page (tested in test_app_account).
        QVERIFY(w.productMenu()->actions().last()->isEnabled());
        if (appMenu) {
            QVERIFY(w.appMenu());
            QCOMPARE(w.appButton()->menu(), static_cast<QMenu*>(w.appMenu()));
            QCOMPARE(w.appMenu()->actions().size(), 2);
            // Each entry shows its code picture.
            QVERIFY(w.appMenu()->actions().at(0)->menu());
            QVERIFY(w.appMenu()->actions().at(1)->menu());
        } else {
            // Outside pack 4 the App button is a plain button with a hover style of its own. It is
            // disabled here because no home page is set in this test;
            // appButtonFollowsTheHomeSite() covers the case where one is.
            QVERIFY(!w.appMenu());
            QVERIFY(!w.appButton()->menu());
            QVERIFY(w.appButton()->styleSheet().contains("QToolButton::Hover"));
            QVERIFY(!w.appButton()->defaultAction()->isEnabled());
        }
    }

    // The international App button opens the mobile app's page of the home site;
    // without one it is disabled, looks it, and its tool tip says why.
    void appButtonFollowsTheHomeSite_data()
    {
        QTest::addColumn<QString>("home");
        QTest::addColumn<QString>("tip");
        QTest::newRow("home site") << "https://example.org/" << "Download the mobile app";
        QTest::newRow("none") << "" << "The mobile app's download page is on the home web site, and none is set up "
                                       "(endpoints.xml).";
    }
    void appButtonFollowsTheHomeSite()
    {
        QFETCH(QString, home);
        QFETCH(QString, tip);
        JXVersion::s_langPackingID = 1;
        const QString previous = JXVersion::s_homePage;
        // Has to come before the window is built: the action's state and tool tip are read from
        // the finished window with no refresh in between.
        JXVersion::s_homePage = home;
        MainWindow w;
        RibbonButton* app = w.appButton();
        QVERIFY(app);
        // The action and the button are checked separately, since the button's own state decides
        // whether it takes the click and picks the disabled style.
        QCOMPARE(app->defaultAction()->isEnabled(), !home.isEmpty());
        QCOMPARE(app->isEnabled(), !home.isEmpty());
        QCOMPARE(app->defaultAction()->toolTip(), tip);
        QVERIFY2(app->styleSheet().contains(QStringLiteral("QToolButton:disabled")), qPrintable(app->styleSheet()));
        UrlSink sink;
        // Qt now passes https addresses to the sink's "open" slot instead of the system browser,
        // so the test can read what would have been opened.
        QDesktopServices::setUrlHandler(QStringLiteral("https"), &sink, "open");
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // The click is made in both rows. With no home site the button is disabled and ignores it,
        // so the sink has to stay empty.
        QTest::mouseClick(app, Qt::LeftButton);
        QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
        JXVersion::s_homePage = previous;
        QCOMPARE(sink.opened, home.isEmpty() ? QList<QUrl>() : QList<QUrl>{QUrl(home + "download-ramiflow.html")});
    }

    // The corner's Message Center entry records its click and opens the message centre.
    void messageCenterOpensTheCentre()
    {
        FakeHttpServer server;
        server.reply("GET", "/account/ramif-caddy.html", 200, "<html><body>messages</body></html>",
                     {{"Content-Type", "text/html"}});
        // Declared after the server and before the window, so on leaving, the window goes first,
        // then the old address returns, and the server goes last.
        const ScopedRestore account(JXVersion::s_accountURL, server.url("/account/").toString());
        MainWindow w;
        RibbonButton* message = cornerButton(w, QStringLiteral("MessageCenter"));
        QVERIFY(message);
        QCOMPARE(message->defaultAction()->toolTip(), QStringLiteral("Message Center"));
        QVERIFY(message->defaultAction()->isEnabled());
        QVERIFY(message->isEnabled());
        // The event may already have been counted, so the test compares the difference and not an
        // absolute number.
        const int before = usageEventCount("SL146_Click_Message_Center");
        QString opened;
        ModalResponder responder;
        // Set up before the click, because the modal dialog needs someone to close it. The title
        // is noted for the expected dialog class only, yet whatever modal window appears is
        // rejected. A wrong dialog therefore leaves the title empty and fails the comparison
        // instead of blocking the run.
        responder.answer([&](QWidget* modal) {
            if (qobject_cast<CefMessagePushDlg*>(modal))
                opened = modal->windowTitle();
            static_cast<QDialog*>(modal)->reject();
        });
        QTest::mouseClick(message, Qt::LeftButton);
        QVERIFY(responder.waitDone(10000));
        QCOMPARE(opened, QStringLiteral("Message Center"));
        QCOMPARE(usageEventCount("SL146_Click_Message_Center"), before + 1);
        // Asked after the dialog has closed: the push dialog must count as free again, or the slot
        // would still be taken.
        QVERIFY(MessageCentreCommands::isPushDialogFree());
    }

    // A product entry opens its page below the home site and records its event;
    // without a home site it waits, greyed.
    void productEntriesOpenTheirPage_data()
    {
        QTest::addColumn<int>("entry");
        QTest::addColumn<QString>("site");
        QTest::addColumn<QString>("event");
        QTest::addColumn<QString>("page");   // "" when nothing opens
        QTest::newRow("Tessaplan") << 0 << "https://home.example/" << "SL186_Tessaplan"
                                   << "https://home.example/tessaplan/";
        QTest::newRow("Corvane") << 1 << "https://home.example" << "SL187_Corvane" << "https://home.example/corvane/";
        QTest::newRow("no site") << 0 << "" << "SL186_Tessaplan" << "";
    }
    void productEntriesOpenTheirPage()
    {
        QFETCH(int, entry);
        QFETCH(QString, site);
        QFETCH(QString, event);
        QFETCH(QString, page);
        // Pack 4 is needed for the entry numbers: in other packs entry 1 is "More Product".
        const ScopedRestore pack(JXVersion::s_langPackingID, 4);
        // Optional, so that the window can be built inside the inner block and live on after it.
        // The home address is valid only in that block and is back to its old value when the entry
        // is triggered. The page that opens must therefore come from the address known when the
        // window was built.
        std::optional<MainWindow> w;
        {
            const ScopedRestore home(JXVersion::s_homePage, site);
            w.emplace();
        }
        UrlSink sink;
        QDesktopServices::setUrlHandler(QStringLiteral("https"), &sink, "open");
        // Declared after the sink, so the handler is removed before the sink is destroyed, also
        // when a failed check returns early.
        const auto unsetHandler = qScopeGuard([] { QDesktopServices::unsetUrlHandler(QStringLiteral("https")); });
        QAction* action = w->productMenu()->actions().at(entry);
        QCOMPARE(action->isEnabled(), !page.isEmpty());
        const int before = usageEventCount(event);
        // Triggered in all rows. With a site the event count rises by one and one address arrives;
        // without a site both must stay as they were.
        action->trigger();
        QCOMPARE(usageEventCount(event), before + (page.isEmpty() ? 0 : 1));
        QCOMPARE(sink.opened, page.isEmpty() ? QList<QUrl>() : QList<QUrl>{QUrl(page)});
    }

    // Emits the button's enter and leave signals directly, so the result does not depend on where
    // the real mouse pointer is.
    void productHoverOpensBelowAndLeavingCloses()
    {
        MainWindow w;
        w.setGeometry(50, 50, 1000, 700);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        RibbonButton* product = w.productButton();
        HoveShowMenu* menu = w.productMenu();
        emit product->enterBtn();
        QVERIFY(!menu->isVisible());   // it opens 10 ms later
        // The colour is written as alpha, red, green, blue: alpha 0D is 13 of 255, a faint black.
        // At rest the alpha is 00, fully transparent.
        QCOMPARE(product->styleSheet(), QStringLiteral("QToolButton{background-color: #0D000000; border: none;}"));
        QTRY_VERIFY(menu->isVisible());
        QCOMPARE(menu->stayRect.size(), product->size());
        // The stay rectangle is the button's area in the menu's own coordinates. With the button
        // at (600, 60) on the screen and the menu at (600, 90), its corner is (0, -30), just above
        // the menu.
        QCOMPARE(menu->stayRect.topLeft(), product->mapToGlobal(QPoint(0, 0)) - menu->pos());
        // Leaving the button while the menu is open keeps the hover look.
        emit product->leaveBtn();
        QCOMPARE(product->styleSheet(), QStringLiteral("QToolButton{background-color: #0D000000; border: none;}"));
        // Away from the menu and the button: the menu closes, the button rests.
        QMouseEvent away(QEvent::MouseMove, QPointF(-40, menu->height() + 40), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        // The point lies 40 pixels left of the menu and 40 below its lower edge, while the button
        // is above, so it is outside both. sendEvent() delivers at once, which is why the next
        // checks need no waiting.
        QApplication::sendEvent(menu, &away);
        QVERIFY(!menu->isVisible());
        QCOMPARE(product->styleSheet(), QStringLiteral("QToolButton{background-color: #00000000; border: none;}"));
    }
};

QTEST_MAIN(TestAppCorner)
#include "test_app_corner.moc"
