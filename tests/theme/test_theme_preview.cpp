// The theme editor's preview and the style panel it drives: clicks, Ctrl
// picks and the reference object, hover marks, the fitted area and zoom,
// and the sections each kind row shows.
#include <QtTest>

#include "CustomThemeDialog.h"
#include "JXDocument.h"
#include "JXMMShape.h"
#include "JXPage.h"
#include "JXShape.h"
#include "JXText.h"
#include "JXThemeView.h"
#include "FillDialog.h"
#include "JXConfig.h"
#include "JXLineFormat.h"
#include "JXShadow.h"
#include "JXTextFormat.h"
#include <QMainWindow>

#include "AppFrame.h"
#include "AppWindow.h"
#include "RibbonGallery.h"
#include "StyleButton.h"
#include "TableWidget.h"
#include "TestConfigDir.h"
#include "UnitUtil.h"
#include "rf_paths.h"
#include "theme_fixture.h"

#include <QGraphicsScene>

// Lets a QVariant hold this pointer type, which value<JXShape*>() needs when the tests read
// arguments recorded by a QSignalSpy. It has to stand outside the unnamed namespace, as it
// specializes a Qt template.
Q_DECLARE_METATYPE(JXShape*)

namespace {

// View point of a page point.
QPoint at(JXThemeView* view, const QPointF& pagePoint)
{
    // Shapes are placed in page coordinates while mouse events use viewport pixels. The transform
    // depends on the current zoom, so a point must be mapped after the page has been fitted.
    return view->pageTransform().map(pagePoint).toPoint();
}

void click(JXThemeView* view, const QPoint& pos, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    // Mouse events go to the viewport, the child widget that receives them in a scroll area, and
    // not to the view itself.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, mods, pos);
}

void hover(JXThemeView* view, const QPoint& pos)
{
    // The event is built by hand with no button held and delivered synchronously, so the hover
    // mark can be checked on the next line and the real mouse pointer plays no part.
    QMouseEvent move(QEvent::MouseMove, pos, view->viewport()->mapToGlobal(pos), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(view->viewport(), &move);
}

// A page holding only its main idea.
struct SmallPage
{
    // Members are initialized in the order they are declared, so doc must stay above page, whose
    // initializer calls it.
    JXDocument doc{true};
    JXPage* page = doc.createPage(-1);
    SmallPage()
    {
        auto* root = new JXMMShape(JXKind::MainIdea);
        page->addShape(root, true);
        root->text()->setPlainText(QStringLiteral("M"));
    }
};

} // namespace

// Each test opens an editor of its own, so selections and edits do not carry over. The main window
// and the singletons, such as JXConfig, are shared by all of them.
class TestThemePreview : public QObject
{
    Q_OBJECT
    TestConfigDir m_config;
    QMainWindow* m_window = nullptr;

    // The editor on its sample map, shown so that its preview has its size.
    std::unique_ptr<CustomThemeDialog> openEditor()
    {
        auto d = std::make_unique<CustomThemeDialog>(m_window, true, nullptr);
        d->show();
        // Returns null when the window does not appear in time, since QVERIFY cannot be used in a
        // function that returns a value. Callers therefore check the pointer before using it.
        if (!QTest::qWaitForWindowExposed(d.get()))
            return nullptr;
        // Fitting depends on the view's size, so it is done once the window is on screen. Points
        // mapped by at() rely on it.
        d->previewView()->fitPage(true);
        return d;
    }

private slots:
    void initTestCase()
    {
        // Set before the main window is made, so that whatever looks up the data directory from
        // then on finds the built sample map.
        qputenv("RAMIFLOW_DATA_DIR", QByteArray(RF_BINARY_DIR "/data"));
        QVERIFY2(QFile::exists(RF_BINARY_DIR "/data/ThemeBase.rmfx"), "the sample map is built with the program");
        m_window = makeMainWindow().release();
        // Registers the pointer type at run time, so that QSignalSpy can record the argument of
        // selectShape.
        qRegisterMetaType<JXShape*>();
    }
    void cleanupTestCase() { delete m_window; }

    // Press, move and release: more than 4 scaled pixels (counted along both
    // axes together) is a drag, and a drag picks nothing.
    void dragPicksNothing_data()
    {
        QTest::addColumn<QPoint>("moveTo");
        QTest::addColumn<QPoint>("releaseAt");
        QTest::addColumn<bool>("picks");
        // At scale 1 this is 4. "Within 4" then moves by 2 + 2 = 4, which is not more than the
        // limit, while "diagonal past 4" moves by 3 + 3 = 6 although neither axis alone goes past
        // 4.
        const int s4 = qRound(4 * UnitUtil::dpiScale());
        QTest::newRow("still") << QPoint(0, 0) << QPoint(0, 0) << true;
        QTest::newRow("within 4") << QPoint(s4 / 2, s4 / 2) << QPoint(s4 / 2, s4 / 2) << true;
        QTest::newRow("diagonal past 4") << QPoint(s4 / 2 + 1, s4 / 2 + 1) << QPoint(s4 / 2 + 1, s4 / 2 + 1) << false;
        // Released exactly where it was pressed, after moving 12 pixels away at scale 1. The press
        // stays a drag once the limit was passed, so comparing only press and release points would
        // be wrong.
        QTest::newRow("away and back") << QPoint(3 * s4, 0) << QPoint(0, 0) << false;
    }
    void dragPicksNothing()
    {
        QFETCH(QPoint, moveTo);
        QFETCH(QPoint, releaseAt);
        QFETCH(bool, picks);
        auto d = openEditor();
        QVERIFY(d);
        JXThemeView* view = d->previewView();
        JXShape* topic = firstOf(d->previewPage(), CustomThemeDialog::MainTopicRow);
        QVERIFY(topic);
        QSignalSpy picked(view, &JXThemeView::selectShape);
        const QPoint start = at(view, topic->rect().center());
        QTest::mousePress(view->viewport(), Qt::LeftButton, Qt::NoModifier, start);
        // The move names no button as its cause but reports the left one as held, as a real drag
        // does. Without the held button it would be a mere hover.
        QMouseEvent move(QEvent::MouseMove, start + moveTo, view->viewport()->mapToGlobal(start + moveTo),
                         Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(view->viewport(), &move);
        QTest::mouseRelease(view->viewport(), Qt::LeftButton, Qt::NoModifier, start + releaseAt);
        QCOMPARE(picked.count(), picks ? 1 : 0);
        // Nothing was selected beforehand, so after a drag the current shape is still null and the
        // signal count is zero.
        QCOMPARE(view->currentShape(), picks ? topic : nullptr);
    }

    // Empty paper: a click empties the selection and says so; with Ctrl the
    // selection stays.
    void clickOnEmptyPaper_data()
    {
        QTest::addColumn<bool>("ctrl");
        QTest::newRow("plain") << false;
        QTest::newRow("with Ctrl") << true;
    }
    void clickOnEmptyPaper()
    {
        QFETCH(bool, ctrl);
        auto d = openEditor();
        QVERIFY(d);
        JXThemeView* view = d->previewView();
        // Despite its name this is the main idea. It is picked first so that there is a selection
        // to lose.
        JXShape* topic = firstOf(d->previewPage(), CustomThemeDialog::MainIdeaRow);
        click(view, at(view, topic->rect().center()));
        QCOMPARE(view->currentShape(), topic);
        QCOMPARE(d->kindTable()->currentRow(), int(CustomThemeDialog::MainIdeaRow));
        QSignalSpy picked(view, &JXThemeView::selectShape);
        const QPoint paper(2, 2);
        // Makes sure that the chosen point, given in viewport pixels, really has no shape under it
        // in this layout.
        QVERIFY(!view->shapeAt(paper));
        click(view, paper, ctrl ? Qt::ControlModifier : Qt::NoModifier);
        // The signal comes once in both cases. A plain click sends a null shape; with Ctrl it
        // sends the shape that is still selected.
        QCOMPARE(picked.count(), 1);
        QCOMPARE(picked.at(0).at(0).value<JXShape*>(), ctrl ? topic : nullptr);
        QCOMPARE(view->selection().size(), ctrl ? 1 : 0);
    }

    // Ctrl takes a picked object away and adds it again as the last one: the
    // reference object. The first one stays the edited one.
    void ctrlClickTwiceMakesReference()
    {
        auto d = openEditor();
        QVERIFY(d);
        JXThemeView* view = d->previewView();
        JXShape* a = firstOf(d->previewPage(), CustomThemeDialog::MainTopicRow);
        // Passing the first topic asks for another one of the same row, as the test needs two
        // different shapes.
        JXShape* b = firstOf(d->previewPage(), CustomThemeDialog::MainTopicRow, a);
        QVERIFY(a && b);
        click(view, at(view, a->rect().center()));
        click(view, at(view, b->rect().center()), Qt::ControlModifier);
        QCOMPARE(view->selection(), (QVector<JXShape*>{a, b}));
        QCOMPARE(view->referenceShape(), b);
        // The selection goes from {a, b} to {b} with this click and to {b, a} with the next one. A
        // shape that is added again joins at the end and does not get its old place back.
        click(view, at(view, a->rect().center()), Qt::ControlModifier);
        QCOMPARE(view->selection(), QVector<JXShape*>{b});
        click(view, at(view, a->rect().center()), Qt::ControlModifier);
        QCOMPARE(view->selection(), (QVector<JXShape*>{b, a}));
        QCOMPARE(view->referenceShape(), a);
        // The first entry is the edited shape and the last one the reference, so after the re-pick
        // a and b have swapped roles.
        QCOMPARE(view->currentShape(), b);
    }

    // Over a boundary's area the topic under the mouse is marked, never the
    // boundary; a picked object is not marked.
    void boundaryAreaMarksTheTopic()
    {
        auto d = openEditor();
        QVERIFY(d);
        JXThemeView* view = d->previewView();
        JXShape* boundary = firstOf(d->previewPage(), CustomThemeDialog::BoundaryRow);
        QVERIFY(boundary);
        JXMMShape* inside = nullptr;
        // Looks for a topic that lies wholly inside the boundary, so that its centre is over both
        // shapes. The main idea is left out.
        for (JXMMShape* t : d->previewPage()->getMMShapeAll(false))
            if (boundary->rect().contains(t->rect()) && t->type() != JXKind::MainIdea) {
                inside = t;
                break;
            }
        QVERIFY(inside);
        hover(view, at(view, inside->rect().center()));
        // The mark is the topic's rectangle grown by 2 page units on each side.
        QCOMPARE(view->hoverRect(), inside->rect().adjusted(-2, -2, 2, 2));
        // On the boundary's frame, away from its topics: no mark.
        const QRectF frame = boundary->rect();
        // A point 2 page units inside the left edge, at half height. The boundary's own rectangle,
        // grown in the same way, must not come up as the mark.
        hover(view, at(view, QPointF(frame.left() + 2, frame.center().y())));
        QVERIFY(view->hoverRect() != frame.adjusted(-2, -2, 2, 2));
        // The same point that gave a mark above gives none once the topic is selected.
        click(view, at(view, inside->rect().center()));
        hover(view, at(view, inside->rect().center()));
        QVERIFY(view->hoverRect().isEmpty());
    }

    // A tiny page is fitted as a 200 x 200 area around its content; the zoom
    // stays within 0.1 and 10 on any view.
    void fittedAreaAndZoomBounds_data()
    {
        QTest::addColumn<QSize>("viewSize");
        QTest::addColumn<double>("zoom");
        // A 200-unit area would need a zoom of about 3000 / 200 = 15 here, which is cut to 10. The
        // tiny view would need about 12 / 200 = 0.06, which is raised to 0.1.
        QTest::newRow("huge view") << QSize(3000, 3000) << 10.0;
        QTest::newRow("tiny view") << QSize(12, 12) << 0.1;
    }
    void fittedAreaAndZoomBounds()
    {
        QFETCH(QSize, viewSize);
        QFETCH(double, zoom);
        SmallPage small;
        QGraphicsScene scene;
        // Declared after the page and the scene, so it is destroyed before both of them.
        JXThemeView view(&scene);
        view.setPage(small.page);
        view.resize(viewSize);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        view.fitPage(true);
        JXShape* root = small.page->centerTopic(false);
        // The minimum area shows only if the content is clearly smaller than 200 units, so this
        // guards the size check that follows.
        QVERIFY(root->rect().width() < 150 && root->rect().height() < 150);
        QCOMPARE(view.fittedRect().size(), QSizeF(200, 200));
        QCOMPARE(view.fittedRect().center(), root->rect().center());
        QCOMPARE(view.zoom(), zoom);
    }

    // The sections each kind row shows; the colour buttons under a rainbow.
    void sectionsOfRow_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("shown");
        // One character for each section index from 0 to 4: its letter from "PSFBT" when the
        // section is visible, a dot when it is hidden. "P...." means that only section 0 shows.
        QTest::newRow("Page") << int(CustomThemeDialog::PageRow) << "P....";
        QTest::newRow("Main Topic") << int(CustomThemeDialog::MainTopicRow) << ".SFBT";
        QTest::newRow("Sub Topic Level 2") << int(CustomThemeDialog::SubTopic2Row) << ".SF.T";
        QTest::newRow("Relationship") << int(CustomThemeDialog::RelationshipRow) << ".SF.T";
        QTest::newRow("Summary") << int(CustomThemeDialog::SummaryRow) << ".SF..";
        QTest::newRow("Boundary") << int(CustomThemeDialog::BoundaryRow) << ".SF..";
    }
    void sectionsOfRow()
    {
        QFETCH(int, row);
        QFETCH(QString, shown);
        auto d = openEditor();
        QVERIFY(d);
        // Picked on the preview first, then by its row.
        JXThemeView* view = d->previewView();
        JXShape* topic = firstOf(d->previewPage(), CustomThemeDialog::MainIdeaRow);
        click(view, at(view, topic->rect().center()));
        d->kindTable()->setCurrentCell(row, 0);
        QCOMPARE(d->kindTable()->currentRow(), row);
        QString visible;
        for (int i = 0; i < 5; ++i)
            visible += d->section(i)->isVisible() ? QStringLiteral("PSFBT").at(i) : QLatin1Char('.');
        QCOMPARE(visible, shown);
        // The page row stands for no shape, so choosing it must also drop the shape clicked above.
        // Any other row must leave a shape of its own kind selected.
        if (row == CustomThemeDialog::PageRow)
            QVERIFY(view->selection().isEmpty());
        else
            QCOMPARE(CustomThemeDialog::rowOf(view->currentShape()), row);
        const bool relation = row == CustomThemeDialog::RelationshipRow;
        // The arrow buttons and the fill button exclude each other: a relationship shows both
        // arrows and no fill, the other shape rows the reverse.
        if (row != CustomThemeDialog::PageRow) {
            QCOMPARE(d->beginArrowButton()->isVisible(), relation);
            QCOMPARE(d->endArrowButton()->isVisible(), relation);
            QCOMPARE(d->fillButton()->isVisible(), !relation);
        }
        if (relation) {
            Qtitan::RibbonGallery* shapes = d->gallery(QStringLiteral("changeShape"));
            const double t = UnitUtil::dpiScale96();
            // Sizes are cut to whole pixels after scaling. At a factor of 1.5 this gives 273 x 76,
            // as 76.5 loses its fraction.
            QCOMPARE(shapes->baseSize(), QSize(int(182 * t), int(51 * t)));
            d->showChangeShapeMenu();
            QCOMPARE(shapes->galleryGroup()->itemCount(), 3);
        }
    }

    // A click on a shape selects its row without picking the row's first object.
    void previewClickSelectsItsRow()
    {
        auto d = openEditor();
        QVERIFY(d);
        JXThemeView* view = d->previewView();
        JXShape* first = firstOf(d->previewPage(), CustomThemeDialog::MainTopicRow);
        // The second topic is clicked because the first would hide the error: if the row change
        // picked the row's first shape, the selection would be that one.
        JXShape* second = firstOf(d->previewPage(), CustomThemeDialog::MainTopicRow, first);
        click(view, at(view, second->rect().center()));
        QCOMPARE(d->kindTable()->currentRow(), int(CustomThemeDialog::MainTopicRow));
        QCOMPARE(view->selection(), QVector<JXShape*>{second});
    }

    void rainbowDisablesColourButtons_data()
    {
        QTest::addColumn<int>("mode");
        QTest::newRow("no rainbow") << 0;
        QTest::newRow("rainbow 2") << 2;
    }
    void rainbowDisablesColourButtons()
    {
        QFETCH(int, mode);
        auto d = openEditor();
        QVERIFY(d);
        // The mode is set on the page before the row is chosen, so the buttons must take it into
        // account when the row is filled in.
        d->previewPage()->applyRainbowMode(mode, true);
        d->kindTable()->setCurrentCell(CustomThemeDialog::MainTopicRow, 0);
        for (StyleButton* b : {d->fillButton(), d->frameColorButton(), d->branchColorButton()})
            QCOMPARE(b->isEnabled(), mode == 0);
    }

    // Default buttons: all enabled only where the group differs from the
    // edited theme; each edit enables its own group's button, and its
    // Default disables it again.
    void defaultButtons_data()
    {
        QTest::addColumn<int>("row");
        // The numbers serve both as cases of the switch in defaultButtons() and as indexes of the
        // Default buttons. Index 7 is handled by the switch's default branch.
        QTest::addColumn<int>("edit");      // which group is edited
        QTest::addColumn<int>("button");    // the Default button that follows it
        QTest::addColumn<QString>("initial");
        const QString none = "00000000";
        QTest::newRow("page background") << int(CustomThemeDialog::PageRow) << 0 << 0 << none;
        QTest::newRow("page rainbow") << int(CustomThemeDialog::PageRow) << 2 << 2 << none;
        QTest::newRow("page effect") << int(CustomThemeDialog::PageRow) << 3 << 3 << none;
        QTest::newRow("main topic shadow") << int(CustomThemeDialog::MainTopicRow) << 4 << 4 << none;
        QTest::newRow("main topic frame") << int(CustomThemeDialog::MainTopicRow) << 5 << 5 << none;
        QTest::newRow("main topic branch") << int(CustomThemeDialog::MainTopicRow) << 6 << 6 << none;
        QTest::newRow("sub topic text") << int(CustomThemeDialog::SubTopicRow) << 7 << 7 << none;
        QTest::newRow("summary frame") << int(CustomThemeDialog::SummaryRow) << 5 << 5 << none;
        // The sample boundary's outline is not the theme's: its shape Default is on from the start;
        // the frame reset writes the theme's outline too.
        QTest::newRow("boundary frame") << int(CustomThemeDialog::BoundaryRow) << 5 << 5 << "00001000";
    }
    void defaultButtons()
    {
        QFETCH(int, row);
        QFETCH(int, edit);
        QFETCH(int, button);
        QFETCH(QString, initial);
        auto d = openEditor();
        QVERIFY(d);
        d->kindTable()->setCurrentCell(row, 0);
        // Reads the eight Default buttons as a string of 1 and 0 by index, so that a single
        // comparison also catches a button that should not have changed.
        auto enabled = [&d] {
            QString out;
            for (int i = 0; i < 8; ++i)
                out += d->defaultButton(i)->isEnabled() ? QLatin1Char('1') : QLatin1Char('0');
            return out;
        };
        QCOMPARE(enabled(), initial);
        JXPage* page = d->previewPage();
        JXShape* s = d->previewView()->currentShape();
        // The page row has no current shape; every other row must have one, or the edit would have
        // nothing to act on.
        QVERIFY(row == CustomThemeDialog::PageRow || s);
        // Through the editor's own commands.
        auto item = [&d](const char* name, int i) {
            Qtitan::RibbonGallery* g = d->gallery(QString::fromLatin1(name));
            return g && g->galleryGroup() ? g->galleryGroup()->item(i) : nullptr;
        };
        switch (edit) {
        case 0:
            d->showPageColorPanel();
            QVERIFY(item("pageColor", 90));
            d->itemClickedPageColor(item("pageColor", 90));
            break;
        // Picks an entry other than the current one, since choosing the same mode again would not
        // differ from the theme. Mode 1 leads to item 2, any other mode to item 1; the effect
        // below is chosen in the same way.
        case 2: d->itemClickedPageRainbow(item("rainbow", page->rainbowMode() == 1 ? 2 : 1)); break;
        case 3: d->itemClickedPageEffect(item("effect", page->effectIndex() == 1 ? 0 : 1)); break;
        case 4: d->itemClickedShapeShadow(item("shadow", 7)); break;
        case 5:
            d->showFrameWeightMenu();
            d->itemClickedFrameWeight(item("frameWeight", 8));
            break;
        case 6:
            d->showLineWeightMenu();
            d->itemClickedLineWeight(item("branchWeight", 8));
            break;
        default: d->textFontSize(QStringLiteral("40")); break;
        }
        // The edit itself brings its Default button up, with no other refresh.
        QString expected = initial;
        // Starts from the initial state, so the edit may switch on its own button and no other.
        expected[button] = QLatin1Char('1');
        QCOMPARE(enabled(), expected);
        // The button is clicked for real, so its own handler does the reset. The controls are then
        // refreshed for the row, after which no group may differ from the theme.
        d->defaultButton(button)->click();
        d->refreshControls(row);
        QCOMPARE(enabled(), QString("00000000"));
    }

    // Which colour buttons a row enables, with and without a rainbow.
    void colourButtonStates_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("enabled");   // fill, frame, branch
        QTest::newRow("main topic") << int(CustomThemeDialog::MainTopicRow) << 0 << "111";
        // The order is fill, frame, branch, so "011" means that only the fill button is off. Under
        // a rainbow the callout has all three off.
        QTest::newRow("relationship") << int(CustomThemeDialog::RelationshipRow) << 0 << "011";
        QTest::newRow("summary") << int(CustomThemeDialog::SummaryRow) << 0 << "011";
        QTest::newRow("boundary") << int(CustomThemeDialog::BoundaryRow) << 0 << "111";
        QTest::newRow("callout, rainbow") << int(CustomThemeDialog::CalloutRow) << 1 << "000";
    }
    void colourButtonStates()
    {
        QFETCH(int, row);
        QFETCH(int, mode);
        QFETCH(QString, enabled);
        auto d = openEditor();
        QVERIFY(d);
        // Called directly with the row and the mode: no row is chosen and no rainbow is put on the
        // page, so the result comes from these two arguments.
        d->enableColorButtons(row, mode);
        QString got;
        for (StyleButton* b : {d->fillButton(), d->frameColorButton(), d->branchColorButton()})
            got += b->isEnabled() ? QLatin1Char('1') : QLatin1Char('0');
        QCOMPARE(got, enabled);
    }

    // Row 7's frame button shows the line paint; a topic's branch button
    // shows its branch colour over a solid line and a non-solid line as it is.
    void colourButtonsShowPaints()
    {
        auto d = openEditor();
        QVERIFY(d);
        d->kindTable()->setCurrentCell(CustomThemeDialog::RelationshipRow, 0);
        JXShape* r = d->previewView()->currentShape();
        QVERIFY(r);
        d->updateColorButtons(CustomThemeDialog::RelationshipRow);
        // Compared through rgb(), so that two QColor objects of the same colour match even if they
        // are stored differently.
        QCOMPARE(d->frameColorButton()->colorBrush().color().rgb(), r->getLineFormat().getColor().qColor().rgb());

        d->kindTable()->setCurrentCell(CustomThemeDialog::MainTopicRow, 0);
        JXMMShape* t = d->previewView()->currentShape()->objToMMShape();
        QVERIFY(t);
        JXLineFormat line = t->getLineFormat();
        // A solid line first. The branch button then shows the colour from reflectBranchColor()
        // and holds no paint, while the frame button shows the line's own colour.
        line.paint.setSolidColor(JXColor(QColor(10, 120, 30)));
        t->setLineFormat(line, 120);
        d->updateColorButtons(CustomThemeDialog::MainTopicRow);
        QVERIFY(!d->branchColorButton()->hasPaint());
        QCOMPARE(d->branchColorButton()->colorBrush().color().rgb(), t->reflectBranchColor().qColor().rgb());
        QCOMPARE(d->frameColorButton()->colorBrush().color().rgb(), QColor(10, 120, 30).rgb());
        // With a gradient there is no single colour to show, so the branch button has to hold the
        // whole paint, equal to the line's.
        JXPaint gradient = FillDialog::startGradient(JXColor(QColor(10, 120, 30)));
        line.paint = gradient;
        t->setLineFormat(line, 120);
        d->updateColorButtons(CustomThemeDialog::MainTopicRow);
        QVERIFY(d->branchColorButton()->hasPaint());
        QVERIFY(d->branchColorButton()->paint() == gradient);
    }

    // The text colour button follows the text only while no recent font colour is stored.
    void textColourButton_data()
    {
        QTest::addColumn<bool>("recent");
        QTest::newRow("no recent font colour") << false;
        QTest::newRow("a recent font colour") << true;
    }
    void textColourButton()
    {
        QFETCH(bool, recent);
        // Set before the editor opens, so that the stored list is already there when its controls
        // are first filled.
        JXConfig::instance().recentFontColors = recent ? QStringList{"#0000ff"} : QStringList();
        auto d = openEditor();
        QVERIFY(d);
        d->kindTable()->setCurrentCell(CustomThemeDialog::MainTopicRow, 0);
        JXShape* s = d->previewView()->currentShape();
        JXTextFormat f = s->text()->textFormat();
        f.foreground = QColor(1, 160, 2);
        s->text()->setTextFormat(f, 0xFFFFFFFF);
        // The button is first set to black, so the unusual green of the text can only get there
        // through updateTextControls().
        d->textColorButton()->setColor(QBrush(Qt::black));
        d->updateTextControls(CustomThemeDialog::MainTopicRow);
        // Without a recent colour the button must show the text's green; with one stored it must
        // not.
        QCOMPARE(d->textColorButton()->colorBrush().color() == QColor(1, 160, 2), !recent);
        // The configuration is a singleton that outlives this test, so the list is emptied for
        // whatever runs next.
        JXConfig::instance().recentFontColors.clear();
    }
};

QTEST_MAIN(TestThemePreview)
#include "test_theme_preview.moc"
