// The survey check in the window: when the rule holds the survey shows beside
// the window, non-modal, and the survey version and date are written.
#include <QMainWindow>
#include <QtTest>

#include "AppFrame.h"
#include "AppWindow.h"
#include "CefNpsView.h"
#include "JXVersion.h"
#include "NpsDialog.h"
#include "SensitiveData.h"
#include "ServiceClientCommands.h"
#include "TestSupport.h"
#include "app_test_config.h"

// Runs the survey check of ServiceClientCommands inside a real main window. Some tests pass
// hand-made facts to newCheckForNps and read back the dialog and the configuration; others show
// the window and look at the timer, or ask surveyFacts what it gathered. The tests share static
// state: the configuration, the edition flag and the survey address. So init sets a known start
// before a test body runs, and cleanup puts the edition back and clears the address.
class TestAppSurvey : public QObject
{
    Q_OBJECT
private:
    TestConfigDir* m_config = nullptr;
    // Edition flag as it stood before the test; factsComeFromTheConfiguration overwrites the
    // static one.
    bool m_partner = false;

    JXConfig& config() { return *JXDocument::s_config; }
    // Baseline for which the survey shows; a test spoils one field to see the check refuse. The
    // age of 400000 seconds is about 4.6 days, beyond the three days (259200 seconds) named
    // further down.
    static NpsFacts dueFacts()
    {
        NpsFacts f;
        f.folderAgeSeconds = 400000;
        f.startCount = 3;
        f.online = true;
        f.consent = true;
        f.haveAddress = true;
        f.runningVersion = "10.0.2";
        f.surveyVersion = "10.0.2";
        f.surveyDate = "2020-01-01";
        f.today = QDate::currentDate();
        return f;
    }

private slots:
    void init()
    {
        m_config = openFreshConfig();
        m_partner = JXVersion::s_partnerEdition;
        SensitiveData::s_surveyUrl = QStringLiteral("https://survey.example.net");
    }
    void cleanup()
    {
        JXVersion::s_partnerEdition = m_partner;
        SensitiveData::clear();
        closeFreshConfig(m_config);
    }

    void dueSurveyShows()
    {
        // Owned here, so the window is destroyed even when a failing QVERIFY returns early from
        // the test.
        std::unique_ptr<QMainWindow> window(makeMainWindow().release());
        auto* clients = AppFrame::of(window.get())->commands<ServiceClientCommands>();
        // Differs from the 10.0.2 in the facts, so the comparison below proves that the check
        // wrote the version.
        config().surveyVersion = "9.0.0";
        clients->newCheckForNps(dueFacts());
        NpsDialog* survey = clients->surveyDialog();
        QVERIFY(survey);
        QVERIFY(survey->isVisible());
        QVERIFY(!survey->isModal());
        QCOMPARE(survey->parentWidget(), window.get());
        QVERIFY(survey->view());
        QCOMPARE(config().surveyVersion, QStringLiteral("10.0.2"));
        QCOMPARE(config().surveyDate, QDate::currentDate().toString("yyyy-MM-dd"));
        // One survey at a time.
        clients->newCheckForNps(dueFacts());
        QCOMPARE(clients->surveyDialog(), survey);
        survey->reject();
        // The pointer may clear only once events are processed, so this keeps the event loop
        // turning until it does or the wait times out.
        QTRY_VERIFY(!clients->surveyDialog());
    }

    void notDueNothingShows()
    {
        std::unique_ptr<QMainWindow> window(makeMainWindow().release());
        auto* clients = AppFrame::of(window.get())->commands<ServiceClientCommands>();
        NpsFacts f = dueFacts();
        // The one change from the due facts: 1 start instead of 3 is enough to hold the survey
        // back.
        f.startCount = 1;
        config().surveyVersion = "9.0.0";
        clients->newCheckForNps(f);
        QVERIFY(!clients->surveyDialog());
        QCOMPARE(config().surveyVersion, QStringLiteral("9.0.0"));
    }

    void firstShowStartsTheCheckTimer_data()
    {
        QTest::addColumn<bool>("consent");
        QTest::addColumn<bool>("address");
        QTest::addColumn<bool>("armed");
        QTest::newRow("consent and address") << true << true << true;
        QTest::newRow("no consent") << false << true << false;
        QTest::newRow("no address") << true << false << false;
    }
    void firstShowStartsTheCheckTimer()
    {
        QFETCH(bool, consent);
        QFETCH(bool, address);
        QFETCH(bool, armed);
        config().backgroundServicesConsent = consent;
        // init has already set an address, so the "no address" row has to empty it before the
        // window is built.
        if (!address)
            SensitiveData::s_surveyUrl.clear();
        std::unique_ptr<QMainWindow> window(makeMainWindow().release());
        auto* clients = AppFrame::of(window.get())->commands<ServiceClientCommands>();
        QVERIFY(!clients->surveyTimer());
        // Read before the first show, because that show itself adds one to the count.
        const int starts = config().startCount;
        window->show();
        QCOMPARE(config().startCount, starts + 1);
        // The null test comes first, since a row that arms nothing may have no timer at all.
        QCOMPARE(clients->surveyTimer() && clients->surveyTimer()->isActive(), armed);
        if (armed) {
            // In milliseconds: ten minutes and one second.
            QCOMPARE(clients->surveyTimer()->interval(), 601000);
            QVERIFY(clients->surveyTimer()->isSingleShot());
            // A second show does not start it again.
            QTimer* timer = clients->surveyTimer();
            window->hide();
            window->show();
            QCOMPARE(clients->surveyTimer(), timer);
        }
    }

    void factsComeFromTheConfiguration()
    {
        std::unique_ptr<QMainWindow> window(makeMainWindow().release());
        auto* clients = AppFrame::of(window.get())->commands<ServiceClientCommands>();
        config().startCount = 5;
        config().surveyVersion = "9.1";
        config().surveyDate = "2026-01-02";
        config().backgroundServicesConsent = false;
        NpsFacts f = clients->surveyFacts();
        QCOMPARE(f.startCount, 5);
        QCOMPARE(f.surveyVersion, QStringLiteral("9.1"));
        QCOMPARE(f.surveyDate, QStringLiteral("2026-01-02"));
        QCOMPARE(f.runningVersion, QStringLiteral("10.0.2"));
        QVERIFY(f.haveAddress);
        QVERIFY(!f.consent);
        // A fresh configuration folder is younger than three days.
        QVERIFY(f.folderAgeSeconds < 259200);
        config().backgroundServicesConsent = true;
        QVERIFY(clients->surveyFacts().consent);
        // The partner edition asks in its consent dialog.
        JXVersion::s_partnerEdition = true;
        // backgroundServicesConsent is still true from above, so the false result shows that in
        // this edition pending terms outweigh it.
        config().termsConsentPending = true;
        QVERIFY(!ServiceClientCommands::consentGiven());
        config().termsConsentPending = false;
        QVERIFY(ServiceClientCommands::consentGiven());
    }
};

QTEST_MAIN(TestAppSurvey)
#include "test_app_survey.moc"
