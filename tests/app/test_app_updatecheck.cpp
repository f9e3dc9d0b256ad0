// When the update check runs and what a check by hand says.
#include <QMainWindow>
#include <QTcpServer>
#include <QTimer>
#include <QtTest>

#include "AppFrame.h"
#include "AppWindow.h"
#include "CustomLoadingDlg.h"
#include "FakeHttpServer.h"
#include "JXConfig.h"
#include "MainWindow.h"
#include "ModalResponder.h"
#include "QtitanRibbon.h"
#include "SensitiveData.h"
#include "UpdateCommands.h"
#include "UpgradeMsgBox.h"
#include "ViVarurirTool.h"
#include "app_test_config.h"
#include "app_helpers.h"

namespace {
// The answer used where an update should be found: one is needed but not forced. Flags and size
// are strings in this format, not numbers.
const QByteArray kUpdate = R"({"result":{"needupgrade":"1","forceupgrade":"0","packageSize":"100","upgradeVersion":"10.1.0"}})";

// The box that ends a check by hand is closed and noted. The waiting notice
// before it goes by itself; the responder may or may not see it.
void closeBoxAfterNotice(ModalResponder& responder, QStringList* shown)
{
    // Registers itself again when it meets the waiting notice, because one answer serves one
    // modal. Without that the final box would stay open and block the check. The responder and the
    // list are captured by reference and pointer, so both must outlive the check.
    responder.answer([&responder, shown](QWidget* modal) {
        if (qobject_cast<CustomLoadingDlg*>(modal)) {
            closeBoxAfterNotice(responder, shown);
            return;
        }
        shown->append(ModalResponder::describe(modal));
        // The label texts are added to the description, so a test can look for a message wherever
        // in the box it stands.
        for (QLabel* label : modal->findChildren<QLabel*>())
            shown->last() += QLatin1Char('|') + label->text();
        // Rejecting closes the box without agreeing to the update.
        if (auto* dialog = qobject_cast<QDialog*>(modal))
            dialog->reject();
    });
}
} // namespace

class TestAppUpdatecheck : public QObject
{
    Q_OBJECT
private:
    TestConfigDir* m_config = nullptr;
    FakeHttpServer* m_server = nullptr;
    std::unique_ptr<QMainWindow> m_window;
    UpdateCommands* commands() { return AppFrame::of(m_window.get())->commands<UpdateCommands>(); }
    // Checks by hand; the texts of the one box that ends the check (empty when none or more showed).
    QString checkByHand()
    {
        QStringList shown;
        ModalResponder responder;
        // The answer has to be in place before the check starts, since its boxes may block the
        // call.
        closeBoxAfterNotice(responder, &shown);
        commands()->checkForUpdate();
        if (!responder.waitDone(10000) || shown.size() != 1)
            return QString();
        return shown.first();
    }

private slots:
    void init()
    {
        m_config = openFreshConfig();
        // A static that would otherwise carry over from one test to the next, so it is set again
        // before each window is built.
        UpgradeMsgBox::s_abSkipVersion = true;
        m_server = new FakeHttpServer;
        // Set before the window exists, so that nothing in it can start with another address.
        SensitiveData::s_updateUrl = m_server->url("/check").toString();
        m_window.reset(makeMainWindow().release());
    }
    void cleanup()
    {
        // The window goes first, while the server and the address it may still be using are there.
        m_window.reset();
        delete m_server;
        m_server = nullptr;
        SensitiveData::clear();
        closeFreshConfig(m_config);
    }

    // Nothing goes out in the background without consent and the option;
    // a check by hand always asks, and shows what it found.
    void checkNeedsConsentUnlessByHand_data()
    {
        QTest::addColumn<bool>("consent");
        QTest::addColumn<bool>("option");
        QTest::addColumn<bool>("byHand");
        QTest::addColumn<bool>("asks");
        // The option flag alone is what an earlier version left ticked: no leave.
        QTest::newRow("background, neither") << false << false << false << false;
        QTest::newRow("background, option flag without consent") << false << true << false << false;
        QTest::newRow("background, consent") << true << true << false << true;
        QTest::newRow("by hand, neither") << false << false << true << true;
    }
    void checkNeedsConsentUnlessByHand()
    {
        QFETCH(bool, consent);
        QFETCH(bool, option);
        QFETCH(bool, byHand);
        QFETCH(bool, asks);
        JXConfig::instance().updateCheckConsent = consent;
        JXConfig::instance().autoCheckUpgrade = option;
        m_server->reply("GET", "/check", 200, kUpdate);
        // Holds in all the rows: consent alone decides, and the option ticked without it allows
        // nothing.
        QCOMPARE(UpdateCommands::automaticCheckAllowed(), consent);
        ModalResponder responder;
        QStringList shown;
        if (byHand) {
            closeBoxAfterNotice(responder, &shown);
            commands()->checkForUpdate();
        } else {
            if (asks) {
                // A background check shows no waiting notice, so a plain answer for the one
                // expected box is enough.
                responder.answer([&shown](QWidget* modal) {
                    shown << ModalResponder::describe(modal);
                    static_cast<QDialog*>(modal)->reject();
                });
            }
            // The first close of the File menu schedules the check; it is run at once here.
            auto* main = static_cast<MainWindow*>(m_window.get());
            main->show();
            QVERIFY(QTest::qWaitForWindowExposed(main));
            // Opens the File menu and closes it again, which is what starts the timer for the
            // first check.
            main->jumpToBackstageNew();
            main->backstageView()->close();
            QTimer* timer = main->firstUpdateCheckTimer();
            QVERIFY(timer && timer->isActive());
            // The spy is attached before the timer is restarted, so the timeout cannot slip by
            // unseen.
            QSignalSpy fired(timer, &QTimer::timeout);
            // Restarting with 1 ms replaces the normal delay; what is connected to the timeout
            // stays the same.
            timer->start(1);
            QVERIFY(fired.wait(10000));
        }
        // Reached after the timer has fired, so the absence of a request means that the check was
        // held back and not merely still to come.
        if (!asks) {
            // Nothing was made that could send.
            QVERIFY(!commands()->updateTool());
            QCOMPARE(m_server->requestCount(), 0);
            QCOMPARE(responder.seen(), QStringList());
            return;
        }
        QVERIFY(m_server->waitForRequests(1, 10000));
        QVERIFY2(responder.waitDone(10000), qPrintable(responder.seen().join(" / ")));
        QCOMPARE(shown.size(), 1);
        QVERIFY2(shown.first().contains(kNewVersion), qPrintable(shown.first()));
        QCOMPARE(m_server->requestCount(), 1);
    }

    // Notes that come with the service's answer are on the update page.
    void notesOfTheAnswerAreShown()
    {
        m_server->reply("GET", "/check", 200,
                        R"({"result":{"needupgrade":"1","forceupgrade":"0","packageSize":"100",)"
                        R"("upgradeVersion":"10.1.0","version":"10.1.0","whats_new_title":"Faster maps",)"
                        R"("whats_new_content":"Opens in half the time","whats_new_list":[{"title":"10.0.9",)"
                        R"("content":"Earlier fixes"}]}})");
        const QString shown = checkByHand();
        QVERIFY2(shown.contains(kNewVersion), qPrintable(shown));
        QVERIFY2(shown.contains("Faster maps") && shown.contains("Opens in half the time"), qPrintable(shown));
        // Only entries of whats_new_list become history titles; the heading of the new version,
        // "Faster maps", is not among them.
        QCOMPARE(commands()->updateTool()->historyTitles, QStringList{"10.0.9"});
    }

    // A failed check by hand says what happened.
    void failedCheckSaysWhat_data()
    {
        QTest::addColumn<int>("status"); // -1: nothing listens
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("said");
        // The body is valid JSON, so the message has to come from the status alone.
        QTest::newRow("HTTP 500") << 500 << QByteArray("{}")
                                  << "The update service answered with an error (HTTP status 500). Please try again later.";
        QTest::newRow("a web page") << 200 << QByteArray("<html><body>Welcome</body></html>")
                                    << "The update service's answer could not be read. Please try again later.";
        // The body holds 3 << 20 = 3145728 filler bytes, well over the limit of 1 << 20 = 1048576
        // that the message names.
        QTest::newRow("too large") << 200 << "{\"pad\":\"" + QByteArray(3 << 20, 'x') + "\"}"
                                   << "The update service's answer was larger than "
                                          + QLocale().formattedDataSize(1 << 20, 0) + ", so it was not read.";
        QTest::newRow("no service listening")
            << -1 << QByteArray() << "Could not reach the update service. Please check the network and try again.";
    }
    void failedCheckSaysWhat()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, said);
        if (status < 0) {
            // Listening lets the system pick a free port, and closing again leaves a port number
            // where nobody answers. Host and path stay those of the fake server.
            QTcpServer closed;
            QVERIFY(closed.listen(QHostAddress::LocalHost));
            QUrl url = m_server->url("/check");
            url.setPort(closed.serverPort());
            closed.close();
            SensitiveData::s_updateUrl = url.toString();
        } else {
            FakeHttpServer::Reply reply;
            reply.status = status;
            reply.body = body;
            // A chunked reply carries no Content-Length, so the reader cannot refuse it by its
            // announced size and has to notice the limit while the data arrives.
            reply.chunked = body.size() > (1 << 20);
            m_server->reply("GET", "/check", reply);
        }
        const QString shown = checkByHand();
        QVERIFY2(shown.contains(said), qPrintable(shown));
        // The advice to check the network belongs only to the case where no service was reached;
        // an answer of any kind shows that the network works.
        QVERIFY2(!shown.contains("Please check the network") || status < 0, qPrintable(shown));
    }

    // A check that failed is asked again by the next check by hand.
    void failedCheckIsAskedAgain()
    {
        // Two replies for one path are used in turn: the first check gets the 500, the second the
        // update.
        m_server->reply("GET", "/check", 500, "{}");
        m_server->reply("GET", "/check", 200, kUpdate);
        QStringList shown;
        {
            // Each check has its own responder in its own block, while shown collects across them:
            // index 0 is the failure, index 1 the update.
            ModalResponder responder;
            closeBoxAfterNotice(responder, &shown);
            commands()->checkForUpdate();
            QVERIFY2(responder.waitDone(10000), qPrintable(responder.seen().join(" / ")));
        }
        QCOMPARE(m_server->requestCount(), 1);
        QVERIFY2(shown.value(0).contains("The update service answered with an error (HTTP status 500)"),
                 qPrintable(shown.join(" / ")));
        {
            ModalResponder responder;
            closeBoxAfterNotice(responder, &shown);
            commands()->checkForUpdate();
            QVERIFY2(responder.waitDone(10000), qPrintable(responder.seen().join(" / ")));
        }
        QCOMPARE(m_server->requestCount(), 2);
        QVERIFY2(shown.value(1).contains(kNewVersion), qPrintable(shown.join(" / ")));
        // An answered check stays the run's one check.
        {
            ModalResponder responder;
            // This check sends nothing, so no waiting notice comes first and the plain answer
            // meets the result box directly.
            responder.answer([&shown](QWidget* modal) {
                shown << ModalResponder::describe(modal);
                static_cast<QDialog*>(modal)->reject();
            });
            commands()->checkForUpdate();
            QVERIFY(responder.waitDone(10000));
        }
        // Still 2: the third check showed its box from the answer already received, without a new
        // request.
        QCOMPARE(m_server->requestCount(), 2);
    }
};

QTEST_MAIN(TestAppUpdatecheck)
#include "test_app_updatecheck.moc"
