// XMind files (2020+ content.json, XMind 8 content.xml): sheets, topics,
// floating topics, relationships, boundaries, summaries, callouts, notes,
// labels, markers, links, pictures, attachments, numbering, structures.
#include "importer_fixture.h"
#include "TestPictures.h"

#include "JXAttachment.h"
#include "JXBoundary.h"
#include "JXDocument.h"
#include "JXHyperlink.h"
#include "JXImage.h"
#include "JXLayoutMindmap.h"
#include "JXMMShape.h"
#include "JXPage.h"
#include "JXRelatConnector.h"
#include "JXText.h"
#include "JXView.h"
#include "XMImporter.h"
#include "XMindReader.h"

#include <QBuffer>
#include <QImage>
#include <QTemporaryDir>
#include <QtTest>

using namespace ImpTest;

class TestImporterXMind : public QObject
{
    Q_OBJECT
private:
    QTemporaryDir m_dir;
    // Paths of the archives written once by initTestCase and only read by the tests.
    QString m_json, m_xml, m_both;
    // Runs one import and returns the document, or null after logging the importer's error. The
    // view comes from the caller and must outlive the returned document's use, since the handler
    // records the document there. The handler runs during importXmindFile, so the connection has
    // to be made first.
    JXDocument* import(ImportView& view, const QString& path, XMImporter** out = nullptr)
    {
        auto* imp = new XMImporter(&view);
        QObject::connect(imp, &XMImporter::newPage, imp, [&view](const QString&) {
            auto* d = new JXDocument(false);
            d->createPage(-1);
            d->setActivePage(0);
            view.made.append(d);
        });
        const bool ok = imp->importXmindFile(path);
        if (!ok)
            qWarning() << imp->lastError();
        JXDocument* doc = ok ? imp->document() : nullptr;
        if (out)
            *out = imp;
        else
            delete imp;
        return doc;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_json = m_dir.filePath("zen.xmind");
        m_xml = m_dir.filePath("eight.xmind");
        m_both = m_dir.filePath("both.xmind");
        QVERIFY(writeZip(m_json, {{"content.json", readFixture("xmind/content.json")},
                                  {"resources/pic.png", pngBytes(QSize(8, 6), Qt::red)},
                                  {"resources/report.txt", "report body"},
                                  {"metadata.json", "{}"}}));
        // Pictures lie under attachments/ in this form and under resources/ in the JSON one, so
        // both locations are covered.
        QVERIFY(writeZip(m_xml, {{"content.xml", readFixture("xmind/content.xml")},
                                 {"attachments/pic.png", pngBytes(QSize(8, 6), Qt::red)},
                                 {"META-INF/manifest.xml", "<manifest/>"}}));
        // The two entries hold different maps, so the page names show which one was read.
        QVERIFY(writeZip(m_both, {{"content.xml", readFixture("xmind/content.xml")},
                                  {"content.json", readFixture("xmind/content.json")},
                                  {"resources/pic.png", pngBytes(QSize(8, 6), Qt::red)}}));
    }

    void sheets_data();
    void sheets();
    void zenContent();
    void xmind8Content();
    void documentRequestedOnce();
    void structureClasses_data();
    void structureClasses();
    void mapSides_data();
    void mapSides();
    void markers_data();
    void markers();
    void floatingTopicsCoverNothing_data();
    void floatingTopicsCoverNothing();
};

void TestImporterXMind::sheets_data()
{
    QTest::addColumn<QString>("which");
    QTest::addColumn<QStringList>("pages");
    QTest::addColumn<QStringList>("trees");
    QTest::addColumn<QList<int>>("topics");
    QTest::addColumn<QList<int>>("layouts");
    // The topic count goes beyond the tree string. The first sheet shows 8 topics in its tree; its
    // callout and its floating topic, which hang outside that tree, bring the count to 10.
    QTest::newRow("content.json")
        << "json" << QStringList{"First sheet", "Second sheet"}
        << QStringList{"Central(One(One A,One B,One C,Summary of A-B),report.txt(Two A))", "Other(Bone)"}
        << QList<int>{10, 2} << QList<int>{6, 23};
    // The tree shows 7 topics and the floating topic Loose makes the eighth. The layout code 8 is
    // the one layoutForStructure gives for the unbalanced map.
    QTest::newRow("content.xml")
        << "xml" << QStringList{"Sheet Eight"}
        << QStringList{"Eight(Topic A(A1,A2,Sum A),Topic B(B1))"} << QList<int>{8} << QList<int>{8};
    QTest::newRow("json preferred") << "both" << QStringList{"First sheet", "Second sheet"}
                                    << QStringList{"Central(One(One A,One B,One C,Summary of A-B),report.txt(Two A))", "Other(Bone)"}
                                    << QList<int>{10, 2} << QList<int>{6, 23};
}

void TestImporterXMind::sheets()
{
    QFETCH(QString, which);
    QFETCH(QStringList, pages);
    QFETCH(QStringList, trees);
    QFETCH(QList<int>, topics);
    QFETCH(QList<int>, layouts);
    ImportView view;
    JXDocument* doc = import(view, which == "json" ? m_json : which == "xml" ? m_xml : m_both);
    QVERIFY(doc);
    // All sheets go into a single document. The handler supplied one page, and the total must
    // equal the number of sheets, so the first sheet has to fill the existing page and only
    // further sheets add new ones.
    QCOMPARE(view.made.size(), 1);
    QCOMPARE(doc->pageCount(), pages.size());
    for (int i = 0; i < pages.size(); ++i) {
        JXPage* p = doc->pageByIndex(i);
        QCOMPARE(p->name(), pages[i]);
        QCOMPARE(tree(p->centerTopic(true)), trees[i]);
        QCOMPARE(topicCount(p), topics[i]);
        QCOMPARE(p->layoutCode(), layouts[i]);
    }
    QVERIFY(doc->isModified());
}

void TestImporterXMind::zenContent()
{
    ImportView view;
    JXDocument* doc = import(view, m_json);
    QVERIFY(doc);
    JXPage* page = doc->firstPage();
    JXMMShape* root = page->centerTopic(true);
    QCOMPARE(root->numberingStyle(), 1);
    QVERIFY(root->hasPicture());
    QCOMPARE(root->lastChildPicture()->suffix(), QString("png"));

    JXMMShape* one = topicByText(page, "One");
    QCOMPARE(tags(doc, one), QString("home,urgent"));
    // Each marker shows as group/name. The priority marker has a second effect, checked next: it
    // also sets the priority in the task data.
    QCOMPARE(marks(one), QString("flag/red priority/2 progress/5"));
    QCOMPARE(one->taskInfo().priority, 2);
    QVERIFY(one->noteHtml().contains("<b>one</b>"));
    // Formatting of the note survives while script content is left out.
    QVERIFY(!one->noteHtml().contains("script"));
    QCOMPARE(one->hyperlinkSheet()->getAt(0)->address, QString("https://example.com/one"));

    // topic link to another topic of the sheet
    JXMMShape* oneA = topicByText(page, "One A");
    JXMMShape* two = topicByText(page, "report.txt");
    // A link between topics is stored as the page id and the topic id joined by a question mark.
    // The ids are the ones given during import, not those in the file, so the reader has to
    // translate them.
    QCOMPARE(oneA->hyperlinkSheet()->getAt(0)->subAddress, QString("%1?%2").arg(page->id()).arg(two->id()));
    // attachment from the archive
    QCOMPARE(two->attachmentSheet()->count(), 1);
    // The sheet stores a path on disk, so the entry must have been extracted from the archive to a
    // file that can be opened after the import.
    QFile att(two->attachmentSheet()->getAt(0)->path);
    QVERIFY(att.open(QIODevice::ReadOnly));
    QCOMPARE(att.readAll(), QByteArray("report body"));
    QVERIFY(two->isCollapsed());
    QCOMPARE(two->layoutCode(), 2);
    // This text comes from a note that offers no HTML form.
    QVERIFY(two->noteHtml().contains("only plain"));

    // callout, floating topic
    int callouts = 0, floating = 0;
    // Callouts and floating topics do not appear in the tree string, so they are counted by
    // walking over the topics of the page. The callout must hang on One, the topic it belongs to
    // in the file.
    page->forEachTopic([&](JXMMShape* t) {
        if (t->type() == JXKind::Callout) {
            ++callouts;
            QCOMPARE(t->parentShape(), one);
        }
        if (t->type() == JXKind::FloatingTopic)
            ++floating;
    });
    QCOMPARE(callouts, 1);
    QCOMPARE(floating, 1);

    // boundary over One B..One C, summary over One A..One B; relationship with its title
    const auto bounds = page->boundaries();
    // Boundaries and summaries share this list and are told apart by type, so the loop does not
    // depend on their order. The ids within each entry are compared in order, and One B belongs to
    // both: it ends the summary's range A to B and starts the boundary's range B to C.
    QCOMPARE(bounds.size(), 2);
    for (JXBoundary* b : bounds) {
        if (b->type() == JXKind::Boundary) {
            QCOMPARE(b->topicIds, (QVector<uint>{topicByText(page, "One B")->id(), topicByText(page, "One C")->id()}));
            QCOMPARE(b->text()->plainText(), QString("Group BC"));
        } else {
            QCOMPARE(b->type(), int(JXKind::Summary));
            QCOMPARE(b->topicIds, (QVector<uint>{oneA->id(), topicByText(page, "One B")->id()}));
            // The summary text sits on a topic of its own, which also appears under One in the
            // tree that sheets() compares.
            QCOMPARE(b->summaryTopic()->text()->plainText(), QString("Summary of A-B"));
        }
    }
    QCOMPARE(page->relationships().size(), 1);   // the one with a missing end is dropped
    JXRelatConnector* r = page->relationships().first();
    // The ends are given as ids of imported topics, and the direction counts: from One A to Two A.
    QCOMPARE(r->fromId, oneA->id());
    QCOMPARE(r->toId, topicByText(page, "Two A")->id());
    QCOMPARE(r->text()->plainText(), QString("leads to"));
}

void TestImporterXMind::xmind8Content()
{
    ImportView view;
    JXDocument* doc = import(view, m_xml);
    QVERIFY(doc);
    JXPage* page = doc->firstPage();
    JXMMShape* a = topicByText(page, "Topic A");
    QCOMPARE(marks(a), QString("priority/1 smiley/smile"));
    QCOMPARE(tags(doc, a), QString("L1"));
    QVERIFY(a->noteHtml().contains("<strong>A</strong>"));
    QCOMPARE(a->hyperlinkSheet()->getAt(0)->type, 3);
    JXMMShape* b = topicByText(page, "Topic B");
    QVERIFY(b->isCollapsed());
    QVERIFY(b->hasPicture());
    // A2 comes before Topic B in the tree, so its link points forward to a topic that appears
    // later. It must still end up with the id given to Topic B.
    QCOMPARE(topicByText(page, "A2")->hyperlinkSheet()->getAt(0)->subAddress, QString("%1?%2").arg(page->id()).arg(b->id()));
    QCOMPARE(topicByText(page, "Loose")->type(), int(JXKind::FloatingTopic));
    QCOMPARE(page->boundaries().size(), 2);
    QCOMPARE(page->relationships().size(), 1);
    QCOMPARE(page->relationships().first()->text()->plainText(), QString("rel"));
}

void TestImporterXMind::documentRequestedOnce()
{
    // no document is asked for when the file cannot be read; one when it can
    ImportView view;
    // One importer serves both attempts, so this also shows that a failed import does not hinder
    // the next one.
    XMImporter imp(&view);
    int asked = 0;
    QString name;
    connect(&imp, &XMImporter::newPage, this, [&](const QString& n) {
        ++asked;
        name = n;
        // This document gets no page here, unlike in import(), and the import still has to
        // succeed. The signal's argument is the path of the file, and document() returns the
        // object the handler put into the view.
        view.made.append(new JXDocument(false));
    });
    QVERIFY(!imp.importXmindFile(m_dir.filePath("missing.xmind")));
    QCOMPARE(asked, 0);
    QVERIFY(imp.importXmindFile(m_json));
    QCOMPARE(asked, 1);
    QCOMPARE(name, m_json);
    QCOMPARE(imp.document(), view.made.first());
}

void TestImporterXMind::structureClasses_data()
{
    QTest::addColumn<QString>("cls");
    QTest::addColumn<int>("code");
    QTest::newRow("map") << "org.xmind.ui.map.unbalanced" << 8;
    QTest::newRow("logic left") << "org.xmind.ui.logic.left" << 7;
    QTest::newRow("org up") << "org.xmind.ui.org-chart.up" << 1;
    QTest::newRow("tree right") << "org.xmind.ui.tree.right" << 5;
    QTest::newRow("fishbone left head") << "org.xmind.ui.fishbone.leftHeaded" << 24;
    QTest::newRow("timeline") << "org.xmind.ui.timeline.horizontal" << 17;
    // A class with no known layout gives 0 instead of an error.
    QTest::newRow("unknown") << "org.xmind.ui.something" << 0;
}

void TestImporterXMind::structureClasses()
{
    QFETCH(QString, cls);
    QFETCH(int, code);
    QCOMPARE(XMindReader::layoutForStructure(cls), code);
}

void TestImporterXMind::mapSides_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QList<int>>("sides");      // main topics: 1 right, -1 left, 0 automatic
    // %EXT% marks the optional place before children, which is why the JSON extension text ends
    // with a comma and an empty replacement still leaves valid JSON.
    const QByteArray json =
        "[{\"id\":\"s\",\"title\":\"S\",\"rootTopic\":{\"id\":\"r\",\"title\":\"Root\","
        "\"structureClass\":\"org.xmind.ui.map.unbalanced\",%EXT%"
        "\"children\":{\"attached\":[{\"id\":\"a\",\"title\":\"A\"},{\"id\":\"b\",\"title\":\"B\"},"
        "{\"id\":\"c\",\"title\":\"C\"}]}}}]";
    const QByteArray ext =
        "\"extensions\":[{\"provider\":\"org.xmind.ui.map.unbalanced\","
        "\"content\":[{\"name\":\"right-number\",\"content\":\"1\"}]}],";
    // In this form the extensions come after the children, so the number of topics on the right
    // only turns up once the main topics have already been met.
    const QByteArray xml =
        "<xmap-content xmlns=\"urn:xmind:xmap:xmlns:content:2.0\" version=\"2.0\"><sheet id=\"s\">"
        "<topic id=\"r\" structure-class=\"org.xmind.ui.map.unbalanced\"><title>Root</title>"
        "<children><topics type=\"attached\"><topic id=\"a\"><title>A</title></topic>"
        "<topic id=\"b\"><title>B</title></topic><topic id=\"c\"><title>C</title></topic></topics></children>"
        "%EXT%</topic><title>S</title></sheet></xmap-content>";
    const QByteArray xmlExt = "<extensions><extension provider=\"org.xmind.ui.map.unbalanced\">"
                              "<content><right-number>2</right-number></content></extension></extensions>";
    // The number says how many main topics, counted from the first, go to the right. With 1 out of
    // three the sides are 1, -1, -1, and with 2 they are 1, 1, -1. Without the extension they stay
    // 0. The templates are copied first because replace() changes its array in place.
    QTest::newRow("json, one on the right") << "content.json" << QByteArray(json).replace("%EXT%", ext)
                                            << QList<int>{1, -1, -1};
    QTest::newRow("json, no sides given") << "content.json" << QByteArray(json).replace("%EXT%", "")
                                          << QList<int>{0, 0, 0};
    QTest::newRow("xml, two on the right") << "content.xml" << QByteArray(xml).replace("%EXT%", xmlExt)
                                           << QList<int>{1, 1, -1};
}

// An unbalanced map keeps its main topics on the sides the file gives.
void TestImporterXMind::mapSides()
{
    QFETCH(QString, entry);
    QFETCH(QByteArray, content);
    QFETCH(QList<int>, sides);
    // The row name makes the file name unique, with blanks turned into underscores.
    const QString path = m_dir.filePath(QStringLiteral("sides-%1.xmind").arg(QTest::currentDataTag()).replace(' ', '_'));
    QVERIFY(writeZip(path, {{entry, content}}));
    ImportView view;
    JXDocument* doc = import(view, path);
    QVERIFY(doc);
    JXPage* page = doc->firstPage();
    // The rectangles compared below are only meaningful once the topics have been placed, so the
    // layout runs first.
    JXLayoutMindmap::reLayoutMindMap(page);
    JXMMShape* root = page->centerTopic(true);
    QCOMPARE(root->subShapeNum(), 3);
    QList<int> given;
    for (int k = 0; k < 3; ++k) {
        JXMMShape* m = root->subShapeAt(k);
        given << m->mapSide();
        // The stored side alone is not enough, so the placed rectangle is checked too: a topic is
        // on the right when its left edge is at or beyond the right edge of the root. For 0 the
        // layout chooses the side, so there is no position to expect.
        if (sides[k] != 0)
            QCOMPARE(m->rect().left() >= root->rect().right() ? 1 : -1, sides[k]);
    }
    QCOMPARE(given, sides);
}

void TestImporterXMind::markers_data()
{
    QTest::addColumn<QString>("marker");
    QTest::addColumn<QString>("mark");
    QTest::newRow("priority") << "priority-9" << "priority/9";
    // Group and name both stay empty for a number out of range, just as for an unknown marker,
    // which leaves only the slash added by markers().
    QTest::newRow("bad priority") << "priority-12" << "/";
    QTest::newRow("task done") << "task-done" << "progress/9";
    QTest::newRow("star") << "star-blue" << "star/blue";
    // Only the first hyphen separates group and name; later ones belong to the name. The symbol
    // row shows that a name may also be translated, from wrong to cross.
    QTest::newRow("arrow") << "arrow-down-left" << "arrow/down-left";
    QTest::newRow("symbol") << "symbol-wrong" << "symbol/cross";
    QTest::newRow("unknown") << "month-jan" << "/";
}

void TestImporterXMind::markers()
{
    QFETCH(QString, marker);
    const auto m = XMindReader::markForMarker(marker);
    QFETCH(QString, mark);
    QCOMPARE(m.first + "/" + m.second, mark);
}


// A floating topic of a workbook lands where it covers no other topic, as a
// new one does: over the main idea, over a subtopic, or without a position.
void TestImporterXMind::floatingTopicsCoverNothing_data()
{
    QTest::addColumn<QString>("position");   // of the floating topic, in the file
    QTest::newRow("on the main idea") << "<position svg:x=\"0\" svg:y=\"0\"/>";
    QTest::newRow("on a subtopic") << "<position svg:x=\"160\" svg:y=\"0\"/>";
    QTest::newRow("at the map's corner") << "<position svg:x=\"-10\" svg:y=\"-10\"/>";
    QTest::newRow("without a position") << QString();
}

void TestImporterXMind::floatingTopicsCoverNothing()
{
    QFETCH(QString, position);
    // The first arg() call puts the sheet number into every id, giving r1, m1 and so on, and the
    // second fills in the position. Ids therefore stay distinct across the two sheets. A null
    // position removes the element altogether.
    const QString sheet = QStringLiteral(
            "<sheet id=\"s%1\"><topic id=\"r%1\"><title>Central Topic</title><children>"
            "<topics type=\"attached\"><topic id=\"m%1\"><title>to topic</title></topic>"
            "<topic id=\"n%1\"><title>Main Topic 2</title></topic></topics>"
            "<topics type=\"detached\"><topic id=\"f%1\"><title>Subtopic 1</title>%2<children><topics "
            "type=\"attached\"><topic id=\"a%1\"><title>a</title></topic></topics></children></topic></topics>"
            "</children></topic></sheet>");
    // Both pages hold the same map, so the placement is tested on the first page and on one added
    // for a later sheet.
    const QByteArray xml = ("<?xml version=\"1.0\" encoding=\"UTF-8\"?><xmap-content "
                            "xmlns=\"urn:xmind:xmap:xmlns:content:2.0\" xmlns:svg=\"http://www.w3.org/2000/svg\" "
                            "version=\"2.0\">"
                            + sheet.arg(1).arg(position) + sheet.arg(2).arg(position) + "</xmap-content>")
                                   .toUtf8();
    const QString path = m_dir.filePath(QStringLiteral("floating.xmind"));
    QVERIFY(writeZip(path, {{"content.xml", xml}}));
    ImportView view;
    JXDocument* doc = import(view, path);
    QVERIFY(doc);
    QCOMPARE(doc->pageCount(), 2);
    for (int i = 0; i < doc->pageCount(); ++i) {
        JXPage* page = doc->pageByIndex(i);
        JXMMShape* floating = topicByText(page, QStringLiteral("Subtopic 1"));
        QVERIFY(floating);
        QCOMPARE(floating->type(), int(JXKind::FloatingTopic));
        // The floating topic and its child a make 2, so the result includes the topic itself.
        // Overlap within this branch is not looked at.
        const QVector<JXMMShape*> own = floating->allBranchShapes(true);
        QCOMPARE(own.size(), 2);
        // Each of the two branch topics is compared with the central topic and its two main
        // topics, 6 pairs on a page. No layout is run in the test, unlike in mapSides(), so the
        // positions must already be right when the import returns.
        page->forEachTopic([&](JXMMShape* t) {
            if (own.contains(t))
                return;
            for (JXMMShape* mine : own)
                QVERIFY2(!mine->rect().intersects(t->rect()),
                         qPrintable(QStringLiteral("\"%1\" covers \"%2\"")
                                            .arg(mine->text()->plainText(), t->text()->plainText())));
        });
    }
}

QTEST_MAIN(TestImporterXMind)
#include "test_importer_xmind.moc"
