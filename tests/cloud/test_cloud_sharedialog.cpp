// The share dialog (embed code, copy, social share addresses, buttons of
// each market, tab bar), the QR picture of the share link, and the
// customer-service window (chat address, size requests, one window kept in
// the main window's corner).
#include <QtTest>

#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QMainWindow>
#include <QStackedWidget>
#include <QToolButton>

#include "AppFrame.h"
#include "AppWindow.h"
#include "CoopSharePage.h"
#include "FakeHttpServer.h"
#include "HelpCommands.h"
#include "QtitanRibbon.h"
#include "JXCloudManager.h"
#include "JXConfig.h"
#include "JXDocument.h"
#include "JXVersion.h"
#include "ModalResponder.h"
#include "QrCodeDlg.h"
#include "SensitiveData.h"
#include "ShareAddresses.h"
#include "ShareDlg.h"
#include "SmartServiceDialog.h"
#include "TestConfigDir.h"
#include "TestSignIn.h"
#include "UnitUtil.h"
#include "UrlSink.h"

// Runs the share dialog, the QR picture and the customer-service window through their public
// accessors and compares the results with literal expected values. Qt Test calls the private slots
// in order, and a slot ending in _data supplies the rows for the slot of the same name. The market
// and the share hosts are static fields shared by the whole process, so tests that depend on them
// set them before constructing a dialog, and cleanup puts them back. Message boxes are answered by
// a ModalResponder and opened addresses are caught by a UrlSink, so neither a person nor a browser
// is needed.
class TestCloudShareDialog : public QObject
{
    Q_OBJECT
    TestConfigDir m_config;
    // The market found at start-up: read once in initTestCase and written back by cleanup.
    int m_market = 1;

    // Gives each endpoint its own host or number, so an address built from the wrong field fails
    // its comparison. Cleanup calls clearShareEndpoints after each test, so a test that needs
    // these values has to call this itself.
    void setHosts()
    {
        SensitiveData::s_shareFacebook = QStringLiteral("https://fb.example");
        SensitiveData::s_shareTwitter = QStringLiteral("https://tw.example");
        SensitiveData::s_sharePinterest = QStringLiteral("https://pin.example");
        SensitiveData::s_shareQZone = QStringLiteral("https://qz.example");
        SensitiveData::s_shareQQ = QStringLiteral("https://qq.example");
        SensitiveData::s_shareWeibo = QStringLiteral("https://wb.example");
        SensitiveData::s_facebookAppId = QStringLiteral("111");
        SensitiveData::s_weiboAppKey = QStringLiteral("222");
        SensitiveData::s_weiboRelatedUid = QStringLiteral("333");
        SensitiveData::s_sharePublicBucket_cn = QStringLiteral("https://cn.bucket.example/");
        SensitiveData::s_sharePublicBucket_com = QStringLiteral("https://com.bucket.example/");
    }

private slots:
    void initTestCase()
    {
        JXDocument::s_config = &JXConfig::instance();
        // Must be read before the first test changes the market, or cleanup would restore the
        // wrong value.
        m_market = JXVersion::s_langPackingID;
        // Fixes the screen at 96 dpi and scale 1, because later tests expect exact pixel sizes
        // such as 75, 108 and 360 x 710. If the check below fails, Qt Test runs none of the test
        // functions.
        UnitUtil::initScreen(96, 1.0, QSize(1920, 1080));
        QCOMPARE(UnitUtil::dpiScale(), 1.0);
    }
    // Qt Test calls this after each test function and after each data row, also when a comparison
    // failed, so a changed market doesn't leak into the next test.
    void cleanup()
    {
        SensitiveData::clearShareEndpoints();
        JXVersion::s_langPackingID = m_market;
    }

    void encodeShareUrlPart_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("encoded");
        // The dot is escaped too, as %2E, although ordinary percent-encoding leaves it alone. The
        // expected social addresses below rely on this.
        QTest::newRow("address") << "https://a.b/c d?x=1" << "https%3A%2F%2Fa%2Eb%2Fc%20d%3Fx%3D1";
        // The percent sign itself becomes %25, so text that already looks encoded comes back
        // unchanged after one decoding.
        QTest::newRow("& # + % stay values") << "R&D #1+2%" << "R%26D%20%231%2B2%25";
        // Escapes work on UTF-8 bytes: two characters of three bytes each give six escapes.
        QTest::newRow("unicode") << QStringLiteral("思维") << "%E6%80%9D%E7%BB%B4";
        QTest::newRow("unreserved kept") << "a-b_c~9" << "a-b_c~9";
    }
    void encodeShareUrlPart()
    {
        QFETCH(QString, text);
        QFETCH(QString, encoded);
        // The leading :: is needed, because inside the class the plain name finds this test slot
        // and not the global function.
        QCOMPARE(::encodeShareUrlPart(text), encoded);
    }

    // One iframe per page, package address directly before the page file, no separator.
    void embedCode()
    {
        const QString q = QStringLiteral("\"");
        auto frame = [&](const QString& file) {
            return QStringLiteral("<iframe frameborder= \"no\" border= \"0\" marginwidth= \"0\" marginheight= \"0\" "
                                  "width=800 height=800 src= \"P") + file + q + QStringLiteral("></iframe>");
        };
        // The first page is main.svg and the following ones count from 1, so three pages end at
        // page2.svg and not page3.svg.
        QCOMPARE(ShareDlg::embedCodeFor("P", 3), frame("main.svg") + frame("page1.svg") + frame("page2.svg"));
        QCOMPARE(ShareDlg::embedCodeFor("P", 1), frame("main.svg"));
        JXVersion::s_langPackingID = 1;
        setHosts();
        ShareDlg dlg(nullptr);
        dlg.setSharePackage(QStringLiteral("share/42/abc/"), 3);
        // Market 1 takes the "com" bucket; the second dialog below, made under market 4, takes the
        // "cn" one.
        QCOMPARE(dlg.packageAddress(), QStringLiteral("https://com.bucket.example/share/42/abc/"));
        QCOMPARE(dlg.previewAddress(), QStringLiteral("https://com.bucket.example/share/42/abc/preview.jpg"));
        QCOMPARE(dlg.embedCode().count("<iframe"), 3);
        QCOMPARE(dlg.embedText()->toPlainText(), dlg.embedCode());
        JXVersion::s_langPackingID = 4;
        // A new dialog is made after the market changes, so the check holds whether the market is
        // read at construction or later.
        ShareDlg home(nullptr);
        home.setSharePackage(QStringLiteral("k/"), 1);
        QCOMPARE(home.packageAddress(), QStringLiteral("https://cn.bucket.example/k/"));
    }

    // Copy Link: an empty link says why; a link goes to the clipboard with
    // the feedback shown until the tab changes.
    void copyLink()
    {
        ShareDlg dlg(nullptr);
        {
            ModalResponder responder;
            // The answer is prepared before the click, because click() runs the connected slot at
            // once and a modal box would hold it there until closed.
            responder.answer("OK");
            dlg.copyLinkButton()->click();
            QVERIFY(responder.waitDone());
            // Each seen entry is the box title and its text joined by "|". value(0) gives an empty
            // string when no box appeared, so the comparison fails instead of reading past the
            // end.
            QCOMPARE(responder.seen().value(0),
                     QStringLiteral("Ramiflow|Copy failed. Unable to generate the share link. Please check your internet "
                                    "connection and try again."));
        }
        // The failed attempt must not leave the "copied" feedback on.
        QVERIFY(!dlg.linkCopiedShown());
        dlg.setShareLink(QStringLiteral("https://l.example/s/1"));
        dlg.copyLinkButton()->click();
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("https://l.example/s/1"));
        QVERIFY(dlg.linkCopiedShown());
        // Calls the slot directly with old index 0 and new index 2, as the tab bar's signal would.
        // It both clears the feedback and switches the page.
        dlg.currentTabChanged(0, 2);
        QVERIFY(!dlg.linkCopiedShown());
        QCOMPARE(dlg.pages()->currentIndex(), 2);
        dlg.copyEmbedButton()->click();
        QCOMPARE(QGuiApplication::clipboard()->text(), dlg.embedCode());
        QVERIFY(dlg.embedCopiedShown());
    }

    // The social buttons open their address with the link and title encoded.
    void socialAddresses_data()
    {
        QTest::addColumn<int>("market");
        QTest::addColumn<QString>("tip");
        QTest::addColumn<QString>("address");
        // L and T are the encoded link and title that socialAddresses sets. The link holds "?",
        // "=", "&" and "#" on purpose: left raw, "&b#1" would end the url value early and turn the
        // rest into another parameter and a fragment.
        const QString L = "https%3A%2F%2Fl%2Eexample%2Fs%3Fa%3D1%26b%231";
        const QString T = "R%26D%20plan";
        QTest::newRow("Twitter") << 1 << "Twitter"
                                 << "https://tw.example/intent/tweet?url=" + L + "&text=" + T
                                        + "&via=quorvex&hashtags=halvex%2Cdemo";
        // The app_id 111 comes from setHosts, as do 222 and 333 in the Weibo row.
        QTest::newRow("Facebook") << 1 << "Facebook"
                                  << "https://fb.example/sharer/sharer.php?kid_directed_site=0&u=" + L
                                         + "&display=popup&ref=plugin&src=share_button&app_id=111";
        // The media value is the package's preview picture: bucket address, "k/" and
        // "preview.jpg", encoded as one value.
        QTest::newRow("Pinterest") << 1 << "Pinterest"
                                   << "https://pin.example/pin/create/button/?guid=&url=" + L + "&media="
                                          + "https%3A%2F%2Fcom%2Ebucket%2Eexample%2Fk%2Fpreview%2Ejpg"
                                          + "&description=Powered%20by%20Ramiflow";
        QTest::newRow("QZone") << 4 << QStringLiteral("QQ空间")
                               << "https://qz.example/cgi-bin/qzshare/cgi_qzshare_onekey?url=" + L + "&title=" + T;
        QTest::newRow("QQ") << 4 << "QQ"
                            << "https://qq.example/widget/shareqq/index.html?url=" + L + "&title=" + T
                                   + "&summary=Powered%20by%20Ramiflow";
        QTest::newRow("Weibo") << 4 << "Weibo"
                               << "https://wb.example/share/share.php?url=%20" + L
                                      + "&type=button&style=number&appkey=222&title=%20" + T
                                      + "&ralateUid=333&language=zh_cn";
    }
    void socialAddresses()
    {
        QFETCH(int, market);
        QFETCH(QString, tip);
        QFETCH(QString, address);
        JXVersion::s_langPackingID = market;
        setHosts();
        ShareDlg dlg(nullptr);
        dlg.setShareLink(QStringLiteral("https://l.example/s?a=1&b#1"));
        dlg.setShareTitle(QStringLiteral("R&D plan"));
        // Only the Pinterest row has the package in its expected address; the other rows must come
        // out the same despite it.
        dlg.setSharePackage(QStringLiteral("k/"), 1);
        QToolButton* button = nullptr;
        for (QToolButton* b : dlg.shareButtons())
            if (b->toolTip() == tip)
                button = b;
        // Stops here if the market has no button with this tip, before the null pointer is used.
        QVERIFY(button);
        UrlSink sink;
        // While this handler is set, QDesktopServices::openUrl passes https addresses to the
        // sink's "open" slot instead of the browser.
        QDesktopServices::setUrlHandler(QStringLiteral("https"), &sink, "open");
        button->click();
        // The handler is removed before the comparisons, since a failing one returns from the
        // function and would leave it pointing at a destroyed sink.
        QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
        QCOMPARE(sink.opened.size(), 1);
        // The opened address is the expected one (the browser gets "." decoded: the same address).
        QCOMPARE(sink.opened.at(0), QUrl(address, QUrl::TolerantMode));
    }

    // An empty link opens nothing and says why.
    void emptyLinkOpensNothing()
    {
        JXVersion::s_langPackingID = 1;
        setHosts();
        ShareDlg dlg(nullptr);
        UrlSink sink;
        QDesktopServices::setUrlHandler(QStringLiteral("https"), &sink, "open");
        ModalResponder responder;
        responder.answer("OK");
        // Calls the slot directly on a dialog that never got a link, so the link is still empty.
        dlg.twitterBtnClicked();
        QVERIFY(responder.waitDone());
        QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
        QVERIFY(sink.opened.isEmpty());
        QCOMPARE(responder.seen().value(0),
                 QStringLiteral("Ramiflow|Unable to generate the share link. Please check your internet connection and try again."));
    }

    // The home market has the home buttons and the QR frame; the others the overseas buttons.
    void buttonsOfEachMarket_data()
    {
        QTest::addColumn<int>("market");
        QTest::addColumn<QStringList>("tips");
        QTest::addColumn<bool>("qrFrame");
        // The order of the tips counts too, because the test compares whole lists.
        QTest::newRow("home market") << 4 << QStringList{"WeChat", "Weibo", "QQ", QStringLiteral("QQ空间")} << true;
        QTest::newRow("others") << 1 << QStringList{"Facebook", "Twitter", "Pinterest", "Line"} << false;
    }
    void buttonsOfEachMarket()
    {
        QFETCH(int, market);
        QFETCH(QStringList, tips);
        QFETCH(bool, qrFrame);
        JXVersion::s_langPackingID = market;
        ShareDlg dlg(nullptr);
        QStringList got;
        for (QToolButton* b : dlg.shareButtons())
            got << b->toolTip();
        QCOMPARE(got, tips);
        // isHidden() is used because the dialog is never shown: isVisible() would be false for its
        // children in either market, while isHidden() reports only whether the frame itself was
        // hidden.
        QCOMPARE(!dlg.qrFrame()->isHidden(), qrFrame);
        QCOMPARE(dlg.qrLabel() != nullptr, qrFrame);
        dlg.setShareLink(QStringLiteral("https://l.example/s/1"));
        // The picture is made in both markets, even where no QR label exists, because the Line
        // button needs it.
        QVERIFY(!dlg.qrPicture().isNull());
        QCOMPARE(dlg.qrPicture().width(), int(108 * UnitUtil::dpiScale96()));
        // Line shows the kept QR picture, 1.2 times as large.
        if (market != 4) {
            ModalResponder responder;
            QSize shown;
            // Reads the label size before closing the window, which also lets the modal call
            // return. If some other window appears, the size stays invalid and the comparison
            // below fails.
            responder.answer([&](QWidget* w) {
                if (auto* r = qobject_cast<RcodeDialog*>(w))
                    shown = r->pictureLabel()->size();
                w->close();
            });
            dlg.lineBtnClicked();
            QVERIFY(responder.waitDone());
            // The product is cut, not rounded: a side of 108 gives 129.6 and so 129.
            QCOMPARE(shown, QSize(int(dlg.qrPicture().width() * 1.2), int(dlg.qrPicture().height() * 1.2)));
        }
    }

    // The tab bar: a click on a tab selects it and shows its page; a click
    // right of the last tab changes nothing; the current tab again gives equal indexes.
    void tabBarClicks()
    {
        ShareDlg dlg(nullptr);
        dlg.show();
        // The dialog has to be on screen first, so that the layout has given the labels the
        // positions the clicks are aimed at.
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        ShareTabTitle* bar = dlg.tabBar();
        QSignalSpy changed(bar, &ShareTabTitle::currentChanged);
        const QList<ShareTabLabel*> labels = bar->labels();
        QCOMPARE(labels.size(), 4);
        QCOMPARE(labels.at(3)->text(), QStringLiteral("Edit Online"));
        QCOMPARE(dlg.pages()->count(), labels.size());
        // The click goes to the bar and not to the label, so it is the bar that works out which
        // label lies under the point.
        QTest::mouseClick(bar, Qt::LeftButton, {}, labels.at(2)->geometry().center());
        QCOMPARE(changed.size(), 1);
        // The signal carries the old index first, then the new one.
        QCOMPARE(changed.at(0), (QVariantList{0, 2}));
        QCOMPARE(dlg.pages()->currentIndex(), 2);
        QVERIFY(labels.at(2)->selected && !labels.at(0)->selected);
        QTest::mouseClick(bar, Qt::LeftButton, {}, labels.at(3)->geometry().center());
        QCOMPARE(changed.size(), 2);
        QCOMPARE(changed.at(1), (QVariantList{2, 3}));
        QCOMPARE(dlg.pages()->currentWidget(), static_cast<QWidget*>(dlg.coopPage()));
        const int right = labels.at(3)->geometry().right() + 20;
        // Makes sure the point is still inside the bar; outside it, the next click would prove
        // nothing.
        QVERIFY(right < bar->width());
        QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(right, labels.at(3)->geometry().center().y()));
        QCOMPARE(changed.size(), 2);
        QCOMPARE(dlg.pages()->currentIndex(), 3);
        // A right click on another tab must neither select it nor send the signal.
        QTest::mouseClick(bar, Qt::RightButton, {}, labels.at(0)->geometry().center());
        QCOMPARE(changed.size(), 2);
        // The signal is sent even when the tab stays the same, so its receivers must cope with
        // equal indexes.
        QTest::mouseClick(bar, Qt::LeftButton, {}, labels.at(3)->geometry().center());
        QCOMPARE(changed.size(), 3);
        QCOMPARE(changed.at(2), (QVariantList{3, 3}));
    }

    // "Visit Ramiflow Gallery" closes the dialog and opens File > New, with its event.
    void galleryLinkOpensFileNew()
    {
        auto window = makeMainWindow();
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        AppFrame* frame = AppFrame::of(window.get());
        ShareDlg dlg(window.get());
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        // Emits the label's signal directly, which avoids having to find the link's position
        // within the text.
        emit dlg.galleryLabel()->linkActivated(QStringLiteral("www."));
        QVERIFY(!dlg.isVisible());
        // Retried while events are processed, since the backstage view may open only after the
        // call has returned.
        QTRY_VERIFY(frame->backstageView()->isVisible());
        QCOMPARE(frame->backstageView()->getActivePage(), frame->backstagePage(AppFrame::Backstage::New));
    }

    // QR sizes at scale 1: 25 modules of 3 pixels; 44 or more modules about
    // 110 pixels; text too long for any symbol gives nothing.
    void qrSizes_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("minSide");
        QTest::addColumn<int>("maxSide");
        // 25 modules of 3 pixels make exactly 75.
        QTest::newRow("25 modules") << "https://l.example/s/1" << 75 << 75;
        // At 3 pixels a module, 45 modules would need 135, so the picture is held to about 110
        // instead.
        QTest::newRow("45 modules") << QString(140, QLatin1Char('x')) << 110 << 111;
        // The largest QR symbol, at less than one pixel a module. It holds at most 2953 bytes, so
        // 2900 characters fit and the 3000 of the next row don't.
        QTest::newRow("177 modules") << QString(2900, QLatin1Char('y')) << 110 << 111;
        QTest::newRow("too long") << QString(3000, QLatin1Char('z')) << 0 << 0;
    }
    void qrSizes()
    {
        QFETCH(QString, text);
        QFETCH(int, minSide);
        QFETCH(int, maxSide);
        const QPixmap picture = QrCodeDlg::makeQrPixmap(text);
        // A maxSide of 0 marks the row that expects no picture. A null pixmap is 0 by 0, so the
        // size checks below pass for it as well.
        QCOMPARE(picture.isNull(), maxSide == 0);
        QCOMPARE(picture.width(), picture.height());
        QVERIFY2(picture.width() >= minSide && picture.width() <= maxSide, qPrintable(QString::number(picture.width())));
        if (picture.isNull())
            return;
        // White around, dark finder modules in the corner.
        const QImage image = picture.toImage();
        // The very first pixel already belongs to the finder pattern, so the picture has no light
        // margin of its own.
        QCOMPARE(image.pixelColor(0, 0), QColor(Qt::black));
        // Only opacity is checked here, because whether this module is dark or light depends on
        // the text.
        QCOMPARE(image.pixelColor(image.width() / 2, image.height() - 1).alpha(), 255);
    }

    // The chat address: the nick name, the login name only when it is an
    // e-mail address, values encoded; nothing without a chat host.
    void chatAddress_data()
    {
        QTest::addColumn<bool>("signedIn");
        QTest::addColumn<QString>("nick");
        QTest::addColumn<QString>("login");
        QTest::addColumn<QString>("tail");
        // A login name without "@" is left out, but the email key stays with an empty value.
        QTest::newRow("not an e-mail") << true << "Ann" << "13800000000" << "&user_name=Ann&email=";
        // The dot stays as it is here, unlike in encodeShareUrlPart, which would write %2E.
        QTest::newRow("e-mail") << true << "Ann" << "ann@x.org" << "&user_name=Ann&email=ann%40x.org";
        // When signed out, neither value is sent, even though the user record is filled in.
        QTest::newRow("signed out") << false << "Ann" << "ann@x.org" << "&user_name=&email=";
        QTest::newRow("R&D #1") << true << "R&D #1" << "" << "&user_name=R%26D%20%231&email=";
    }
    void chatAddress()
    {
        QFETCH(bool, signedIn);
        QFETCH(QString, nick);
        QFETCH(QString, login);
        QFETCH(QString, tail);
        UserInfo user;
        user.nickName = nick;
        user.userName = login;
        QCOMPARE(SmartServiceDialog::chatAddress(QStringLiteral("https://chat.example/"), signedIn, user),
                 "https://chat.example/chatbot_ramiflow_client.html?product=Ramiflow&language=en&client_auto_pop=true"
                     + tail);
        QVERIFY(SmartServiceDialog::chatAddress(QString(), signedIn, user).isEmpty());
    }

    // Size requests of the page, the corner, and one window made by the help command.
    void customerServiceWindow()
    {
        // Declared first and so destroyed last, after the window and the dialogs that load its
        // page.
        FakeHttpServer server;
        server.reply("GET", "/chatbot_ramiflow_client.html", 200, "<html><body>chat</body></html>",
                     {{"Content-Type", "text/html"}});
        // Set before the first dialog is constructed, since its view is checked straight after
        // that.
        SensitiveData::s_customerServicePage = server.url("/").toString();
        auto window = makeMainWindow();
        window->setGeometry(60, 60, 700, 500);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        AppFrame* frame = AppFrame::of(window.get());
        SmartServiceDialog dialog(window.get());
        QVERIFY(dialog.view());
        QCOMPARE(dialog.view()->viewType(), 18);
        QCOMPARE(dialog.size(), QSize(360, 710));
        // Measured once the window is on screen. bottomRight() is the last pixel inside: for a
        // window at 60, 60 sized 700 x 500 it is 759, 559.
        const QPoint corner = window->mapToGlobal(window->rect().bottomRight());
        dialog.reSize(QStringLiteral("{\"width\":420,\"height\":640}"));
        QCOMPARE(dialog.size(), QSize(420, 640));
        // A new size also moves the dialog, so its lower right corner stays put. With the corner
        // at 759, 559 and a size of 420 x 640, the position is 341, -78.
        QCOMPARE(dialog.pos() + QPoint(dialog.width(), dialog.height()), corner + QPoint(2, 3));
        dialog.reSize(QStringLiteral("not json"));
        // Valid JSON, but an array and not an object; like the broken text before it, it leaves
        // the size alone.
        dialog.reSize(QStringLiteral("[1,2]"));
        QCOMPARE(dialog.size(), QSize(420, 640));
        // The page's size request reaches the window through the view's signal.
        emit dialog.view()->cefSetSize(QStringLiteral("{\"width\":300.7,\"height\":500}"));
        // Fractions are cut, not rounded: 300.7 becomes 300.
        QCOMPARE(dialog.size(), QSize(300, 500));
        // Without the main window as parent: an empty frame.
        QWidget other;
        SmartServiceDialog empty(&other);
        QVERIFY(!empty.view());

        HelpCommands* help = frame->commands<HelpCommands>();
        help->smartCustomerService();
        // This window belongs to the help command and is separate from the dialog made directly
        // above.
        SmartServiceDialog* shown = help->customerServiceDialog();
        QVERIFY(shown && shown->isVisible());
        QCOMPARE(shown->pos() + QPoint(shown->width(), shown->height()), corner + QPoint(2, 3));
        // Moved away and closed, it comes back in the corner: the same window.
        shown->move(5, 5);
        // Rejecting only hides the window; the pointer is used again below, so the object must
        // survive.
        shown->reject();
        QVERIFY(!shown->isVisible());
        help->smartCustomerService();
        QCOMPARE(help->customerServiceDialog(), shown);
        QVERIFY(shown->isVisible());
        // The corner is applied each time the command shows the window, not only when it is first
        // made, so the move to 5, 5 is undone.
        QCOMPARE(shown->pos() + QPoint(shown->width(), shown->height()), corner + QPoint(2, 3));
        shown->hide();
    }
};

// Supplies main() with an application object and runs the slots. The .moc include after it is
// needed because a class with Q_OBJECT is defined in this .cpp.
QTEST_MAIN(TestCloudShareDialog)
#include "test_cloud_sharedialog.moc"
