// The mini toolbar: page per selection kind, placement, layout modes, turning
// it off, its font block and colour swatches, driven through a main window.
#include <QLabel>
#include <QMouseEvent>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QtTest>

#include "OptionsCommands.h"
#include "ActionManager.h"
#include "FormatCommands.h"
#include "CustomCheckBox.h"
#include "DKFontSettingPage.h"
#include "EditCommands.h"
#include "SpellCommands.h"
#include "FindCommands.h"
#include "FindReplaceWidget.h"
#include "SpellCheckWidget.h"
#include "CommandEntries.h"
#include "GalleryMenu.h"
#include "JXBoundary.h"
#include "JXConfig.h"
#include "JXFontComboBox.h"
#include "JXFloat.h"
#include "JXHyperlink.h"
#include "JXImage.h"
#include "JXLayoutMindmap.h"
#include "layout/PageEngine.h"
#include "JXLineFormat.h"
#include "JXVersion.h"
#include "ModalResponder.h"
#include "NewMapStyle.h"
#include "OptNormalPage.h"
#include "OptionPage.h"
#include "ShortcutBar.h"
#include "SizeComboBox.h"
#include "StyleButton.h"
#include "UnitUtil.h"
#include "ViewCommands.h"
#include "app_fixtures.h"
#include "app_test_config.h"
#include "SidePanelsForFormat.h"

// Drives the mini toolbar in two ways: through a real main window built by BarMap, and by calling
// ShortcutBar's static functions (captionFor, placement, freePlacement, menuMayOpen) with plain
// numbers. Window tests select something, wait where the bar reacts through events, then read its
// page, position, menus or swatches. Configuration is a process-wide singleton, so a fresh one is
// opened around each run; BarMap must be built after that, because switching the bar on writes to
// it. The metatype declaration lets test rows carry a position that may be absent, which stands
// for a bar with no place to go.
Q_DECLARE_METATYPE(std::optional<QPoint>)

namespace {

// A shown window with two main topics and the mini toolbar turned on.
struct BarMap : WindowMap
{
    // Default member initialisers run after the WindowMap base is built and before the constructor
    // body, so both topics already exist when the window is shown and the bar is created.
    JXMMShape* a = add(QStringLiteral("A"));
    JXMMShape* b = add(QStringLiteral("B"));
    // Not owned here. Turning the toolbar off destroys the object this points to, so a test that
    // does so must not use the pointer afterwards.
    ShortcutBar* bar = nullptr;

    BarMap()
    {
        // The fixed size gives the window tests a known amount of room. Whether a free spot exists
        // near an item depends on it, as in the coversNoTopic row that expects the bar to be
        // hidden.
        window.resize(1400, 900);
        window.show();
        QTest::qWaitForWindowExposed(&window);
        // The bar has to be switched on before it is fetched: miniToolbar() returns null while the
        // option is off.
        frame.commands<FormatCommands>()->showShortBar(true);
        bar = frame.commands<FormatCommands>()->miniToolbar();
        // Comes last so that nothing done during setup is left in the undo history.
        // textColourButtonIgnoresSameType relies on this when it expects exactly one undo step.
        doc->actionManager()->clear();
    }
    // Selects in the canvas and then hands the same object to the bar directly, so a test can
    // check the bar at once. Tests that want the bar to follow by itself call view.selectObject
    // with true and wait instead.
    void select(JXOpeObject* o)
    {
        // The canvas selection is set first, so that the view and the bar agree on the object by
        // the time the bar picks its page and place.
        view.selectObject(o, false);
        if (bar)
            bar->setSelection(o, true);
    }
};

// What is wrong with where the bar is: empty when it is shown inside the view
// and covers no shown topic; `near` also asks it to touch the item's surroundings.
QString barTrouble(BarMap& m, JXOpeObject* item)
{
    // The checks run from the broadest to the narrowest and the first failure is returned, so the
    // text names one problem at a time. A hidden bar is reported first because its geometry says
    // nothing about placement.
    if (!m.bar->isVisible())
        return QStringLiteral("hidden");
    // The bar's geometry is relative to its parent, yet it is compared below with viewport
    // rectangles without mapping. This relies on both having the same origin.
    const QRect bar = m.bar->geometry();
    // QRect::contains with a rectangle needs the whole bar inside, so one pixel over an edge
    // counts as outside.
    if (!QRect(QPoint(0, 0), m.view.viewport()->size()).contains(bar))
        return QStringLiteral("outside the view");
    for (JXMMShape* t : m.page->getMMShapeAll(true)) {
        // Page coordinates become viewport coordinates here, so zoom and scrolling are taken into
        // account. toAlignedRect rounds outwards: a topic ending at 99.2 also claims the pixel it
        // partly covers.
        const QRect r = m.view.pageRectToViewport(t->getOperateOutline(false)).toAlignedRect();
        if (bar.intersects(r))
            return QStringLiteral("covers ") + t->text()->plainText();
    }
    // It stays by its item, not where the item was.
    const QRect r = m.view.pageRectToViewport(item->getOperateOutline(false)).toAlignedRect();
    // The allowed distance scales with the bar's own height. A bar 60 high may lie up to 180
    // pixels from the item on any side before it counts as far away.
    const int reach = 3 * bar.height();
    if (!r.adjusted(-reach, -reach, reach, reach).intersects(bar))
        return QStringLiteral("far from the item");
    // The empty string means success. Callers test isEmpty() and print the same string as the
    // failure message.
    return QString();
}

} // namespace

// Qt Test runs the private slots in the order they are declared and pairs a slot with the one of
// the same name ending in _data, which supplies its rows. Window tests build their own BarMap on
// the stack, so no window state passes from one to the next.
class TestAppMiniToolbar : public QObject
{
    Q_OBJECT
    TestConfigDir* m_config = nullptr;

private slots:
    // Qt Test calls init and cleanup around each data row as well as each plain test, so changes
    // to recent colours or to the toolbar option do not leak from row to row.
    void init() { m_config = openFreshConfig(); }
    // Runs after the test's local BarMap has been destroyed, so the window is gone before its
    // configuration is closed.
    void cleanup() { closeFreshConfig(m_config); }

    void optionMakesAndRemovesTheBar()
    {
        BarMap m;
        QVERIFY(m.bar);
        QVERIFY(JXConfig::instance().showMiniToolbar);
        QCOMPARE(m.bar->parentWidget(), static_cast<QWidget*>(m.frame.mdiView()));
        QCOMPARE(m.bar->objectName(), QStringLiteral("ShortcutBarMainWindow"));
        // A QPointer turns null when its object is destroyed. That makes the deletion observable
        // without touching freed memory, which the raw pointer in BarMap could not do.
        QPointer<ShortcutBar> bar = m.bar;
        m.frame.commands<FormatCommands>()->showShortBar(false);
        QVERIFY(!JXConfig::instance().showMiniToolbar);
        // The command must forget the bar immediately, whereas the widget's destruction may come
        // later through the event loop. Hence a plain check here and a waiting one for the
        // QPointer.
        QVERIFY(!m.frame.commands<FormatCommands>()->miniToolbar());
        QTRY_VERIFY(!bar);
    }

    // Every page's More holds the two bar entries; the topic page's also the insert menu.
    void moreMenus_data()
    {
        // The page travels as an int because button() and the page stack address pages by index.
        QTest::addColumn<int>("page");
        QTest::newRow("topic") << int(ShortcutBar::TopicPage);
        QTest::newRow("boundary") << int(ShortcutBar::BoundaryPage);
        QTest::newRow("summary") << int(ShortcutBar::SummaryPage);
        QTest::newRow("relationship") << int(ShortcutBar::RelationshipPage);
    }
    void moreMenus()
    {
        QFETCH(int, page);
        BarMap m;
        m.select(m.a);
        // Buttons are looked up by page and name, so the menus of the other pages can be read
        // while a topic is selected and the topic page is the one in front.
        StyleButton* more = m.bar->button(page, QStringLiteral("More"));
        QVERIFY(more && more->menu());
        QVERIFY(more->menu()->actions().contains(m.bar->iconsAction()));
        QVERIFY(more->menu()->actions().contains(m.bar->turnOffAction()));
        if (page == ShortcutBar::TopicPage) {
            QCOMPARE(more->menu(), m.bar->topicMoreMenu());
            // More than three entries means at least two besides the pair of bar entries, which
            // shows that the insert commands are there without tying the test to their number.
            QVERIFY(more->menu()->actions().size() > 3);
        }
    }

    // The bar shares the style panel's menus; the panel still opens them where it always did.
    void sharedMenusKeepTheirPlace()
    {
        BarMap m;
        m.select(m.a);
        // Two toggles bring the bar back to the layout it started with, but the switching has been
        // done both ways. The menus must come through that with their placement and their button
        // unchanged.
        m.bar->changeLayout();
        m.bar->changeLayout();
        NewMapStyle* style = SidePanelsForFormat::stylePanelOf(&m.frame, false);
        const double d = UnitUtil::dpiScale();
        const QPoint at(100, 100);
        // The menu is expected 6 units left of and 3 above the requested point, scaled by the
        // screen factor and truncated to int. At a scale of 1, (100, 100) becomes (94, 97).
        const QPoint expected(int(at.x() - 6 * d), int(at.y() - 3 * d));
        for (GalleryMenu* menu : {style->shape.menu, style->topicFill.menu, style->lineColor.menu,
                                  style->branchLineColor.menu})
            QCOMPARE(menu->placedPosition(at, 0), expected);
        // Compares pointers: the bar's Shape button must hold the very menu object of the style
        // panel, not a second menu with the same entries.
        QCOMPARE(m.bar->button(ShortcutBar::TopicPage, QStringLiteral("Shape"))->menu(),
                 static_cast<QMenu*>(style->shape.menu));
    }

    void pageForKind_data()
    {
        QTest::addColumn<QString>("what");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<int>("page");
        QTest::newRow("topic") << "topic" << true << int(ShortcutBar::TopicPage);
        QTest::newRow("callout") << "callout" << true << int(ShortcutBar::TopicPage);
        QTest::newRow("summary") << "summary" << true << int(ShortcutBar::SummaryPage);
        QTest::newRow("boundary") << "boundary" << true << int(ShortcutBar::BoundaryPage);
        QTest::newRow("relationship") << "relationship" << true << int(ShortcutBar::RelationshipPage);
        // Rows with shown set to false use -1 as the page. The test skips the page comparison for
        // them, since a hidden bar has no meaningful page.
        QTest::newRow("picture") << "picture" << false << -1;
        QTest::newRow("nothing") << "nothing" << false << -1;
    }
    void pageForKind()
    {
        QFETCH(QString, what);
        QFETCH(bool, shown);
        QFETCH(int, page);
        BarMap m;
        QTemporaryDir dir;
        // The bar is brought up on a topic first. Without this the picture and nothing rows would
        // pass even if the bar had simply not been shown yet.
        m.select(m.a);
        QVERIFY(m.bar->isVisible());
        if (what == QLatin1String("callout")) {
            QVERIFY(m.view.insertCallout());
        } else if (what == QLatin1String("relationship")) {
            // A is still selected at this point, so the relationship runs from A to B.
            QVERIFY(m.view.insertRelationship(false, m.b));
        } else if (what == QLatin1String("summary") || what == QLatin1String("boundary")) {
            m.view.selectItems({m.a, m.b}, false);
            QVERIFY(m.view.insertBoundary(what == QLatin1String("summary")));
            // The shape is looked up and selected explicitly because inserting a summary leaves
            // its summary topic selected, and that would lead to the topic page instead of the
            // summary page.
            m.view.selectObject(static_cast<JXShape*>(
                                    findKind(m.page, what == QLatin1String("summary") ? JXKind::Summary : JXKind::Boundary)),
                                false);
        } else if (what == QLatin1String("picture")) {
            // A real image file is written to the temporary directory, because insertPicture takes
            // a path. The directory object lives until the end of the test, so the file outlasts
            // the insertion.
            QImage img(30, 20, QImage::Format_RGB32);
            img.fill(Qt::darkCyan);
            QVERIFY(img.save(dir.filePath(QStringLiteral("p.png"))));
            QVERIFY(m.view.insertPicture(dir.filePath(QStringLiteral("p.png"))));
            m.view.selectObject(m.a->pictures().value(0), false);
        } else if (what == QLatin1String("nothing")) {
            m.view.selectObject(nullptr, false);
        }
        // Reads the selection back from the view rather than from the branches above. For the
        // callout and the relationship this checks the object that the insertion itself left
        // selected.
        m.bar->setSelection(m.view.selection(), true);
        QCOMPARE(m.bar->isVisible(), shown);
        if (shown)
            QCOMPARE(m.bar->pageStack()->currentIndex(), page);
    }

    // The canvas's own selection change reaches the bar through the style panel.
    void selectionReachesTheBar()
    {
        BarMap m;
        // Unlike BarMap::select, nothing is passed to the bar here. Its change of visibility has
        // to come from the view's own notification, and so the result is waited for.
        m.view.selectObject(m.a, true);
        QTRY_VERIFY(m.bar->isVisible());
        m.view.selectObject(nullptr, true);
        QTRY_VERIFY(!m.bar->isVisible());
    }

    void caption_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("elided");
        QTest::addColumn<bool>("tip");
        QTest::addColumn<int>("width"); // -1: the text's width + 6
        QTest::newRow("short") << "Fill" << false << false << -1;
        // The long word is cut to at most 56 pixels and the caption is 6 wider than that, giving
        // 62. The tooltip carries the full word.
        QTest::newRow("one long word") << "Mmmmmmmmmmmmmmmmm" << true << true << 62;
        QTest::newRow("two words") << "Line Style" << false << false << 56;
        // Several words are kept whole, so nothing is elided, but the caption is held to 60 pixels
        // and the full text goes into the tooltip as well.
        QTest::newRow("three words") << "Mmmmmm Mmmmmm Mmmmmm" << false << true << 60;
    }
    void caption()
    {
        QFETCH(QString, text);
        QFETCH(bool, elided);
        QFETCH(bool, tip);
        QFETCH(int, width);
        QFont font = JXVersion::menuFont();
        font.setPointSize(8);
        const QFontMetrics fm(font);
        // Font metrics differ between systems. Where "Line Style" is narrower than 56 pixels it
        // counts as a short text, and the expected width becomes its own width plus 6.
        if (text == QLatin1String("Line Style") && fm.horizontalAdvance(text) < 56)
            width = fm.horizontalAdvance(text) + 6;
        // Guards the row itself: if the font drew the long word narrower than 70 pixels, the case
        // would not clearly call for eliding.
        if (elided)
            QVERIFY(fm.horizontalAdvance(text) >= 70);
        const ShortcutBar::Caption c = ShortcutBar::captionFor(text, fm, 1.0);
        QCOMPARE(c.text != text, elided);
        // The exact cut depends on the font, so the limit is checked and not the shortened text.
        if (elided)
            QVERIFY(fm.horizontalAdvance(c.text) <= 56);
        QCOMPARE(c.toolTip.isEmpty(), !tip);
        if (tip)
            QCOMPARE(c.toolTip, text);
        QCOMPARE(c.width, width < 0 ? fm.horizontalAdvance(text) + 6 : width);
    }

    void placement_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QRect>("bar");
        QTest::addColumn<QRectF>("item");
        QTest::addColumn<QRectF>("label");
        QTest::addColumn<double>("d");
        QTest::addColumn<std::optional<QPoint>>("expected");
        // One bar size, 200 x 60, serves all rows, and the test passes a view of 1000 x 800. Each
        // expected point is the bar's top-left corner in that view.
        const QRect bar(0, 0, 200, 60);
        // Above the topic would leave the view: mirrored to 30 under its bottom (10 + 30 + 30).
        QTest::newRow("topic near the top") << 0 << bar << QRectF(100, 10, 80, 30) << QRectF() << 1.0
                                            << std::optional<QPoint>(QPoint(100, 70));
        // At a scale of 2 the gap of 30 becomes 60 while the bar keeps the size it was given: 400
        // - 60 - 60 = 280.
        QTest::newRow("topic, room above") << 0 << bar << QRectF(100, 400, 80, 30) << QRectF() << 2.0
                                           << std::optional<QPoint>(QPoint(100, 280));
        // The bar would start at the item's left edge, -50, and is moved to 0. The height follows
        // the usual rule for room above: 300 - 30 - 60 = 210.
        QTest::newRow("topic left of the view") << 0 << bar << QRectF(-50, 300, 100, 30) << QRectF() << 1.0
                                                << std::optional<QPoint>(QPoint(0, 210));
        // Right of a boundary would leave the view: drops by 50 + 10, then 13 inside the right edge.
        QTest::newRow("boundary at the right edge") << 3 << bar << QRectF(800, 100, 150, 50) << QRectF() << 1.0
                                                    << std::optional<QPoint>(QPoint(787, 160));
        // Dropped below the item and past the bottom: 10 above the item instead.
        QTest::newRow("boundary at the bottom right") << 3 << bar << QRectF(850, 700, 100, 60) << QRectF() << 1.0
                                                      << std::optional<QPoint>(QPoint(787, 630));
        // Lying above the item's top and past the bottom: bottom on the view's bottom.
        QTest::newRow("boundary at the bottom") << 3 << bar << QRectF(100, 750, 100, 40) << QRectF() << 1.0
                                                << std::optional<QPoint>(QPoint(230, 740));
        // The bar starts at the brace's right edge, 300 + 20 = 320, and ends 10 above its top: 300
        // - 10 - 60 = 230.
        QTest::newRow("summary") << 2 << bar << QRectF(300, 300, 20, 90) << QRectF() << 1.0
                                 << std::optional<QPoint>(QPoint(320, 230));
        // The label decides, not the whole curve. Its centre is at x = 420, so a bar 200 wide
        // starts at 320, and its top gives 300 - 10 - 60 = 230. Centred over the item's rectangle
        // it would have started at 350.
        QTest::newRow("relationship label") << 4 << bar << QRectF(350, 250, 200, 100) << QRectF(400, 300, 40, 20)
                                            << 1.0 << std::optional<QPoint>(QPoint(320, 230));
        // The item begins at x = 1100 in a view 1000 wide, so no part of it can be seen. The
        // answer is no position at all rather than one clamped to the edge.
        QTest::newRow("out of sight right") << 0 << bar << QRectF(1100, 100, 50, 20) << QRectF() << 1.0
                                            << std::optional<QPoint>();
        // The item's bottom edge is at -80 + 20 = -60, wholly above the view, so again there is no
        // position.
        QTest::newRow("out of sight above") << 0 << bar << QRectF(100, -80, 50, 20) << QRectF() << 1.0
                                            << std::optional<QPoint>();
    }
    void placement()
    {
        QFETCH(int, kind);
        QFETCH(QRect, bar);
        QFETCH(QRectF, item);
        QFETCH(QRectF, label);
        QFETCH(double, d);
        QFETCH(std::optional<QPoint>, expected);
        // A pure calculation with the view size passed in, so these rows need no window and do not
        // depend on the real screen.
        QCOMPARE(ShortcutBar::placement(kind, bar, item, label, QSize(1000, 800), d), expected);
    }

    void freePlacement_data()
    {
        QTest::addColumn<QPoint>("first");
        QTest::addColumn<QRectF>("item");
        QTest::addColumn<QVector<QRect>>("topics");
        QTest::addColumn<std::optional<QPoint>>("expected");
        // The item also appears among the topics as `self`, as it would when a topic is selected:
        // the bar has to keep clear of the selected topic as well as of its neighbours.
        const QRectF item(300, 300, 80, 30);
        const QRect self = item.toAlignedRect();
        // The bar is 200 x 60 in a 1000 x 800 view; gaps are 10, margins 4.
        QTest::newRow("first spot free") << QPoint(300, 210) << item << QVector<QRect>{self}
                                         << std::optional<QPoint>(QPoint(300, 210));
        // At y = 210 the bar reaches down to 270 and meets the sibling that starts at 240. Below
        // the item there is room at 300 + 30 + 10 = 340.
        QTest::newRow("sibling above: below the item")
            << QPoint(300, 210) << item << QVector<QRect>{self, QRect(300, 240, 80, 30)}
            << std::optional<QPoint>(QPoint(300, 340));
        // The spot below the item, y = 340, is taken as well. Going above the topmost sibling
        // gives 240 - 10 - 60 = 170.
        QTest::newRow("siblings above and below: above them all")
            << QPoint(300, 210) << item
            << QVector<QRect>{self, QRect(300, 240, 80, 30), QRect(300, 340, 80, 30), QRect(300, 380, 80, 30)}
            << std::optional<QPoint>(QPoint(300, 170));
        // Nothing is free above or below, so the bar goes 10 right of the column's edge: 290 + 100
        // + 10 = 400. Vertically it is centred on the item: QRect's integer centre is 314, less
        // half the bar's height gives 284.
        QTest::newRow("column from top to bottom: beside it")
            << QPoint(300, 210) << item << QVector<QRect>{self, QRect(290, 0, 100, 295), QRect(290, 335, 100, 465)}
            << std::optional<QPoint>(QPoint(400, 284));
        // A first spot partly outside is corrected and not rejected: x goes from -40 to 0 and y
        // stays at 210.
        QTest::newRow("first spot past the left edge: moved in") << QPoint(-40, 210) << item
                                                                 << QVector<QRect>{self}
                                                                 << std::optional<QPoint>(QPoint(0, 210));
        // A topic filling the view leaves no candidate, and the result is empty rather than the
        // least bad overlap.
        QTest::newRow("no room anywhere") << QPoint(300, 210) << item << QVector<QRect>{QRect(0, 0, 1000, 800)}
                                          << std::optional<QPoint>();
        QTest::newRow("bar larger than the view") << QPoint(0, 0) << QRectF(10, 10, 5, 5) << QVector<QRect>()
                                                  << std::optional<QPoint>();
    }
    void freePlacement()
    {
        QFETCH(QPoint, first);
        QFETCH(QRectF, item);
        QFETCH(QVector<QRect>, topics);
        QFETCH(std::optional<QPoint>, expected);
        // The view size is not a column. The one row that needs a view narrower than the 200 pixel
        // bar is recognised by its name, so renaming that row would quietly change what it tests.
        const QSize view = QString::fromLatin1(QTest::currentDataTag()) == QLatin1String("bar larger than the view")
                               ? QSize(150, 800)
                               : QSize(1000, 800);
        QCOMPARE(ShortcutBar::freePlacement(first, QSize(200, 60), item, topics, view, 1.0), expected);
    }

    // In the window, in several layouts and zooms and after a drill: the bar
    // lies inside the view, by its item, over no topic.
    void coversNoTopic_data()
    {
        QTest::addColumn<int>("layout"); // page layout code, 0: the map's own
        QTest::addColumn<double>("zoom");
        QTest::addColumn<QString>("what"); // the selection
        QTest::addColumn<int>("drill");    // 1: drill into B, 2: and back up
        QTest::addColumn<bool>("shown");   // false: no free spot, the bar is hidden
        QTest::newRow("subtopic under its sibling") << 0 << 1.0 << "A2" << 0 << true;
        QTest::newRow("last subtopic") << 0 << 1.0 << "A3" << 0 << true;
        QTest::newRow("new boundary") << 0 << 1.0 << "boundary" << 0 << true;
        QTest::newRow("new summary") << 0 << 1.0 << "summary" << 0 << true;
        QTest::newRow("summary brace") << 0 << 1.0 << "summary brace" << 0 << true;
        QTest::newRow("tree map main topic") << 3 << 1.0 << "B" << 0 << true;
        QTest::newRow("tree map subtopic") << 3 << 1.0 << "A2" << 0 << true;
        QTest::newRow("org chart subtopic") << 2 << 1.0 << "A2" << 0 << true;
        QTest::newRow("half size") << 0 << 0.5 << "A2" << 0 << true;
        QTest::newRow("half size main idea") << 0 << 0.5 << "root" << 0 << true;
        // At this zoom the topics take up so much of the view that no free spot is left near the
        // item, and the bar is expected to disappear.
        QTest::newRow("one and a half size, no room") << 0 << 1.5 << "A2" << 0 << false;
        QTest::newRow("drilled down") << 0 << 1.0 << "B" << 1 << true;
        QTest::newRow("drilled down and up") << 0 << 1.0 << "B" << 2 << true;
    }
    void coversNoTopic()
    {
        QFETCH(int, layout);
        QFETCH(double, zoom);
        QFETCH(QString, what);
        QFETCH(int, drill);
        QFETCH(bool, shown);
        BarMap m;
        // Three stacked subtopics give A2 a neighbour on both sides, so the spots directly above
        // and below it are contested.
        JXMMShape* a1 = m.add(m.a, QStringLiteral("A1"));
        JXMMShape* a2 = m.add(m.a, QStringLiteral("A2"));
        JXMMShape* a3 = m.add(m.a, QStringLiteral("A3"));
        m.add(m.b, QStringLiteral("B1"));
        m.add(m.b, QStringLiteral("B2"));
        m.add(QStringLiteral("C"));
        JXOpeObject* item = nullptr;
        if (what == QLatin1String("A2")) {
            item = a2;
        } else if (what == QLatin1String("A3")) {
            item = a3;
        } else if (what == QLatin1String("B")) {
            item = m.b;
        } else if (what == QLatin1String("root")) {
            item = m.root;
        } else {
            // What remains is "boundary", "summary" or "summary brace". The last two are inserted
            // in the same way and differ in which of the resulting objects is selected afterwards.
            const bool summary = what != QLatin1String("boundary");
            m.view.selectObject(a1, false);
            QVERIFY(m.view.insertBoundary(summary));
            // A new summary selects its summary topic; the brace is chosen by a click.
            item = m.view.selection();
            QVERIFY(item && (summary ? item->objToMMShape() != nullptr : item->objToBoundary() != nullptr));
            if (what == QLatin1String("summary brace")) {
                // Summaries are stored in the page's list of boundaries and told apart by their
                // type, so the brace is found by searching that list.
                const QVector<JXBoundary*> all = m.page->boundaries();
                auto it = std::find_if(all.begin(), all.end(), [](JXBoundary* b) { return b->type() == JXKind::Summary; });
                QVERIFY(it != all.end());
                item = *it;
            }
        }
        // Passing true lets the selection reach the bar by the normal route. The bar must be up
        // before the layout, zoom or drill changes, since the test is about a bar that has to
        // move.
        m.view.selectObject(item, true);
        QTRY_VERIFY(m.bar->isVisible());
        // The view changes under a bar that is up.
        if (layout)
            m.view.setMapLayout(unsigned(layout), QStringLiteral("Map Layout"));
        // Zoom 1.0 is skipped, so those rows exercise just the selection or the other changes.
        if (zoom != 1.0)
            m.view.zoom(zoom, false);
        // The drill acts on the selected topic, B in both drill rows. Going back up afterwards
        // makes the other branches visible again, and the bar must then avoid them too.
        if (drill) {
            m.frame.commands<ViewCommands>()->drill();
            if (drill == 2)
                m.frame.commands<ViewCommands>()->stopDrill();
        }
        if (shown) {
            // The bar may need several turns of the event loop to settle, so the whole check is
            // repeated until it reports no trouble or the time runs out.
            QTRY_VERIFY2(barTrouble(m, item).isEmpty(), qPrintable(barTrouble(m, item)));
        } else {
            // Nowhere free near the item in this small view: better hidden than in the way.
            QTRY_VERIFY(!m.bar->isVisible());
        }
    }

    // A relationship begun without the command's help (the canvas key) also
    // sends the bar away until the relationship is made.
    void hiddenWhileARelationshipIsDrawn()
    {
        BarMap m;
        m.view.selectObject(m.a, true);
        QTRY_VERIFY(m.bar->isVisible());
        // With true and no target this begins the drawing and leaves the relationship open. The
        // later call with false and B completes it.
        QVERIFY(m.view.insertRelationship(true, nullptr));
        m.view.repaintView();
        // Waits, because no command tells the bar to hide on this route.
        // stepsAsideWhileARelationshipIsDrawn, which goes through the command, expects the bar to
        // be gone immediately.
        QTRY_VERIFY(!m.bar->isVisible());
        QVERIFY(m.view.insertRelationship(false, m.b));
        QTRY_VERIFY(m.bar->isVisible());
    }

    // In the window: a selected topic near the view's top gets the bar 30 under it.
    void placedUnderATopicNearTheTop()
    {
        BarMap m;
        m.select(m.a);
        const QRectF r = m.view.pageRectToViewport(m.a->getOperateOutline(false));
        // Recomputes the position from the live geometry instead of using fixed numbers, since the
        // topic's place depends on fonts and screen. The comparison holds as long as that first
        // choice covers no topic and needs no further move.
        const std::optional<QPoint> at = ShortcutBar::placement(0, m.bar->geometry(), r, QRectF(),
                                                                m.view.viewport()->size(), UnitUtil::dpiScale());
        QVERIFY(at);
        QVERIFY(m.bar->isVisible());
        QCOMPARE(m.bar->pos(), *at);
    }

    void captionReopenPause_data()
    {
        QTest::addColumn<qint64>("hiddenAgo"); // -1: never hidden
        QTest::addColumn<bool>("opens");
        QTest::newRow("never hidden") << qint64(-1) << true;
        QTest::newRow("just closed") << qint64(100) << false;
        // The boundary belongs to the pause: exactly 400 ms after closing the menu still stays
        // shut, and one millisecond later it may open.
        QTest::newRow("at 400 ms") << qint64(400) << false;
        QTest::newRow("after 400 ms") << qint64(401) << true;
    }
    void captionReopenPause()
    {
        QFETCH(qint64, hiddenAgo);
        QFETCH(bool, opens);
        const qint64 now = 1000000;
        // A closing time of 0 stands for a menu that was never closed. For the others the time is
        // counted back from now, so 400 ms ago becomes 999600.
        QCOMPARE(ShortcutBar::menuMayOpen(hiddenAgo < 0 ? 0 : now - hiddenAgo, now), opens);
    }

    void iconsOnly()
    {
        BarMap m;
        m.select(m.a);
        QVERIFY(m.bar->familyBox());
        // The entry is worded for the layout it would switch to, not the current one, so its text
        // flips after the trigger.
        QCOMPARE(m.bar->iconsAction()->text(), QStringLiteral("Display only icons"));
        QVERIFY(m.bar->twoRowBlock());
        // A precondition for the rest of the test: the layout checks are made at a scale of 1.
        QCOMPARE(UnitUtil::dpiScale(), 1.0);
        // Recorded before the switch, because the bar loses height in the compact layout and its
        // lower edge has to stay where it was.
        const int bottom = m.bar->geometry().bottom();
        m.bar->iconsAction()->trigger();
        QVERIFY(!m.bar->captionsShown());
        QCOMPARE(m.bar->iconsAction()->text(), QStringLiteral("Display icons above texts"));
        QVERIFY(!m.bar->twoRowBlock());
        QLayout* compact = m.bar->compactRow();
        QVERIFY(compact);
        // The order matters as much as the content. The compact row must hold these same widgets,
        // moved over from the two-row block, and the count check rules out extra items such as
        // spacers.
        const QList<QWidget*> expected{m.bar->sizeBox(), m.bar->boldButton(), m.bar->italicButton(),
                                       m.bar->textColorButton(), m.bar->highlightButton()};
        QCOMPARE(compact->count(), expected.size());
        for (int i = 0; i < expected.size(); ++i)
            QCOMPARE(compact->itemAt(i)->widget(), expected.at(i));
        // isHidden asks whether the widget itself was hidden, whereas !isVisible would also be
        // true for a widget whose page is not in front. The caption loop below depends on that
        // difference.
        QVERIFY(m.bar->familyBox()->isHidden());
        QVERIFY(m.bar->growButton()->isHidden());
        QVERIFY(m.bar->shrinkButton()->isHidden());
        for (QLabel* caption : m.bar->captions())
            QVERIFY(caption->isHidden());
        QCOMPARE(m.bar->geometry().bottom(), bottom);
        // The direct call toggles just as the menu entry does, and shows that the two-row block
        // and the family box come back.
        m.bar->changeLayout();
        QVERIFY(m.bar->twoRowBlock());
        QVERIFY(!m.bar->familyBox()->isHidden());
    }

    // Picking a relationship's target where the bar lies must reach the canvas:
    // the bar steps aside until the relationship is made.
    void stepsAsideWhileARelationshipIsDrawn()
    {
        BarMap m;
        m.view.selectObject(m.a, true);
        QTRY_VERIFY(m.bar->isVisible());
        m.frame.commands<EditCommands>()->addRelationship();
        // Checked without waiting: the command itself has to hide the bar, or a quick click on a
        // target under it would land on the bar.
        QVERIFY(!m.bar->isVisible());
        QVERIFY(m.view.insertRelationship(false, m.b));
        QTRY_VERIFY(m.bar->isVisible());
        // The finished relationship becomes the selection, so the bar returns on the relationship
        // page and not on the topic page it left.
        QCOMPARE(m.bar->pageStack()->currentIndex(), int(ShortcutBar::RelationshipPage));
    }

    // The floating layer's pop-ups are painted on the page, below the bar: the
    // bar steps aside while a link list meets it and comes back once it closes.
    void stepsAsideForTheLinkList()
    {
        BarMap m;
        // Two links are needed so that hovering opens a list to choose from.
        for (int i = 0; i < 2; ++i) {
            JXHyperlink* link = m.a->hyperlinkSheet()->autoAddHyperlink();
            link->setType(3);
            link->setTarget(QStringLiteral("https://example.org/%1").arg(i), QString());
        }
        // The topic is measured again and the map laid out anew before the icon's rectangle is
        // read. Otherwise the position would not account for the added links.
        m.a->calcLayout();
        JXLayoutMindmap::reLayoutMindMap(m.page);
        // B is selected while the links sit on A, so the bar belongs to a topic other than the one
        // whose list opens.
        m.select(m.b);
        QTRY_VERIFY(m.bar->isVisible());
        QRectF button;
        for (const auto& icon : topicParts(m.a).icons)
            if (icon.first == 803)
                button = icon.second;
        QVERIFY(!button.isEmpty());
        QWidget* port = m.view.viewport();
        // the pointer passing over the canvas, no button held
        auto hover = [port](const QPoint& at) {
            QMouseEvent move(QEvent::MouseMove, at, port->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
            // sendEvent delivers the move synchronously, so the list's state can be checked on the
            // very next line.
            QApplication::sendEvent(port, &move);
        };
        const QPoint onButton = m.view.pageToViewport(button.center());
        const QPoint away(port->width() - 5, port->height() - 5);
        hover(onButton);
        JXFloat* layer = m.view.m_float;
        QVERIFY(layer->floatingMenu.isOpen());
        // The first hover serves to learn where the list appears. With the bar at its normal place
        // it also shows that the bar is up once the list has closed.
        const QPoint list = m.view.pageToViewport(layer->floatingMenu.rect.topLeft());
        hover(away);
        QVERIFY(!layer->floatingMenu.isOpen());
        QVERIFY(m.bar->isVisible());
        // Stored before the bar is moved by hand. At the end the bar must return to this computed
        // place, not to the spot where the test put it.
        const QPoint placed = m.bar->pos();
        // the bar where the list comes, as for a topic selected just below
        m.bar->move(m.bar->parentWidget()->mapFromGlobal(port->mapToGlobal(list)));
        hover(onButton);
        QVERIFY(layer->floatingMenu.isOpen());
        QVERIFY(!m.bar->isVisible());
        hover(away);
        QVERIFY(!layer->floatingMenu.isOpen());
        QTRY_VERIFY(m.bar->isVisible());
        QCOMPARE(m.bar->pos(), placed);
    }

    // A change made in the Style panel shows in the bar while it stays up.
    // The bar casts its shadow on the map: darkest just under it, none far
    // away, the same after the bar moved to another topic.
    void castsAShadow_data()
    {
        QTest::addColumn<int>("below"); // pixels under the bar's lower edge
        QTest::addColumn<bool>("shaded");
        QTest::newRow("just under") << 3 << true;
        // At 14 pixels the shadow is expected to be fainter than just under the bar but still
        // measurable, so a hard-edged strip of a few pixels would fail here.
        QTest::newRow("within the blur") << 14 << true;
        QTest::newRow("far under") << 60 << false;
    }
    void castsAShadow()
    {
        QFETCH(int, below);
        QFETCH(bool, shaded);
        BarMap m;
        for (JXMMShape* topic : {m.a, m.b}) {
            m.view.selectObject(topic, true);
            QTRY_VERIFY(m.bar->isVisible());
            // In the second round the bar may still be up from the first, so the wait above can
            // pass at once. Handling pending events lets a move to the new topic happen before the
            // geometry is read.
            QCoreApplication::processEvents();
            const QRect bar = m.bar->geometry();
            const QPoint at(bar.center().x(), bar.bottom() + below);
            QVERIFY(m.view.rect().contains(at));
            // The same pixel is read with the bar shown and with it hidden, so the map's own
            // colour drops out of the comparison. A lower grey value means darker.
            const int with = qGray(m.view.grab().toImage().pixel(at));
            m.bar->hide();
            const int without = qGray(m.view.grab().toImage().pixel(at));
            // Shown again before the comparison, so the next topic starts with the bar up as a
            // user would have it.
            m.bar->show();
            if (shaded)
                QVERIFY2(with < without, qPrintable(QStringLiteral("%1 on %2").arg(with).arg(without)));
            else
                QCOMPARE(with, without);
        }
    }

    void followsChangesMadeElsewhere()
    {
        BarMap m;
        m.view.selectObject(m.a, true);
        QTRY_VERIFY(m.bar->isVisible());
        JXTextFormat size;
        size.charFormat.setFontPointSize(31);
        // The change goes to the view and bypasses the bar, whose box can show 31 only if it
        // refreshes without a new selection.
        m.view.setTextFormat(size, JXTextFormat::Size, false, false);
        // Compares just the beginning, so a decimal part or unit after the number does not matter.
        QTRY_VERIFY2(m.bar->sizeBox()->currentText().startsWith(QLatin1String("31")),
                     qPrintable(m.bar->sizeBox()->currentText()));
        m.view.setFillColor(JXColor(QColor(10, 120, 40)), false);
        StyleButton* fillButton = m.bar->button(ShortcutBar::TopicPage, QStringLiteral("Fill"));
        QTRY_COMPARE(fillButton->colorBrush().color(), QColor(10, 120, 40));
    }

    // The panels that float over the map are in the bar's way once they show:
    // the find panel is the view's child, the spelling panel the window's.
    void panelsOverTheMapAreInTheWay_data()
    {
        QTest::addColumn<QString>("command");
        QTest::newRow("find") << "Find";
        QTest::newRow("spelling") << "ShowSpellCheck";
    }
    void panelsOverTheMapAreInTheWay()
    {
        QFETCH(QString, command);
        BarMap m;
        m.select(m.a);
        // The list must be empty beforehand, or a panel that was already open could be mistaken
        // for the one the command shows.
        QCOMPARE(ShortcutBar::panelsIn(&m.view), QVector<QRect>());
        QVERIFY(m.frame.get<CommandEntries>()->run(command));
        QWidget* panel = command == "Find" ? static_cast<QWidget*>(m.frame.commands<FindCommands>()->findReplaceWidget())
                                           : m.frame.commands<SpellCommands>()->spellCheckPanel();
        QVERIFY(panel);
        QTRY_VERIFY(panel->isVisible());
        // The two panels have different parents, so the rectangle is mapped through global
        // coordinates into the view's, the system in which panelsIn reports.
        const QRect r(m.view.mapFromGlobal(panel->mapToGlobal(QPoint(0, 0))), panel->size());
        QCOMPARE(ShortcutBar::panelsIn(&m.view), QVector<QRect>({r}));
    }

    void turnOff()
    {
        BarMap m;
        // The option page's content must be built before its check box can be fetched.
        m.frame.commands<OptionsCommands>()->optionPage()->createContent();
        CustomCheckBox* box = m.frame.commands<OptionsCommands>()->optionPage()->generalSection()->miniToolbarBox();
        // Ticked explicitly so that the unticked box at the end is a result of turning the bar off
        // and not its initial state.
        box->setChecked(true);
        // The responder has to be ready before the trigger, because the confirmation is modal and
        // would otherwise block the test with nobody to answer it.
        ModalResponder responder;
        responder.answer("OK");
        m.bar->turnOffAction()->trigger();
        QVERIFY(responder.waitDone());
        // The box shows its text as rich text.
        const QString text = QStringLiteral("Are you sure to turn off the Mini Toolbar?  "
                                            "You can re-enable it in Options>General.");
        // The record joins title and text with a bar character. Escaping turns the > in
        // "Options>General" into &gt;, which is how the rich text has to carry it.
        QCOMPARE(responder.seen().value(0), QStringLiteral("Mini Toolbar|") + text.toHtmlEscaped());
        QVERIFY(!JXConfig::instance().showMiniToolbar);
        QVERIFY(!box->isChecked());
        QVERIFY(!m.frame.commands<FormatCommands>()->miniToolbar());
    }

    void textColourButtonIgnoresSameType()
    {
        BarMap m;
        // The button applies the most recent font colour, so the list is filled with a single
        // known value, pure red.
        JXConfig::instance().recentFontColors = QStringList{QStringLiteral("#ff0000")};
        // This option in the font panel extends a change to topics of the same kind. With it
        // ticked, B staying as it was proves that the bar's button does not take it over.
        SidePanelsForFormat::fontPanelOf(&m.frame, false)->sameTypeBox()->setChecked(true);
        m.select(m.a);
        const QColor before = m.b->getTextFormat().textColor.qColor();
        m.bar->textColorButton()->click();
        QCOMPARE(m.a->getTextFormat().textColor.qColor(), QColor(Qt::red));
        QCOMPARE(m.b->getTextFormat().textColor.qColor(), before);
        // One click is one undo step, counted from the history that BarMap emptied.
        QCOMPARE(m.doc->actionManager()->undoCount(), 1);
        // The menu is the dock's own.
        QCOMPARE(m.bar->textColorButton()->menu(), SidePanelsForFormat::fontPanelOf(&m.frame, false)->fontColorMenu());
    }

    void connectorSwatch_data()
    {
        QTest::addColumn<int>("borderPaint"); // JXPaint type of the border line
        QTest::addColumn<QStringList>("recentShapeColors");
        QTest::addColumn<QColor>("border");
        QTest::addColumn<QColor>("connector");
        // The same colour that the test puts on the swatches beforehand. Finding it afterwards
        // means the update left the swatch alone, which is expected for a gradient that one colour
        // cannot represent.
        const QColor kept(1, 2, 3);
        // The connector swatch always shows the branch as drawn (an invalid colour below).
        QTest::newRow("gradient border kept") << int(JXPaint::Linear) << QStringList() << kept << QColor();
        QTest::newRow("no line, no recent") << int(JXPaint::None) << QStringList() << QColor(Qt::transparent)
                                            << QColor();
        // A recent colour must not stand in for a missing line: the border swatch stays
        // transparent whether or not the list is empty.
        QTest::newRow("no line, recent colour") << int(JXPaint::None) << QStringList{QStringLiteral("#00ff00")}
                                                << QColor(Qt::transparent) << QColor();
        QTest::newRow("solid: branch colour") << int(JXPaint::Solid) << QStringList() << QColor(Qt::blue)
                                              << QColor();
    }
    void connectorSwatch()
    {
        QFETCH(int, borderPaint);
        QFETCH(QStringList, recentShapeColors);
        QFETCH(QColor, border);
        QFETCH(QColor, connector);
        BarMap m;
        JXConfig::instance().recentShapeColors = recentShapeColors;
        JXLineFormat line = m.a->getLineFormat();
        if (borderPaint == JXPaint::Solid) {
            line.paint.setSolidColor(JXColor(QColor(Qt::blue)));
        } else if (borderPaint == JXPaint::None) {
            line.paint.setNone();
        } else {
            const JXColor colours[2] = {JXColor(QColor(Qt::red)), JXColor(QColor(Qt::yellow))};
            // The stops are the relative positions of the two colours, from start to end of the
            // gradient.
            const float stops[2] = {0, 1};
            line.paint.setGradient(JXPaint::Linear, colours, stops, 2, 0, 0);
        }
        m.a->setLineFormat(line, 0xffff);
        // Confirms that the paint type was really stored, so a swatch mismatch later cannot come
        // from a line format that was not applied.
        QCOMPARE(int(m.a->getLineFormat().paint.type()), borderPaint);
        m.view.selectObject(m.a, false);
        StyleButton* borderButton = m.bar->button(ShortcutBar::TopicPage, QStringLiteral("Border"));
        StyleButton* connectorButton = m.bar->button(ShortcutBar::TopicPage, QStringLiteral("Connector"));
        QVERIFY(borderButton && connectorButton);
        // Both swatches start from a marker colour, so a button that is updated can be told from
        // one that is skipped.
        borderButton->setColor(QBrush(QColor(1, 2, 3)));
        connectorButton->setColor(QBrush(QColor(1, 2, 3)));
        m.bar->updateButtonColors(ShortcutBar::Topic);
        // Compares packed rgba values, because QColor's own equality also looks at how the colour
        // is specified and could tell apart two that look the same.
        QCOMPARE(borderButton->colorBrush().color().rgba(), border.rgba());
        // The connector column is invalid in all four rows, so the expected value is taken from
        // the topic's branch colour at this moment.
        const QColor expectedConnector = connector.isValid() ? connector : m.a->reflectBranchColor().qColor();
        QCOMPARE(connectorButton->colorBrush().color().rgba(), expectedConnector.rgba());
    }
};

// Supplies main() with an application object and runs the slots. Because the Q_OBJECT class is
// defined in a source file, its generated moc code has to be included below it.
QTEST_MAIN(TestAppMiniToolbar)
#include "test_app_minitoolbar.moc"
