/*
 * Exercises JXGallery against a throwaway folder: the nine templates with their order, layouts and
 * theme ids, the current choice, the overrides read from the data folder, and the list of sample
 * maps. Before a test runs, init() points two environment variables at a new temporary folder and
 * then resets JXFilePathManager, so a gallery finds there just what the test has written. The
 * tests put files under the data path first, then call loadTemplates() or loadSamples(), and then
 * read the result back by index.
 */
#include <QtTest>

#include "JXFilePathManager.h"
#include "JXGallery.h"

class TestModelTemplates : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir* m_dir = nullptr;

    // Has to name the same "data" folder that init() puts in RAMIFLOW_DATA_DIR, or the gallery
    // would not see the files written here.
    QString dataPath(const QString& name) const { return m_dir->filePath("data/" + name); }

    void writeFile(const QString& path, const QByteArray& bytes)
    {
        // QFile::open() does not create missing folders, and the temporary folder starts without
        // "templates" or "samples".
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }

private slots:
    // Qt Test calls this before every test function and every data row, so each of the nine
    // template rows gets a folder of its own.
    void init()
    {
        m_dir = new QTemporaryDir;
        qputenv("RAMIFLOW_CONFIG_DIR", m_dir->filePath("config").toUtf8());
        qputenv("RAMIFLOW_DATA_DIR", m_dir->filePath("data").toUtf8());
        // Comes after both variables are set; a reset before them could still lead to the previous
        // test's folder.
        JXFilePathManager::reset();
    }

    void cleanup()
    {
        // Destroying the QTemporaryDir also removes the folder and its files from disk.
        delete m_dir;
        m_dir = nullptr;
    }

    void nineTemplatesInOrder_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("layout");
        QTest::newRow("0") << 0 << "Radial Map" << 8;
        QTest::newRow("1") << 1 << "Right Map" << 6;
        QTest::newRow("2") << 2 << "Tree Map" << 3;
        QTest::newRow("3") << 3 << "Tree Map Right" << 5;
        QTest::newRow("4") << 4 << "Org-Chart Map" << 2;
        QTest::newRow("5") << 5 << "Fish Bone Right" << 23;
        QTest::newRow("6") << 6 << "Horizontal Timeline" << 17;
        QTest::newRow("7") << 7 << "Winding Timeline" << 18;
        QTest::newRow("8") << 8 << "Vertical Timeline" << 19;
    }

    void nineTemplatesInOrder()
    {
        QFETCH(int, index);
        QFETCH(QString, name);
        QFETCH(int, layout);
        JXGallery g;
        g.loadTemplates();
        QCOMPARE(g.count(), 9);
        const JXTemplate* t = g.templateAt(index);
        QVERIFY(t);
        QCOMPARE(t->name(), name);
        QCOMPARE(t->title(), name);
        QCOMPARE(t->layout(), layout);
        // the New page applies the layout only when both ids are set
        QVERIFY(t->themeId() != 0 && t->darkThemeId() != 0);
        QCOMPARE(t->themeForSkin(2), t->darkThemeId());
        QCOMPARE(t->themeForSkin(0), t->themeId());
        // No picture was written for this test, so a template has to have a thumbnail without one.
        QVERIFY(!t->thumbnail().isNull());
    }

    void currentTemplate()
    {
        JXGallery g;
        g.loadTemplates();
        QCOMPARE(g.currentTemplate(), g.templateAt(0));
        g.setCurrentIndex(4);
        QCOMPARE(g.currentTemplate()->name(), QStringLiteral("Org-Chart Map"));
        g.setCurrentIndex(9); // the Outliner entry: no template
        QVERIFY(!g.currentTemplate());
        // With nine templates the valid indexes are 0 to 8; -1 and 9 are the nearest ones outside.
        QVERIFY(!g.templateAt(-1));
        QVERIFY(!g.templateAt(9));
    }

    void shippedThemesAndPictures()
    {
        // Entries are matched by name, not position: Tree Map comes first in the file but stays at
        // index 2.
        writeFile(dataPath("templates/templates.xml"),
                  "<templates><template name=\"Tree Map\" theme=\"44\" darkTheme=\"50\"/>"
                  "<template name=\"Right Map\" theme=\"x\" darkTheme=\"1\"/></templates>");
        QImage pic(300, 200, QImage::Format_RGB32);
        pic.fill(Qt::darkGreen);
        QVERIFY(pic.save(dataPath("templates/Radial Map.png")));
        JXGallery g;
        g.loadTemplates();
        QCOMPARE(g.templateAt(2)->themeId(), 44u);
        QCOMPARE(g.templateAt(2)->darkThemeId(), 50u);
        QCOMPARE(g.templateAt(1)->themeId(), 41u); // unparsable entry ignored
        QCOMPARE(g.templateAt(0)->thumbnail().size(), QSize(300, 200));
        QCOMPARE(g.templateAt(0)->thumbnail().toImage().pixelColor(10, 10), QColor(Qt::darkGreen));

        // The XML breaks off inside a tag. Loading again into the same gallery must give nine
        // templates, not eighteen, and Tree Map goes back from 44 to 40, so nothing of the earlier
        // override remains.
        writeFile(dataPath("templates/templates.xml"), "<templates><template");
        g.loadTemplates();
        QCOMPARE(g.count(), 9);
        QCOMPARE(g.templateAt(2)->themeId(), 40u);
    }

    void samples()
    {
        JXGallery empty;
        empty.loadSamples();
        QStringList names;
        QList<QPixmap> pics;
        empty.sampleInfo(names, pics);
        QVERIFY(names.isEmpty() && pics.isEmpty());
        QVERIFY(empty.samplePath(0).isEmpty());

        // The content is no real archive; listing the samples depends on the file names alone.
        writeFile(dataPath("samples/b-project.rmfx"), "zip");
        writeFile(dataPath("samples/A plan.rmfx"), "zip");
        writeFile(dataPath("samples/notes.txt"), "not a sample");
        QImage pic(40, 30, QImage::Format_RGB32);
        pic.fill(Qt::yellow);
        QVERIFY(pic.save(dataPath("samples/b-project.png")));
        JXGallery g;
        g.loadSamples();
        g.sampleInfo(names, pics);
        // The names come back sorted and without extension, though b-project was written first,
        // and notes.txt is left out.
        QCOMPARE(names, QStringList({"A plan", "b-project"}));
        QCOMPARE(pics.size(), 2);
        // "A plan" has no picture beside it and still gets a pixmap; b-project gets its own 40 by
        // 30 one.
        QVERIFY(!pics[0].isNull());
        QCOMPARE(pics[1].size(), QSize(40, 30));
        QCOMPARE(QFileInfo(g.samplePath(1)).fileName(), QStringLiteral("b-project.rmfx"));
        QVERIFY(QFile::exists(g.samplePath(0)));
        QVERIFY(g.samplePath(2).isEmpty());
        QVERIFY(g.samplePath(-1).isEmpty());
    }
};

QTEST_MAIN(TestModelTemplates)
#include "test_model_templates.moc"
