// The line of a relationship, summary or boundary: one value changed (weight
// or dashes, from the style panel or the line dialog) keeps the line shown
// with its colour and every other value; undo gives the theme's line back.
#include <QtTest>

#include "ActionManager.h"
#include "ConnectorGeometry.h"
#include "JXDocumentIO.h"
#include "JXBoundary.h"
#include "JXRelatConnector.h"
#include "JXShape.h"
#include "model_view_fixture.h"

namespace {

// Both enums travel through the test tables as int, and the tests cast them back.
enum LineKind { RelationshipLine, SummaryLine, BoundaryLine };
// PanelWeight and PreviewWeight make the same view call and differ only in its preview flag.
enum Change { PanelWeight, PanelDashes, DialogWidth, DialogDashes, PreviewWeight };

// A map of three main topics with a relationship, a summary and a boundary;
// returns the one asked for.
JXShape* makeLine(MapFixture& f, LineKind kind)
{
    // Builds all three kinds of line whichever is asked for, so the chosen one is always tested
    // with the others beside it.
    const QVector<JXMMShape*> mains = f.build(3, 2);
    f.view.selectObject(mains[0], false);
    // A relationship takes two calls: the first starts it at the selected topic, the second ends
    // it at the third main topic.
    if (!f.view.insertRelationship(true) || !f.view.insertRelationship(false, mains[2]))
        return nullptr;
    f.view.selectItems({mains[0], mains[1]}, false);
    // Two calls with opposite flags, one over two topics and one over the third, give the page its
    // summary and its boundary.
    f.view.insertBoundary(true);
    f.view.selectObject(mains[2], false);
    f.view.insertBoundary(false);
    const int type = kind == RelationshipLine ? JXKind::Relationship
                     : kind == SummaryLine    ? JXKind::Summary
                                              : JXKind::Boundary;
    // Picks the line by type. Null means it was not created, which callers check before using the
    // result.
    for (JXObject* o : f.page->shapes())
        if (o->type() == type)
            return o->objToShape();
    return nullptr;
}

// Puts the line's values into one string, so a single comparison covers them all and a failure
// shows both lines in full. A value missing here is not checked by any test that uses it.
QString describe(const JXLineFormat& l)
{
    return QStringLiteral("paint %1 %2 width %3 dash %4 cap %5 radius %6 arrows %7/%8")
        .arg(l.paint.type())
        .arg(l.getColor().qColor().name(QColor::HexArgb))
        .arg(double(l.width))
        .arg(l.dash)
        .arg(l.cap)
        .arg(double(l.cornerRadius))
        .arg(l.beginArrow.type)
        .arg(l.endArrow.type);
}

// The elements of a path by kind: "M" move, "L" line, "C" curve (with its data).
QString pathKinds(const QPainterPath& path)
{
    QString out;
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::ElementType t = path.elementAt(i).type;
        // Qt stores a cubic curve as one CurveTo element and two data elements, so a path that is
        // one curve reads "MCdd".
        out += t == QPainterPath::MoveToElement ? 'M' : t == QPainterPath::LineToElement ? 'L'
             : t == QPainterPath::CurveToElement ? 'C' : 'd';
    }
    return out;
}

// Whether every straight segment of the path runs along an axis.
bool linesAlongAxes(const QPainterPath& path)
{
    // Starts at 1 because each segment is measured from the element before it.
    for (int i = 1; i < path.elementCount(); ++i) {
        if (path.elementAt(i).type != QPainterPath::LineToElement)
            continue;
        // After a curve the previous element is its last data point, which is the curve's end, so
        // the segment's start is right there too.
        const QPointF a = path.elementAt(i - 1), b = path.elementAt(i);
        // qFuzzyCompare is relative and fails near zero: 0 against 1e-15 would differ, while 1
        // against 1 + 1e-15 is equal. Hence the added 1. A segment is slanted only when both x and
        // y differ.
        if (!qFuzzyCompare(a.x() + 1, b.x() + 1) && !qFuzzyCompare(a.y() + 1, b.y() + 1))
            return false;
    }
    return true;
}

} // namespace

// Drives the view's line commands on a small map and compares the whole line format, or the drawn
// path, before the command, after it and after undo.
class TestModelLineFormat : public QObject
{
    Q_OBJECT
private slots:
    void oneValueKeepsTheLine_data();
    void oneValueKeepsTheLine();
    void lineTickedAgainTakesItsColour_data();
    void lineTickedAgainTakesItsColour();
    void relationshipLineTypeIsDrawnAndSaved_data();
    void relationshipLineTypeIsDrawnAndSaved();
};

void TestModelLineFormat::oneValueKeepsTheLine_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("change");
    const std::pair<const char*, LineKind> kinds[] = {{"relationship", RelationshipLine}, {"summary", SummaryLine},
                                                      {"boundary", BoundaryLine}};
    const std::pair<const char*, Change> changes[] = {{"panel weight", PanelWeight}, {"panel dashes", PanelDashes},
                                                      {"dialog width", DialogWidth}, {"dialog dashes", DialogDashes},
                                                      {"weight preview", PreviewWeight}};
    // Crosses three kinds with five changes, which gives 15 rows.
    for (const auto& k : kinds)
        for (const auto& c : changes)
            QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(k.first, c.first))) << int(k.second) << int(c.second);
}

void TestModelLineFormat::oneValueKeepsTheLine()
{
    QFETCH(int, kind);
    QFETCH(int, change);
    MapFixture f;
    JXShape* s = makeLine(f, LineKind(kind));
    QVERIFY(s);
    const JXLineFormat before = s->getLineFormat();
    // The line must be visible to begin with, or keeping its colour would prove nothing.
    QVERIFY(!before.paint.isNone());
    const quint32 bitsBefore = s->customFormatBits();
    // No custom line yet, so what is shown comes from the theme. The bits are kept to prove that
    // undo removes the override and does not just restore equal values.
    QVERIFY(!(bitsBefore & JXShape::CustomLine));
    f.view.selectObject(s, false);
    ActionManager* undo = f.doc->actionManager();
    const int steps = undo->undoCount();

    JXLineFormat wanted = before;
    // Picks a value that differs from the present one: a width of 4 becomes 6, any other becomes
    // 4. The dash below works the same way, so the change can't be a no-op.
    const float width = before.width == 4.f ? 6.f : 4.f;
    const int dash = before.dash == 5 ? 6 : 5;
    JXShapeFormat fmt;
    switch (Change(change)) {
    case PanelWeight:
    case PreviewWeight:
        f.view.setLineFmtWeight(width, change == PreviewWeight);
        wanted.width = width;
        break;
    case PanelDashes:
        f.view.setLineFmtDash(dash, false);
        wanted.dash = dash;
        break;
    case DialogWidth:
        fmt.line.width = width;   // the rest of the dialog's line is its default
        // The number passed along picks the value to take from the format: 101 goes with the width
        // and 102 below with the dashes. The other defaults in fmt must not reach the line.
        f.view.setFormat(fmt, 101, true);
        wanted.width = width;
        break;
    case DialogDashes:
        fmt.line.dash = dash;
        f.view.setFormat(fmt, 102, true);
        wanted.dash = dash;
        break;
    }
    // Only one field of `wanted` was changed, so this also fails when any other described value
    // moved.
    QCOMPARE(describe(s->getLineFormat()), describe(wanted));

    if (change == PreviewWeight) {
        // A preview changes the line on screen but must leave no undo step. Leaving the hover
        // state, not undo, takes it back.
        QCOMPARE(undo->undoCount(), steps);
        f.view.hoverLeave(128, false);
    } else {
        QCOMPARE(undo->undoCount(), steps + 1);
        QVERIFY(undo->undo(1));
    }
    // Both ways back, leaving the preview and undo, must end in the same line and the same custom
    // bits.
    QCOMPARE(describe(s->getLineFormat()), describe(before));
    QCOMPARE(s->customFormatBits(), bitsBefore);
    if (change != PreviewWeight) {
        QVERIFY(undo->redo(1));
        QCOMPARE(describe(s->getLineFormat()), describe(wanted));
    }
}

void TestModelLineFormat::lineTickedAgainTakesItsColour_data()
{
    QTest::addColumn<int>("kind");
    QTest::newRow("relationship") << int(RelationshipLine);
    QTest::newRow("summary") << int(SummaryLine);
    QTest::newRow("boundary") << int(BoundaryLine);
}

// "Line color" off and on again: the line comes back as it was, weight changed.
void TestModelLineFormat::lineTickedAgainTakesItsColour()
{
    QFETCH(int, kind);
    MapFixture f;
    JXShape* s = makeLine(f, LineKind(kind));
    QVERIFY(s);
    // Taken before any change. Only the width is replaced below, so the final comparison covers
    // the colour as well as the new weight.
    JXLineFormat wanted = s->getLineFormat();
    f.view.selectObject(s, false);
    f.view.setLineFmtWeight(5, false);
    wanted.width = 5;
    f.view.setLineFmtNone(false);
    // Makes sure the line really went off, or switching it on again would test nothing.
    QVERIFY(s->getLineFormat().paint.isNone());
    f.view.setLineFmtOn(false);
    QCOMPARE(describe(s->getLineFormat()), describe(wanted));
}

void TestModelLineFormat::relationshipLineTypeIsDrawnAndSaved_data()
{
    QTest::addColumn<int>("style");
    QTest::addColumn<QString>("kinds");
    QTest::addColumn<bool>("alongAxes");
    QTest::newRow("curved") << 1 << "MCdd" << false;
    // One segment between ends that differ in both directions, so it is slanted and the axis check
    // is left off.
    QTest::newRow("straight") << 2 << "ML" << false;
    QTest::newRow("elbow") << 3 << "MLLL" << true;
    // Three straight runs joined by two rounded corners, each corner being one curve: L, Cdd, L,
    // Cdd, L after the move.
    QTest::newRow("rounded elbow") << 4 << "MLCddLCddL" << true;
}

// The line type chosen for a relationship shapes the line that is drawn, is
// one undo step and is kept in the file.
void TestModelLineFormat::relationshipLineTypeIsDrawnAndSaved()
{
    QFETCH(int, style);
    QFETCH(QString, kinds);
    QFETCH(bool, alongAxes);
    MapFixture f;
    JXShape* s = makeLine(f, RelationshipLine);
    QVERIFY(s);
    auto* rel = s->objToRelatConnector();
    QVERIFY(rel);
    // ends apart across and along, so that an elbow has its bends
    rel->control1 = QPointF(40, -60);
    rel->control2 = QPointF(-40, 60);
    const QPainterPath curved = ConnectorGeometry::relationshipPath(rel);
    // A new relationship is a single curve. This is the shape that undo has to bring back at the
    // end.
    QCOMPARE(pathKinds(curved), QStringLiteral("MCdd"));
    f.view.selectObject(rel, false);
    ActionManager* undo = f.doc->actionManager();
    const int steps = undo->undoCount();
    f.view.replaceShape(unsigned(style), false);
    QCOMPARE(undo->undoCount(), steps + 1);
    const QPainterPath drawn = ConnectorGeometry::relationshipPath(rel);
    QCOMPARE(pathKinds(drawn), kinds);
    if (alongAxes)
        QVERIFY(linesAlongAxes(drawn));
    // the ends stay where the curve had them
    QCOMPARE(drawn.elementAt(0).x, curved.elementAt(0).x);
    // The current position is the path's end point, so this compares the far end whatever number
    // of elements the line type uses.
    QCOMPARE(drawn.currentPosition(), curved.currentPosition());

    QByteArray bytes;
    QString error;
    // The error text is shown on failure, since a bare false would not tell why saving failed.
    QVERIFY2(JXDocumentIO::saveBytes(f.doc, bytes, false, &error), qPrintable(error));
    std::unique_ptr<JXDocument> back(new JXDocument(true));
    // loadBytes returns 0 on success. The bytes go into a fresh document, so nothing can come from
    // the one being edited.
    QCOMPARE(JXDocumentIO::loadBytes(back.get(), bytes, QString(), &error), 0);
    JXRelatConnector* loaded = nullptr;
    for (JXObject* o : back->pageByIndex(0)->shapes())
        if (o->type() == JXKind::Relationship)
            loaded = o->objToShape()->objToRelatConnector();
    QVERIFY(loaded);
    // The path is worked out again from the loaded connector, so it matches only if the line type
    // was written to the file.
    QCOMPARE(pathKinds(ConnectorGeometry::relationshipPath(loaded)), kinds);

    // Saving in between must not disturb the undo history: one step still takes the original back
    // to its curve.
    QVERIFY(undo->undo(1));
    QCOMPARE(pathKinds(ConnectorGeometry::relationshipPath(rel)), QStringLiteral("MCdd"));
}

QTEST_MAIN(TestModelLineFormat)
#include "test_model_lineformat.moc"
