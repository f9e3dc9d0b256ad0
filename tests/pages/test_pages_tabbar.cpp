// The page tab bar: tab names, colours, scrolling, dragging and the widths of
// the container.
#include <QtTest>

#include <QToolButton>

#include "CustomRClickMenu.h"
#include "DocumentCommands.h"
#include "JXMMShape.h"
#include "JXVersion.h"
#include "PageOps.h"
#include "NoteDialog.h"
#include "UnitUtil.h"
#include "pages_fixture.h"
#include "StatusCountForPages.h"
#include "WindowTheme.h"

namespace {

// Where to click on a tab, in widget coordinates. Layout positions ignore scrolling, and the
// offset is zero or negative: a centre at 500 with an offset of -300 is found at x = 200.
QPoint tabCentre(PageBar* bar, int i)
{
    const QRect r = bar->items().at(i)->layoutRect;
    return QPoint(r.center().x() + bar->scrollOffset(), bar->height() / 2);
}

// Sends the event straight to the bar, so its handler has run when this returns. The button is
// given twice: as the one that changed and as the one now held.
void press(PageBar* bar, Qt::MouseButton button, QPoint pos)
{
    QMouseEvent e(QEvent::MouseButtonPress, pos, bar->mapToGlobal(pos), button, button, Qt::NoModifier);
    QApplication::sendEvent(bar, &e);
}

// A move is caused by no button, so the first button argument is NoButton. The held buttons tell a
// drag from mere hovering, for which callers pass NoButton as well.
void moveTo(PageBar* bar, QPoint pos, Qt::MouseButtons held)
{
    QMouseEvent e(QEvent::MouseMove, pos, bar->mapToGlobal(pos), Qt::NoButton, held, Qt::NoModifier);
    QApplication::sendEvent(bar, &e);
}

// The released button is named as the cause, while the held state is empty, as it is after the
// last button goes up.
void release(PageBar* bar, Qt::MouseButton button, QPoint pos)
{
    QMouseEvent e(QEvent::MouseButtonRelease, pos, bar->mapToGlobal(pos), button, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(bar, &e);
}

} // namespace

// Tests of the bar's arithmetic call static functions of PageBar and PageWidgetBar; the others
// drive a live bar through PagesFixture and compare it with the document. The mouse helpers above
// deliver events directly, so most checks can follow without waiting.
class TestPagesTabBar : public QObject
{
    Q_OBJECT

private slots:
    // Gives each test and data row a fresh configuration, since the instance is shared and
    // documents reach it through a static pointer.
    void init()
    {
        JXConfig::instance().reset();
        JXDocument::s_config = &JXConfig::instance();
    }

    void containerWidth_data()
    {
        QTest::addColumn<int>("window");
        QTest::addColumn<int>("count");
        QTest::addColumn<double>("scale");
        QTest::addColumn<int>("width");
        // The expected width is the window less the count button less 385 times the scale: 1000 -
        // 100 - 385 = 515.
        QTest::newRow("wide window") << 1000 << 100 << 1.0 << 515;
        // 385 * 1.5 = 577.5, and 1000 - 101 - 577.5 = 321.5, which is cut to 321 rather than
        // rounded up.
        QTest::newRow("high scale truncates") << 1000 << 101 << 1.5 << 321;
        QTest::newRow("just room for one pixel") << 486 << 100 << 1.0 << 1;
        // The subtraction gives 400 - 100 - 385 = -85; the result is held at 1, so the width can't
        // become zero or negative.
        QTest::newRow("narrower than the fixed part") << 400 << 100 << 1.0 << 1;
    }
    void containerWidth()
    {
        QFETCH(int, window);
        QFETCH(int, count);
        QFETCH(double, scale);
        QFETCH(int, width);
        QCOMPARE(PageWidgetBar::containerWidth(window, count, scale), width);
    }

    // The main window's bar takes that width from the window and the count button.
    void barFollowsWindowWidth()
    {
        PagesFixture f(2, 1200);
        // Polled because the bar takes its width when the window is laid out. The button's width
        // is read from the live window rather than assumed.
        QTRY_COMPARE(f.bar()->width(),
                     PageWidgetBar::containerWidth(f.window.width(), f.frame.get<StatusCountForPages>()->countWidth(), UnitUtil::dpiScale()));
        QCOMPARE(f.bar()->objectName(), QStringLiteral("pageWidgetBar"));
    }

    void elidedNames_data()
    {
        QTest::addColumn<int>("length");
        QTest::newRow("short") << 4;
        QTest::newRow("about the limit") << 18;
        QTest::newRow("long") << 60;
    }
    void elidedNames()
    {
        QFETCH(int, length);
        PagesFixture f(2);
        // A run of one wide letter makes the name's width grow evenly with its length, so the
        // three rows fall below, near and well above the limit.
        const QString name(length, QLatin1Char('W'));
        f.doc->pageByIndex(1)->setName(name);
        f.frame.refreshPageBar();
        const PageTabItem* tab = f.tabs()->items().at(1);
        const QFontMetrics fm(f.tabs()->font());
        const int limit = int(PageBar::kNameWidth * UnitUtil::dpiScale());
        // Both widths are whole pixels, so a name exactly as wide as the limit keeps its full text
        // and one pixel more elides it.
        const bool elided = fm.horizontalAdvance(name) - limit >= 1;
        QCOMPARE(tab->fullName, name);
        QCOMPARE(tab->displayName != name, elided);
        if (elided) {
            // The shortened name ends in the single ellipsis character and, with it included,
            // still fits the limit.
            QVERIFY(tab->displayName.endsWith(QChar(0x2026)));
            QVERIFY(fm.horizontalAdvance(tab->displayName) <= limit);
        }
        // The tab is sized for the name as displayed, not the full one. A displayed text of 62
        // pixels at scale 1.25 gives 62 + 50 = 112.
        QCOMPARE(tab->width, int(fm.horizontalAdvance(tab->displayName) + 40 * UnitUtil::dpiScale()));
        // The full name is the tool tip once it is wider than 120 px.
        moveTo(f.tabs(), tabCentre(f.tabs(), 1), Qt::NoButton);
        // Measured in the menu font and against an unscaled limit, unlike the elision above, so
        // the tool tip and the elision are decided independently of each other.
        const bool tip = QFontMetrics(JXVersion::menuFont()).horizontalAdvance(name) > PageBar::kToolTipWidth;
        QCOMPARE(f.tabs()->toolTip(), tip ? name : QString());
    }

    void refreshAfterAStep_data()
    {
        QTest::addColumn<QString>("change");   // made before the refresh
        QTest::addColumn<bool>("rebuilt");     // the tabs and the list made anew
        QTest::newRow("nothing: a step in the map") << "none" << false;
        QTest::newRow("a page renamed") << "rename" << true;
        QTest::newRow("a page added") << "add" << true;
        // Showing another page replaces the tabs but keeps the list's model, which the test allows
        // for separately.
        QTest::newRow("another page shown") << "show" << true;
        QTest::newRow("a name elided now") << "long" << true;
    }
    // The bar is refreshed after every selection in the map: it rebuilds
    // only what no longer shows the document's pages, and always ends up
    // showing them.
    void refreshAfterAStep()
    {
        QFETCH(QString, change);
        QFETCH(bool, rebuilt);
        PagesFixture f(3);
        f.nameInOrder();
        // The item pointers and the list's model are remembered so that a rebuild can be
        // recognised by new objects, even where the texts stay the same.
        const QList<PageTabItem*> before = f.tabs()->items();
        QAbstractItemModel* list = f.bar()->pageComboBox()->model();
        if (change == QLatin1String("rename"))
            f.doc->pageByIndex(1)->setName(QStringLiteral("Renamed"));
        else if (change == QLatin1String("add"))
            f.doc->createPage(-1)->setName(QStringLiteral("D"));
        else if (change == QLatin1String("show"))
            f.view.setActivePage(f.doc->pageByIndex(2), true, true);
        else if (change == QLatin1String("long"))
            f.doc->pageByIndex(0)->setName(QString(60, QLatin1Char('W')));
        f.frame.refreshPageBar();
        QCOMPARE(f.tabs()->items() != before, rebuilt);
        // Changing only the current page alters no name in the list, so its model is expected to
        // survive while the tabs are made anew.
        QCOMPARE(f.bar()->pageComboBox()->model() != list, rebuilt && change != QLatin1String("show"));
        // Taken from the view's page after the refresh; the tabs and the list must both have it
        // selected, whatever the change was.
        const int current = f.doc->indexOf(f.view.page());
        QCOMPARE(f.tabs()->currentIndex(), current);
        QCOMPARE(f.bar()->pageComboBox()->currentIndex(), current);
        QCOMPARE(f.tabs()->items().size(), f.doc->pageCount());
        QCOMPARE(f.bar()->pageComboBox()->count(), f.doc->pageCount());
        const QFontMetrics fm(f.tabs()->font());
        // Adds up the widths to check that the tabs lie edge to edge from 0: with widths 60, 70
        // and 60 they start at 0, 60 and 130.
        int x = 0;
        for (int i = 0; i < f.doc->pageCount(); ++i) {
            const PageTabItem* tab = f.tabs()->items().at(i);
            const QString name = f.doc->pageByIndex(i)->name();
            QCOMPARE(tab->fullName, name);
            QCOMPARE(tab->displayName, PageBar::displayNameFor(name, f.tabs()->font(), int(PageBar::kNameWidth * UnitUtil::dpiScale())));
            QCOMPARE(tab->layoutRect.left(), x);
            QCOMPARE(tab->isSelected, i == current);
            x += tab->width;
            QCOMPARE(f.bar()->pageComboBox()->itemText(i), name);
        }
    }

    void colours_data()
    {
        QTest::addColumn<int>("theme");
        QTest::addColumn<QColor>("background");
        QTest::newRow("theme 8") << 8 << QColor(235, 235, 245);
        QTest::newRow("theme 9") << 9 << QColor(241, 241, 241);
        QTest::newRow("dark theme") << 10 << QColor(37, 38, 39);
    }
    void colours()
    {
        QFETCH(int, theme);
        QFETCH(QColor, background);
        QCOMPARE(PageBar::currentTabBackground(theme), background);
        // The separator colour depends on a flag and not on the theme number, so these two checks
        // are the same in each row.
        QCOMPARE(PageBar::separatorColor(true), QColor(QStringLiteral("#a7a7a7")));
        QCOMPARE(PageBar::separatorColor(false), QColor(210, 210, 210));
    }

    // The current tab is painted on the theme's background.
    void paintsCurrentTabBackground()
    {
        PagesFixture f(3);
        QImage shot(f.tabs()->size(), QImage::Format_ARGB32);
        // Filled with black first, so a pixel the bar leaves unpainted can't be mistaken for the
        // expected background.
        shot.fill(Qt::black);
        f.tabs()->render(&shot);
        const QRect r = f.tabs()->items().at(0)->layoutRect;
        // Read close to the tab's top left corner, 3 pixels in and 2 down, to stay clear of the
        // name. The first tab is the current one in a new fixture.
        QCOMPARE(QColor(shot.pixel(r.left() + 3, 2)), PageBar::currentTabBackground(f.frame.get<WindowTheme>()->currentTheme()));
    }

    void scrollButtons()
    {
        PagesFixture f(40, 1000);
        PageBar* tabs = f.tabs();
        QToolButton* left = f.bar()->leftButton();
        QToolButton* right = f.bar()->rightButton();
        // The tabs have to overflow before the buttons mean anything, so this is awaited first.
        QTRY_VERIFY(tabs->contentRight() > tabs->width());
        QVERIFY(left->isVisible() && right->isVisible());
        QVERIFY(!left->isEnabled());
        QVERIFY(right->isEnabled());
        // The count only stops the loop should the button stay enabled for good; normally it ends
        // when the right end is reached and the button is disabled.
        for (int i = 0; i < 100 && right->isEnabled(); ++i)
            right->click();
        QVERIFY(!right->isEnabled());
        QVERIFY(left->isEnabled());
        // At the right end the last tab meets the bar's edge: with a bar 600 wide and tabs ending
        // at 2400, the offset is 600 - 2400 = -1800.
        QCOMPARE(tabs->scrollOffset(), tabs->width() - tabs->contentRight());
        for (int i = 0; i < 100 && left->isEnabled(); ++i)
            left->click();
        QCOMPARE(tabs->scrollOffset(), 0);
        QVERIFY(!left->isEnabled());
        // Few pages: the tabs fit and the buttons go.
        for (int i = 39; i > 1; --i)
            f.doc->removePage(i);
        // The loop removed pages 39 down to 2, from the end so that the lower indexes stayed
        // valid. With the first of the two left shown, the buttons must already be hidden.
        f.view.setActivePage(f.doc->pageByIndex(0), true, true);
        QVERIFY(!left->isVisible() && !right->isVisible());
    }

    // Going back to a document whose current page is far right scrolls the
    // strip to that page's tab, and the scroll buttons follow.
    void switchingDocumentShowsItsCurrentTab()
    {
        PagesFixture f(40, 1000);
        PageBar* tabs = f.tabs();
        f.view.setActivePage(f.doc->pageByIndex(39), true, true);
        // The new document becomes the view's current one, so the first document has to be
        // activated again to test the return to it.
        JXDocument* other = f.view.newDocument(QString());
        QVERIFY(f.view.document() == other);
        f.frame.commands<DocumentCommands>()->activateDocument(f.doc);
        QVERIFY(f.view.document() == f.doc);
        QCOMPARE(tabs->currentIndex(), 39);
        QVERIFY(tabs->contentRight() > tabs->width());
        // In widget coordinates the tab's right edge must lie inside the bar. The negative offset
        // checked next shows that the bar scrolled to get it there.
        QVERIFY(tabs->items().at(39)->layoutRect.right() + tabs->scrollOffset() <= tabs->width());
        QVERIFY(tabs->scrollOffset() < 0);
        QVERIFY(f.bar()->leftButton()->isEnabled());
        // Taken out of the static document list before it is deleted, so the list isn't left with
        // a dangling pointer for later tests.
        JXView::s_documents.removeAll(other);
        delete other;
    }

    void dragTab_data()
    {
        QTest::addColumn<int>("dragged");
        QTest::addColumn<double>("pull");   // in widths of the previous tab, leftwards
        QTest::addColumn<QString>("order");
        // Pulling C left by 0.8 of B's width takes it past the middle of B and they trade places;
        // 0.3 falls short and changes nothing.
        QTest::newRow("middle tab past the middle") << 2 << 0.8 << "ACBDE";
        QTest::newRow("middle tab short of the middle") << 2 << 0.3 << "ABCDE";
        QTest::newRow("first tab leftwards") << 0 << 0.8 << "ABCDE";
    }
    void dragTab()
    {
        QFETCH(int, dragged);
        QFETCH(double, pull);
        QFETCH(QString, order);
        PagesFixture f(5);
        f.nameInOrder();
        PageBar* tabs = f.tabs();
        const QPoint start = tabCentre(tabs, dragged);
        press(tabs, Qt::LeftButton, start);
        QCOMPARE(tabs->currentIndex(), dragged);
        // The press may have recorded a page switch; clearing it leaves only the move itself to be
        // counted at the end.
        f.doc->actionManager()->clear();
        // The distance is measured in the left neighbour's width. The first tab has none, so qMax
        // keeps the index valid and its own width is used.
        const int width = tabs->items().at(qMax(0, dragged - 1))->width;
        const QPoint end = start - QPoint(int(width * pull), 0);
        // In small steps, as a hand moves.
        for (QPoint p = start; p.x() > end.x(); p.rx() -= 3)
            moveTo(tabs, p, Qt::LeftButton);
        // The loop stops short of the end point, for 48 pixels at 45, so this last move lands
        // exactly on it and the drag offset can be compared exactly.
        moveTo(tabs, end, Qt::LeftButton);
        QVERIFY(tabs->isDragging());
        // The offset is signed, and negative for a drag to the left.
        QCOMPARE(tabs->dragOffset(), end.x() - start.x());
        const bool swapped = order != QStringLiteral("ABCDE");
        QCOMPARE(tabs->runningSlides(), swapped ? 1 : 0);
        if (swapped) {
            // The neighbour slides right into its place in four 28 ms steps.
            const PageTabItem* neighbour = tabs->items().at(dragged);
            // The items are reordered as soon as the middle is passed, before the release, so B is
            // already found at the dragged tab's old index.
            QCOMPARE(neighbour->fullName, QStringLiteral("B"));
            // The layout rectangle takes the final position at once, while the display rectangle
            // trails behind it until the slide ends.
            QVERIFY(neighbour->displayRect != neighbour->layoutRect);
            QElapsedTimer clock;
            clock.start();
            QTRY_COMPARE(tabs->runningSlides(), 0);
            // The clock starts only after the slide has begun, so three of the four steps are
            // demanded, not the full time.
            QVERIFY(clock.elapsed() >= 3 * PageBar::kSlideMs);
            QCOMPARE(neighbour->displayRect, neighbour->layoutRect);
        }
        release(tabs, Qt::LeftButton, end);
        QCOMPARE(f.order(), order);
        // A completed swap is one undo step. A drag that ends in the old order records none, and
        // in both cases the offset goes back to 0.
        QCOMPARE(f.undoCount(), swapped ? 1 : 0);
        QCOMPARE(tabs->dragOffset(), 0);
        if (swapped) {
            QCOMPARE(f.doc->activeIndex(), dragged - 1);
            QCOMPARE(tabs->items().at(dragged - 1)->fullName, QStringLiteral("C"));
        }
    }

    void rightClickDuringDragSelectsNothing()
    {
        PagesFixture f(4);
        PageBar* tabs = f.tabs();
        const QPoint start = tabCentre(tabs, 2);
        press(tabs, Qt::LeftButton, start);
        moveTo(tabs, start - QPoint(12, 0), Qt::LeftButton);
        // Makes sure that a drag is really under way before the right button comes into play.
        QVERIFY(tabs->dragOffset() != 0);
        f.doc->actionManager()->clear();
        press(tabs, Qt::RightButton, tabCentre(tabs, 0));
        // The right press lands on the first tab, yet the dragged page stays current and no undo
        // step appears.
        QCOMPARE(f.doc->activeIndex(), 2);
        QCOMPARE(f.undoCount(), 0);
        // Ends the drag, so the fixture isn't torn down in the middle of one.
        release(tabs, Qt::LeftButton, start - QPoint(12, 0));
    }

    void clickWhileNoteEditorOpen()
    {
        PagesFixture f(3);
        f.view.selectObject(static_cast<JXOpeObject*>(f.view.page()->centerTopic(false)), false);
        f.view.openNoteEditor();
        QVERIFY(f.view.noteEditor());
        // The editor must be on screen before the clicks, since the test is about what the bar
        // ignores while it is open.
        QTRY_VERIFY(f.view.noteEditor()->isVisible());
        press(f.tabs(), Qt::LeftButton, tabCentre(f.tabs(), 2));
        release(f.tabs(), Qt::LeftButton, tabCentre(f.tabs(), 2));
        // Neither the click on the third tab nor the add button takes effect: the first page stays
        // current, the page count stays 3 and nothing is recorded for undo.
        QCOMPARE(f.doc->activeIndex(), 0);
        f.bar()->addButton()->click();
        QCOMPARE(f.doc->pageCount(), 3);
        QCOMPARE(f.undoCount(), 0);
    }

    void contextMenuEntries()
    {
        PagesFixture f(2);
        QStringList texts;
        for (QAction* a : f.tabs()->contextMenu()->actions())
            texts << (a->isSeparator() ? QStringLiteral("|") : a->text());
        // The separator is written as "|" so that grouping is compared too. Unlike the thumbnail
        // strip's menu, this one offers renaming and has no entry to close the preview.
        QCOMPARE(texts, QStringList({"Add Page", "Copy Page", "|", "Rename Page", "Delete Page"}));
        QVERIFY(f.tabs()->deleteAction()->isEnabled());
    }

    void doubleClickRightOfTabsAppends()
    {
        PagesFixture f(3);
        f.nameInOrder();
        // The point lies 20 pixels past the last tab, so three short tabs must leave that much of
        // the bar free.
        const QPoint empty(f.tabs()->contentRight() + 20, f.tabs()->height() / 2);
        QTest::mouseDClick(f.tabs(), Qt::LeftButton, Qt::NoModifier, empty);
        QCOMPARE(f.doc->pageCount(), 4);
        QCOMPARE(f.doc->activeIndex(), 3);
        // Only the first three names are compared: the old pages must keep their order, while the
        // new page's name is left open.
        QCOMPARE(f.order().left(3), QStringLiteral("ABC"));
    }
};

// Supplies main() for this test program. The moc include that follows is needed because the
// Q_OBJECT class is declared in a source file.
QTEST_MAIN(TestPagesTabBar)
#include "test_pages_tabbar.moc"
