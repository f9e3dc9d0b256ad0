// Clip-art library page: the menu from the library list file, opening and
// closing libraries, the preview grid, search, inserting by click, the
// document's library list, the item list's drag payload and the tool box.
#include <QDataStream>
#include <QDir>
#include <QDrag>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QFile>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QScrollArea>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include "../canvas/canvas_fixture.h"
#include "topic_fixture.h"
#include "ActionManager.h"
#include "AppFrame.h"
#include "AppWindow.h"
#include "DocumentCommands.h"
#include "MdiTitle.h"
#include "MdiView.h"
#include "SidePanelsForFormat.h"
#include <QMainWindow>
#include "CustomComboBox.h"
#include "CustomRClickMenu.h"
#include "DataFormat.h"
#include "FacadeClipartDialog.h"
#include "JXImage.h"
#include "JXLibrary.h"
#include "JXMMShape.h"
#include "JXToolBox.h"
#include "JXVersion.h"
#include "LibListWidget.h"
#include "LibrariesPage.h"
#include "ModalResponder.h"
#include "PageEngine.h"
#include "RibbonGallery.h"
#include "RuningLog.h"
#include "ScopedRestore.h"
#include "UnitUtil.h"

namespace {

// Gives a solid square of side by side pixels. One flat colour lets a test recognise a preview by
// a single pixel.
QPixmap square(int side, QColor c)
{
    QPixmap p(side, side);
    p.fill(c);
    return p;
}

// Looks at the topic's direct children only and leaves out images of any other kind. The pointers
// still belong to the topic, so call it again after an undo, on a newly fetched topic, instead of
// keeping the result.
QVector<JXImage*> cliparts(JXMMShape* topic)
{
    QVector<JXImage*> out;
    for (JXObject* c : topic->children())
        if (JXImage* img = c->objToImage(); img && img->type() == JXKind::Clipart)
            out << img;
    return out;
}

} // namespace

// Builds small libraries in a temporary program folder once, then lets each test open them through
// its own LibrariesPage, list widget or tool box. The menu names a library as "/Basic/shapes.jxt",
// while the document's list and the page's cache use "./Basic/shapes.jxt". Opening a library adds
// a section, records it in the document and caches it; closing is carried out later by the event
// loop, which is why those checks wait with QTRY_COMPARE. The files on disk are shared, so a test
// that renames or adds one puts things back.
class TestTopicLibrary : public QObject
{
    Q_OBJECT
private:
    // Held by pointer so that it lives from initTestCase() to cleanupTestCase() and not as long as
    // the test object.
    std::unique_ptr<TestConfigDir> m_config;
    QTemporaryDir m_app;     // the program folder
    // A second folder that is not below the program folder; it provides a library and a map path
    // from elsewhere.
    QTemporaryDir m_outside;

    // Returns no trailing slash, so the parts added to it start with one.
    QString libFolder() const { return m_app.path() + QStringLiteral("/library"); }

    // A library of clip art at <library>/<rel>; element i has keywords[i].
    bool makeLibrary(const QString& file, const QString& name, const QStringList& keywords, bool withPreviews = true)
    {
        // The document and its page serve only as a place for each image while it is turned into
        // XML; nothing of them is saved.
        JXDocument doc(true);
        JXPage* page = doc.createPage(-1);
        JXLibrary lib;
        lib.setLibName(name);
        for (int i = 0; i < keywords.size(); ++i) {
            auto* img = new JXImage(JXKind::Clipart);
            // Sides grow with the position, 20, 30 and 40 pixels for the first three, so the
            // elements differ in size as well as in colour.
            img->setBitmap(square(20 + 10 * i, QColor(40 * i % 255, 120, 200)), QStringLiteral("png"));
            page->addShape(img, true);
            auto* e = new JXLibElem;
            e->name = QStringLiteral("%1 %2").arg(name).arg(i);
            // "star;gold" becomes two keywords, star and gold, so one element can be found by
            // either word.
            e->keywords = keywords[i].split(QLatin1Char(';'));
            e->xmlText = img->toString();
            // Without previews the element's pixmap stays null, which is what
            // elementWithoutPreviewShowsLoadFailed() relies on for Signs.
            if (withPreviews)
                e->pixmap = square(16, Qt::darkCyan);
            lib.append(e);
            // The XML is stored by now, so the image leaves the page before the next one is added.
            page->remove(img, true);
        }
        // The library subfolders do not exist at first. mkpath() creates every missing level and
        // also succeeds when the folder is already there.
        QDir().mkpath(QFileInfo(file).absolutePath());
        return lib.saveAs(file);
    }
    // Replaces the whole list file. It returns void because QVERIFY leaves the function with a
    // plain return; a failure in here therefore ends this helper and not its caller.
    void writeList(const QByteArray& xml)
    {
        QFile f(LibrariesPage::libraryListFile());
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(xml);
    }
    // Finds the entry by its exact text and returns null if there is none, so a wrong name shows
    // up as a crash at the trigger() that follows.
    static QAction* menuEntry(LibrariesPage& page, const QString& text)
    {
        for (QAction* a : page.libraryMenu()->actions())
            if (a->text() == text)
                return a;
        return nullptr;
    }
    // Gives the titles from top to bottom, so comparing the list checks the order of the sections
    // as well as their names.
    static QStringList sectionTitles(LibrariesPage& page)
    {
        QStringList out;
        for (int i = 0; i < page.toolBox()->count(); ++i)
            out << page.toolBox()->button(i)->text();
        return out;
    }

private slots:
    // Runs once before all tests. The config folder and the program folder are set first, because
    // the list file, the "./" library paths and the search index written below are found through
    // them.
    void initTestCase()
    {
        m_config.reset(new TestConfigDir);
        QVERIFY(m_app.isValid() && m_outside.isValid());
        JXLibrary::setProgramFolder(m_app.path());
        // Two of the three elements carry the keyword star, which gives the search test its two
        // results.
        QVERIFY(makeLibrary(libFolder() + QStringLiteral("/Basic/shapes.jxt"), QStringLiteral("Shapes"),
                            {QStringLiteral("star;gold"), QStringLiteral("circle"), QStringLiteral("star;blue")}));
        QVERIFY(makeLibrary(libFolder() + QStringLiteral("/Signs/signs.jxt"), QStringLiteral("Signs"),
                            {QStringLiteral("check"), QStringLiteral("cross")}, false));
        // Eleven libraries are one more than the page keeps open; eleventhClosesTheFirst() needs
        // the extra one.
        for (int i = 0; i < 11; ++i)
            QVERIFY(makeLibrary(libFolder() + QStringLiteral("/Many/m%1.jxt").arg(i), QStringLiteral("M%1").arg(i),
                                {QStringLiteral("many")}));
        QVERIFY(makeLibrary(m_outside.path() + QStringLiteral("/evil.jxt"), QStringLiteral("Evil"),
                            {QStringLiteral("x")}));
        // Holds two groups with entries, a separator inside a group, one between groups, a group
        // without entries, and an entry whose file does not exist. The menu test expects these
        // flattened into one list.
        writeList("<Library>"
                  " <Group Name='One'><I Name='Shapes' Path='/Basic/shapes.jxt'/><I Name='SEPARATOR'/>"
                  "  <I Name='Signs' Path='/Signs/signs.jxt'/></Group>"
                  " <Sep Name='SEPARATOR'/>"
                  " <Empty Name='Nothing'/>"
                  " <Two Name='Two'><I Name='Missing' Path='/none/none.jxt'/></Two>"
                  "</Library>");
        // Only Shapes and Signs go into the index, so a search finds nothing from the Many
        // libraries.
        JXLibSearch index;
        for (const QString& p : {QStringLiteral("./Basic/shapes.jxt"), QStringLiteral("./Signs/signs.jxt")}) {
            JXLibrary lib;
            QVERIFY(lib.loadFromFile(p));
            index.addLibrary(lib);
        }
        // The index file carries the language brief in its name; a brief of "en" gives
        // index_en.xml.
        QVERIFY(index.save(libFolder() + QStringLiteral("/index_") + JXVersion::langBrev() + QStringLiteral(".xml")));
    }
    // The program folder is a static setting and would otherwise keep naming a temporary folder
    // that is removed with this object.
    void cleanupTestCase()
    {
        JXLibrary::setProgramFolder(QString());
        m_config.reset();
    }

    // The menu must show Shapes, a separator, Signs, a separator and Missing. The group without
    // entries leaves no trace, and Missing is listed although its file does not exist, because
    // building the menu does not load the libraries.
    void menuFromListFile()
    {
        CanvasFixture f;
        LibrariesPage page(&f.frame, &f.window);
        page.createGallery();
        const QList<QAction*> acts = page.libraryMenu()->actions();
        QStringList texts;
        for (QAction* a : acts)
            texts << (a->isSeparator() ? QStringLiteral("-") : a->text());
        QCOMPARE(texts, (QStringList{"Shapes", "-", "Signs", "-", "Missing"}));
        QVERIFY(acts[0]->isCheckable());
        QCOMPARE(acts[2]->data().toString(), QStringLiteral("/Signs/signs.jxt"));
        // isVisibleTo() tells whether a child would show if the page did, so the page need not be
        // opened for this check.
        QVERIFY(page.hintLabel()->isVisibleTo(&page) && !page.toolBox()->isVisibleTo(&page));

        // no list file: an empty menu, no message
        QFile::rename(LibrariesPage::libraryListFile(), LibrariesPage::libraryListFile() + QStringLiteral(".off"));
        // No answer is queued; the responder is here only to record a message if one comes up.
        ModalResponder responder;
        LibrariesPage bare(&f.frame, &f.window);
        bare.createGallery();
        // The list file is put back before the checks, since a failing QVERIFY leaves the function
        // at once and the tests after it would then run without a menu.
        QFile::rename(LibrariesPage::libraryListFile() + QStringLiteral(".off"), LibrariesPage::libraryListFile());
        QVERIFY(bare.libraryMenu()->actions().isEmpty());
        QVERIFY(responder.seen().isEmpty());
    }

    // Follows one library through open, close by menu, reopen and close by button. The two ways to
    // close differ in the cache: unticking the entry keeps the loaded library, the section's close
    // button drops it.
    void openFromMenuAndClose()
    {
        CanvasFixture f;
        LibrariesPage page(&f.frame, &f.window);
        page.createGallery();
        // Cleared so that the isModified() check further down shows that opening a library changes
        // the document.
        f.doc->setModified(false, false);
        QAction* shapes = menuEntry(page, QStringLiteral("Shapes"));
        shapes->trigger();   // ticked
        QCOMPARE(sectionTitles(page), QStringList{QStringLiteral("Shapes")});
        // The menu path "/Basic/shapes.jxt" is recorded with a dot in front, and the same form is
        // the key for cachedLibrary().
        QCOMPARE(f.doc->libraries(), QStringList{QStringLiteral("./Basic/shapes.jxt")});
        QVERIFY(f.doc->isModified());
        QVERIFY(page.toolBox()->isVisibleTo(&page) && !page.hintLabel()->isVisibleTo(&page));
        JXLibrary* cached = page.cachedLibrary(QStringLiteral("./Basic/shapes.jxt"));
        QVERIFY(cached);

        // the menu ticks entries with an open section only
        emit page.libraryMenu()->aboutToShow();
        QVERIFY(shapes->isChecked());
        QVERIFY(!menuEntry(page, QStringLiteral("Signs"))->isChecked());

        // unticking closes the section later and keeps the library cached
        shapes->trigger();
        // Still 1 straight after unticking, because the section is removed later from the event
        // loop. The next check lets that loop run.
        QCOMPARE(page.toolBox()->count(), 1);
        QTRY_COMPARE(page.toolBox()->count(), 0);
        QVERIFY(f.doc->libraries().isEmpty());
        // The same pointer as before the close, so the library was kept and not loaded a second
        // time.
        QCOMPARE(page.cachedLibrary(QStringLiteral("./Basic/shapes.jxt")), cached);
        QVERIFY(page.hintLabel()->isVisibleTo(&page));
        shapes->trigger();
        QCOMPARE(page.openLists().value(0)->library(), cached);   // not read again

        // the close button discards it
        page.toolBox()->button(0)->closeBtn()->click();
        QTRY_COMPARE(page.toolBox()->count(), 0);
        QVERIFY(!page.isCached(QStringLiteral("./Basic/shapes.jxt")));
    }

    // The entry is in the menu but its file is missing. The user gets a message, and neither the
    // tool box, the document's list nor its modified flag may change.
    void unloadableLibrary()
    {
        CanvasFixture f;
        LibrariesPage page(&f.frame, &f.window);
        page.createGallery();
        f.doc->setModified(false, false);
        ModalResponder responder;
        responder.answer("OK");
        menuEntry(page, QStringLiteral("Missing"))->trigger();
        QVERIFY(responder.waitDone());
        QCOMPARE(responder.seen().value(0), QStringLiteral("Ramiflow|The library does not exist."));
        QCOMPARE(page.toolBox()->count(), 0);
        QVERIFY(f.doc->libraries().isEmpty());
        QVERIFY(!f.doc->isModified());
        // Triggering the entry ticked it, although nothing was opened. The ticks are set from the
        // open sections when the menu is about to show, which clears it again.
        emit page.libraryMenu()->aboutToShow();
        QVERIFY(!menuEntry(page, QStringLiteral("Missing"))->isChecked());
    }

    // The page keeps at most ten sections. Opening M10 makes eleven for a moment, with M10 current
    // at index 10; then M0 is closed and M10 moves to index 9. M0 also leaves the document's list
    // and the cache.
    void eleventhClosesTheFirst()
    {
        CanvasFixture f;
        LibrariesPage page(&f.frame, &f.window);
        page.createGallery();
        for (int i = 0; i < 11; ++i)
            page.libOpenPredefinedLib(QStringLiteral("/Many/m%1.jxt").arg(i));
        QCOMPARE(page.toolBox()->count(), 11);
        QCOMPARE(page.toolBox()->currentIndex(), 10);
        QTRY_COMPARE(page.toolBox()->count(), 10);
        QCOMPARE(sectionTitles(page).first(), QStringLiteral("M1"));
        QCOMPARE(page.toolBox()->button(page.toolBox()->currentIndex())->text(), QStringLiteral("M10"));
        // The section remembered for the document has to move along with the removal, from 10 to
        // 9, or coming back to the document would open the wrong place.
        QCOMPARE(page.recordedSection(f.doc), 9);
        QVERIFY(!f.doc->isOpened(QStringLiteral("./Many/m0.jxt")));
        QVERIFY(!page.isCached(QStringLiteral("./Many/m0.jxt")));
    }

    // Puts three close requests in the queue before the event loop runs. Shapes is closed in the
    // way that keeps its library cached and Signs in the way that drops it, so each request must
    // keep its own setting and none may replace another.
    void closeRequestsCloseToEachOtherAllHappen()
    {
        CanvasFixture f;
        LibrariesPage page(&f.frame, &f.window);
        page.createGallery();
        page.libOpenPredefinedLib(QStringLiteral("/Basic/shapes.jxt"));
        page.libOpenPredefinedLib(QStringLiteral("/Signs/signs.jxt"));
        page.libCloseLib(page.openLists()[0], true);
        // Index 1 is still Signs, because the request for section 0 has only been queued and the
        // lists have not moved up yet.
        page.libClickedCloseBtn(page.openLists()[1]);
        page.libClickedCloseBtn(page.openLists()[1]);   // twice: the second finds nothing
        // The repeated request must also be counted off, even though its section is gone by then.
        QTRY_COMPARE(page.pendingCloses(), 0);
        QCOMPARE(page.toolBox()->count(), 0);
        QVERIFY(f.doc->libraries().isEmpty());
        QVERIFY(page.isCached(QStringLiteral("./Basic/shapes.jxt")));
        QVERIFY(!page.isCached(QStringLiteral("./Signs/signs.jxt")));
    }

    // In the second row 52 pictures are stored: the 2 null ones are skipped and the 50 real ones
    // are cut to 48.
    void previewGrid_data()
    {
        QTest::addColumn<int>("nulls");
        QTest::addColumn<int>("pictures");
        QTest::addColumn<int>("shown");
        QTest::newRow("seven") << 0 << 7 << 7;
        QTest::newRow("at most 48, nulls skipped") << 2 << 50 << 48;
        QTest::newRow("all null") << 3 << 0 << 0;
    }
    // Writes a preview file beside the Shapes library, hovers its menu entry and checks the grid
    // that appears. Hiding the menu must hide the grid as well.
    void previewGrid()
    {
        QFETCH(int, nulls);
        QFETCH(int, pictures);
        QFETCH(int, shown);
        const QString file = libFolder() + QStringLiteral("/Basic/shapes.jxl");
        // The preview file has the library's path with .jxl in place of .jxt.
        QCOMPARE(LibrariesPage::imageFileOf(QStringLiteral("/Basic/shapes.jxt")), file);
        {
            QFile out(file);
            QVERIFY(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
            QDataStream ds(&out);
            // The order has to match what the page reads: a 32-bit count, a title, then the
            // pictures. The count includes the null pictures.
            ds << qint32(nulls + pictures) << QStringLiteral("title");
            for (int i = 0; i < nulls; ++i)
                ds << QPixmap();
            for (int i = 0; i < pictures; ++i)
                ds << square(30, Qt::red);
        }
        CanvasFixture f;
        LibrariesPage page(&f.frame, &f.window);
        page.createGallery();
        QAction* shapes = menuEntry(page, QStringLiteral("Shapes"));
        emit page.libraryMenu()->hovered(shapes);
        QCOMPARE(page.previewGroup()->itemCount(), shown);
        // Skipped pictures still use up a number. With two nulls in front, the first one shown has
        // index 2, which keeps the index in step with the position in the file.
        if (shown > 0)
            QCOMPARE(page.previewGroup()->item(0)->getIndex(), nulls);   // keeps its position number
        QVERIFY(page.previewGallery()->isVisibleTo(&f.window));
        // The width is fixed and the height follows the rows of six, rounded up: 7 pictures give
        // (7 + 5) / 6 = 2 rows and 112 before scaling, 48 give 8 rows and 448, and none gives 0.
        // The division is done in whole numbers, so its place in the expression matters.
        QCOMPARE(page.previewGallery()->size(), QSize(338, int((shown + 5) / 6 * 56 * UnitUtil::dpiScale96())));
        emit page.libraryMenu()->aboutToHide();
        QVERIFY(!page.previewGallery()->isVisibleTo(&f.window));
        // Removed so that the next row and the other tests start without a preview file.
        QFile::remove(file);
    }

    // No .jxl file is written for Signs. Hovering it must give an empty grid and a log line with
    // the full path of the file that was looked for.
    void previewFileMissingIsLogged()
    {
        CanvasFixture f;
        LibrariesPage page(&f.frame, &f.window);
        page.createGallery();
        emit page.libraryMenu()->hovered(menuEntry(page, QStringLiteral("Signs")));
        QCOMPARE(page.previewGroup()->itemCount(), 0);
        QFile log(RuningLog::logFilePath());
        QVERIFY(log.open(QIODevice::ReadOnly));
        QVERIFY(QString::fromUtf8(log.readAll())
                    .contains(QStringLiteral("Failed to open library image file: ") + libFolder()
                              + QStringLiteral("/Signs/signs.jxl")));
    }

    // Goes through four searches on one page: a hit, the same text again, a text without results,
    // and a search without an index file. A search that runs shows its results in a section of its
    // own, and its text joins the history of the box.
    void search()
    {
        CanvasFixture f;
        LibrariesPage page(&f.frame, &f.window);
        page.createGallery();
        CustomComboBox* box = page.searchBox();
        box->setEditText(QStringLiteral(" star "));
        QTest::keyClick(box->lineEdit(), Qt::Key_Return);   // Enter runs the search
        QCOMPARE(box->count(), 1);
        // The spaces around " star " are cut before the text is used, both in the history and in
        // the section title.
        QCOMPARE(box->itemText(0), QStringLiteral("star"));
        const QString name = QStringLiteral("Search Results for  \"star\"");
        // The title has two spaces before the quoted text, and it is compared exactly.
        QCOMPARE(LibrariesPage::searchResultsName(QStringLiteral("star")), name);
        QCOMPARE(sectionTitles(page), QStringList{name});
        LibListWidget* results = page.openLists().value(0);
        // Both star elements of Shapes; its circle and the two Signs elements stay out.
        QCOMPARE(results->count(), 2);
        QVERIFY(f.doc->libraries().isEmpty());   // neither recorded nor cached
        QVERIFY(!page.isCached(LibrariesPage::searchLibraryPath()));

        // the same text again only makes its section current
        page.libOpenPredefinedLib(QStringLiteral("/Signs/signs.jxt"));
        // Signs opens behind the results and becomes current, so the jump back to index 0 below
        // can only come from the repeated search.
        QCOMPARE(page.toolBox()->currentIndex(), 1);
        box->setEditText(QStringLiteral("star"));
        page.libSearch();
        QCOMPARE(page.toolBox()->currentIndex(), 0);
        // The same list widget as before: the results were not built again, and the history has
        // not grown either.
        QCOMPARE(page.openLists().value(0), results);
        QCOMPARE(box->count(), 1);

        // no result: a message, and the empty section stays
        ModalResponder responder;
        responder.answer(QMessageBox::Ok);
        box->setEditText(QStringLiteral("nothing like this"));
        page.libSearch();
        QVERIFY(responder.waitDone());
        QCOMPARE(responder.seen().value(0), QStringLiteral("Search cliparts|No Result Found"));
        // The new results section took the place of the one for "star", and Signs moved to the
        // front. Results of only one search are kept at a time.
        QCOMPARE(sectionTitles(page),
                 (QStringList{QStringLiteral("Signs"), QStringLiteral("Search Results for  \"nothing like this\"")}));
        QCOMPARE(page.openLists().last()->count(), 0);

        // no index anywhere: the text only goes into the history
        const QString index = LibrariesPage::searchIndexFile();
        QVERIFY(QFile::rename(index, index + QStringLiteral(".off")));
        box->setEditText(QStringLiteral("circle"));
        page.libSearch();
        // Restored before the checks, so that a failure here does not take the index away from
        // later tests.
        QVERIFY(QFile::rename(index + QStringLiteral(".off"), index));
        QCOMPARE(box->itemText(box->count() - 1), QStringLiteral("circle"));
        // Signs and the earlier results remain; without an index no section is added or replaced.
        QCOMPARE(page.toolBox()->count(), 2);
    }

    // Runs the insert slot directly with an index of the list. With a topic selected the clip art
    // goes into that topic as one undo step; with nothing selected nothing is inserted, but the
    // click is still counted.
    void insertByClick()
    {
        CanvasFixture f;
        LibrariesPage page(&f.frame, &f.window);
        page.createGallery();
        page.libOpenPredefinedLib(QStringLiteral("/Basic/shapes.jxt"));
        LibListWidget* list = page.openLists().value(0);
        JXMMShape* root = f.page()->centerTopic(false);
        f.view.selectObject(root, false);
        QSignalSpy finished(&page, &LibrariesPage::doubleClickedFinished);
        // The event counts may already hold entries from other tests, so they are read first and
        // only the growth is compared.
        const int clicked = eventCountAnyLabel(QStringLiteral("NavigationBar"), QStringLiteral("Clipart"));
        const int inserted = eventCountAnyLabel(QStringLiteral("Clipart"), QStringLiteral("SL124_Insert_Clipart"));
        const int undo = f.doc->actionManager()->undoCount();
        const int pageObjects = f.page()->childCount();

        page.libDbClickAddShape(list->model()->index(2, 0));
        QCOMPARE(finished.count(), 1);
        const QVector<JXImage*> arts = cliparts(root);
        QCOMPARE(arts.size(), 1);
        // Row 2 is the 40 pixel square. Once inserted, its longer side measures 48, so the size is
        // set by the insertion and not taken from the image.
        QCOMPARE(qMax(arts[0]->size().width(), arts[0]->size().height()), 48.0);
        // The clip art is a child of the topic, so the page must not gain an object.
        QCOMPARE(f.page()->childCount(), pageObjects);
        QVERIFY(!PageEngine::of(f.page())->grid.contains(arts[0]));   // drawn by its topic only
        QCOMPARE(f.doc->actionManager()->undoCount(), undo + 1);
        QCOMPARE(eventCountAnyLabel(QStringLiteral("NavigationBar"), QStringLiteral("Clipart")), clicked + 1);
        QCOMPARE(eventCountAnyLabel(QStringLiteral("Clipart"), QStringLiteral("SL124_Insert_Clipart")), inserted + 1);
        QVERIFY(f.doc->actionManager()->undo(1));
        // The centre topic is fetched again after the undo instead of using root, which may no
        // longer be the object on the page.
        QVERIFY(cliparts(f.page()->centerTopic(false)).isEmpty());
        QCOMPARE(f.page()->childCount(), pageObjects);   // no free copy left behind

        // nothing selected: only the first event
        f.view.selectObject(nullptr, false);
        page.libDbClickAddShape(list->model()->index(0, 0));
        QCOMPARE(finished.count(), 1);
        QCOMPARE(f.page()->childCount(), pageObjects);
        // Two clicks but one insertion: the first counter has grown by 2, the second stays at 1.
        QCOMPARE(eventCountAnyLabel(QStringLiteral("NavigationBar"), QStringLiteral("Clipart")), clicked + 2);
        QCOMPARE(eventCountAnyLabel(QStringLiteral("Clipart"), QStringLiteral("SL124_Insert_Clipart")), inserted + 1);
    }

    // The chooser: a click picks, OK inserts once; a double-click inserts
    // once and closes; Cancel inserts nothing.
    void clipartChooser_data()
    {
        QTest::addColumn<int>("how");   // 0 OK, 1 double-click, 2 Cancel
        QTest::addColumn<int>("inserted");
        QTest::newRow("OK") << 0 << 1;
        QTest::newRow("double-click") << 1 << 1;
        QTest::newRow("Cancel") << 2 << 0;
    }
    // Picks an element by emitting the list's signals, since the dialog is never shown. The pick
    // alone must leave the topic untouched; the insertion comes with accept() or with the
    // double-click, and the undo list grows by the same number.
    void clipartChooser()
    {
        QFETCH(int, how);
        QFETCH(int, inserted);
        CanvasFixture f;
        FacadeClipartDialog dialog(&f.frame);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Choose a Clipart"));
        QCOMPARE(dialog.page()->objectName(), QStringLiteral("LibFrame"));
        dialog.prepare();
        dialog.page()->libOpenPredefinedLib(QStringLiteral("/Basic/shapes.jxt"));
        LibListWidget* list = dialog.page()->openLists().value(0);
        QVERIFY(list);
        JXMMShape* root = f.page()->centerTopic(false);
        f.view.selectObject(root, false);
        const QModelIndex index = list->model()->index(1, 0);
        list->setCurrentIndex(index);
        emit list->clicked(index);
        QVERIFY(cliparts(root).isEmpty());
        const int undo = f.doc->actionManager()->undoCount();
        if (how == 0)
            dialog.accept();
        else if (how == 1)
            emit list->doubleClicked(index);
        else
            dialog.reject();
        // With the double-click, 1 also shows that closing the dialog did not insert the picked
        // element a second time.
        QCOMPARE(cliparts(f.page()->centerTopic(false)).size(), inserted);
        QCOMPARE(f.doc->actionManager()->undoCount(), undo + inserted);
        QCOMPARE(dialog.result(), how == 2 ? int(QDialog::Rejected) : int(QDialog::Accepted));
        // Must be unset however the dialog ended, so that no pending insertion is left on the
        // page.
        QVERIFY(!dialog.page()->facadeInsert);
    }

    // Loading shows the sections of the active document and remembers the current one for each
    // document. Closing a document frees its cached libraries while the lists stay filled.
    void sectionsFollowTheDocument()
    {
        CanvasFixture f;
        LibrariesPage page(&f.frame, &f.window);
        page.createGallery();
        f.doc->addLibrary(QStringLiteral("./Signs/signs.jxt"));
        f.doc->addLibrary(QStringLiteral("./Basic/shapes.jxt"));
        f.doc->addLibrary(QStringLiteral("./../") + QFileInfo(m_outside.path()).fileName() + QStringLiteral("/evil.jxt"));
        // This path names a file that does exist, yet it gets no section because it lies outside
        // the library folder.
        f.doc->addLibrary(m_outside.path() + QStringLiteral("/evil.jxt"));
        f.doc->addLibrary(QStringLiteral("./gone.jxt"));
        page.loadLibraries(true);
        // Of the five recorded paths only the two found in the library folder give sections, in
        // the order they were recorded, with the last one current.
        QCOMPARE(sectionTitles(page), (QStringList{QStringLiteral("Signs"), QStringLiteral("Shapes")}));
        QCOMPARE(page.toolBox()->currentIndex(), 1);
        // Differs from the index 1 that loading chooses by itself, so finding 0 after the return
        // proves that the section was remembered.
        page.toolBox()->setCurrentIndex(0);

        // another document shows its own list; coming back restores the section
        JXDocument* other = f.view.newDocument(QString());
        page.loadLibraries(true);
        QCOMPARE(page.toolBox()->count(), 0);
        f.view.setActDocument(f.doc, false);
        page.loadLibraries(true);
        QCOMPARE(page.toolBox()->count(), 2);
        QCOMPARE(page.toolBox()->currentIndex(), 0);

        // closing a document releases its cached libraries; the lists keep their items
        page.closeDocLibraries(f.doc);
        QVERIFY(!page.isCached(QStringLiteral("./Signs/signs.jxt")));
        // The list no longer points to the released library but keeps its two items, so code that
        // uses library() must expect null even in a filled list.
        QVERIFY(!page.openLists()[0]->library());
        QCOMPARE(page.openLists()[0]->count(), 2);
        other->setModified(false, false);
        f.view.removeDocument(other);
        f.view.setActDocument(f.doc, false);
    }

    // Closing a document's tab in the window releases the libraries it opened.
    void closingTheTabReleasesItsLibraries()
    {
        // Uses the whole main window in place of the fixture, because the link between the tab
        // strip and the library page is what is tested.
        const std::unique_ptr<QMainWindow> window = makeMainWindow();
        AppFrame* frame = AppFrame::of(window.get());
        QVERIFY(frame);
        SidePanelsForFormat* panels = frame->get<SidePanelsForFormat>();
        // The style panel is requested first, so that the library page exists when findChild()
        // looks for it.
        QVERIFY(panels && panels->stylePanel(true));
        auto* page = window->findChild<LibrariesPage*>();
        QVERIFY(page);
        page->createGallery();
        frame->commands<DocumentCommands>()->newDrawing(false, false);
        JXDocument* doc = frame->mdiView()->document();
        QVERIFY(doc);
        doc->addLibrary(QStringLiteral("./Signs/signs.jxt"));
        page->loadLibraries(true);
        QVERIFY(page->isCached(QStringLiteral("./Signs/signs.jxt")));
        // Adding a library marks the document as modified. Clearing the flag lets the tab close
        // without unsaved changes.
        doc->setModified(false, false);
        QVERIFY(frame->tabStrip()->closeDocument(doc));
        QVERIFY(!page->isCached(QStringLiteral("./Signs/signs.jxt")));
    }

    // Switches between three maps on one page. A new map takes over the library opened last and
    // records it as its own; a map with a file path does not; and a map whose section was closed
    // stays without it.
    void newMapStartsWithTheLastLibrary()
    {
        // Both restorers come before the fixture, so they are destroyed after it and after the
        // page. The shared settings are put back only when nothing uses them any more.
        const ScopedRestore config(JXDocument::s_config, &JXConfig::instance());
        const ScopedRestore last(JXConfig::instance().lastClipArtLibrary, QString());
        CanvasFixture f;
        LibrariesPage page(&f.frame, &f.window);
        page.createGallery();
        page.loadLibraries(true);
        // With no last library stored, a new map starts empty. This is the state to compare the
        // later steps with.
        QCOMPARE(page.toolBox()->count(), 0);
        menuEntry(page, QStringLiteral("Signs"))->trigger();
        QCOMPARE(sectionTitles(page), QStringList{QStringLiteral("Signs")});

        // each new map shows the library last opened, without a pick
        JXDocument* fresh = f.view.newDocument(QString());
        page.loadLibraries(true);
        QCOMPARE(sectionTitles(page), QStringList{QStringLiteral("Signs")});
        // The library is written into the new map's own list, so from here on it can be closed
        // there without touching the first map.
        QCOMPARE(fresh->libraries(), QStringList{QStringLiteral("./Signs/signs.jxt")});

        // closed there, it stays closed when the map comes back
        page.toolBox()->button(0)->closeBtn()->click();
        QTRY_COMPARE(page.toolBox()->count(), 0);
        f.view.setActDocument(f.doc, false);
        page.loadLibraries(true);
        QCOMPARE(sectionTitles(page), QStringList{QStringLiteral("Signs")});
        f.view.setActDocument(fresh, false);
        page.loadLibraries(true);
        QCOMPARE(page.toolBox()->count(), 0);

        // a map read from a file keeps its own list
        JXDocument* saved = f.view.newDocument(QString());
        // A file path is what makes this map count as read from a file; its empty list is then
        // kept as it is.
        saved->setFilePath(m_outside.path() + QStringLiteral("/saved.rmfx"), QString());
        page.loadLibraries(true);
        QCOMPARE(page.toolBox()->count(), 0);
        QVERIFY(saved->libraries().isEmpty());

        for (JXDocument* d : {fresh, saved}) {
            d->setModified(false, false);
            f.view.removeDocument(d);
        }
        f.view.setActDocument(f.doc, false);
    }

    // The dragged element travels in two static strings, set on a left press and cleared on
    // release. A right press, a list in dialog mode and a list without a library must leave them
    // empty.
    void itemPressAndRelease()
    {
        CanvasFixture f;
        LibrariesPage page(&f.frame, nullptr);
        page.createGallery();
        page.libOpenPredefinedLib(QStringLiteral("/Basic/shapes.jxt"));
        page.resize(300, 500);
        page.show();
        LibListWidget* list = page.openLists().value(0);
        QTRY_VERIFY(list->isVisible());
        const QPoint item = list->visualItemRect(list->item(1)).center();
        QTest::mousePress(list->viewport(), Qt::LeftButton, {}, item);
        // The press on row 1 stores the XML of library element 1, so rows and elements have to
        // stay in the same order.
        QCOMPARE(LibListWidget::s_dragItemXml, list->library()->getAt(1)->xmlText);
        QCOMPARE(LibListWidget::s_dragLibName, QStringLiteral("Shapes"));
        QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, item);
        QVERIFY(LibListWidget::s_dragItemXml.isEmpty() && LibListWidget::s_dragLibName.isEmpty());

        QTest::mousePress(list->viewport(), Qt::RightButton, {}, item);
        QVERIFY(LibListWidget::s_dragItemXml.isEmpty());
        QTest::mouseRelease(list->viewport(), Qt::RightButton, {}, item);

        // dialog mode stores nothing
        LibListWidget dialogList(nullptr, true);
        // Set up like the page's own list, with the same library, so that the dialog flag given to
        // the constructor is the difference being tested.
        dialogList.setFrame(&f.frame);
        dialogList.setLibrary(list->library());
        dialogList.resize(300, 300);
        dialogList.show();
        QTRY_VERIFY(dialogList.isVisible());
        QTest::mousePress(dialogList.viewport(), Qt::LeftButton, {}, dialogList.visualItemRect(dialogList.item(0)).center());
        QVERIFY(LibListWidget::s_dragItemXml.isEmpty());

        // without a library the items stay and presses are ignored
        list->setLibrary(nullptr);
        // Taking the library away keeps the three items on screen, so a press can still hit one
        // and must cope without the element behind it.
        QCOMPARE(list->count(), 3);
        QTest::mousePress(list->viewport(), Qt::LeftButton, {}, item);
        QVERIFY(LibListWidget::s_dragItemXml.isEmpty());
    }

    // Only the first row moves far enough to the left to start a drag. The others go as far or
    // farther in another direction, or stay just inside the left edge.
    void dragStartsOnlyFarLeft_data()
    {
        QTest::addColumn<QPoint>("offset");   // from the list's top-left, in units of 60 x s
        QTest::addColumn<bool>("starts");
        QTest::newRow("left") << QPoint(-2, 1) << true;
        QTest::newRow("just inside the margin") << QPoint(0, 1) << false;
        QTest::newRow("right") << QPoint(8, 1) << false;
        QTest::newRow("up") << QPoint(1, -3) << false;
        QTest::newRow("down") << QPoint(1, 12) << false;
    }
    // Presses an item, sends one mouse move to the computed place and checks whether a QDrag was
    // made. The move is sent straight to the viewport, so no real pointer is involved.
    void dragStartsOnlyFarLeft()
    {
        QFETCH(QPoint, offset);
        QFETCH(bool, starts);
        CanvasFixture f;
        LibrariesPage page(&f.frame, nullptr);
        page.createGallery();
        page.libOpenPredefinedLib(QStringLiteral("/Basic/shapes.jxt"));
        page.resize(300, 500);
        page.show();
        LibListWidget* list = page.openLists().value(0);
        QTRY_VERIFY(list->isVisible());
        const QPoint item = list->visualItemRect(list->item(0)).center();
        QTest::mousePress(list->viewport(), Qt::LeftButton, {}, item);
        QVERIFY(!LibListWidget::s_dragItemXml.isEmpty());
        // a drag runs its own loop until this key ends it
        QCoreApplication::postEvent(list, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
        const int unit = int(60 * UnitUtil::dpiScale96());
        // For a negative x two more pixels are added, so the point lies past the limit and not on
        // it: at scale 1 the first row gives -2 * 60 - 2 = -122.
        const QPoint to(offset.x() * unit + (offset.x() < 0 ? -2 : 0), offset.y() * unit);
        // The left button is given as held, not as the cause of the event, which is how Qt
        // describes a move during a drag.
        QMouseEvent moveEvent(QEvent::MouseMove, to, list->viewport()->mapToGlobal(to), Qt::NoButton, Qt::LeftButton,
                              Qt::NoModifier);
        QApplication::sendEvent(list->viewport(), &moveEvent);
        // The QDrag is a child of the list, so it can be counted there.
        QCOMPARE(list->findChildren<QDrag*>().size(), starts ? 1 : 0);
        QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, item);
        QVERIFY(LibListWidget::s_dragItemXml.isEmpty());
        // In the rows without a drag nothing has used up the Escape key posted above. It is
        // delivered now, while the list still exists and the test can absorb it.
        QCoreApplication::sendPostedEvents(list, QEvent::KeyPress);
    }

    void elementWithoutPreviewShowsLoadFailed()
    {
        JXLibrary signs, shapes;
        QVERIFY(signs.loadFromFile(QStringLiteral("./Signs/signs.jxt")));
        QVERIFY(shapes.loadFromFile(QStringLiteral("./Basic/shapes.jxt")));
        LibListWidget noPreviews(nullptr, false), withPreviews(nullptr, false);
        noPreviews.setLibrary(&signs);
        withPreviews.setLibrary(&shapes);
        QCOMPARE(noPreviews.count(), 2);
        // The expected picture depends on the screen: the image32 one is used for small images at
        // a pixel ratio of up to 1, the other one in the remaining cases.
        const QString failedPath = UnitUtil::isSmallImg() && UnitUtil::s_pixelRatio <= 1
            ? QStringLiteral(":/dock/image32/dock/1_loadfailed.png")
            : QStringLiteral(":/dock/image/dock/1_loadfailed.png");
        // Sent through a QIcon at 48 by 48, as the item's icon is, so that both images have been
        // through the same scaling before they are compared.
        const QImage failed = QIcon(QPixmap(failedPath)).pixmap(48, 48).toImage();
        QVERIFY(!failed.isNull());
        QCOMPARE(noPreviews.item(0)->icon().pixmap(48, 48).toImage(), failed);
        const QImage preview = withPreviews.item(0)->icon().pixmap(48, 48).toImage();
        // makeLibrary() fills previews with this colour. One pixel in the middle is enough and
        // does not depend on how the edges were scaled.
        QCOMPARE(preview.pixelColor(preview.width() / 2, preview.height() / 2), QColor(Qt::darkCyan));
    }

    // Plays the three drag events on the canvas without a real drag. The clip art must land near
    // the drop point as a new object of the page, and one undo must remove it.
    void dropOnCanvasLandsWhereDropped()
    {
        CanvasFixture f;
        // Gives the view enough room for a point 300 to the right of the centre topic and 200
        // below it.
        f.window.resize(1200, 800);
        JXLibrary lib;
        QVERIFY(lib.loadFromFile(QStringLiteral("./Basic/shapes.jxt")));
        // Does what a press on a list item would do. The mime data below carries only a fixed text
        // that marks the kind of drag; the element itself comes from these strings.
        LibListWidget::s_dragItemXml = lib.getAt(0)->xmlText;
        LibListWidget::s_dragLibName = lib.libName();
        JXMMShape* root = f.page()->centerTopic(false);
        const QPointF target = root->rect().bottomRight() + QPointF(300, 200);
        const QPoint at = f.view.pageToViewport(target);
        const int undo = f.doc->actionManager()->undoCount();
        const int objects = f.page()->childCount();
        QMimeData md;
        md.setData(QString::fromLatin1(LibListWidget::kMimeType), QByteArray("Library Item"));
        // Enter, move and drop are sent in the order Qt delivers them in a real drag, all at the
        // same point.
        QDragEnterEvent enter(at, Qt::MoveAction, &md, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(f.view.viewport(), &enter);
        QDragMoveEvent move(at, Qt::MoveAction, &md, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(f.view.viewport(), &move);
        QDropEvent drop(at, Qt::MoveAction, &md, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(f.view.viewport(), &drop);
        // The drop has to clear the stored element, since no mouse release reaches the list in
        // this test.
        QVERIFY(LibListWidget::s_dragItemXml.isEmpty());
        QCOMPARE(f.page()->childCount(), objects + 1);
        JXItem* added = f.page()->childAt(f.page()->childCount() - 1)->objToItem();
        QVERIFY(added);
        QCOMPARE(added->type(), int(JXKind::Clipart));
        // Two ways to pass: the drop point lies in the object's rectangle widened by 2, or the
        // object's centre is less than 100 away, measured as x plus y distance.
        QVERIFY2(added->rect().adjusted(-2, -2, 2, 2).contains(target) || (added->rect().center() - target).manhattanLength() < 100,
                 qPrintable(QStringLiteral("at %1,%2").arg(added->rect().x()).arg(added->rect().y())));
        QCOMPARE(f.doc->actionManager()->undoCount(), undo + 1);
        QVERIFY(f.doc->actionManager()->undo(1));
        QCOMPARE(f.page()->childCount(), objects);
    }

    // ---- tool box ------------------------------------------------------------------

    void toolBoxInsertKeepsCurrent_data()
    {
        // The current section is b at index 1. Inserting at 0 or 1 pushes it to 2 and has to be
        // announced; inserting at 2 or at the end leaves it at 1, so no signal may come.
        QTest::addColumn<int>("insertAt");
        QTest::addColumn<int>("newIndex");   // -1: no currentChanged
        QTest::newRow("before the current") << 0 << 2;
        QTest::newRow("at the current") << 1 << 2;
        QTest::newRow("after the current") << 2 << -1;
        QTest::newRow("at the end") << -1 << -1;
    }
    // The current section belongs to a widget and not to a number: whatever is inserted, b must
    // stay current, and currentChanged reports only a new index.
    void toolBoxInsertKeepsCurrent()
    {
        QFETCH(int, insertAt);
        QFETCH(int, newIndex);
        JXToolBox box;
        auto* a = new QWidget;
        auto* b = new QWidget;
        auto* c = new QWidget;
        box.insertItem(-1, a, QIcon(), QStringLiteral("a"));
        box.insertItem(-1, b, QIcon(), QStringLiteral("b"));
        box.insertItem(-1, c, QIcon(), QStringLiteral("c"));
        QCOMPARE(box.currentWidget(), a);   // the first one added
        box.setCurrentIndex(1);
        QSignalSpy spy(&box, &JXToolBox::currentChanged);
        // Choosing the section that is already current must not emit the signal. This also leaves
        // the spy empty for the insertion below.
        box.setCurrentIndex(1);
        QCOMPARE(spy.count(), 0);
        box.insertItem(insertAt, new QWidget, QIcon(), QStringLiteral("new"));
        QCOMPARE(box.currentWidget(), b);
        QCOMPARE(spy.count(), newIndex < 0 ? 0 : 1);
        if (newIndex >= 0)
            QCOMPARE(spy.first().first().toInt(), newIndex);
        QCOMPARE(box.currentIndex(), box.indexOf(b));
        QCOMPARE(box.count(), 4);
    }

    // Covers the ways a section can go: its widget is destroyed from outside, or it is removed by
    // index. Each must report the new current index, with -1 once the box is empty.
    void toolBoxRemoving()
    {
        JXToolBox box;
        auto* a = new QWidget;
        auto* b = new QWidget;
        box.insertItem(-1, a, QIcon(), QStringLiteral("a"));
        box.insertItem(-1, b, QIcon(), QStringLiteral("b"));
        box.setCurrentIndex(1);
        QSignalSpy spy(&box, &JXToolBox::currentChanged);
        // b is the current section, so the box has to notice the destruction, drop the section and
        // make a neighbour current.
        delete b;   // destroyed from outside: section 0 becomes current
        QCOMPARE(box.count(), 1);
        QCOMPARE(box.currentWidget(), a);
        QCOMPARE(spy.takeFirst().first().toInt(), 0);

        QWidget foreign;
        // The text must equal the warning letter for letter, including its spelling. QtTest also
        // fails the test if an announced message does not arrive.
        QTest::ignoreMessage(QtWarningMsg, "JXoolBox::setCurrentWidget: widget not contained in tool box");
        box.setCurrentWidget(&foreign);
        QCOMPARE(box.currentWidget(), a);
        QCOMPARE(spy.count(), 0);

        box.removeItem(0);   // the caller keeps the widget
        QCOMPARE(box.count(), 0);
        QCOMPARE(spy.takeFirst().first().toInt(), -1);
        // Removing a section leaves its widget alive and still a child of the box, so it is
        // deleted here by hand.
        QCOMPARE(a->parentWidget(), &box);
        delete a;
        // Looking up null in an empty box gives -1, the same as for a widget that is not
        // contained.
        QCOMPARE(box.indexOf(nullptr), -1);
    }

    // Gives each page its own background to see which button takes which colour: the button after
    // the current section is coloured, while the current button and the one before it keep the
    // box's window role.
    void toolBoxButtonBelowCurrentTakesItsColour()
    {
        JXToolBox box;
        QList<QWidget*> widgets;
        for (int i = 0; i < 3; ++i) {
            auto* w = new QWidget;
            w->setBackgroundRole(QPalette::Window);
            QPalette p = w->palette();
            // Only the red part changes, 0, 10 and 20, so a wrong page's colour is told apart by
            // that value.
            p.setColor(QPalette::Window, QColor(10 * i, 200, 30));
            w->setPalette(p);
            widgets << w;
            box.insertItem(-1, w, QIcon(), QString::number(i));
        }
        box.setCurrentIndex(1);
        // Read through the button's own background role, because the coloured button need not use
        // the Window role like the others.
        const QColor below = box.button(2)->palette().color(box.button(2)->backgroundRole());
        // Red is 20, so the button below the current section shows the colour of its own page, 2,
        // and not that of the current page 1.
        QCOMPARE(below, QColor(20, 200, 30));
        QCOMPARE(box.button(1)->backgroundRole(), QPalette::Window);
        QCOMPARE(box.button(1)->palette().color(QPalette::Window), box.palette().color(QPalette::Window));
        QCOMPARE(box.button(0)->backgroundRole(), QPalette::Window);
        // Only the scroll area of the current section is open; the other two are folded away.
        QVERIFY(box.scrollArea(1)->isVisibleTo(&box));
        QVERIFY(!box.scrollArea(0)->isVisibleTo(&box) && !box.scrollArea(2)->isVisibleTo(&box));

        // The signal carries the page widget and not an index, so a receiver that acts later still
        // finds the right section after others have moved.
        QSignalSpy closes(&box, &JXToolBox::closeItem);
        box.button(2)->closeBtn()->click();
        QCOMPARE(closes.count(), 1);
        QCOMPARE(closes.first().first().value<QWidget*>(), widgets[2]);
    }
};

// Provides main() with a QApplication for the widgets; the moc output included below belongs to
// the class declared in this .cpp file.
QTEST_MAIN(TestTopicLibrary)
#include "test_topic_library.moc"
