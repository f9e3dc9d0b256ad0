// A summary over topics of which one is deleted, and the deletion undone: the
// bracket follows the topics left, and the map is laid out as a fresh layout
// of the same map would lay it out.
#include <QtTest>

#include "ActionManager.h"
#include "JXBoundary.h"
#include "LayoutTree.h"
#include "PageEngine.h"
#include "model_view_fixture.h"

namespace {

struct Summary
{
    JXBoundary* bracket = nullptr;
    JXMMShape* topic = nullptr;
};

Summary summaryOf(MapFixture& f)
{
    Summary s;
    for (JXObject* o : f.page->shapes())
        if (o->type() == JXKind::Summary)
            s.bracket = static_cast<JXBoundary*>(o);
    if (s.bracket)
        s.topic = f.page->getMMShapeByID(s.bracket->summaryTopicId);
    return s;
}

// Where everything lies now, and where a layout from scratch puts it.
QString placesOf(MapFixture& f)
{
    QStringList out;
    for (JXMMShape* t : f.page->getMMShapeAll(false))
        out << QStringLiteral("%1 %2,%3").arg(t->text()->plainText()).arg(t->rect().x()).arg(t->rect().y());
    const Summary s = summaryOf(f);
    if (s.bracket)
        out << QStringLiteral("bracket %1,%2 %3x%4")
                   .arg(s.bracket->rect().x())
                   .arg(s.bracket->rect().y())
                   .arg(s.bracket->rect().width())
                   .arg(s.bracket->rect().height());
    return out.join(QLatin1Char('\n'));
}

QString freshPlacesOf(MapFixture& f)
{
    PageEngine::invalidate(f.page);
    JXLayoutMindmap::reLayoutMindMap(f.page);
    return placesOf(f);
}

} // namespace

class TestModelSummary : public QObject
{
    Q_OBJECT
private slots:
    void deletedTopicAndUndoKeepTheBracket_data();
    void deletedTopicAndUndoKeepTheBracket();
};

void TestModelSummary::deletedTopicAndUndoKeepTheBracket_data()
{
    QTest::addColumn<int>("layout");
    QTest::addColumn<bool>("mainTopics");   // the summary over main topics, else over subtopics
    QTest::newRow("mind map") << int(rflayout::Classic) << false;
    QTest::newRow("tree map") << int(rflayout::TreeMap) << false;
    QTest::newRow("main topics of a mind map") << int(rflayout::Classic) << true;
    QTest::newRow("main topics of a balanced map") << int(rflayout::Balanced) << true;
}

void TestModelSummary::deletedTopicAndUndoKeepTheBracket()
{
    QFETCH(int, layout);
    QFETCH(bool, mainTopics);
    MapFixture f;
    f.page->setLayoutCodeValue(layout);
    const QVector<JXMMShape*> mains = f.build(mainTopics ? 0 : 2, 0);
    JXMMShape* parent = mainTopics ? f.root : mains[0];
    JXMMShape* s1 = parent->addSubTopic(nullptr, false, false);
    s1->text()->setPlainText(QStringLiteral("s1"));
    JXMMShape* s2 = parent->addSubTopic(nullptr, false, false);
    s2->text()->setPlainText(QStringLiteral("s2"));
    JXMMShape* after = parent->addSubTopic(nullptr, false, false);
    after->text()->setPlainText(QStringLiteral("after"));
    if (mainTopics) {
        // as the welcome map has them: the two on the right, the other on the left
        s1->setMapSide(1);
        s2->setMapSide(1);
        after->setMapSide(-1);
    }
    JXLayoutMindmap::reLayoutMindMap(f.page);
    f.view.selectItems({s1, s2}, false);
    QVERIFY(f.view.insertBoundary(true));
    Summary summary = summaryOf(f);
    QVERIFY(summary.bracket && summary.topic);
    summary.topic->text()->setPlainText(QStringLiteral("summary"));
    JXLayoutMindmap::reLayoutMindMap(f.page);
    const QString made = placesOf(f);
    QVERIFY(!summary.bracket->rect().isEmpty());
    QCOMPARE(made, freshPlacesOf(f));

    f.view.selectObject(s2, false);
    f.view.deleteShape();
    QVERIFY(!f.page->getMMShapeByID(s2->id()));
    summary = summaryOf(f);
    QVERIFY(summary.bracket && summary.topic);
    // the bracket spans s1 alone, on its far side, the summary topic beside it, not under s1
    const QRectF bracket = summary.bracket->rect();
    QVERIFY(!bracket.isEmpty());
    QVERIFY(bracket.top() <= s1->rect().bottom() && bracket.bottom() >= s1->rect().top());
    // beside s1 on the side away from its parent (a tree map's topics hang below it: the right)
    const double dx = s1->rect().center().x() - parent->rect().center().x();
    const bool leftSide = dx < 0 && -dx > parent->rect().width() / 2;
    const double gap = leftSide ? s1->rect().left() - bracket.right() : bracket.left() - s1->rect().right();
    QVERIFY2(gap >= 0 && gap <= 40, qPrintable(placesOf(f)));
    QVERIFY(summary.topic->rect().top() < s1->rect().bottom());
    const QString deleted = placesOf(f);
    QCOMPARE(deleted, freshPlacesOf(f));

    QVERIFY(f.doc->actionManager()->undo(1));
    QCOMPARE(placesOf(f), made);
    QCOMPARE(placesOf(f), freshPlacesOf(f));
    QVERIFY(f.doc->actionManager()->redo(1));
    QCOMPARE(placesOf(f), deleted);
}

QTEST_MAIN(TestModelSummary)
#include "test_model_summary.moc"
