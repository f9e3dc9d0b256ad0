// The format painter: the clicked topic takes the source's format as one undo
// step, and a source that left its page is never read.
#include <QtTest>

#include "ActionManager.h"
#include "JXMultiSel.h"
#include "JXSelectTool.h"
#include "JXTextFormat.h"
#include "ThemeStyle.h"
#include "model_view_fixture.h"

// Selects a source topic, switches to the format painter tool, clicks another topic and compares
// the two. Switching the tool on is what takes the source from the current selection, so the
// selection must be made first; the click then applies the format and returns the tool to
// selecting. Most comparisons use the look that ThemeStyle works out for a topic, which covers
// values from the theme as well as those set by hand. The last test stores a source directly in
// the view to see what becomes of it when its topic is deleted.
class TestModelFormatPainter : public QObject
{
    Q_OBJECT

    static void styleSource(JXMMShape* source)
    {
        JXShapeFormat format = source->shapeFormat();
        format.fill = JXPaint(JXColor(QColor(200, 30, 40)));
        source->setShapeFormat(format);
        // The custom fill bit is added to those already set, so other customised parts keep their
        // marks.
        source->setCustomFormatBits(source->customFormatBits() | JXShape::CustomFill);
        JXTextFormat text = source->text()->textFormat();
        text.charFormat.setFontWeight(QFont::Bold);
        // Only the weight is named as changed, although the whole text format is passed in.
        source->text()->setTextFormat(text, JXTextFormat::Weight);
        source->setBranchColor(JXColor(QColor(10, 120, 200)));
    }

    static void click(MapFixture& f, JXMMShape* target)
    {
        f.view.selectTool()->mousePress(target->rect().center(), 0);
        f.view.selectTool()->mouseRelease(target->rect().center(), 0);
    }

private slots:
    void clickedTopicTakesTheFormatAsOneStep()
    {
        MapFixture f;
        const QVector<JXMMShape*> mains = f.build(2, 0);
        JXMMShape* source = mains.at(0);
        JXMMShape* target = mains.at(1);
        styleSource(source);
        // Kept as a copy, so it still holds the old format after the click and can be compared
        // once the change is undone.
        const JXShapeFormat before = target->shapeFormat();
        const int weightBefore = target->text()->textFormat().weight();

        f.view.selectObject(source, false);
        f.view.setActiveTool(JXTool::eFormatPainter);
        QCOMPARE(f.view.selectTool()->mode(), int(JXTool::ModeFormatPainter));
        // Counted after the tool is switched on, so the difference measures the click alone.
        const int steps = f.doc->actionManager()->undoCount();
        click(f, target);

        const TopicStyle from = ThemeStyle::topicStyle(source);
        const TopicStyle to = ThemeStyle::topicStyle(target);
        QVERIFY(to.fill == from.fill);
        QVERIFY(to.line == from.line);
        QCOMPARE(to.font.bold(), true);
        // styleSource sets QFont::Bold, which reads back here as 75.
        QCOMPARE(target->text()->textFormat().weight(), 75);
        QCOMPARE(target->branchColor().qColor(), QColor(10, 120, 200));
        QCOMPARE(f.doc->actionManager()->undoCount(), steps + 1);
        QCOMPARE(f.view.selectTool()->mode(), int(JXTool::ModeSelect));

        // A single undo must bring back both the fill and the text weight, which shows that they
        // were recorded together.
        QVERIFY(f.doc->actionManager()->undo(1));
        QVERIFY(target->shapeFormat() == before);
        QCOMPARE(target->text()->textFormat().weight(), weightBefore);
    }

    // The look a topic takes from the theme is copied too: the main idea's
    // colours on a main topic.
    void themeLookIsCopied()
    {
        MapFixture f;
        const QVector<JXMMShape*> mains = f.build(1, 0);
        const TopicStyle root = ThemeStyle::topicStyle(f.root);
        // The two looks have to differ at the start; otherwise the test would pass without
        // anything being copied.
        QVERIFY(!(ThemeStyle::topicStyle(mains.at(0)).fill == root.fill));
        f.view.selectObject(f.root, false);
        f.view.setActiveTool(JXTool::eFormatPainter);
        click(f, mains.at(0));
        const TopicStyle painted = ThemeStyle::topicStyle(mains.at(0));
        QVERIFY(painted.fill == root.fill);
        QCOMPARE(painted.textColor, root.textColor);
        QCOMPARE(painted.font.family(), root.font.family());
    }

    // A multiple selection paints with its reference item.
    void multipleSelectionPaintsWithItsReferenceItem()
    {
        MapFixture f;
        const QVector<JXMMShape*> mains = f.build(3, 0);
        styleSource(mains.at(1));
        f.view.selectItems({mains.at(0), mains.at(1)}, false);
        // The null check lets a missing selection end in a failed check on the next line instead
        // of a crash.
        JXMultiSel* multi = f.view.m_selection ? f.view.m_selection->objToMultiSel() : nullptr;
        QVERIFY(multi);
        f.view.setActiveTool(JXTool::eFormatPainter);
        // The reference item is asked of the selection rather than assumed to be the styled topic,
        // so the test holds whichever of the two it is.
        QCOMPARE(f.view.m_formatPainterSource.get(), static_cast<JXOpeObject*>(multi->refItem()));
        click(f, mains.at(2));
        QVERIFY(ThemeStyle::topicStyle(mains.at(2)).fill
                == ThemeStyle::topicStyle(multi->refItem()->objToMMShape()).fill);
    }

    // A source deleted after it was stored reads as none: the painter does not
    // start from it and a click changes nothing; undoing the deletion brings it back.
    void deletedSourceIsNeverRead()
    {
        MapFixture f;
        const QVector<JXMMShape*> mains = f.build(2, 0);
        JXMMShape* source = mains.at(0);
        JXMMShape* target = mains.at(1);
        styleSource(source);
        f.view.m_formatPainterSource = source;
        f.view.selectObject(source, false);
        f.view.deleteShape();
        QVERIFY(!f.page->isInPage(source));
        // The stored source tests as null once its topic has left the page, although the test
        // never cleared it.
        QVERIFY(!f.view.m_formatPainterSource);

        const JXShapeFormat before = target->shapeFormat();
        // With nothing selected, switching the tool on has no new source to pick up, so only the
        // stored one could be used.
        f.view.selectObject(nullptr, false);
        f.view.setActiveTool(JXTool::eFormatPainter);
        QVERIFY(!f.view.m_formatPainterSource);
        click(f, target);
        QVERIFY(target->shapeFormat() == before);
        QCOMPARE(f.view.selectTool()->mode(), int(JXTool::ModeSelect));

        // This undoes the deletion only because the click recorded no step of its own. The source
        // then resolves again and is matched by its id.
        QVERIFY(f.doc->actionManager()->undo(1));
        QVERIFY(f.view.m_formatPainterSource);
        QCOMPARE(f.view.m_formatPainterSource.get()->id(), source->id());
    }
};

QTEST_MAIN(TestModelFormatPainter)
#include "test_model_formatpainter.moc"
