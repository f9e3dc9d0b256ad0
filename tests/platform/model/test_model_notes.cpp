// Pictures inside notes: registered pictures travel as document resources
// and come back into the new page's picture folder; other local files named
// by a note are neither packed nor read.
#include "JXArchive.h"
#include "JXDocXml.h"
#include "JXDocument.h"
#include "JXDocumentIO.h"
#include "JXHtmlSdk.h"
#include "JXMMShape.h"
#include "JXPage.h"
#include "JXText.h"
#include "TestConfigDir.h"
#include "TestPictures.h"

#include <QBuffer>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

namespace {

// An empty result means that the file could not be opened. QFile creates no folders, so the target
// folder has to exist.
QString writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return QString();
    f.write(bytes);
    return path;
}

// Sees only sources in double quotes. An emptied src=\"\" gives a list with one empty string,
// which is not the same as no picture at all.
QStringList sources(const QString& html)
{
    QStringList out;
    auto it = QRegularExpression(QStringLiteral("src=\"([^\"]*)\"")).globalMatch(html);
    while (it.hasNext())
        out << it.next().captured(1);
    return out;
}

// One page with a main idea and a single sub-topic that carries the note. After loading, the tests
// find that topic as subShapeAt(0) of the centre topic. doc owns the document; page and topic are
// plain pointers that must not be used after it is gone.
struct NoteDoc
{
    std::unique_ptr<JXDocument> doc{new JXDocument(true)};
    JXPage* page = nullptr;
    JXMMShape* topic = nullptr;
    NoteDoc()
    {
        page = doc->createPage(-1);
        doc->setActivePage(0);
        auto* root = new JXMMShape(JXKind::MainIdea);
        page->addShape(root, true);
        topic = root->addSubTopic(nullptr, false, false);
        topic->text()->setPlainText(QStringLiteral("with picture"));
    }
};

} // namespace

class TestModelNotes : public QObject
{
    Q_OBJECT
private slots:
    // The registry is static and outlives a test, so a file registered by one test would still
    // count in the next.
    void init() { JXHtmlSdk::forgetAll(); }
    void cleanupTestCase() { JXHtmlSdk::forgetAll(); }
    void registeredPictureRoundTrip();
    void unregisteredAndForeignPictures_data();
    void unregisteredAndForeignPictures();
    void htmlSurvivesSectionEnd();
    void missingPictureIsRepaired();
    void pictureTravelsWithCopiedTopic();
};

void TestModelNotes::registeredPictureRoundTrip()
{
    TestConfigDir config;
    NoteDoc d;
    const QByteArray bytes = pngBytes(QSize(4, 3), Qt::blue);
    const QString file = writeFile(d.page->pictureFolder() + QStringLiteral("/n1.png"), bytes);
    QVERIFY(!file.isEmpty());
    QVERIFY(JXHtmlSdk::createFileHandle(file, true));
    QVERIFY(!JXHtmlSdk::s_tempHandles.isEmpty());
    d.topic->setNoteHtml(QStringLiteral("<p>see <img src=\"%1\" width=\"4\"/> here</p>").arg(file));

    QByteArray archive;
    QVERIFY(JXDocumentIO::saveBytes(d.doc.get(), archive, false, nullptr));
    JXArchive::ZipReader zr(archive);
    QVERIFY(zr.ok() && zr.validate(nullptr));
    // The entry is made of the page id and the bare file name, which keeps pictures of the same
    // name on different pages apart.
    const QString entry = QStringLiteral("resources/notes/%1/n1.png").arg(d.page->id());
    bool found = false;
    QCOMPARE(zr.read(entry, &found), bytes);
    QVERIFY(found);
    const QString content = QString::fromUtf8(zr.read(QStringLiteral("content.xml"), &found));
    // The saved text must name the entry and not the local path, which would mean nothing on
    // another computer.
    QVERIFY(content.contains(QStringLiteral("src=\"%1\"").arg(entry)));
    QVERIFY(!content.contains(file));
    // the document itself still shows its own file
    QCOMPARE(sources(d.topic->noteHtml()), QStringList{file});

    std::unique_ptr<JXDocument> back(new JXDocument(true));
    QCOMPARE(JXDocumentIO::loadBytes(back.get(), archive, QString(), nullptr), 0);
    JXPage* page = back->firstPage();
    JXMMShape* topic = page->centerTopic(true)->subShapeAt(0);
    const QStringList src = sources(topic->noteHtml());
    QCOMPARE(src.size(), 1);
    QVERIFY2(src.first().startsWith(page->pictureFolder() + QLatin1Char('/')), qPrintable(src.first()));
    QFile f(src.first());
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), bytes);
    // The unpacked file has to be registered in its turn, or the second save below would leave it
    // out.
    QVERIFY(JXHtmlSdk::isRegistered(src.first()));
    // Only the source is rewritten; the other attributes of the tag must come through.
    QVERIFY(topic->noteHtml().contains(QStringLiteral("width=\"4\"")));
    // saved again: the same entry and content
    QByteArray again;
    QVERIFY(JXDocumentIO::saveBytes(back.get(), again, false, nullptr));
    JXArchive::ZipReader zr2(again);
    QVERIFY(zr2.ok() && zr2.validate(nullptr));
    // The file name is n1.png again: unpacking and packing add nothing to it.
    QCOMPARE(zr2.read(QStringLiteral("resources/notes/%1/n1.png").arg(page->id()), &found), bytes);
    QVERIFY(found);
}

void TestModelNotes::unregisteredAndForeignPictures_data()
{
    QTest::addColumn<QString>("src");
    // False means that loading empties the source of the picture.
    QTest::addColumn<bool>("keptOnLoad");
    QTest::newRow("web picture") << "https://example.com/a.png" << true;
    QTest::newRow("embedded") << "data:image/png;base64,AAAA" << true;
    QTest::newRow("absolute local file") << "/etc/hostname" << false;
    QTest::newRow("file url") << "file:///etc/passwd" << false;
    QTest::newRow("relative path") << "../../secret.png" << false;
    // A marker and not a source: the test swaps it for a tag whose src has no quotes, which a
    // search for quoted sources alone would miss.
    QTest::newRow("unquoted local file") << "unquoted" << false;
}

// Saving succeeds whatever the note names. The local files must not turn up in the archive, and on
// loading their sources are emptied while the text around them stays.
void TestModelNotes::unregisteredAndForeignPictures()
{
    QFETCH(QString, src);
    QFETCH(bool, keptOnLoad);
    TestConfigDir config;
    NoteDoc d;
    if (src == QLatin1String("unquoted"))
        d.topic->setNoteHtml(QStringLiteral("<p>x<img width=3 src=/etc/hostname>y</p>"));
    else
        d.topic->setNoteHtml(QStringLiteral("<p>x<img src=\"%1\"/>y</p>").arg(src));
    QByteArray archive;
    QVERIFY(JXDocumentIO::saveBytes(d.doc.get(), archive, false, nullptr));
    JXArchive::ZipReader zr(archive);
    QVERIFY(zr.ok() && zr.validate(nullptr));
    // These are the entries the two system files would get if they were packed: the page id, then
    // the last part of the path.
    QVERIFY(!zr.has(QStringLiteral("resources/notes/%1/hostname").arg(d.page->id())));
    QVERIFY(!zr.has(QStringLiteral("resources/notes/%1/passwd").arg(d.page->id())));

    std::unique_ptr<JXDocument> back(new JXDocument(true));
    QCOMPARE(JXDocumentIO::loadBytes(back.get(), archive, QString(), nullptr), 0);
    JXMMShape* topic = back->firstPage()->centerTopic(true)->subShapeAt(0);
    // A rejected picture keeps its tag with an empty src, hence one empty string and not an empty
    // list. In the unquoted row this also shows that the tag comes back with quotes, since
    // sources() finds no others.
    QCOMPARE(sources(topic->noteHtml()), keptOnLoad ? QStringList{src} : QStringList{QString()});
    QVERIFY(topic->noteHtml().contains(QLatin1String("x")) && topic->noteHtml().contains(QLatin1String("y")));
}

void TestModelNotes::htmlSurvivesSectionEnd()
{
    TestConfigDir config;
    NoteDoc d;
    // Holds the mark that ends a CDATA section raw in an attribute and escaped in the text, then
    // an opening that is not closed. Put into a section as it stands, the raw one would end it
    // early and cut the text.
    const QString html = QStringLiteral("<p title=\"a]]>b\">x &amp; ]]&gt; y</p><![CDATA[");
    d.topic->setNoteHtml(html);
    // The topic's own rich text is saved as well as the note, so both are checked with the same
    // string.
    d.topic->text()->setHtmlText(html);
    QByteArray archive;
    QVERIFY(JXDocumentIO::saveBytes(d.doc.get(), archive, false, nullptr));
    std::unique_ptr<JXDocument> back(new JXDocument(true));
    QCOMPARE(JXDocumentIO::loadBytes(back.get(), archive, QString(), nullptr), 0);
    JXMMShape* topic = back->firstPage()->centerTopic(true)->subShapeAt(0);
    QCOMPARE(topic->noteHtml(), html);
    QCOMPARE(topic->text()->htmlText(), html);
}

void TestModelNotes::missingPictureIsRepaired()
{
    TestConfigDir config;
    NoteDoc d;
    const QString file = writeFile(d.page->pictureFolder() + QStringLiteral("/gone.png"), pngBytes(QSize(4, 3), Qt::red));
    QVERIFY(JXHtmlSdk::createFileHandle(file, false));
    d.topic->setNoteHtml(QStringLiteral("<img src=\"%1\"/>").arg(file));
    JXResourceSet res;
    const QByteArray xml = JXDocXml::writeDocument(d.doc.get(), res);
    // The writer did collect the picture, so the loss below comes from reading alone.
    QCOMPARE(res.files.size(), 1);
    // read without the resource: the note loses the picture, the result says repaired
    std::unique_ptr<JXDocument> back(new JXDocument(true));
    // Takes the place of the archive: asked for a resource, it reports through found that there is
    // none. The reader must go on and return 1, not fail.
    const int r = JXDocXml::readDocument(back.get(), xml, [](const QString&, bool* found) {
        *found = false;
        return QByteArray();
    }, {}, nullptr);
    QCOMPARE(r, 1);
    QCOMPARE(sources(back->firstPage()->centerTopic(true)->subShapeAt(0)->noteHtml()), QStringList{QString()});
}

void TestModelNotes::pictureTravelsWithCopiedTopic()
{
    TestConfigDir config;
    NoteDoc a, b;
    const QByteArray bytes = pngBytes(QSize(4, 3), Qt::green);
    const QString file = writeFile(a.page->pictureFolder() + QStringLiteral("/copy.png"), bytes);
    QVERIFY(JXHtmlSdk::createFileHandle(file, false));
    a.topic->setNoteHtml(QStringLiteral("<img src=\"%1\"/>").arg(file));
    // The text carries the picture itself in a resource element, so pasting needs no archive.
    const QString xml = JXDocXml::itemToString(a.topic);
    QVERIFY(xml.contains(QLatin1String("<resource")));
    JXItem* pasted = JXDocXml::itemFromString(b.page, xml, 0);
    QVERIFY(pasted && pasted->objToMMShape());
    const QStringList src = sources(pasted->objToMMShape()->noteHtml());
    QCOMPARE(src.size(), 1);
    QVERIFY(src.first().startsWith(b.page->pictureFolder() + QLatin1Char('/')));
    // The pasted note must have its own copy in the folder of b and not point at the file of
    // document a.
    QVERIFY(src.first() != file);
    QFile f(src.first());
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), bytes);
}

QTEST_MAIN(TestModelNotes)
#include "test_model_notes.moc"
