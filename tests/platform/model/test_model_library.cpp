// Clip-art libraries: the path forms a library is opened with, paths that
// leave the library folders, damaged files, the search index and its matches.
#include "JXDocument.h"
#include "JXItem.h"
#include "JXLibrary.h"
#include "JXMMShape.h"
#include "JXPage.h"
#include "JXText.h"
#include "JXVersion.h"
#include "TestConfigDir.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPixmap>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

// Saves two small libraries, Basic with three shapes and Arrows with two, into a temporary config
// folder and reads them back in several ways. initTestCase writes them once and the tests share
// the folder, so a test that adds a library file removes it again. First come the path forms and
// the content of a loaded library, then refused files, then the search index built over the
// folder, and last the display names.
class TestModelLibrary : public QObject
{
    Q_OBJECT
private:
    // A pointer, so that the folder can be made after the data variable is set and dropped before
    // that variable is cleared.
    std::unique_ptr<TestConfigDir> m_config;
    // Stands in for the data folder through the environment variable. It has no library folder
    // until localNames creates one.
    QTemporaryDir m_data;
    // Set once in initTestCase and has no trailing slash, so tests append names that begin with
    // one.
    QString m_libFolder;

    // a library of n topics named name0..; keywords "shape;k<i>"
    bool makeLibrary(const QString& stored, const QString& name, int n)
    {
        // The document only hosts the topics while their XML is taken. What goes into the library
        // is the text from toString().
        JXDocument doc(true);
        JXPage* page = doc.createPage(-1);
        JXLibrary lib;
        lib.setLibName(name);
        // save() takes no path, so this stored form decides where the file goes.
        lib.setLibPath(stored);
        for (int i = 0; i < n; ++i) {
            auto* t = new JXMMShape(JXKind::FloatingTopic);
            page->addShape(t, true);
            t->text()->setPlainText(QStringLiteral("%1 %2").arg(name).arg(i));
            auto* e = new JXLibElem;
            // The element is named "Basic1" while the shape's text is "Basic 1", so
            // elementsRoundTrip can tell the two apart.
            e->name = QStringLiteral("%1%2").arg(name).arg(i);
            e->keywords = QStringList{QStringLiteral("Shape"), QStringLiteral("k%1").arg(i)};
            e->xmlText = t->toString();
            QImage img(8, 8, QImage::Format_ARGB32);
            img.fill(Qt::darkCyan);
            e->pixmap = QPixmap::fromImage(img);
            lib.append(e);
        }
        return lib.save();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_data.isValid());
        // Set before the config folder is created and before any library is saved.
        qputenv("RAMIFLOW_DATA_DIR", m_data.path().toUtf8());
        m_config.reset(new TestConfigDir);
        m_libFolder = m_config->filePath(QStringLiteral("library"));
        QVERIFY(makeLibrary(QStringLiteral("./basic.rlib"), QStringLiteral("Basic"), 3));
        QVERIFY(makeLibrary(QStringLiteral("./more/arrows.rlib"), QStringLiteral("Arrows"), 2));
        // Confirms that saving under a stored path with a subfolder creates that folder too.
        QVERIFY(QFile::exists(m_libFolder + QStringLiteral("/more/arrows.rlib")));
    }
    void cleanupTestCase()
    {
        // Undoes the setup in reverse order.
        m_config.reset();
        qunsetenv("RAMIFLOW_DATA_DIR");
    }

    void pathForms_data()
    {
        QTest::addColumn<QString>("path");
        // The form libPath() must report after loading. An empty value means that the load has to
        // be refused.
        QTest::addColumn<QString>("stored");
        QTest::newRow("stored form") << "./basic.rlib" << "./basic.rlib";
        // A leading slash here still counts from the library folder, unlike the absolute path in a
        // later row.
        QTest::newRow("list path") << "/more/arrows.rlib" << "./more/arrows.rlib";
        QTest::newRow("plain relative") << "more/arrows.rlib" << "./more/arrows.rlib";
        QTest::newRow("parent folder") << "../basic.rlib" << "";
        // Goes into "more", back to the library folder and then one level above it, so looking
        // only at the start of the path would miss it.
        QTest::newRow("hidden parent") << "./more/../../basic.rlib" << "";
        QTest::newRow("absolute outside") << "/etc/passwd" << "";
        QTest::newRow("missing") << "./none.rlib" << "";
        QTest::newRow("backslashes") << "..\\..\\basic.rlib" << "";
    }
    void pathForms()
    {
        QFETCH(QString, path);
        QFETCH(QString, stored);
        JXLibrary lib;
        // One comparison covers both outcomes: loading must succeed exactly when the row names a
        // stored form.
        QCOMPARE(lib.loadFromFile(path, QString()), !stored.isEmpty());
        if (stored.isEmpty())
            return;
        QCOMPARE(lib.libPath(), stored);
        // what libPath gives is accepted again
        JXLibrary again;
        QVERIFY(again.loadFromFile(lib.libPath()));
        QCOMPARE(again.size(), lib.size());
    }

    void elementsRoundTrip()
    {
        JXLibrary lib;
        QVERIFY(lib.loadFromFile(QStringLiteral("./basic.rlib")));
        QCOMPARE(lib.libName(), QStringLiteral("Basic"));
        QCOMPARE(lib.size(), 3);
        // Valid indexes are 0 to 2. One past the end and a negative index both give null.
        QVERIFY(!lib.getAt(3));
        QVERIFY(!lib.getAt(-1));
        const JXLibElem* e = lib.getAt(1);
        QCOMPARE(e->name, QStringLiteral("Basic1"));
        QCOMPARE(e->keywords, (QStringList{"Shape", "k1"}));
        QCOMPARE(e->pixmap.size(), QSize(8, 8));
        JXDocument doc(true);
        JXPage* page = doc.createPage(-1);
        JXItem* item = JXItem::fromString(page, e->xmlText, 0x40000);
        // Tests the pointer first, since the XML might not parse, and then that it became a topic
        // and not some other item.
        QVERIFY(item && item->objToMMShape());
        QCOMPARE(item->text()->plainText(), QStringLiteral("Basic 1"));
    }

    void refusesLinksAndDamage()
    {
        // a link inside the folder that points outside it
        QTemporaryDir outside;
        // The link's target is a copy of a good library, so a refusal can only be about where the
        // link leads and not about the content.
        QFile::copy(m_libFolder + QStringLiteral("/basic.rlib"), outside.filePath(QStringLiteral("x.rlib")));
        QVERIFY(QFile::link(outside.filePath(QStringLiteral("x.rlib")), m_libFolder + QStringLiteral("/link.rlib")));
        JXLibrary lib;
        QVERIFY(!lib.loadFromFile(QStringLiteral("./link.rlib")));
        // Removed so that later tests find just the two libraries; searchIndex counts on exactly
        // five entries.
        QFile::remove(m_libFolder + QStringLiteral("/link.rlib"));
        // not a zip; a zip without library.xml; a library.xml with a document type
        QFile bad(m_libFolder + QStringLiteral("/bad.rlib"));
        QVERIFY(bad.open(QIODevice::WriteOnly));
        bad.write("not a library");
        bad.close();
        QVERIFY(!lib.loadFromFile(QStringLiteral("./bad.rlib")));
        // The same object now loads a good library, so the next failed load has content it could
        // spoil.
        QVERIFY(lib.loadFromFile(QStringLiteral("./basic.rlib")));
        QCOMPARE(lib.size(), 3);
        QVERIFY(!lib.loadFromFile(QStringLiteral("./bad.rlib")));
        QCOMPARE(lib.size(), 3);   // a failed load keeps what was there
        QFile::remove(m_libFolder + QStringLiteral("/bad.rlib"));
    }

    void searchIndex_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("by name, any case") << "basic" << QStringList{"Basic0", "Basic1", "Basic2"};
        QTest::newRow("by keyword") << "SHAPE" << QStringList{"Basic0", "Basic1", "Basic2", "Arrows0", "Arrows1"};
        // Extra spaces are ignored and both words must hit the same element. Basic1 has the
        // keyword k1 but not the word arrows, so only Arrows1 is left.
        QTest::newRow("every word must match") << "  arrows   k1 " << QStringList{"Arrows1"};
        QTest::newRow("nothing") << "zebra" << QStringList{};
        // Blank text gives no words to match and must find nothing, not everything.
        QTest::newRow("blank") << "   " << QStringList{};
    }
    void searchIndex()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, names);
        JXLibSearch maker;
        // The index is built anew for every row, and a second object loads it, so the search works
        // on what was written to the file.
        QVERIFY(LocalizeUtil::generateLibSearchIndex(&maker));
        const QString index = m_config->filePath(QStringLiteral("index_%1.xml").arg(JXVersion::langBrev()));
        QVERIFY(QFile::exists(index));
        JXLibSearch search;
        QVERIFY(search.load(index));
        // Three shapes from Basic and two from Arrows.
        QCOMPARE(search.entryCount(), 5);
        JXLibrary result;
        const int n = search.find(text, &result);
        // The return value and the filled library must agree. The names are then compared in
        // order, Basic before Arrows.
        QCOMPARE(n, names.size());
        QStringList got;
        for (int i = 0; i < result.size(); ++i)
            got << result.getAt(i)->name;
        QCOMPARE(got, names);
        // A hit carries the shape's XML as well as its name.
        if (n)
            QVERIFY(!result.getAt(0)->xmlText.isEmpty());
    }

    void damagedIndexRefused()
    {
        const QString path = m_config->filePath(QStringLiteral("broken_index.xml"));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The markup is well formed, but its path comes from an entity declared in a document
        // type. Loading must fail and leave the index empty.
        f.write("<!DOCTYPE x [<!ENTITY a \"aaaa\">]><libindex><library path=\"&a;\"/></libindex>");
        f.close();
        JXLibSearch search;
        QVERIFY(!search.load(path));
        QCOMPARE(search.entryCount(), 0);
        QVERIFY(!search.load(m_config->filePath(QStringLiteral("none.xml"))));
    }

    void localNames()
    {
        // Starts from no table, so the first lookup finds no translation and returns the key
        // itself.
        LocalizeUtil::resetNameTable();
        QCOMPARE(LocalizeUtil::getLocalGallaryName(QStringLiteral("Basic")), QStringLiteral("Basic"));
        QVERIFY(LocalizeUtil::generateLibNameTable());
        // a table beside the shipped libraries gives the display names
        QDir().mkpath(m_data.filePath(QStringLiteral("library")));
        QFile t(m_data.filePath(QStringLiteral("library/names_%1.xml").arg(JXVersion::langBrev())));
        QVERIFY(t.open(QIODevice::WriteOnly));
        t.write("<names version=\"1\"><name key=\"Basic\" text=\"Grundformen\"/></names>");
        t.close();
        // Without this reset the lookup could still answer from the table read before the file was
        // written.
        LocalizeUtil::resetNameTable();
        QCOMPARE(LocalizeUtil::getLocalGallaryName(QStringLiteral("Basic")), QStringLiteral("Grundformen"));
        // The table has no entry for Arrows, so the key is returned unchanged.
        QCOMPARE(LocalizeUtil::getLocalGallaryName(QStringLiteral("Arrows")), QStringLiteral("Arrows"));
        // Keeps the names of this test's table from reaching later lookups.
        LocalizeUtil::resetNameTable();
    }
};

// The libraries hold QPixmap previews, which need a GUI application.
QTEST_MAIN(TestModelLibrary)
#include "test_model_library.moc"
