// The legacy format panel and its menus, driven on a main window's canvas
// with a real map.
#include <QtTest>

#include <QColorDialog>
#include <QFileDialog>
#include <QTemporaryDir>

#include "ActionManager.h"
#include "DataFormat.h"
#include "FillDialog.h"
#include "FormatPage.h"
#include "GalleryItemColor.h"
#include "GalleryMenu.h"
#include "JXConfig.h"
#include "JXImage.h"
#include "JXLineFormat.h"
#include "JXRelatConnector.h"
#include "JXShadow.h"
#include "ModalResponder.h"
#include "RibbonGallery.h"
#include "StyleButton.h"
#include "ThemeRecords.h"
#include "UnitUtil.h"
#include "app_fixtures.h"
#include "app_test_config.h"

using namespace Qtitan;

namespace {

// Two topics on the page plus a format panel on the same window. Members initialise in declaration
// order, so both topics exist before the panel is built.
struct PanelMap : WindowMap
{
    JXMMShape* a = add(QStringLiteral("A"));
    JXMMShape* b = add(QStringLiteral("B"));
    FormatPage* panel = new FormatPage(&window);

    // The tests expect exact counts from steps(), so the undo history is cleared last, after the
    // topics are added and one is selected. Topic a starts out selected, and the commands driven
    // from the panel act on it unless a test selects something else.
    PanelMap()
    {
        view.selectObject(a, false);
        doc->actionManager()->clear();
    }
    // Look the item up after the menu has been filled and use it at once: hiding the shadow menu,
    // for one, leaves its group with no items.
    RibbonGalleryItem* item(const FormatPage::Menu& m, int i) const { return m.group->item(i); }
};

// Value of a usage event's number field, or -1 when it was not recorded.
double lastEventValue(const QString& category, const QString& event, const QString& label)
{
    double v = -1;
    for (const QJsonObject& e : DataFormat::recentEvents())
        if (e.value("c").toString() == category && e.value("e").toString() == event && e.value("l").toString() == label)
            v = e.value("v").toDouble();
    return v;
}

} // namespace

// Each slot builds its own PanelMap on the stack, so model, panel and undo history never carry
// over from one data row to the next. What does outlive a map is the JXConfig singleton and the
// global lastStyleButtonItemSource, and a test that changes these has to allow for it.
class TestAppLegacyFormat : public QObject
{
    Q_OBJECT
    TestConfigDir* m_config = nullptr;

private slots:
    // Qt Test calls init before, and cleanup after, every test function and every single data row.
    // The map is local to the slot, so it is already destroyed when cleanup closes the config.
    void init() { m_config = openFreshConfig(); }
    void cleanup() { closeFreshConfig(m_config); }

    void shadowItems_data()
    {
        QTest::addColumn<int>("item");
        QTest::addColumn<int>("mode");
        // Pairs of gallery index and shadow mode, taken from the first and last item of each
        // section. The mode is the index minus the separators that come before it, which sit at 0,
        // 2, 12 and 22. Item 13 has three before it and gives mode 10; item 27 has four and gives
        // 23.
        const int rows[][2] = {{1, 0}, {3, 1}, {11, 9}, {13, 10}, {21, 18}, {23, 19}, {27, 23}};
        for (const auto& r : rows)
            QTest::addRow("item %d", r[0]) << r[0] << r[1];
    }
    void shadowItems()
    {
        QFETCH(int, item);
        QFETCH(int, mode);
        PanelMap m;
        // A fresh topic could pass the "no shadow" check without the click doing anything, so this
        // row first gives it a shadow to remove.
        if (mode == 0)
            m.view.setShadowMode(5, false);
        m.panel->showShadowPopMenu();
        m.panel->itemClickedStyleShadow(m.item(m.panel->shadow, item));
        // Builds the expected shadow from the mode alone, so the comparison covers whatever
        // JXShadow's equality compares and not just a mode number.
        JXShadow expected;
        expected.setPreShadow(mode);
        if (mode == 0)
            QVERIFY(m.a->getShadowFormat().isNone());
        else
            QVERIFY(m.a->getShadowFormat() == expected);
    }

    void shadowBuilder()
    {
        PanelMap m;
        m.panel->showShadowPopMenu();
        RibbonGalleryGroup* g = m.panel->shadow.group;
        // Four separators, one "no shadow" item, nine outer, nine inner and five perspective
        // shadows make 28. Adding an item shifts every index after it, and with it the modes
        // expected in shadowItems.
        QCOMPARE(g->itemCount(), 4 + 1 + 9 + 9 + 5);
        const QMap<int, QString> separators{{0, "No Shadow"}, {2, "Outer"}, {12, "Inner"}, {22, "Perspective"}};
        for (auto it = separators.begin(); it != separators.end(); ++it) {
            QVERIFY(g->item(it.key())->isSeparator());
            QCOMPARE(g->item(it.key())->caption(), it.value());
        }
        // The folder follows the display's image size, except for the "no shadow" picture, whose
        // path is fixed to image32.
        const QString f = UnitUtil::isSmallImgReal() ? "image32" : "image";
        QStringList paths{":/home/image32/home/5_noshadow.png"};
        // The spellings are part of the resource paths and must stay as they are. The order
        // matters too, since it decides which mode a click applies.
        for (QString n : {"rightbuttom", "buttom", "leftbuttom", "right", "ground", "left", "righttop", "top", "lefttop"})
            paths << QString(":/home/%1/home/shadow_1/%2.png").arg(f, n);
        // The inner section starts with the top row and ends with the bottom one, the reverse of
        // the outer section. The middle row reads right, ground, left in both.
        for (QString n : {"lefttop", "top", "righttop", "right", "ground", "left", "leftbuttom", "buttom", "rightbuttom"})
            paths << QString(":/home/%1/home/shadow_2/%2.png").arg(f, n);
        for (QString n : {"leftback", "rightback", "buttom", "leftbuttom", "rightbuttom"})
            paths << QString(":/home/%1/home/shadow_3/%2.png").arg(f, n);
        QStringList got;
        // Separators are left out so that the result lines up with the 24 expected paths, and one
        // comparison then covers both content and order.
        for (int i = 0; i < g->itemCount(); ++i)
            if (!g->item(i)->isSeparator())
                got << g->item(i)->imagePath();
        QCOMPARE(got, paths);
        m.panel->hideShadowPopMenu();
        // Hiding the menu empties the group, so item pointers must not be kept from one showing to
        // the next.
        QCOMPARE(g->itemCount(), 0);
    }

    void weightAndDashItems_data()
    {
        QTest::addColumn<int>("which");   // 0 branch weight, 1 line weight, 2 branch dash, 3 line dash
        QTest::addColumn<int>("item");
        QTest::addColumn<double>("expected");
        // Weights are listed by value and not by index: item 0 stands for 0.25, item 3 for 1.5 and
        // item 8 for 6, each converted to pixels before it reaches the model.
        QTest::newRow("branch weight 0") << 0 << 0 << UnitUtil::unitToPixel(0.25, 10);
        QTest::newRow("branch weight 8") << 0 << 8 << UnitUtil::unitToPixel(6, 10);
        QTest::newRow("line weight 3") << 1 << 3 << UnitUtil::unitToPixel(1.5, 10);
        // Dash values are the item index plus one, so item 0 stores 1 and item 6 stores 7.
        QTest::newRow("branch dash 0") << 2 << 0 << 1.0;
        QTest::newRow("branch dash 4") << 2 << 4 << 5.0;
        QTest::newRow("line dash 6") << 3 << 6 << 7.0;
    }
    void weightAndDashItems()
    {
        QFETCH(int, which);
        QFETCH(int, item);
        QFETCH(double, expected);
        PanelMap m;
        FormatPage& p = *m.panel;
        switch (which) {
        case 0:
            p.showBranchWeightMenu();
            p.branchLineWeightClicked(m.item(p.branchWeight, item));
            // Both sides are narrowed to float, so a width that went through single precision
            // still matches the value computed in double.
            QCOMPARE(float(m.a->reflectBranchWeight()), float(expected));
            // The mark has to follow the click itself; the menu is not shown again before this
            // check.
            QCOMPARE(p.branchWeight.gallery->checkedIndex(), item);
            break;
        case 1:
            p.showLineWeightMenu();
            p.itemClickedStyleLineWeight(m.item(p.lineWeight, item));
            QCOMPARE(float(m.a->getLineFormat().width), float(expected));
            break;
        case 2:
            p.showBranchDashMenu();
            p.branchLineDashClicked(m.item(p.branchDash, item));
            QCOMPARE(double(m.a->reflectDash()), expected);
            break;
        default:
            p.showLineDashesMenu();
            p.itemClickedStyleLineClrDashes(m.item(p.lineDash, item));
            QCOMPARE(double(m.a->getLineFormat().dash), expected);
            QCOMPARE(p.lineDash.gallery->checkedIndex(), item);
            break;
        }
        // Checked for all four menus: one click must be exactly one undo step.
        QCOMPARE(m.steps(), 1);
    }

    void thicknessClickLabel()
    {
        PanelMap m;
        m.panel->showBranchStyleMenu();
        // Events are compared as a difference from the count before the click, so earlier entries
        // with the same label do no harm.
        const int before = eventCount("NavigationBar", "Branch Thickness", "Thickness3");
        m.panel->branchThicknessClicked(m.item(m.panel->thickness, 3));
        QCOMPARE(eventCount("NavigationBar", "Branch Thickness", "Thickness3"), before + 1);
        // Showing the menu again works out the mark from the topic, so this also shows that the
        // click reached the model.
        m.panel->showBranchStyleMenu();
        QCOMPARE(m.panel->thickness.gallery->checkedIndex(), 3);
    }

    void shapeClickEvent_data()
    {
        QTest::addColumn<int>("source");
        QTest::addColumn<QString>("category");
        // The event category depends on which button opened the menu: source 28 files the click
        // under "NavigationBar", while 23 ends up under "Right Menu".
        QTest::newRow("topic shape button") << 28 << "NavigationBar";
        QTest::newRow("elsewhere") << 23 << "Right Menu";
    }
    void shapeClickEvent()
    {
        QFETCH(int, source);
        QFETCH(QString, category);
        PanelMap m;
        m.panel->showChangeShapeMenu();
        // This is a global that the click handler reads, so it must be set before the click. It
        // goes back to -1 ahead of the comparisons because a failing QCOMPARE returns from the
        // slot at once and would leave the value behind for later tests.
        lastStyleButtonItemSource = source;
        const int before = eventCount(category, "Shape Style", "Style 4");
        m.panel->itemClickedMMReplaceShape(m.item(m.panel->shape, 4));
        lastStyleButtonItemSource = -1;
        QCOMPARE(eventCount(category, "Shape Style", "Style 4"), before + 1);
        // The event label uses the item index, 4, while the stored style counts from 1 and is
        // therefore 5.
        QCOMPARE(m.a->shapeStyleForUI(), 5);
        QCOMPARE(m.panel->shape.gallery->checkedIndex(), 4);
    }

    // ---- colours

    void recentColourPick()
    {
        PanelMap m;
        // Each colour is inserted at the front, so the first one, #102030, ends up at place 2
        // behind #708090 and #405060.
        for (const char* c : {"#102030", "#405060", "#708090"})
            JXConfig::instance().insertShapeColor(c, -1);
        // The recent colours start at gallery index 98, so the galleries must be refreshed before
        // index 98 + 2 = 100 can give #102030.
        m.frame.commands<PageStyleCommands>()->updateRecentColorGalleries(true);
        m.panel->showFillColorPanel();
        auto* item = dynamic_cast<GalleryItemColor*>(m.item(m.panel->fill, 100));
        QVERIFY(item);
        // Copied by value before the click. The click reorders the recent colours, so the later
        // checks do not go back to the item for its colour.
        const QColor colour = item->color().qColor();
        QCOMPARE(colour.name(), QString("#102030"));
        m.panel->itemClickedStyleFill(item);
        QCOMPARE(m.a->getFillFormat().getColorAt(0).qColor().name(), colour.name());
        // One pick has to recolour both the fill button and the swatch in the gallery, as well as
        // the model.
        QCOMPARE(m.panel->fillButton->colorBrush().color().name(), colour.name());
        QCOMPARE(m.panel->galleryFillSwatch->colorBrush().color().name(), colour.name());
        // Moved from place 2 of the recent colours to the front; the galleries follow.
        QCOMPARE(JXConfig::instance().recentShapeColors.mid(0, 3), (QStringList{"#102030", "#708090", "#405060"}));
        auto* first = dynamic_cast<GalleryItemColor*>(PageStyleCommands::s_shapeColorGroup->item(98));
        QVERIFY(first);
        QCOMPARE(first->color().qColor().name(), colour.name());
        QCOMPARE(m.steps(), 1);
    }

    void dialogColourPick_data()
    {
        QTest::addColumn<bool>("accept");
        QTest::newRow("chosen") << true;
        QTest::newRow("cancelled") << false;
    }
    void dialogColourPick()
    {
        QFETCH(bool, accept);
        PanelMap m;
        // With one colour already in the list, the accepted row can show that the new colour goes
        // in front of it, and the cancelled row that the list stays as it was.
        JXConfig::instance().insertShapeColor("#111111", -1);
        const QStringList recent = JXConfig::instance().recentShapeColors;
        const JXLineFormat before = m.a->getLineFormat();
        ModalResponder responder;
        // The answer has to be registered before moreLineColors(), which opens a modal dialog and
        // does not return until it closes. A QVERIFY inside the lambda returns only from the
        // lambda, so waitDone() is checked separately afterwards.
        responder.answer([accept](QWidget* w) {
            auto* d = qobject_cast<QColorDialog*>(w);
            QVERIFY(d);
            // The colour is set before either outcome, so the cancelled row shows that a colour
            // selected but not accepted is dropped.
            d->setCurrentColor(QColor(0x12, 0x34, 0x56));
            if (accept)
                d->accept();
            else
                d->reject();
        });
        m.panel->moreLineColors();
        QVERIFY(responder.waitDone());
        if (!accept) {
            QCOMPARE(m.steps(), 0);
            QVERIFY(m.a->getLineFormat() == before);
            QCOMPARE(JXConfig::instance().recentShapeColors, recent);
            return;
        }
        QCOMPARE(m.a->getLineFormat().getColor().qColor().name(), QString("#123456"));
        QCOMPARE(m.panel->lineButton->colorBrush().color().name(), QString("#123456"));
        QCOMPARE(JXConfig::instance().recentShapeColors.value(0), QString("#123456"));
        QCOMPARE(JXConfig::instance().recentShapeColors.value(1), QString("#111111"));
        QCOMPARE(m.steps(), 1);
    }

    // Hover then leave: model and undo stack unchanged; a click after a hover applies once.
    void hoverLeaveAndClick_data()
    {
        QTest::addColumn<int>("menu");
        QTest::newRow("branch weight") << 0;
        QTest::newRow("branch dash") << 1;
        QTest::newRow("thickness") << 2;
        QTest::newRow("fill colour") << 3;
        QTest::newRow("branch line colour") << 4;
        QTest::newRow("shadow") << 5;
        QTest::newRow("shape") << 6;
    }
    void hoverLeaveAndClick()
    {
        QFETCH(int, menu);
        PanelMap m;
        FormatPage& p = *m.panel;
        // These calls fill the menus whose items are looked up below. The two colour menus, fill
        // and branchLineColor, are used without one.
        p.showBranchWeightMenu();
        p.showBranchDashMenu();
        p.showBranchStyleMenu();
        p.showShadowPopMenu();
        p.showChangeShapeMenu();
        // Reads all seven values afresh on each call, so a hover that disturbs a property
        // belonging to another menu is noticed too. The shadow is reduced to whether it equals a
        // default JXShadow, which is enough because the topic starts without one.
        auto snapshot = [&m] {
            return QVariantList{m.a->reflectBranchWeight(), m.a->reflectDash(), m.a->reflectThickness(),
                                m.a->getFillFormat().getColorAt(0).qColor(), m.a->reflectBranchColor().qColor(),
                                QVariant::fromValue(m.a->getShadowFormat() == JXShadow()), m.a->shapeStyleForUI()};
        };
        const QVariantList before = snapshot();
        // Ties a menu and an item to its three handlers through member function pointers, so that
        // one sequence serves all seven menus. The rows of ops are picked by the number from the
        // data function, so both tables must keep the same order.
        struct Ops
        {
            FormatPage::Menu* menu;
            int item;
            void (FormatPage::*hover)(RibbonGalleryItem*);
            void (FormatPage::*leave)();
            void (FormatPage::*click)(RibbonGalleryItem*);
        };
        const Ops ops[] = {
            {&p.branchWeight, 8, &FormatPage::branchLineWeightHover, &FormatPage::branchLineWeightLeave, &FormatPage::branchLineWeightClicked},
            {&p.branchDash, 5, &FormatPage::branchLineDashHover, &FormatPage::branchLineDashLeave, &FormatPage::branchLineDashClicked},
            {&p.thickness, 4, &FormatPage::brachThicknessHover, &FormatPage::branchThicknessLeave, &FormatPage::branchThicknessClicked},
            {&p.fill, 90, &FormatPage::itemMoveHoverStyleFill, &FormatPage::hoverLeave, &FormatPage::itemClickedStyleFill},
            {&p.branchLineColor, 91, &FormatPage::branchLineColorHover, &FormatPage::branchLineColorLeave, &FormatPage::branchLineColorClicked},
            {&p.shadow, 5, &FormatPage::itemMoveHoverStyleShadow, &FormatPage::itemLeaveStyleShadow, &FormatPage::itemClickedStyleShadow},
            {&p.shape, 3, &FormatPage::itemHoverMMReplaceShape, &FormatPage::replaceShapeLeaveGallery, &FormatPage::itemClickedMMReplaceShape},
        };
        const Ops& o = ops[menu];
        RibbonGalleryItem* it = o.menu->group->item(o.item);
        QVERIFY(it);
        (p.*o.hover)(it);
        // The hover preview writes to the model itself, which is why leaving has to restore it.
        QVERIFY(snapshot() != before);
        (p.*o.leave)();
        QCOMPARE(snapshot(), before);
        // Neither the preview nor taking it back may leave an undo step.
        QCOMPARE(m.steps(), 0);
        (p.*o.hover)(it);
        (p.*o.click)(o.menu->group->item(o.item));
        const QVariantList after = snapshot();
        QVERIFY(after != before);
        // The click came while a preview was still showing. Preview and click together must count
        // as one step.
        QCOMPARE(m.steps(), 1);
        m.doc->actionManager()->undo();
        // Undo must return to the state before the hover. If the click recorded the previewed
        // value as the old one, this comparison would fail.
        QCOMPARE(snapshot(), before);
    }

    // ---- marks

    void thicknessMarks_data()
    {
        QTest::addColumn<double>("thickness");
        QTest::addColumn<int>("mark");
        // Marks are positions in the gallery, not thicknesses: 1 and 2 happen to match their
        // index, but 7.9 marks item 4 and 9 marks item 5.
        QTest::newRow("0.05") << 0.05 << 0;
        QTest::newRow("1") << 1.0 << 1;
        QTest::newRow("2") << 2.0 << 2;
        QTest::newRow("7.9") << 7.9 << 4;
        QTest::newRow("9") << 9.0 << 5;
    }
    void thicknessMarks()
    {
        QFETCH(double, thickness);
        QFETCH(int, mark);
        PanelMap m;
        // Set directly on the topic, past the click handler, so the mark can only come from
        // reading the model when the menu is shown.
        m.a->setBranchThickness(thickness);
        m.panel->showBranchStyleMenu();
        QCOMPARE(m.panel->thickness.gallery->checkedIndex(), mark);
        // With nothing selected there is no thickness to show, and the mark from the previous
        // showing must be cleared to -1.
        m.view.selectObject(nullptr, false);
        m.panel->showBranchStyleMenu();
        QCOMPARE(m.panel->thickness.gallery->checkedIndex(), -1);
    }

    void lineMarks()
    {
        PanelMap m;
        // A width of 1.004 pt is slightly off the listed weight and must still mark the item
        // captioned "1", so the match needs some tolerance.
        m.view.setLineFmtWeight(UnitUtil::unitToPixel(1.004, "pt"), false);
        m.panel->showLineWeightMenu();
        QCOMPARE(m.panel->lineWeight.group->item(m.panel->lineWeight.gallery->checkedIndex())->caption(), QString("1"));
        // Clicks store the index plus one, so no item stores dash 0. It still has to mark the
        // first item instead of leaving the menu unmarked.
        m.view.setLineFmtDash(0, false);
        QCOMPARE(m.a->getLineFormat().dash, 0);
        m.panel->showLineDashesMenu();
        QCOMPARE(m.panel->lineDash.gallery->checkedIndex(), 0);
    }

    void colourMarks_data()
    {
        QTest::addColumn<int>("panelIndex");
        QTest::addColumn<int>("mark");
        // Up to the theme colours, panel index and gallery index agree. From the first standard
        // colour on, the gallery index is one higher: panel index 84 is marked at 85, and 85 at
        // 86.
        QTest::newRow("theme colour 5") << 5 << 5;
        QTest::newRow("first standard colour") << 84 << 85;
        QTest::newRow("second standard colour") << 85 << 86;
    }
    void colourMarks()
    {
        QFETCH(int, panelIndex);
        QFETCH(int, mark);
        PanelMap m;
        m.panel->showFillColorPanel();
        RibbonGalleryItem* it = colourAtPanelIndex(m.page, panelIndex);
        QVERIFY(it);
        m.panel->itemClickedStyleFill(it);
        m.panel->showFillColorPanel();
        QCOMPARE(m.panel->fill.gallery->checkedIndex(), mark);
        // The item is looked up again for the branch colour, since the fill click in between may
        // have changed the galleries. Both menus must place their mark by the same rule.
        m.panel->branchLineColorClicked(colourAtPanelIndex(m.page, panelIndex));
        m.panel->showBranchLineColorPanel();
        QCOMPARE(m.panel->branchLineColor.gallery->checkedIndex(), mark);
    }

    void shapeMenuKinds_data()
    {
        QTest::addColumn<QString>("what");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("count");
        // The selected object decides which shape set the menu offers: ten for a fish head or a
        // boundary, twelve for an ordinary topic.
        QTest::newRow("fish head") << "fish" << "fish" << 10;
        QTest::newRow("boundary") << "boundary" << "boundary" << 10;
        QTest::newRow("relationship-free topic") << "topic" << "topic" << 12;
    }
    void shapeMenuKinds()
    {
        QFETCH(QString, what);
        QFETCH(QString, name);
        QFETCH(int, count);
        PanelMap m;
        if (what == "fish") {
            // The root becomes a fish head through its layout code. The check on the next line
            // keeps the row from silently testing the ordinary topic menu.
            m.root->setLayoutCode(23);
            QVERIFY(m.root->isFishHead());
            m.view.selectObject(m.root, false);
        } else if (what == "boundary") {
            QVERIFY(m.view.insertBoundary(false));
            JXObject* line = findKind(m.page, JXKind::Boundary);
            QVERIFY(line);
            // Inserting the boundary is not relied on to select it, so it is found by kind and
            // selected explicitly before the menu is shown.
            m.view.selectObject(static_cast<JXShape*>(line), false);
        }
        m.panel->showChangeShapeMenu();
        RibbonGalleryGroup* g = m.panel->shape.group;
        QCOMPARE(g->itemCount(), count);
        const QString f = UnitUtil::isSmallImgReal() ? "image32" : "image";
        // Pictures are numbered from 1 and items from 0, so item 0 of the fish menu shows
        // 1_fish1.png.
        for (int n = 1; n <= count; ++n)
            QCOMPARE(g->item(n - 1)->imagePath(), QString(":/map/%1/map/1_%2%3.png").arg(f, name).arg(n));
        // A shape whose style for the menu is 0 or 1 marks the first item.
        QCOMPARE(m.panel->shape.gallery->checkedIndex(), 0);
    }

    // ---- rainbow

    void rainbowCover_data()
    {
        QTest::addColumn<int>("choice");
        QTest::addColumn<bool>("applied");
        // The choice goes into themeApplyMode: 2 asks before custom formats are replaced, and 0
        // replaces them without a question.
        QTest::newRow("ask, dismissed") << 2 << false;
        QTest::newRow("always cover") << 0 << true;
    }
    void rainbowCover()
    {
        QFETCH(int, choice);
        QFETCH(bool, applied);
        PanelMap m;
        JXConfig::instance().themeApplyMode = choice;
        // Custom formatting has to exist before the click, or there would be nothing to ask about.
        // The shadow is picked up by the first flag of existCustomFormat and the branch colour by
        // the second.
        m.view.setShadowMode(3, false);
        m.view.setBranchLineColor(JXColor(QColor(1, 2, 3)), false);
        QVERIFY(m.page->existCustomFormat(true, false, false));
        QVERIFY(m.page->existCustomFormat(false, true, false));
        // Dropping the setup steps from the history lets the dismissed row expect zero steps.
        m.doc->actionManager()->clear();
        m.panel->rainbow.gallery->setCheckedIndex(0);
        ModalResponder responder;
        // An answer is prepared only for the row that expects a dialog.
        if (!applied)
            responder.answer([](QWidget* w) { qobject_cast<QDialog*>(w)->reject(); });
        m.panel->rainbowGalleryClicked(m.panel->rainbow.group->item(2));
        if (!applied) {
            QVERIFY(responder.waitDone());
            QCOMPARE(m.page->rainbowMode(), 0);
            // A dismissed question must leave the mark on the old mode as well as the page, so the
            // gallery does not show a choice that was never applied.
            QCOMPARE(m.panel->rainbow.gallery->checkedIndex(), 0);
            QCOMPARE(m.steps(), 0);
            return;
        }
        QCOMPARE(m.page->rainbowMode(), 2);
        QCOMPARE(m.panel->rainbow.gallery->checkedIndex(), 2);
        // Covering means that the custom branch colour is gone afterwards, leaving the branches to
        // the rainbow.
        QVERIFY(!m.page->existCustomFormat(false, true, false));
    }

    void rainbowEvents()
    {
        PanelMap m;
        // No dialog answer is registered here, so these clicks have to go through without a
        // question.
        JXConfig::instance().themeApplyMode = 1;
        const int right = eventCount("Map_Style", "SL159_Rainbow", "Rainbow_Right");
        m.panel->rainbowGalleryClicked(m.panel->rainbow.group->item(2));
        // The event's number is the index of the picked item, and its label changes with it: 2 is
        // "Symmetrical", 1 "Rainbow" and 0 "Single Color".
        QCOMPARE(lastEventValue("NavigationBar", "Rainbow", "Symmetrical"), 2.0);
        m.panel->rainbowGalleryClicked(m.panel->rainbow.group->item(1));
        QCOMPARE(lastEventValue("NavigationBar", "Rainbow", "Rainbow"), 1.0);
        // Items 2 and 1 have both been clicked by now, yet this count may have risen by only one.
        QCOMPARE(eventCount("Map_Style", "SL159_Rainbow", "Rainbow_Right"), right + 1);
        m.panel->rainbowGalleryClicked(m.panel->rainbow.group->item(0));
        QCOMPARE(lastEventValue("NavigationBar", "Rainbow", "Single Color"), 0.0);
        QCOMPARE(m.page->rainbowMode(), 0);
    }

    // ---- pictures

    void keepRatioWithoutRatio()
    {
        PanelMap m;
        QTemporaryDir dir;
        QVERIFY(m.view.insertPicture(pictureFile(dir, 40, 20)));
        m.panel->keepRatioButton->setChecked(true);
        // A ratio of 0 cannot be used to derive a height. Even with the lock on, finishing the
        // width edit must leave the typed 33 alone.
        m.panel->setPictureRatio(0);
        m.panel->widthBox->setValue(80);
        m.panel->heightBox->setValue(33);
        m.panel->spinBoxWidthFinished();
        QCOMPARE(m.panel->heightBox->value(), 33.0);
        // The ratio is width over height, so a width of 80 now gives a height of 80 / 2 = 40.
        m.panel->setPictureRatio(2);
        m.panel->spinBoxWidthFinished();
        QCOMPARE(m.panel->heightBox->value(), 40.0);
        QVERIFY(JXConfig::instance().keepPictureRatio);
    }

    void fileDialogFilters_data()
    {
        QTest::addColumn<bool>("background");
        QTest::addColumn<QString>("before");
        QTest::addColumn<int>("blanks");
        // Each row names the text that follows a run of blanks in the raw filter and the exact
        // length of that run.
        QTest::newRow("picture") << false << ";;Icons(*.ico)" << 25;
        QTest::newRow("background") << true << ";;Windows Bitmap(*.bmp)" << 28;
    }
    void fileDialogFilters()
    {
        QFETCH(bool, background);
        QFETCH(QString, before);
        QFETCH(int, blanks);
        PanelMap m;
        QString filters, caption;
        ModalResponder responder;
        // The lambda writes to the locals by reference. They are read only after waitDone(), when
        // the dialog has closed.
        responder.answer([&](QWidget* w) {
            auto* d = qobject_cast<QFileDialog*>(w);
            QVERIFY(d);
            filters = d->nameFilters().join(";;");
            caption = d->windowTitle();
            d->reject();
        });
        if (background)
            m.panel->insertFromFile();
        else
            m.panel->facadePatternNormal();
        QVERIFY(responder.waitDone());
        QCOMPARE(caption, background ? QString("Insert Background Picture") : QString("Insert Picture"));
        // The dialog shows the filters trimmed; the text handed to it keeps the blanks.
        const QString raw = background ? FormatPage::backgroundFilter() : FormatPage::pictureFilter();
        QStringList trimmed;
        for (const QString& f : raw.split(";;"))
            trimmed << f.trimmed();
        QCOMPARE(filters, trimmed.join(";;"));
        const int at = raw.indexOf(before);
        // Rejects a missing text, where indexOf gives -1, and keeps at - blanks - 1 from going
        // below 0 for the lookup further down.
        QVERIFY(at > blanks);
        QCOMPARE(raw.mid(at - blanks, blanks), QString(blanks, ' '));
        // The character before the run must not be a blank, so the run is exactly as long as
        // stated and not merely at least that long.
        QVERIFY(raw.at(at - blanks - 1) != ' ');
        QCOMPARE(m.steps(), 0);
    }

    void pictureBehindText()
    {
        PanelMap m;
        QTemporaryDir dir;
        const QString path = pictureFile(dir, 30, 30);
        ModalResponder responder;
        responder.answerFile(path);
        // Item 0 of the picture menu asks for a file, which the responder supplies; item 1 leads
        // to the clip art chooser instead.
        m.panel->facadePatternClicked(m.panel->pictureMode.group->item(0));
        QVERIFY(responder.waitDone());
        QVERIFY(m.a->lastChildPicture());
        QVERIFY(m.a->isImageBackMode());
        QCOMPARE(m.a->imagePos(), 4);
        // Inserting the picture and switching it behind the text must form a single step, so that
        // the one undo below takes back both.
        QCOMPARE(m.steps(), 1);
        m.doc->actionManager()->undo();
        QVERIFY(!m.a->lastChildPicture());
        QVERIFY(!m.a->isImageBackMode());
    }

    void dialogRemembersPosition()
    {
        PanelMap m;
        m.window.resize(1000, 700);
        m.panel->moreFillOptions();
        FillDialog* d = m.panel->fillDialog();
        QVERIFY(d && !d->isHidden());
        d->move(123, 77);
        // Closing through the panel is what stores the position. The move to (400, 300) comes
        // after it and must not overwrite the stored point.
        m.panel->closeFillDialog();
        d->hide();
        d->move(400, 300);
        // The panel reuses the same dialog object, so d still points to the one being shown and
        // its position can be read directly.
        m.panel->moreFillOptions();
        QCOMPARE(d->pos(), QPoint(123, 77));
        QCOMPARE(m.panel->rememberedFillPos(), QPoint(123, 77));
        d->hide();
    }

    // ---- further commands

    void pageCommands()
    {
        PanelMap m;
        // Free layout from its check box, with its event.
        const int free = eventCount("Map_Style", "SL185_Free_Layout", QString());
        // click() acts like a user and toggles the box, so the first call turns free layout on and
        // the second turns it off again.
        m.panel->freeLayoutBox->click();
        QVERIFY(m.page->isLayoutAny());
        QCOMPARE(eventCount("Map_Style", "SL185_Free_Layout", QString()), free + 1);
        m.panel->freeLayoutBox->click();
        QVERIFY(!m.page->isLayoutAny());
        // Hand-drawn lines: a hover shows them, leaving the page takes them back, a click keeps them.
        m.panel->effectGalleryHover(m.panel->effect.group->item(1));
        QCOMPARE(m.panel->effect.gallery->toolTip(), QString("<font color=#3c3c3c>Hand-Drawn Style</font>"));
        // Leaving must undo the preview on the page itself, not just the tooltip.
        m.panel->hoverLeavePage();
        QCOMPARE(m.page->effectIndex(), 0);
        // The step count is taken here because the two free layout clicks come earlier, and only
        // the effect click is to be measured.
        const int steps = m.steps();
        m.panel->effectGalleryClicked(m.panel->effect.group->item(1));
        QCOMPARE(m.page->effectIndex(), 1);
        QCOMPARE(m.panel->effect.gallery->checkedIndex(), 1);
        QCOMPARE(m.steps(), steps + 1);
        // Compared with a plain 1, unlike the event checks that count from a starting value. It
        // needs a log without this event at the start of the test, and a hover that records
        // nothing.
        QCOMPARE(eventCount("Map_Style", "SL160_Hand_Drawn_Style", "Hand_Drawn_Style_Right"), 1);
    }

    void noFillAndNoLine()
    {
        PanelMap m;
        m.panel->noFill();
        QVERIFY(m.a->getFillFormat().isNone());
        // A missing fill or line is shown on the button as this grey. QColor::rgb() reports an
        // opaque value, so alpha plays no part in the comparison.
        QCOMPARE(m.panel->fillButton->colorBrush().color().rgb(), QColor(220, 220, 220).rgb());
        m.panel->noLine();
        QVERIFY(m.a->getLineFormat().paint.isNone());
        QCOMPARE(m.panel->lineButton->colorBrush().color().rgb(), QColor(220, 220, 220).rgb());
        m.panel->showLineColorPanel();
        // Without a line no colour may be marked; the "no line" button carries the check instead.
        QVERIFY(m.panel->noLineButton->isChecked());
        QCOMPARE(m.panel->lineColor.gallery->checkedIndex(), -1);
    }

    void relationshipMenus()
    {
        PanelMap m;
        m.view.selectObject(m.a, false);
        // The relationship runs from the selected topic a to b, so the selection has to be set
        // before this call.
        QVERIFY(m.view.insertRelationship(false, m.b));
        JXObject* r = findKind(m.page, JXKind::Relationship);
        QVERIFY(r);
        m.view.selectObject(static_cast<JXShape*>(r), false);
        // The arrow and text path checks need the connector type. A null result stops the test
        // before rel is used.
        auto* rel = static_cast<JXShape*>(r)->objToRelatConnector();
        QVERIFY(rel);
        // The arrow type equals the item index at both ends. Using 6 and 3 makes a mix-up of begin
        // and end show up.
        m.panel->endTypeItemClicked(m.panel->endArrow.group->item(6));
        QCOMPARE(int(rel->getLineFormat().endArrow.type), 6);
        m.panel->beginTypeItemClicked(m.panel->beginArrow.group->item(3));
        QCOMPARE(int(rel->getLineFormat().beginArrow.type), 3);
        m.panel->showRelationBeginTypeMenu();
        QCOMPARE(m.panel->beginArrow.gallery->checkedIndex(), 3);
        m.panel->showRelationEndTypeMenu();
        QCOMPARE(m.panel->endArrow.gallery->checkedIndex(), 6);
        m.panel->showTextPathMenu();
        m.panel->itemMoveHoverTextPath(m.panel->textPath.group->item(2));
        QCOMPARE(m.panel->textPath.gallery->toolTip(), QString("Down on path"));
        m.panel->textPathItemClicked(m.panel->textPath.group->item(2));
        // The hover on the same item came first, but the stored style is checked only after the
        // click, which has to keep it.
        QCOMPARE(rel->pathTextStyle, 2);
        m.panel->showTextPathMenu();
        QCOMPARE(m.panel->textPath.gallery->checkedIndex(), 2);
    }

    void clipArtChooser()
    {
        PanelMap m;
        QString title;
        ModalResponder responder;
        responder.answer([&title](QWidget* w) {
            // The title is read while the dialog is still open, and the rejection then ends its
            // modal loop.
            title = w->windowTitle();
            qobject_cast<QDialog*>(w)->reject();
        });
        m.panel->facadePatternClicked(m.panel->pictureMode.group->item(1));
        QVERIFY(responder.waitDone());
        // The panel still holds the chooser after it was dismissed.
        QVERIFY(m.panel->clipartDialog());
        QCOMPARE(title, QString("Choose a Clipart"));
        QCOMPARE(m.steps(), 0);
    }

    void picturePositionMenu()
    {
        PanelMap m;
        QTemporaryDir dir;
        QVERIFY(m.view.insertPicture(pictureFile(dir, 30, 20)));
        JXImage* pic = m.a->lastChildPicture();
        QVERIFY(pic);
        // The picture itself is selected, while its position is stored on the topic that holds it,
        // hence the checks on m.a.
        m.view.selectObject(pic, false);
        m.panel->showImgPostionMenu();
        const double s = UnitUtil::dpiScale96();
        // The size is scaled and then cut to whole pixels: at a scale of 1.25, 274 becomes 342
        // (from 342.5) and 56 becomes 70.
        QCOMPARE(m.panel->imagePosition.gallery->baseSize(), QSize(int(274 * s), int(56 * s)));
        QCOMPARE(m.panel->imagePosition.gallery->checkedIndex(), m.a->imagePos());
        // Inserting the picture came before, so the change is measured from the current count
        // instead of from zero.
        const int steps = m.steps();
        m.panel->imgPositionItemClicked(m.panel->imagePosition.group->item(3));
        QCOMPARE(m.a->imagePos(), 3);
        QCOMPARE(m.steps(), steps + 1);
        // The latest step is expected first in the list. value(0) gives an empty string for an
        // empty list, so the check then fails without an out-of-range access.
        QCOMPARE(m.doc->actionManager()->undoActionNames().value(0), QString("Image Position"));
    }
};

// QTEST_MAIN supplies main() and creates the application object that the widgets need. The class
// with Q_OBJECT is declared in this source file, so its moc file has to be included after it.
QTEST_MAIN(TestAppLegacyFormat)
#include "test_app_legacyformat.moc"
