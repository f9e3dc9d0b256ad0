/*
 * Feeds event codes straight into MdiView::onViewEvent and checks what they leave behind: scroll
 * position, content and preview flags, the document's modified state, Gantt rows, outline scripts,
 * preview refreshes and label text. Calling the handler directly separates its effect from that of
 * the edit that would normally raise the event. An event carries two integers whose meaning
 * depends on the code, such as a page point for scrolling or a marker for undo state. The handler
 * returns false when it turns an event away, but true for an unknown code. Its flags are static
 * and shared by all views, so they are reset around the tests.
 */
#include <QMainWindow>
#include <QScrollBar>
#include <QStackedWidget>
#include <QtTest>

#include "AppFrame.h"
#include "AppWindow.h"
#include "GanttCommands.h"
#include "GanttChartModel.h"
#include "GanttGraphicsView.h"
#include "JXMMShape.h"
#include "JXRelatConnector.h"
#include "JXTaskInfo.h"
#include "JXText.h"
#include "JXTool.h"
#include "DockWidget.h"
#include "canvas_fixture.h"
#include "CefOutlineView.h"
#include "OfficeStyle.h"
#include "OutlineCommands.h"
#include "OutlineWidget.h"
#include "PagePreview.h"

class TestCanvasEvents : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        // Configuration and flags are process-wide, so they are put back before each test and each
        // data row; a flag left set would make the next row's checks meaningless.
        JXConfig::instance().reset();
        JXDocument::s_config = &JXConfig::instance();
        MdiView::s_contentChanged = false;
        MdiView::s_pagePreviewStale = false;
        MdiView::s_suppressEvents = false;
    }
    // Called even when a check has failed and the test returned early. Without it, a test that
    // suppresses events could leave them suppressed for whatever runs after it.
    void cleanup()
    {
        MdiView::s_suppressEvents = false;
        MdiView::s_pagePreviewStale = false;
    }

    void centringOnAPoint_data()
    {
        // A row value must have exactly the type of its column, which is why the event codes are
        // cast to int.
        QTest::addColumn<int>("code");
        QTest::addColumn<double>("dx");
        QTest::addColumn<double>("dy");
        QTest::addColumn<bool>("noPosition");
        QTest::addColumn<bool>("suspended");
        QTest::addColumn<bool>("scrolls");
        QTest::newRow("scene size far") << int(JXViewEvent::SceneSizeChanged) << 150.0 << 90.0 << false << false << true;
        // A zero offset still isn't an exact match: rounding the centre to whole units can move
        // the target by up to 0.5 on each axis. That stays well below the 1.8 threshold, so the
        // view must keep still.
        QTest::newRow("scene size closer than 1.8") << int(JXViewEvent::SceneSizeChanged) << 0.0 << 0.0 << false << false << false;
        // For a scene size change, a missing position means no scrolling. A scroll request without
        // one behaves differently and goes back to the page's stored place, as
        // centringWithoutPositionRestoresStoredScroll shows.
        QTest::newRow("scene size no position") << int(JXViewEvent::SceneSizeChanged) << 150.0 << 90.0 << true << false << false;
        QTest::newRow("scene size while suspended") << int(JXViewEvent::SceneSizeChanged) << 150.0 << 90.0 << false << true << false;
        QTest::newRow("scroll far") << int(JXViewEvent::ScrollRequest) << -120.0 << 60.0 << false << false << true;
        QTest::newRow("scroll closer than 1.8") << int(JXViewEvent::ScrollRequest) << 0.0 << 0.0 << false << false << false;
        QTest::newRow("scroll just beyond 1.8") << int(JXViewEvent::ScrollRequest) << 2.0 << 1.0 << false << false << true;
    }
    void centringOnAPoint()
    {
        QFETCH(int, code);
        QFETCH(double, dx);
        QFETCH(double, dy);
        QFETCH(bool, noPosition);
        QFETCH(bool, suspended);
        QFETCH(bool, scrolls);
        CanvasFixture f;
        f.window.resize(1000, 700);
        f.window.show();
        // The viewport must have its real size before scroll ranges and centre points are worked
        // out from it.
        QVERIFY(QTest::qWaitForWindowExposed(&f.window));
        f.page()->setPageRect(QRectF(-2000, -1500, 4000, 3000));
        // The scene is sized first, as the scroll bar ranges depend on it; then the stored scroll
        // is applied. From here on the view and the page's scrollRatio() describe the same place,
        // which the comparisons below rely on.
        f.view.fitSceneToIdealSize();
        f.view.restorePageScroll();
        const QPointF ratio = f.page()->scrollRatio();
        // Turns the stored ratio into the page point at the centre of the view, so that dx and dy
        // are distances from what is shown now. With -120 and 60 the target lies 120 units to the
        // left and 60 down.
        const QPointF centre = f.view.ratioToPagePoint(ratio.x(), ratio.y());
        const QPoint bars(f.view.horizontalScrollBar()->value(), f.view.verticalScrollBar()->value());
        // Whole page units, as the model reports them.
        const QPointF target = QPointF(qRound(centre.x()), qRound(centre.y())) + QPointF(dx, dy);
        f.view.m_updatesSuspended = suspended;
        // The event counts as handled even where nothing scrolls, so true is expected in all rows,
        // the suspended one included.
        QVERIFY(f.view.onViewEvent(code, noPosition ? JXView::NOPOS : qRound(target.x()),
                                   noPosition ? JXView::NOPOS : qRound(target.y())));
        // Lifted at once, so that the checks and the view's destruction run in the normal state.
        f.view.m_updatesSuspended = false;
        const QPoint after(f.view.horizontalScrollBar()->value(), f.view.verticalScrollBar()->value());
        QCOMPARE(after != bars, scrolls);
        if (scrolls) {
            const QPointF r = f.page()->scrollRatio();
            const QPointF shown = f.view.ratioToPagePoint(r.x(), r.y());
            // Scroll bars move in whole pixels, so the centre can't be hit exactly; up to 2 units,
            // both axes added, are allowed.
            QVERIFY2((shown - QPointF(qRound(target.x()), qRound(target.y()))).manhattanLength() < 2.0,
                     qPrintable(QStringLiteral("%1,%2").arg(shown.x()).arg(shown.y())));
        } else {
            // A view that stayed put must not have written a new ratio to the page either.
            QCOMPARE(f.page()->scrollRatio(), ratio);
        }
    }

    void centringWithoutPositionRestoresStoredScroll()
    {
        CanvasFixture f;
        f.window.resize(1000, 700);
        f.window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f.window));
        f.page()->setPageRect(QRectF(-2000, -1500, 4000, 3000));
        f.view.fitSceneToIdealSize();
        f.view.restorePageScroll();
        const QPoint bars(f.view.horizontalScrollBar()->value(), f.view.verticalScrollBar()->value());
        // The page remembers another place than the one shown.
        f.page()->setScrollRatioValue(QPointF(0.3, 0.7));
        // The 40 is a usable y, yet the missing x alone is enough for the event to count as having
        // no position.
        QVERIFY(f.view.onViewEvent(JXViewEvent::ScrollRequest, JXView::NOPOS, 40));
        const QPoint after(f.view.horizontalScrollBar()->value(), f.view.verticalScrollBar()->value());
        QVERIFY(after != bars);
        const QRectF sr = f.view.scene()->sceneRect();
        // Reads the place from the viewport's middle instead of from the page, since the page's
        // ratio was set by hand and would agree even if nothing had moved.
        const QPointF c = f.view.mapToScene(QPoint(qRound(f.view.viewport()->width() * 0.5),
                                                   qRound(f.view.viewport()->height() * 0.5)));
        // The centre is divided by the scene's size without subtracting its left edge, so this is
        // a true fraction only for a scene rect that starts at 0. The 0.01 allows for whole-pixel
        // scrolling.
        QVERIFY(qAbs(c.x() / sr.width() - 0.3) < 0.01);
        QVERIFY(qAbs(c.y() / sr.height() - 0.7) < 0.01);
    }

    void ignoredWithoutToolWindowOrAfterCrash_data()
    {
        QTest::addColumn<QString>("missing");
        QTest::newRow("no tool") << "tool";
        QTest::newRow("no main window") << "window";
        QTest::newRow("events suppressed") << "suppressed";
    }
    void ignoredWithoutToolWindowOrAfterCrash()
    {
        QFETCH(QString, missing);
        CanvasFixture f;
        QGraphicsScene scene;
        // Built with no main window. It borrows the fixture's tool, document and page, so the
        // window is the one thing it lacks and nothing else can explain a refusal.
        MdiView orphan(&scene, nullptr);
        MdiView* view = &f.view;
        if (missing == "tool")
            view->m_tool = nullptr;
        else if (missing == "window") {
            orphan.m_tool = f.view.m_tool;   // everything but the main window
            orphan.m_document = f.doc;
            orphan.m_page = f.page();
            view = &orphan;
        }
        else
            MdiView::s_suppressEvents = true;
        const bool modified = f.doc->isModified();
        MdiView::s_contentChanged = false;
        // ModifiedWithoutUndo would normally set the content flag and mark the document modified.
        // Being turned away therefore shows twice: in the false result and in both states staying
        // as they were.
        QVERIFY(!view->onViewEvent(JXViewEvent::ModifiedWithoutUndo, JXView::NOPOS, JXView::NOPOS));
        // Probe has no effect on the flags even when accepted, so its return value alone tells
        // whether the view is ready for events.
        QVERIFY(!view->onViewEvent(JXViewEvent::Probe, 0, 0));
        QVERIFY(!MdiView::s_contentChanged);
        QCOMPARE(f.doc->isModified(), modified);
        // The borrowed pointers are taken back before orphan is destroyed, which happens ahead of
        // the fixture that lent them.
        orphan.m_tool = nullptr;
        orphan.m_document = nullptr;
        orphan.m_page = nullptr;
    }

    void flagsPerCode_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("second");
        QTest::addColumn<bool>("contentChanged");
        QTest::addColumn<bool>("previewStale");
        QTest::newRow("selection") << int(JXViewEvent::SelectionChanged) << JXView::NOPOS << false << false;
        // The two flags are separate. An edit such as this sets both, PreviewStale sets the
        // preview flag alone, and a selection or an unknown code sets neither.
        QTest::newRow("format") << int(JXViewEvent::FormatChanged) << JXView::NOPOS << true << true;
        QTest::newRow("added") << int(JXViewEvent::ObjectsAdded) << JXView::NOPOS << true << true;
        QTest::newRow("marks") << int(JXViewEvent::MarksChanged) << JXView::NOPOS << true << true;
        QTest::newRow("page format") << int(JXViewEvent::PageFormatChanged) << JXView::NOPOS << true << true;
        QTest::newRow("preview stale") << int(JXViewEvent::PreviewStale) << JXView::NOPOS << false << true;
        QTest::newRow("theme") << int(JXViewEvent::ThemeApplied) << JXView::NOPOS << true << true;
        QTest::newRow("undo state") << int(JXViewEvent::UndoStateChanged) << 0 << true << true;
        // A second value of 1 says the undo state changed without a content change: the content
        // flag stays clear, but the preview still becomes stale. With 0, as in the row above, both
        // are set.
        QTest::newRow("undo state, no content change") << int(JXViewEvent::UndoStateChanged) << 1 << false << true;
        QTest::newRow("modified without undo") << int(JXViewEvent::ModifiedWithoutUndo) << JXView::NOPOS << true << true;
        QTest::newRow("probe") << int(JXViewEvent::Probe) << JXView::NOPOS << false << false;
        QTest::newRow("unknown") << 99 << JXView::NOPOS << false << false;
    }
    void flagsPerCode()
    {
        QFETCH(int, code);
        QFETCH(int, second);
        QFETCH(bool, contentChanged);
        QFETCH(bool, previewStale);
        CanvasFixture f;
        // Building the fixture may itself raise events, so both flags are cleared again right
        // before the one under test.
        MdiView::s_contentChanged = false;
        MdiView::s_pagePreviewStale = false;
        QVERIFY(f.view.onViewEvent(code, 0, second));
        QCOMPARE(MdiView::s_contentChanged, contentChanged);
        QCOMPARE(MdiView::s_pagePreviewStale, previewStale);
    }

    void ganttFollowsTheEventTable_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<bool>("rebuilds");
        QTest::newRow("selection") << int(JXViewEvent::SelectionChanged) << false;
        QTest::newRow("added") << int(JXViewEvent::ObjectsAdded) << true;
        QTest::newRow("removed") << int(JXViewEvent::ObjectsRemoved) << true;
        QTest::newRow("changed") << int(JXViewEvent::ContentChanged) << true;
        QTest::newRow("marks") << int(JXViewEvent::MarksChanged) << true;
        QTest::newRow("page switch") << int(JXViewEvent::PagesChanged) << true;
        QTest::newRow("relayout") << int(JXViewEvent::TasksChanged) << true;
        // The rows expecting false matter as much as the others: these changes leave the tasks
        // alone, so the chart must not be rebuilt for them.
        QTest::newRow("mark groups") << int(JXViewEvent::MarkGroupsChanged) << false;
        QTest::newRow("tags") << int(JXViewEvent::TagsChanged) << false;
        QTest::newRow("theme") << int(JXViewEvent::ThemeApplied) << false;
        QTest::newRow("text replaced") << int(JXViewEvent::TextReplaced) << true;
        QTest::newRow("pictures") << int(JXViewEvent::PicturesChanged) << false;
        QTest::newRow("page format") << int(JXViewEvent::PageFormatChanged) << false;
        QTest::newRow("unknown") << 99 << false;
    }
    // The window's own Gantt chart: edits rebuild its rows (a task added
    // behind its back appears), a selection only moves the current row.
    void ganttFollowsTheEventTable()
    {
        QFETCH(int, code);
        QFETCH(bool, rebuilds);
        TestConfigDir config;
        // The Gantt chart belongs to the full application window, so this test builds one instead
        // of using the canvas fixture. Its settings come from a TestConfigDir declared first,
        // which therefore also outlives the window.
        const auto mainWindow = makeMainWindow();
        AppFrame& frame = *AppFrame::of(mainWindow.get());
        MdiView& view = *frame.mdiView();
        JXDocument* doc = view.newDocument(QString());
        JXMMShape* root = view.page()->centerTopic(true);
        QVERIFY(root);
        JXMMShape* sub = root->addSubTopic(nullptr, false, false);
        JXTaskInfo task;
        task.isTask = true;
        task.start = uint(QDateTime(QDate(2026, 3, 2), QTime(0, 0)).toSecsSinceEpoch());
        // Start and finish are in seconds, so 86400 makes the task one day long.
        task.finish = task.start + 86400;
        root->setTaskInfo(task);
        frame.commands<GanttCommands>()->createGanttChart();
        QVERIFY(frame.commands<GanttCommands>()->isGanttShown());
        GanttChartModel* model = frame.commands<GanttCommands>()->ganttGraphicsView()->model();
        QCOMPARE(model->rows().size(), 1);
        // Set on the topic directly, after the chart was built. The model still holds one row, and
        // the second can appear only if the event makes it read the topics again.
        sub->setTaskInfo(task);
        view.selectObject(sub, false);
        QVERIFY(view.onViewEvent(code, 0, 0));
        // ObjectsAdded, for example, must give 2 rows, for root and sub; TagsChanged must leave
        // the 1 from before.
        QCOMPARE(model->rows().size(), rebuilds ? 2 : 1);
        // The current row has to leave root, since sub is selected now. Sub has no row of its own
        // yet, because a selection doesn't rebuild the chart.
        if (code == JXViewEvent::SelectionChanged)
            QVERIFY(!model->rowByTopicId(root->id())->highlighted);
        doc->setModified(false, false);
        view.removeDocument(doc);
    }

    void pageSwitchTellsTheShownOutline()
    {
        CanvasFixture f;
        f.window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f.window));
        f.frame.commands<OutlineCommands>()->turnToOutline();
        QVERIFY(f.frame.commands<OutlineCommands>()->outlineWidget());
        CefOutlineView* outline = f.frame.commands<OutlineCommands>()->outlineWidget()->outlineView();
        QVERIFY(outline);
        // Without this the outline would still count as waiting for its first load, and no page is
        // really loaded here to report that.
        outline->cefSetNotFirstOutline(); // as the loaded page does
        QVERIFY(f.view.onViewEvent(JXViewEvent::PagesChanged, 0, 0));
        QVERIFY(outline->lastTreeScript().startsWith(QStringLiteral("DataManager.updateDataByPC(`")));
        // The last argument of the script names the cause of the update, so this ending tells a
        // page switch from other updates.
        QVERIFY(outline->lastTreeScript().endsWith(QStringLiteral(", `eET_Page_Changed`)")));
        f.frame.commands<OutlineCommands>()->changeMapMode();
        QVERIFY(!Qtitan::OfficeStyle::s_isOutlineMode);
        // With the map shown again, the outline must not be sent anything. The script recorded
        // last is therefore still the one from the page switch, not one for "undoSlot".
        f.frame.commands<OutlineCommands>()->updateOutlineView(QStringLiteral("undoSlot"));
        QVERIFY(outline->lastTreeScript().endsWith(QStringLiteral(", `eET_Page_Changed`)")));
    }

    void marksDocumentModified_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<bool>("modified");
        QTest::newRow("marks changed") << int(JXViewEvent::MarksChanged) << true;
        QTest::newRow("modified without undo") << int(JXViewEvent::ModifiedWithoutUndo) << true;
        // A format change sets the content flag, as flagsPerCode checks, but doesn't mark the
        // document modified by itself.
        QTest::newRow("format") << int(JXViewEvent::FormatChanged) << false;
    }
    void marksDocumentModified()
    {
        QFETCH(int, code);
        QFETCH(bool, modified);
        CanvasFixture f;
        f.doc->setModified(false, false);
        f.view.onViewEvent(code, JXView::NOPOS, JXView::NOPOS);
        QCOMPARE(f.doc->isModified(), modified);
    }

    void tailRefreshesVisibleStalePreview_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<bool>("stale");
        QTest::addColumn<bool>("visible");
        QTest::addColumn<int>("refreshes");
        // The tail is the common last part of the event handling. Code 40 stands for the codes
        // above 34, which reach it with no flag of their own set, so the result depends on the
        // stale flag and the panel alone.
        QTest::newRow("above 34, stale") << 40 << true << true << 1;
        QTest::newRow("above 34, fresh") << 40 << false << true << 0;
        QTest::newRow("above 34, panel hidden") << 40 << true << false << 0;
        QTest::newRow("probe skips the tail") << int(JXViewEvent::Probe) << true << true << 0;
        // The flag starts clear here and is set by the event itself, so the tail has to look at it
        // after the event's own handling.
        QTest::newRow("stale set by the event") << int(JXViewEvent::PreviewStale) << false << true << 1;
    }
    void tailRefreshesVisibleStalePreview()
    {
        QFETCH(int, code);
        QFETCH(bool, stale);
        QFETCH(bool, visible);
        QFETCH(int, refreshes);
        CanvasFixture f;
        f.window.show();
        QApplication::setActiveWindow(&f.window);
        PagePreview* panel = f.frame.pagePreview();
        QCOMPARE(qobject_cast<QStackedWidget*>(f.frame.previewDock()->widget())->widget(0), panel);
        // The preview shares its dock with other pages of a stack, so it must be the current page
        // as well as in a visible dock to count as shown.
        qobject_cast<QStackedWidget*>(f.frame.previewDock()->widget())->setCurrentIndex(0);
        f.frame.previewDock()->setVisible(visible);
        panel->rebuildPageItems();
        // The first pictures are drawn in the background.
        QTRY_VERIFY(!panel->drawPending());
        const int renders = panel->renderCount();
        // Set only now, because drawing the active page clears the flag and would undo it.
        MdiView::s_pagePreviewStale = stale;
        const bool modified = f.doc->isModified();
        QVERIFY(f.view.onViewEvent(code, JXView::NOPOS, JXView::NOPOS));
        // The event merely asks for a refresh; the drawing follows later. So the request is
        // checked at once, and the render count is waited for further down.
        QCOMPARE(panel->refreshPending(), refreshes == 1);
        QCOMPARE(f.doc->isModified(), modified);
        if (!refreshes) {
            QCOMPARE(panel->renderCount(), renders);
            return;
        }
        // The active page is drawn once the edits pause; that clears the flag
        // and later events ask for nothing more.
        QTRY_COMPARE(panel->renderCount(), renders + 1);
        QVERIFY(!MdiView::s_pagePreviewStale);
        // The same code that asked for a refresh before must not do so again, as the flag is now
        // clear.
        f.view.onViewEvent(40, 0, 0);
        QVERIFY(!panel->refreshPending());
    }

    void emptiedRelationshipLabelGetsPlaceholder()
    {
        CanvasFixture f;
        JXTool::s_localString.resize(21);
        // The placeholder is taken from entry 7 of the shared string table, which must be long
        // enough before the entry is written.
        JXTool::s_localString[7] = QStringLiteral("Label");
        JXMMShape* main = f.page()->centerTopic();
        QVERIFY(main);
        f.view.selectObject(main, false);
        JXMMShape* sub = f.view.insertSubTopic();
        QVERIFY(sub);
        // Main is selected again, since insertRelationship is given only the other end of the
        // connection.
        f.view.selectObject(main, false);
        QVERIFY(f.view.insertRelationship(false, sub));
        JXRelatConnector* rel = f.page()->relationships().value(0);
        QVERIFY(rel && rel->text());
        rel->text()->setPlainText(QString());
        // Stands in for opening the editor: EditingStarted finds the label being edited through
        // this member.
        f.view.m_editText = rel->text();
        QVERIFY(f.view.onViewEvent(JXViewEvent::EditingStarted, JXView::NOPOS, JXView::NOPOS));
        // By the time editing finishes the member is already null, so the view can't find the
        // label through it and depends on what it noted at the start.
        f.view.m_editText = nullptr;
        // The 0 says that the text wasn't changed by this editing, yet an empty label must still
        // be filled in.
        QVERIFY(f.view.onViewEvent(JXViewEvent::EditingFinished, 0, JXView::NOPOS));
        QCOMPARE(rel->text()->plainText(), QStringLiteral("Label"));
    }

    void endOfEditingRaisesTextReplacedAndModifies()
    {
        CanvasFixture f;
        f.doc->setModified(false, false);
        MdiView::s_contentChanged = false;
        // The 1 reports a changed text. No label is being edited here, so the handler must also
        // cope with an end that had no start.
        QVERIFY(f.view.onViewEvent(JXViewEvent::EditingFinished, 1, JXView::NOPOS));
        // Event 24 on the view itself sets the flags; a changed text marks the document.
        QVERIFY(MdiView::s_contentChanged);
        QVERIFY(f.doc->isModified());
    }
};

QTEST_MAIN(TestCanvasEvents)
#include "test_canvas_events.moc"
