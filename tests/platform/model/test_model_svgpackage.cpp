// The SVG and picture writers of share and publish packages: one SVG per
// page, pictures moved out into the package folder and addressed by the
// package address, the folder prepared empty, the page picture.
#include <QtTest>

#include "JXDocument.h"
#include "JXFilePathManager.h"
#include "JXPage.h"
#include "ModelFixture.h"

#include <QDir>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <memory>

class TestModelSvgPackage : public QObject
{
    Q_OBJECT
private slots:
    void cleanup()
    {
        JXDocument::svg_url.clear();
        JXDocument::svg_tempFolder.clear();
    }

    // Plain and package SVG of one page: both render; only the package has
    // no embedded picture and names files that exist in its folder.
    void packagePicturesBecomeFiles_data()
    {
        QTest::addColumn<bool>("package");
        QTest::newRow("embedded") << false;
        QTest::newRow("package") << true;
    }
    void packagePicturesBecomeFiles()
    {
        QFETCH(bool, package);
        std::unique_ptr<JXDocument> doc(ModelFixture::richDocument());
        QTemporaryDir dir;
        const QString folder = dir.path() + QStringLiteral("/pkg/");
        JXDocument::svg_tempFolder = folder;
        JXDocument::svg_url = QStringLiteral("https://bucket.example/share/u1/");
        doc->initSvgData();
        QVERIFY(QDir(folder).exists());
        const QString path = folder + QStringLiteral("main.svg");
        QVERIFY(doc->saveToSvg(path, package, false, false, doc->pageByIndex(0), false));
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray svg = f.readAll();
        QVERIFY(svg.startsWith("<?xml"));
        QCOMPARE(svg.contains("data:image/"), !package);
        QSvgRenderer renderer(svg);
        QVERIFY(renderer.isValid());
        const QStringList pictures = QDir(folder).entryList({QStringLiteral("picture_*")}, QDir::Files);
        if (!package) {
            QVERIFY(pictures.isEmpty());
            return;
        }
        // the fixture's page holds pictures: each became one file, addressed by the package address
        QVERIFY(!pictures.isEmpty());
        for (const QString& name : pictures) {
            QVERIFY2(svg.contains(("xlink:href=\"https://bucket.example/share/u1/" + name + "\"").toUtf8()),
                     qPrintable(name));
            QVERIFY(!QImage(folder + name).isNull());
        }
    }

    // A package folder of its own starts empty; the shared template folder is left alone.
    void initEmptiesOnlyItsOwnFolder()
    {
        std::unique_ptr<JXDocument> doc(ModelFixture::richDocument());
        QTemporaryDir dir;
        const QString own = dir.path() + QStringLiteral("/own/");
        QDir().mkpath(own);
        QFile stale(own + QStringLiteral("stale.svg"));
        QVERIFY(stale.open(QIODevice::WriteOnly));
        stale.close();
        JXDocument::svg_tempFolder = own;
        doc->initSvgData();
        QVERIFY(QDir(own).entryList(QDir::Files).isEmpty());

        const QString shared = JXFilePathManager::templateFolder();
        QDir().mkpath(shared);
        QFile kept(shared + QStringLiteral("other-map.rmfx"));
        QVERIFY(kept.open(QIODevice::WriteOnly));
        kept.close();
        JXDocument::svg_tempFolder = shared;
        doc->initSvgData();
        QVERIFY(QFile::exists(shared + QStringLiteral("other-map.rmfx")));
        QFile::remove(shared + QStringLiteral("other-map.rmfx"));
    }

    // allPages with two pages: one file per page, named after the page, in
    // the folder "path without .svg"; one page without allPages: the path itself.
    void allPagesWritesOneFilePerPage()
    {
        std::unique_ptr<JXDocument> doc(ModelFixture::richDocument());
        QCOMPARE(doc->pageCount(), 2);
        QTemporaryDir dir;
        const QString path = dir.path() + QStringLiteral("/Plan.svg");
        QVERIFY(doc->saveToSvg(path, false, false, false, nullptr, true));
        QVERIFY(!QFile::exists(path));
        const QStringList files = QDir(dir.path() + QStringLiteral("/Plan")).entryList(QDir::Files, QDir::Name);
        QCOMPARE(files.size(), 2);
        for (int i = 0; i < 2; ++i)
            QVERIFY2(files.contains(doc->pageByIndex(i)->nameToFile() + QStringLiteral(".svg"))
                         || files.contains(doc->pageByIndex(i)->nameToFile() + QStringLiteral(" (2).svg")),
                     qPrintable(files.join(',')));
        const QString one = dir.path() + QStringLiteral("/One.svg");
        QVERIFY(doc->saveToSvg(one, false, false, false, doc->pageByIndex(1), false));
        QVERIFY(QSvgRenderer(one).isValid());
        QVERIFY(!doc->saveToSvg(QString(), false, false, false, nullptr, false));
    }

    // The page picture covers the page's content on white, as the bitmap output draws it.
    void publishImageIsThePagePicture()
    {
        std::unique_ptr<JXDocument> doc(ModelFixture::richDocument());
        JXPage* page = doc->pageByIndex(0);
        const QImage image = page->publishImage(80);
        QVERIFY(!image.isNull());
        QCOMPARE(image.size(), page->toImage(QColor(Qt::white), QSizeF(), 80, 96, 96, 20).size());
        QCOMPARE(image.pixelColor(0, 0).alpha(), 255);
    }
};

QTEST_MAIN(TestModelSvgPackage)
#include "test_model_svgpackage.moc"
