/*
 * Drives a JXWebAccept bridge with calls as a web page would make them and checks which ones it
 * honours. Each bridge gets a callback returning the current page address, so a test moves to
 * another page by changing the variable that the callback reads. The trusted address and the
 * stored layout texts live outside the bridge, in shared state that init sets again before each
 * test. Results are read as emitted signals, as stored values and as the text handed back to the
 * page.
 */
#include <QtTest>

#include <QMetaMethod>

#include "CefBrowserBase.h"
#include "JXConfig.h"
#include "JXDocument.h"
#include "JXVersion.h"
#include "JXWebAccept.h"
#include "SensitiveData.h"

class TestCloudWebAccept : public QObject
{
    Q_OBJECT
private:
    // An address below s_com_open, set in init. A bridge whose callback returns it is expected to
    // accept calls.
    QUrl m_page;
    // The tests must read and write the layout texts on the same object the bridge uses, so the
    // document's configuration wins when one is set and the shared instance serves otherwise.
    JXConfig& config() { return JXDocument::s_config ? *JXDocument::s_config : JXConfig::instance(); }

private slots:
    // Qt Test runs this before every test function and again for each data row, so no row sees the
    // layout left by the one before.
    void init()
    {
        SensitiveData::s_com_open = QStringLiteral("https://web.quorvex.example/app");
        m_page = QUrl(QStringLiteral("https://web.quorvex.example/app/cloud.html"));
        config().webLayoutTexts = QStringList{QString(), QString(), QString()};
    }
    void cleanup() { SensitiveData::clear(); }

    void layoutAnswerJoinsTheStoredTexts()
    {
        JXWebAccept bridge([this] { return m_page; });
        // Three empty texts joined with "@" leave just the two separators.
        QCOMPARE(bridge.jsCallLoadFinishedToWebLayout().toString(), QStringLiteral("@@"));
        // The number, the string and the boolean arrive as variants and are kept as text, so true
        // is stored as "true".
        bridge.jsCallUpdateLayout(3, QStringLiteral("x"), true);
        QCOMPARE(config().webLayoutTexts, (QStringList{"3", "x", "true"}));
        QCOMPARE(bridge.jsCallLoadFinishedToWebLayout().toString(), QStringLiteral("3@x@true"));
    }

    void badLayoutValuesKeepTheRecord_data()
    {
        QTest::addColumn<QVariant>("third");
        // "@" separates the texts in the joined answer, so a value holding one would read back as
        // two fields.
        QTest::newRow("separator") << QVariant(QStringLiteral("a@b"));
        QTest::newRow("line break") << QVariant(QStringLiteral("a\nb"));
        // One character over the limit; 64 is shown below to be accepted.
        QTest::newRow("too long") << QVariant(QString(65, QLatin1Char('x')));
        QTest::newRow("script") << QVariant(QStringLiteral("\x1b]0;"));
    }
    void badLayoutValuesKeepTheRecord()
    {
        QFETCH(QVariant, third);
        JXWebAccept bridge([this] { return m_page; });
        // A good record goes in first, so that a refused update can be told from one that merely
        // cleared the texts.
        bridge.jsCallUpdateLayout(1, QStringLiteral("y"), true);
        // Only the third value is bad, yet 2 and "z" must not be stored either: an update is taken
        // whole or not at all.
        bridge.jsCallUpdateLayout(2, QStringLiteral("z"), third);
        QCOMPARE(bridge.jsCallLoadFinishedToWebLayout().toString(), QStringLiteral("1@y@true"));
        // The longest value taken.
        bridge.jsCallUpdateLayout(2, QString(64, QLatin1Char('x')), false);
        QCOMPARE(config().webLayoutTexts.at(1).size(), 64);
    }

    void teamAndCommunityCallsGiveTheSameSignal()
    {
        JXWebAccept bridge([this] { return m_page; });
        // One spy serves both calls, since the team call has no signal of its own. The payload
        // must pass through unchanged, as the JSON text it came in.
        QSignalSpy spy(&bridge, &JXWebAccept::communityFileOperate);
        const QVariant v(QStringLiteral("{\"type\":2}"));
        bridge.jsCallTeamFileOperate(v);
        bridge.jsCallCommunityFileOperate(v);
        QCOMPARE(spy.count(), 2);
        QCOMPARE(spy.at(0).at(0), v);
        QCOMPARE(spy.at(1).at(0), v);
    }

    void uploadStoresTheVariantAndSignalsIt()
    {
        JXWebAccept bridge([this] { return m_page; });
        QSignalSpy spy(&bridge, &JXWebAccept::webSignInSuccess);
        bridge.jsCallUpload(QVariant(7));
        QCOMPARE(bridge.property("variant"), QVariant(7));
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.at(0).at(0), QVariant(7));
    }

    // Each call slot by its signature: the signal it gives for a trusted
    // page, and nothing for a foreign or unreadable one.
    void everySlotChecksThePage_data()
    {
        // Signatures are looked up as text in the meta-object, so they must be in Qt's normalized
        // form and match letter for letter, as with the capital T of TeamFileUpload.
        QTest::addColumn<QByteArray>("slot");
        QTest::addColumn<QByteArray>("signal");
        QTest::addColumn<int>("arguments");
        const struct { const char* slot; const char* signal; int n; } rows[] = {
            {"jsCallUserInfo()", "sendUserInfo(bool)", 0},
            {"jsCallUpdateUserInfo(QVariant)", "updateUserInfo(QVariant)", 1},
            {"jsCallOpenUrl(QVariant)", "openUrl(QVariant)", 1},
            {"jsCallUserSignOut()", "userSignOut()", 0},
            {"jsCallUserLogin()", "userLogin()", 0},
            {"jsCallUpdateData()", "updateData()", 0},
            {"jsCallCommunityFileOperate(QVariant)", "communityFileOperate(QVariant)", 1},
            {"jsCallTeamFileOperate(QVariant)", "communityFileOperate(QVariant)", 1},
            {"jsCallCloudFileUpload(QVariant)", "cloudFileUpload(QVariant)", 1},
            {"jsCallTeamFileUpload(QVariant)", "TeamFileUpload(QVariant)", 1},
            {"jsCallPhotoFileOperate(QVariant)", "photoFileOperate(QVariant)", 1},
            {"jsCallLoginClick(QVariant)", "webSignInClick(QVariant)", 1},
            {"jsCallThirdLoginClick(QVariant)", "webSignInThirdClick(QVariant)", 1},
            {"jsCallPcOpenBrowserToLoginGoogle()", "webSignInGoogle()", 0},
            {"jsCallUpload(QVariant)", "webSignInSuccess(QVariant)", 1},
            {"jsCallToPageSignup()", "webSignUpJumpPage()", 0},
            {"jsCallSignUpClick(QVariant,QVariant)", "webSignUpClick(QVariant,QVariant)", 2},
            {"jsCallSignUpSuccess(QVariant)", "webSignUpSuccess(QVariant)", 1},
            {"jsCallTrack(QVariant)", "webSignUpActions(QVariant)", 1},
            {"jsCallViewShow()", "loginViewShow()", 0},
            {"jsCallNewCloudFile(QVariant)", "cloudFileNewFile(QVariant)", 1},
            {"jsCallWebVersion(QVariant)", "clearWebCache(QVariant)", 1},
        };
        for (const auto& r : rows)
            QTest::newRow(r.slot) << QByteArray(r.slot) << QByteArray(r.signal) << r.n;
    }
    void everySlotChecksThePage()
    {
        QFETCH(QByteArray, slot);
        QFETCH(QByteArray, signal);
        QFETCH(int, arguments);
        // Each address misses in a different way: another host, http in place of https, the
        // trusted host name as the mere beginning of a longer one, and an empty address.
        const QUrl foreign[] = {QUrl(QStringLiteral("https://evil.example/app/cloud.html")),
                                QUrl(QStringLiteral("http://web.quorvex.example/app/cloud.html")),
                                QUrl(QStringLiteral("https://web.quorvex.example.evil.example/")), QUrl()};
        QUrl current = m_page;
        // Captured by reference, so assigning to current changes the page under a bridge that
        // already exists.
        JXWebAccept bridge([&current] { return current; });
        const QMetaObject* meta = bridge.metaObject();
        const int slotIndex = meta->indexOfSlot(slot.constData());
        const int signalIndex = meta->indexOfSignal(signal.constData());
        // An unknown signature gives index -1. Checking here names the wrong row instead of
        // failing later in the spy or the call.
        QVERIFY2(slotIndex >= 0, slot.constData());
        QVERIFY2(signalIndex >= 0, signal.constData());
        QSignalSpy spy(&bridge, meta->method(signalIndex));
        const QVariant a(QStringLiteral("first")), b(QStringLiteral("second"));
        // A direct connection runs the slot before invoke returns, so the spy's count can be
        // checked without waiting.
        auto call = [&] {
            const QMetaMethod m = meta->method(slotIndex);
            if (arguments == 0)
                QVERIFY(m.invoke(&bridge, Qt::DirectConnection));
            else if (arguments == 1)
                QVERIFY(m.invoke(&bridge, Qt::DirectConnection, Q_ARG(QVariant, a)));
            else
                QVERIFY(m.invoke(&bridge, Qt::DirectConnection, Q_ARG(QVariant, a), Q_ARG(QVariant, b)));
        };
        for (const QUrl& page : foreign) {
            current = page;
            call();
        }
        QCOMPARE(spy.count(), 0);
        current = m_page;
        call();
        // The same slot and spy now give one signal, which shows that the zero above came from the
        // page check and not from a mismatched pair.
        QCOMPARE(spy.count(), 1);
        // The one row whose signal carries a value though its slot takes none.
        if (arguments == 0 && signal.startsWith("sendUserInfo"))
            QCOMPARE(spy.at(0).at(0), QVariant(true));
        if (arguments >= 1)
            QCOMPARE(spy.at(0).at(0), QVariant(a));
        if (arguments == 2)
            QCOMPARE(spy.at(0).at(1), QVariant(b));
    }

    void answersAndStoresRefusedForAForeignPage()
    {
        QUrl current(QStringLiteral("https://evil.example/"));
        JXWebAccept bridge([&current] { return current; });
        // The program's own setters are filled while the page is foreign, so the empty answers
        // below are refusals and not missing data.
        bridge.setUserInfo(QStringLiteral("{\"id\":1}"));
        bridge.setLoadText(QStringLiteral("loaded"));
        config().webLayoutTexts = QStringList{"1", "2", "3"};
        bridge.jsCallUpdateLayout(9, 9, 9);
        bridge.jsCallUpload(QVariant(5));
        QCOMPARE(config().webLayoutTexts, (QStringList{"1", "2", "3"}));
        QVERIFY(!bridge.property("variant").isValid());
        QCOMPARE(bridge.jsCallLoadFinishedToWebLayout().toString(), QString());
        QVERIFY(!bridge.getWebUserInfo().isValid());
        QCOMPARE(bridge.jsCallLoadFinished().toString(), QString());
        // Back on the trusted page the same bridge gives everything out, so a refusal hides the
        // data without losing it.
        current = m_page;
        QCOMPARE(bridge.jsCallLoadFinishedToWebLayout().toString(), QStringLiteral("1@2@3"));
        QCOMPARE(bridge.getWebUserInfo().toString(), QStringLiteral("{\"id\":1}"));
        QCOMPARE(bridge.jsCallLoadFinished().toString(), QStringLiteral("loaded"));
    }

    void localToolPagesAreTrusted()
    {
        QString page;
        // Takes the first HTML file found at any depth below the local page folders; which one it
        // is does not matter.
        for (const QString& folder : CefBrowserBase::localPageFolders()) {
            QDirIterator it(folder, {QStringLiteral("*.html")}, QDir::Files, QDirIterator::Subdirectories);
            if (it.hasNext()) {
                page = it.next();
                break;
            }
        }
        QVERIFY2(!page.isEmpty(), "the local tool pages are not built beside this test");
        QUrl current = QUrl::fromLocalFile(page);
        JXWebAccept bridge([&current] { return current; });
        QSignalSpy spy(&bridge, &JXWebAccept::userLogin);
        bridge.jsCallUserLogin();
        // A real HTML file outside those folders: being a local file is not enough to be trusted,
        // so the count stays at the one signal from the first call.
        QTemporaryDir elsewhere;
        QFile other(elsewhere.filePath(QStringLiteral("index.html")));
        QVERIFY(other.open(QIODevice::WriteOnly));
        other.close();
        current = QUrl::fromLocalFile(other.fileName());
        bridge.jsCallUserLogin();
        QCOMPARE(spy.count(), 1);
    }
};

QTEST_MAIN(TestCloudWebAccept)
#include "test_cloud_webaccept.moc"
