/*
 * Exercises the main window's side panel, its preview dock and the dock widget they build on. Most
 * tests build a window, hand it a map through MainIdeaView and setActionStateView(), call the
 * panel's entry points and read the page number, the open state and the widths. Opening and
 * closing is animated behind one static flag, and calls made during an animation are ignored, so
 * tests wait for its end before the next step. Page numbers are shared throughout: 0 map format, 1
 * style, 2 marks, 3 clip art, 4 task.
 */
#include <QAction>
#include <QDockWidget>
#include <QFrame>
#include <QMainWindow>
#include <QStackedWidget>
#include <QToolButton>
#include <QtTest>

#include "AppFrame.h"
#include "AppWindow.h"
#include "CustomCheckBox.h"
#include "CustomRadioBtn.h"
#include "JXConfig.h"
#include "JXDocument.h"
#include "JXMMShape.h"
#include "JXPage.h"
#include "JXVersion.h"
#include "JXView.h"
#include "LibrariesPage.h"
#include "MainWindow.h"
#include "DocumentCommands.h"
#include "MdiTitle.h"
#include "MdiView.h"
#include "TaskinFmtWidget.h"
#include "MenuStyleButton.h"
#include "NewCanvasPage.h"
#include "PagePreview.h"
#include "WindowDocks.h"
#include "NewMapStyle.h"
#include "QtitanRibbon.h"
#include "GroupMarkPage.h"
#include "ScrollArea.h"
#include "TestConfigDir.h"
#include "UnitUtil.h"
#include "DockWidget.h"
#include "RibbonEntries.h"
#include "SkinIcon.h"

namespace {

// A view without a canvas holding one document with only its main idea.
struct MainIdeaView
{
    // Declared first and therefore destroyed last; the pointers below refer to objects reached
    // through it and are not deleted here.
    JXView view;
    JXDocument* doc = nullptr;
    JXPage* page = nullptr;
    JXMMShape* root = nullptr;

    // The order matters: page() gives the new document's page only after the document was made the
    // active one, and the centre topic is looked up after the main idea was added.
    MainIdeaView()
    {
        doc = view.newDocument(false, -1);
        view.setActDocument(doc, false);
        page = view.page();
        view.addMainIdea();
        root = page->centerTopic(true);
    }
    // Runs while the view member is still alive, so the document can be taken out through it.
    ~MainIdeaView() { view.removeDocument(doc); }
};

} // namespace

class TestAppDocks : public QObject
{
    Q_OBJECT
private:
    TestConfigDir* m_config = nullptr;

    // The flag is static, so it covers the docks of whichever window is moving. On a time-out the
    // macro records the failure and returns from this helper only; the calling test goes on.
    void waitForAnimation()
    {
        QTRY_VERIFY_WITH_TIMEOUT(!MainWindow::isDockAnimating(), 5000);
    }

private slots:
    void init()
    {
        m_config = new TestConfigDir;
        JXConfig::instance().reset();
        // Documents reach the settings through this static pointer, so it is set before any test
        // creates one.
        JXDocument::s_config = &JXConfig::instance();
        JXVersion::s_langPackingID = 1;
        JXVersion::s_langID = 0;
    }
    void cleanup()
    {
        // A flag left set would carry over, and the next test's open and close calls would be
        // ignored. Tests that start an animation must therefore wait for its end.
        QVERIFY(!MainWindow::isDockAnimating());
        JXVersion::s_langPackingID = 1;
        delete m_config;
        m_config = nullptr;
    }

    void pagesAndTitles_data()
    {
        QTest::addColumn<int>("pack");
        // The titles are not indexed by page number: "Mark" is the second title, yet the marks
        // page is number 2, the third one.
        QTest::addColumn<QStringList>("titles");
        QTest::addColumn<int>("pages");
        QTest::newRow("international")
            << 1 << QStringList{"Topic", "Mark", "Clipart", "Task", "Previous Versions"} << 5;
        QTest::newRow("home market")
            << 4 << QStringList{"Topic", "Mark", "Clipart", "Task", "Upload Picture", "Previous Versions"} << 6;
    }
    void pagesAndTitles()
    {
        QFETCH(int, pack);
        QFETCH(QStringList, titles);
        QFETCH(int, pages);
        JXVersion::s_langPackingID = pack;
        MainWindow w;
        QCOMPARE(w.sidePanelPageTitles(), titles);
        QCOMPARE(w.sidePanelStack()->count(), pages);
        // Page 5 exists in pack 4 only, which is why the stack holds six pages there and five
        // elsewhere.
        QCOMPARE(w.sidePanelPage(5) != nullptr, pack == 4);
        QCOMPARE(w.rightDock()->windowTitle(), QStringLiteral("Topic"));
        QCOMPARE(w.dockWidgetArea(w.rightDock()), Qt::RightDockWidgetArea);
        // Compared as a whole: closable and nothing else, so the user can neither drag the dock
        // away nor make it float.
        QCOMPARE(w.rightDock()->features(), QDockWidget::DockWidgetClosable);
        // No document is open yet, and the panel is enabled only with one; see
        // actionStatesEnableDockWithDocument().
        QVERIFY(!w.rightDock()->isEnabled());

        const QList<MenuStyleButton*> tabs = w.sidePanelTabs();
        QCOMPARE(tabs.size(), 4);
        const QStringList tips{"Map", "Style", "Mark", "Clipart"};
        for (int i = 0; i < 4; ++i) {
            QCOMPARE(tabs.at(i)->toolTip(), tips.at(i));
            QVERIFY(SkinIcon::path(tabs.at(i)).startsWith(":/dock/image32/dock/1_new"));
            // The icon paths are looked up as files, because Qt shows a missing icon as an empty
            // button without an error.
            QVERIFY(QFile::exists(tabs.at(i)->normalIconPath()));
            QVERIFY(QFile::exists(tabs.at(i)->checkedIconPath()));
            QCOMPARE(tabs.at(i)->isChecked(), i == 0);
        }

        // The left dock: page previews first, slide previews named "slide", hidden with no width.
        QVERIFY(w.previewDock());
        QCOMPARE(w.dockWidgetArea(w.previewDock()), Qt::LeftDockWidgetArea);
        QCOMPARE(w.previewStack()->count(), 2);
        QCOMPARE(w.previewStack()->widget(1)->objectName(), QStringLiteral("slide"));
        QVERIFY(w.previewDock()->isHidden());
        QCOMPARE(w.previewDock()->maximumWidth(), 0);
    }

    // A click in a side panel gives the keys back to the map.
    void panelClickGivesKeysToTheMap_data()
    {
        QTest::addColumn<int>("page");
        QTest::newRow("map format") << 0;
        QTest::newRow("style") << 1;
        QTest::newRow("mark") << 2;
        QTest::newRow("task") << 4;
    }
    void panelClickGivesKeysToTheMap()
    {
        QFETCH(int, page);
        MainWindow w;
        w.show();
        // A widget reports focus only while its window is active, so the focus checks below would
        // fail without this.
        QApplication::setActiveWindow(&w);
        QVERIFY(QTest::qWaitForWindowActive(&w));
        AppFrame::of(&w)->commands<DocumentCommands>()->newDrawing();
        QWidget* panel = w.sidePanelStack()->widget(page);
        QVERIFY(panel);
        // Takes the focus away from the map and waits until it is gone. Otherwise the last check
        // could pass without the click having done anything.
        w.rightDock()->setFocus();
        QTRY_VERIFY(!w.mdiView()->hasFocus());
        // The marks page reports a click through its own signal. The other pages are scroll areas
        // that act on the mouse release, so a release without a press is enough.
        if (auto* marks = qobject_cast<GroupMarkPage*>(panel)) {
            emit marks->markWidgetClicked();
        } else {
            auto* area = qobject_cast<ScrollArea*>(panel);
            QVERIFY(area);
            QTest::mouseRelease(area, Qt::LeftButton);
        }
        QTRY_VERIFY(w.mdiView()->hasFocus());
    }

    void panelOpenStateFollowsSettings_data()
    {
        // Bit 0x2 of the panel flags stands for the open side panel;
        // closeAndReopenDuringAnimationIsIgnored() checks that the same bit is written back.
        QTest::addColumn<uint>("flags");
        QTest::addColumn<bool>("open");
        QTest::newRow("open") << 0x2u << true;
        QTest::newRow("closed") << 0x0u << false;
    }
    void panelOpenStateFollowsSettings()
    {
        QFETCH(uint, flags);
        QFETCH(bool, open);
        JXConfig::instance().panelFlags = flags;
        MainWindow w;
        QCOMPARE(w.isSidePanelOpen(), open);
        // The open width scales with the screen and the cast drops the fraction: a scale of 1.25
        // gives 370, and 1.2 gives 355 from 355.2. A closed panel is held at width 0.
        QCOMPARE(w.rightDock()->maximumWidth(), open ? int(296 * UnitUtil::dpiScale96()) : 0);
        // Uses isHidden() because the window is not shown here: isVisible() would be false in both
        // rows, while isHidden() tells whether the stack itself was hidden.
        QCOMPARE(w.sidePanelStack()->isHidden(), !open);
    }

    void tabOfShownPageDoesNothing()
    {
        MainWindow w;
        MainIdeaView map;
        w.setActionStateView(&map.view);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.clickedDockButton(1);
        QCOMPARE(w.sidePanelStack()->currentIndex(), 1);
        // the style panel follows the selection: the new main idea is selected
        NewMapStyle* style = w.mapStyle();
        QCOMPARE(w.sidePanelPage(1), static_cast<QWidget*>(style));
        QCOMPARE(style->lastRefreshKind(), int(NewMapStyle::Topic));
        QVERIFY(style->topicSections()->isVisibleTo(style));
        QVERIFY(w.sidePanelTabs().at(1)->isChecked());
        QVERIFY(!w.sidePanelTabs().at(0)->isChecked());

        // a click on the tab of the shown page refreshes nothing
        map.view.selectObject(nullptr, false);
        w.clickedDockButton2(1);
        // The selection was emptied before the click, so a refresh would no longer report a topic.
        // The unchanged value shows that the click on the shown page's tab did not refresh.
        QCOMPARE(style->lastRefreshKind(), int(NewMapStyle::Topic));
        QCOMPARE(w.sidePanelStack()->currentIndex(), 1);

        w.clickedDockButton(3);
        QCOMPARE(w.sidePanelStack()->currentIndex(), 3);
        // The window also remembers the page chosen by the tab, apart from the stack's current
        // index.
        QCOMPARE(w.rememberedSidePage(), 3);
        // the clip-art page is built and shows the document's libraries
        auto* libraries = qobject_cast<LibrariesPage*>(w.sidePanelPage(3));
        QVERIFY(libraries && libraries->toolBox());
        QVERIFY(libraries->hintLabel()->isVisibleTo(libraries));
        for (int i = 0; i < 4; ++i)
            QCOMPARE(w.sidePanelTabs().at(i)->isChecked(), i == 3);
    }

    void closeAndReopenDuringAnimationIsIgnored()
    {
        MainWindow w;
        MainIdeaView map;
        w.setActionStateView(&map.view);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QVERIFY(w.isSidePanelOpen());

        // The argument is the wanted state: false closes the panel, true opens it. The open state
        // and the settings bit change at once, while the dock itself is hidden only when the
        // animation ends.
        w.closeDockWidget(false);
        QVERIFY(MainWindow::isDockAnimating());
        QVERIFY(!w.isSidePanelOpen());
        QCOMPARE(JXConfig::instance().panelFlags & 0x2u, 0u);
        // Three different ways to open the panel are tried during the animation. All must be
        // dropped and not queued: the panel stays closed, and the page stays at 0 although page 1
        // was asked for.
        w.closeDockWidget(true);
        w.setRWidgetShowOrHide();
        w.clickedNewSyleDockButton(1);
        QVERIFY(!w.isSidePanelOpen());
        QCOMPARE(w.sidePanelStack()->currentIndex(), 0);
        waitForAnimation();
        QVERIFY(w.rightDock()->isHidden());
        QCOMPARE(w.rightDock()->maximumWidth(), 0);

        // Once the animation is over the panel opens again.
        w.closeDockWidget(true);
        QVERIFY(w.isSidePanelOpen());
        QVERIFY(MainWindow::isDockAnimating());
        QCOMPARE(JXConfig::instance().panelFlags & 0x2u, 0x2u);
        waitForAnimation();
        QVERIFY(w.rightDock()->isVisible());
        // Polled, because the dock gets its final width from the window's layout and may reach it
        // a little after the animation.
        QTRY_COMPARE(w.rightDock()->width(), int(296 * UnitUtil::dpiScale96()));
        QVERIFY(w.sidePanelStack()->isVisible());
    }

    void toggleClosesOpenPanel()
    {
        MainWindow w;
        MainIdeaView map;
        w.setActionStateView(&map.view);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.setRWidgetShowOrHide();
        QVERIFY(!w.isSidePanelOpen());
        // Needed before the second toggle, which would be ignored while the dock still moves.
        waitForAnimation();
        // The document tab strip keeps room for the panel's button while it is closed.
        QCOMPARE(w.tabStrip()->rightReserve(), 163);
        w.setRWidgetShowOrHide();
        QVERIFY(w.isSidePanelOpen());
        waitForAnimation();
        QVERIFY(w.rightDock()->isVisible());
        // The reserve shrinks from 163 to 43, so the tabs gain 120 once the panel is open again.
        QCOMPARE(w.tabStrip()->rightReserve(), 43);
    }

    void selectionSwitchesPages_data()
    {
        // Pages 0 and 1 form a pair that follows the selection: with a topic selected page 0 gives
        // way to 1, with nothing selected page 1 gives way to 0. Pages 2 and 3 stay whatever is
        // selected.
        QTest::addColumn<int>("shown");
        QTest::addColumn<bool>("selected");
        QTest::addColumn<int>("expected");
        QTest::newRow("page format, topic selected") << 0 << true << 1;
        QTest::newRow("style, nothing selected") << 1 << false << 0;
        QTest::newRow("clip art, topic selected") << 3 << true << 3;
        QTest::newRow("marks, nothing selected") << 2 << false << 2;
    }
    void selectionSwitchesPages()
    {
        QFETCH(int, shown);
        QFETCH(bool, selected);
        QFETCH(int, expected);
        MainWindow w;
        MainIdeaView map;
        w.setActionStateView(&map.view);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.clickedDockButton(shown);
        // Confirms the starting page. The new main idea is selected at this point, and a click on
        // tab 0 must still show page 0; only the update below may switch it.
        QCOMPARE(w.sidePanelStack()->currentIndex(), shown);
        map.view.selectObject(selected ? map.root : nullptr, false);
        w.updateSidePanel(0);
        QCOMPARE(w.sidePanelStack()->currentIndex(), expected);
    }

    void singlePageModeIgnoresTabs()
    {
        MainWindow w;
        MainIdeaView map;
        w.setActionStateView(&map.view);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // The second argument asks for single-page mode: the tab row disappears, and clicks that
        // would change the page are ignored until the mode is left.
        w.showSidePanelPage(4, true);
        QCOMPARE(w.sidePanelStack()->currentIndex(), 4);
        QVERIFY(w.findChild<QFrame*>("sideTabRow")->isHidden());
        // The task page built its contents and loaded the (empty) selection.
        auto* task = qobject_cast<TaskinFmtWidget*>(w.sidePanelPage(4));
        QVERIFY(task && task->isBuilt());
        QVERIFY(!task->generalWidget()->isEnabled());
        w.clickedDockButton2(1);
        QCOMPARE(w.sidePanelStack()->currentIndex(), 4);

        // The task page's own close button leaves the single page.
        w.updateActionStates(0x1);
        QToolButton* close = nullptr;
        for (QToolButton* b : task->findChildren<QToolButton*>())
            if (b->toolTip() == QStringLiteral("Close"))
                close = b;
        QVERIFY(close);
        close->click();
        waitForAnimation();
        // Leaving the single page shows the style page and not page 0, which fits the selected
        // main idea.
        QCOMPARE(w.sidePanelStack()->currentIndex(), 1);
        QVERIFY(!w.findChild<QFrame*>("sideTabRow")->isHidden());

        w.showSidePanelPage(4, true);
        // Without the second argument the same call leaves single-page mode: the tab row returns,
        // and the tab click that follows works again.
        w.showSidePanelPage(2);
        QCOMPARE(w.sidePanelStack()->currentIndex(), 2);
        QVERIFY(!w.findChild<QFrame*>("sideTabRow")->isHidden());
        w.clickedDockButton2(1);
        QCOMPARE(w.sidePanelStack()->currentIndex(), 1);
    }

    void pageWithoutSlidesClosesSlidePreviews()
    {
        MainWindow w;
        MainIdeaView map;
        w.setActionStateView(&map.view);
        QAction* slideAction = ribbonAction(&w, QStringLiteral("Slide Preview"));
        QVERIFY(slideAction);
        slideAction->setChecked(true);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.slidePreviewRefresh();
        QCOMPARE(w.previewStack()->currentIndex(), 1);
        // The dock starts with a maximum width of 0, so showing it alone would leave nothing to
        // see. The fixed width replaces that limit without running the opening animation.
        w.previewDock()->setFixedWidth(200);
        w.previewDock()->show();
        QVERIFY(w.isSlidePreviewShown());

        // The map has no slides, so the refresh has to close the slide previews. The ribbon action
        // is unchecked at once; the dock is hidden only after the animation.
        w.refreshPreviewDock(0);
        QVERIFY(!slideAction->isChecked());
        waitForAnimation();
        QVERIFY(!w.isSlidePreviewShown());
        QVERIFY(w.previewDock()->isHidden());
    }

    void actionStatesEnableDockWithDocument()
    {
        MainWindow w;
        MainIdeaView map;
        w.setActionStateView(&map.view);
        w.updateActionStates(0x1);
        QVERIFY(w.rightDock()->isEnabled());
        QVERIFY(w.sidePanelPage(4)->isEnabled());
        // Puts the view in the state of having no document without closing the real one. The
        // pointer is set back at the end, because the destructor of the map removes that document
        // through the view.
        map.view.m_document = nullptr;
        w.updateActionStates(0x1);
        QVERIFY(!w.rightDock()->isEnabled());
        map.view.m_document = map.doc;
    }

    // After the last map closes the panels show nothing of it: no thumbnail,
    // theme, background or watermark, and the task page gives way to the tabs.
    void lastMapClosedLeavesNothingShown()
    {
        const auto main = makeMainWindow();
        // The helper returns the window through a base pointer; the cast relies on it having built
        // a MainWindow.
        auto& w = static_cast<MainWindow&>(*main);
        AppFrame& frame = *AppFrame::of(main.get());
        w.resize(1400, 900);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        DocumentCommands& documents = *frame.commands<DocumentCommands>();
        documents.newMapDocument();
        JXDocument* doc = frame.mdiView()->document();
        QVERIFY(doc);
        frame.get<WindowDocks>()->closeSlideDockWidget(true);
        waitForAnimation();
        PagePreview* strip = frame.pagePreview();
        QVERIFY(strip);
        // Thumbnails are drawn after the page is listed, so the test waits for both an entry and
        // an empty drawing queue before looking at the picture.
        QTRY_VERIFY_WITH_TIMEOUT(!strip->items().isEmpty() && !strip->drawPending(), 10000);
        QVERIFY(!strip->items().first()->thumbnail.isNull());

        w.showSidePanelPage(0);
        auto* pageStyle = qobject_cast<NewCanvasPage*>(w.sidePanelPage(0));
        QVERIFY(pageStyle);
        // Gives the page a fill and a watermark, so that there is something to clear later. The
        // checks that follow make sure the controls really show it; otherwise the empty state
        // after closing would prove nothing.
        pageStyle->solidFillButton()->click();
        pageStyle->watermarkBox()->click();
        pageStyle->updateFromPage();
        QVERIFY(pageStyle->solidFillButton()->isChecked());
        QVERIFY(pageStyle->watermarkBox()->isChecked());
        QVERIFY(!pageStyle->themeButton()->picture().isNull());
        QVERIFY(!pageStyle->watermarkButton()->picture().isNull());
        // Closes the map from single-page mode on purpose: the task page has nothing to show
        // without a map, so the panel must return to page 0.
        w.showSidePanelPage(4, true);
        QCOMPARE(w.sidePanelStack()->currentIndex(), 4);

        // The clicks above changed the map. With the mark removed there is nothing to save, and
        // this test has no responder to answer a question about it.
        doc->setModified(false);
        QVERIFY(documents.closeDocument(doc));
        QVERIFY(!frame.mdiView()->document());
        QVERIFY(strip->items().isEmpty());
        QCOMPARE(w.sidePanelStack()->currentIndex(), 0);
        QVERIFY(pageStyle->themeButton()->picture().isNull());
        QVERIFY(pageStyle->themeColorButton()->picture().isNull());
        QVERIFY(pageStyle->themeFontButton()->labelText().isEmpty());
        QVERIFY(pageStyle->watermarkButton()->picture().isNull());
        QVERIFY(!pageStyle->watermarkBox()->isChecked());
        // The casts give the three buttons the one common type that a braced list in a loop needs.
        // With no map none of them may stay checked, not even the one clicked before.
        for (QAbstractButton* fill : {static_cast<QAbstractButton*>(pageStyle->noFillButton()),
                                      static_cast<QAbstractButton*>(pageStyle->solidFillButton()),
                                      static_cast<QAbstractButton*>(pageStyle->pictureFillButton())})
            QVERIFY(!fill->isChecked());

        // A new map shows its own page, not a bitmap kept from the closed one.
        documents.newMapDocument();
        QTRY_VERIFY_WITH_TIMEOUT(strip->items().size() == 1 && !strip->drawPending(), 10000);
        QVERIFY(!strip->items().first()->thumbnail.isNull());
        // Compares the page itself and not just the number of entries, since an entry left from
        // the closed map would also make one.
        QCOMPARE(strip->items().first()->page, frame.mdiView()->page());
    }

    // The dock's own close request only reports itself; a move reports entering.
    void dockNeverClosesItself()
    {
        QMainWindow host;
        auto* dock = new DockWidget(QStringLiteral("dock"), &host);
        host.addDockWidget(Qt::RightDockWidgetArea, dock);
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        QCOMPARE(dock->baseSize(), QSize(150, 300));
        QSignalSpy closed(dock, &DockWidget::closeDock);
        QSignalSpy entered(dock, &DockWidget::enterDock);
        // close() returns false when the widget refuses the close event. The dock only emits its
        // signal and stays visible, leaving it to the owner to hide it, which is what allows the
        // main window to animate the closing.
        QVERIFY(!dock->close());
        QCOMPARE(closed.count(), 1);
        QVERIFY(dock->isVisible());
        // Made floating first, because a docked widget is placed by the window's layout and would
        // not keep a new position.
        dock->setFloating(true);
        dock->move(dock->pos() + QPoint(40, 30));
        QTRY_VERIFY(entered.count() > 0);
    }
};

// Supplies main() with a QApplication, which the widgets here need. The moc file is included below
// it because the test class with Q_OBJECT is declared in a source file and not in a header.
QTEST_MAIN(TestAppDocks)
#include "test_app_docks.moc"
