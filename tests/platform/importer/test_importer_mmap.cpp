// MindManager maps: topics, floating topics, relationships, boundaries,
// notes, links, icons, task fields, labels and pictures.
#include "importer_fixture.h"

#include "JXBoundary.h"
#include "JXDocument.h"
#include "JXHyperlink.h"
#include "JXImage.h"
#include "JXMMShape.h"
#include "JXPage.h"
#include "JXRelatConnector.h"
#include "JXTaskInfo.h"
#include "JXText.h"
#include "MJImporter.h"
#include "MindManagerReader.h"
#include "TestPictures.h"

#include <QBuffer>
#include <QDateTime>
#include <QImage>
#include <QTemporaryDir>
#include <QtTest>

using namespace ImpTest;

// initTestCase() packs the fixture into an archive and imports it once. The tests after it only
// read the resulting document, so their order does not matter, and Qt Test runs none of them if
// the import fails. icons() needs no document and asks the reader's mapping directly.
class TestImporterMmap : public QObject
{
    Q_OBJECT
private:
    QTemporaryDir m_dir;
    QString m_path;
    std::unique_ptr<JXDocument> m_doc;
    // Valid only after initTestCase() has created the document.
    JXPage* page() const { return m_doc->firstPage(); }

private slots:
    void initTestCase()
    {
        m_path = m_dir.filePath("launch.mmap");
        // The XML comes from the fixture folder, while the picture is made here and packed beside
        // it; linksAndRelations() looks for a picture on Build.
        QVERIFY(writeZip(m_path, {{"Document.xml", readFixture("mindmanager/Document.xml")},
                                  {"bin/pic.png", pngBytes(QSize(4, 4), Qt::blue)}}));
        m_doc = std::make_unique<JXDocument>(false);
        // The page is created and made active before the import, which fills this document and
        // must not add a page.
        m_doc->createPage(-1);
        m_doc->setActivePage(0);
        MJImporter imp(m_doc.get());
        QVERIFY2(imp.importMmapFile(m_path), qPrintable(imp.lastError()));
        // A name the reader does not know gives a warning with that name in it, and the import
        // still succeeds.
        QVERIFY(imp.warnings().join(' ').contains("urn:mindjet:Unknown"));
    }

    void structure()
    {
        QCOMPARE(m_doc->pageCount(), 1);
        QCOMPARE(tree(page()->centerTopic(true)), QString("Launch(Design(Sketch,Review(Hidden)),Build)"));
        // Six topics in the tree above and the floating one, "Parking lot", which is not part of
        // the tree.
        QCOMPARE(topicCount(page()), 7);
        JXMMShape* f = topicByText(page(), "Parking lot");
        QVERIFY(f);
        QCOMPARE(f->type(), int(JXKind::FloatingTopic));
        // Collapsing only hides: the child "Hidden" is still in the tree and in the count.
        QVERIFY(topicByText(page(), "Review")->isCollapsed());
        QVERIFY(m_doc->isModified());
    }

    // Declared here and defined below the class; Qt Test pairs a test with its table by the _data
    // ending.
    void topics_data();
    void topics();

    void task()
    {
        JXMMShape* design = topicByText(page(), "Design");
        const JXTaskInfo task = design->taskInfo();
        QVERIFY(task.isTask);
        QCOMPARE(task.priority, 2);
        QCOMPARE(task.progress, 0.5);
        // The progress of 0.5 is also kept as mark 5, the "progress/5" that topics() expects.
        QCOMPARE(task.progressMark, 5);
        QCOMPARE(task.resources, QString("Ann;Bob"));
        QCOMPARE(QDateTime::fromSecsSinceEpoch(task.start).date(), QDate(2024, 3, 4));
        // a due day is included: the exclusive finish is the next day
        QCOMPARE(QDateTime::fromSecsSinceEpoch(task.finish - 1).date(), QDate(2024, 3, 8));
        // The resources appear a second time as tags, together with "Phase 1", which is not among
        // the resources.
        QCOMPARE(tags(m_doc.get(), design), QString("Ann,Bob,Phase 1"));
    }

    void linksAndRelations()
    {
        JXMMShape* sketch = topicByText(page(), "Sketch");
        JXMMShape* build = topicByText(page(), "Build");
        JXHyperlink* h = sketch->hyperlinkSheet()->getAt(0);
        QCOMPARE(h->type, 1);
        // A link to a topic is the page id, a question mark and the topic id, so page 1 and topic
        // 6 would give "1?6". The ids are looked up, as they belong to the imported topics.
        QCOMPARE(h->subAddress, QString("%1?%2").arg(page()->id()).arg(build->id()));
        QCOMPARE(topicByText(page(), "Design")->hyperlinkSheet()->getAt(0)->address, QString("https://example.org/design"));
        QCOMPARE(page()->relationships().size(), 1);
        QCOMPARE(page()->relationships().first()->fromId, sketch->id());
        QCOMPARE(page()->relationships().first()->toId, build->id());
        QCOMPARE(page()->boundaries().size(), 1);
        // The boundary lists just Design, not the topics below it.
        QCOMPARE(page()->boundaries().first()->topicIds, QVector<uint>{topicByText(page(), "Design")->id()});
        QVERIFY(build->hasPicture());
    }

    void icons_data();
    void icons();
};

void TestImporterMmap::topics_data()
{
    QTest::addColumn<QString>("topic");
    QTest::addColumn<QString>("markList");
    QTest::addColumn<QString>("note");
    // An empty note column means the topic must have no note at all, not an empty one.
    QTest::newRow("root") << "Launch" << "" << "";
    QTest::newRow("task topic") << "Design" << "flag/green priority/2 progress/5" << "Design <b>note</b>";
    QTest::newRow("priority icon") << "Build" << "priority/1" << "";
}

void TestImporterMmap::topics()
{
    QFETCH(QString, topic);
    JXMMShape* t = topicByText(page(), topic);
    QVERIFY(t);
    QFETCH(QString, markList);
    QCOMPARE(marks(t), markList);
    QFETCH(QString, note);
    if (note.isEmpty())
        QVERIFY(!t->hasNote());
    else
        QVERIFY2(t->noteHtml().contains(note), qPrintable(t->noteHtml()));
}

void TestImporterMmap::icons_data()
{
    QTest::addColumn<QString>("icon");
    QTest::addColumn<QString>("mark");
    QTest::newRow("prio") << "urn:mindjet:Prio5" << "priority/5";
    // 75 percent gives mark 7 and, in task(), one half gives 5: tenths, with 7.5 going down.
    QTest::newRow("percent") << "urn:mindjet:Prc75" << "progress/7";
    QTest::newRow("flag") << "urn:mindjet:FlagBlack" << "flag/gray";
    // The ending is that of a flag, but the prefix is another one. Both halves of the result stay
    // empty, which leaves only the slash.
    QTest::newRow("foreign") << "urn:other:FlagRed" << "/";
}

void TestImporterMmap::icons()
{
    QFETCH(QString, icon);
    const auto m = MindManagerReader::markForIcon(icon);
    QFETCH(QString, mark);
    QCOMPARE(m.first + "/" + m.second, mark);
}

QTEST_MAIN(TestImporterMmap)
#include "test_importer_mmap.moc"
