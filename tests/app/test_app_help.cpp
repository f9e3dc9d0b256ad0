/*
 * Runs the help commands and builds the About dialogs under different edition settings, then
 * checks the pages, boxes, files and logged events that result. The settings are statics, so a
 * test first makes an EditionGuard, then sets them, and after that creates the window or dialog
 * that reads them. Pages are caught by a UrlSink installed as the URL handler for a scheme, and
 * boxes are answered by a ModalResponder prepared before the command is called.
 * noBrowserShowsTheAddress() goes without a sink on purpose, to reach the fallback box.
 */
#include <QAbstractButton>
#include <QClipboard>
#include <QGuiApplication>
#include <QDesktopServices>
#include <QLabel>
#include <QMainWindow>
#include <QToolButton>
#include <QtTest>

#include "AboutDialogs.h"
#include "AppFrame.h"
#include "AppWindow.h"
#include "DocumentCommands.h"
#include "HelpCommands.h"
#include "JXDocument.h"
#include "JXView.h"
#include "MdiView.h"
#include "JXVersion.h"
#include "LinkLabel.h"
#include "ModalResponder.h"
#include "SensitiveData.h"
#include "UnitUtil.h"
#include "UrlSink.h"
#include "app_test_config.h"
#include "SkinIcon.h"

namespace {
// Joins the texts of the labels at any depth below the widget, hidden ones included. Callers
// search the result with contains(), so they do not depend on the order of the labels.
QString labelsOf(QWidget* w)
{
    QStringList parts;
    for (QLabel* label : w->findChildren<QLabel*>())
        parts << label->text();
    return parts.join(QLatin1Char('|'));
}

// Restores the edition settings a test changes.
struct EditionGuard
{
    // The current values are copied as the guard is constructed, so it has to be declared before
    // the first change to a setting.
    int pack = JXVersion::s_langPackingID;
    int lang = JXVersion::s_langID;
    int pid = JXVersion::s_pid;
    bool partner = JXVersion::s_partnerEdition;
    QString home = JXVersion::s_homePage;
    // Also runs when a failed check returns early. Tests declare the guard before their window or
    // dialog, so that object is destroyed first and the settings change back after it.
    ~EditionGuard()
    {
        JXVersion::s_langPackingID = pack;
        JXVersion::s_langID = lang;
        JXVersion::s_pid = pid;
        JXVersion::s_partnerEdition = partner;
        JXVersion::s_homePage = home;
        // The SensitiveData values are emptied, not put back: a test that needs one has to set it
        // itself.
        SensitiveData::clear();
    }
};
} // namespace

class TestAppHelp : public QObject
{
    Q_OBJECT
private:
    // Opened by init() and given back in cleanup(), once the test's local window has already been
    // destroyed.
    TestConfigDir* m_config = nullptr;

private slots:
    void init() { m_config = openFreshConfig(); }
    void cleanup() { closeFreshConfig(m_config); }

    // The publish files: nothing without a map; with one, its picture and SVG
    // in a folder named after it on the desktop, then the notice.
    void publishFilesOnTheDesktop()
    {
        // The local pointer owns the window, which is therefore destroyed at the end of the test,
        // before cleanup() closes the config.
        std::unique_ptr<QMainWindow> window(makeMainWindow().release());
        AppFrame* frame = AppFrame::of(window.get());
        auto* help = frame->commands<HelpCommands>();
        {
            // The inner block ends this responder before the next one is created, so the two do
            // not watch for boxes at the same time.
            ModalResponder none;
            help->genPublishIcon();
            QVERIFY(none.seen().isEmpty());
        }
        frame->commands<DocumentCommands>()->newDrawing();
        JXDocument* doc = frame->mdiView()->document();
        QVERIFY(doc);
        // The file name decides the output folder: "Plan" leads to Publish/Plan on the desktop.
        doc->setFileName(QStringLiteral("Plan"));
        ModalResponder responder;
        // Has to be prepared before the call, because the notice opens from within it.
        responder.answer("OK");
        help->genPublishIcon();
        QVERIFY(responder.waitDone());
        QCOMPARE(responder.seen(), QStringList{QString::fromUtf8("Publish|已生成发布文件")});
        const QString folder =
            QStandardPaths::writableLocation(QStandardPaths::DesktopLocation) + QStringLiteral("/Publish/Plan");
        // QFileInfo reports size 0 for a file that does not exist, so this one check covers both a
        // missing and an empty picture.
        QVERIFY(QFileInfo(folder + QStringLiteral("/thumb.png")).size() > 0);
        QFile svg(folder + QStringLiteral("/main.svg"));
        QVERIFY(svg.open(QIODevice::ReadOnly));
        QVERIFY(svg.readAll().contains("<svg"));
        // Leaves no document marked as changed when the window is destroyed at the end of the
        // test.
        for (JXDocument* d : JXView::s_documents)
            d->setModified(false, false);
    }

    void supportText()
    {
        EditionGuard guard;
        // A fixed number, so the expected text can be written out in full; it appears in the JSON
        // as a number without quotes.
        JXVersion::s_pid = 123;
        // A user name that is not a mail address gives an empty email field, not the name itself.
        QCOMPARE(HelpCommands::supportText(QStringLiteral("someone")),
                 QStringLiteral("{\"product_id\": 123, \"version\": \"10.0.2\", \"email\": \"\"}"));
        // The name goes in as a JSON string, escaped.
        QCOMPARE(HelpCommands::supportText(QStringLiteral("a\"b@c.org")),
                 QStringLiteral("{\"product_id\": 123, \"version\": \"10.0.2\", \"email\": \"a\\\"b@c.org\"}"));
    }

    void contactSupport_data()
    {
        QTest::addColumn<int>("pack");
        QTest::addColumn<int>("lang");
        QTest::addColumn<QString>("url"); // empty: the chat, no page
        // Mirrors the steps the command has to take: JSON text, then base64, then percent
        // encoding. The last step matters because base64 may contain characters with a meaning of
        // their own in a query. Here the text has 53 bytes, which is not a multiple of 3, so the
        // base64 ends in a "=" that must arrive as %3D.
        const QByteArray custom = QByteArray("{\"product_id\": 123, \"version\": \"10.0.2\", \"email\": \"\"}")
                                      .toBase64()
                                      .toPercentEncoding(QByteArray(), QByteArray());
        const QString query = QStringLiteral("?pid=123&m=cm&custom=") + QString::fromLatin1(custom);
        // The packing ID is 1 in the three rows, so the interface language alone decides between
        // chat, redirect page and home-market support.
        QTest::newRow("international English: chat") << 1 << 0 << QString();
        QTest::newRow("German: redirect page") << 1 << 2 << QStringLiteral("https://go.example.net/go.php") + query;
        QTest::newRow("Chinese interface: home-market support")
            << 1 << 4 << QStringLiteral("https://cn.example.net/support") + query;
    }
    void contactSupport()
    {
        QFETCH(int, pack);
        QFETCH(int, lang);
        QFETCH(QString, url);
        EditionGuard guard;
        JXVersion::s_pid = 123;
        JXVersion::s_langPackingID = pack;
        JXVersion::s_langID = lang;
        // One address is given without a closing slash and the other with one, while both expected
        // pages have a single slash before their path.
        SensitiveData::s_supportRedirectUrl = QStringLiteral("https://go.example.net");
        SensitiveData::s_homeCnPage = QStringLiteral("https://cn.example.net/");
        std::unique_ptr<QMainWindow> window(makeMainWindow().release());
        auto* help = AppFrame::of(window.get())->commands<HelpCommands>();
        UrlSink sink;
        // While the handler is set, openUrl() calls the sink's open slot by its name instead of
        // starting a browser.
        QDesktopServices::setUrlHandler(QStringLiteral("https"), &sink, "open");
        ModalResponder responder;
        // The chat case shows a box, which has to be answered for the call to come back; the page
        // cases are expected to show none.
        if (url.isEmpty())
            responder.answer("OK");
        const int before = eventCount("Help", "Contact Us");
        help->contactRamiflowSupport();
        // Removed before the first check, since a failed one returns at once and would leave the
        // handler installed.
        QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
        QCOMPARE(eventCount("Help", "Contact Us"), before + 1);
        if (url.isEmpty()) {
            QVERIFY(sink.opened.isEmpty());
            QCOMPARE(responder.seen().size(), 1);
        } else {
            QCOMPARE(sink.opened, QList<QUrl>{QUrl(url)});
            // Looks at the fully encoded form of the address, to make sure that the base64 text
            // and not the plain JSON follows custom=.
            QVERIFY(sink.opened.first().toString(QUrl::FullyEncoded).contains(QLatin1String("custom=eyJ")));
        }
    }

    void sitePages_data()
    {
        // An index into the switch in sitePages(), where 4 is handled by the default branch.
        QTest::addColumn<int>("command");
        QTest::addColumn<QString>("event");
        QTest::addColumn<QString>("url");
        QTest::newRow("faq") << 0 << "FAQ" << "https://www.example.net/faq/ramiflow/";
        QTest::newRow("tutorial") << 1 << "Tutorial" << "https://www.example.net/video/ramiflow/";
        QTest::newRow("home") << 2 << "Home Page" << "https://www.example.net/ramiflow/";
        // The one row built from the web app address; the others are paths below the home page.
        QTest::newRow("web app") << 3 << "Web Version" << "https://app.example.net/online/files";
        QTest::newRow("phone") << 4 << "Phone Version" << "https://www.example.net/download-ramiflow.html";
    }
    void sitePages()
    {
        QFETCH(int, command);
        QFETCH(QString, event);
        QFETCH(QString, url);
        EditionGuard guard;
        JXVersion::s_homePage = QStringLiteral("https://www.example.net/");
        SensitiveData::s_webAppUrl = QStringLiteral("https://app.example.net");
        std::unique_ptr<QMainWindow> window(makeMainWindow().release());
        auto* help = AppFrame::of(window.get())->commands<HelpCommands>();
        UrlSink sink;
        QDesktopServices::setUrlHandler(QStringLiteral("https"), &sink, "open");
        const int before = eventCount("Help", event);
        switch (command) {
        case 0: help->frequentlyAskedQuestions(); break;
        case 1: help->onlineTutorial(); break;
        case 2: help->visitHomePage(); break;
        case 3: help->webVersionClicked(); break;
        default: help->phoneVersionClicked(); break;
        }
        QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
        QCOMPARE(eventCount("Help", event), before + 1);
        QCOMPARE(sink.opened, QList<QUrl>{QUrl(url)});

        // Without its site the command says so and opens nothing.
        SensitiveData::clear();
        // The home page belongs to JXVersion and is not covered by SensitiveData::clear(), so it
        // is emptied separately.
        JXVersion::s_homePage.clear();
        ModalResponder responder;
        responder.answer("OK");
        QDesktopServices::setUrlHandler(QStringLiteral("https"), &sink, "open");
        // The web app command has its own site setting and is tried in its own row; the other four
        // rows try the home page command.
        command == 3 ? help->webVersionClicked() : help->visitHomePage();
        QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
        // The sink still holds the page from the first half, so 1 means that nothing was added.
        QCOMPARE(sink.opened.size(), 1);
        QCOMPARE(responder.seen().size(), 1);
    }

    // Where no browser can be started the command says so and shows the
    // address, which its button copies.
    void noBrowserShowsTheAddress_data()
    {
        QTest::addColumn<QString>("entry"); // a Help menu action's icon, or a command
        QTest::addColumn<QString>("url");
        QTest::newRow("Help Center") << ":/dock/image32/dock/9_pictureTextGuide.png"
                                     << "https://www.example.net/guide/ramiflow/";
        QTest::newRow("Video Tutorials") << ":/dock/image32/dock/9_videoGuide.png"
                                         << "https://www.example.net/video/ramiflow/";
        QTest::newRow("Release Notes") << ":/dock/image32/dock/9_updateLog.png"
                                       << "https://www.example.net/whats-new/ramiflow.html";
        QTest::newRow("App button") << "app" << "https://www.example.net/download-ramiflow.html";
        // The real address goes on with a query. The start is enough here, as both the box and the
        // clipboard are compared with startsWith().
        QTest::newRow("support link") << "support" << "https://go.example.net/go.php";
    }
    void noBrowserShowsTheAddress()
    {
        QFETCH(QString, entry);
        QFETCH(QString, url);
        EditionGuard guard;
        JXVersion::s_langPackingID = 1;
        // Packing ID 1 with language 2 is the combination that leads to the redirect page; with
        // language 0 the support row would open the chat and have no address to show.
        JXVersion::s_langID = 2;
        JXVersion::s_homePage = QStringLiteral("https://www.example.net/");
        SensitiveData::s_supportRedirectUrl = QStringLiteral("https://go.example.net");
        std::unique_ptr<QMainWindow> window(makeMainWindow().release());
        auto* help = AppFrame::of(window.get())->commands<HelpCommands>();
        // Emptied first, so an address found there at the end must come from this run's Copy
        // Address button.
        QGuiApplication::clipboard()->clear();
        ModalResponder responder;
        // No URL handler is set in this test, so it needs a run in which no browser can be
        // started.
        responder.answer("Copy Address");
        if (entry == "app") {
            help->phoneVersionClicked();
        } else if (entry == "support") {
            help->contactRamiflowSupport();
        } else {
            QAction* action = nullptr;
            // Menu actions are told apart by the path of their icon, which does not change with
            // the interface language as a caption may.
            for (QAction* a : window->findChildren<QAction*>())
                if (SkinIcon::path(a) == entry)
                    action = a;
            QVERIFY(action && action->isEnabled());
            action->trigger();
        }
        QVERIFY(responder.waitDone());
        // value(0) gives an empty string when no box was seen, so a missing box fails the next
        // check instead of reading past the end of the list.
        const QString said = responder.seen().value(0);
        // The box shows rich text, so the address appears escaped there, while the clipboard must
        // hold it as plain text.
        QVERIFY2(said.startsWith("Open in Browser|No web browser could be started. Open this address in a browser "
                                 "yourself:<br/><br/>" + url.toHtmlEscaped()),
                 qPrintable(said));
        QVERIFY(QGuiApplication::clipboard()->text().startsWith(url));
    }

    // The edition picks the About dialog; the File menu's About reaches it.
    void aboutByEdition_data()
    {
        QTest::addColumn<int>("pack");
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<QString>("version");
        QTest::newRow("home market") << 4 << "HomeAboutHalvexDlg"
                                     << QString::fromUtf8("版本: 10.0.2 (旗舰版)     发布时间: 2022-8-23");
        QTest::newRow("international") << 1 << "OverseasAboutHalvexDlg" << "Version : 10.0.2";
    }
    void aboutByEdition()
    {
        QFETCH(int, pack);
        QFETCH(QString, dialog);
        QFETCH(QString, version);
        EditionGuard guard;
        JXVersion::s_langPackingID = pack;
        std::unique_ptr<QMainWindow> window(makeMainWindow().release());
        QString shown;
        QString labels;
        ModalResponder responder;
        // Class name and labels are copied while the dialog is open, as it may be gone once the
        // command returns. reject() then closes it.
        responder.answer([&](QWidget* modal) {
            shown = modal->metaObject()->className();
            labels = labelsOf(modal);
            qobject_cast<QDialog*>(modal)->reject();
        });
        const int before = eventCount("Help", "About");
        AppFrame::of(window.get())->commands<HelpCommands>()->aboutRamiflow();
        // Read straight after the call without waiting, which works because the command does not
        // return until the dialog is closed.
        QCOMPARE(shown, dialog);
        QVERIFY2(labels.contains(version), qPrintable(labels));
        QCOMPARE(eventCount("Help", "About"), before + 1);
        // The international dialog has to follow the current year, while the home-market one is
        // checked against a fixed 2022.
        if (pack != 4)
            QVERIFY(labels.contains(QString::number(QDate::currentDate().year())));
        else
            QVERIFY(labels.contains(QStringLiteral("2022")));
    }

    // The international About leaves out a line whose address is not set up.
    void aboutShowsOnlySetUpLines_data()
    {
        QTest::addColumn<QString>("home");
        QTest::addColumn<QString>("mail");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QStringList>("absent");
        // The captions are shared by the rows, so a line expected in one row is searched for with
        // the same text where it must be absent.
        const QString product = "Product Home :", support = "Support Email :", visit = "For more information, please visit :";
        QTest::newRow("both") << "https://home.example.net/" << "help@example.net"
                              << QStringList{product, "https://home.example.net/ramiflow", support, "help@example.net", visit}
                              << QStringList{};
        // Without the closing slash the product address has to come out the same as in the row
        // above, with a single slash before "ramiflow".
        QTest::newRow("home only") << "https://home.example.net" << ""
                                   << QStringList{product, "https://home.example.net/ramiflow", visit}
                                   << QStringList{support};
        // The "please visit" line goes with the home page, so a mail address alone does not bring
        // it up.
        QTest::newRow("mail only") << "" << "help@example.net" << QStringList{support, "help@example.net"}
                                   << QStringList{product, visit};
        QTest::newRow("neither") << "" << "" << QStringList{} << QStringList{product, support, visit};
    }
    void aboutShowsOnlySetUpLines()
    {
        QFETCH(QString, home);
        QFETCH(QString, mail);
        QFETCH(QStringList, shown);
        QFETCH(QStringList, absent);
        EditionGuard guard;
        JXVersion::s_homePage = home;
        SensitiveData::s_supportMail = mail;
        // Built after the settings are in place and not opened: the label texts are already there
        // once the constructor has run.
        OverseasAboutHalvexDlg about;
        const QString labels = labelsOf(&about);
        for (const QString& text : shown)
            QVERIFY2(labels.contains(text), qPrintable(labels));
        for (const QString& text : absent)
            QVERIFY2(!labels.contains(text), qPrintable(labels));
    }

    void logoReleasesShowThePid()
    {
        EditionGuard guard;
        JXVersion::s_pid = 4321;
        // The click count is static and survives a dialog, so it has to start from zero for the
        // release numbers below to hold.
        HomeAboutHalvexDlg::s_logoClicks = 0;
        HomeAboutHalvexDlg about;
        ModalResponder responder;
        QStringList boxesAt;
        // The first box comes at release 10 and the second at 19, nine releases later and not ten.
        // Running to 19 is what shows this difference.
        for (int release = 1; release <= 19; ++release) {
            // Comparing the number of boxes before and after a release ties a box to the release
            // that opened it.
            const int seen = responder.seen().size();
            if (release == 10 || release == 19)
                responder.answer("OK");
            emit about.logo()->released();
            if (responder.seen().size() > seen)
                boxesAt << QString::number(release);
        }
        QCOMPARE(boxesAt, (QStringList{"10", "19"}));
        QVERIFY(responder.seen().first().contains(QStringLiteral("pid:4321")));
    }

    void partnerButtons_data()
    {
        QTest::addColumn<bool>("partner");
        QTest::newRow("partner") << true;
        QTest::newRow("other") << false;
    }
    void partnerButtons()
    {
        QFETCH(bool, partner);
        EditionGuard guard;
        JXVersion::s_partnerEdition = partner;
        // Created after the edition flag is set, since the buttons depend on it.
        HomeAboutHalvexDlg about;
        QStringList texts;
        for (QToolButton* b : about.partnerButtons())
            texts << b->text();
        const QStringList expected{QString::fromUtf8("开源声明"), QString::fromUtf8("用户协议"),
                                   QString::fromUtf8("隐私政策")};
        // Other editions have to return an empty list, not buttons that are merely hidden.
        QCOMPARE(texts, partner ? expected : QStringList());
        // Needed before the part below, because first() must not be called on an empty list.
        if (!partner)
            return;
        UrlSink sink;
        // The licence is a local PDF, so the handler is set for the file scheme here and not for
        // https.
        QDesktopServices::setUrlHandler(QStringLiteral("file"), &sink, "open");
        about.partnerButtons().first()->click();
        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
        QCOMPARE(sink.opened.size(), 1);
        QVERIFY(sink.opened.first().isLocalFile());
        // The folder in front depends on where the program is placed, so just the end of the path
        // is compared.
        QVERIFY(sink.opened.first().toLocalFile().endsWith(QLatin1String("/Config/SourceLicense.pdf")));
    }

    // At s = 1.5 and K = 145 the version line is at least 326 pixels wide.
    void versionWidthFollowsScale()
    {
        EditionGuard guard;
        JXVersion::s_langID = 0;
        // 144 dpi over the base of 96 gives the scale of 1.5 that is checked below.
        UnitUtil::initScreen(144, 1.0, QSize(1920, 1080));
        const double s = UnitUtil::dpiScale96();
        OverseasAboutHalvexDlg international;
        // Switched between the two dialogs, so the second one is built under the home-market
        // setting.
        JXVersion::s_langPackingID = 4;
        HomeAboutHalvexDlg home;
        // The real screen values return before the first check, since a failed one would leave the
        // made-up scale to later tests. The scale was saved in s for this reason, and both dialogs
        // got their widths while it was in force.
        UnitUtil::initFromPrimaryScreen();
        QCOMPARE(s, 1.5);
        QVERIFY(international.versionLabel()->minimumWidth() >= 326);
        QVERIFY(home.versionLabel()->minimumWidth() >= 326);
    }
};

// Supplies main() with an application object, which the widgets and the clipboard need, and runs
// the private slots as tests.
QTEST_MAIN(TestAppHelp)
#include "test_app_help.moc"
