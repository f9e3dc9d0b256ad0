// FreeMind and Freeplane maps: structure, texts, notes, links, marks,
// relationships, boundaries and floating topics.
#include "importer_fixture.h"

#include "FreeMindImporter.h"
#include "FreeMindReader.h"
#include "ImportBuilder.h"
#include "JXBoundary.h"
#include "JXDocument.h"
#include "JXHyperlink.h"
#include "JXLayoutMindmap.h"
#include "JXMMShape.h"
#include "JXPage.h"
#include "JXRelatConnector.h"
#include "JXText.h"
#include "SafeXml.h"
#include "ThemeStyle.h"
#include "TestConfigDir.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace ImpTest;

// Runs FreeMind data through the import at three depths. Fixture files go through load() into a
// whole document. Inline XML goes through FreeMindReader::read() into an ImpMap, which two tests
// then hand to ImportBuilder::fill(). Icon names go straight to the mapping function. Qt Test
// calls each private slot as a test and first runs the slot of the same name ending in _data,
// whose columns QFETCH reads by name and exact type. Nothing is kept between rows, since every row
// builds its own document or map.
class TestImporterFreeMind : public QObject
{
    Q_OBJECT
private:
    // Gives the caller a document holding one imported page, or null after logging the importer's
    // error. Callers check the pointer with QVERIFY first, so a refused fixture fails the test
    // with its reason in the log.
    std::unique_ptr<JXDocument> load(const QString& file)
    {
        auto doc = std::make_unique<JXDocument>(false);
        // The page is created and made active before the import, so the importer starts from a
        // document that already has one. structure() later expects a page count of exactly 1, so
        // the import must fill this page rather than add another.
        doc->createPage(-1);
        doc->setActivePage(0);
        FreeMindImporter imp(doc.get());
        if (!imp.importFreeMindFile(fixture(file))) {
            qWarning() << imp.lastError();
            return nullptr;
        }
        return doc;
    }

private slots:
    void structure_data();
    void structure();
    void topicContent_data();
    void topicContent();
    void linksAndRelations();
    void entitiesAndEncodings_data();
    void entitiesAndEncodings();
    void iconMapping_data();
    void iconMapping();
    void textColourWithoutFill_data();
    void textColourWithoutFill();
    void referencesFromNodesWithoutIds();
    void refusalReasons_data();
    void refusalReasons();
};

// Each row states the whole outcome for one fixture. The topic count takes in the central topic
// and floating topics with their children: the Freeplane row has 4 topics in its expected tree and
// 2 more in a floating branch, hence 6. The layout code is 8 where main topics sit on both sides
// and 6 where all are on the right.
void TestImporterFreeMind::structure_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("topics");
    QTest::addColumn<int>("layout");
    QTest::addColumn<int>("floatCount");
    QTest::addColumn<int>("boundaries");
    QTest::addColumn<int>("relations");
    QTest::addColumn<QList<int>>("sides");     // main topics: 1 right, -1 left (position="...")
    QTest::newRow("freemind, left and right")
        << "freemind/plan.mm"
        << QString::fromUtf8("Plan & Goals(Alpha(Alpha one,Alpha two),Beta bold,Caf\u00e9\u00a0time \u263a(File link))")
        << 7 << 8 << 0 << 1 << 1 << QList<int>{1, -1, -1};
    QTest::newRow("freeplane, right only")
        << "freemind/freeplane.mm" << "Project(Right one(Rich old),Right two)" << 6 << 6 << 1 << 0 << 1
        << QList<int>{1, 1};
    // one unbroken word over many lines: laid out in time, nothing lost
    QTest::newRow("long unbroken word")
        << "freemind/long-word.mm" << QString(200, QChar(0xFFFD)) + QStringLiteral("\U0001F642").repeated(40) + "(Alpha)"
        << 2 << 6 << 0 << 0 << 0 << QList<int>{1};
}

void TestImporterFreeMind::structure()
{
    QFETCH(QString, file);
    auto doc = load(file);
    QVERIFY(doc);
    QCOMPARE(doc->pageCount(), 1);
    JXPage* page = doc->firstPage();
    QFETCH(QString, expected);
    // Only the expected side is normalised here, so the text coming from tree() has to be in
    // composed form (NFC) for the two to match.
    QCOMPARE(tree(page->centerTopic(true)), expected.normalized(QString::NormalizationForm_C));
    QFETCH(int, topics);
    QCOMPARE(topicCount(page), topics);
    QFETCH(int, layout);
    QCOMPARE(page->layoutCode(), layout);
    int floating = 0;
    // The page's top shapes include more than floating topics, so they are told apart by type.
    // Children of a floating topic are not counted here, which is why the Freeplane row expects 1
    // and not 2.
    for (JXMMShape* t : page->topMMShapes())
        if (t->type() == JXKind::FloatingTopic)
            ++floating;
    QFETCH(int, floatCount);
    QCOMPARE(floating, floatCount);
    QFETCH(int, boundaries);
    QCOMPARE(page->boundaries().size(), boundaries);
    QFETCH(int, relations);
    QCOMPARE(page->relationships().size(), relations);
    QVERIFY(doc->isModified());
    // the side each main topic was given, and where the layout puts it
    QFETCH(QList<int>, sides);
    // The layout has to run before any rect() is read below, because the placed sides are worked
    // out from the final rectangles.
    JXLayoutMindmap::reLayoutMindMap(page);
    JXMMShape* root = page->centerTopic(true);
    QList<int> given, placed;
    for (int k = 0; k < root->subShapeNum(); ++k) {
        JXMMShape* m = root->subShapeAt(k);
        given << m->mapSide();
        // A main topic counts as right only when its left edge is at or beyond the root's right
        // edge. Everything else gives -1, so a topic overlapping the root in a right-only map
        // makes the comparison fail.
        placed << (m->rect().left() >= root->rect().right() ? 1 : -1);
    }
    QCOMPARE(given, sides);
    QCOMPARE(placed, sides);
}

// Several rows look at the same topic, because a row can hold just one wanted and one unwanted
// note fragment. "Beta bold" is checked once for its note text without "alert" and once for the
// attribute table without "onclick", so script content must not reach the note.
void TestImporterFreeMind::topicContent_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("topic");
    QTest::addColumn<QString>("noteHas");      // text the note contains ("" = no note)
    QTest::addColumn<QString>("noteLacks");    // text the note must not contain
    QTest::addColumn<QString>("markList");
    QTest::addColumn<bool>("collapsed");
    QTest::newRow("folded, icons") << "freemind/plan.mm" << "Alpha" << "" << "" << "flag/green priority/1" << true;
    QTest::newRow("rich note, attributes") << "freemind/plan.mm" << "Beta bold" << "Note of beta" << "alert" << "" << false;
    QTest::newRow("attribute table") << "freemind/plan.mm" << "Beta bold" << "<td>cost</td><td>12</td>" << "onclick" << "" << false;
    QTest::newRow("old hook note") << "freemind/plan.mm" << QString::fromUtf8("Caf\u00e9\u00a0time \u263a") << "Old note" << "" << "symbol/check" << false;
    QTest::newRow("plain note") << "freemind/freeplane.mm" << "Right one" << "second line" << "" << "progress/5" << false;
    QTest::newRow("details into note") << "freemind/freeplane.mm" << "Right one" << "Some details" << "" << "progress/5" << false;
    QTest::newRow("no note") << "freemind/plan.mm" << "Alpha one" << "" << "" << "" << false;
}

// An empty noteHas is a check of its own: the topic must have no note at all. An empty noteLacks
// just skips the check. Marks are compared as one string of group/name pairs separated by spaces,
// so a missing, extra or reordered mark fails.
void TestImporterFreeMind::topicContent()
{
    QFETCH(QString, file);
    QFETCH(QString, topic);
    QFETCH(QString, noteHas);
    QFETCH(QString, noteLacks);
    auto doc = load(file);
    QVERIFY(doc);
    JXMMShape* t = topicByText(doc->firstPage(), topic);
    QVERIFY2(t, qPrintable(topic));
    if (noteHas.isEmpty())
        QVERIFY(!t->hasNote());
    else
        QVERIFY2(t->noteHtml().contains(noteHas), qPrintable(t->noteHtml()));
    if (!noteLacks.isEmpty())
        QVERIFY(!t->noteHtml().contains(noteLacks));
    QFETCH(QString, markList);
    QCOMPARE(marks(t), markList);
    QFETCH(bool, collapsed);
    QCOMPARE(t->isCollapsed(), collapsed);
}

// Checks single objects of the two fixtures in detail. Ids are read from the imported topics and
// never written as constants, since they are given out during the import. The hyperlink types
// asserted are 3 for a web address, 1 for a topic and 2 for a file.
void TestImporterFreeMind::linksAndRelations()
{
    auto doc = load("freemind/plan.mm");
    QVERIFY(doc);
    JXPage* page = doc->firstPage();
    JXMMShape* alpha = topicByText(page, "Alpha");
    QCOMPARE(alpha->hyperlinkSheet()->count(), 1);
    QCOMPARE(alpha->hyperlinkSheet()->getAt(0)->type, 3);
    QCOMPARE(alpha->hyperlinkSheet()->getAt(0)->address, QString("https://example.org/alpha"));

    // a node link becomes a topic link to the right topic of this page
    JXMMShape* two = topicByText(page, "Alpha two");
    JXMMShape* beta = topicByText(page, "Beta bold");
    JXHyperlink* h = two->hyperlinkSheet()->getAt(0);
    QCOMPARE(h->type, 1);
    // A topic link holds the page id and the topic id joined by a question mark, for example "1?5"
    // for topic 5 on page 1. It must name the ids of the imported document, not the node ID used
    // in the source file.
    QCOMPARE(h->subAddress, QString("%1?%2").arg(page->id()).arg(beta->id()));

    JXHyperlink* file = topicByText(page, "File link")->hyperlinkSheet()->getAt(0);
    QCOMPARE(file->type, 2);
    QCOMPARE(file->address, QString("docs/readme.txt"));

    // arrow link: Beta -> Alpha one, with its label
    JXRelatConnector* rel = page->relationships().first();
    QCOMPARE(rel->fromId, beta->id());
    QCOMPARE(rel->toId, topicByText(page, "Alpha one")->id());
    QCOMPARE(rel->text()->plainText(), QString("depends"));

    // the cloud spans Alpha
    QCOMPARE(page->boundaries().first()->topicIds, QVector<uint>{alpha->id()});
    // formats
    QCOMPARE(alpha->shapeFormat().fill.getSolidColor().qColor(), QColor("#ffcc00"));
    QCOMPARE(alpha->branchColor().qColor(), QColor("#ff0000"));
    QCOMPARE(page->centerTopic(true)->text()->textFormat().pointSize(), 20.0);

    // Freeplane: file URL, free node with its position and child
    auto fp = load("freemind/freeplane.mm");
    QVERIFY(fp);
    JXPage* p2 = fp->firstPage();
    // The link's file URL has to arrive as a plain local path, without its scheme.
    QCOMPARE(topicByText(p2, "Right two")->hyperlinkSheet()->getAt(0)->address, QString("/tmp/report.pdf"));
    JXMMShape* free = topicByText(p2, "Free node");
    QCOMPARE(free->type(), int(JXKind::FloatingTopic));
    QCOMPARE(tree(free), QString("Free node(Free child)"));
    QVERIFY(topicByText(p2, "Rich old")->text()->htmlText().contains("<i>old</i>"));
}

// The rows are raw bytes, because both the decoding and the clean-up before XML parsing are under
// test. XML itself predefines only five entities, so names such as nbsp and eacute must be
// resolved by the reader, while an unknown name stays in the text as written.
void TestImporterFreeMind::entitiesAndEncodings_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QString>("text");
    QTest::newRow("html entities") << QByteArray("<map><node TEXT=\"a&nbsp;b&eacute;&copy;\"/></map>")
                                   << QString::fromUtf8("a\u00a0b\u00e9\u00a9");
    QTest::newRow("unknown entity kept as text") << QByteArray("<map><node TEXT=\"x &zzq; y\"/></map>") << "x &zzq; y";
    QTest::newRow("hex reference") << QByteArray("<map><node TEXT=\"&#x41;&#66;\"/></map>") << "AB";
    QTest::newRow("forbidden reference dropped") << QByteArray("<map><node TEXT=\"a&#x1;b\"/></map>") << "ab";
    // The literal is split after \x02 because a hex escape takes in every hex digit that follows.
    // Written in one piece, the b would become part of the escape.
    QTest::newRow("control byte dropped") << QByteArray("<map><node TEXT=\"a\x02" "b\"/></map>") << "ab";
    // The byte E9 followed by a quote is not valid UTF-8, and no encoding is declared, so the
    // reader has to fall back to Latin-1, where E9 is é.
    QTest::newRow("latin-1 without declaration") << QByteArray("<map><node TEXT=\"caf\xe9\"/></map>")
                                                 << QString::fromUtf8("caf\u00e9");
    {
        // a character cut by the 32 KB pieces the encoding is checked in
        const QByteArray head = "<map><node TEXT=\"";
        // The head is 17 bytes, so the pad is 32768 - 17 - 1 = 32750 bytes and C3 lands at offset
        // 32767, the last byte of the first piece. A9 then opens the second piece. A check that
        // judged each piece alone would take the character for invalid UTF-8 and could read it as
        // two Latin-1 characters.
        const QByteArray pad(32 * 1024 - head.size() - 1, 'a');
        QTest::newRow("UTF-8 across a piece boundary") << head + pad + "\xc3\xa9\"/></map>"
                                                        << QString::fromLatin1(pad) + QString::fromUtf8("\u00e9");
    }
    QTest::newRow("declared latin-1") << QByteArray("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><map><node TEXT=\"\xfc\"/></map>")
                                      << QString::fromUtf8("\u00fc");
}

// Stops at the reader's result and builds no document, so a failure points to decoding or parsing
// rather than to the building of topics.
void TestImporterFreeMind::entitiesAndEncodings()
{
    QFETCH(QByteArray, data);
    ImpMap map;
    QString error;
    QVERIFY2(FreeMindReader::read(data, map, &error), qPrintable(error));
    QFETCH(QString, text);
    QCOMPARE(map.sheets.front()->root->text, text);
}

// The mark is written as group/name. An icon without a counterpart gives a pair of empty strings,
// which the test joins to a lone "/". Mappings may be approximate: black becomes gray, and 75%
// becomes step 7.
void TestImporterFreeMind::iconMapping_data()
{
    QTest::addColumn<QString>("icon");
    QTest::addColumn<QString>("mark");
    QTest::newRow("priority") << "full-7" << "priority/7";
    QTest::newRow("black flag") << "flag-black" << "flag/gray";
    QTest::newRow("progress") << "75%" << "progress/7";
    QTest::newRow("smiley") << "smily_bad" << "smiley/sad";
    QTest::newRow("no match") << "penguin" << "/";
}

void TestImporterFreeMind::iconMapping()
{
    QFETCH(QString, icon);
    const auto m = FreeMindReader::markForIcon(icon);
    QFETCH(QString, mark);
    QCOMPARE(m.first + "/" + m.second, mark);
}

void TestImporterFreeMind::textColourWithoutFill_data()
{
    QTest::addColumn<QByteArray>("node");    // attributes and children of the main topic's node
    QTest::addColumn<QByteArray>("rootHook"); // a hook on the main idea ("" = none)
    QTest::addColumn<QString>("fill");       // own fill of the main topic ("" = the theme's)
    QTest::newRow("text colour, no fill: the source's white")
        << QByteArray("COLOR=\"#990000\"") << QByteArray() << "#ffffff";
    QTest::newRow("text colour and fill") << QByteArray("COLOR=\"#990000\" BACKGROUND_COLOR=\"#ccffcc\"")
                                          << QByteArray() << "#ccffcc";
    QTest::newRow("no colours: the theme's") << QByteArray() << QByteArray() << "";
    QTest::newRow("fill only") << QByteArray("BACKGROUND_COLOR=\"#ffcc00\"") << QByteArray() << "#ffcc00";
    QTest::newRow("dark Freeplane canvas") << QByteArray("COLOR=\"#ffff66\"")
                                           << QByteArray("<hook NAME=\"MapStyle\" background=\"#202020\"/>")
                                           << "#202020";
    // Here only the fill falls back to the theme. The row still has a COLOR attribute, so the test
    // also requires the topic's text to stay white.
    QTest::newRow("white text would vanish on white: the theme's") << QByteArray("COLOR=\"#ffffff\"") << QByteArray()
                                                                   << "";
}

// A topic the source draws in a text colour without a fill keeps that look:
// its fill is what the source draws it on, never the theme's fill under a
// text colour chosen for another background.
void TestImporterFreeMind::textColourWithoutFill()
{
    QFETCH(QByteArray, node);
    QFETCH(QByteArray, rootHook);
    QFETCH(QString, fill);
    // The row's node value lands inside the start tag of Main, and the hook becomes a child of
    // Root placed before Main. Sub always has a text colour and no fill of its own, so each row
    // also tests that case one level deeper.
    const QByteArray data = "<map version=\"1.0.1\"><node TEXT=\"Root\">" + rootHook + "<node TEXT=\"Main\" " + node
        + "><node TEXT=\"Sub\" COLOR=\"#00b439\"/></node></node></map>";
    ImpMap map;
    QString error;
    QVERIFY2(FreeMindReader::read(data, map, &error), qPrintable(error));
    JXDocument doc(false);
    doc.createPage(-1);
    doc.setActivePage(0);
    QVERIFY(ImportBuilder::fill(&doc, map) > 0);
    JXMMShape* main = topicByText(doc.firstPage(), "Main");
    QVERIFY(main);
    const TopicStyle st = ThemeStyle::topicStyle(main);
    if (fill.isEmpty()) {
        // The custom bit is tested as well as the colour, because it separates a fill set on the
        // topic from one the theme supplies. A colour comparison alone could pass by chance when
        // both are the same.
        QVERIFY(!(main->customFormatBits() & JXShape::CustomFill));
    } else {
        QVERIFY(main->customFormatBits() & JXShape::CustomFill);
        QCOMPARE(st.fill.getSolidColor().qColor(), QColor(fill));
    }
    // COLOR must stand at the start or after white space, so the end of BACKGROUND_COLOR does not
    // match, and the fill-only row leaves the text colour unchecked. Only lower-case hex digits
    // match, so a row with capitals would skip the check without a failure.
    const QRegularExpression colour("(?:^|\\s)COLOR=\"(#[0-9a-f]{6})\"");
    const auto m = colour.match(QString::fromLatin1(node));
    if (m.hasMatch())
        QCOMPARE(st.textColor, QColor(m.captured(1)));
    // the sub-topic's green reads on the white it had in the source
    const TopicStyle sub = ThemeStyle::topicStyle(topicByText(doc.firstPage(), "Sub"));
    QCOMPARE(sub.textColor, QColor("#00b439"));
    // Sub gets the canvas colour and not its parent's fill: under a Main filled with #ccffcc it is
    // still white. The dark value is fixed here, so a new row with another canvas colour needs
    // this line changed too.
    QCOMPARE(sub.fill.getSolidColor().qColor(), rootHook.isEmpty() ? QColor(Qt::white) : QColor("#202020"));
}

// Nodes without an ID of their own still carry their cloud and arrow links;
// two such nodes stay apart.
void TestImporterFreeMind::referencesFromNodesWithoutIds()
{
    const QByteArray data = "<map version=\"1.0.1\"><node TEXT=\"Root\">"
                            "<node TEXT=\"First\"><cloud/><arrowlink DESTINATION=\"ID_t\" MIDDLE_LABEL=\"one\"/></node>"
                            "<node TEXT=\"Plain\"/>"
                            "<node TEXT=\"Second\"><cloud/><arrowlink DESTINATION=\"ID_t\" MIDDLE_LABEL=\"two\"/></node>"
                            "<node ID=\"ID_t\" TEXT=\"Target\"/></node></map>";
    ImpMap map;
    QString error;
    QVERIFY2(FreeMindReader::read(data, map, &error), qPrintable(error));
    JXDocument doc(false);
    doc.createPage(-1);
    doc.setActivePage(0);
    // The return value counts the topics created: Root, First, Plain, Second and Target.
    QCOMPARE(ImportBuilder::fill(&doc, map), 5);
    JXPage* page = doc.firstPage();
    JXMMShape* first = topicByText(page, "First");
    JXMMShape* second = topicByText(page, "Second");
    JXMMShape* target = topicByText(page, "Target");
    QVERIFY(first && second && target);
    QCOMPARE(page->boundaries().size(), 2);
    QCOMPARE(page->boundaries().at(0)->topicIds, QVector<uint>{first->id()});
    QCOMPARE(page->boundaries().at(1)->topicIds, QVector<uint>{second->id()});
    const auto rels = page->relationships();
    // Relationships and boundaries are expected in document order, so index 0 belongs to First and
    // index 1 to Second. The labels show that each arrow kept its own text.
    QCOMPARE(rels.size(), 2);
    QCOMPARE(rels.at(0)->fromId, first->id());
    QCOMPARE(rels.at(0)->text()->plainText(), QString("one"));
    QCOMPARE(rels.at(1)->fromId, second->id());
    QCOMPARE(rels.at(1)->text()->plainText(), QString("two"));
    for (const JXRelatConnector* r : rels)
        QCOMPARE(r->toId, target->id());
}

// Rows with an empty reason are refused by the XML parser itself. The others are well-formed XML
// that the reader turns down for its content.
void TestImporterFreeMind::refusalReasons_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QString>("reason");   // "" = the XML parser's own reason
    QByteArray deep = "<map><node TEXT=\"top\">";
    for (int i = 0; i < 300; ++i)
        deep += "<node TEXT=\"d\">";
    // This input has two defects: it nests past the level limit, and its nodes are never closed.
    // The parser's reason must win, so the reader may not report the depth before the whole text
    // has proved to be well formed.
    QTest::newRow("too deep, damaged further on") << deep + "</map>" << QString();
    QTest::newRow("damaged after the main topic") << QByteArray("<map><node TEXT=\"a\"/><x></map>") << QString();
    QTest::newRow("two roots") << QByteArray("<map><node TEXT=\"a\"/></map><map/>") << QString();
    QTest::newRow("document type") << QByteArray("<!DOCTYPE map><map><node TEXT=\"a\"/></map>") << QString();
    QTest::newRow("no XML") << QByteArray("   ") << QString();
    QTest::newRow("damaged inside rich text")
        << QByteArray("<map><node TEXT=\"a\"><richcontent TYPE=\"NODE\"><html></richcontent></node></map>") << QString();
    QTest::newRow("not a map") << QByteArray("<root><node TEXT=\"a\"/></root>")
                               << QStringLiteral("The file is not a FreeMind map.");
    // The node exists but sits inside another element. Only a node directly under the map element
    // counts as the main topic.
    QTest::newRow("no main topic") << QByteArray("<map><other><node TEXT=\"a\"/></other></map>")
                                   << QStringLiteral("The map has no main topic.");
    QByteArray tooDeep = "<map><node TEXT=\"top\">";
    for (int i = 0; i < 300; ++i)
        tooDeep += "<node TEXT=\"d\">";
    // The loop runs 301 times to close the 300 nested nodes and the top one. The XML is therefore
    // well formed, and depth is the only ground for refusal.
    for (int i = 0; i <= 300; ++i)
        tooDeep += "</node>";
    QTest::newRow("too many levels") << tooDeep + "</map>" << QStringLiteral("The map nests topics deeper than 256 levels.");
}

// A refused file gives the parser's reason when the XML itself is refused
// anywhere in it, else what the map lacks.
void TestImporterFreeMind::refusalReasons()
{
    QFETCH(QByteArray, data);
    QFETCH(QString, reason);
    // An empty reason is filled in by parsing the same bytes directly, so the test does not depend
    // on the parser's wording. In the other case the parse must succeed, which proves that the
    // expected message comes from the reader's own checks.
    if (reason.isEmpty()) {
        QVERIFY(!SafeXml::parse(data, &reason));
        QVERIFY(!reason.isEmpty());
    } else {
        QString none;
        QVERIFY2(SafeXml::parse(data, &none), qPrintable(none));
    }
    ImpMap map;
    QString error;
    QVERIFY(!FreeMindReader::read(data, map, &error));
    QCOMPARE(error, reason);
}

// Supplies main(), which runs all the slots. The moc file is included after it because the
// Q_OBJECT class is defined in a source file and its generated code needs the full definition.
QTEST_MAIN(TestImporterFreeMind)
#include "test_importer_freemind.moc"
