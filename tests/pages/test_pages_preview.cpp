// The page thumbnail strip: cell sizes, widths, switching and refreshes.
#include <QtTest>

#include <QScrollBar>
#include <QTemporaryDir>
#include <QStackedWidget>

#include "ImportCommands.h"
#include "CustomRClickMenu.h"
#include "DockWidget.h"
#include "DocumentCommands.h"
#include "JXMMShape.h"
#include "PageOps.h"
#include "PagePreview.h"
#include "ImageInk.h"
#include "JXColor.h"
#include "UnitUtil.h"
#include "MainWindow.h"
#include "pages_fixture.h"
#include "WindowDocks.h"

namespace {

// The window's own members the tests drive (its preview dock, documents and imports).
MainWindow& mainWindow(PagesFixture& f)
{
    // A plain downcast without a run-time check: it holds only as long as the window inside
    // PagesFixture really is a MainWindow.
    return static_cast<MainWindow&>(f.window);
}

// Opens the page list of the left dock and waits for its animation and its
// first thumbnails.
PagePreview* openStrip(PagesFixture& f)
{
    f.frame.get<WindowDocks>()->closeSlideDockWidget(true);
    // qWaitFor runs the event loop while it waits, so the animation can advance. The thumbnails
    // are awaited only after it, and the tests then start from a strip with no drawing
    // outstanding.
    QTest::qWaitFor([]() { return !MainWindow::isDockAnimating(); }, 5000);
    PagePreview* strip = f.frame.pagePreview();
    QTest::qWaitFor([strip]() { return !strip->drawPending(); }, 10000);
    return strip;
}

// Topics of the map's main idea (its own sub-topics).
void addTopics(MdiView& view, int count)
{
    // The centre topic is selected again before each insert, so the new topics become siblings
    // under it, whatever the previous insert left selected. With count 3 the main idea gains three
    // children, not a chain of three.
    for (int i = 0; i < count; ++i) {
        view.selectObject(static_cast<JXOpeObject*>(view.page()->centerTopic(false)), false);
        QVERIFY(view.insertSubTopic());
    }
}

// The page drawn at once, as the strip shows it.
QImage pictureOf(JXPage* page, const QSize& size)
{
    // Only the margin of this geometry is used. The picture's size comes from the caller, which
    // passes the size of the thumbnail it will compare with.
    const PagePreview::CellGeometry g =
        PagePreview::cellGeometry(page->getOutline2(79).size(), UnitUtil::dpiScale96(), UnitUtil::dpiScale());
    // RGB32 carries no alpha. The thumbnails are converted to the same format, so the colours of
    // both pictures are compared like for like.
    return PagePreview::pagePicture(page, size, g.margin).convertToFormat(QImage::Format_RGB32);
}

// Compares a strip thumbnail with a picture drawn directly, allowing small differences in colour.
// It works in three stages: equal sizes, enough ink to be worth comparing, and few pixels that
// differ clearly.
void expectSamePicture(const QImage& shown, const QImage& direct)
{
    // On a mismatch QCOMPARE returns from this helper, so the loops below can read both pictures
    // at the same coordinates without leaving the smaller one.
    QCOMPARE(shown.size(), direct.size());
    // Glyph edges may round apart between threads; the rest is the same.
    int inked = 0, apart = 0;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x) {
            const QColor a = shown.pixelColor(x, y), b = direct.pixelColor(x, y);
            // Anything but pure white in the shown picture counts as ink, so a page with a
            // coloured background is inked nearly everywhere.
            inked += a != QColor(Qt::white);
            // The three channel differences are added up before the test: 30 + 30 + 30 = 90 is
            // tolerated, 40 + 30 + 30 = 100 counts as apart.
            apart += qAbs(a.red() - b.red()) + qAbs(a.green() - b.green()) + qAbs(a.blue() - b.blue()) > 96;
        }
    // More than a twentieth of the pixels must be inked, otherwise two blank pictures would agree
    // and pass. A 210 x 105 thumbnail has 22050 pixels and needs over 1102 inked ones.
    QVERIFY(inked > shown.width() * shown.height() / 20);
    // The limit is a fiftieth of the ink, not of the area, so a sparse map gets no extra slack.
    // With 2000 inked pixels the limit is 40, and at most 39 may differ.
    QVERIFY2(apart < inked / 50, qPrintable(QStringLiteral("%1 of %2 pixels apart").arg(apart).arg(inked)));
}

} // namespace

// QtTest runs the private slots as tests; a slot ending in _data supplies the rows for the test of
// the same name. Most tests build a PagesFixture, open the strip with openStrip, act on it and
// then poll, because thumbnails are drawn asynchronously.
class TestPagesPreview : public QObject
{
    Q_OBJECT

private slots:
    // Registered before the tests run, because QSignalSpy has to store the JXPage* argument of
    // thumbnailDrawn and the tests read it back with value<JXPage*>().
    void initTestCase() { qRegisterMetaType<JXPage*>(); }
    // Runs before each test and each data row. The configuration and the stale flag are static, so
    // without this reset they would carry over from one row into the next.
    void init()
    {
        JXConfig::instance().reset();
        JXDocument::s_config = &JXConfig::instance();
        MdiView::s_pagePreviewStale = false;
    }

    void cellGeometry_data()
    {
        QTest::addColumn<QSizeF>("bounds");
        QTest::addColumn<double>("t");
        QTest::addColumn<double>("width");
        QTest::addColumn<double>("height");
        QTest::addColumn<int>("cell");
        // The thumbnail is 210 wide and keeps the page's proportions: 210 * 400 / 800 = 105. The
        // content is at least 160 high, and 10 more make the cell 170.
        QTest::newRow("landscape") << QSizeF(800, 400) << 1.0 << 210.0 << 105.0 << 170;
        // The same page with the lengths multiplied by 1.5: width 315, height 157.5. The minimum
        // content height grows to 240, which still wins, and 240 + 15 gives 255.
        QTest::newRow("landscape, high scale") << QSizeF(800, 400) << 1.5 << 315.0 << 157.5 << 255;
        QTest::newRow("square") << QSizeF(500, 500) << 1.0 << 210.0 << 210.0 << 220;
        // In proportion the height would be 210 * 900 / 300 = 630; it is capped at 320, so the
        // cell is 330.
        QTest::newRow("tall page capped") << QSizeF(300, 900) << 1.0 << 210.0 << 320.0 << 330;
        // The thumbnail itself stays 21 high. Only the cell around it is held at the minimum, 160
        // + 10.
        QTest::newRow("flat page keeps the minimum cell") << QSizeF(1000, 100) << 1.0 << 210.0 << 21.0 << 170;
    }
    void cellGeometry()
    {
        QFETCH(QSizeF, bounds);
        QFETCH(double, t);
        QFETCH(double, width);
        QFETCH(double, height);
        QFETCH(int, cell);
        // One factor is passed for both scale arguments, so these rows say nothing about how the
        // two differ in effect.
        const PagePreview::CellGeometry g = PagePreview::cellGeometry(bounds, t, t);
        QCOMPARE(g.thumbWidth, width);
        QCOMPARE(g.thumbHeight, height);
        QCOMPARE(g.contentHeight, qMax(160 * t, height));
        QCOMPARE(g.cellHeight, cell);
        // The sum is truncated to whole pixels; at scale 1.5 it is 15 + 315 = 330.
        QCOMPARE(g.cellWidth, int(10 * t + width));
        QVERIFY(g.margin >= 0);
    }

    void widths_data()
    {
        QTest::addColumn<bool>("scrollBar");
        QTest::addColumn<double>("s");
        QTest::addColumn<int>("strip");
        QTest::addColumn<int>("dock");
        QTest::newRow("no scroll bar") << false << 1.0 << 231 << 231;
        QTest::newRow("scroll bar") << true << 1.0 << 239 << 239;
        // Strip and dock agree at scale 1 but not here: 239 * 1.25 = 298.75, where the dock
        // expects 298 and the strip 300. One width can't stand in for the other.
        QTest::newRow("scroll bar, scale 1.25") << true << 1.25 << 300 << 298;
    }
    void widths()
    {
        QFETCH(bool, scrollBar);
        QFETCH(double, s);
        QFETCH(int, strip);
        QFETCH(int, dock);
        QCOMPARE(PagePreview::stripWidth(scrollBar, s), strip);
        QCOMPARE(PagePreview::dockWidth(scrollBar, s), dock);
    }

    void stripIsTheDocksFirstPage()
    {
        PagesFixture f(2);
        // The dock is made explicitly, as this test doesn't go through openStrip. Position 0 of
        // the stack is then the very widget the fixture hands out as its preview.
        mainWindow(f).createPreviewDock();
        QCOMPARE(mainWindow(f).previewStack()->widget(0), f.frame.pagePreview());
    }

    void scrollBarOnlyWhenCellsOverflow_data()
    {
        QTest::addColumn<int>("pages");
        QTest::addColumn<bool>("scrollBar");
        QTest::newRow("two pages fit") << 2 << false;
        QTest::newRow("twelve pages overflow") << 12 << true;
    }
    void scrollBarOnlyWhenCellsOverflow()
    {
        QFETCH(int, pages);
        QFETCH(bool, scrollBar);
        PagesFixture f(pages);
        PagePreview* strip = openStrip(f);
        QCOMPARE(strip->items().size(), pages);
        // Polled, since the layout may settle only after some events. The scroll bar's visibility
        // is checked after this has reached the expected value.
        QTRY_COMPARE(strip->needsScrollBar(), scrollBar);
        QCOMPARE(strip->scrollBar()->isVisible(), scrollBar);
        const double s = UnitUtil::dpiScale();
        // Strip and dock are each checked against their own formula, because the two may differ by
        // a few pixels at fractional scales.
        QTRY_COMPARE(strip->width(), PagePreview::stripWidth(scrollBar, s));
        QTRY_COMPARE(f.frame.previewDock()->width(), PagePreview::dockWidth(scrollBar, s));
    }

    // A switch from the tab bar marks the cell and scrolls to it; no bitmap is drawn.
    void switchFromTabBarDrawsNothing()
    {
        PagesFixture f(12);
        PagePreview* strip = openStrip(f);
        // Taken once openStrip has seen the first drawings finish, so any later increase would
        // come from the switch.
        const int renders = strip->renderCount();
        f.tabs()->changeActivePage(11);
        QCOMPARE(strip->currentIndex(), 11);
        QVERIFY(strip->items().at(11)->isSelected);
        QVERIFY(!strip->items().at(0)->isSelected);
        // The layout rectangle is in content coordinates, and adding scrollY turns it into widget
        // coordinates. For a cell from 1870 to 2039 in a strip 800 high, scrollY has to lie
        // between -1870 and -1239 to show the whole cell.
        const QRect cell = strip->items().at(11)->layoutRect;
        QVERIFY(strip->scrollY() + cell.top() >= 0);
        QVERIFY(strip->scrollY() + cell.bottom() <= strip->height());
        QCOMPARE(strip->renderCount(), renders);
    }

    void clickOnCellSwitches()
    {
        PagesFixture f(3);
        PagePreview* strip = openStrip(f);
        // The cell's layout position is used directly as a widget position, which is right only
        // while the strip isn't scrolled. Three cells keep the last one near the top.
        QTest::mouseClick(strip, Qt::LeftButton, Qt::NoModifier, strip->items().at(2)->layoutRect.center());
        QCOMPARE(f.doc->activeIndex(), 2);
        // Switching pages by a click is itself one undoable step, and the tab bar follows the
        // strip.
        QCOMPARE(f.undoCount(), 1);
        QCOMPARE(f.tabs()->currentIndex(), 2);
    }

    void doubleClicks_data()
    {
        QTest::addColumn<bool>("belowCells");
        QTest::newRow("below the last cell") << true;
        QTest::newRow("on a cell") << false;
    }
    void doubleClicks()
    {
        QFETCH(bool, belowCells);
        PagesFixture f(2);
        PagePreview* strip = openStrip(f);
        // The empty area is hit 20 pixels under the last cell, so there must be room below the
        // cells; that is why the test uses only two pages.
        const QPoint at = belowCells ? QPoint(50, strip->items().last()->layoutRect.bottom() + 20)
                                     : strip->items().first()->layoutRect.center();
        QTest::mouseDClick(strip, Qt::LeftButton, Qt::NoModifier, at);
        if (belowCells) {
            // Below the cells a double click appends a page, shows it and adds its cell. The new
            // page has a centre topic without sub-topics.
            QCOMPARE(f.doc->pageCount(), 3);
            QCOMPARE(f.doc->activeIndex(), 2);
            QCOMPARE(f.doc->pageByIndex(2)->centerTopic(false)->subShapeNum(), 0);
            QCOMPARE(strip->items().size(), 3);
        } else {
            QCOMPARE(f.doc->pageCount(), 2);
            // On a cell the double click adds nothing and closes the preview dock instead. Its
            // disappearance is polled, as the dock need not be hidden by the time the click
            // returns.
            QTRY_VERIFY_WITH_TIMEOUT(!f.frame.previewDock()->isVisible(), 5000);
        }
    }

    void contextMenuEntries_data()
    {
        QTest::addColumn<int>("pages");
        QTest::addColumn<bool>("deleteEnabled");
        QTest::newRow("one page") << 1 << false;
        QTest::newRow("two pages") << 2 << true;
    }
    void contextMenuEntries()
    {
        QFETCH(int, pages);
        QFETCH(bool, deleteEnabled);
        PagesFixture f(pages);
        PagePreview* strip = openStrip(f);
        QStringList texts;
        // Separators become "|" in the list, so the comparison checks the grouping and order of
        // the entries as well as their texts.
        for (QAction* a : strip->contextMenu()->actions())
            texts << (a->isSeparator() ? QStringLiteral("|") : a->text());
        QCOMPARE(texts, QStringList({"Add Page", "Copy Page", "|", "Delete Page", "Close preview box"}));
        // Delete is disabled when only one page is left, so the menu can't leave a document
        // without pages.
        QCOMPARE(strip->deleteAction()->isEnabled(), deleteEnabled);
    }

    // An edit redraws the active page's bitmap once the edits pause, and only that one.
    void editRedrawsActiveThumbnail()
    {
        PagesFixture f(3);
        PagePreview* strip = openStrip(f);
        QApplication::setActiveWindow(&f.window);
        // A pixmap's cache key changes when its contents are replaced, so comparing keys tells a
        // redrawn thumbnail from an untouched one without looking at pixels.
        const qint64 before = strip->items().at(0)->thumbnail.cacheKey();
        const qint64 other = strip->items().at(1)->thumbnail.cacheKey();
        const int renders = strip->renderCount();
        f.view.selectObject(static_cast<JXOpeObject*>(f.view.page()->centerTopic(false)), false);
        QVERIFY(f.view.insertSubTopic());
        QVERIFY(MdiView::s_pagePreviewStale);
        // The order of the two waits matters. The edit only sets the stale flag, and drawPending
        // may still be false until the delayed refresh has cleared it and started a drawing.
        QTRY_VERIFY(!MdiView::s_pagePreviewStale);
        QTRY_VERIFY(!strip->drawPending());
        QCOMPARE(strip->renderCount(), renders + 1);
        QVERIFY(strip->items().at(0)->thumbnail.cacheKey() != before);
        QCOMPARE(strip->items().at(1)->thumbnail.cacheKey(), other);
    }

    // A burst of edits is drawn once, after the edits pause.
    void editBurstDrawsOnce()
    {
        PagesFixture f(2);
        PagePreview* strip = openStrip(f);
        QApplication::setActiveWindow(&f.window);
        // Created after openStrip, so the first thumbnails are not among the recorded signals.
        QSignalSpy drawn(strip, &PagePreview::thumbnailDrawn);
        addTopics(f.view, 6);
        QTRY_VERIFY(!MdiView::s_pagePreviewStale);
        QTRY_VERIFY(!strip->drawPending());
        // Six inserts lead to one signal, and its argument is the edited page, not the second one.
        QCOMPARE(drawn.count(), 1);
        QCOMPARE(drawn.at(0).at(0).value<JXPage*>(), f.doc->pageByIndex(0));
    }

    // The thumbnail is drawn from a copy of the page, in another thread, and
    // shows the page as it was copied: the same picture as one of the page.
    void thumbnailShowsThePage()
    {
        PagesFixture f(1);
        addTopics(f.view, 5);
        PagePreview* strip = openStrip(f);
        strip->refreshCurrentPage();
        // The refresh returns with the drawing still outstanding, which shows that it isn't done
        // within the call.
        QVERIFY(strip->drawPending());
        QTRY_VERIFY(!strip->drawPending());
        JXPage* page = f.doc->page();
        const QImage shown = strip->items().at(0)->thumbnail.toImage().convertToFormat(QImage::Format_RGB32);
        // Drawn here in the test's own thread, at the size of the thumbnail just taken, so no
        // scaling comes between the two pictures.
        const QImage direct = pictureOf(page, shown.size());
        expectSamePicture(shown, direct);
    }

    // Each imported document's own page is drawn into the strip once its
    // topics are in, the first import as well as the next.
    void importedDocumentsShowTheirPage_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("suffix");
        QTest::addColumn<QByteArray>("first");
        QTest::addColumn<QByteArray>("second");
        QTest::addColumn<bool>("closeFirst");
        const QByteArray html1("<h1>One</h1><ul><li>a</li><li>b</li></ul>");
        const QByteArray html2("<h1>Two</h1><ul><li>c</li><li>d</li><li>e</li></ul>");
        QTest::newRow("html") << 5 << "html" << html1 << html2 << false;
        QTest::newRow("html, the first closed before the next") << 5 << "html" << html1 << html2 << true;
        QTest::newRow("opml") << 7 << "opml"
                              << QByteArray("<opml><body><outline text=\"One\"><outline text=\"a\"/></outline>"
                                            "</body></opml>")
                              << QByteArray("<opml><body><outline text=\"Two\"/><outline text=\"c\"/></body></opml>")
                              << false;
    }
    void importedDocumentsShowTheirPage()
    {
        QFETCH(int, kind);
        QFETCH(QString, suffix);
        QFETCH(QByteArray, first);
        QFETCH(QByteArray, second);
        QFETCH(bool, closeFirst);
        PagesFixture f(1);
        PagePreview* strip = openStrip(f);
        QTemporaryDir dir;
        int n = 0;
        // The counter goes into the file name, giving import1.html and then import2.html, and also
        // tells the passes apart for closeFirst, which takes effect only in the second.
        for (const QByteArray& data : {first, second}) {
            QFile file(dir.filePath(QStringLiteral("import%1.").arg(++n) + suffix));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(data);
            // Closed before the import so that the buffered data is on disk when the file is read
            // by name.
            file.close();
            JXDocument* before = f.view.document();
            if (closeFirst && n == 2) {
                // The modified mark is cleared first, so the document is closed with no changes
                // outstanding.
                before->setModified(false, false);
                QVERIFY(f.frame.commands<DocumentCommands>()->closeDocument(before));
                // The closed document is no longer something to compare with, as its address might
                // be given to the next one. With null, the wait below is met by any open document.
                before = nullptr;
            }
            // Imported from the File menu, which covers the strip meanwhile.
            mainWindow(f).jumpToBackstageImport();
            // The result is the number of files imported. The new document is then polled for,
            // since the view may turn to it only after the call.
            QCOMPARE(f.frame.commands<ImportCommands>()->importFiles(kind, {file.fileName()}), 1);
            QTRY_VERIFY(f.view.document() != before);
            JXDocument* doc = f.view.document();
            QTRY_VERIFY(!strip->drawPending());
            // The strip holds the cell of the new document's single page and none from the
            // document shown before.
            QCOMPARE(strip->items().size(), 1);
            // Compared by pointer, so a cell left over from an earlier document fails even if its
            // picture looked alike.
            QCOMPARE(strip->items().at(0)->page, doc->page());
            const QImage shown = strip->items().at(0)->thumbnail.toImage().convertToFormat(QImage::Format_RGB32);
            expectSamePicture(shown, pictureOf(doc->page(), shown.size()));
        }
    }

    // The thumbnail shows the page's own background: a colour, or a picture.
    void thumbnailShowsTheBackground_data()
    {
        QTest::addColumn<bool>("picture");
        QTest::newRow("colour") << false;
        QTest::newRow("picture") << true;
    }
    void thumbnailShowsTheBackground()
    {
        QFETCH(bool, picture);
        PagesFixture f(1);
        addTopics(f.view, 3);
        const QColor wanted(200, 40, 40);
        QTemporaryDir dir;
        if (picture) {
            QImage tile(64, 64, QImage::Format_RGB32);
            // The tile has a single colour, so both rows can expect the same colour wherever the
            // background shows, however the picture is tiled or scaled.
            tile.fill(wanted);
            const QString path = dir.filePath(QStringLiteral("tile.png"));
            QVERIFY(tile.save(path));
            f.view.setPagePictureFill(path, false);
        } else {
            f.view.setPageFillColor(JXColor(wanted), false);
        }
        PagePreview* strip = openStrip(f);
        strip->refreshCurrentPage();
        QTRY_VERIFY(!strip->drawPending());
        const QImage shown = strip->items().at(0)->thumbnail.toImage().convertToFormat(QImage::Format_RGB32);
        int n = 0;
        colourBox(shown, wanted, 24, &n);
        // the page's background fills the whole thumbnail, its corners too
        QVERIFY2(n > shown.width() * shown.height() / 2, qPrintable(QString::number(n)));
        // The corners are read one pixel in from the edges, for a width of 210 at x = 1 and x =
        // 208. Unlike the count, they must match exactly.
        for (const QPoint& corner : {QPoint(1, 1), QPoint(shown.width() - 2, 1), QPoint(1, shown.height() - 2),
                                     QPoint(shown.width() - 2, shown.height() - 2)})
            QCOMPARE(shown.pixelColor(corner), wanted);
    }

    // The copy is made a slice at a time between events (here an object a
    // slice); an edit between two slices drops it, and the thumbnail then
    // shows the page as edited, drawn once.
    void editBetweenCopySlices()
    {
        PagesFixture f(1);
        addTopics(f.view, 4);
        PagePreview* strip = openStrip(f);
        QApplication::setActiveWindow(&f.window);
        // With no time allowed, a slice ends after a single object. It has to be set before the
        // refresh, which starts the copy.
        strip->setCopySliceNs(0);
        QSignalSpy drawn(strip, &PagePreview::thumbnailDrawn);
        strip->refreshCurrentPage();
        QVERIFY(strip->copying());
        // a slice: still copying
        QCoreApplication::processEvents();
        // The centre topic and its four sub-topics are more than one pass of events copies here,
        // so the edit that follows falls into the middle of the copy.
        QVERIFY(strip->copying());
        addTopics(f.view, 3);
        // The edit drops the copy at once, without waiting for events, yet the drawing stays
        // pending because the page still needs a new thumbnail.
        QVERIFY(!strip->copying());
        QVERIFY(strip->drawPending());
        QTRY_VERIFY(!strip->drawPending());
        // The dropped copy gives no signal of its own; the one that arrives belongs to the drawing
        // made after the edit.
        QCOMPARE(drawn.count(), 1);
        JXPage* page = f.doc->page();
        const QImage shown = strip->items().at(0)->thumbnail.toImage().convertToFormat(QImage::Format_RGB32);
        expectSamePicture(shown, pictureOf(page, shown.size()));
    }

    // A drawing overtaken by an edit, or of a page removed meanwhile, is
    // dropped; the page's next drawing shows it.
    void staleDrawingsDropped_data()
    {
        QTest::addColumn<bool>("removePage");
        QTest::newRow("page edited while drawn") << false;
        QTest::newRow("page removed while drawn") << true;
    }
    void staleDrawingsDropped()
    {
        QFETCH(bool, removePage);
        PagesFixture f(2);
        PagePreview* strip = openStrip(f);
        QSignalSpy drawn(strip, &PagePreview::thumbnailDrawn);
        // Kept to recognise the page in the signals. After the removal the pointer is only
        // compared, not followed.
        JXPage* page = f.doc->page();
        strip->refreshCurrentPage();
        QVERIFY(strip->drawPending());
        if (removePage) {
            // Page 0 is the one being drawn. The wait below must still end, so a dropped drawing
            // may not stay counted as pending.
            QVERIFY(pageops::deletePage(&f.view, 0, &f.window));
            QCOMPARE(f.doc->pageCount(), 1);
        } else {
            addTopics(f.view, 1);
            strip->refreshCurrentPage();
        }
        QTRY_VERIFY(!strip->drawPending());
        QCOMPARE(strip->items().size(), f.doc->pageCount());
        if (removePage) {
            // The remaining page may well be drawn in the meantime, so the signals aren't counted;
            // only those for the removed page are ruled out.
            for (const QList<QVariant>& signal : qAsConst(drawn))
                QVERIFY(signal.at(0).value<JXPage*>() != page);
        } else {
            // The first drawing dropped, the second shown.
            QCOMPARE(drawn.count(), 1);
            QCOMPARE(drawn.at(0).at(0).value<JXPage*>(), page);
        }
    }

    void dragCellDown()
    {
        PagesFixture f(3);
        f.nameInOrder();
        PagePreview* strip = openStrip(f);
        const QPoint start = strip->items().at(0)->layoutRect.center();
        QTest::mousePress(strip, Qt::LeftButton, Qt::NoModifier, start);
        // Clears the undo stack after the press, so the count at the end covers the move of the
        // page alone.
        f.doc->actionManager()->clear();
        const int h = strip->items().at(1)->height;
        // Small steps with the left button reported as held, which is what makes the moves a drag.
        // For a cell 170 high they run from 3 to 168, and the release supplies the full distance.
        for (int dy = 3; dy < h; dy += 3) {
            QMouseEvent move(QEvent::MouseMove, start + QPoint(0, dy), strip->mapToGlobal(start + QPoint(0, dy)),
                             Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(strip, &move);
        }
        // The dragged page already counts as second before the button is released, so the cells
        // are reordered during the drag.
        QCOMPARE(strip->currentIndex(), 1);
        QTest::mouseRelease(strip, Qt::LeftButton, Qt::NoModifier, start + QPoint(0, h));
        // A traded places with B and C stayed put; the whole drag makes one undo step, however
        // many moves it took.
        QCOMPARE(f.order(), QStringLiteral("BAC"));
        QCOMPARE(f.undoCount(), 1);
    }
};

// Supplies main() with an application object and runs the slots. The class is declared in a source
// file, so its moc output has to be included after it.
QTEST_MAIN(TestPagesPreview)
#include "test_pages_preview.moc"
