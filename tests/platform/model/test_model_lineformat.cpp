// The line of a relationship, summary or boundary: one value changed (weight
// or dashes, from the style panel or the line dialog) keeps the line shown
// with its colour and every other value; undo gives the theme's line back.
#include <QtTest>

#include "ActionManager.h"
#include "JXBoundary.h"
#include "JXRelatConnector.h"
#include "JXShape.h"
#include "model_view_fixture.h"

namespace {

enum Kind { Relationship, Summary, Boundary };
enum Change { PanelWeight, PanelDashes, DialogWidth, DialogDashes, PreviewWeight };

// A map of three main topics with a relationship, a summary and a boundary;
// returns the one asked for.
JXShape* makeLine(MapFixture& f, Kind kind)
{
    const QVector<JXMMShape*> mains = f.build(3, 2);
    f.view.selectObject(mains[0], false);
    if (!f.view.insertRelationship(true) || !f.view.insertRelationship(false, mains[2]))
        return nullptr;
    f.view.selectItems({mains[0], mains[1]}, false);
    f.view.insertBoundary(true);
    f.view.selectObject(mains[2], false);
    f.view.insertBoundary(false);
    const int type = kind == Relationship ? JXKind::Relationship : kind == Summary ? JXKind::Summary : JXKind::Boundary;
    for (JXObject* o : f.page->shapes())
        if (o->type() == type)
            return o->objToShape();
    return nullptr;
}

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

} // namespace

class TestModelLineFormat : public QObject
{
    Q_OBJECT
private slots:
    void oneValueKeepsTheLine_data();
    void oneValueKeepsTheLine();
    void lineTickedAgainTakesItsColour_data();
    void lineTickedAgainTakesItsColour();
};

void TestModelLineFormat::oneValueKeepsTheLine_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("change");
    const std::pair<const char*, Kind> kinds[] = {{"relationship", Relationship}, {"summary", Summary}, {"boundary", Boundary}};
    const std::pair<const char*, Change> changes[] = {{"panel weight", PanelWeight}, {"panel dashes", PanelDashes},
                                                      {"dialog width", DialogWidth}, {"dialog dashes", DialogDashes},
                                                      {"weight preview", PreviewWeight}};
    for (const auto& k : kinds)
        for (const auto& c : changes)
            QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(k.first, c.first))) << int(k.second) << int(c.second);
}

void TestModelLineFormat::oneValueKeepsTheLine()
{
    QFETCH(int, kind);
    QFETCH(int, change);
    MapFixture f;
    JXShape* s = makeLine(f, Kind(kind));
    QVERIFY(s);
    const JXLineFormat before = s->getLineFormat();
    QVERIFY(!before.paint.isNone());
    const quint32 bitsBefore = s->customFormatBits();
    QVERIFY(!(bitsBefore & JXShape::CustomLine));
    f.view.selectObject(s, false);
    ActionManager* undo = f.doc->actionManager();
    const int steps = undo->undoCount();

    JXLineFormat wanted = before;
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
        f.view.setFormat(fmt, 101, true);
        wanted.width = width;
        break;
    case DialogDashes:
        fmt.line.dash = dash;
        f.view.setFormat(fmt, 102, true);
        wanted.dash = dash;
        break;
    }
    QCOMPARE(describe(s->getLineFormat()), describe(wanted));

    if (change == PreviewWeight) {
        QCOMPARE(undo->undoCount(), steps);
        f.view.hoverLeave(128, false);
    } else {
        QCOMPARE(undo->undoCount(), steps + 1);
        QVERIFY(undo->undo(1));
    }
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
    QTest::newRow("relationship") << int(Relationship);
    QTest::newRow("summary") << int(Summary);
    QTest::newRow("boundary") << int(Boundary);
}

// "Line color" off and on again: the line comes back as it was, weight changed.
void TestModelLineFormat::lineTickedAgainTakesItsColour()
{
    QFETCH(int, kind);
    MapFixture f;
    JXShape* s = makeLine(f, Kind(kind));
    QVERIFY(s);
    JXLineFormat wanted = s->getLineFormat();
    f.view.selectObject(s, false);
    f.view.setLineFmtWeight(5, false);
    wanted.width = 5;
    f.view.setLineFmtNone(false);
    QVERIFY(s->getLineFormat().paint.isNone());
    f.view.setLineFmtOn(false);
    QCOMPARE(describe(s->getLineFormat()), describe(wanted));
}

QTEST_MAIN(TestModelLineFormat)
#include "test_model_lineformat.moc"
