// Theme changes write the theme's formats into the page's objects as one
// undoable step and keep (or, covering, drop) what the user set; watermark
// changes are one step each and undo restores the watermark exactly.
#include <QtTest>
#include <algorithm>
#include <random>
#include <QTextBlock>
#include <QTextDocument>

#include "ActionManager.h"
#include "JXRelatConnector.h"
#include "JXShape.h"
#include "Theme.h"
#include "ThemeManager.h"
#include "ThemeStyle.h"
#include "model_view_fixture.h"

namespace {

// Everything a theme change may touch on the page's shapes, as text.
QString formatsOf(JXPage* page)
{
    // Builds one line for the page and one for each shape, so two states of a page can be compared
    // as plain strings and a mismatch can be read in the test output. Undo and preview are judged
    // by this text, so a format they must restore has to be written here to be covered.
    QStringList out;
    out << QStringLiteral("page %1 %2 %3 %4 %5").arg(page->themeId()).arg(page->colorThemeNo()).arg(page->textThemeId())
               .arg(page->rainbowMode()).arg(page->effectIndex());
    for (JXObject* o : page->shapes()) {
        // Objects that do not convert to a shape have no shape format to compare and are passed
        // over.
        JXShape* s = o->objToShape();
        if (!s)
            continue;
        const JXShapeFormat& f = s->shapeFormat();
        // The colours are written with their alpha, so a change of opacity alone also makes the
        // text differ.
        QString line = QStringLiteral("%1 fill=%2/%3 line=%4/%5 shadow=%6 custom=%7 style=%8")
                           .arg(s->id())
                           .arg(f.fill.type())
                           .arg(f.fill.getSolidColor().qColor().name(QColor::HexArgb))
                           .arg(f.line.getColor().qColor().name(QColor::HexArgb))
                           .arg(double(f.line.width))
                           .arg(int(f.shadow.kind))
                           .arg(s->customFormatBits())
                           .arg(s->shapeStyle());
        // Topics also give their branch line and the number of character properties set on their
        // text. The number grows when a property is added and shrinks when one is dropped.
        if (JXMMShape* t = s->objToMMShape())
            line += QStringLiteral(" branch=%1/%2/%3 text=%4")
                        .arg(t->branchFlags())
                        .arg(t->branchColor().qColor().name())
                        .arg(t->connectorStyle())
                        .arg(t->text()->textFormat().charFormat.properties().size());
        out << line;
    }
    return out.join('\n');
}

// Another preset than the page's: its colours differ from the current ones.
uint otherTheme(JXPage* page)
{
    // Takes the first preset whose id and colour theme both differ from the page's, so that a
    // change of the whole theme and a change of its colours alone each have something to alter.
    ThemeManager& m = ThemeManager::instance();
    for (int i = 0; i < m.presetThemes.count(); ++i) {
        Theme* t = m.presetThemes.themeAt(i);
        if (t->id != page->themeId() && t->colorId != uint(page->colorThemeNo()))
            return t->id;
    }
    // 0 means that no preset qualifies. It is not meant to be passed on as a theme id.
    return 0;
}

} // namespace

// Each test body builds its own MapFixture, so the page, selection and undo stack of one test do
// not reach the next. Changes go through f.view, whose theme calls take a preview flag and then a
// cover flag; the results are read from the objects, the undo count and the recorded view events.
class TestModelThemeApply : public QObject
{
    Q_OBJECT
private slots:
    void rainbowPlaceInAnyOrder_data();
    void rainbowPlaceInAnyOrder();
    void themeFormatsWrittenIntoObjects();
    void userFormatsKeptOrCovered_data();
    void userFormatsKeptOrCovered();
    void oneStepUndoRestoresExactly_data();
    void oneStepUndoRestoresExactly();
    void previewLeavesNothing();
    void customFormatQueries();
    void fontSizeKeepsThemeFont();
    void sizeOrFontCoversTheRuns_data();
    void sizeOrFontCoversTheRuns();
    void watermarkStepsUndoExactly();
    void watermarkNoOps();
};

// The rainbow place of a branch is its first-level topic's place under the
// main idea, whatever order the topics are asked in and after the main
// idea's topics changed.
void TestModelThemeApply::rainbowPlaceInAnyOrder_data()
{
    QTest::addColumn<int>("order");
    QTest::newRow("in order") << 0;
    QTest::newRow("every third") << 1;
    QTest::newRow("backwards") << 2;
    QTest::newRow("shuffled") << 3;
    QTest::newRow("after a move") << 4;
}

// Asks the topics for their rainbow place in the order given by the row and compares each answer
// with the place counted from the main idea's current list of subtopics.
void TestModelThemeApply::rainbowPlaceInAnyOrder()
{
    QFETCH(int, order);
    MapFixture f;
    // Each main topic is asked together with its subtopic, because both must report the place of
    // the main topic.
    const QVector<JXMMShape*> mains = f.build(300, 1);
    QVector<JXMMShape*> asked;
    // Order 1 steps by three, so main topics 0, 3, 6 up to 297 are asked and the places between
    // them are not. The answers must not depend on the neighbours having been asked first.
    for (int i = 0; i < mains.size(); i += order == 1 ? 3 : 1)
        asked << mains[i] << mains[i]->subShapeAt(0);
    // Reversing the list also puts each subtopic ahead of its own main topic.
    if (order == 2)
        std::reverse(asked.begin(), asked.end());
    // The fixed seed makes the generator give the same numbers on each run, so a failing order can
    // be repeated.
    if (order == 3)
        std::shuffle(asked.begin(), asked.end(), std::mt19937(7));
    // All places are asked once before the move. A place remembered from this first round would be
    // out of date afterwards and fail in the loop below.
    if (order == 4) {
        for (JXMMShape* t : asked)
            t->levelIndexRainbow(1);
        // the last topic moves to the front: every other place shifts by one
        QVector<uint>& ids = f.root->subIdsRef();
        // The list is edited in place through the reference, without a view command. The topic at
        // place 299 goes to 0, and the one at 0 goes to 1.
        ids.prepend(ids.takeLast());
    }
    const int n = f.root->subShapeNum();
    for (JXMMShape* t : asked) {
        // The map is two levels deep below the main idea, so the first-level topic is either the
        // topic itself or its direct parent.
        const JXMMShape* top = t->parentShape() == f.root ? t : t->parentShape();
        const int want = f.root->subIds().indexOf(top->id());
        QVERIFY(want >= 0);
        QCOMPARE(t->levelIndexRainbow(1), want);
        // Mode 2 counts from the nearer end and mode 3 alternates. With n = 300, place 290 gives
        // min(290, 9) = 9 in mode 2 and 290 % 2 = 0 in mode 3.
        QCOMPARE(t->levelIndexRainbow(2), qMin(want, n - 1 - want));
        QCOMPARE(t->levelIndexRainbow(3), want % 2);
    }
    // The main idea lies under no first-level topic and so has no place, which is reported as -1.
    QCOMPARE(f.root->levelIndexRainbow(1), -1);
}

// Changes the theme for good, with cover off, and compares the formats stored in each topic with
// the style ThemeStyle gives for that topic.
void TestModelThemeApply::themeFormatsWrittenIntoObjects()
{
    MapFixture f;
    f.build(3, 2);
    const uint id = otherTheme(f.page);
    QVERIFY(id);
    f.view.changeTheme(id, false, false);
    QCOMPARE(f.page->themeId(), id);
    for (JXMMShape* t : f.page->getMMShapeAll(false)) {
        const TopicStyle st = ThemeStyle::topicStyle(t);
        // what the theme gives is stored in the topic and read back as its format
        QCOMPARE(t->shapeFormat().fill.getSolidColor().qColor(), st.fill.getSolidColor().qColor());
        QCOMPARE(t->shapeFormat().line.getColor().qColor(), st.line.getColor().qColor());
        // The fill is read a second time through getFillFormat, which must agree with the stored
        // shape format when the user has set nothing.
        QCOMPARE(t->getFillFormat().getSolidColor().qColor(), st.fill.getSolidColor().qColor());
        QCOMPARE(t->shapeStyle(), st.shape);
        QCOMPARE(t->branchColor().qColor(), st.branchColor);
        // The custom bits mark what the user set. Formats written by a theme must leave them at
        // zero, or they could not be told apart from the user's own at the next change.
        QCOMPARE(t->customFormatBits(), 0u);
    }
    QVERIFY(f.view.codes().contains(JXViewEvent::ThemeApplied));
}

void TestModelThemeApply::userFormatsKeptOrCovered_data()
{
    QTest::addColumn<int>("change");   // 0 theme, 1 colour theme, 2 rainbow
    QTest::addColumn<bool>("cover");
    QTest::newRow("theme keeps") << 0 << false;
    QTest::newRow("theme covers") << 0 << true;
    QTest::newRow("colour theme keeps") << 1 << false;
    QTest::newRow("colour theme covers") << 1 << true;
    QTest::newRow("rainbow keeps") << 2 << false;
    QTest::newRow("rainbow covers") << 2 << true;
}

// Gives one topic a fill of its own, makes the change and checks that topic against the cover
// flag. An untouched topic serves as the control, since it must take the new look in both cases.
void TestModelThemeApply::userFormatsKeptOrCovered()
{
    QFETCH(int, change);
    QFETCH(bool, cover);
    MapFixture f;
    const QVector<JXMMShape*> mains = f.build(3, 1);
    JXMMShape* own = mains[1];
    const QColor mine(12, 34, 56);
    f.view.selectObject(own, false);
    f.view.setFillColor(JXColor(mine), false);
    QVERIFY(own->customFormatBits() & JXShape::CustomFill);
    // The change is made with nothing selected, so it cannot pass as a format change to this one
    // topic.
    f.view.selectObject(nullptr, false);

    const uint id = otherTheme(f.page);
    // Each branch aims at a value the page does not have yet: otherTheme gives a different theme
    // and colour theme, and the rainbow mode goes from 1 to 2 or from another mode to 1.
    if (change == 0)
        f.view.changeTheme(id, false, cover);
    else if (change == 1)
        f.view.changeThemeColor(uint(ThemeManager::instance().themeByID(id)->colorId), false, cover);
    else
        f.view.changeRainbowMode(f.page->rainbowMode() == 1 ? 2 : 1, false, cover);

    if (cover) {
        QVERIFY(!(own->customFormatBits() & JXShape::CustomFill));
        QCOMPARE(own->getFillFormat().getSolidColor().qColor(), ThemeStyle::topicStyle(own).fill.getSolidColor().qColor());
        // The style is worked out from the topic itself, so equality with it would not show a user
        // colour that had survived in both. This check does.
        QVERIFY(own->getFillFormat().getSolidColor().qColor() != mine);
    } else {
        QVERIFY(own->customFormatBits() & JXShape::CustomFill);
        QCOMPARE(own->shapeFormat().fill.getSolidColor().qColor(), mine);
        QCOMPARE(own->getFillFormat().getSolidColor().qColor(), mine);
    }
    // the others took the new look
    QCOMPARE(mains[0]->shapeFormat().fill.getSolidColor().qColor(),
             ThemeStyle::topicStyle(mains[0]).fill.getSolidColor().qColor());
}

void TestModelThemeApply::oneStepUndoRestoresExactly_data()
{
    // The numbers differ from those in userFormatsKeptOrCovered: here 2 is the text theme and 3
    // the rainbow mode.
    QTest::addColumn<int>("change");
    QTest::addColumn<bool>("cover");
    QTest::newRow("theme") << 0 << false;
    QTest::newRow("theme cover") << 0 << true;
    QTest::newRow("colour") << 1 << false;
    QTest::newRow("text") << 2 << true;
    QTest::newRow("rainbow") << 3 << false;
}

// Takes a snapshot before and after the change, then expects undo to give exactly the first and
// redo exactly the second.
void TestModelThemeApply::oneStepUndoRestoresExactly()
{
    QFETCH(int, change);
    QFETCH(bool, cover);
    MapFixture f;
    const QVector<JXMMShape*> mains = f.build(3, 2);
    // user formats on a topic and a relationship
    f.view.selectObject(mains[0], false);
    f.view.setFillColor(JXColor(QColor(200, 10, 10)), false);
    f.view.setBranchLineColor(JXColor(QColor(10, 200, 10)), false);
    f.view.selectObject(mains[1], false);
    // The relationship is made in two calls: the first starts it at the selected topic, the second
    // ends it at the topic passed in. The line colour set next is meant for the new relationship.
    QVERIFY(f.view.insertRelationship(true));
    QVERIFY(f.view.insertRelationship(false, mains[2]));
    f.view.setLineFmtColor(JXColor(QColor(1, 2, 3)), false);
    f.view.selectObject(nullptr, false);

    ActionManager* undo = f.doc->actionManager();
    // Counted after the formats above were set, so undo(1) takes back the change under test and
    // leaves the setup in place.
    const int steps = undo->undoCount();
    const QString before = formatsOf(f.page);
    const uint id = otherTheme(f.page);
    ThemeManager& m = ThemeManager::instance();
    switch (change) {
    case 0: f.view.changeTheme(id, false, cover); break;
    case 1: f.view.changeThemeColor(m.themeByID(id)->colorId, false, cover); break;
    // otherTheme compares ids and colour themes but not text themes, so the preset may share the
    // page's text theme. In that case 42 is used in its place.
    case 2: f.view.changeThemeText(m.themeByID(id)->textId == f.page->textThemeId() ? 42 : m.themeByID(id)->textId, false, cover); break;
    default: f.view.changeRainbowMode(3, false, cover); break;
    }
    QCOMPARE(undo->undoCount(), steps + 1);
    const QString after = formatsOf(f.page);
    // If the change had altered nothing, the undo check below would pass without proving anything.
    QVERIFY(after != before);
    QVERIFY(undo->undo(1));
    QCOMPARE(formatsOf(f.page), before);
    QVERIFY(undo->redo(1));
    QCOMPARE(formatsOf(f.page), after);
}

// Shows a covering preview over a relationship line the user has coloured. Leaving the preview
// must bring that colour back as well as the theme, and the undo count must not move.
void TestModelThemeApply::previewLeavesNothing()
{
    MapFixture f;
    const QVector<JXMMShape*> mains = f.build(2, 1);
    f.view.selectObject(mains[0], false);
    QVERIFY(f.view.insertRelationship(true));
    QVERIFY(f.view.insertRelationship(false, mains[1]));
    f.view.setLineFmtColor(JXColor(QColor(1, 2, 3)), false);
    f.view.selectObject(nullptr, false);
    const int steps = f.doc->actionManager()->undoCount();
    const QString before = formatsOf(f.page);

    f.view.changeTheme(otherTheme(f.page), true, true);   // covering preview
    QVERIFY(formatsOf(f.page) != before);
    f.view.hoverLeavePage();
    QCOMPARE(formatsOf(f.page), before);
    QCOMPARE(f.doc->actionManager()->undoCount(), steps);
}

// Asks the page whether the user set formats, first on an untouched map, then after a font change,
// a branch line change and a covering text theme.
void TestModelThemeApply::customFormatQueries()
{
    MapFixture f;
    const QVector<JXMMShape*> mains = f.build(2, 0);
    QVERIFY(!f.page->existCustomFormat(true, true, true));
    QVERIFY(!f.page->existCustomFontFormat());
    f.view.selectObject(mains[0], false);
    JXTextFormat bold;
    bold.charFormat.setFontWeight(75);
    f.view.setTextFormat(bold, JXTextFormat::Weight, false, false);
    QVERIFY(f.page->existCustomFontFormat());
    // Bold text is a font format, so this query stays false until the branch line width is set
    // below.
    QVERIFY(!f.page->existCustomFormat(false, true, false));
    f.view.setBranchLineWidth(4, false);
    QVERIFY(f.page->existCustomFormat(false, true, false));
    // a covering text theme drops the user's font
    f.view.changeThemeText(f.page->textThemeId() == 42 ? 43 : 42, false, true);
    QVERIFY(!f.page->existCustomFontFormat());
    // The weight must be gone from the character format, not merely set back to a normal value, so
    // that the text theme's weight can show.
    QVERIFY(!mains[0]->text()->textFormat().charFormat.hasProperty(QTextFormat::FontWeight));
}

// A size set on the whole text leaves the theme's family and weight alone.
void TestModelThemeApply::fontSizeKeepsThemeFont()
{
    MapFixture f;
    f.build(1, 0);
    JXMMShape* root = f.root;
    // Read before the change, because topicFont takes the user's size into account afterwards.
    // Adding 4 to it gives a size that differs whatever the theme's own is.
    const QFont themed = ThemeStyle::topicFont(root);
    f.view.selectObject(root, false);
    JXTextFormat big;
    big.charFormat.setFontPointSize(themed.pointSizeF() + 4);
    f.view.setTextFormat(big, JXTextFormat::Size, false, false);
    const QFont now = ThemeStyle::topicFont(root);
    QCOMPARE(now.pointSizeF(), themed.pointSizeF() + 4);
    QCOMPARE(now.family(), themed.family());
    QCOMPARE(now.bold(), themed.bold());
    QCOMPARE(now.italic(), themed.italic());
}

void TestModelThemeApply::sizeOrFontCoversTheRuns_data()
{
    // The masks are cast because the type put into a row must be exactly the type of its column.
    QTest::addColumn<unsigned>("mask");
    QTest::addColumn<bool>("preview");
    QTest::newRow("size") << unsigned(JXTextFormat::Size) << false;
    QTest::newRow("family") << unsigned(JXTextFormat::Family) << false;
    QTest::newRow("size preview") << unsigned(JXTextFormat::Size) << true;
}

// A size or font set on a topic whose runs carry their own (as the first
// map's hints do) is the size or font of all its text; the runs keep their
// colours, the words stay, undo gives the runs back.
void TestModelThemeApply::sizeOrFontCoversTheRuns()
{
    QFETCH(unsigned, mask);
    QFETCH(bool, preview);
    MapFixture f;
    JXMMShape* topic = f.build(1, 0).first();
    JXText* text = topic->text();
    // The words of the second run contain a piece of style text themselves. Code that replaced
    // font sizes by searching the whole HTML would change the words too, which the plain text
    // check below would reveal.
    text->setHtmlText(QStringLiteral(
        "<p><span style=\" font-family:'Serif'; font-size:10pt; color:#ef6653;\">Tab </span>"
        "<span style=\" font-family:'Serif'; font-size:12pt;color:#333333;\">to add font-size:9pt;</span></p>"));
    topic->calcLayout();
    JXLayoutMindmap::reLayoutMindMap(f.page);
    // The HTML to restore is read back from the topic, so the test does not depend on how the
    // topic writes the literal above.
    const QString html = text->htmlText();
    const QString words = text->plainText();
    const QSizeF size = topic->size();
    f.view.selectObject(topic, false);
    ActionManager* undo = f.doc->actionManager();
    const int steps = undo->undoCount();

    JXTextFormat fmt;
    // The format carries both a size and a family, and the mask tells which of them is to be
    // applied.
    fmt.charFormat.setFontPointSize(24);
    fmt.charFormat.setFontFamily(QStringLiteral("Monospace"));
    f.view.setTextFormat(fmt, mask, preview, false);
    QCOMPARE(text->plainText(), words);
    QTextDocument doc;
    // The default font is set so that runs without a size or family of their own fall back on the
    // topic's font, and the checks below see the font each run ends up with.
    doc.setDefaultFont(text->displayFont());
    doc.setHtml(text->htmlText());
    QStringList colours;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat cf = it.fragment().charFormat();
            if (mask == JXTextFormat::Size)
                QCOMPARE(cf.font().pointSizeF(), 24.0);
            else
                QCOMPARE(cf.font().family(), text->displayFont().family());
            colours << cf.foreground().color().name();
        }
    // Exactly two entries in this order show that the runs were neither merged nor recoloured.
    QCOMPARE(colours, (QStringList{"#ef6653", "#333333"}));
    if (mask == JXTextFormat::Size) {
        JXLayoutMindmap::reLayoutMindMap(f.page);
        QVERIFY(topic->size().height() > size.height());
    }

    // A preview is ended by leaving it, a real change by undoing its one step. Both ways must lead
    // to the same HTML and size.
    if (preview) {
        QCOMPARE(undo->undoCount(), steps);
        f.view.hoverLeave(0, false);
    } else {
        QCOMPARE(undo->undoCount(), steps + 1);
        QVERIFY(undo->undo(1));
    }
    QCOMPARE(text->htmlText(), html);
    JXLayoutMindmap::reLayoutMindMap(f.page);
    QCOMPARE(topic->size(), size);
}

// Starts from a picture watermark, replaces it with text and then removes that, undoing on the
// way. The kinds seen here are 0 for none, 1 for text and 2 for a picture.
void TestModelThemeApply::watermarkStepsUndoExactly()
{
    MapFixture f;
    ActionManager* undo = f.doc->actionManager();
    // a picture watermark that a text watermark then replaces
    JXWatermark pic;
    pic.kind = 2;
    // The bytes only have to come back unchanged. 15 is the length of the literal, with the escape
    // counting as one byte.
    pic.setImageBytes(QByteArray("\x89PNG-not-really", 15), QStringLiteral("png"));
    pic.alpha = 77;
    // Assigned straight to the document, so the picture is the starting state and has no undo step
    // of its own.
    f.doc->watermark = pic;
    const int steps = undo->undoCount();

    f.view.setWatermark(QStringLiteral("Draft"), true, false);
    QCOMPARE(undo->undoCount(), steps + 1);
    QCOMPARE(f.doc->watermark.kind, 1);
    QCOMPARE(f.doc->watermark.text, QStringLiteral("Draft"));
    QVERIFY(f.view.codes().contains(JXViewEvent::PageFormatChanged));
    QVERIFY(undo->undo(1));
    QVERIFY(f.doc->watermark == pic);
    // The bytes are compared separately, so the check does not rest on what the watermark's ==
    // looks at.
    QCOMPARE(f.doc->watermark.pictureBytes, pic.pictureBytes);
    QVERIFY(undo->redo(1));
    QCOMPARE(f.doc->watermark.text, QStringLiteral("Draft"));

    // The log is emptied so that the BackgroundRemoved event found below can only come from the
    // removal.
    f.view.clearLog();
    f.view.removeWatermark();
    QCOMPARE(f.doc->watermark.kind, 0);
    // One step is the text watermark that was redone, the other its removal.
    QCOMPARE(undo->undoCount(), steps + 2);
    QVERIFY(f.view.codes().contains(JXViewEvent::BackgroundRemoved));
    QVERIFY(undo->undo(1));
    QCOMPARE(f.doc->watermark.text, QStringLiteral("Draft"));
    QCOMPARE(int(f.doc->watermark.diagonal), 1);
}

void TestModelThemeApply::watermarkNoOps()
{
    MapFixture f;
    ActionManager* undo = f.doc->actionManager();
    f.view.removeWatermark();   // nothing to remove
    QCOMPARE(undo->undoCount(), 0);
    QVERIFY(f.view.events.isEmpty());
    f.view.setWatermark(QStringLiteral("Copy"), false, false);
    QCOMPARE(undo->undoCount(), 1);
    // The text and the diagonal flag are both the same as before, so the count must stay at 1.
    f.view.setWatermark(QStringLiteral("Copy"), false, false);   // same value
    QCOMPARE(undo->undoCount(), 1);
    // a preview shows and leaves no step
    f.view.setWatermark(QStringLiteral("Preview"), true, true);
    QCOMPARE(f.doc->watermark.text, QStringLiteral("Preview"));
    f.view.hoverLeavePage();
    // Leaving the preview returns to the watermark that was set before it, not to an empty one.
    QCOMPARE(f.doc->watermark.text, QStringLiteral("Copy"));
    QCOMPARE(undo->undoCount(), 1);
}

QTEST_MAIN(TestModelThemeApply)
#include "test_model_themeapply.moc"
