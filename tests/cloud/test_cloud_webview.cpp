#include <QtTest>

#include "CefBrowserBase.h"
#include "CefGeneralView.h"
#include "SensitiveData.h"
#include "WebViewPlugin.h"

class TestCloudWebView : public QObject
{
    Q_OBJECT
private slots:
    void cleanup() { SensitiveData::clear(); }

    void allowedAddresses_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("allowed");
        QTest::newRow("configured page") << "https://docs.quorvex.example/open?x=1" << true;
        QTest::newRow("same host, other path") << "https://docs.quorvex.example/other" << true;
        QTest::newRow("subdomain") << "https://cdn.docs.quorvex.example/a.js" << true;
        QTest::newRow("other gallery host") << "https://gallery.quorvex.example/" << true;
        QTest::newRow("name in the path") << "https://evil.example/quorvex" << false;
        QTest::newRow("name in another host") << "https://docs.quorvex.example.evil.example/" << false;
        QTest::newRow("host ends alike") << "https://xdocs.quorvex.example/" << false;
        QTest::newRow("plain http") << "http://docs.quorvex.example/open" << false;
        QTest::newRow("user info") << "https://a@docs.quorvex.example/" << false;
        QTest::newRow("file") << "file:///etc/passwd" << false;
        QTest::newRow("empty") << "" << false;
    }
    void allowedAddresses()
    {
        QFETCH(QString, address);
        QFETCH(bool, allowed);
        SensitiveData::s_com_open = "https://docs.quorvex.example/open";
        SensitiveData::s_com_community = "https://gallery.quorvex.example/list";
        SensitiveData::s_cn_saveOnly = "http://10.0.0.1/save";   // refused by the table itself
        QCOMPARE(CefGeneralView::isAllowedAddress(address), allowed);
        QVERIFY(!CefGeneralView::allowedHosts().contains("10.0.0.1"));
    }

    void nothingAllowedWithoutTable()
    {
        SensitiveData::clear();
        QVERIFY(CefGeneralView::allowedHosts().isEmpty());
        QVERIFY(!CefGeneralView::isAllowedAddress("https://docs.quorvex.example/open"));
    }

    // The web engine comes from the plugin built beside the program; a view
    // needs a display with OpenGL, so only the plugin itself is loaded here.
    void pluginLoads()
    {
        QString error;
        QVERIFY2(CefGeneralView::factory(&error), qPrintable(error));
    }

    // The engine ends the whole process when started as root with its
    // sandbox on: a view then says why instead of starting it.
    void rootNeedsTheSandboxOff_data()
    {
        QTest::addColumn<uint>("user");
        QTest::addColumn<QByteArray>("disabled");
        QTest::addColumn<QByteArray>("flags");
        QTest::addColumn<bool>("refused");
        QTest::newRow("ordinary user") << 1000u << QByteArray() << QByteArray() << false;
        QTest::newRow("root") << 0u << QByteArray() << QByteArray() << true;
        QTest::newRow("root, disabled") << 0u << QByteArray("1") << QByteArray() << false;
        QTest::newRow("root, disabled 0") << 0u << QByteArray("0") << QByteArray() << true;
        QTest::newRow("root, flag") << 0u << QByteArray() << QByteArray("--foo --no-sandbox") << false;
        QTest::newRow("root, other flag") << 0u << QByteArray() << QByteArray("--no-sandboxes") << true;
    }
    void rootNeedsTheSandboxOff()
    {
        QFETCH(uint, user);
        QFETCH(QByteArray, disabled);
        QFETCH(QByteArray, flags);
        QFETCH(bool, refused);
        QCOMPARE(!CefGeneralView::sandboxRefusal(user, disabled, flags).isEmpty(), refused);
    }

    // Quitting while the engine's libraries are still being mapped waits
    // for the loader: exiting under it let the libraries' start-up code and
    // the exit's clean-up run side by side (glibc: "invalid stdio handle").
    void quitWhileTheEngineLoads()
    {
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("RAMIFLOW_QUIT_WHILE_LOADING"), QStringLiteral("1"));
        child.setProcessEnvironment(env);
        child.setProcessChannelMode(QProcess::MergedChannels);
        child.start(QCoreApplication::applicationFilePath(), QStringList());
        QVERIFY(child.waitForFinished(60000));
        const QByteArray output = child.readAll();
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QVERIFY2(child.exitCode() == 0, output.constData());
    }

    void pluginIsSearchedBesideTheProgramAndInstalled()
    {
        const QStringList folders = CefGeneralView::pluginFolders();
        QVERIFY(folders.size() >= 2);
        QCOMPARE(folders.at(0), QCoreApplication::applicationDirPath());
        QVERIFY(folders.at(1).endsWith(QStringLiteral("/ramiflow")));
    }
};

int main(int argc, char** argv)
{
    // The child of quitWhileTheEngineLoads: starts loading, quits at once and
    // says whether the loader still ran when the application was gone.
    if (qEnvironmentVariableIsSet("RAMIFLOW_QUIT_WHILE_LOADING")) {
        {
            QApplication app(argc, argv);
            CefBrowserBase::preloadEngine([] {});
        }
        return CefBrowserBase::engineLoading() ? 3 : 0;
    }
    QApplication app(argc, argv);
    app.setAttribute(Qt::AA_Use96Dpi, true);
    TestCloudWebView test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "test_cloud_webview.moc"
