// Colour strip slots, text-background colours, mark pop-up, connector and
// page-background galleries of the main window.
#include <QDir>
#include <QGraphicsView>
#include <QImage>
#include <QMainWindow>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>

#include "ActionManager.h"
#include "AppFrame.h"
#include "AppWindow.h"
#include "CanvasViewHost.h"
#include "ColorStrip.h"
#include "DataFormat.h"
#include "GalleryMenu.h"
#include "JXConfig.h"
#include "JXDocument.h"
#include "JXMMShape.h"
#include "JXMark.h"
#include "JXMarkData.h"
#include "JXMarkGroup.h"
#include "JXMarkSheet.h"
#include "JXPage.h"
#include "JXShape.h"
#include "JXText.h"
#include "JXView.h"
#include "PageStyleCommands.h"
#include "QtitanRibbon.h"
#include "ScopedRestore.h"
#include "StyleButton.h"
#include "TestConfigDir.h"
#include "ThemeRecords.h"
#include "UnitUtil.h"
#include "TopicCommands.h"

using namespace Qtitan;

// A canvas stand-in: a graphics view that is the model's view.
class GalleryCanvas : public QGraphicsView, public JXView, public CanvasViewHost
{
public:
    explicit GalleryCanvas(QWidget* parent) : QGraphicsView(parent) {}
    JXView* canvasJXView() override { return this; }
    bool checkMemoryUsage(qint64) override { return true; }
    void canvasWheelEvent(QWheelEvent*) override {}
    void previewImageClosed(PreviewImageLabel*) override {}
    // A 1920 by 1080 area centred on the origin: x runs from -960 to 960 and y from -540 to 540.
    // The scene rectangle below has the same size but starts at 0, 0.
    QRect visiblePageRect(bool) override { return QRect(-960, -540, 1920, 1080); }
    QRect visibleSceneRect() override { return QRect(0, 0, 1920, 1080); }
};

// init() builds a window, a canvas and a document whose centre topic is selected, and the tests
// then act on that topic through PageStyleCommands or by emitting gallery and strip signals.
// Results are read from the topic, the configuration and the undo count, the last compared with a
// value taken just before the action.
class TestAppGalleries : public QObject
{
    Q_OBJECT
private:
    TestConfigDir* m_config = nullptr;
    // Owned by the test: init() releases it from its smart pointer and cleanup() deletes it.
    QMainWindow* m_window = nullptr;
    AppFrame* m_frame = nullptr;
    JXView* m_canvas = nullptr;
    JXDocument* m_doc = nullptr;
    // The centre topic, selected by init(); it is the target of the colour, mark and connector
    // commands.
    JXMMShape* m_root = nullptr;

    JXConfig& config() { return JXConfig::instance(); }
    int undoCount() { return m_doc->actionManager()->undoCount(); }
    // The slot is called by name through the meta-object, so the name and the argument types must
    // match its signature, or the call fails. The connection is direct, so the slot has finished
    // on return. A failing QVERIFY leaves only this helper; the calling test runs on.
    void invoke(const char* slot, QGenericArgument a = QGenericArgument(), QGenericArgument b = QGenericArgument(),
                QGenericArgument c = QGenericArgument())
    {
        QVERIFY(QMetaObject::invokeMethod(m_frame->commands<PageStyleCommands>(), slot, Qt::DirectConnection, a, b, c));
    }
    JXMarkGroup* addMarkGroup(const QString& name, int marks)
    {
        JXMarkSheet& sheet = JXMarkSheet::getInstance();
        // The sheet is shared by all tests in the program, so a group left under this name by an
        // earlier row is removed first.
        if (JXMarkGroup* old = sheet.groupByName(name))
            sheet.removeMarkGroup(old);
        auto* group = new JXMarkGroup(false);
        group->name = name;
        group->displayName = name;
        // The marks are named m0, m1 and so on, so the name's number is also the item's position
        // in the gallery; chooseMarkItem() builds on that.
        for (int i = 0; i < marks; ++i)
            group->createMarkData(QStringLiteral("m%1").arg(i));
        sheet.addMarkGroup(group);
        return sheet.groupByName(name);
    }

private slots:
    void init()
    {
        m_config = new TestConfigDir;
        // The configuration and the screen values are set before the window is built, so nothing
        // made with it sees values left by the previous row. The pixel sizes expected in these
        // tests belong to 96 dpi.
        UnitUtil::initScreen(96, 1.0, QSize(1920, 1080));
        JXConfig::instance().reset();
        JXDocument::s_config = &JXConfig::instance();
        m_window = makeMainWindow().release();
        m_frame = AppFrame::of(m_window);
        // The window's own canvas when it has one, else a stand-in.
        m_canvas = m_frame->commands<PageStyleCommands>()->galleryView();
        if (!m_canvas)
            m_canvas = new GalleryCanvas(m_window);
        m_doc = m_canvas->newDocument(false, -1);
        m_canvas->setActDocument(m_doc, false);
        m_canvas->addMainIdea();
        // addMainIdea() has to come first: it creates the topic that is fetched here.
        m_root = m_canvas->page()->centerTopic(true);
        m_canvas->selectObject(m_root, false);
        // Building the map counts as a change, so the flag is cleared to let the tests see only
        // their own edits.
        m_doc->setModified(false);
    }
    void cleanup()
    {
        m_canvas->removeDocument(m_doc);
        delete m_window;
        m_window = nullptr;
        // The list is static, so entries left in it would reach the next test.
        JXView::s_documents.clear();
        delete m_config;
        m_config = nullptr;
    }

    void textBackgroundGroup()
    {
        QCOMPARE(PageStyleCommands::textBackgroundColors.size(), 20);
        QCOMPARE(PageStyleCommands::textBackgroundColors.first(), QColor(Qt::black));
        QCOMPARE(PageStyleCommands::textBackgroundColors.last(), QColor(Qt::white));
        RibbonGalleryGroup* group = m_frame->commands<PageStyleCommands>()->textBackgroundGroup();
        QVERIFY(group);
        QCOMPARE(group->itemCount(), 20);
        QCOMPARE(group->getSize(), QSize(28, 28));
        // Items 0, 8 and 19 are checked against the colour table, which shows that the gallery
        // keeps the table's order from end to end.
        QCOMPARE(group->item(8)->toolTip(), QStringLiteral("Hex = {#c0dcc0}"));
        QCOMPARE(group->item(0)->toolTip(), QStringLiteral("Hex = {#000000}"));
        QCOMPARE(group->item(19)->toolTip(), QStringLiteral("Hex = {#ffffff}"));
        QCOMPARE(m_frame->commands<PageStyleCommands>()->symbolGroup()->getSize(), QSize(36, 36));
        QCOMPARE(PageStyleCommands::s_shapeColorGroup->getSize(), QSize(17, 17));
    }

    // The symbol cells show their symbols: drawn by character in an installed
    // family that has them (a few bracket pieces no DejaVu face holds may stay empty).
    void fontSymbolCellsShowTheirSymbols()
    {
        TopicCommands::updateFontSymbolGallery(m_frame->commands<PageStyleCommands>()->symbolGroup());
        RibbonGalleryGroup* group = m_frame->commands<PageStyleCommands>()->symbolGroup();
        QCOMPARE(group->itemCount(), 188);
        int blank = 0;
        for (int i = 0; i < group->itemCount(); ++i) {
            const QImage cell = group->item(i)->pixmap().toImage();
            // The corner pixel is taken as the background, and any pixel that differs from it
            // counts as ink. A cell in one single colour is therefore blank.
            const QRgb background = cell.pixel(0, 0);
            bool ink = false;
            // Both loops also stop at the first inked pixel, so only blank cells are scanned in
            // full.
            for (int y = 0; y < cell.height() && !ink; ++y)
                for (int x = 0; x < cell.width() && !ink; ++x)
                    ink = cell.pixel(x, y) != background;
            blank += ink ? 0 : 1;
        }
        // At most 4 of the 188 cells may be blank, so at least 184 must show something.
        QVERIFY2(blank <= 4, qPrintable(QString::number(blank)));
    }

    void stripClickRecords_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("record");
        QTest::addColumn<bool>("font");
        QTest::addColumn<bool>("shape");
        // Modes 0, 1 and 2 mean fill, line and text. The last two columns say which list of recent
        // colours must hold the colour afterwards: text goes to the font list, fill and line both
        // go to the shape list.
        QTest::newRow("text, not recorded") << 2 << false << true << false;
        QTest::newRow("text, recorded") << 2 << true << true << false;
        QTest::newRow("fill, not recorded") << 0 << false << false << false;
        QTest::newRow("fill, recorded") << 0 << true << false << true;
        QTest::newRow("line, recorded") << 1 << true << false << true;
    }
    void stripClickRecords()
    {
        QFETCH(int, mode);
        QFETCH(bool, record);
        QFETCH(bool, font);
        QFETCH(bool, shape);
        config().recentFontColors.clear();
        config().recentShapeColors.clear();
        // This group is static and is not renewed with the window, so it is emptied together with
        // the two lists.
        PageStyleCommands::s_shapeColorGroup->clear();
        const QColor color(QStringLiteral("#123456"));
        const int before = undoCount();
        invoke("colorBarClicked", Q_ARG(QColor, color), Q_ARG(int, mode), Q_ARG(bool, record));
        QCOMPARE(config().recentFontColors.contains(color.name()), font);
        QCOMPARE(config().recentShapeColors.contains(color.name()), shape);
        // Each click makes exactly one undo step, whether or not the colour is recorded.
        QCOMPARE(undoCount(), before + 1);
        if (mode == 0)
            QCOMPARE(m_root->shapeFormat().fill.getSolidColor().qColor(), color);
        if (mode == 2)
            QCOMPARE(m_root->text()->textColor().qColor(), color);
    }

    void invalidColourIgnored()
    {
        const int before = undoCount();
        // A default-constructed QColor is invalid. Recording is asked for, so the empty list below
        // shows that the colour was refused and not merely left unrecorded.
        invoke("colorBarClicked", Q_ARG(QColor, QColor()), Q_ARG(int, 0), Q_ARG(bool, true));
        QCOMPARE(undoCount(), before);
        QVERIFY(config().recentShapeColors.isEmpty());
    }

    void hoverPreviewsAndLeaveRestores_data()
    {
        QTest::addColumn<int>("mode");
        QTest::newRow("fill") << 0;
        QTest::newRow("line") << 1;
        QTest::newRow("text") << 2;
    }
    void hoverPreviewsAndLeaveRestores()
    {
        QFETCH(int, mode);
        const auto fill = [this]() { return m_root->shapeFormat().fill.getSolidColor().qColor(); };
        const auto line = [this]() { return m_root->shapeFormat().line.getColor().qColor(); };
        const auto text = [this]() { return m_root->text()->textColor().qColor(); };
        const QColor fill0 = fill(), line0 = line(), text0 = text();
        const int before = undoCount();
        // Two colours are hovered one after the other, because leaving must bring back the colour
        // from before the first hover. If each hover stored the current colour, the leave would
        // wrongly restore #ff0000.
        for (const char* name : {"#ff0000", "#00ff00"}) {
            const QColor c{QString::fromLatin1(name)};
            invoke("colorBarHover", Q_ARG(QColor, c), Q_ARG(int, mode));
            QCOMPARE(mode == 0 ? fill() : mode == 1 ? line() : text(), c);
        }
        // The leave call is not told the mode, so all three colours are compared, not just the one
        // that was previewed.
        invoke("colorBarLeave");
        QCOMPARE(fill(), fill0);
        QCOMPARE(line(), line0);
        QCOMPARE(text(), text0);
        QCOMPARE(undoCount(), before);
        QVERIFY(config().recentShapeColors.isEmpty());
        QVERIFY(config().recentFontColors.isEmpty());
    }

    void stripSignalsReachWindow()
    {
        auto* strip = qobject_cast<MainWinColorBar*>(m_frame->colorStrip());
        QVERIFY(strip);
        QVERIFY(!strip->poolColors().isEmpty());
        // The other strip tests call the slot by name; this one emits the strip's signal and so
        // covers the connection to the window as well.
        emit strip->barClicked(QColor(QStringLiteral("#abcdef")), 0, true);
        QCOMPARE(m_root->shapeFormat().fill.getSolidColor().qColor(), QColor(QStringLiteral("#abcdef")));
        // value(0) gives an empty string for an empty list, so a missing entry fails the
        // comparison instead of reading out of range.
        QCOMPARE(config().recentShapeColors.value(0), QStringLiteral("#abcdef"));
    }

    void stripTargets()
    {
        // The targets behave like a ring of 0, 1 and 2. A double click goes one forward, 1 to 2
        // and 2 to 0, and a right click one back, 1 to 0 and 2 to 1. A plain click keeps its
        // target.
        QCOMPARE(MainWinColorBar::clickTarget(1, Qt::ShiftModifier), 0);
        QCOMPARE(MainWinColorBar::clickTarget(1, Qt::NoModifier), 1);
        QCOMPARE(MainWinColorBar::clickTarget(0, Qt::ControlModifier | Qt::ShiftModifier), 2);
        QCOMPARE(MainWinColorBar::clickTarget(2, Qt::ControlModifier), 0);
        QCOMPARE(MainWinColorBar::rightClickTarget(1), 0);
        QCOMPARE(MainWinColorBar::rightClickTarget(2), 1);
        QCOMPARE(MainWinColorBar::doubleClickTarget(1), 2);
        QCOMPARE(MainWinColorBar::doubleClickTarget(2), 0);
    }

    void markGalleryGeometry_data()
    {
        QTest::addColumn<int>("marks");
        QTest::addColumn<bool>("withoutRemove");
        QTest::addColumn<int>("columns");
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("items");
        // With the remove item the gallery holds one item more than there are marks, and a row
        // takes 11 at most: 12 items make 11 columns and 2 rows, 11 items fit in one row. Three
        // marks without the remove item still give 4 columns, so the width does not depend on that
        // item.
        QTest::newRow("11 marks + remove") << 11 << false << 11 << 2 << 12;
        QTest::newRow("10 marks + remove") << 10 << false << 11 << 1 << 11;
        QTest::newRow("3 marks, no remove") << 3 << true << 4 << 1 << 3;
        QTest::newRow("unknown group") << -1 << false << 1 << 1 << 1;
    }
    void markGalleryGeometry()
    {
        QFETCH(int, marks);
        QFETCH(bool, withoutRemove);
        QFETCH(int, columns);
        QFETCH(int, rows);
        QFETCH(int, items);
        // -1 stands for a group name that is not in the sheet; the gallery then holds the remove
        // item alone.
        const QString name = marks < 0 ? QStringLiteral("no such group") : QStringLiteral("testgroup");
        if (marks >= 0)
            addMarkGroup(name, marks);
        QCOMPARE(m_frame->commands<PageStyleCommands>()->fillMarkGroupGallery(name, withoutRemove), columns);
        RibbonGalleryGroup* group = m_frame->commands<PageStyleCommands>()->markGroup();
        QCOMPARE(group->itemCount(), items);
        // Cells are 23 pixels square, so 11 columns and 2 rows give 253 by 46. Minimum and maximum
        // are equal, which fixes the gallery's size.
        QCOMPARE(m_frame->commands<PageStyleCommands>()->markGallery()->minimumSize(), QSize(columns * 23, rows * 23));
        QCOMPARE(m_frame->commands<PageStyleCommands>()->markGallery()->maximumSize(), QSize(columns * 23, rows * 23));
        // The remove item comes last and its index equals the number of marks, for example 11
        // after marks 0 to 10. For the unknown group qMax turns -1 into 0.
        if (!withoutRemove)
            QCOMPARE(group->item(items - 1)->getIndex(), qMax(0, marks));
    }

    void markPictureSize_data()
    {
        QTest::addColumn<double>("scale");
        QTest::addColumn<QSize>("size");
        QTest::newRow("1.0") << 1.0 << QSize(20, 20);
        // The size is not simply 20 times the scale: at 1.5 that would be 30, but 32 is expected.
        QTest::newRow("1.5") << 1.5 << QSize(32, 32);
        QTest::newRow("2.0") << 2.0 << QSize(40, 40);
    }
    void markPictureSize()
    {
        QFETCH(double, scale);
        QFETCH(QSize, size);
        // The scale has to change before the gallery is filled, because the size is read from an
        // item made by that filling.
        UnitUtil::initScreen(96 * scale, 1.0, QSize(1920, 1080));
        addMarkGroup(QStringLiteral("testgroup"), 2);
        m_frame->commands<PageStyleCommands>()->fillMarkGroupGallery(QStringLiteral("testgroup"), false);
        QCOMPARE(m_frame->commands<PageStyleCommands>()->markGroup()->item(0)->displaySize(), size);
        // The screen values go back to those of init() before cleanup() takes the window down.
        UnitUtil::initScreen(96, 1.0, QSize(1920, 1080));
    }

    void chooseMarkItem()
    {
        addMarkGroup(QStringLiteral("testgroup"), 3);
        QVERIFY(m_canvas->insertMark(QStringLiteral("testgroup"), QStringLiteral("m1"), true));
        // Inserting the mark changed the document, so the flag is cleared for the "document
        // unchanged" check below.
        m_doc->setModified(false);
        JXMark* mark = m_root->findMark(QStringLiteral("testgroup"), QStringLiteral("m1"));
        QVERIFY(mark);
        // The gallery acts on the mark under the mouse. The test sets it directly, since no mouse
        // is moved here.
        m_canvas->m_markUnderMouse = mark;
        // The remove item is included, so positions 0 to 2 are m0 to m2 and position 3 removes.
        m_frame->commands<PageStyleCommands>()->fillMarkGroupGallery(QStringLiteral("testgroup"), false);
        RibbonGallery* gallery = m_frame->commands<PageStyleCommands>()->markGallery();
        RibbonGalleryGroup* group = m_frame->commands<PageStyleCommands>()->markGroup();

        // The mark the topic already has: no undo step, document unchanged.
        const int before = undoCount();
        emit gallery->itemClicked(group->item(1));
        QCOMPARE(undoCount(), before);
        QVERIFY(!m_doc->isModified());
        QVERIFY(m_root->findMark(QStringLiteral("testgroup"), QStringLiteral("m1")));

        // Another mark of the group replaces it; undo brings the old one back.
        emit gallery->itemClicked(group->item(2));
        // The number of steps is left open: it only has to grow, and the loop below undoes as many
        // as were added.
        QVERIFY(undoCount() > before);
        QVERIFY(m_doc->isModified());
        QVERIFY(m_root->findMark(QStringLiteral("testgroup"), QStringLiteral("m2")));
        QVERIFY(!m_root->findMark(QStringLiteral("testgroup"), QStringLiteral("m1")));
        while (undoCount() > before)
            m_doc->actionManager()->undo(1);
        QVERIFY(m_root->findMark(QStringLiteral("testgroup"), QStringLiteral("m1")));
        QVERIFY(!m_root->findMark(QStringLiteral("testgroup"), QStringLiteral("m2")));

        // The remove item removes the clicked mark.
        m_canvas->m_markUnderMouse = m_root->findMark(QStringLiteral("testgroup"), QStringLiteral("m1"));
        // The mark was looked up again just before, because replacing and undoing may have left
        // the first pointer pointing at an object that is no longer the topic's mark.
        emit gallery->itemClicked(group->item(group->itemCount() - 1));
        QVERIFY(m_root->marks().isEmpty());
        // The view must forget the removed mark, or it would keep a pointer to something the topic
        // no longer has.
        QVERIFY(!m_canvas->m_markUnderMouse);

        // Nothing selected: nothing happens.
        m_canvas->selectObject(nullptr, false);
        const int after = undoCount();
        emit gallery->itemClicked(group->item(0));
        QCOMPARE(undoCount(), after);
    }

    void connectorItems_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("style");
        QTest::newRow("Line") << 0 << 0;
        QTest::newRow("Spider") << 6 << 6;
        // The position in the gallery is not the style number: the entry at 7 sets style 11, while
        // the one at 9 sets style 9.
        QTest::newRow("Centre") << 7 << 11;
        QTest::newRow("Arrow 2") << 9 << 9;
    }
    void connectorItems()
    {
        QFETCH(int, index);
        QFETCH(int, style);
        RibbonGalleryGroup* group = m_frame->commands<PageStyleCommands>()->connectStyleGroup();
        QCOMPARE(group->itemCount(), 10);
        QCOMPARE(group->item(7)->caption(), QStringLiteral("Centre"));
        QCOMPARE(group->item(7)->data(Qt::UserRole).toString(), QStringLiteral("Centre"));
        QVERIFY(!group->item(index)->pixmap().isNull());
        // The gallery is found by object name, while the item comes from the commands' group; the
        // test relies on both belonging together.
        auto* gallery = m_window->findChild<RibbonGallery*>(QStringLiteral("connectStyleGallery"));
        QVERIFY(gallery);
        emit gallery->itemClicked(group->item(index));
        QCOMPARE(m_canvas->page()->centerTopic(true)->connectorStyle(), style);
    }

    void galleryUsageEvents_data()
    {
        QTest::addColumn<QString>("gallery");
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("source");
        QTest::addColumn<QString>("category");
        QTest::addColumn<QString>("event");
        QTest::addColumn<QString>("label");
        QTest::newRow("rainbow") << "rainbowGallery" << 1 << -1 << "Page Style" << "Rainbow" << "Rainbow";
        QTest::newRow("hand-drawn") << "handwriteGallery" << 1 << -1 << "Page Style" << "Hand-Drawn Style"
                                    << "Hand-Drawn Style";
        // Source 21 reports a connector style and 22 a branch connector style; -1 means that no
        // style button opened the gallery. The label carries the gallery position, so item 7 is
        // "Style 7" although it sets connector style 11.
        QTest::newRow("connector from the panel") << "connectStyleGallery" << 3 << 21 << "NavigationBar"
                                                  << "Connector Style" << "Style 3";
        QTest::newRow("branch connector") << "connectStyleGallery" << 7 << 22 << "NavigationBar"
                                          << "Branch Connector Style" << "Style 7";
        // An empty event name marks the row in which a click must not be counted.
        QTest::newRow("connector from the ribbon") << "connectStyleGallery" << 2 << -1 << "" << "" << "";
    }
    void galleryUsageEvents()
    {
        QFETCH(QString, gallery);
        QFETCH(int, index);
        QFETCH(int, source);
        QFETCH(QString, category);
        QFETCH(QString, event);
        QFETCH(QString, label);
        auto* g = m_window->findChild<RibbonGallery*>(gallery);
        QVERIFY(g);
        // The source is a global that has to be set before the click. A click in the connector
        // gallery uses it up and sets it back to -1, so it cannot leak into a later click.
        lastStyleButtonItemSource = source;
        auto count = [](const QString& c, const QString& e, const QString& l) {
            int n = 0;
            for (const QJsonObject& o : DataFormat::recentEvents())
                if (o.value("c").toString() == c && o.value("e").toString() == e && o.value("l").toString() == l)
                    ++n;
            return n;
        };
        const int before = count(category, event, label);
        // The ribbon row clicks item 2, which would be counted under this label if the click were
        // wrongly taken as coming from the panel.
        const int connectorBefore = count("NavigationBar", "Connector Style", "Style 2");
        emit g->itemClicked(g->galleryGroup()->item(index));
        QCOMPARE(lastStyleButtonItemSource, gallery == "connectStyleGallery" ? -1 : source);
        if (event.isEmpty())
            QCOMPARE(count("NavigationBar", "Connector Style", "Style 2"), connectorBefore);
        else
            QCOMPARE(count(category, event, label), before + 1);
    }

    void colourPoolFilled()
    {
        // The strip's pool: white and black first, each colour once.
        const QVector<QColor> pool = ThemeColors::s_colorPool;
        QVERIFY(pool.size() >= 14);
        QCOMPARE(pool.at(0), QColor(Qt::white));
        QCOMPARE(pool.at(1), QColor(Qt::black));
        QSet<QRgb> seen;
        for (const QColor& c : pool)
            seen.insert(c.rgb());
        // A set drops duplicates, so equal sizes mean that no colour occurs twice. The comparison
        // is by rgb(), which leaves out transparency.
        QCOMPARE(seen.size(), pool.size());
    }

    void effectGroups()
    {
        QCOMPARE(m_frame->commands<PageStyleCommands>()->rainbowGroup()->itemCount(), 4);
        QCOMPARE(m_frame->commands<PageStyleCommands>()->rainbowGroup()->getSize(), QSize(142, 45));
        QCOMPARE(m_frame->commands<PageStyleCommands>()->handwriteGroup()->itemCount(), 2);
        QCOMPARE(m_frame->commands<PageStyleCommands>()->handwriteGroup()->getSize(), QSize(200, 45));
        QCOMPARE(m_frame->commands<PageStyleCommands>()->handwriteGroup()->item(1)->caption(), QStringLiteral("Hand-Drawn Style"));
        // Picture files are numbered from 1 and items from 0, so item 3 shows rainbow_4.
        QVERIFY(m_frame->commands<PageStyleCommands>()->rainbowGroup()->item(3)->imagePath().endsWith(QStringLiteral("rainbow/rainbow_4.png")));
        QVERIFY(m_frame->commands<PageStyleCommands>()->fontSymbolAction());
    }

    void styleMenusShowEveryItem_data()
    {
        QTest::addColumn<QString>("gallery");
        QTest::newRow("connector style") << "connectStyleGallery";
        QTest::newRow("rainbow") << "rainbowGallery";
        QTest::newRow("hand-drawn") << "handwriteGallery";
    }
    void styleMenusShowEveryItem()
    {
        QFETCH(QString, gallery);
        auto* g = m_window->findChild<RibbonGallery*>(gallery);
        QVERIFY(g);
        // The gallery sits inside a pop-up menu, so its top-level window is that menu.
        auto* menu = qobject_cast<GalleryMenu*>(g->window());
        QVERIFY(menu);
        menu->popup(QPoint(10, 10));
        QTRY_VERIFY(menu->isVisible() && g->isVisible());
        // The pop-up is as large as its gallery, which shows every item unscrolled.
        QVERIFY(QRect(QPoint(), menu->size()).contains(QRect(g->mapTo(menu, QPoint()), g->size())));
        for (int i = 0; i < g->itemCount(); ++i) {
            // An item counts as shown when its rectangle is not empty and lies wholly inside the
            // gallery; one that needed scrolling would reach outside.
            const QRect r = g->getDrawItemRect(i);
            QVERIFY2(!r.isEmpty() && g->rect().contains(r), qPrintable(QString::number(i)));
        }
        menu->hide();
    }

    void backgroundGallery()
    {
        // A data folder of the test's own: neither the build's pictures nor an
        // installed program's are seen.
        QTemporaryDir data;
        QVERIFY(data.isValid());
        // The variable is set before the first filling and only for this scope, so the other tests
        // keep their usual data folder.
        const ScopedEnv dataDir("RAMIFLOW_DATA_DIR", data.path());
        QDir dir(data.filePath(QStringLiteral("background")));
        // The background folder does not exist yet; the filling must cope with that and give an
        // empty group.
        m_frame->commands<PageStyleCommands>()->fillBackgroundGallery();
        QCOMPARE(m_frame->commands<PageStyleCommands>()->pageBackgroundGroup()->itemCount(), 0);

        QVERIFY(dir.mkpath(QStringLiteral(".")));
        QImage red(8, 8, QImage::Format_ARGB32);
        red.fill(Qt::red);
        QVERIFY(red.save(dir.filePath(QStringLiteral("a.png"))));
        QVERIFY(red.save(dir.filePath(QStringLiteral("b.png"))));
        m_frame->commands<PageStyleCommands>()->fillBackgroundGallery();
        RibbonGalleryGroup* group = m_frame->commands<PageStyleCommands>()->pageBackgroundGroup();
        // The number of items follows the number of files in the folder, but the picture for item
        // i is looked up as i + 1 with ".png". Files a.png and b.png therefore give two items, and
        // neither finds its picture.
        QCOMPARE(group->itemCount(), 2);
        // "1.png" and "2.png" are missing: transparent thumbnails.
        for (int i = 0; i < 2; ++i) {
            const QImage thumb = group->item(i)->pixmap().toImage();
            QCOMPARE(thumb.size(), QSize(48, 48));
            QCOMPARE(qAlpha(thumb.pixel(24, 24)), 0);
        }
        QVERIFY(red.save(dir.filePath(QStringLiteral("1.png"))));
        m_frame->commands<PageStyleCommands>()->fillBackgroundGallery();
        // Now there are three files and so three items. Item 0 finds 1.png and turns red, while
        // item 1 still lacks 2.png and stays transparent. The group pointer from the earlier
        // filling is used again, so refilling must keep the same group object.
        QCOMPARE(group->itemCount(), 3);
        QCOMPARE(QColor(group->item(0)->pixmap().toImage().pixel(24, 24)), QColor(Qt::red));
        QCOMPARE(qAlpha(group->item(1)->pixmap().toImage().pixel(24, 24)), 0);
    }
};

QTEST_MAIN(TestAppGalleries)
#include "test_app_galleries.moc"
