/*
 * Tests how the endpoint table, an XML file of addresses and values, is turned into the static
 * settings of SensitiveData and JXVersion. A test writes a table into a temporary folder, names it
 * through an environment variable, has SensitiveData parse it and compares the static fields with
 * the expected text. Those fields and the environment belong to the whole process, so the setup
 * before each test resets both. Most checks concern what is normalised, what is refused and left
 * empty, and what happens without a usable table. The last tests cover secrets that leave the
 * table for the secret store, and the client serial kept in the config folder.
 */
#include <QtTest>

#include "JXConnector.h"
#include "JXFilePathManager.h"
#include "JXVersion.h"
#include "SecretStore.h"
#include "SensitiveData.h"

// Qt Test finds the private slots by name: init() and cleanup() run around every test function and
// again around every data row, and a slot ending in _data supplies the rows for the slot of the
// same name without that ending. Renaming one of such a pair breaks the link.
class TestModelEndpoints : public QObject
{
    Q_OBJECT

private:
    // Owned by this fixture and valid only between init() and cleanup(). It is a pointer so that
    // each row gets a fresh, empty folder.
    QTemporaryDir* m_dir = nullptr;

    // Puts body on disk as the current table and points RAMIFLOW_ENDPOINTS at it. The file name is
    // fixed and the file is truncated, so a second call in the same test replaces the first table,
    // which addressRules() relies on.
    QString writeTable(const QByteArray& body)
    {
        const QString path = m_dir->filePath("table.xml");
        QFile f(path);
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(body);
        // Closing flushes the buffered bytes, so the parser that opens the path next sees the
        // complete table.
        f.close();
        qputenv("RAMIFLOW_ENDPOINTS", path.toUtf8());
        return path;
    }

private slots:
    void init()
    {
        m_dir = new QTemporaryDir;
        // Both folders are only named here, not created; a test that places its own file in the
        // config folder has to make that folder first.
        qputenv("RAMIFLOW_CONFIG_DIR", m_dir->filePath("config").toUtf8());
        qputenv("RAMIFLOW_DATA_DIR", m_dir->filePath("data").toUtf8());
        // An earlier writeTable() leaves this variable set for the whole process, naming a file
        // that was deleted with its folder. noTableMeansFeaturesOff() and
        // userTableInConfigFolder() need it unset.
        qunsetenv("RAMIFLOW_ENDPOINTS");
        // The settings are static, so without these two calls the values of one row would still be
        // there when the next one starts.
        JXFilePathManager::reset();
        SensitiveData::clear();
    }

    void cleanup()
    {
        // Deleting the QTemporaryDir also removes the folder and the files in it. Qt Test calls
        // cleanup() after a failed check too, so nothing is left behind.
        delete m_dir;
        m_dir = nullptr;
    }

    // One table with many kinds of entry, to pin down how each is normalised. The slash at the end
    // depends on the key: "cloud" gains one, "s3Bucket" loses its own, and "open_com" is kept as
    // written. The unknown element "future" must not make parsing fail, so a table may hold
    // entries this program does not know.
    void fullTable()
    {
        writeTable("<endpoints version=\"1\">"
                   "<endpoint key=\"cloud\" url=\"https://cloud.test/api\"/>"
                   "<endpoint key=\"svg\" url=\"https://share.test/\"/>"
                   "<endpoint key=\"account\" url=\"https://account.test/\"/>"
                   "<endpoint key=\"home\" url=\"https://home.test/\"/>"
                   "<endpoint key=\"userapi_cn\" url=\"https://user.cn.test\"/>"
                   "<endpoint key=\"userapi_com\" url=\"http://127.0.0.1:8080/api/\"/>"
                   "<endpoint key=\"open_com\" url=\"https://open.test/files\"/>"
                   "<endpoint key=\"saveOnly_cn\" url=\"https://save.test/\"/>"
                   "<endpoint key=\"s3Bucket\" url=\"https://bucket.test/\"/>"
                   "<endpoint key=\"ossBucket\" url=\"https://oss.test\"/>"
                   "<endpoint key=\"outliner\" url=\"outline/index.html\"/>"
                   "<endpoint key=\"formula_com\" url=\"/formula/index.html\"/>"
                   "<value key=\"pid\">42</value>"
                   "<value key=\"ossAccessKeyId\">ABCDEFGHIJKL0123456789ab</value>"
                   "<value key=\"googleClientId\">5829107364581-abc.apps.example</value>"
                   "<value key=\"smsCodeSecret\">k3yValue</value>"
                   "<future key=\"x\"/>"
                   "</endpoints>");
        // Two separate passes read the same table. The tests of web addresses call parse() alone,
        // while localPagesRefuseEscapes() gets the outliner page from xmlUrlsParse() alone, so a
        // test that checks both kinds needs both calls.
        QVERIFY(SensitiveData::parse());
        QVERIFY(SensitiveData::xmlUrlsParse());
        QCOMPARE(JXVersion::s_cloud, QStringLiteral("https://cloud.test/api/"));
        QCOMPARE(JXVersion::s_svg, QStringLiteral("https://share.test/"));
        QCOMPARE(JXVersion::s_accountURL, QStringLiteral("https://account.test/"));
        QCOMPARE(JXVersion::s_homePage, QStringLiteral("https://home.test/"));
        QCOMPARE(JXVersion::s_pid, 42);
        QCOMPARE(SensitiveData::s_cn_userapi, QStringLiteral("https://user.cn.test/"));
        QCOMPARE(SensitiveData::s_com_userapi, QStringLiteral("http://127.0.0.1:8080/api/"));
        QCOMPARE(SensitiveData::s_com_open, QStringLiteral("https://open.test/files"));
        QCOMPARE(SensitiveData::s_cn_saveOnly, QStringLiteral("https://save.test/"));
        QCOMPARE(SensitiveData::s_s3BucketUrl, QStringLiteral("https://bucket.test"));
        QCOMPARE(SensitiveData::s_ossBucketUrl, QStringLiteral("https://oss.test/"));
        QCOMPARE(SensitiveData::s_ossAccessKeyId, QStringLiteral("ABCDEFGHIJKL0123456789ab"));
        QCOMPARE(SensitiveData::s_googleClientId, QStringLiteral("5829107364581-abc.apps.example"));
        QCOMPARE(SensitiveData::s_smsCodeSecret, QStringLiteral("k3yValue"));
        // A local page gets a leading slash when the table leaves it out: "outline/index.html"
        // becomes "/outline/index.html". The formula page already has one and does not get a
        // second.
        QCOMPARE(SensitiveData::s_outLinerUrl, QStringLiteral("/outline/index.html"));
        QCOMPARE(SensitiveData::s_com_formulaUrl, QStringLiteral("/formula/index.html"));
        // missing entries: feature off
        QVERIFY(SensitiveData::s_cn_open.isEmpty());
        QVERIFY(SensitiveData::s_com_community.isEmpty());
        QVERIFY(SensitiveData::s_cn_formulaUrl.isEmpty());
    }

    // A refused address is named with its reason by the entries that need it.
    void addressRules_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("reason"); // empty: accepted
        // Two wordings, because the scheme decides the message: ftp gets the short one, while http
        // to another computer gets the one that also mentions the local exception.
        const QString https = "only https addresses are accepted.";
        const QString http = "only https addresses are accepted, and http only to this computer (127.0.0.1 or localhost).";
        QTest::newRow("https") << "https://a.test/x/" << "";
        QTest::newRow("https port") << "https://a.test:8443/" << "";
        QTest::newRow("http remote") << "http://a.test/" << http;
        QTest::newRow("http localhost") << "http://localhost:9000/" << "";
        QTest::newRow("http loopback") << "http://127.0.0.1/" << "";
        QTest::newRow("http lookalike") << "http://127.0.0.1.evil.test/" << http;
        QTest::newRow("ftp") << "ftp://a.test/" << https;
        // A file address has no host, so it is reported as invalid rather than as a wrong scheme;
        // the row "no host" gets the same answer although its scheme is https.
        QTest::newRow("file") << "file:///etc/passwd" << "it is not a valid web address.";
        QTest::newRow("credentials") << "https://user:pw@a.test/" << "it carries a user name or password.";
        QTest::newRow("no host") << "https:///path" << "it is not a valid web address.";
        QTest::newRow("text") << "not a url" << "it is not a valid web address.";
    }

    // Checks each address three ways: by asking the rule directly, by loading it from a table, and
    // by the text shown when the entry is needed. An empty reason stands for an accepted address,
    // so isAcceptedUrl() and refusalReason() must always agree.
    void addressRules()
    {
        QFETCH(QString, url);
        QFETCH(QString, reason);
        const bool accepted = reason.isEmpty();
        QCOMPARE(SensitiveData::isAcceptedUrl(url), accepted);
        QCOMPARE(SensitiveData::refusalReason(url), reason);
        // The address goes into an XML attribute, so characters such as "&" or a quote have to be
        // escaped or the table would no longer be well formed.
        writeTable(QStringLiteral("<endpoints version=\"1\"><endpoint key=\"userapi_com\" url=\"%1\"/></endpoints>")
                       .arg(url.toHtmlEscaped()).toUtf8());
        // A refused address does not make parse() fail; only that entry stays empty.
        QVERIFY(SensitiveData::parse());
        QCOMPARE(SensitiveData::s_com_userapi.isEmpty(), !accepted);
        const QString none = QStringLiteral("none is set up");
        // missingText() returns the caller's own text unless the last parse refused an address for
        // that key; then it quotes the address and the reason. The two-argument arg() fills both
        // places in one pass, so a percent sign inside the address could not be taken for a
        // placeholder.
        QCOMPARE(SensitiveData::missingText("userapi_com", none),
                 accepted ? none
                          : QStringLiteral("The address \"%1\" of \"userapi_com\" in endpoints.xml was refused: %2")
                                .arg(url, reason));
        // Another key, or the table read again without the address, is simply missing.
        QCOMPARE(SensitiveData::missingText("cloud", none), none);
        // A table with no entries is still valid. Parsing it must also forget the earlier refusal,
        // or the message would go on quoting an address that is no longer in the table.
        writeTable("<endpoints version=\"1\"/>");
        QVERIFY(SensitiveData::parse());
        QCOMPARE(SensitiveData::missingText("userapi_com", none), none);
    }

    // An address and a path meet at exactly one "/", whichever of them has it.
    void joinAddressAndPath_data()
    {
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("joined");
        QTest::newRow("folder address") << "https://a.test/account/" << "rflogin.html" << "https://a.test/account/rflogin.html";
        QTest::newRow("address without slash") << "https://a.test/account" << "rflogin.html"
                                               << "https://a.test/account/rflogin.html";
        QTest::newRow("both slashes") << "https://a.test/api//" << "/v3/token" << "https://a.test/api/v3/token";
        QTest::newRow("path slash only") << "https://a.test" << "/go.php?pid=1&m=cm" << "https://a.test/go.php?pid=1&m=cm";
        QTest::newRow("fragments kept") << "https://a.test/" << "drive/open.html#action=open#version=9"
                                        << "https://a.test/drive/open.html#action=open#version=9";
        // A path that starts with "?" is attached directly, since a slash before it would name a
        // different page.
        QTest::newRow("query only") << "https://a.test/page" << "?lang=en" << "https://a.test/page?lang=en";
        // Without a base the result is empty, not the bare path, so a feature that is not set up
        // never yields a half address.
        QTest::newRow("no base") << "" << "rflogin.html" << "";
    }
    void joinAddressAndPath()
    {
        QFETCH(QString, base);
        QFETCH(QString, path);
        QFETCH(QString, joined);
        QCOMPARE(SensitiveData::join(base, path), joined);
    }

    // The share settings: buckets end with "/", hosts do not, the ids are
    // digits only (anything else is refused and left empty); clear() empties them.
    void shareSettings_data()
    {
        QTest::addColumn<QString>("appId");
        QTest::addColumn<QString>("kept");
        QTest::newRow("digits") << "742158036291574" << "742158036291574";
        // Escaping in the test lets the parser hand back exactly "12a&x=1", so the value is
        // refused for not being digits and not because the XML is broken. Accepted, it could have
        // added a parameter to a share link.
        QTest::newRow("not digits") << "12a&x=1" << "";
        QTest::newRow("empty") << "" << "";
    }
    void shareSettings()
    {
        QFETCH(QString, appId);
        QFETCH(QString, kept);
        writeTable(QStringLiteral("<endpoints version=\"1\">"
                                  "<endpoint key=\"sharePublicBucket_com\" url=\"https://pub.test/s\"/>"
                                  "<endpoint key=\"shareTwitter\" url=\"https://tw.test/\"/>"
                                  "<endpoint key=\"shareWeibo\" url=\"http://wb.test\"/>"
                                  "<endpoint key=\"customerService\" url=\"https://chat.test/\"/>"
                                  "<value key=\"facebookAppId\">%1</value><value key=\"weiboAppKey\">5960</value>"
                                  "</endpoints>")
                       .arg(appId.toHtmlEscaped())
                       .toUtf8());
        QVERIFY(SensitiveData::parse());
        QCOMPARE(SensitiveData::s_sharePublicBucket_com, QStringLiteral("https://pub.test/s/"));
        QCOMPARE(SensitiveData::s_shareTwitter, QStringLiteral("https://tw.test"));
        QVERIFY(SensitiveData::s_shareWeibo.isEmpty());   // https only
        QCOMPARE(SensitiveData::s_customerServicePage, QStringLiteral("https://chat.test"));
        QCOMPARE(SensitiveData::s_facebookAppId, kept);
        QCOMPARE(SensitiveData::s_weiboAppKey, QStringLiteral("5960"));
        SensitiveData::clear();
        QVERIFY(SensitiveData::s_shareTwitter.isEmpty() && SensitiveData::s_weiboAppKey.isEmpty());
    }

    // A page must stay a path inside the program's own pages. A value with ".." or a full web
    // address is replaced by the default "/outline/index.html", and backslashes are turned into
    // slashes.
    void localPagesRefuseEscapes_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("expected");
        QTest::newRow("relative") << "outline/index.html" << "/outline/index.html";
        QTest::newRow("parent") << "../../etc/passwd" << "/outline/index.html";
        QTest::newRow("url") << "https://a.test/outline/index.html" << "/outline/index.html";
        QTest::newRow("backslashes") << "web\\outline\\index.html" << "/web/outline/index.html";
    }

    void localPagesRefuseEscapes()
    {
        QFETCH(QString, value);
        QFETCH(QString, expected);
        writeTable(QStringLiteral("<endpoints><endpoint key=\"outliner\" url=\"%1\"/></endpoints>").arg(value).toUtf8());
        // The root has no version attribute here, and a refused page still gives true, because the
        // default takes its place.
        QVERIFY(SensitiveData::xmlUrlsParse());
        QCOMPARE(SensitiveData::s_outLinerUrl, expected);
    }

    // The issue report's account API, application key and storage suffix;
    // malformed values are refused, the secret comes from the secret store only.
    void issueReportSettings_data()
    {
        QTest::addColumn<QString>("api");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("suffix");
        QTest::addColumn<QString>("apiTaken");
        QTest::addColumn<QString>("keyTaken");
        QTest::addColumn<QString>("suffixTaken");
        // The accepted form is 32 lower-case hex digits. The upper-case row shows that a key in
        // capitals is refused, not converted.
        const QString key = QStringLiteral("0123456789abcdef0123456789abcdef");
        QTest::newRow("good") << "https://api.test/v" << key << ".store.test" << "https://api.test/v/" << key
                              << ".store.test";
        // Each bad row spoils a single field and expects the other two to be taken, which shows
        // that entries are judged one by one.
        QTest::newRow("plain http") << "http://api.test/" << key << ".store.test" << "" << key << ".store.test";
        QTest::newRow("upper-case key") << "https://api.test/" << key.toUpper() << ".store.test"
                                        << "https://api.test/" << "" << ".store.test";
        QTest::newRow("suffix with path") << "https://api.test/" << key << ".store.test/x"
                                          << "https://api.test/" << key << "";
        QTest::newRow("suffix without dot") << "https://api.test/" << key << "store.test"
                                            << "https://api.test/" << key << "";
    }
    void issueReportSettings()
    {
        QFETCH(QString, api);
        QFETCH(QString, key);
        QFETCH(QString, suffix);
        QFETCH(QString, apiTaken);
        QFETCH(QString, keyTaken);
        QFETCH(QString, suffixTaken);
        writeTable(QStringLiteral("<endpoints><endpoint key=\"accountApi\" url=\"%1\"/>"
                                  "<value key=\"accountAppKey\">%2</value><value key=\"reportOssSuffix\">%3</value>"
                                  "<value key=\"accountAppSecret\">fedcba9876543210fedcba9876543210</value></endpoints>")
                           .arg(api, key, suffix)
                           .toUtf8());
        QVERIFY(SensitiveData::parse());
        QCOMPARE(SensitiveData::s_accountApiUrl, apiTaken);
        QCOMPARE(SensitiveData::s_accountAppKey, keyTaken);
        QCOMPARE(SensitiveData::s_reportOssSuffix, suffixTaken);
        // A plain value of the table is no secret: the secret store alone holds it.
        QCOMPARE(SensitiveData::secret(SensitiveData::AccountAppSecret), QString());
        SensitiveData::clear();
        QVERIFY(SensitiveData::s_accountApiUrl.isEmpty() && SensitiveData::s_accountAppKey.isEmpty()
                && SensitiveData::s_reportOssSuffix.isEmpty());
    }

    void noTableMeansFeaturesOff()
    {
        // A value left over from an earlier table. parse() returns false when it finds no table,
        // but it must still empty the old settings, or a removed table would seem to stay in
        // force.
        JXVersion::s_cloud = QStringLiteral("https://stale/");
        QVERIFY(!SensitiveData::parse());
        QVERIFY(JXVersion::s_cloud.isEmpty());
        QVERIFY(SensitiveData::s_cn_userapi.isEmpty());
        QCOMPARE(JXVersion::s_pid, 0);
    }

    void damagedTable_data()
    {
        // A bare string literal in a data row is stored as QString, so these rows spell out
        // QByteArray to match the type of the column.
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("garbage") << QByteArray("\x7f<<<");
        QTest::newRow("foreign") << QByteArray("<settings/>");
        // Here the XML is sound and only the values are wrong: "short" is no acceptable key id,
        // and "x" is no number, so s_pid stays 0.
        QTest::newRow("bad key id") << QByteArray("<endpoints><value key=\"ossAccessKeyId\">short</value>"
                                                  "<value key=\"pid\">x</value></endpoints>");
        QTest::newRow("bad client id") << QByteArray("<endpoints><value key=\"googleClientId\">a&amp;b=c</value></endpoints>");
        QTest::newRow("bad code secret") << QByteArray("<endpoints><value key=\"smsCodeSecret\">a b&amp;c</value></endpoints>");
    }

    void damagedTable()
    {
        QFETCH(QByteArray, bytes);
        writeTable(bytes);
        // The result is not compared because the rows differ in kind, some being unreadable and
        // others well formed with bad values. What they share is that none of the fields below may
        // receive anything.
        SensitiveData::parse();
        QVERIFY(JXVersion::s_cloud.isEmpty());
        QVERIFY(SensitiveData::s_ossAccessKeyId.isEmpty());
        QVERIFY(SensitiveData::s_googleClientId.isEmpty());
        QVERIFY(SensitiveData::s_smsCodeSecret.isEmpty());
        QCOMPARE(JXVersion::s_pid, 0);
    }

    void userTableInConfigFolder()
    {
        // The table is found here without RAMIFLOW_ENDPOINTS: with that variable unset,
        // tablePath() falls back to endpoints.xml in the config folder.
        QDir().mkpath(m_dir->filePath("config"));
        QFile f(JXFilePathManager::configPath("endpoints.xml"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("<endpoints><endpoint key=\"cloud\" url=\"https://c.test/\"/></endpoints>");
        f.close();
        QCOMPARE(SensitiveData::tablePath(), f.fileName());
        QVERIFY(SensitiveData::parse());
        QCOMPARE(JXVersion::s_cloud, QStringLiteral("https://c.test/"));
    }

    void serviceClientEntries_data()
    {
        QTest::addColumn<QByteArray>("entries");
        QTest::addColumn<QStringList>("expected"); // accountApi, appKey, productInfo, appId, survey, editor
        QTest::newRow("all")
            << QByteArray("<endpoint key=\"accountApi\" url=\"https://acc.test/api\"/>"
                          "<value key=\"accountAppKey\">0123456789abcdef0123456789abcdef</value>"
                          "<endpoint key=\"productInfo\" url=\"https://info.test/\"/>"
                          "<value key=\"productInfoAppId\">123456789012345</value>"
                          "<endpoint key=\"survey\" url=\"https://survey.test/\"/>"
                          "<endpoint key=\"coopEditor\" url=\"https://edit.test\"/>")
            << QStringList{"https://acc.test/api/", "0123456789abcdef0123456789abcdef", "https://info.test",
                           "123456789012345", "https://survey.test", "https://edit.test"};
        // Besides the http addresses and the upper-case key, this row has a product id of 5
        // digits, which is refused although it is numeric; the row above passes with 15. The
        // product and survey addresses are simply absent and come out empty in the same way.
        QTest::newRow("refused values")
            << QByteArray("<endpoint key=\"accountApi\" url=\"http://acc.test/\"/>"
                          "<value key=\"accountAppKey\">0123456789ABCDEF0123456789ABCDEF</value>"
                          "<value key=\"productInfoAppId\">12345</value>"
                          "<endpoint key=\"coopEditor\" url=\"http://edit.test\"/>")
            << QStringList{"", "", "", "", "", ""};
    }
    void serviceClientEntries()
    {
        QFETCH(QByteArray, entries);
        QFETCH(QStringList, expected);
        writeTable("<endpoints>" + entries + "</endpoints>");
        QVERIFY(SensitiveData::parse());
        // The extra parentheses are needed because the preprocessor does not treat braces as
        // grouping, so the commas in the list would split it into several macro arguments.
        // Comparing lists also checks all six fields at once.
        QCOMPARE((QStringList{SensitiveData::s_accountApiUrl, SensitiveData::s_accountAppKey,
                              SensitiveData::s_productInfoUrl, SensitiveData::s_productInfoAppId,
                              SensitiveData::s_surveyUrl, SensitiveData::s_coopEditorUrl}),
                 expected);
    }

    // Parsing has a side effect on disk: secrets found in the table go to the secret store and the
    // file is rewritten without them, while its other entries remain.
    void secretsMoveOutOfTheTable()
    {
        const QString path = writeTable("<endpoints><endpoint key=\"survey\" url=\"https://survey.test\"/>"
                                        "<secret key=\"accountAppSecret\">fedcba9876543210fedcba9876543210</secret>"
                                        "<secret key=\"productInfoSignText\">sign text</secret></endpoints>");
        QVERIFY(SensitiveData::parse());
        QCOMPARE(SensitiveData::secret(SensitiveData::AccountAppSecret), QStringLiteral("fedcba9876543210fedcba9876543210"));
        QCOMPARE(SensitiveData::secret(SensitiveData::ProductInfoSignText), QStringLiteral("sign text"));
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray text = f.readAll();
        // Only the first characters are searched for, so a shortened remainder of the secret would
        // be noticed too.
        QVERIFY(!text.contains("fedcba98"));
        QVERIFY(!text.contains("sign text"));
        QVERIFY(text.contains("https://survey.test"));
        f.close();
        // Read again: the secrets stay in the store.
        SensitiveData::clear();
        QVERIFY(SensitiveData::parse());
        QCOMPARE(SensitiveData::s_surveyUrl, QStringLiteral("https://survey.test"));
        // The file no longer contains the secret and clear() has emptied the settings, so this
        // value can only come from the store. It also shows that neither clear() nor a table
        // without secrets erases what is stored.
        QCOMPARE(SensitiveData::secret(SensitiveData::AccountAppSecret), QStringLiteral("fedcba9876543210fedcba9876543210"));
    }

    // The serial is 32 lower-case hex digits, and a second call must return the same one.
    // Comparing it with client.id shows that it is also saved, as the bare digits with no line
    // end.
    void clientSerialIsStable()
    {
        const QString a = JXConnector::connectPort();
        QVERIFY(QRegularExpression("^[0-9a-f]{32}$").match(a).hasMatch());
        QCOMPARE(JXConnector::connectPort(), a);
        QFile f(JXFilePathManager::configPath("client.id"));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromLatin1(f.readAll()), a);
        // The mask keeps just the read bits of group and others, and both must be off, so that
        // other accounts on the computer cannot read the serial.
        QCOMPARE(f.permissions() & (QFile::ReadOther | QFile::ReadGroup), QFile::Permissions());
    }
};

// Runs the tests with a QCoreApplication, so no display is needed. The include after it brings in
// the moc output, which a class with Q_OBJECT declared in a source file requires after its
// definition.
QTEST_GUILESS_MAIN(TestModelEndpoints)
#include "test_model_endpoints.moc"
