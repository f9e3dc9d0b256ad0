// An encrypted map sends nothing of its content: every path that sends a
// document (cloud save with its search index, cover and versions, the cloud
// auto-save, share, publish, collaboration, the issue report and the survey)
// runs against one fake service, and no request carries a topic's text or a
// picture of the map.
#include <QtTest>

#include <QFile>
#include <QMainWindow>

#include "AppFrame.h"
#include "AppWindow.h"
#include "CoopSharePage.h"
#include "DocumentCommands.h"
#include "DriveAccess.h"
#include "DriveCommands.h"
#include "FakeHttpServer.h"
#include "JXCloudManager.h"
#include "JXConfig.h"
#include "JXDocument.h"
#include "JXFilePathManager.h"
#include "JXMMShape.h"
#include "JXPage.h"
#include "JXText.h"
#include "JXVersion.h"
#include "MdiView.h"
#include "ModalResponder.h"
#include "NpsDialog.h"
#include "PublishCommands.h"
#include "ReportDialog.h"
#include "SecretStore.h"
#include "SensitiveData.h"
#include "ShareCommands.h"
#include "TestSignIn.h"
#include "TestSupport.h"
#include "app_test_config.h"

namespace {
const QByteArray kPlanted = "Quokka-planted-9f27c1";

QByteArray json(const QByteArray& data)
{
    return "{\"status\":\"success\",\"data\":" + data + "}";
}

// Where a request could carry the text: raw, percent-encoded, JSON-escaped or base64.
QStringList leaks(const QVector<FakeHttpServer::Request>& requests)
{
    const QList<QByteArray> forms = {kPlanted, QUrl::toPercentEncoding(QString::fromLatin1(kPlanted)),
                                     kPlanted.toBase64(), QByteArray(kPlanted).replace('-', "\\u002d")};
    QStringList out;
    for (const auto& r : requests) {
        const QByteArray where = r.method + ' ' + r.path;
        for (const QByteArray& form : forms)
            if (r.target.contains(form) || r.body.contains(form)) {
                out << QString::fromLatin1(where + " carries the text");
                break;
            }
        if (r.body.contains("\x89PNG\r\n") || r.body.contains("iVBORw0KGgo"))
            out << QString::fromLatin1(where + " carries a picture");
    }
    return out;
}
} // namespace

class TestAppEncryptedSave : public QObject
{
    Q_OBJECT
    TestConfigDir* m_config = nullptr;
    FakeHttpServer* m_server = nullptr;
    QMainWindow* m_window = nullptr;
    AppFrame* m_frame = nullptr;
    JXCloudManager* m_cloud = nullptr;
    JXDocument* m_doc = nullptr;
    int m_pack = 0;

    QVector<FakeHttpServer::Request> requestsTo(const QByteArray& path, const QByteArray& method = QByteArray()) const
    {
        QVector<FakeHttpServer::Request> out;
        for (const auto& r : m_server->requests())
            if (r.path == path && (method.isEmpty() || r.method == method))
                out << r;
        return out;
    }
    bool saveToCloud(int saveType)
    {
        return m_frame->commands<DocumentCommands>()->saveCloudFile(m_doc, false, false, false, QString(), false,
                                                                   saveType);
    }

private slots:
    void init()
    {
        m_config = openFreshConfig();
        m_pack = JXVersion::s_langPackingID;
        JXVersion::s_langPackingID = 4;
        JXDocument::s_config = &JXConfig::instance();
        JXCloudManager::s_lastETagCheck.clear();
        m_server = new FakeHttpServer;
        QVERIFY(m_server->isListening());
        m_server->setFallback({200, json("[]"), {}, 0});
        const QString base = m_server->url("/").toString();
        JXVersion::s_cloud = base;
        JXVersion::s_svg = base + "svg/";
        SensitiveData::s_ossBucketUrl = base + "oss/";
        SensitiveData::s_ossAccessKeyId = QStringLiteral("KEYID0123456789abcdefghi");
        SensitiveData::s_accountApiUrl = base;
        SensitiveData::s_accountAppKey = QStringLiteral("app-key-0123456789");
        SensitiveData::s_reportOssSuffix = QStringLiteral(".store.example");
        SensitiveData::s_productInfoUrl = base;
        SensitiveData::s_productInfoAppId = QStringLiteral("A1");
        SensitiveData::s_surveyUrl = base + "survey";
        QVERIFY(SecretStore::write(QStringLiteral("endpoints/accountAppSecret"), QStringLiteral("s3cret-abcdef")));
        QVERIFY(SecretStore::write(QStringLiteral("endpoints/productInfoSignText"), QString(96, QLatin1Char('f'))));
        const qint64 exp = QDateTime::currentSecsSinceEpoch() + 3600;
        // The object information answers the conflict check and the index's file id alike.
        m_server->reply("GET", "/api/oss/42/obj/info", 200, json(R"({"eTag":"E2","info":{"id":77}})"));
        m_server->reply("PUT", "/api/oss/42", 200,
                        json("{\"exp\":" + QByteArray::number(exp)
                             + R"(,"sign":"s1","img":"covers/c1.png","img_up_sign":"c1"})"));
        m_server->reply("PUT", "/oss/jdoe/Personal/Docs/Plan.rmfx", 200, "", {{"ETag", "E2"}});
        m_server->reply("POST", "/api/user/42/objver", 200,
                        json("{\"exp\":" + QByteArray::number(exp)
                             + R"(,"img":"v/main.png","img_up_sign":"m","svg_zip":"v/p.zip","zip_up_sign":"z"})"));
        m_server->reply("POST", "/v3/user/client/token", 200, R"({"data":{"access_token":"C1","expires_in":7200}})");

        m_window = makeMainWindow().release();
        m_frame = AppFrame::of(m_window);
        m_cloud = JXCloudManager::of(m_frame);
        signInForTest(testUser(QStringLiteral("42"), QStringLiteral("T"), QStringLiteral("jdoe")), m_cloud);
        m_cloud->personalCloudDir = QStringLiteral("jdoe/Personal/Docs/");
        m_frame->commands<DocumentCommands>()->newDrawing();
        m_doc = m_frame->mdiView()->document();
        QVERIFY(m_doc);
        m_doc->setFilePath(QStringLiteral("/Personal/Docs/Plan.rmfx"), QStringLiteral("/Personal/Docs/Plan.rmfx"));
        m_doc->setFileName(QStringLiteral("Plan"));
        m_doc->setETag(QStringLiteral("E2"));
        // Saved once in the clear: the signature it got is cached.
        m_doc->setModified(true, false);
        QVERIFY(saveToCloud(JXDocument::SaveDefault));
        QCOMPARE(requestsTo("/api/oss/42", "PUT").size(), 1);
        QVERIFY(requestsTo("/api/oss/42", "PUT").at(0).body.endsWith("&encrypt=0"));
        QTRY_VERIFY(!requestsTo("/api/user/42/reciprocal_link/save_esobj").isEmpty());
        // Its cover goes on its own: it must have arrived before the rows look.
        QTRY_VERIFY(!requestsTo("/oss/covers/c1.png").isEmpty());

        // Encrypt File, then the text typed afterwards.
        m_doc->password = QStringLiteral("pass-1234");
        m_doc->passwordChanged = true;
        JXMMShape* centre = m_doc->page()->centerTopic(true);
        QVERIFY(centre && centre->text());
        centre->text()->setPlainText(QString::fromLatin1(kPlanted));
        m_doc->setModified(true, false);
        m_server->clearRequests();
    }
    void cleanup()
    {
        for (JXDocument* d : JXView::s_documents)
            d->setModified(false, false);
        m_frame->commands<DocumentCommands>()->closeAllDocuments();
        delete m_window;
        delete m_server;
        SensitiveData::clear();
        JXVersion::s_cloud.clear();
        JXVersion::s_svg.clear();
        JXVersion::s_langPackingID = m_pack;
        closeFreshConfig(m_config);
    }

    void sendsNoClearContent_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("cloud save, index, cover and version") << "save";
        QTest::newRow("cloud auto-save") << "autosave";
        QTest::newRow("collaboration") << "coop";
        QTest::newRow("Google Drive save") << "drive";
        QTest::newRow("share") << "share";
        QTest::newRow("publish") << "publish";
        QTest::newRow("issue report") << "report";
        QTest::newRow("survey") << "survey";
    }
    void sendsNoClearContent()
    {
        QFETCH(QString, path);
        ModalResponder responder;
        const auto indexed = [this] {
            return !requestsTo("/api/user/42/reciprocal_link/del_esobj").isEmpty()
                || !requestsTo("/api/user/42/reciprocal_link/save_esobj").isEmpty();
        };
        if (path == "save") {
            QVERIFY(saveToCloud(JXDocument::SaveManualVersion));
            QTRY_COMPARE(requestsTo("/api/user/42/objver").size(), 1);
            QTRY_VERIFY(indexed());
        } else if (path == "autosave") {
            const QString local = JXFilePathManager::templatePath(QStringLiteral("auto.rmfx"));
            QVERIFY(m_doc->saveTo(local, false, false));
            QVERIFY(m_frame->mdiView()->saveCloudCopy(m_doc, local));
            QTRY_VERIFY(indexed());
        } else if (path == "drive") {
            m_server->reply("PATCH", "/upload/drive/v3/files/F1?uploadType=multipart", 200, R"({"id":"F1"})");
            SensitiveData::s_googleDriveApiUrl = m_server->url("").toString(QUrl::StripTrailingSlash);
            JXConfig::instance().googleDriveToken = QStringLiteral("gtok");
            const QString entry = QStringLiteral("P1#$#F1#$#/GoogleDrive/Roadmap.rmfx");
            m_doc->setFilePath(JXFilePathManager::templatePath(QStringLiteral("Roadmap.rmfx")), entry);
            m_frame->commands<DriveCommands>()->saveDriveView(drive::driveNameOfPath(entry, true), false);
            QCOMPARE(requestsTo("/upload/drive/v3/files/F1", "PATCH").size(), 1);
        } else if (path == "coop") {
            QVERIFY(!m_cloud->uploadActiveCover());
            CoopSharePage page(m_window);
            page.createLink();
        } else if (path == "share") {
            responder.answer("OK");
            m_frame->commands<ShareCommands>()->userShareDocument();
            QVERIFY(responder.waitDone());
        } else if (path == "publish") {
            responder.answer("OK");
            m_frame->commands<PublishCommands>()->userPublishDocument();
            QVERIFY(responder.waitDone());
        } else if (path == "report") {
            m_server->reply("POST", "/v1/support/tickets", 200, "{}");
            ReportDialog report(2, m_window);
            report.show();
            report.emailEdit()->setText(QStringLiteral("ann@example.org"));
            report.descriptionEdit()->setPlainText(QStringLiteral("The save failed."));
            responder.answer("OK");
            report.submitButton()->click();
            QVERIFY(responder.waitDone(10000));
            QCOMPARE(requestsTo("/v1/support/tickets").size(), 1);
        } else if (path == "survey") {
            auto* survey = new NpsDialog(m_window, m_window, {QStringLiteral("DID"), QStringLiteral("TID")});
            QVERIFY(m_server->waitForRequests(1));
            delete survey;
        }
        QCoreApplication::processEvents();
        const QStringList found = leaks(m_server->requests());
        QVERIFY2(found.isEmpty(), qPrintable(found.join("; ")));
        QVERIFY(responder.unanswered().isEmpty());

        if (path == "save" || path == "autosave") {
            // A new policy for the encrypted file, and the encrypted file itself.
            const auto sign = requestsTo("/api/oss/42", "PUT");
            QCOMPARE(sign.size(), 1);
            QVERIFY2(sign.at(0).body.endsWith("&encrypt=1"), sign.at(0).body.constData());
            const auto put = requestsTo("/oss/jdoe/Personal/Docs/Plan.rmfx");
            QCOMPARE(put.size(), 1);
            QVERIFY(put.at(0).body.contains("payload.bin"));
            if (path == "save")
                QVERIFY(!m_doc->isModified());
            // The index drops the map's pages; no cover, no pictures of the version.
            QVERIFY(requestsTo("/api/user/42/reciprocal_link/save_esobj").isEmpty());
            QVERIFY(!requestsTo("/api/user/42/reciprocal_link/del_esobj").isEmpty());
            QVERIFY(requestsTo("/oss/covers/c1.png").isEmpty());
            QVERIFY(requestsTo("/oss/v/main.png").isEmpty());
            // The next save may reuse the new policy.
            QVERIFY(!m_doc->passwordChanged);
        }
    }
};

QTEST_MAIN(TestAppEncryptedSave)
#include "test_app_encryptedsave.moc"
