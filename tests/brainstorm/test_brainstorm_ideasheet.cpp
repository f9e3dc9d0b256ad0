// Ideas that leave the sheet with an undo step come back to their places.
#include <QtTest>

#include "JXIdeaSheet.h"

namespace {
// Groups written as "colour:a,b,c".
JXIdeaSheet sheetOf(const QStringList& groups)
{
    // Colours and ideas go in as they are read, so the strings fix the order of both:
    // "#b6d7a8:c1,c2" adds c1 and then c2 under #b6d7a8. A colour with nothing after the colon
    // adds nothing.
    JXIdeaSheet sheet;
    for (const QString& g : groups) {
        const QString colour = g.section(QLatin1Char(':'), 0, 0);
        for (const QString& idea : g.section(QLatin1Char(':'), 1).split(QLatin1Char(','), Qt::SkipEmptyParts))
            sheet.addIdea(colour, idea);
    }
    return sheet;
}
}

// Each test builds a removal from a sheet, plays it forward and back, and compares whole sheets,
// so a wrong position fails as much as a missing idea.
class TestBrainstormIdeaSheet : public QObject
{
    Q_OBJECT
private slots:
    void removedIdeasComeBack_data()
    {
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QStringList>("taken");
        QTest::addColumn<QStringList>("left");
        // The texts are asked for against the sheet's order and are reported back in the order
        // asked.
        QTest::newRow("inside one group") << QStringList{"a3", "a1"} << QStringList{"a3", "a1"}
                                          << QStringList{"#ffd966:a2", "#9fc5e8:b1", "#b6d7a8:c1,c2"};
        // The middle group empties and goes; undo makes it again in its place.
        QTest::newRow("a whole middle group") << QStringList{"b1", "c2"} << QStringList{"b1", "c2"}
                                              << QStringList{"#ffd966:a1,a2,a3", "#b6d7a8:c1"};
        // "x" is in no group, so it drops out of the taken texts while a2 is still removed.
        QTest::newRow("a text the sheet lacks") << QStringList{"x", "a2"} << QStringList{"a2"}
                                                << QStringList{"#ffd966:a1,a3", "#9fc5e8:b1", "#b6d7a8:c1,c2"};
    }
    void removedIdeasComeBack()
    {
        QFETCH(QStringList, texts);
        QFETCH(QStringList, taken);
        QFETCH(QStringList, left);
        const JXIdeaSheet before = sheetOf({"#ffd966:a1,a2,a3", "#9fc5e8:b1", "#b6d7a8:c1,c2"});
        JXIdeaSheet sheet = before;
        // Built while the ideas are still in the sheet: texts() is compared before anything is
        // removed.
        const JXIdeaRemoval removal(sheet, texts);
        QCOMPARE(removal.texts(), taken);
        removal.removeFrom(sheet);
        QVERIFY(sheet == sheetOf(left));
        removal.restoreTo(sheet);
        QVERIFY(sheet == before);
        // Plays a redo: the same removal object has to work again after a restore.
        removal.removeFrom(sheet);
        QVERIFY(sheet == sheetOf(left));
    }

    // An idea added after the step stays when the step is undone.
    void laterIdeasStay()
    {
        JXIdeaSheet sheet = sheetOf({"#ffd966:a1,a2"});
        const JXIdeaRemoval removal(sheet, {"a1"});
        removal.removeFrom(sheet);
        // Added while a1 is out, so the restore meets a group that has changed since the step and
        // must still put a1 in front of a2.
        sheet.addIdea(QStringLiteral("#ffd966"), QStringLiteral("new"));
        removal.restoreTo(sheet);
        QVERIFY(sheet == sheetOf({"#ffd966:a1,a2,new"}));
    }
};

QTEST_MAIN(TestBrainstormIdeaSheet)
#include "test_brainstorm_ideasheet.moc"
