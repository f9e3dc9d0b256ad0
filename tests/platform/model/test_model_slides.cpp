// Slide preparation: a slide shows its topic with the first level open, keeps
// the expand state its toggle buttons give it, gives the canvas its states
// back, and renders its thumbnail and its branch.
#include <QtTest>

#include "JXFloat.h"
#include "JXSlideDataCollection.h"
#include "JXSlideSheet.h"
#include "JXText.h"
#include "MapPainter.h"
#include "UnitUtil.h"
#include "model_view_fixture.h"

#include <QImage>
#include <QPainter>

namespace {

// Tests slides against a small map: a root, two main topics with two sub-topics each, and one
// third-level topic. prepare() puts the slide's fold states on the canvas shapes, lays them out,
// makes the buttons and stores the result in the slide's data collection. Until
// recoveryFirstLevelState runs, the shapes carry the slide's states instead of the canvas's, so
// each test that prepares also recovers, and does so before preparing again. What the user toggles
// lives on in the data collection between those rounds.
struct SlideFixture : MapFixture
{
    QVector<JXMMShape*> mains;
    JXSlideShow* deck = nullptr;
    JXSlidePage* slide = nullptr;
    SlideFixture()
    {
        mains = build(2, 2);
        // a third level under the first sub-topic
        mains[0]->subShapeAt(0)->addSubTopic(nullptr, false, false);
        JXLayoutMindmap::reLayoutMindMap(page);
        deck = page->slideSheet().createSlideShow(page);
        bool existed = false;
        slide = deck->createSlidePageForTopic(root, existed, false);
    }
    // the preparation sequence up to fromShapes
    JXMMShape* prepare(QVector<JXMMShape*>& shapes)
    {
        JXMMShape* t = slide->slideShapes(shapes);
        // Stored states go onto the shapes before the first level is opened, so that a topic
        // toggled on this slide earlier keeps its state.
        slide->dataCollection().toShapes(shapes);
        slide->onlyExpandFirstLevel(t, shapes);
        // Folding changes which topics take up room, so the branch is laid out again before
        // buttons are made and the outline is measured.
        JXLayoutMindmap::reLayoutMindMap(t, true);
        JXFloat layer(nullptr);
        layer.genSlideToggleBtns(slide, shapes);
        layer.genSlideStaticBtns(slide, shapes);
        // Last, because it reads both the final fold states and the outline from the shapes as
        // they now lie.
        slide->dataCollection().fromShapes(shapes);
        return t;
    }
};

int inkPixels(const QImage& img, QRgb bg)
{
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            n += img.pixel(x, y) != bg;
    return n;
}

} // namespace

class TestModelSlides : public QObject
{
    Q_OBJECT
private slots:
    void firstLevelOpenAndRecovered();
    void toggleKeepsStateAcrossPreparations();
    void checkToggleDropsGoneTopics();
    void shownShapesStopAtFolds();
    void outlinePaddedAndCentred_data();
    void outlinePaddedAndCentred();
    void thumbnailAndBranchDrawn();
    void drawingMatrix();
    void undoCopyKeepsState();
    void slideNamedByTheWholeText_data();
    void slideNamedByTheWholeText();
};

void TestModelSlides::firstLevelOpenAndRecovered()
{
    SlideFixture f;
    // the canvas had the second main topic folded
    f.mains[1]->setCollapsed(true);
    QVector<JXMMShape*> shapes;
    JXMMShape* t = f.prepare(shapes);
    QCOMPARE(t, f.root);
    QCOMPARE(shapes.first(), f.root);
    QVERIFY(!f.root->isCollapsed());
    QVERIFY(f.mains[0]->isCollapsed());
    QVERIFY(f.mains[1]->isCollapsed());
    // one toggle for each main topic with sub-topics, none for the slide's topic
    QCOMPARE(f.slide->toggleButtons.size(), 2);
    for (const JXFloatButton& b : f.slide->toggleButtons)
        QVERIFY(b.topic != f.root);
    // Gives back the canvas's states from before the preparation: the first main topic was open
    // there, the second folded.
    f.slide->recoveryFirstLevelState(shapes);
    QVERIFY(!f.mains[0]->isCollapsed());
    QVERIFY(f.mains[1]->isCollapsed());
    QVERIFY(!f.mains[0]->subShapeAt(0)->isCollapsed());
}

void TestModelSlides::toggleKeepsStateAcrossPreparations()
{
    SlideFixture f;
    QVector<JXMMShape*> shapes;
    f.prepare(shapes);
    // Copied now, since the next preparation replaces the stored outline.
    const QRectF folded = f.slide->dataCollection().shapeOutline();
    // A toggle acts on the canvas shape at once and is also remembered by the slide, which the
    // second preparation below relies on.
    QVERIFY(f.slide->toggle(f.mains[0]->id()));
    QVERIFY(!f.mains[0]->isCollapsed());
    // a topic without sub-topics and a topic outside the branch have no toggle
    QVERIFY(!f.slide->toggle(f.mains[1]->subShapeAt(0)->id()));
    QVERIFY(!f.slide->toggle(999999));
    f.slide->recoveryFirstLevelState(shapes);

    f.prepare(shapes);
    QVERIFY(!f.mains[0]->isCollapsed());
    QVERIFY(f.mains[1]->isCollapsed());
    // the sub-topic with a third level is folded and gets a toggle of its own
    JXMMShape* sub = f.mains[0]->subShapeAt(0);
    QVERIFY(sub->isCollapsed());
    // The two main topics as before, plus the sub-topic that became visible and has a topic below
    // it.
    QCOMPARE(f.slide->toggleButtons.size(), 3);
    // The layout may grow in either direction, so one larger side is enough.
    QVERIFY(f.slide->dataCollection().shapeOutline().height() > folded.height()
            || f.slide->dataCollection().shapeOutline().width() > folded.width());
    f.slide->recoveryFirstLevelState(shapes);
    QVERIFY(!sub->isCollapsed());
}

void TestModelSlides::checkToggleDropsGoneTopics()
{
    SlideFixture f;
    QVector<JXMMShape*> shapes;
    f.prepare(shapes);
    f.slide->recoveryFirstLevelState(shapes);
    // One state for each topic that has sub-topics: the root, both main topics and the sub-topic
    // with a third level. The first main topic's part holds two of them.
    QCOMPARE(f.slide->dataCollection().stateCount(), 4);
    // a branch that is no longer the slide's: only the first main topic's part stays
    QVector<JXMMShape*> part = f.mains[0]->allBranchShapes(true);
    f.slide->checkToggle(part);
    QCOMPARE(f.slide->dataCollection().stateCount(), 2);
    QVERIFY(f.slide->dataCollection().hasState(f.mains[0]->id()));
    QVERIFY(!f.slide->dataCollection().hasState(f.root->id()));
}

void TestModelSlides::shownShapesStopAtFolds()
{
    SlideFixture f;
    JXMMShape* sub = f.mains[0]->subShapeAt(0);
    QVector<JXMMShape*> shown;
    // Works from the slide's stored states without a preparation. The list is refilled on each
    // call, not appended to, which lets the test reuse it.
    QCOMPARE(f.slide->shownShapes(shown), f.root);
    QCOMPARE(shown, (QVector<JXMMShape*>{f.root, f.mains[0], f.mains[1]}));
    // opened on the slide: its first level joins, the third level stays out
    f.slide->dataCollection().setCollapsedState(f.mains[0]->id(), false);
    f.slide->dataCollection().setCollapsedState(sub->id(), false);
    f.slide->shownShapes(shown);
    // The root with its two main topics, the two sub-topics of the opened one, and the single
    // third-level topic.
    QCOMPARE(shown.size(), 3 + 2 + 1);
    QVERIFY(shown.contains(sub->subShapeAt(0)));
    // folded again: the state kept deeper down survives a check of the branch
    f.slide->dataCollection().setCollapsedState(f.mains[0]->id(), true);
    f.slide->shownShapes(shown);
    QCOMPARE(shown.size(), 3);
    // The sub-topic is not in the list passed here, but it lies under topics that are, and that is
    // enough for its state to stay.
    f.slide->checkToggle(shown);
    QVERIFY(f.slide->dataCollection().hasState(sub->id()));
    // the same digest for the same content; a shown topic's edit changes it
    const QByteArray key = f.slide->contentKey(QByteArray("page"));
    QCOMPARE(f.slide->contentKey(QByteArray("page")), key);
    QVERIFY(f.slide->contentKey(QByteArray("other page")) != key);
    // This topic sits inside the fold, so editing it must leave the digest alone; otherwise hidden
    // edits would make the slide look changed.
    sub->subShapeAt(0)->text()->setPlainText(QStringLiteral("not shown"));
    QCOMPARE(f.slide->contentKey(QByteArray("page")), key);
    f.mains[1]->text()->setPlainText(QStringLiteral("shown"));
    QVERIFY(f.slide->contentKey(QByteArray("page")) != key);
}

void TestModelSlides::outlinePaddedAndCentred_data()
{
    QTest::addColumn<QRectF>("outline");
    QTest::addColumn<QRectF>("padded");
    // The extra room is split evenly on both sides: 100 wide becomes 400, so x moves by 300 / 2 to
    // -150, and 72 high becomes 272, so y moves to -100.
    QTest::newRow("small") << QRectF(0, 0, 100, 72) << QRectF(-150, -100, 400, 272);
    // Only the width is padded: 200 more, half on each side, takes x from 10 to -90. The height of
    // 500 is enough already.
    QTest::newRow("narrow") << QRectF(10, 0, 200, 500) << QRectF(-90, 0, 400, 500);
    QTest::newRow("large") << QRectF(0, 0, 900, 600) << QRectF(0, 0, 900, 600);
}

void TestModelSlides::outlinePaddedAndCentred()
{
    QFETCH(QRectF, outline);
    QFETCH(QRectF, padded);
    SlideFixture f;
    QVector<JXMMShape*> shapes;
    f.slide->slideShapes(shapes);
    // an outline of the given size through a single shape's rectangle
    JXMMShape* t = f.mains[1]->subShapeAt(1);
    // The pin acts as the top-left corner here. No layout may run after this, as it could move the
    // topic away from the wanted rectangle.
    t->setPin(outline.topLeft());
    t->setSize(outline.size());
    f.slide->dataCollection().fromShapes({t});
    QCOMPARE(f.slide->dataCollection().shapeOutline(), outline);
    QCOMPARE(f.slide->paddedOutline(), padded);
}

void TestModelSlides::thumbnailAndBranchDrawn()
{
    SlideFixture f;
    QVector<JXMMShape*> shapes;
    f.prepare(shapes);
    // Taken between preparation and recovery, while the shapes still show the slide's fold states.
    const QPixmap thumb = f.slide->updateSlideImage();
    f.slide->recoveryFirstLevelState(shapes);
    // The pixmap is measured in device pixels; a pixel ratio of zero or less counts as 1.
    QCOMPARE(thumb.size(), JXSlidePage::thumbnailSize() * (UnitUtil::s_pixelRatio > 0 ? UnitUtil::s_pixelRatio : 1.0));
    // An equal cache key shows that the slide kept this very pixmap and did not render another.
    QCOMPARE(f.slide->slideImage().cacheKey(), thumb.cacheKey());
    const QImage img = thumb.toImage();
    // The corner pixel serves as the background colour, so this relies on no topic reaching the
    // corner.
    const QRgb bg = img.pixel(0, 0);
    QVERIFY(inkPixels(img, bg) > 50);

    // the branch drawn by the page: something inside the area, with toggles
    QImage canvas(400, 300, QImage::Format_ARGB32);
    canvas.fill(Qt::white);
    {
        QPainter p(&canvas);
        f.prepare(shapes);
        const QRectF area = f.slide->paddedOutline();
        f.page->m_drawZoom = QPointF(0.5, 0.5);
        // The matrix is built from m_drawZoom, so the zoom has to be set first.
        f.page->updateDZMat(0x4030);
        // Brings the area's top-left corner to the canvas origin. The shift is in canvas pixels,
        // hence zoom and dpi scale are applied by hand: a left edge of -150 at a dpi scale of 1
        // shifts by 75.
        p.translate(-area.left() * 0.5 * UnitUtil::dpiScale(), -area.top() * 0.5 * UnitUtil::dpiScale());
        f.page->drawSlideBranch(&p, f.slide, 0x6030);
        // The zoom belongs to the page and outlasts this drawing, so it is put back.
        f.page->m_drawZoom = QPointF(1, 1);
        f.slide->recoveryFirstLevelState(shapes);
    }
    QVERIFY(inkPixels(canvas, qRgb(255, 255, 255)) > 50);
}

void TestModelSlides::drawingMatrix()
{
    SlideFixture f;
    f.page->m_drawZoom = QPointF(2, 3);
    f.page->updateDZMat(0x4030);
    const double k = UnitUtil::dpiScale();
    QCOMPARE(f.page->m_dzMat.m11(), 2 * k);
    QCOMPARE(f.page->m_dzMat.m22(), 3 * k);
    // Flags of 0 give the identity even though the zoom is still 2 by 3.
    f.page->updateDZMat(0);
    QVERIFY(f.page->m_dzMat.isIdentity());
    QImage img(40, 40, QImage::Format_ARGB32);
    // Starting transparent lets the alpha value tell painted pixels from untouched ones: (5, 5)
    // lies inside the 20 by 20 rectangle, (30, 30) outside.
    img.fill(Qt::transparent);
    QPainter p(&img);
    f.page->drawSlideBkgnd(&p, QRectF(0, 0, 20, 20), 0);
    p.end();
    QVERIFY(qAlpha(img.pixel(5, 5)) == 255);
    QCOMPARE(qAlpha(img.pixel(30, 30)), 0);
}

void TestModelSlides::undoCopyKeepsState()
{
    SlideFixture f;
    QVector<JXMMShape*> shapes;
    f.prepare(shapes);
    f.slide->toggle(f.mains[0]->id());
    f.slide->recoveryFirstLevelState(shapes);
    JXSlideSheet copy(f.page);
    copy.copyFrom(f.page->slideSheet());
    QVERIFY(copy.sameData(f.page->slideSheet()));
    JXSlidePage* c = copy.actSlideShow()->getAt(0);
    QVERIFY(!c->dataCollection().collapsedState(f.mains[0]->id()));
    // Toggling in the copy must not reach the original, so the two sheets differ afterwards. This
    // also shows that sameData compares fold states.
    c->toggle(f.mains[0]->id());
    QVERIFY(!copy.sameData(f.page->slideSheet()));
}

void TestModelSlides::slideNamedByTheWholeText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("name");
    QTest::newRow("one line") << "Plan" << "Plan";
    QTest::newRow("two lines") << "Plan\nfor 2027" << "Plan for 2027";
    // Line breaks and runs of spaces shrink to one space, and spaces at the end are dropped.
    QTest::newRow("blank line between") << "Plan\n\n  for 2027 " << "Plan for 2027";
}

void TestModelSlides::slideNamedByTheWholeText()
{
    QFETCH(QString, text);
    SlideFixture f;
    f.mains[1]->text()->setPlainText(text);
    // Starts as true so that the check below proves the call itself wrote false.
    bool existed = true;
    JXSlidePage* slide = f.deck->createSlidePageForTopic(f.mains[1], existed, false);
    QVERIFY(slide);
    QVERIFY(!existed);
    QTEST(slide->name(), "name");
}

QTEST_MAIN(TestModelSlides)
#include "test_model_slides.moc"
