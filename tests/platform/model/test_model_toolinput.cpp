// Presentation pens (strokes in the pen colour, eraser, clearing; no map
// change) and drags that insert from outside (preview placed at the drop
// point, docked under the topic it lands on, one undo step).
#include <QtTest>

#include "ActionManager.h"
#include "JXConfig.h"
#include "JXImage.h"
#include "JXMultiSel.h"
#include "JXSelectTool.h"
#include "JXTrace.h"
#include "model_view_fixture.h"

namespace {

// Adds pen strokes and ready-made drag previews to the map fixture. The pen tests set a mode on
// the tool, send mouse events and read the strokes back from the page. The drag tests put an
// object in the view's preview field, then run start, move and release in that order and check the
// page, the view's drop fields and the undo count.
struct ToolFixture : MapFixture
{
    // The document's configuration pointer is static, so it stays set after one fixture is gone.
    // It points at the same singleton on which penStrokes sets the pen colour.
    ToolFixture() { JXDocument::s_config = &JXConfig::instance(); }
    JXTool* tool() { return view.tool(); }
    // Draws in whatever mode the tool has, so setMode must come first. The extra move to the
    // midpoint makes a real drag of it: from (300, 300) to (380, 340) it passes (340, 320).
    void stroke(QPointF a, QPointF b)
    {
        tool()->mousePress(a, 0);
        tool()->mouseMove((a + b) / 2, 0);
        tool()->mouseMove(b, 0);
        tool()->mouseRelease(b, 0);
    }
    // floating topics named after lines, as a text drag creates them
    QVector<JXItem*> previewTopics(const QStringList& lines)
    {
        QVector<JXItem*> out;
        for (const QString& l : lines) {
            // The cast is unchecked and relies on the requested kind being a topic. No undo record
            // is opened here, so the tests can expect exactly one step after a drop.
            auto* t = static_cast<JXMMShape*>(page->createObjectByType(JXKind::FloatingTopic, true));
            page->addShape(t, true);
            t->text()->setPlainText(l);
            t->applyTheme(nullptr, true);
            out << t;
        }
        return out;
    }
    JXImage* clipart()
    {
        auto* img = static_cast<JXImage*>(page->createObjectByType(JXKind::Clipart, true));
        page->addShape(img, true);
        QPixmap pix(40, 30);
        pix.fill(Qt::red);
        img->setBitmap(pix, QStringLiteral("png"));
        // The size is set to that of the 40 by 30 pixmap after the bitmap is in place.
        img->setSize(QSizeF(40, 30));
        return img;
    }
};

} // namespace

// Qt Test runs each private slot as a test, except that penStrokes_data only fills the table from
// which penStrokes is run once per row. Every test builds its own fixture, so pages and undo steps
// do not carry over.
class TestModelToolInput : public QObject
{
    Q_OBJECT
private slots:
    void penStrokes_data();
    void penStrokes();
    void eraserAndClear();
    void pensLeaveTheMapAlone();
    void textDropOnEmptyPage();
    void dropOnTopicDocks();
    void clipartDropOnTopicBecomesPicture();
    void callerRecordHoldsTheDrop();
    void cancelledDragResets();
    void replacePictureKeepsSize();
};

void TestModelToolInput::penStrokes_data()
{
    QTest::addColumn<int>("mode");
    QTest::newRow("pencil") << int(JXTool::ModePencil);
    QTest::newRow("rectangle") << int(JXTool::ModeRectPen);
    QTest::newRow("ellipse") << int(JXTool::ModeEllipsePen);
    QTest::newRow("arrow") << int(JXTool::ModeArrowPen);
}

void TestModelToolInput::penStrokes()
{
    QFETCH(int, mode);
    ToolFixture f;
    // The colour has to be set before the stroke is drawn. Its hex pairs are 00, b0 and 50, which
    // is the QColor(0, 176, 80) expected below.
    JXConfig::instance().penColor = QStringLiteral("#00b050");
    f.tool()->setMode(mode);
    f.stroke(QPointF(300, 300), QPointF(380, 340));
    const QVector<JXTraceStroke> s = JXTrace::strokes(f.page);
    QCOMPARE(s.size(), 1);
    QCOMPARE(s[0].mode, mode);
    QCOMPARE(s[0].color, QColor(0, 176, 80));
    // Both ends must lie within the bounds, so a stroke that lost its press point or its last move
    // would fail here.
    QVERIFY(s[0].bounds().contains(QPointF(300, 300)));
    QVERIFY(s[0].bounds().contains(QPointF(380, 340)));
    // a click without a drag draws nothing
    f.tool()->mousePress(QPointF(500, 500), 0);
    f.tool()->mouseRelease(QPointF(500, 500), 0);
    QCOMPARE(JXTrace::strokes(f.page).size(), 1);
}

void TestModelToolInput::eraserAndClear()
{
    ToolFixture f;
    f.tool()->setMode(JXTool::ModePencil);
    // The three strokes are level lines at y 300, 500 and 700, far enough apart for the eraser to
    // reach just one of them.
    f.stroke(QPointF(300, 300), QPointF(400, 300));
    f.stroke(QPointF(300, 500), QPointF(400, 500));
    f.tool()->setMode(JXTool::ModeArrowPen);
    f.stroke(QPointF(300, 700), QPointF(400, 700));
    QCOMPARE(JXTrace::strokes(f.page).size(), 3);
    f.tool()->setMode(JXTool::ModeEraser);
    // The press is one unit below the first stroke, which runs from x 300 to 400 at y 300. A press
    // and release without a move is enough, and the whole stroke goes, not a piece of it.
    f.tool()->mousePress(QPointF(350, 301), 0);
    f.tool()->mouseRelease(QPointF(350, 301), 0);
    QCOMPARE(JXTrace::strokes(f.page).size(), 2);
    // The stroke drawn second is now the first, which shows both that the right one was erased and
    // that the others kept their order.
    QCOMPARE(JXTrace::strokes(f.page).first().points.first(), QPointF(300, 500));
    f.tool()->clearBrainstormingTrace(f.page);
    QVERIFY(JXTrace::strokes(f.page).isEmpty());
}

void TestModelToolInput::pensLeaveTheMapAlone()
{
    ToolFixture f;
    f.build(2, 0);
    f.view.selectObject(nullptr, false);
    // The flag is cleared after the map is built, so the check at the end sees only what the pens
    // did.
    f.doc->setModified(false);
    const QPointF onRoot = f.root->rect().center();
    // The order matters: the eraser comes last and follows the same path as the pencil, from the
    // centre of the main idea, so nothing is left to count afterwards.
    for (int mode : {int(JXTool::ModeLaser), int(JXTool::ModePencil), int(JXTool::ModeEraser)}) {
        f.tool()->setMode(mode);
        f.stroke(onRoot, onRoot + QPointF(60, 10));
        QVERIFY(!f.view.selection());   // pens do not select
    }
    QCOMPARE(JXTrace::strokes(f.page).size(), 0);   // the eraser took the pencil stroke
    QCOMPARE(f.doc->actionManager()->undoCount(), 0);
    QVERIFY(!f.doc->isModified());
}

void TestModelToolInput::textDropOnEmptyPage()
{
    ToolFixture f;
    const QVector<JXItem*> items = f.previewTopics({QStringLiteral("a.txt"), QStringLiteral("b.png")});
    auto* ms = new JXMultiSel(f.page);
    ms->addSubObjs(items);
    // The preview is handed over through this view field, because startInsertDrag takes only a
    // point and a number. It must be set before the drag starts.
    f.view.m_dragPreview = ms;
    const QPointF drop(900, 700);
    QVERIFY(f.tool()->startInsertDrag(QPointF(600, 600), 13));
    QVERIFY(f.tool()->isDragging());
    QCOMPARE(f.tool()->mode(), int(JXTool::ModeDropPreview));
    QVERIFY(items[0]->opeFlags() & JXOpeObject::DragPreview);
    f.tool()->moveInsertDrag(drop);
    QVERIFY(!f.view.m_dropTarget);
    // The first topic follows the pointer during the move already, before anything is released.
    QCOMPARE(items[0]->rect().center().x(), drop.x());
    f.tool()->releaseInsertDrag(drop, 0);
    // The selection object was made by this test and is deleted by it. The topics it held belong
    // to the page and are still read below.
    delete ms;

    QCOMPARE(f.doc->actionManager()->undoCount(), 1);
    QVERIFY(!(items[0]->opeFlags() & JXOpeObject::DragPreview));
    QCOMPARE(items[0]->rect().center(), drop);
    QVERIFY(items[1]->rect().top() > items[0]->rect().bottom());   // stacked below
    QCOMPARE(f.tool()->mode(), int(JXTool::ModeSelect));
    QVERIFY(!f.tool()->isDragging());
    QCOMPARE(f.view.selectedItems().size(), 2);
    QVERIFY(f.view.codes().contains(JXViewEvent::ObjectsAdded));
    // The id is noted before the undo so that the lookup needs nothing from the topic that has
    // been taken off the page.
    const uint id = items[0]->id();
    QVERIFY(f.doc->actionManager()->undo(1));
    QVERIFY(!f.page->getItemByID(id));
}

void TestModelToolInput::dropOnTopicDocks()
{
    ToolFixture f;
    const QVector<JXMMShape*> mains = f.build(2, 0);
    const QVector<JXItem*> items = f.previewTopics({QStringLiteral("idea")});
    f.view.m_dragPreview = items[0];
    // The drag starts well away from the map, so the target found later can come only from the
    // move onto the topic.
    QVERIFY(f.tool()->startInsertDrag(QPointF(-800, -800), 15));
    const QPointF onTopic = mains[1]->rect().center();
    f.tool()->moveInsertDrag(onTopic);
    // The move alone finds the target and the parent to attach to; the topic is not docked until
    // the release.
    QCOMPARE(f.view.m_dropTarget, mains[1]);
    QCOMPARE(f.view.m_dropAttachParent, static_cast<JXItem*>(mains[1]));
    f.tool()->releaseInsertDrag(onTopic, 0);
    auto* t = items[0]->objToMMShape();
    QCOMPARE(t->parentShape(), mains[1]);
    // Docking changes the kind as well as the parent: the preview was made as a floating topic and
    // ends as a subtopic.
    QCOMPARE(t->type(), int(JXKind::SubTopic));
    QCOMPARE(mains[1]->subShapeNum(), 1);
    QCOMPARE(f.doc->actionManager()->undoCount(), 1);
    QVERIFY(f.doc->actionManager()->undo(1));
    QCOMPARE(mains[1]->subShapeNum(), 0);
}

void TestModelToolInput::clipartDropOnTopicBecomesPicture()
{
    ToolFixture f;
    const QVector<JXMMShape*> mains = f.build(1, 0);
    JXImage* img = f.clipart();
    f.view.m_dragPreview = img;
    QVERIFY(f.tool()->startInsertDrag(QPointF(-700, -700), 14));
    const QPointF onTopic = mains[0]->rect().center();
    f.tool()->moveInsertDrag(onTopic);
    f.tool()->releaseInsertDrag(onTopic, 0);
    // The image object itself moves under the topic, since the same pointer now reports the topic
    // as its parent.
    QCOMPARE(img->parentObj(), static_cast<JXObject*>(mains[0]));
    QCOMPARE(mains[0]->pictures().size(), 1);
    QCOMPARE(f.doc->actionManager()->undoCount(), 1);
    QVERIFY(f.doc->actionManager()->undo(1));
    QCOMPARE(mains[0]->pictures().size(), 0);
}

void TestModelToolInput::callerRecordHoldsTheDrop()
{
    ToolFixture f;
    const QVector<JXItem*> items = f.previewTopics({QStringLiteral("x")});
    f.view.m_dragPreview = items[0];
    QVERIFY(f.tool()->startInsertDrag(QPointF(500, 500), 13));
    // the canvas opens its record before it releases the tool
    ActionManager::preUndoAction(f.page, JXUndoKind::InsertSubtopic);
    ActionManager::backupLayoutData(2);
    f.tool()->releaseInsertDrag(QPointF(520, 520), 0);
    // While the caller's record is open the release adds no step of its own. The count rises to 1
    // only when the caller has named the added items and closed the record.
    QCOMPARE(f.doc->actionManager()->undoCount(), 0);
    ActionManager::addAddedItems(items);
    QVERIFY(ActionManager::addUndoAction());
    QCOMPARE(f.doc->actionManager()->undoCount(), 1);
    QCOMPARE(items[0]->rect().center(), QPointF(520, 520));
}

void TestModelToolInput::cancelledDragResets()
{
    ToolFixture f;
    const QVector<JXMMShape*> mains = f.build(1, 0);
    const QVector<JXItem*> items = f.previewTopics({QStringLiteral("gone")});
    f.view.m_dragPreview = items[0];
    QVERIFY(f.tool()->startInsertDrag(QPointF(500, 500), 13));
    f.tool()->moveInsertDrag(mains[0]->rect().center());
    // Makes sure there is a target to reset, otherwise the null checks at the end would prove
    // nothing.
    QVERIFY(f.view.m_dropTarget);
    // the canvas removes the preview, then ends the tool's operation
    f.view.m_dragPreview = nullptr;
    f.page->remove(items[0], true);
    // By now the preview pointer is null and the topic is off the page, so ending the operation
    // has to work without either.
    f.tool()->finishOperation(QPointF(), 0);
    QVERIFY(!f.tool()->isDragging());
    QCOMPARE(f.tool()->mode(), int(JXTool::ModeSelect));
    QVERIFY(!f.view.m_dropTarget);
    QVERIFY(!f.view.m_dropAttachParent);
    QCOMPARE(f.doc->actionManager()->undoCount(), 0);
}

void TestModelToolInput::replacePictureKeepsSize()
{
    ToolFixture f;
    JXImage* img = f.clipart();
    // The new pixmap is 3 to 1 while this size is 4 to 3, so a size taken from the new picture
    // would show up in the comparison.
    img->setSize(QSizeF(120, 90));
    const QByteArray before = img->originalBytes();
    QPixmap blue(300, 100);
    blue.fill(Qt::blue);
    QVERIFY(img->changeBitmap(blue, QStringLiteral("png")));
    QCOMPARE(img->size(), QSizeF(120, 90));
    QVERIFY(img->originalBytes() != before);
    // No record is open here, so changeBitmap makes an undo step by itself.
    QCOMPARE(f.doc->actionManager()->undoCount(), 1);
    QVERIFY(f.view.codes().contains(JXViewEvent::PicturesChanged));
    QVERIFY(f.doc->actionManager()->undo(1));
    JXImage* back = f.page->getItemByID(img->id())->objToImage();
    QCOMPARE(back->originalBytes(), before);
    // inside a record the caller opened (a topic's picture, as a drop into a
    // topic does) it is part of that record
    JXMMShape* topic = f.build(1, 0).first();
    JXImage* onTopic = f.clipart();
    f.tool()->insertDragObjects({onTopic}, topic);
    QCOMPARE(topic->pictures().size(), 1);
    const QByteArray red = topic->pictures().first()->originalBytes();
    // The insertion above may have added steps, so the count is compared with this value and not
    // with a fixed number.
    const int steps = f.doc->actionManager()->undoCount();
    ActionManager::preUndoAction(f.page, JXUndoKind::InsertPicture);
    ActionManager::backupLayoutWithShape(2, topic, 0x2000);
    QVERIFY(topic->pictures().first()->changeBitmap(blue, QStringLiteral("png")));
    QCOMPARE(f.doc->actionManager()->undoCount(), steps);
    QVERIFY(ActionManager::addUndoAction());
    QCOMPARE(f.doc->actionManager()->undoCount(), steps + 1);
    QVERIFY(topic->pictures().first()->originalBytes() != red);
    QVERIFY(f.doc->actionManager()->undo(1));
    QCOMPARE(topic->pictures().first()->originalBytes(), red);
}

// The test class is defined in this source file, so its moc output has to be included here, after
// the class.
QTEST_MAIN(TestModelToolInput)
#include "test_model_toolinput.moc"
