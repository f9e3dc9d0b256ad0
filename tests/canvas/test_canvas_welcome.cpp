/*
 * Checks the welcome panel first by itself and then inside a main window. The panel tests pass the
 * market flag and skin straight to a WelcomePanel, while the window tests set the static language
 * pack and skin values that the window's panel follows. Those statics are shared by the whole
 * process, so init() saves them and cleanup() puts them back. They have to be set before the
 * MainWindow or panel that depends on them is built.
 */
#include <QGraphicsScene>
#include <QPushButton>
#include <QScrollBar>
#include <QSvgRenderer>
#include <QtTest>

#include "JXConfig.h"
#include "JXDocument.h"
#include "JXVersion.h"
#include "JXView.h"
#include "MainWindow.h"
#include "MdiTitle.h"
#include "MdiView.h"
#include "OfficeStyle.h"
#include "TestConfigDir.h"
#include "WelcomePanel.h"

class TestCanvasWelcome : public QObject
{
    Q_OBJECT
private:
    // Held by pointer so that each test gets a new one, unlike a member object that would last for
    // the whole run.
    TestConfigDir* m_config = nullptr;
    int m_pack = 1;
    bool m_dark = false;

private slots:
    void init()
    {
        m_config = new TestConfigDir;
        JXConfig::instance().reset();
        // The documents reach the configuration through this static pointer, so it is set before a
        // test builds any window.
        JXDocument::s_config = &JXConfig::instance();
        m_pack = JXVersion::s_langPackingID;
        m_dark = Qtitan::OfficeStyle::s_isOffice2013Dark;
    }
    void cleanup()
    {
        JXVersion::s_langPackingID = m_pack;
        Qtitan::OfficeStyle::s_isOffice2013Dark = m_dark;
        // The list is static; entries left by one test would still be there in the next.
        JXView::s_documents.clear();
        delete m_config;
        m_config = nullptr;
    }

    // Four rows cover both markets in both skins; the test slot runs once for each.
    void contentFollowsLanguagePack_data()
    {
        QTest::addColumn<bool>("homeMarket");
        QTest::addColumn<bool>("dark");
        QTest::newRow("international light") << false << false;
        QTest::newRow("international dark") << false << true;
        QTest::newRow("home market light") << true << false;
        QTest::newRow("home market dark") << true << true;
    }
    void contentFollowsLanguagePack()
    {
        QFETCH(bool, homeMarket);
        QFETCH(bool, dark);
        Qtitan::OfficeStyle::s_isOffice2013Dark = dark;
        WelcomePanel panel(homeMarket);
        panel.applyStyle(dark);
        // The international panel is a plain text label, so the buttons, renderers and picture
        // must all be missing and the remaining checks do not apply.
        if (!homeMarket) {
            QCOMPARE(panel.text(), QStringLiteral("Welcome to Ramiflow"));
            QVERIFY(!panel.newMapButton());
            QVERIFY(!panel.galleryButton());
            QVERIFY(panel.renderers().isEmpty());
            // Either no pixmap at all or a null one counts as having no picture.
            QVERIFY(!panel.pixmap() || panel.pixmap()->isNull());
            return;
        }
        QVERIFY(panel.text().isEmpty());
        QCOMPARE(panel.newMapButton()->text(), QStringLiteral("New Map"));
        QCOMPARE(panel.galleryButton()->text(), QStringLiteral("Go to Gallery"));
        QCOMPARE(panel.renderers().size(), 2);
        for (QSvgRenderer* r : panel.renderers())
            QVERIFY(r->isValid());
        // Picture 0 belongs to the dark skin and picture 1 to the light one.
        panel.paintImage(dark ? 0 : 1);
        QVERIFY(panel.pixmap() && !panel.pixmap()->isNull());
        // The filled green style is on "New Map" in the dark skin, on "Go to Gallery" in the light one.
        QPushButton* filled = dark ? panel.newMapButton() : panel.galleryButton();
        QPushButton* outlined = dark ? panel.galleryButton() : panel.newMapButton();
        QVERIFY(filled->styleSheet().contains("background-color: #00BE84"));
        QVERIFY(outlined->styleSheet().contains("border: 2px solid"));
    }

    void paintsTheRequestedPicture()
    {
        WelcomePanel panel(true);
        panel.paintImage(0);
        // toImage() gives a separate image, so the next paintImage() call cannot change the one
        // kept for comparison.
        const QImage darkPicture = panel.pixmap()->toImage();
        panel.paintImage(1);
        const QImage lightPicture = panel.pixmap()->toImage();
        QVERIFY(darkPicture != lightPicture);
        panel.paintImage(7);   // no such variant: an empty picture
        const QImage none = panel.pixmap()->toImage();
        // A fully transparent centre shows that the picture painted before has not been left in
        // place.
        QCOMPARE(none.pixelColor(none.width() / 2, none.height() / 2).alpha(), 0);
    }

    void showingHidesScrollBars()
    {
        MainWindow w;
        MdiView& view = *w.mdiView();
        // The view is built with the panel as its only layout item.
        QVERIFY(view.welcomePanel());
        QVERIFY(view.layout());
        QCOMPARE(view.layout()->count(), 1);
        QCOMPARE(view.layout()->itemAt(0)->widget(), static_cast<QWidget*>(view.welcomePanel()));
        view.showWelcomePage(true);
        // isHidden() reports the widget's own state, so the result does not depend on the main
        // window being on screen.
        QVERIFY(!view.welcomePanel()->isHidden());
        QVERIFY(view.horizontalScrollBar()->isHidden());
        QVERIFY(view.verticalScrollBar()->isHidden());
        view.showWelcomePage(false);
        QVERIFY(view.welcomePanel()->isHidden());
        QVERIFY(!view.horizontalScrollBar()->isHidden());
        QVERIFY(!view.verticalScrollBar()->isHidden());
    }

    void newMapButtonOpensADocumentWithItsTab()
    {
        // Pack 4 selects the home market panel, which has the buttons. It is set before the window
        // is built because the view creates its panel during construction.
        JXVersion::s_langPackingID = 4;
        MainWindow w;
        MdiView& view = *w.mdiView();
        WelcomePanel* panel = view.welcomePanel();
        QVERIFY(panel && panel->newMapButton());
        view.showWelcomePage(true);
        // click() emits the signal at once, so the new document, the hidden panel and the single
        // tab can be checked without running the event loop.
        panel->newMapButton()->click();
        QVERIFY(view.document());
        QVERIFY(panel->isHidden());
        QCOMPARE(w.tabStrip()->count(), 1);
        // Marked as unmodified first, so that the document being removed has no pending changes.
        view.document()->setModified(false, false);
        view.removeDocument(view.document());
    }

    void skinSwitchRestylesAtOnce_data()
    {
        QTest::addColumn<bool>("homeMarket");
        QTest::newRow("international") << false;
        QTest::newRow("home market") << true;
    }
    void skinSwitchRestylesAtOnce()
    {
        QFETCH(bool, homeMarket);
        JXVersion::s_langPackingID = homeMarket ? 4 : 1;
        Qtitan::OfficeStyle::s_isOffice2013Dark = false;
        MainWindow w;
        MdiView& view = *w.mdiView();
        // Builds the panel for the pack set above. The pointer is fetched afterwards, so it refers
        // to the panel the view holds from then on.
        view.buildWelcomePanel();
        WelcomePanel* panel = view.welcomePanel();
        QCOMPARE(panel->isHomeMarket(), homeMarket);
        view.showWelcomePage(true);
        QVERIFY(panel->styleSheet().contains("#f2f2f7"));

        // The international panel may have no pixmap, in which case an empty image stands in.
        const QImage before = panel->pixmap() ? panel->pixmap()->toImage() : QImage();
        // The flag changes before the window is told, since the restyling has to see the new skin.
        // No events are processed before the checks, so the style must be in place when
        // ribbonThemeChanged() returns.
        Qtitan::OfficeStyle::s_isOffice2013Dark = true;
        w.ribbonThemeChanged(10);
        QVERIFY(panel->styleSheet().contains("#181819"));
        if (homeMarket) {
            QVERIFY(panel->pixmap()->toImage() != before);
            QVERIFY(panel->newMapButton()->styleSheet().contains("background-color: #00BE84"));
            QVERIFY(panel->galleryButton()->styleSheet().contains("#303030"));
        } else {
            QVERIFY(!panel->newMapButton());
        }

        Qtitan::OfficeStyle::s_isOffice2013Dark = false;
        w.ribbonThemeChanged(8);
        QVERIFY(panel->styleSheet().contains("#f2f2f7"));
        if (homeMarket) {
            // Going from light to dark and back must give exactly the first picture again, with
            // the filled style back on the gallery button.
            QVERIFY(panel->pixmap()->toImage() == before);
            QVERIFY(panel->galleryButton()->styleSheet().contains("background-color: #00BE84"));
        }
    }
};

// Supplies main() with an application object, which the widgets need. The moc output is included
// below it because the Q_OBJECT class is declared in a source file.
QTEST_MAIN(TestCanvasWelcome)
#include "test_canvas_welcome.moc"
