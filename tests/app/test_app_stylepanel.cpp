// The style panel of the format dock and its font section, driven through a
// main window with a real map on its canvas.
#include <QtTest>

#include "AppFrame.h"
#include "AppWindow.h"
#include "ThemeStyle.h"
#include "FormatCommands.h"
#include "DocumentCommands.h"

#include <QAction>
#include <QApplication>
#include <QColorDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextEdit>
#include <QPainter>
#include <QToolButton>

#include "ActionManager.h"
#include "CustomBtn.h"
#include "CustomCheckBox.h"
#include "CustomColorDialog.h"
#include "CustomSpinBox.h"
#include "DKFontSettingPage.h"
#include "GalleryItemColor.h"
#include "GalleryMenu.h"
#include "JXConfig.h"
#include "JXDocument.h"
#include "JXConnector.h"
#include "JXImage.h"
#include "JXMMShape.h"
#include "JXMultiSel.h"
#include "JXPage.h"
#include "JXShape.h"
#include "JXTable.h"
#include "JXText.h"
#include "JXView.h"
#include "PageOps.h"
#include "PageStyleCommands.h"
#include "PageStyleRules.h"
#include "ShortcutBar.h"
#include "StyleButton.h"
#include "MdiView.h"
#include "MenuStyleButton.h"
#include "ModalResponder.h"
#include "NewMapStyle.h"
#include "RibbonGallery.h"
#include "SharedColorDialog.h"
#include "SizeComboBox.h"
#include "StylePictures.h"
#include "ImageInk.h"
#include "ThemeRecords.h"
#include "UnitUtil.h"
#include "app_fixtures.h"
#include "app_test_config.h"
#include "SidePanelsForFormat.h"

using namespace Qtitan;

namespace {

// A window with a map of a main idea and two main topics, the style page shown.
struct StyleMap : WindowMap
{
    // Both topics stay null until the constructor's body runs, since the panels below are fetched
    // while the members are initialised.
    JXMMShape* a = nullptr;
    JXMMShape* b = nullptr;
    NewMapStyle* style = SidePanelsForFormat::stylePanelOf(&frame, false);
    // Asked with true because with false the font section is null until a first selection has
    // built it, as madeAtFirstSelection checks.
    DKFontSettingPage* font = SidePanelsForFormat::fontPanelOf(&frame, true);

    StyleMap()
    {
        a = add(QStringLiteral("A"));
        b = add(QStringLiteral("B"));
        view.selectObject(root, false);
        // Empties the history so that an undo in a test takes back what the test did, not the
        // topics added here.
        doc->actionManager()->clear();
    }
    void select(JXOpeObject* o) { view.selectObject(o, false); }
    void selectMany(const QVector<JXItem*>& items) { view.selectItems(items, false); }
    // Brings the panel up to date with the view's selection by hand, after a quiet select(). With
    // true the panel may turn to another page; applyFalseAndNoPage shows that false leaves the
    // page as it is.
    void refresh() { style->updateForSelection(view.selection(), true); }
    // A boundary or summary around the selection, then selects it.
    bool insertLine(bool summary)
    {
        // Works on the current selection, so topics must be selected first. The new line is then
        // looked up on the page by its kind, and false means that either the insertion or that
        // search failed. Keep to one line of a kind in a test, so the search cannot meet another
        // one.
        if (!view.insertBoundary(summary))
            return false;
        JXObject* line = findKind(page, summary ? JXKind::Summary : JXKind::Boundary);
        select(line ? static_cast<JXShape*>(line) : nullptr);
        return line != nullptr;
    }
};

// A line weight in points to two decimals, as weight menus are compared.
QString weightText(double points)
{
    // Rounds by way of whole hundredths, which also drops trailing zeros: 1.125 becomes 112.5,
    // then 113, and reads "1.13", while 6 reads "6".
    return QString::number(qRound(points * 100) / 100.0);
}

} // namespace

// Most tests call the panel's slots directly instead of pressing its controls. The slots read the
// state of their box, so a test sets the box first and calls the slot afterwards. Results are read
// from the map's objects, from the controls, and from the number of undo steps.
class TestAppStylePanel : public QObject
{
    Q_OBJECT
    TestConfigDir* m_config = nullptr;

private slots:
    void init() { m_config = openFreshConfig(); }
    void cleanup() { closeFreshConfig(m_config); }

    // Callouts, relationships and an empty selection all share page 0 with topics and differ in
    // the parts of it that show. Pictures and tables share page 1 and differ in the title.
    void kindDispatch_data()
    {
        QTest::addColumn<QString>("what");
        QTest::addColumn<int>("page");
        QTest::addColumn<bool>("sections");
        QTest::addColumn<bool>("fontShown");
        QTest::addColumn<bool>("relationship");
        QTest::addColumn<bool>("note");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("title");   // of the picture page
        QTest::newRow("topic") << "topic" << 0 << true << true << false << false << int(NewMapStyle::Topic) << QString();
        QTest::newRow("two topics") << "topics" << 0 << true << true << false << false << int(NewMapStyle::Topic) << QString();
        QTest::newRow("callout") << "callout" << 0 << true << true << false << false << int(NewMapStyle::Callout) << QString();
        QTest::newRow("relationship") << "relationship" << 0 << false << true << true << false << int(NewMapStyle::Relationship) << QString();
        QTest::newRow("summary") << "summary" << 3 << true << true << false << false << int(NewMapStyle::Summary) << QString();
        QTest::newRow("boundary") << "boundary" << 2 << true << true << false << false << int(NewMapStyle::Boundary) << QString();
        QTest::newRow("picture") << "picture" << 1 << true << true << false << false << int(NewMapStyle::Picture) << "Picture Format";
        QTest::newRow("table") << "table" << 1 << true << true << false << false << int(NewMapStyle::Picture)
                               << "Table Format";
        QTest::newRow("nothing") << "nothing" << 0 << false << false << false << true << int(NewMapStyle::Nothing) << QString();
    }
    void kindDispatch()
    {
        QFETCH(QString, what);
        QFETCH(int, page);
        QFETCH(bool, sections);
        QFETCH(bool, fontShown);
        QFETCH(bool, relationship);
        QFETCH(bool, note);
        QFETCH(int, kind);
        QFETCH(QString, title);
        StyleMap m;
        QTemporaryDir dir;
        m.refresh();   // topic page with its sections first
        if (what == QLatin1String("topics")) {
            m.selectMany({m.a, m.b});
        } else if (what == QLatin1String("callout")) {
            m.select(m.a);
            QVERIFY(m.view.insertCallout());
        } else if (what == QLatin1String("relationship")) {
            m.select(m.a);
            QVERIFY(m.view.insertRelationship(false, m.b));
        } else if (what == QLatin1String("summary") || what == QLatin1String("boundary")) {
            m.selectMany({m.a, m.b});
            QVERIFY(m.insertLine(what == QLatin1String("summary")));
        } else if (what == QLatin1String("picture")) {
            m.select(m.a);
            QVERIFY(m.view.insertPicture(pictureFile(dir, 30, 20)));
            m.select(m.a->pictures().value(0));
        } else if (what == QLatin1String("table")) {
            m.select(m.a);
            JXTable table;
            // The smallest table there is, one row with one cell. It travels along with the
            // picture, and that is what makes the inserted picture count as a table.
            table.rowCount = table.columnCount = 1;
            table.rows.append(JXTableRow());
            table.rows[0].cells.append(JXTableCell());
            QPixmap pix(40, 20);
            pix.fill(Qt::white);
            QVERIFY(m.view.insertTablePicture(pix, QStringLiteral("png"), &table, true, false));
            m.select(m.a->pictures().value(0));
            QVERIFY(m.a->pictures().value(0)->isTable());
        } else if (what == QLatin1String("nothing")) {
            m.select(nullptr);
        }
        m.refresh();
        QCOMPARE(m.style->pageStack()->currentIndex(), page);
        QCOMPARE(m.style->lastRefreshKind(), kind);
        // The panel stays enabled even with nothing selected; what disables it is a view without a
        // page, see applyFalseAndNoPage.
        QVERIFY(m.style->isEnabled());
        if (page == 1)
            QCOMPARE(m.style->pictureTitle->text(), title);
        if (page == 0) {
            // The window is never shown in this test, so isVisible() would be false throughout.
            // isVisibleTo() asks whether the part would show if the panel did.
            QCOMPARE(m.style->topicSections()->isVisibleTo(m.style), sections);
            QCOMPARE(m.style->fontSection()->isVisibleTo(m.style), fontShown);
            QCOMPARE(m.style->relationshipContainer()->isVisibleTo(m.style), relationship);
            QCOMPARE(m.style->noSelectionNote()->isVisibleTo(m.style), note);
        }
    }

    // A branch connector refreshes for kind 7 and keeps the page shown.
    void connectorKeepsPage()
    {
        StyleMap m;
        // The summary page is opened first because it is not page 0: a panel that fell back to the
        // topic page for a connector would be noticed.
        m.selectMany({m.a, m.b});
        QVERIFY(m.insertLine(true));
        m.refresh();
        QCOMPARE(m.style->pageStack()->currentIndex(), int(NewMapStyle::SummaryPage));
        JXMMConnector connector;
        m.style->updateForSelection(&connector, true);
        QCOMPARE(m.style->pageStack()->currentIndex(), int(NewMapStyle::SummaryPage));
        QCOMPARE(m.style->lastRefreshKind(), int(NewMapStyle::Connector));
    }

    // apply false (collapsed dock): the page is left; no page at all disables the panel.
    void applyFalseAndNoPage()
    {
        StyleMap m;
        m.refresh();
        m.selectMany({m.a, m.b});
        // Makes a summary, which has a page of its own. The panel is still expected on the topic
        // page, so the comparison fails if false were treated like true.
        QVERIFY(m.view.insertBoundary(true));
        m.style->updateForSelection(m.view.selection(), false);
        QCOMPARE(m.style->pageStack()->currentIndex(), int(NewMapStyle::TopicPage));
        const auto emptyWindow = makeMainWindow();
        AppFrame& empty = *AppFrame::of(emptyWindow.get());
        QVERIFY(empty.actionStateView() == nullptr || empty.actionStateView()->page() == nullptr);
        if (empty.actionStateView()) {
            SidePanelsForFormat::stylePanelOf(&empty, false)->updateForSelection(nullptr, true);
            QVERIFY(!SidePanelsForFormat::stylePanelOf(&empty, false)->isEnabled());
        }
    }

    void colourMark_data()
    {
        // From panel index 84 on, the gallery's item number is one higher than the panel index, so
        // 84 is item 85 and 90 is item 91. The theme colours before that have the same number in
        // both. A -1 asks the test to look for a usable theme colour itself.
        QTest::addColumn<int>("panelIndex");
        QTest::addColumn<int>("item");
        QTest::newRow("theme colour") << -1 << -1;
        QTest::newRow("first standard 84") << 84 << 85;
        QTest::newRow("standard 90") << 90 << 91;
    }
    void colourMark()
    {
        QFETCH(int, panelIndex);
        QFETCH(int, item);
        StyleMap m;
        m.frame.commands<PageStyleCommands>()->updateRecentColorGalleries(true);
        // The gallery marks a single item, so a colour that occurs twice would not tell which
        // index to expect. The loop takes the first index the helper accepts and stops there, as
        // panelIndex is then no longer negative. If there is none, the check below fails.
        if (panelIndex < 0) {
            // a theme colour that stands once in the panel (tints repeat)
            for (int i = 10; i < 84 && panelIndex < 0; ++i)
                if (colourAtPanelIndex(m.page, i))
                    panelIndex = item = i;
        }
        RibbonGalleryItem* colour = colourAtPanelIndex(m.page, panelIndex);
        QVERIFY(colour);
        m.select(m.a);
        m.view.setFillColor(static_cast<GalleryItemColor*>(colour)->color(), false);
        m.style->showFillColorPanel();
        QCOMPARE(m.style->topicFill.gallery->checkedIndex(), item);
    }

    void noFillOpensUnmarked()
    {
        StyleMap m;
        m.select(m.a);
        m.view.setFillNoneOrSolid(true, false);
        // Leaves an old mark in the gallery, so that -1 afterwards shows that opening the panel
        // cleared it, not that it was never set.
        m.style->topicFill.gallery->setCheckedIndex(3);
        m.style->showFillColorPanel();
        QCOMPARE(m.style->topicFill.gallery->checkedIndex(), -1);
    }

    // Hover previews without an undo step, leaving restores, a click is one step
    // and records the colour among the recent ones.
    void fillHoverLeaveClick()
    {
        StyleMap m;
        m.frame.commands<PageStyleCommands>()->updateRecentColorGalleries(true);
        m.select(m.a);
        const JXPaint before = m.a->getFillFormat();
        RibbonGalleryItem* item = PageStyleCommands::s_shapeColorGroup->item(90);
        auto* colourItem = dynamic_cast<GalleryItemColor*>(item);
        QVERIFY(colourItem);
        // a click refreshes the shared group: keep the value, not the item
        const JXColor colour = colourItem->color();
        const int steps = m.steps();
        // The preview is written into the topic itself, so the topic's own fill is compared here.
        // What tells a preview from an edit is the number of undo steps, which must not move until
        // the click.
        m.style->itemMoveHoverStyleFill(item);
        QCOMPARE(m.a->getFillFormat().getSolidColor().qColor(), colour.qColor());
        QCOMPARE(m.steps(), steps);
        m.style->hoverLeave();
        QCOMPARE(m.a->getFillFormat().getSolidColor().qColor(), before.getSolidColor().qColor());
        QCOMPARE(m.steps(), steps);
        m.style->itemClickedStyleFill(item);
        QCOMPARE(m.a->getFillFormat().getSolidColor().qColor(), colour.qColor());
        QCOMPARE(m.steps(), steps + 1);
        // The click puts the colour at the front of the recent ones, stored by its name in the
        // form "#rrggbb".
        QCOMPARE(config().recentShapeColors.value(0), colour.qColor().name());
    }

    // Every indicator shows the value of what is selected after a selection
    // change, an undo, a new page or a round trip through another side tab,
    // never the value used last.
    void indicatorsShowTheSelection_data()
    {
        QTest::addColumn<QString>("indicator");
        QTest::addColumn<QString>("action");
        // "summary weight" reads the mark the summary's weight button takes its picture from.
        const QStringList indicators{"branch line",     "mini connector", "weight menu",   "summary weight menu",
                                     "summary weight", "connector style", "font size",     "mini font size"};
        const QStringList actions{"selection change", "undo", "new page", "side tab", "tree map"};
        // Crosses the eight indicators with the five actions into 40 rows, named like "font size,
        // undo", so a failure names both halves.
        for (const QString& i : indicators)
            for (const QString& a : actions)
                QTest::newRow(qPrintable(i + ", " + a)) << i << a;
    }
    void indicatorsShowTheSelection()
    {
        QFETCH(QString, indicator);
        QFETCH(QString, action);
        StyleMap m;
        m.window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&m.window));
        m.frame.commands<FormatCommands>()->showShortBar(true);
        ShortcutBar* bar = m.frame.commands<FormatCommands>()->miniToolbar();
        QVERIFY(bar);
        m.frame.showSidePanelPage(1);
        // Clears what the setup may have recorded, so the undo further down takes back the one
        // change made by the test.
        m.doc->actionManager()->clear();
        // Matches both "summary weight" and "summary weight menu". In these rows the value is
        // tried on a topic and then read from a summary, whose own line must show instead.
        const bool summary = indicator.startsWith(QLatin1String("summary weight"));
        PageStyleCommands* styles = m.frame.commands<PageStyleCommands>();
        const QColor used(Qt::red);
        // Red is the value tried and also the recent colour, so an indicator that falls back to
        // the colour used last turns red and no longer agrees with the selection.
        config().recentShapeColors = QStringList{used.name()};

        // The value the user tries on the selection.
        auto change = [&] {
            if (indicator == QLatin1String("branch line") || indicator == QLatin1String("mini connector"))
                m.view.setBranchLineColor(JXColor(used), false);
            else if (indicator.contains(QLatin1String("weight"))) {
                // 6 pt picked in the menu, as a user does.
                m.style->showLineWeightMenu();
                RibbonGalleryItem* six = m.style->lineWeight.group->item(8);
                // Setting the mark as well as calling the slot leaves the 6 pt entry marked, as a
                // real pick does. That leftover mark is what a missing update would keep showing.
                m.style->lineWeight.gallery->setCheckedItem(six);
                m.style->itemClickedStyleLineWeight(six);
            } else if (indicator == QLatin1String("connector style")) {
                styles->showConnectStyleMenu();
                RibbonGalleryItem* elbow = styles->connectStyleGallery()->item(3);
                QVERIFY(elbow);
                styles->connectStyleGallery()->setCheckedItem(elbow);
                emit styles->connectStyleGallery()->itemClicked(elbow);
            }
            else {
                JXTextFormat size;
                size.charFormat.setFontPointSize(31);
                m.view.setTextFormat(size, JXTextFormat::Size, false, false);
            }
        };
        // What the indicator shows and what the selection holds.
        auto shown = [&]() -> QString {
            // Both this lambda and the next return text in every case, even without a selection or
            // a marked entry. One comparison then serves all indicators, and a failure prints
            // readable values.
            JXOpeObject* sel = m.view.selection();
            if (!sel)
                return QStringLiteral("no selection");
            if (indicator == QLatin1String("branch line"))
                return m.style->branchLineButton->swatchBrush().color().name();
            if (indicator == QLatin1String("mini connector"))
                return bar->button(ShortcutBar::TopicPage, QStringLiteral("Connector"))->colorBrush().color().name();
            if (indicator.contains(QLatin1String("weight"))) {
                // The menu rows open the menu first, which sets the mark. The plain "summary
                // weight" row reads the mark without opening it, so there the refresh after the
                // selection must already have moved it.
                if (indicator.endsWith(QLatin1String("menu")))
                    m.style->showLineWeightMenu();
                RibbonGalleryItem* marked = m.style->lineWeight.gallery->getCheckedItem();
                return marked ? weightText(marked->caption().toDouble()) : QStringLiteral("none marked");
            }
            if (indicator == QLatin1String("connector style"))
                return QString::number(styles->connectStyleGallery()->checkedIndex());
            if (indicator == QLatin1String("font size"))
                return m.font->sizeBox()->currentText();
            return bar->sizeBox()->currentText();
        };
        auto held = [&]() -> QString {
            JXOpeObject* sel = m.view.selection();
            if (!sel)
                return QStringLiteral("no selection");
            JXMMShape* topic = sel->objToMMShape();
            if (indicator == QLatin1String("branch line") || indicator == QLatin1String("mini connector"))
                return topic ? topic->reflectBranchColor().qColor().name() : QStringLiteral("no topic");
            if (indicator.contains(QLatin1String("weight"))) {
                const double pt = UnitUtil::pixelToUnit(sel->getLineFormat().width, QStringLiteral("pt"));
                // A line without width counts as having no weight, worded the same as an unmarked
                // gallery so that the two agree.
                return pt > 0 ? weightText(pt) : QStringLiteral("none marked");   // no line, no weight
            }
            if (indicator == QLatin1String("connector style"))
                return topic ? QString::number(pagestyle::connectorItemOfStyle(topic->connectorStyle())) : QStringLiteral("no topic");
            QTextCharFormat f = topic->text()->textFormat().charFormat;
            // A topic without a size of its own is drawn in its theme's size, and the size boxes
            // are expected to show that one.
            const double size = f.hasProperty(QTextFormat::FontPointSize) ? f.fontPointSize()
                                                                          : ThemeStyle::topicStyle(topic).font.pointSizeF();
            return QString::number(size, 'g', 6);
        };
        // The summary's own line is what its weight menu tells.
        auto selectTarget = [&](JXOpeObject* fallback) {
            // The summary rows ignore the topic passed in and put a new summary around the topic
            // held in the map. The other rows select the given topic with true, so the panel has
            // to notice the change by itself.
            if (summary) {
                m.select(m.a);
                QVERIFY(m.insertLine(true));
                // (selected quietly: the panel hears of it as from a click)
                m.refresh();
            } else {
                m.view.selectObject(fallback, true);
            }
        };

        m.view.selectObject(m.a, true);
        change();
        if (action == QLatin1String("selection change")) {
            // The main idea has no border of its own: its branch swatch once showed the colour used last.
            selectTarget(m.root);
        } else if (action == QLatin1String("undo")) {
            m.doc->actionManager()->undo();
            // The summary is added after the undo. Added before, it would be the latest step, and
            // the undo would take it back instead of the weight.
            if (summary)
                selectTarget(m.a);
        } else if (action == QLatin1String("new page")) {
            JXPage* page = pageops::addPage(&m.view, 0, true, true);
            QVERIFY(page && m.view.page() == page);
            JXMMShape* centre = page->centerTopic(true);
            QVERIFY(centre && !centre->subIds().isEmpty());
            // The map's page and topic are pointed at the new page, because insertLine looks for
            // its line on that page and the summary rows select that topic.
            m.page = page;
            m.a = page->getMMShapeByID(centre->subIds().first());
            QVERIFY(m.a);
            selectTarget(centre);
        } else if (action == QLatin1String("tree map")) {
            // The layout brings the main idea its own theme look.
            m.view.setMapLayout(3, QStringLiteral("Map Layout"));
            selectTarget(m.root);
        } else {
            m.frame.showSidePanelPage(0);
            // The change is made while another side tab is showing, so the panel has to catch up
            // when its own tab returns.
            change();
            m.frame.showSidePanelPage(1);
            if (summary)
                selectTarget(m.a);
        }
        // Both sides are worked out again at each try, which leaves time for refreshes that arrive
        // through the event loop.
        QTRY_COMPARE(shown(), held());
    }

    // The table has nine weights, items 0 to 8, with 1.5 pt at 3 and 6 pt at 8. A weight outside
    // it is appended as item 9. Its text has two decimals, so 1.125 is listed as "1.13".
    void lineWeightMark_data()
    {
        QTest::addColumn<double>("points");
        QTest::addColumn<int>("marked");
        QTest::addColumn<QString>("entry");   // the marked entry's text
        QTest::newRow("1.5 pt") << 1.5 << 3 << "1.5";
        // A weight off the table gets an entry of its own, marked: the menu
        // shows the weight in use and never another line's.
        QTest::newRow("1.6 pt, its own entry") << 1.6 << 9 << "1.6";
        QTest::newRow("1.125 pt, a new line's") << 1.125 << 9 << "1.13";
        QTest::newRow("6 pt") << 6.0 << 8 << "6";
    }
    void lineWeightMark()
    {
        QFETCH(double, points);
        QFETCH(int, marked);
        StyleMap m;
        m.select(m.a);
        m.view.setLineFmtWeight(UnitUtil::unitToPixel(points, QStringLiteral("pt")), false);
        // Marks a wrong entry beforehand, so the expected mark can only come from opening the
        // menu.
        m.style->lineWeight.gallery->setCheckedIndex(7);
        m.style->showLineWeightMenu();
        QCOMPARE(m.style->lineWeight.gallery->checkedIndex(), marked);
        QFETCH(QString, entry);
        QCOMPARE(m.style->lineWeight.gallery->getCheckedItem()->caption(), entry);
        // Shown again, the menu holds one entry of its own at most.
        m.style->showLineWeightMenu();
        m.refresh();
        // Opening the menu twice must not pile up entries: ten with a weight outside the table,
        // nine without.
        QCOMPARE(m.style->lineWeight.group->itemCount(), marked == 9 ? 10 : 9);
        // Its own entry applies its own weight.
        m.style->itemClickedStyleLineWeight(m.style->lineWeight.gallery->getCheckedItem());
        // The tolerance is tighter than the rounding of the text. For 1.125 pt the entry reads
        // "1.13", and applying that would be off by 0.005, so the entry has to carry the exact
        // weight.
        QVERIFY(qAbs(UnitUtil::pixelToUnit(m.a->getLineFormat().width, QStringLiteral("pt")) - points) < 0.001);
    }

    // A new relationship's or boundary's weight button draws its own line,
    // not nothing and not the weight used last.
    void weightButtonShowsTheNewLine_data()
    {
        QTest::addColumn<bool>("boundary");
        QTest::newRow("relationship") << false;
        QTest::newRow("boundary") << true;
    }
    void weightButtonShowsTheNewLine()
    {
        QFETCH(bool, boundary);
        StyleMap m;
        m.select(m.a);
        m.refresh();
        m.style->showLineWeightMenu();
        // Makes 6 pt the weight used last, on a topic. A button that drew that weight for the new
        // line would measure the same as the 6 pt line further down and fail the comparison.
        m.style->itemClickedStyleLineWeight(m.style->lineWeight.group->item(8));   // 6 pt, used last
        m.refresh();
        if (boundary) {
            m.selectMany({m.a, m.b});
            QVERIFY(m.insertLine(false));
        } else {
            QVERIFY(m.view.insertRelationship(false, m.b));
        }
        m.refresh();
        QCOMPARE(m.style->lastRefreshKind(), int(boundary ? NewMapStyle::Boundary : NewMapStyle::Relationship));
        MenuStyleButton* button = boundary ? m.style->boundaryWeightButton : m.style->relationWeightButton;
        // The line's thickness in the button's picture, laid on white.
        auto thickness = [button] {
            // The picture may be transparent, so it is painted on white before measuring. The
            // height of the inked area is then the thickness of the drawn line.
            QImage shown(button->picture().size(), QImage::Format_ARGB32);
            shown.fill(Qt::white);
            QPainter p(&shown);
            p.drawPixmap(0, 0, button->picture());
            p.end();
            return inkBox(shown).height();
        };
        const int own = thickness();
        QVERIFY2(own > 0, "the weight button is blank");
        m.style->showLineWeightMenu();
        m.style->itemClickedStyleLineWeight(m.style->lineWeight.group->item(8));
        m.refresh();
        // The same button is measured with the line's own weight and then with 6 pt. The new line
        // has to come out thinner, which rules out a picture of the weight used last.
        QVERIFY2(own < thickness(), qPrintable(QStringLiteral("%1 px against %2 px at 6 pt").arg(own).arg(thickness())));
    }

    void lineWeightClick()
    {
        StyleMap m;
        m.select(m.a);
        // Fills the weight group, whose items are picked below without the menu being opened
        // first.
        m.style->updateLineAllWeight();
        for (int i : {0, 3, 8}) {
            m.style->itemClickedStyleLineWeight(m.style->lineWeight.group->item(i));
            // The width is stored as a float, so the expected value is narrowed to float as well.
            // Without that, the two doubles would differ in their last digits and the comparison
            // would fail.
            QCOMPARE(double(m.a->getLineFormat().width), double(float(UnitUtil::unitToPixel(NewMapStyle::lineWeights().at(i), 10))));
        }
    }

    // A thickness falls into the band it has reached rather than the nearest one: 1.9 is still
    // item 1, 2 is already item 2, and 7.99 stays at item 4. 9 marks item 5, the last of the six.
    void branchStyleMark_data()
    {
        QTest::addColumn<double>("thickness");
        QTest::addColumn<int>("item");
        QTest::newRow("0") << 0.0 << 0;
        QTest::newRow("1.9") << 1.9 << 1;
        QTest::newRow("2") << 2.0 << 2;
        QTest::newRow("7.99") << 7.99 << 4;
        QTest::newRow("9") << 9.0 << 5;
    }
    void branchStyleMark()
    {
        QFETCH(double, thickness);
        QFETCH(int, item);
        StyleMap m;
        m.a->setBranchThickness(thickness);
        m.select(m.a);
        m.style->showBranchStyleMenu();
        QCOMPARE(m.style->branchStyle.group->itemCount(), 6);
        QCOMPARE(m.style->branchStyle.gallery->checkedIndex(), item);
    }

    // Radii are matched to the entries exactly, unlike branch thicknesses, so 7.9 marks nothing
    // instead of a neighbour.
    void cornerMark_data()
    {
        QTest::addColumn<double>("radius");
        QTest::addColumn<int>("item");
        QTest::newRow("7.9 matches nothing") << 7.9 << -1;
        QTest::newRow("12") << 12.0 << 5;
        QTest::newRow("0") << 0.0 << 0;
    }
    void cornerMark()
    {
        QFETCH(double, radius);
        QFETCH(int, item);
        StyleMap m;
        m.select(m.a);
        JXLineFormat line;
        line.cornerRadius = float(radius);
        m.view.setLineFormat(line, 104, false);
        m.style->showBranchRoundMenu();
        QCOMPARE(m.style->corner.gallery->checkedIndex(), item);
    }

    // The stored arrow code is not the gallery position: code 31 sits at item 12. A code the
    // gallery does not offer leaves it unmarked.
    void branchArrowMark_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("item");
        QTest::newRow("code 1 is not offered") << 1 << -1;
        QTest::newRow("code 0") << 0 << 0;
        QTest::newRow("code 31") << 31 << 12;
    }
    void branchArrowMark()
    {
        QFETCH(int, code);
        QFETCH(int, item);
        StyleMap m;
        m.a->setBranchArrow(code);
        m.select(m.a);
        m.style->showBranchArrowMenu();
        QCOMPARE(m.style->branchArrows.gallery->checkedIndex(), item);
    }

    void branchStyleClick()
    {
        StyleMap m;
        m.select(m.a);
        // The event count may not start at zero, so the test compares it with its value before the
        // click. Item 3 is counted under "Thickness3".
        const int before = eventCount(QStringLiteral("NavigationBar"), QStringLiteral("Branch Thickness"), QStringLiteral("Thickness3"));
        m.style->branchThicknessClicked(m.style->branchStyle.group->item(3));
        QCOMPARE(eventCount(QStringLiteral("NavigationBar"), QStringLiteral("Branch Thickness"), QStringLiteral("Thickness3")), before + 1);
        m.style->showBranchStyleMenu();
        QCOMPARE(m.style->branchStyle.gallery->checkedIndex(), 3);
    }

    void textPathHoverOnlyTips_data()
    {
        QTest::addColumn<int>("item");
        QTest::addColumn<QString>("tip");
        QTest::newRow("0") << 0 << "Normal";
        QTest::newRow("1") << 1 << "Up on path";
        QTest::newRow("2") << 2 << "Down on path";
        QTest::newRow("3") << 3 << "Middle on path";
    }
    void textPathHoverOnlyTips()
    {
        QFETCH(int, item);
        QFETCH(QString, tip);
        StyleMap m;
        m.select(m.a);
        QVERIFY(m.view.insertRelationship(false, m.b));
        const int steps = m.steps();
        m.style->itemMoveHoverTextPath(m.style->textPath.group->item(item));
        QCOMPARE(m.style->textPath.gallery->toolTip(), tip);
        // Hovering a text path sets the tip and must not add an undo step, so the count taken
        // after inserting the relationship still holds.
        QCOMPARE(m.steps(), steps);
    }

    // The gallery is filled for the kind of object selected. A relationship has four shapes and a
    // low menu, 51 high against 151 for the others. The line mode button belongs to callouts
    // alone.
    void shapeGalleryByKind_data()
    {
        QTest::addColumn<QString>("what");
        QTest::addColumn<int>("items");
        QTest::addColumn<int>("height");
        QTest::addColumn<bool>("lineMode");
        QTest::newRow("summary") << "summary" << 10 << 151 << false;
        QTest::newRow("boundary") << "boundary" << 10 << 151 << false;
        QTest::newRow("relationship") << "relationship" << 4 << 51 << false;
        QTest::newRow("callout") << "callout" << 12 << 151 << true;
        QTest::newRow("topic") << "topic" << 12 << 151 << false;
    }
    void shapeGalleryByKind()
    {
        QFETCH(QString, what);
        QFETCH(int, items);
        QFETCH(int, height);
        QFETCH(bool, lineMode);
        StyleMap m;
        if (what == QLatin1String("summary") || what == QLatin1String("boundary")) {
            m.selectMany({m.a, m.b});
            QVERIFY(m.insertLine(what == QLatin1String("summary")));
        } else if (what == QLatin1String("relationship")) {
            m.select(m.a);
            QVERIFY(m.view.insertRelationship(false, m.b));
        } else if (what == QLatin1String("callout")) {
            m.select(m.a);
            QVERIFY(m.view.insertCallout());
        } else {
            m.select(m.a);
        }
        m.style->showChangeShapeMenu();
        QCOMPARE(m.style->shape.group->itemCount(), items);
        QCOMPARE(m.style->shape.menu->gallerySize().height(), height);
        QCOMPARE(m.style->lineModeButton->isVisibleTo(m.style->shape.menu), lineMode);
    }

    // A tile clicked in the connector menu keeps no hover mark once the menu
    // closes: after an undo only the style in use is marked.
    void connectorMenuForgetsTheHoveredTile()
    {
        StyleMap m;
        m.window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&m.window));
        m.select(m.a);
        PageStyleCommands* styles = m.frame.commands<PageStyleCommands>();
        GalleryMenu* menu = styles->connectStyleMenu();
        RibbonGallery* gallery = styles->connectStyleGallery();
        QVERIFY(menu && gallery);
        // Shows the menu with popup(), which returns at once, rather than exec(), which would wait
        // inside the menu and never let the test move the mouse.
        auto open = [&] {
            styles->showConnectStyleMenu();
            menu->popup(m.window.mapToGlobal(QPoint(10, 10)));
            return QTest::qWaitForWindowExposed(menu);
        };
        QVERIFY(open());
        const int before = gallery->checkedIndex();
        // Picks a tile other than the marked one, so the click is a real change and there is
        // something to undo.
        const int tile = before == 3 ? 2 : 3;
        const QPoint centre = gallery->getDrawItemRect(tile).center();
        QTest::mouseMove(gallery, centre);
        // Waits until the gallery has taken in the hover. Without a hover mark at the time of the
        // click, the last check would pass without proving anything.
        QTRY_COMPARE(gallery->getSelectedItem(), tile);
        QTest::mouseClick(gallery, Qt::LeftButton, {}, centre);
        QTRY_VERIFY(!menu->isVisible());
        QCOMPARE(gallery->checkedIndex(), tile);
        QVERIFY(m.doc->actionManager()->undo());
        QVERIFY(open());
        QCOMPARE(gallery->checkedIndex(), before);
        // The hover mark and the checked mark are separate states. The undo brings back the
        // checked one, while the hover mark has to be dropped when the menu closes.
        QCOMPARE(gallery->getSelectedItem(), -1);
        menu->hide();
    }

    // The menu marks the shape a topic is drawn with, its theme's when it has none of its own.
    void shapeMenuMarksTheDrawnShape_data()
    {
        QTest::addColumn<QString>("what");
        QTest::newRow("main idea") << "root";
        QTest::newRow("main topic") << "a";
        QTest::newRow("subtopic") << "child";
    }
    void shapeMenuMarksTheDrawnShape()
    {
        QFETCH(QString, what);
        StyleMap m;
        m.select(m.a);
        JXMMShape* child = m.view.insertSubTopic();
        JXMMShape* t = what == "root" ? m.root : what == "a" ? m.a : child;
        // A topic with a shape of its own would mark that one. The bit must be clear for the test
        // to be about the theme's shape.
        QVERIFY(t && !(t->customFormatBits() & JXShape::CustomShape));
        const int drawn = ThemeStyle::topicStyle(t).shape;
        m.select(t);
        m.style->showChangeShapeMenu();
        // Shape numbers start at 1 and gallery items at 0, so shape 1 is expected at item 0.
        QCOMPARE(m.style->shape.gallery->checkedIndex(), drawn - 1);
    }

    void shapeStyleZeroAndOneMarkFirst()
    {
        StyleMap m;
        m.select(m.a);
        m.view.replaceShape(1, false);
        m.style->showChangeShapeMenu();
        QCOMPARE(m.style->shape.gallery->checkedIndex(), 0);
        m.style->itemClickedMMReplaceShape(m.style->shape.group->item(5));
        QCOMPARE(m.a->shapeStyleForUI(), 6);
        // Writes 0 straight into the topic after shape 6 was chosen through the menu, so the mark
        // has to move from item 5 back to the first item. Shapes 0 and 1 both count as the first.
        m.a->setShapeStyle(0);
        m.style->showChangeShapeMenu();
        QCOMPARE(m.style->shape.gallery->checkedIndex(), 0);
    }

    // The mode falls behind the item number by one from the first inner entry on and by two from
    // the first perspective entry: item 9 is mode 9, item 11 is mode 10 and item 21 is mode 19.
    void shadowModes_data()
    {
        QTest::addColumn<int>("item");
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("kind");
        QTest::newRow("ninth outer") << 9 << 9 << 1;
        QTest::newRow("first inner") << 11 << 10 << 2;
        QTest::newRow("first perspective") << 21 << 19 << 3;
    }
    void shadowModes()
    {
        QFETCH(int, item);
        QFETCH(int, mode);
        QFETCH(int, kind);
        QCOMPARE(NewMapStyle::shadowModeOfItem(item), mode);
        StyleMap m;
        m.select(m.a);
        m.style->showShadowPopMenu();
        QCOMPARE(m.style->shadow.group->itemCount(), 26);
        m.style->itemClickedStyleShadow(m.style->shadow.group->item(item));
        QCOMPARE(int(m.a->getShadowFormat().kind), kind);
        m.style->hideShadowPopMenu();
        // The entries exist only while the menu is open, 26 after showing and none after hiding. A
        // test that picks one has to show the menu first.
        QCOMPARE(m.style->shadow.group->itemCount(), 0);
    }

    void refreshTopicWithoutFill()
    {
        StyleMap m;
        config().recentShapeColors.clear();
        m.select(m.a);
        m.view.setFillNoneOrSolid(true, false);
        // Magenta is a marker. For a topic without fill the refresh hides the button and leaves
        // its swatch alone, so the marker must still be there.
        m.style->fillButton->setColorSwatch(QSize(10, 10), QBrush(Qt::magenta), false);
        m.refresh();
        QVERIFY(!m.style->fillBox->isChecked());
        QVERIFY(!m.style->fillButton->isVisibleTo(m.style));
        QCOMPARE(m.style->fillButton->swatchBrush().color(), QColor(Qt::magenta));
    }

    void refreshBoundaryWithoutFillIsGrey()
    {
        StyleMap m;
        m.selectMany({m.a, m.b});
        QVERIFY(m.insertLine(false));
        m.view.setFillNoneOrSolid(true, false);
        m.refresh();
        QVERIFY(!m.style->boundaryFillBox->isChecked());
        // A boundary without fill is treated differently from a topic: its swatch is set to a
        // fixed light grey instead of keeping the earlier colour.
        QCOMPARE(m.style->boundaryFillButton->swatchBrush().color(), QColor(220, 220, 220));
    }

    void layoutsWithoutShapesDisableButtons_data()
    {
        QTest::addColumn<int>("layout");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("30") << 30 << false;
        QTest::newRow("31") << 31 << false;
        QTest::newRow("32") << 32 << false;
        QTest::newRow("mind map") << 0 << true;
    }
    void layoutsWithoutShapesDisableButtons()
    {
        QFETCH(int, layout);
        QFETCH(bool, enabled);
        StyleMap m;
        // Writes the layout code alone, since it is the code on the page that decides whether the
        // five buttons are enabled.
        m.page->setLayoutCodeValue(layout);
        m.select(m.a);
        m.refresh();
        for (MenuStyleButton* b : {m.style->shapeButton, m.style->cornerButton, m.style->branchDashButton,
                                   m.style->arrowButton, m.style->taperButton})
            QCOMPARE(b->isEnabled(), enabled);
    }

    // Ticking "Shadow" on a shadow-less topic applies the outer preset; a topic
    // with a shadow keeps it.
    void shadowBoxAppliesPreset()
    {
        StyleMap m;
        m.select(m.a);
        m.refresh();
        QVERIFY(m.a->getShadowFormat().isNone());
        m.style->shadowBox->setChecked(true);
        m.style->topicShadowToggled();
        // Reads the preset back from the topic: an outer shadow of size 106 with blur 7, offset by
        // 2 both ways, in a colour with alpha 75. Changing the preset means changing these numbers
        // too.
        const JXShadow sh = m.a->getShadowFormat();
        QCOMPARE(int(sh.kind), 1);
        QCOMPARE(int(sh.size), 106);
        QCOMPARE(sh.blur, 7.0);
        QCOMPARE(sh.getColor().qColor().alpha(), 75);
        QCOMPARE(sh.xOffset, 2.0);
        QCOMPARE(sh.yOffset, 2.0);
        QVERIFY(m.style->shadowButton->isVisibleTo(m.style));
        m.style->shadowBox->setChecked(false);
        m.style->topicShadowToggled();
        QVERIFY(m.a->getShadowFormat().isNone());
    }

    void branchNumberBox()
    {
        StyleMap m;
        m.select(m.a);
        m.refresh();
        QVERIFY(!m.style->numberBox->isChecked());
        m.style->numberBox->setChecked(true);
        m.style->branchNumberToggled();
        // The topic is selected, but the numbering is stored on its parent, here the main idea.
        QCOMPARE(m.root->numberingStyle(), 1);
        QCOMPARE(m.style->numberButton->labelText(), QStringLiteral("1, 2, 3"));
        m.style->numberBox->setChecked(false);
        m.style->branchNumberToggled();
        QCOMPARE(m.root->numberingStyle(), 0);
    }

    void boundaryShadowUntickRemoves()
    {
        StyleMap m;
        m.selectMany({m.a, m.b});
        QVERIFY(m.insertLine(false));
        JXOpeObject* boundary = m.view.selection();
        m.view.setShadowMode(4, false);
        // Makes sure there is a shadow to remove; without it the last check would pass even if the
        // box did nothing.
        QVERIFY(!boundary->getShadowFormat().isNone());
        m.refresh();
        QVERIFY(m.style->boundaryShadowBox->isChecked());
        m.style->boundaryShadowBox->setChecked(false);
        m.style->boundaryShadowToggled();
        QVERIFY(boundary->getShadowFormat().isNone());
    }

    // Topic and border boxes hand the keyboard back to the canvas; the
    // boundary boxes leave it on the panel.
    void togglesAndFocus()
    {
        StyleMap m;
        m.window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&m.window));
        // Keyboard focus belongs to the active window, so hasFocus() can turn true only once this
        // window is active. The focus checks retry because activation arrives through the event
        // loop.
        m.window.activateWindow();
        m.select(m.a);
        m.refresh();
        // Focus is put on the box first. Finding it on the canvas afterwards then shows that the
        // slot moved it.
        m.style->fillBox->setFocus();
        m.style->fillBox->setChecked(false);
        m.style->topicFillToggled();
        QVERIFY(m.a->getFillFormat().isNone());
        QVERIFY(!m.style->fillButton->isVisibleTo(m.style));
        QTRY_VERIFY(m.view.hasFocus());
        m.selectMany({m.a, m.b});
        QVERIFY(m.insertLine(false));
        m.refresh();
        m.style->boundaryLineBox->setFocus();
        QTRY_VERIFY(m.style->boundaryLineBox->hasFocus());
        m.style->boundaryLineBox->setChecked(false);
        m.style->boundaryLineToggled();
        QVERIFY(m.view.selection()->getLineFormat().paint.isNone());
        // Compared at once, without a retry: the box had the focus before the slot ran and should
        // still have it right after.
        QVERIFY(m.style->boundaryLineBox->hasFocus());
    }

    // The branch swatches show the colours the branch is drawn in.
    void branchSwatchesShowTheDrawnColours()
    {
        StyleMap m;
        m.select(m.a);
        JXMMShape* child = m.view.insertSubTopic();
        QVERIFY(child && child != m.a);
        // The page's theme put on every topic, as a new map from the File menu has it.
        m.page->applyTheme(ThemeStyle::pageTheme(m.page), false);
        // The main idea has no connector: its line swatch shows its branches' colour.
        const std::pair<JXMMShape*, JXMMShape*> shownBy[] = {{m.a, m.a}, {child, child}, {m.root, m.a}};
        // The first topic of a pair is selected, and the second is the one whose branch colour the
        // line swatch should show. The main idea is paired with one of its main topics.
        for (const auto& [t, branch] : shownBy) {
            m.select(t);
            m.refresh();
            const TopicStyle drawn = ThemeStyle::topicStyle(t);
            QCOMPARE(m.style->branchLineButton->swatchBrush().color(), ThemeStyle::topicStyle(branch).branchColor);
            // A branch without fill is expected to show a white swatch, since there is no colour
            // to take from it.
            const QColor fill = drawn.fill.isNone() ? QColor(Qt::white) : drawn.fill.getSolidColor().qColor();
            QCOMPARE(m.style->branchFillButton->swatchBrush().color(), fill);
        }
    }

    // The first map a user makes: its main idea's line swatch follows the
    // branches its hints add, though the panel saw it first without them.
    void firstMapSwatchShowsItsBranches_data()
    {
        QTest::addColumn<bool>("another");   // a new map after the first one
        QTest::newRow("the first map") << false;
        QTest::newRow("a new map after it") << true;
    }
    void firstMapSwatchShowsItsBranches()
    {
        const std::unique_ptr<QMainWindow> window = makeMainWindow();
        AppFrame& frame = *AppFrame::of(window.get());
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        frame.showSidePanelPage(1);
        NewMapStyle* style = SidePanelsForFormat::stylePanelOf(&frame, false);
        // The first-map flag is a static shared by all views. It is set for this one call and put
        // back at once, so the second map in the other row and later tests are made as usual.
        const bool wasFirst = JXView::s_isFirstShowTest;
        JXView::s_isFirstShowTest = true;
        frame.commands<DocumentCommands>()->newDrawing(true, false);
        JXView::s_isFirstShowTest = wasFirst;
        QFETCH(bool, another);
        if (another)
            frame.commands<DocumentCommands>()->newMapDocument();
        JXMMShape* main = frame.mdiView()->page()->centerTopic();
        QVERIFY(main && main->subShapeNum() == 3);
        // The cast gives both sides the same type, which QCOMPARE needs, and the check makes sure
        // that the panel's swatch is about the main idea.
        QCOMPARE(frame.mdiView()->selection(), static_cast<JXOpeObject*>(main));
        // the colour its branches are drawn in, read off the canvas
        MdiView* view = frame.mdiView();
        JXMMShape* first = main->subShapeAt(0);
        QTRY_VERIFY(view->isVisible());
        const QImage shown = view->viewport()->grab().toImage();
        // Takes the middle of the first branch's connector in page coordinates and converts it to
        // a point in the grabbed picture.
        const QPoint at = view->pageToViewport((first->m_connectorFrom + first->m_connectorTo) / 2);
        // the line's own colour: its most saturated pixel there (the edges are blended)
        QColor drawn;
        // Looks at the 7 by 7 pixels around that point, as the line may pass slightly beside it.
        // Pixels of saturation 120 or less are passed over as background or blended edge.
        for (int dx = -3; dx <= 3; ++dx)
            for (int dy = -3; dy <= 3; ++dy) {
                const QColor c = shown.pixelColor(at + QPoint(dx, dy));
                if (c.saturation() > 120 && (!drawn.isValid() || c.saturation() > drawn.saturation()))
                    drawn = c;
            }
        QVERIFY2(drawn.isValid(), "no branch line drawn there");
        // Adds up the differences of the three channels and accepts less than 40. For example,
        // (200, 60, 60) and (190, 70, 65) differ by 10 + 10 + 5 = 25 and count as the same colour.
        const auto near = [](const QColor& a, const QColor& b) {
            return qAbs(a.red() - b.red()) + qAbs(a.green() - b.green()) + qAbs(a.blue() - b.blue()) < 40;
        };
        QTRY_VERIFY2(near(style->branchLineButton->swatchBrush().color(), drawn),
                     qPrintable(style->branchLineButton->swatchBrush().color().name() + " against " + drawn.name()));
    }

    // A border or boundary line turned off and on again gets the theme's colour back, not black.
    void lineOffAndOnKeepsTheThemeColour()
    {
        StyleMap m;
        m.select(m.a);
        m.refresh();
        const JXColor themed = ThemeStyle::topicThemeStyle(m.a).line.paint.getSolidColor();
        // If the theme's own colour were black, a line that came back black could not be told from
        // one that came back right.
        QVERIFY(themed.qColor() != QColor(Qt::black));
        m.style->borderBox->setChecked(false);
        m.style->borderToggled();
        QVERIFY(m.a->getLineFormat().paint.isNone());
        m.style->borderBox->setChecked(true);
        m.style->borderToggled();
        QCOMPARE(m.a->getLineFormat().paint.getSolidColor().qColor(), themed.qColor());
        // One undo step each way.
        m.doc->actionManager()->undo();
        // A single undo takes back the ticking alone, so the line is off again and not yet in its
        // first state.
        QVERIFY(m.a->getLineFormat().paint.isNone());
    }

    // ---- font section

    // While editing at zoom 2, a 24 pt editor size reads as 12.
    void editorSizeAtZoom()
    {
        StyleMap m;
        m.select(m.a);
        m.view.zoom(2.0, false);
        QVERIFY(JXText::s_richEdit);
        // The editor is shared by all texts, so its cursor is fetched after editing has started on
        // this topic. The size in the editor is scaled by the zoom, and 24 at zoom 2 stands for
        // 12.
        QVERIFY(m.view.startTextEdit(m.a->text(), QPointF()));
        QTextCursor c = JXText::s_richEdit->textCursor();
        c.select(QTextCursor::Document);
        QTextCharFormat big;
        big.setFontPointSize(24);
        c.mergeCharFormat(big);
        c.clearSelection();
        JXText::s_richEdit->setTextCursor(c);
        // Dropping the selection leaves the cursor's own typing format in charge, so the size is
        // set on that as well as on the text.
        JXText::s_richEdit->setCurrentCharFormat(big);
        QTextCharFormat shown;
        QVERIFY(m.font->updateFromTextFormat(shown));
        QCOMPARE(shown.fontPointSize(), 12.0);
        // Ends the edit so that the shared editor is not left attached to a topic of this map when
        // the map goes away.
        m.view.endEditing();
    }

    // Typed sizes are held between 5 and 200, so 250 becomes 200 and 2 becomes 5. Text that is not
    // a number ends at the lower limit too, rather than being refused.
    void typedSizeIsBounded_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<double>("applied");
        QTest::newRow("250") << "250" << 200.0;
        QTest::newRow("2") << "2" << 5.0;
        QTest::newRow("letters") << "abc" << 5.0;
        QTest::newRow("18") << "18" << 18.0;
    }
    void typedSizeIsBounded()
    {
        QFETCH(QString, typed);
        QFETCH(double, applied);
        StyleMap m;
        m.select(m.a);
        QLineEdit* edit = m.font->sizeBox()->lineEdit();
        edit->clear();
        QTest::keyClicks(edit, typed);
        // Return is what applies the typed text to the topic.
        QTest::keyClick(edit, Qt::Key_Return);
        QCOMPARE(m.a->text()->textFormat().pointSize(), applied);
    }

    // Weights are on the scale where 50 is normal and 75 is bold. The half-bold 63 already counts
    // as bold, so the button takes it to normal instead of raising it.
    void boldToggles_data()
    {
        QTest::addColumn<int>("weight");
        QTest::addColumn<int>("after");
        QTest::newRow("normal") << 50 << 75;
        QTest::newRow("bold") << 75 << 50;
        QTest::newRow("63") << 63 << 50;
    }
    void boldToggles()
    {
        QFETCH(int, weight);
        QFETCH(int, after);
        StyleMap m;
        m.select(m.a);
        JXTextFormat f;
        f.charFormat.setFontWeight(weight);
        m.view.setTextFormat(f, JXTextFormat::Weight, false, false);
        m.font->textBold();
        QCOMPARE(m.a->text()->textFormat().weight(), after);
    }

    // The shortcut keys reach the section through the main window.
    void shortcutsReachFontSection()
    {
        StyleMap m;
        m.select(m.a);
        QTextCharFormat before;
        QVERIFY(m.font->updateFromTextFormat(before));
        m.frame.commands<FormatCommands>()->shortCutTextBold();
        QTextCharFormat after;
        QVERIFY(m.font->updateFromTextFormat(after));
        QVERIFY(after.fontWeight() != before.fontWeight());
        m.frame.commands<FormatCommands>()->shortCutTextItalic();
        QVERIFY(m.a->text()->textFormat().italic());
        m.frame.commands<FormatCommands>()->shortCutTextUnderline();
        QVERIFY(m.a->text()->textFormat().underline());
        const double size = m.a->text()->textFormat().pointSize();
        QTextCharFormat shown;
        QVERIFY(m.font->updateFromTextFormat(shown));
        m.frame.commands<FormatCommands>()->shortCutPlusFontSize();
        // The step starts from the size the section shows, which may come from the theme, and is
        // held within the same limits as a typed one. A shown 14 gives 15, and the shrink key then
        // brings back 14.
        QCOMPARE(m.a->text()->textFormat().pointSize(), qBound(5.0, shown.fontPointSize() + 1, 200.0));
        m.frame.commands<FormatCommands>()->shortCutReduceFontSize();
        QCOMPARE(m.a->text()->textFormat().pointSize(), qBound(5.0, shown.fontPointSize(), 200.0));
        Q_UNUSED(size);
    }

    void sizePreviewAndLeave()
    {
        StyleMap m;
        m.select(m.a);
        QTextCharFormat before;
        QVERIFY(m.font->updateFromTextFormat(before));
        const int steps = m.steps();
        const int last = m.font->sizeBox()->count() - 1;
        m.font->textSizePreview(last);
        QCOMPARE(m.a->text()->textFormat().pointSize(), m.font->sizeBox()->itemText(last).toDouble());
        // Leaving the list has to undo the preview by itself: the size shown is the earlier one
        // again and the history has not grown.
        m.font->hoverLeaveFont();
        QTextCharFormat after;
        QVERIFY(m.font->updateFromTextFormat(after));
        QCOMPARE(after.fontPointSize(), before.fontPointSize());
        QCOMPARE(m.steps(), steps);
    }

    void textColourRecentPosition_data()
    {
        QTest::addColumn<int>("item");
        QTest::newRow("recent 100") << 100;
        QTest::newRow("theme 3") << 3;
    }
    void textColourRecentPosition()
    {
        QFETCH(int, item);
        StyleMap m;
        config().recentFontColors = QStringList{"#010101", "#020202", "#030303", "#040404"};
        // The recent colours are set before the gallery is filled, because item 100 is one of them
        // and has to exist when it is fetched below.
        m.frame.commands<PageStyleCommands>()->fillColorGallery();
        m.select(m.a);
        auto* colourItem = dynamic_cast<GalleryItemColor*>(PageStyleCommands::s_textColorGroup->item(item));
        QVERIFY(colourItem);
        // The colour is copied before the click. Clicking changes the recent colours, which are
        // part of this same group, so the item is not relied on afterwards.
        const JXColor colour = colourItem->color();
        m.font->itemClickedFontColor(colourItem);
        QCOMPARE(config().recentFontColors.value(0), colour.qColor().name());
        QCOMPARE(m.a->text()->textFormat().textColor.qColor(), colour.qColor());
    }

    void noHighlightStoresTransparentWhite()
    {
        StyleMap m;
        m.select(m.a);
        m.font->textNoBkColor();
        // No highlight is stored as white with alpha 00, in the form "#aarrggbb". An ordinary
        // colour is stored without the alpha part, as the red of item 13 shows.
        QCOMPARE(config().lastHighlightColor, QStringLiteral("#00ffffff"));
        m.font->itemClickedTextBkColor(m.frame.commands<PageStyleCommands>()->textBackgroundGroup()->item(13));
        QCOMPARE(config().lastHighlightColor, QColor(Qt::red).name());
    }

    // The drawn grow and shrink pictures are light in the dark skin and dark in the light one.
    void growAndShrinkFollowTheSkin_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::newRow("light skin") << false;
        QTest::newRow("dark skin") << true;
    }
    void growAndShrinkFollowTheSkin()
    {
        QFETCH(bool, dark);
        DKFontSettingPage page;
        page.applyTheme(dark);
        for (QToolButton* b : {page.growButton(), page.shrinkButton()}) {
            const QImage icon = b->icon().pixmap(QSize(20, 20)).toImage().convertToFormat(QImage::Format_ARGB32);
            int light = 0, darkInk = 0;
            for (int y = 0; y < icon.height(); ++y)
                for (int x = 0; x < icon.width(); ++x) {
                    const QRgb p = icon.pixel(x, y);
                    // Counts only pixels that are mostly opaque, and sorts them into clearly light
                    // and clearly dark. Greys from 100 to 170 belong to neither, so smoothed edges
                    // do not disturb the result.
                    light += qAlpha(p) > 160 && qGray(p) > 170;
                    darkInk += qAlpha(p) > 160 && qGray(p) < 100;
                }
            // Asks for more than ten pixels of the right tone and none of the other. A blank icon
            // fails, and so does one drawn for the other skin.
            QVERIFY2(dark ? light > 10 && darkInk == 0 : darkInk > 10 && light == 0,
                     qPrintable(QStringLiteral("%1 light, %2 dark pixels").arg(light).arg(darkInk)));
        }
    }

    void rightToLeftAlignmentOrder()
    {
        // The direction matters while the page is being built, so it is switched for the
        // constructor alone and put back at once. The other tests then keep the left-to-right
        // order.
        qApp->setLayoutDirection(Qt::RightToLeft);
        DKFontSettingPage page;
        qApp->setLayoutDirection(Qt::LeftToRight);
        QStringList texts;
        for (QAction* a : page.alignActions())
            texts << a->text();
        QCOMPARE(texts, QStringList({"&Right", "&Center", "&Left", "&Justify"}));
    }

    // ---- picture section

    void keepRatioAndSizes()
    {
        StyleMap m;
        QTemporaryDir dir;
        m.select(m.a);
        QVERIFY(m.view.insertPicture(pictureFile(dir, 300, 200)));
        JXImage* image = m.a->pictures().value(0);
        QVERIFY(image);
        m.select(image);
        m.refresh();
        QCOMPARE(m.style->pageStack()->currentIndex(), int(NewMapStyle::PicturePage));
        m.style->keepRatioBox->setChecked(true);
        // The ratio is taken here from the 300 by 200 picture: 300 / 200 = 1.5. Ticking the box
        // alone does not take it, as zeroRatioKeepsWidth shows.
        m.style->mapImageFixRaidoChanged(true);
        QCOMPARE(m.style->pictureRatio(), 1.5);
        QVERIFY(config().optionFlags & 0x10);
        m.style->widthBox->setValue(150);
        m.style->mapSpinBoxWidthFinished();
        // With the ratio kept, the other side follows from the edited one: 150 / 1.5 = 100.
        QCOMPARE(m.style->heightBox->value(), 100);
        QCOMPARE(image->size(), QSizeF(150, 100));
        m.style->heightBox->setValue(101);
        m.style->mapSpinBoxHeightFinished();
        QCOMPARE(m.style->widthBox->value(), 151);
        // The picture keeps the exact width, 101 * 1.5 = 151.5, while the box holds whole numbers
        // and shows 151. Later sums should start from the picture, not from the box.
        QCOMPARE(image->size(), QSizeF(151.5, 101));
        // one undo step per edit
        m.doc->actionManager()->undo();
        QCOMPARE(image->size(), QSizeF(150, 100));
    }

    // A picture without pixels takes the ratio 0.5 when the ratio is kept.
    void emptyPictureRatio()
    {
        StyleMap m;
        QTemporaryDir dir;
        m.select(m.a);
        QVERIFY(m.view.insertPicture(pictureFile(dir, 30, 20)));
        JXImage* image = m.a->pictures().value(0);
        image->setBitmap(QPixmap(), QStringLiteral("png"));
        QCOMPARE(image->pixmap().height(), 0);
        m.select(image);
        // Ticked before the refresh, because it is the refresh that takes the ratio here. A
        // picture of height 0 offers nothing to divide by, so the panel uses 0.5.
        m.style->keepRatioBox->setChecked(true);
        m.refresh();
        QCOMPARE(m.style->pictureRatio(), 0.5);
    }

    // A ratio of 0 (never taken) leaves the width as it is on a height edit.
    void zeroRatioKeepsWidth()
    {
        StyleMap m;
        QTemporaryDir dir;
        m.select(m.a);
        QVERIFY(m.view.insertPicture(pictureFile(dir, 300, 200)));
        JXImage* image = m.a->pictures().value(0);
        m.select(image);
        m.style->keepRatioBox->setChecked(false);
        m.refresh();
        // Ticked after the refresh and without calling its slot, so the panel keeps the ratio
        // while none has been taken. That is how a ratio of 0 comes about.
        m.style->keepRatioBox->setChecked(true);
        QCOMPARE(m.style->pictureRatio(), 0.0);
        const int width = m.style->widthBox->value();
        m.style->heightBox->setValue(90);
        m.style->mapSpinBoxHeightFinished();
        QCOMPARE(m.style->widthBox->value(), width);
        QVERIFY(image->size().width() > 0);
        // The height edit itself still takes effect; it is only the width that a ratio of 0 must
        // not touch.
        QCOMPARE(image->size().height(), 90.0);
    }

    // "Apply to all the pictures in the page" sizes every picture and is kept by the page.
    void applyToAllPictures()
    {
        StyleMap m;
        QTemporaryDir dir;
        for (JXMMShape* t : {m.a, m.b}) {
            m.select(t);
            QVERIFY(m.view.insertPicture(pictureFile(dir, 30, 20)));
        }
        m.select(m.a->pictures().value(0));
        m.refresh();
        m.style->widthBox->setValue(60);
        m.style->heightBox->setValue(40);
        m.style->applyAllBox->setChecked(true);
        m.style->mapApplyAllImageChanged(true);
        QVERIFY(m.page->applyToAllPictures());
        QCOMPARE(m.a->pictures().value(0)->size(), QSizeF(60, 40));
        QCOMPARE(m.b->pictures().value(0)->size(), QSizeF(60, 40));
        // Without a kept ratio the height stays at 40 when the width becomes 90. The picture
        // checked afterwards is not the selected one, so the later edit reached it through the
        // setting on the page.
        m.style->keepRatioBox->setChecked(false);
        m.style->widthBox->setValue(90);
        m.style->mapSpinBoxWidthFinished();
        QCOMPARE(m.b->pictures().value(0)->size(), QSizeF(90, 40));
    }

    void picturePosition()
    {
        StyleMap m;
        QTemporaryDir dir;
        m.select(m.a);
        QVERIFY(m.view.insertPicture(pictureFile(dir, 30, 20)));
        m.select(m.a->pictures().value(0));
        m.refresh();
        QVERIFY(m.style->positionGallery->isEnabled());
        const int steps = m.steps();
        RibbonGalleryItem* behind = m.style->positionGroup->item(4);
        m.style->mapImgPositionItemHover(behind);
        QVERIFY(m.style->positionGallery->toolTip().contains(QStringLiteral("Behind Text")));
        QCOMPARE(m.steps(), steps);
        m.style->mapImgPositionItemClicked(behind);
        // The position number stored on the topic is the item number in the gallery, so "Behind
        // Text" is 4 in both.
        QCOMPARE(m.a->imagePos(), 4);
        QCOMPARE(m.steps(), steps + 1);
        QCOMPARE(m.style->positionGallery->checkedIndex(), 4);
        // The gallery shows which position the picture has.
        RibbonGallery* gallery = m.style->positionGallery;
        // The window is never shown here, so the gallery is given a size by hand; its items need
        // room to have a rectangle and be drawn.
        gallery->resize(gallery->minimumSize());
        gallery->setCheckedIndex(1);
        const QImage left = gallery->grab().toImage();
        gallery->setCheckedIndex(3);
        const QImage right = gallery->grab().toImage();
        const QRect leftItem = gallery->getDrawItemRect(1);
        QVERIFY(!leftItem.isEmpty());
        // The same item is cut out of both pictures, once marked and once not. A difference means
        // that the mark can be seen.
        QVERIFY(left.copy(leftItem) != right.copy(leftItem));
    }

    // The background chooser sets the picture as the page fill; a cancel changes nothing.
    void backgroundPicture()
    {
        StyleMap m;
        QTemporaryDir dir;
        const QString path = pictureFile(dir, 40, 30);
        {
            // The inner block ends the first responder before the second is made, so two of them
            // are never waiting for the same file dialog.
            ModalResponder responder;
            responder.answer(QDialogButtonBox::Cancel);
            m.style->insertBackgroundPicture();
            QVERIFY(responder.waitDone());
            QVERIFY(m.page->fill().type() != JXPaint::Picture);
        }
        ModalResponder responder;
        responder.answerFile(path);
        m.style->insertBackgroundPicture();
        QVERIFY(responder.waitDone());
        QCOMPARE(int(m.page->fill().type()), int(JXPaint::Picture));
    }

    // ---- shared colour dialog

    void colourDialogOnBlackCancelled()
    {
        ModalResponder responder;
        QColor shown;
        // Runs on the dialog once it is open, notes the colour it starts with and cancels it. The
        // cast passes over any other window.
        responder.answer([&shown](QWidget* w) {
            if (auto* d = qobject_cast<QColorDialog*>(w)) {
                shown = d->currentColor();
                d->reject();
            }
        });
        QColor colour(Qt::black);
        QVERIFY(!pickColorWithDialog(colour));
        QVERIFY(responder.waitDone());
        // Black is opened as a dark grey in the dialog. The caller's colour is a separate matter:
        // after the cancel it must still be black, not that grey.
        QCOMPARE(shown, QColor(50, 50, 50));
        QCOMPARE(colour, QColor(Qt::black));
    }

    void customColoursStopAtSixteen()
    {
        // The custom colours belong to the whole process, so some places may be taken already. The
        // loop fills the rest with colours that differ in red.
        const int start = sharedCustomColorCount();
        for (int i = start; i < QColorDialog::customCount(); ++i)
            addCustomColor(QColor(10 + i, 20, 30));
        QCOMPARE(sharedCustomColorCount(), QColorDialog::customCount());
        // With all places taken a new colour is dropped: the count stays the same and no place
        // holds it, so no older colour was overwritten.
        addCustomColor(QColor(1, 2, 3));
        QCOMPARE(sharedCustomColorCount(), QColorDialog::customCount());
        for (int i = 0; i < QColorDialog::customCount(); ++i)
            QVERIFY(QColorDialog::customColor(i) != QColor(1, 2, 3));
        addCustomColor(QColor(10 + start, 20, 30));   // already there
        QCOMPARE(sharedCustomColorCount(), QColorDialog::customCount());
    }

    // Every menu the context menu's line styles look up exists on the panel.
    // The panel is not shown at start: its contents, the font section and the
    // mini toolbar are made with the first selection, shown on the style page.
    void madeAtFirstSelection()
    {
        const bool bar = JXConfig::instance().showMiniToolbar;
        // Turned on so that the mini toolbar is among the things the first selection makes; the
        // old setting is put back at the end.
        JXConfig::instance().showMiniToolbar = true;
        {
            const auto mainWindow = makeMainWindow();
            AppFrame& frame = *AppFrame::of(mainWindow.get());
            NewMapStyle* style = SidePanelsForFormat::stylePanelOf(&frame, false);
            QVERIFY(!style->isBuilt());
            QVERIFY(!SidePanelsForFormat::fontPanelOf(&frame, false));
            QVERIFY(!frame.commands<FormatCommands>()->miniToolbar());
            MdiView& view = *frame.mdiView();
            view.newDocument(QString());
            JXMMShape* root = view.page()->centerTopic(true);
            // This single selection is the trigger. The checks before it find the panel empty and
            // the font section and toolbar missing; the ones after it find all three in place.
            view.selectObject(root, false);
            QVERIFY(style->isBuilt());
            QVERIFY(SidePanelsForFormat::fontPanelOf(&frame, false));
            // The font section is hung into the topic page of the panel, so it comes and goes with
            // that page.
            QCOMPARE(SidePanelsForFormat::fontPanelOf(&frame, false)->parentWidget(), style->pageStack()->widget(NewMapStyle::TopicPage));
            QVERIFY(frame.commands<FormatCommands>()->miniToolbar());
            QCOMPARE(style->pageStack()->currentIndex(), int(NewMapStyle::TopicPage));
            QCOMPARE(style->lastRefreshKind(), int(NewMapStyle::Topic));
        }
        JXConfig::instance().showMiniToolbar = bar;
    }

    void lineStyleMenusExist_data()
    {
        QTest::addColumn<QString>("name");
        for (const char* n : {"beginArrowMenu", "endArrowMenu", "textPathMenu", "lineColorMenu", "lineWeightMenu", "lineDashMenu"})
            QTest::newRow(n) << QString::fromLatin1(n);
    }
    void lineStyleMenusExist()
    {
        QFETCH(QString, name);
        const auto mainWindow = makeMainWindow();
        QMainWindow& w = *mainWindow;
        AppFrame& frame = *AppFrame::of(mainWindow.get());
        // made with the panel, when first needed
        QVERIFY(!SidePanelsForFormat::stylePanelOf(&frame, false)->isBuilt());
        // The menus are children made when the panel is built, so without this call the searches
        // by object name below would find nothing.
        SidePanelsForFormat::stylePanelOf(&frame, false)->ensureBuilt();
        QVERIFY(w.findChild<QMenu*>(name));
        QVERIFY(w.findChild<MenuStyleButton*>(QStringLiteral("Page Format Numbering")));
        QVERIFY(w.findChild<MenuStyleButton*>(QStringLiteral("connectorStyleButton")));
        QVERIFY(SidePanelsForFormat::fontPanelOf(&frame, false)->property("optionState").isValid());
    }

    // Every picture of the Change Shape gallery shows something, the shape
    // without outline included.
    void shapePicturesAreNeverBlank_data()
    {
        QTest::addColumn<int>("kind");
        for (int kind : {0, 1, 2, 4, 8})   // topics, callouts, summaries, relationships, fish heads
            QTest::newRow(qPrintable(QStringLiteral("kind %1").arg(kind))) << kind;
    }
    void shapePicturesAreNeverBlank()
    {
        QFETCH(int, kind);
        // Shape styles count from 1, so the last one equals the number of shapes for that kind.
        for (int style = 1; style <= StylePictures::shapeCount(kind); ++style) {
            int n = 0;
            // the outline grey, antialiased
            pixelBox(StylePictures::shape(kind, style).toImage(), [](QRgb p) { return qRed(p) < 160; }, &n);
            // A red part under 160 counts as ink on the outline. More than 20 such pixels are
            // asked for, so a few stray dots do not pass as a picture.
            QVERIFY2(n > 20, qPrintable(QStringLiteral("style %1: %2 pixels").arg(style).arg(n)));
        }
    }
};

QTEST_MAIN(TestAppStylePanel)
#include "test_app_stylepanel.moc"
