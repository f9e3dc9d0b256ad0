/*
 * Exercises the application's main window from the outside: what construction builds, how a stored
 * skin becomes a ribbon theme, and what a close writes to disk or asks first. Before every test,
 * init opens a configuration for it, whose directory the tests read files from. Inputs go into the
 * JXConfig singleton or the static document list, and results are read back from the window, the
 * singleton or those files. The singleton and the list outlive a window, so the order of setting,
 * constructing and closing matters.
 */
#include <QDomDocument>
#include <QFile>
#include <QSplitter>
#include "MdiTitle.h"
#include <QProgressBar>
#include <QTemporaryDir>
#include <QtTest>

#include "app_test_config.h"
#include "AppFrame.h"
#include "JXConfig.h"
#include "JXDocument.h"
#include "JXView.h"
#include "LifecycleUtil.h"
#include "CustomQSplashScreen.h"
#include "FileAssociation.h"
#include "MainWindow.h"
#include "DocumentCommands.h"
#include "MdiView.h"
#include "ModalResponder.h"
#include "QtitanRibbon.h"
#include "ScopedRestore.h"
#include "TestConfigDir.h"

class TestAppMainWindow : public QObject
{
    Q_OBJECT
private:
    TestConfigDir* m_config = nullptr;

private slots:
    void init()
    {
        m_config = openFreshConfig();
    }
    void cleanup()
    {
        closeFreshConfig(m_config);
    }

    void buildsRibbonAndCentralArea()
    {
        MainWindow w;
        QCOMPARE(JXDocument::s_mainWindow, static_cast<QWidget*>(&w));
        Qtitan::RibbonBar* bar = w.ribbonBar();
        QVERIFY(bar);
        QCOMPARE(bar->getPageCount(), 5);
        const QStringList titles{"Home", "Page Style", "Slideshow", "Advanced", "View"};
        for (int i = 0; i < titles.size(); ++i)
            QCOMPARE(bar->getPage(i)->title(), titles.at(i));
        QVERIFY(bar->quickAccessBar());
        QVERIFY(w.zoomSlider());
        QCOMPARE(w.zoomSlider()->value(), 100);
        QVERIFY(w.tabStrip());
        QCOMPARE(w.centralSplitter()->count(), 2);
        // isHidden() reports the widget's own hide state, so it means something even though the
        // window is never shown here; isVisible() would be false for every child.
        QVERIFY(w.centralSplitter()->widget(1)->isHidden());
        QVERIFY(w.colorStrip());
        QVERIFY(w.minimumWidth() >= 800);
    }

    void skinSelectsTheme_data()
    {
        QTest::addColumn<int>("skin");
        QTest::addColumn<int>("theme");
        QTest::newRow("white") << 0 << 8;
        QTest::newRow("gray") << 1 << 8;
        QTest::newRow("dark") << 2 << 10;
    }
    void skinSelectsTheme()
    {
        QFETCH(int, skin);
        QFETCH(int, theme);
        JXConfig::instance().skin = skin;
        MainWindow w;
        QCOMPARE(Qtitan::OfficeStyle::s_isOffice2013Dark, skin == 2);
        // The spy is attached after construction, so its first entry comes from the
        // ribbonThemeChanged call below. value(0) yields an empty default when no signal came,
        // which reads as 0 and fails the comparison.
        QSignalSpy spy(&w, &MainWindow::themeApplied);
        w.ribbonThemeChanged(skin == 2 ? 10 : 8);
        QCOMPARE(spy.value(0).value(0).toInt(), theme);
        // The active theme is finer than the number signalled: for skin 1 the call passes 8 and
        // the signal carries 8, yet the style ends on 9.
        QCOMPARE(int(Qtitan::OfficeStyle::activeTheme()), skin == 1 ? 9 : skin == 2 ? 10 : 8);
    }

    void closeSavesSettings()
    {
        {
            // A saved rectangle keeps the first show from maximising the window.
            JXConfig::instance().windowRect = QRect(120, 90, 1000, 700);
            MainWindow w;
            w.setGeometry(120, 90, 1000, 700);
            w.show();
            QVERIFY(QTest::qWaitForWindowExposed(&w));
            QVERIFY(w.close());
        }
        QVERIFY(QFile::exists(m_config->filePath("settings.xml")));
        // The copy is kept because reset() below drops the values in memory; only a load from disk
        // can then make the two rectangles equal again.
        const QRect stored = JXConfig::instance().windowRect;
        QCOMPARE(stored.size().width(), 1000);
        QVERIFY(!JXConfig::instance().sessionMarker);
        // A fresh object reads the same rectangle back.
        JXConfig::instance().reset();
        QVERIFY(JXConfig::instance().load());
        QCOMPARE(JXConfig::instance().windowRect, stored);
    }

    void maximisedStoresEmptyRect()
    {
        MainWindow w;
        w.showMaximized();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // The window system applies the maximised state asynchronously, so it is polled for before
        // the close that depends on it.
        QTRY_VERIFY(w.isMaximized());
        QVERIFY(w.close());
        QCOMPARE(JXConfig::instance().windowRect, QRect(0, 0, 0, 0));
    }

    void splashProgressInOrder()
    {
        CustomQSplashScreen splash(QPixmap(600, 360));
        QList<int> values;
        // valueChanged fires only when the value differs from the last one, so a repeated step
        // would not show in the list. The 5 comes from the explicit call below, the other ten
        // values from the window.
        connect(splashProgressBar.data(), &QProgressBar::valueChanged, this, [&values](int v) { values << v; });
        setSplashProgress(5);
        {
            MainWindow w;
        }
        const QList<int> expected{5, 20, 25, 35, 45, 65, 70, 77, 85, 90, 100};
        QCOMPARE(values, expected);
    }

    void closeRecordsPendingInstall()
    {
        const QString hashFile = m_config->filePath("MainExeHash");
        {
            MainWindow w;
            w.setGeometry(100, 100, 900, 700);
            w.show();
            // The flag must be set before the close, which then leaves two traces: the digest file
            // and the update marker. The marker is checked again after reset and load to prove
            // that it reached the disk.
            w.setInstallPending(true);
            QVERIFY(w.close());
        }
        QFile f(hashFile);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray digest = f.readAll();
        f.close();
        // The digest of this program, kept in the configuration folder.
        QCOMPARE(QString::fromLatin1(digest), LifecycleUtil::fileMd5Hex(QCoreApplication::applicationFilePath()));
        QCOMPARE(JXConfig::instance().updateMarker, 2557);
        JXConfig::instance().reset();
        QVERIFY(JXConfig::instance().load());
        QCOMPARE(JXConfig::instance().updateMarker, 2557);
    }

    // Start file and hand-over rules: only ".rmfx" (any case) and the import
    // extensions in their exact case reach an open; "New Version" registers
    // the desktop association instead.
    void handOverLogsOpenResult()
    {
        QTemporaryDir dir;
        // The file does get created below, despite the variable's name, so the logged failure
        // cannot come from an absent file.
        const QString missing = dir.filePath("other.XMIND");
        QFile f(missing);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        MainWindow w;
        // The log may already hold entries, so only the text added after this length is counted.
        const QByteArray before = m_config->readFile("runinglog.xml");
        w.otherClientOpen(missing, true);
        QCOMPARE(m_config->readFile("runinglog.xml").mid(before.size()).count("Is open success : 0"), 1);
        {
            // Data folders of the test's own: no installed program is seen there.
            const ScopedEnv dataHome("XDG_DATA_HOME", dir.filePath("share"));
            const ScopedEnv dataDirs("XDG_DATA_DIRS", dir.filePath("system"));
            w.otherClientOpen("New Version", true);
        }
        QVERIFY(QFile::exists(dir.filePath("share/applications/" + FileAssociation::buildEntryName())));
    }

    void quitMessageClosesWithPrompts()
    {
        JXDocument doc;
        doc.setFileName("Plan");
        doc.setModified(true);
        if (!JXView::s_documents.contains(&doc))
            JXView::s_documents.append(&doc);
        MainWindow w;
        w.show();
        ModalResponder responder;
        // The answer is queued before the call that brings up the prompt, because a modal prompt
        // blocks its caller until something answers it.
        responder.answer("Cancel");
        w.closeTheParogram();
        QVERIFY(responder.waitDone());
        QVERIFY(w.isVisible());
        QVERIFY(!w.isRestartRequested());
        // The static list holds the address of the local document, which dies at the end of this
        // function.
        JXView::s_documents.clear();
    }

    // Picture of the window for the documentation (only when asked for).
    void screenshot()
    {
        const QString out = qEnvironmentVariable("RAMIFLOW_SCREENSHOT");
        if (out.isEmpty())
            QSKIP("set RAMIFLOW_SCREENSHOT to the picture's path");
        MainWindow w;
        w.setGeometry(0, 0, 1366, 800);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        AppFrame::of(&w)->commands<DocumentCommands>()->newMapDocument();
        if (JXView* view = w.mdiView())
            for (int i = 0; i < 4; ++i)
                view->insertSubTopic();
        // qWait keeps processing events for the half second, so pending paints run before the
        // picture is grabbed.
        QTest::qWait(500);
        QVERIFY(w.grab().save(out));
        JXView::s_documents.clear();
    }

    void modifiedDocumentIsAsked_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("closed");
        QTest::newRow("cancel keeps the window") << "Cancel" << false;
        QTest::newRow("discard closes") << "Don't Save" << true;
    }
    void modifiedDocumentIsAsked()
    {
        QFETCH(QString, answer);
        QFETCH(bool, closed);
        JXDocument doc;
        doc.setFileName("Plan");
        doc.setModified(true);
        if (!JXView::s_documents.contains(&doc))
            JXView::s_documents.append(&doc);
        MainWindow w;
        w.show();
        ModalResponder responder;
        responder.answer(answer);
        QCOMPARE(w.close(), closed);
        QVERIFY(responder.waitDone());
        QVERIFY(responder.seen().value(0).contains("Plan"));
        // Settings are written only when the close goes through: the Cancel row expects no file,
        // the other row expects one.
        QCOMPARE(QFile::exists(m_config->filePath("settings.xml")), closed);
        JXView::s_documents.clear();
    }
};

QTEST_MAIN(TestAppMainWindow)
#include "test_app_mainwindow.moc"
