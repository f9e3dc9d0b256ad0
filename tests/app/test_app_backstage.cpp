/*
 * Drives a real MainWindow through its backstage, the File menu, and checks what opening it,
 * choosing an entry and closing it do to the window, the document and the recorded usage events.
 * Every test makes its own window; where a document matters, a CanvasState makes the window's
 * canvas point at the test's JXDocument and tool. A click on an entry is imitated by making its
 * page active and then emitting actionClicked(). Message boxes and file dialogs are met by a
 * ModalResponder, whose answers are queued before the call that opens them. Static state outlives
 * a single test, so init() and cleanup() reset it around each one.
 */
#include <QAction>
#include <QApplication>
#include <QGraphicsView>
#include <QJsonObject>
#include <QLabel>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

#include "FileMenuCommands.h"
#include "ActionManager.h"
#include "DockWidget.h"
#include "NkToolButton.h"
#include "CefGeneralView.h"
#include "DataFormat.h"
#include "JXConfig.h"
#include "app_test_config.h"
#include "JXDocument.h"
#include "JXSelectTool.h"
#include "JXView.h"
#include "MainWindow.h"
#include "DocumentCommands.h"
#include "MdiView.h"
#include "SaveAsPage.h"
#include "SensitiveData.h"
#include "ModalResponder.h"
#include "QtitanRibbon.h"
#include "TestConfigDir.h"
#include "style/ThemeStyle.h"

using namespace Qtitan;

// Lets operatingToolBlocks() carry the enum in its data table: Qt Test stores columns by meta
// type. The macro has to stand at global scope, outside the unnamed namespace below.
Q_DECLARE_METATYPE(AppFrame::Backstage)

namespace {

// A canvas as the main window finds it: a child graphics view that is the model's view.

class FakeCanvas : public QGraphicsView, public JXView
{
public:
    // The parent matters: the view becomes a child of the window, which deletes it and in whose
    // tree CanvasState looks for views.
    explicit FakeCanvas(QWidget* parent) : QGraphicsView(parent) {}
};

// Gives a test access to the state that marks a drag in progress, so that no mouse events have to
// be sent.
class Tool : public JXSelectTool
{
public:
    using JXSelectTool::JXSelectTool;
    // Only the kind of operation is set; no item is moved. A test has to pass false again before
    // it expects the menu to open.
    void setOperating(bool on) { m_opeKind = on ? OpeMoving : OpeNone; }
};

// The window's canvas (made by the window, or a stand-in) with a document and a tool of the test.
class CanvasState
{
public:
    // Build it after the window and let it go before the window does, because the destructor
    // writes through a view that the window owns. Declaring it below the window in a test gives
    // that order.
    CanvasState(QWidget* window, JXDocument* doc)
    {
        // The first graphics view that is also a JXView wins. A failed cast gives null, so view is
        // still null after the loop when no view fits.
        for (QGraphicsView* v : window->findChildren<QGraphicsView*>())
            if ((view = dynamic_cast<JXView*>(v)))
                break;
        if (!view)
            view = new FakeCanvas(window);
        // Both old pointers are kept before they are replaced, as the destructor needs them.
        oldDocument = view->m_document;
        oldTool = view->m_tool;
        tool.reset(new Tool(view));
        view->m_document = doc;
        view->m_tool = tool.get();
    }
    // The body runs before the members are destroyed, so the view has its old tool back by the
    // time the unique_ptr frees the test's tool. Without this the view would be left pointing at a
    // deleted tool and at a document local to the test.
    ~CanvasState()
    {
        view->m_document = oldDocument;
        view->m_tool = oldTool;
    }
    JXView* view = nullptr;
    JXDocument* oldDocument = nullptr;
    JXTool* oldTool = nullptr;
    // Owned here; the view gets the bare pointer only.
    std::unique_ptr<Tool> tool;
};

} // namespace

// Qt Test runs the private slots in the order of their declaration, with init() before and
// cleanup() after each, and again for each data row. A slot whose name ends in _data fills the
// table for the slot named before the suffix.
class TestAppBackstage : public QObject
{
    Q_OBJECT
private:
    // Lives from init() to cleanup(), and so longer than the window, which is a local of the test
    // slot.
    TestConfigDir* m_config = nullptr;

    // Tells for each named page whether its menu entry is enabled. Pages whose name does not end
    // in ToMenu are left out, so looking one up gives the default of QMap::value(), which is false
    // unless the caller passes another.
    static QMap<QString, bool> entryStates(MainWindow& w)
    {
        // By the page's object name.
        QMap<QString, bool> states;
        for (QWidget* page : w.backstageView()->pages())
            if (page->objectName().endsWith("ToMenu"))
                states.insert(page->objectName(), w.backstageView()->actionForPage(page)->isEnabled());
        return states;
    }

private slots:
    // Runs before the test makes its window, so the window starts from the new directory and the
    // reset configuration. The backstage flag is static and would otherwise still be set after a
    // test that ended with the menu open.
    void init()
    {
        m_config = new TestConfigDir;
        JXConfig::instance().reset();
        // Documents reach the configuration through this static pointer; it has to be the same
        // object that the tests change through JXConfig::instance().
        JXDocument::s_config = &JXConfig::instance();
        OfficeStyle::s_isShowBackstage = false;
    }
    // Runs after a failed test too. The documents of the tests are locals and are gone by now, so
    // a pointer left in the static list would dangle into the next test.
    void cleanup()
    {
        JXView::s_documents.clear();
        delete m_config;
        m_config = nullptr;
    }

    void entriesWithoutDocument()
    {
        MainWindow w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.ribbonBar()->getSystemButton()->click();
        QVERIFY(w.backstageView()->isVisible());
        const QMap<QString, bool> states = entryStates(w);
        // The default is the opposite of what is expected: were the entry missing, value() would
        // give true and the comparison would fail. For the entries that must be enabled further
        // down, the built-in default of false does the same.
        QCOMPARE(states.value("SaveToMenu", true), false);
        QCOMPARE(states.value("SaveAsToMenu", true), false);
        QCOMPARE(states.value("ExportToMenu", true), false);
        QCOMPARE(states.value("PrintToMenu", true), false);
        QCOMPARE(states.value("NewToMenu"), true);
        // The key has to match the object name letter for letter, capital P included;
        // entriesInOrder() expects the same spelling.
        QCOMPARE(states.value("OPenToMenu"), true);
        QCOMPARE(states.value("ImportToMenu"), true);
    }

    // The File menu's pages are not part of the first window: they are made
    // when the menu first opens, all of them, and then once only.
    void pagesMadeWhenTheMenuFirstOpens()
    {
        MainWindow w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        FileMenuCommands* fileMenu = w.frame().commands<FileMenuCommands>();
        QVERIFY(!fileMenu->pagesMade());
        QVERIFY(w.backstageView()->pages().isEmpty());
        w.ribbonBar()->getSystemButton()->click();
        QVERIFY(w.backstageView()->isVisible());
        QVERIFY(fileMenu->pagesMade());
        const QList<QWidget*> pages = w.backstageView()->pages();
        // One page for each of the twelve entries that entriesInOrder() lists.
        QCOMPARE(pages.size(), 12);
        w.backstageView()->close();
        w.ribbonBar()->getSystemButton()->click();
        // The lists hold pointers, so they are equal only if the second opening shows the very
        // same widgets in the same order. Pages made anew would fail here even if their number
        // were right.
        QCOMPARE(w.backstageView()->pages(), pages);
    }

    void entriesInOrder()
    {
        MainWindow w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.ribbonBar()->getSystemButton()->click();
        QVERIFY(w.backstageView()->isVisible());
        QStringList entries;
        // Text, object name and "what's this" text are joined by bars, and an empty one leaves
        // nothing between them: Quit has neither of the last two and reads "Quit||". One
        // comparison thus covers the order, the titles and the markers.
        for (QAction* a : w.backstageView()->actions())
            entries << a->text() + "|" + a->objectName() + "|" + a->whatsThis();
        QCOMPARE(entries, QStringList({"Open|OPenToMenu|", "New|NewToMenu|newShowMenu",
                                       "Import|ImportToMenu|", "Cloud Documents||",
                                       "MindMap Gallery||isMindMapGallery",
                                       "Save|SaveToMenu|", "Save As|SaveAsToMenu|", "Export|ExportToMenu|",
                                       "Print|PrintToMenu|", "Quit||", "Account|AccountToMenu|",
                                       "Options|OptionsToMenu|"}));
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.ribbonBar()->getSystemButton()->click();
        // every title fits beside its icon, the longest ones too
        QFont f = w.backstageView()->font();
        // The titles are measured in a font 8 percent larger than the view's own: 10 points become
        // 10.8.
        f.setPointSizeF(f.pointSizeF() * 1.08);
        const QFontMetrics fm(f);
        for (QAction* a : w.backstageView()->actions()) {
            const QRect r = w.backstageView()->entryRect(a);
            QVERIFY2(a->isVisible() && r.height() > 0, qPrintable(a->text()));
            if (a->whatsThis() == QLatin1String("isMindMapGallery"))
                QVERIFY(!a->icon().pixmap(QSize(20, 20)).isNull());
            // Only the width beyond 86 pixels counts as room for the title: an entry 200 pixels
            // wide may hold a title of at most 114.
            QVERIFY2(r.width() - 86 >= fm.horizontalAdvance(a->text()), qPrintable(a->text()));
        }
    }

    // The state of the entries is settled when the menu opens and does not follow the document
    // while it is open. A change made in between shows only after closing and opening again.
    void modifiedDocumentEnablesSaveOnNextOpen()
    {
        MainWindow w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        JXDocument doc;
        CanvasState canvas(&w, &doc);
        // An unmodified document differs from having none: Save stays disabled as there is nothing
        // to write, while Save As and Export are enabled.
        doc.setModified(false);

        w.jumpToBackstageNew();
        QVERIFY(w.backstageView()->isVisible());
        QCOMPARE(w.backstageView()->getActivePage(), w.backstagePage(AppFrame::Backstage::New));
        QCOMPARE(entryStates(w).value("SaveToMenu"), false);
        QCOMPARE(entryStates(w).value("SaveAsToMenu"), true);
        QCOMPARE(entryStates(w).value("ExportToMenu"), true);

        doc.setModified(true);
        QCOMPARE(entryStates(w).value("SaveToMenu"), false);   // unchanged while open
        w.backstageView()->close();
        w.ribbonBar()->getSystemButton()->click();
        QVERIFY(w.backstageView()->isVisible());
        QCOMPARE(entryStates(w).value("SaveToMenu"), true);
    }

    // The command name also serves as the expected title of the message, so it has to be spelled
    // as the user sees it.
    void noDocumentMessage_data()
    {
        QTest::addColumn<QString>("command");
        QTest::newRow("export") << "Export";
        QTest::newRow("print") << "Print";
    }
    void noDocumentMessage()
    {
        QFETCH(QString, command);
        MainWindow w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        ModalResponder responder;
        // Queued before the jump, since a message box runs its own event loop and the jump would
        // not return until somebody answers it.
        responder.answer(QMessageBox::Ok);
        if (command == "Export")
            w.jumpToBackstageExport();
        else
            w.jumpToBackstagePrint();
        QVERIFY(responder.waitDone());
        // The responder notes a box as title and text joined by a bar, so the export row expects
        // "Export|No document!". With value(0) an empty list gives an empty string and a plain
        // failure instead of an assertion.
        QCOMPARE(responder.seen().value(0), command + "|No document!");
        QVERIFY(!w.backstageView()->isVisible());
    }

    void operatingToolBlocks_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<AppFrame::Backstage>("page");
        QTest::newRow("export") << "Export" << AppFrame::Backstage::Export;
        QTest::newRow("print") << "Print" << AppFrame::Backstage::Print;
        QTest::newRow("import") << "Import" << AppFrame::Backstage::Import;
    }
    // The same jump is made twice, first with the tool in the middle of a move and then with it
    // idle. The first must leave the menu closed, the second must open it on the page of the row.
    void operatingToolBlocks()
    {
        QFETCH(QString, command);
        QFETCH(AppFrame::Backstage, page);
        MainWindow w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        JXDocument doc;
        // With a document in place, a refused export or print can be put down to the tool and not
        // to the "No document!" message.
        CanvasState canvas(&w, &doc);
        auto run = [&]() {
            if (command == "Export")
                w.jumpToBackstageExport();
            else if (command == "Print")
                w.jumpToBackstagePrint();
            else
                w.jumpToBackstageImport();
        };
        // No answer is queued. It is there to show through seen() that the refusal is silent, with
        // no message in either run.
        ModalResponder responder;
        canvas.tool->setOperating(true);
        run();
        QVERIFY(!w.backstageView()->isVisible());
        canvas.tool->setOperating(false);
        run();
        QVERIFY(w.backstageView()->isVisible());
        QCOMPARE(w.backstageView()->getActivePage(), w.backstagePage(page));
        QVERIFY(responder.seen().isEmpty());
    }

    // The rows differ in where the document stands: with its file on disk, without any file yet,
    // or with a file that was deleted after the save. For the deleted one the user either writes
    // it again or picks another name.
    void saveCommand_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("saved before") << "local";
        QTest::newRow("never saved") << "new";
        QTest::newRow("file gone, saved again") << "gone";
        QTest::newRow("file gone, saved elsewhere") << "elsewhere";
    }
    void saveCommand()
    {
        QFETCH(QString, kind);
        MainWindow w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QTemporaryDir dir;
        const QString path = dir.filePath("map.rmfx");
        JXDocument doc;
        ModalResponder responder;
        QString expected = path;
        // This first save gives the document its local path. In the "new" row it is skipped, so
        // save() has to ask for a name.
        if (kind != "new")
            QVERIFY(doc.saveToJXMM(path, false, true));
        if (kind == "gone" || kind == "elsewhere") {
            QVERIFY(QFile::remove(path));
            // Answers are used in the order they were queued. In the "elsewhere" row the "No" to
            // writing the missing file again must therefore come before the file name below.
            responder.answer(kind == "gone" ? "Yes" : "No");
        }
        if (kind == "new" || kind == "elsewhere") {
            // The name is given without a suffix and save() is expected to add it: "fresh" becomes
            // "fresh.rmfx".
            expected = dir.filePath("fresh.rmfx");
            responder.answerFile(dir.filePath("fresh"));
        }
        // Set after the first save, because save() does not write an unchanged document, as the
        // next test shows.
        doc.setModified(true);
        CanvasState canvas(&w, &doc);
        const int clicks = usageEventCount("SL139_Click_to_Save");
        AppFrame::of(&w)->commands<DocumentCommands>()->save();
        QVERIFY2(responder.errors().isEmpty(), qPrintable(responder.errors().join('\n')));
        // Nothing left in the queue means that each expected dialog did come up.
        QCOMPARE(responder.pending(), 0);
        QVERIFY2(!doc.isModified(), qPrintable(doc.lastError() + responder.seen().join('|')));
        QCOMPARE(doc.localPath(), expected);
        QVERIFY(QFileInfo::exists(expected));
        QCOMPARE(usageEventCount("SL139_Click_to_Save"), clicks + 1);
        // The first path exists again in the "gone" row and still in the "local" row. In the "new"
        // row it was never written, and in the "elsewhere" row it must stay deleted.
        QCOMPARE(QFileInfo::exists(path), kind == "local" || kind == "gone");
    }

    void saveWithoutDocumentOrChanges()
    {
        MainWindow w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        ModalResponder responder;
        responder.answer(QMessageBox::Ok);
        AppFrame::of(&w)->commands<DocumentCommands>()->save();
        QVERIFY(responder.waitDone());
        QCOMPARE(responder.seen().value(0), QString("Save|No document!"));

        // An unchanged document is not written again.
        QTemporaryDir dir;
        JXDocument doc;
        QVERIFY(doc.saveToJXMM(dir.filePath("map.rmfx"), false, true));
        // Deleting the file makes a write visible: if save() wrote the unchanged document, the
        // file would be back.
        QVERIFY(QFile::remove(dir.filePath("map.rmfx")));
        CanvasState canvas(&w, &doc);
        AppFrame::of(&w)->commands<DocumentCommands>()->save();
        QVERIFY(!QFileInfo::exists(dir.filePath("map.rmfx")));
    }

    void saveEntrySavesAndCloses()
    {
        MainWindow w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QTemporaryDir dir;
        JXDocument doc;
        QVERIFY(doc.saveToJXMM(dir.filePath("map.rmfx"), false, true));
        doc.setModified(true);
        CanvasState canvas(&w, &doc);
        w.jumpToBackstageNew();
        QVERIFY(w.backstageView()->isVisible());
        const int before = usageEventCount("SL031_Save");
        // The signal carries no argument, so the page has to be active before it is emitted.
        // Turning the two lines round would report a click on the New page.
        w.backstageView()->setActivePage(w.backstagePage(AppFrame::Backstage::Save));
        emit w.backstageView()->actionClicked();
        QVERIFY(!w.backstageView()->isVisible());
        QVERIFY(!doc.isModified());
        QCOMPARE(usageEventCount("SL031_Save"), before + 1);
        // The next opening does not land on the empty Save entry.
        w.ribbonBar()->getSystemButton()->click();
        QVERIFY(w.backstageView()->getActivePage() != w.backstagePage(AppFrame::Backstage::Save));
    }

    void saveAsEntryAsksForAFile()
    {
        MainWindow w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QTemporaryDir dir;
        JXDocument doc;
        QVERIFY(doc.saveToJXMM(dir.filePath("map.rmfx"), false, true));
        CanvasState canvas(&w, &doc);
        ModalResponder responder;
        responder.answerFile(dir.filePath("copy"));
        // The jump only opens the Save As page; the file dialog comes with the click on the browse
        // card below.
        w.jumpToBackstageSaveAs(0);
        AppFrame::of(&w)->commands<FileMenuCommands>()->saveAsPage()->browseCard()->click();
        QVERIFY(responder.waitDone());
        QCOMPARE(doc.localPath(), dir.filePath("copy.rmfx"));
        QVERIFY(QFileInfo::exists(dir.filePath("copy.rmfx")));
        // The menu may close only after the event loop has run once more, so the check is repeated
        // until it holds or times out.
        QTRY_VERIFY(!w.backstageView()->isVisible());

        // A refused name is asked again; giving up writes nothing.
        responder.answerFile(dir.filePath("50%"));
        // The queue follows the dialogs: first the name with the percent sign, then the message
        // that refuses it, then the file dialog again, where an empty name stands for giving up.
        responder.answer(QMessageBox::Ok);
        responder.answerFile(QString());
        w.jumpToBackstageSaveAs(0);
        AppFrame::of(&w)->commands<FileMenuCommands>()->saveAsPage()->browseCard()->click();
        QVERIFY(responder.waitDone());
        QVERIFY(!QFileInfo::exists(dir.filePath("50%.rmfx")));
        // The document keeps the path of the earlier copy, so a cancelled Save As does not
        // redirect the next save.
        QCOMPARE(doc.localPath(), dir.filePath("copy.rmfx"));
    }

    void openingAndClosingTheBackstage()
    {
        // Set before the window is made, which then shows the colour strip from the start.
        // Otherwise the checks for hiding it and bringing it back would prove nothing.
        JXConfig::instance().showColorBar = true;
        MainWindow w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QVERIFY(w.colorStrip()->isVisible());
        w.ribbonBar()->getSystemButton()->click();
        QVERIFY(w.backstageView()->isVisible());
        // The system button names no page, and the menu then opens on New.
        QCOMPARE(w.backstageView()->getActivePage(), w.backstagePage(AppFrame::Backstage::New));
        QVERIFY(OfficeStyle::s_isShowBackstage);
        QVERIFY(!w.ribbonBar()->quickAccessBar()->isEnabled());
        QVERIFY(!w.minimizeAction()->isEnabled());
        QVERIFY(!w.colorStrip()->isVisible());
        w.backstageView()->close();
        QVERIFY(!OfficeStyle::s_isShowBackstage);
        QVERIFY(w.ribbonBar()->quickAccessBar()->isEnabled());
        QVERIFY(w.minimizeAction()->isEnabled());
        QVERIFY(w.colorStrip()->isVisible());
    }

    void saveEntryOfANeverSavedDocument()
    {
        MainWindow w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        JXDocument doc;
        doc.setModified(true);
        CanvasState canvas(&w, &doc);
        w.jumpToBackstageNew();
        // The number of events so far marks where the new ones begin; the loop below reads from
        // that index on.
        const int events = DataFormat::recentEvents().size();
        w.backstageView()->setActivePage(w.backstagePage(AppFrame::Backstage::Save));
        emit w.backstageView()->actionClicked();
        QVERIFY(w.backstageView()->isVisible());
        QCOMPARE(w.backstageView()->getActivePage(), w.backstagePage(AppFrame::Backstage::SaveAs));
        QStringList recorded;
        const QVector<QJsonObject> all = DataFormat::recentEvents();
        for (int i = events; i < all.size(); ++i)
            recorded << all[i].value("e").toString();
        // Only events starting with SL031_ or SL032_ are kept, so others recorded on the way do
        // not matter. The order counts: switching to the Save As page is recorded before the click
        // on Save itself.
        QCOMPARE(recorded.filter(QRegularExpression("^SL03[12]_")), QStringList({"SL032_Save_As", "SL031_Save"}));
    }

    void quitEntryClosesTheWindow()
    {
        MainWindow w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.jumpToBackstageNew();
        QWidget* quit = nullptr;
        // The Quit entry has no object name, so its page is found by its title.
        for (QWidget* page : w.backstageView()->pages())
            if (page->windowTitle() == "Quit")
                quit = page;
        QVERIFY(quit);
        const int exits = eventCount("File", "Software Exit");
        w.backstageView()->setActivePage(quit);
        emit w.backstageView()->actionClicked();
        QVERIFY(!w.backstageView()->isVisible());
        // The menu is closed when the click returns, but the window may follow a little later,
        // hence the repeated check.
        QTRY_VERIFY(!w.isVisible());
        QCOMPARE(eventCount("File", "Software Exit"), exits + 1);
    }

    void onlyTheFirstClosingSchedulesTheUpdateCheck()
    {
        MainWindow w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // No timer exists before the first closing; opening the menu does not make one either.
        QVERIFY(!w.firstUpdateCheckTimer());
        w.jumpToBackstageNew();
        QVERIFY(!w.firstUpdateCheckTimer());
        w.backstageView()->close();
        QTimer* timer = w.firstUpdateCheckTimer();
        QVERIFY(timer);
        QVERIFY(timer->isActive());
        QVERIFY(timer->isSingleShot());
        QCOMPARE(timer->interval(), 15000);
        // Stopped by hand so that a second closing which started it again would be noticed. The
        // comparison below also rules out a new timer in its place.
        timer->stop();
        w.jumpToBackstageNew();
        w.backstageView()->close();
        QCOMPARE(w.firstUpdateCheckTimer(), timer);
        QVERIFY(!timer->isActive());
    }

    // The menu takes the place of the document area and the status bar. Both are checked before
    // opening, so that their return after closing means something.
    void editingSurfaceHiddenWhileOpen()
    {
        MainWindow w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QVERIFY(w.mdiView()->isVisible());
        QVERIFY(w.statusBar()->isVisible());
        w.jumpToBackstageNew();
        QVERIFY(!w.mdiView()->isVisible());
        QVERIFY(!w.statusBar()->isVisible());
        w.backstageView()->close();
        QVERIFY(w.mdiView()->isVisible());
        QVERIFY(w.statusBar()->isVisible());
    }

    // The first two columns say what the user changes, the last two what the document must take
    // over on closing. They differ in one row only, the one that changes both.
    void pendingDocumentOptions_data()
    {
        QTest::addColumn<int>("widthChange");
        QTest::addColumn<bool>("flipCallouts");
        QTest::addColumn<bool>("widthApplied");
        QTest::addColumn<bool>("calloutsApplied");
        QTest::newRow("width") << 300 << false << true << false;
        QTest::newRow("callouts") << 0 << true << false << true;
        // Starting from a width of 1000, the document ends at 1300 and its callouts setting stays
        // as it was: a changed width takes precedence.
        QTest::newRow("both: width only") << 300 << true << true << false;
        QTest::newRow("nothing") << 0 << false << false << false;
    }
    void pendingDocumentOptions()
    {
        QFETCH(int, widthChange);
        QFETCH(bool, flipCallouts);
        QFETCH(bool, widthApplied);
        QFETCH(bool, calloutsApplied);
        MainWindow w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        JXDocument doc;
        QVERIFY(doc.createPage(0));
        CanvasState canvas(&w, &doc);
        const int width = doc.timelineTurnWidth;
        const bool callouts = doc.calloutsInLayout;
        w.jumpToBackstageNew();
        // A reference, so the writes below reach the options that closing applies. Opening the
        // menu fills them from the active document, so they have to be changed after the jump.
        FileMenuCommands::PendingDocOptions& pending = AppFrame::of(&w)->commands<FileMenuCommands>()->pendingDocOptions();
        QCOMPARE(pending.timelineTurnWidth, width);
        QCOMPARE(pending.calloutsInLayout, callouts);
        // Set in every row, the "nothing" row included: there the flag alone, with equal values,
        // must not produce an undo step.
        pending.changed = true;
        pending.timelineTurnWidth += widthChange;
        // Exclusive or turns the setting round when flipCallouts is true and leaves it alone when
        // it is false.
        pending.calloutsInLayout ^= flipCallouts;
        w.backstageView()->close();
        QCOMPARE(doc.timelineTurnWidth, widthApplied ? width + widthChange : width);
        QCOMPARE(doc.calloutsInLayout, calloutsApplied ? !callouts : callouts);
        const bool applied = widthApplied || calloutsApplied;
        QCOMPARE(doc.actionManager()->undoCount(), applied ? 1 : 0);
        // Undo has to bring back both values and redo the width. The redo also puts the undo count
        // back to 1, which the last check relies on.
        if (applied) {
            QVERIFY(doc.actionManager()->undo());
            QCOMPARE(doc.timelineTurnWidth, width);
            QCOMPARE(doc.calloutsInLayout, callouts);
            QVERIFY(doc.actionManager()->redo());
            QCOMPARE(doc.timelineTurnWidth, widthApplied ? width + widthChange : width);
        }
        // Applied once: the next closing changes nothing.
        w.jumpToBackstageNew();
        w.backstageView()->close();
        QCOMPARE(doc.actionManager()->undoCount(), applied ? 1 : 0);
    }

    void pendingOptionsStayWithTheirDocument()
    {
        MainWindow w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        JXDocument first;
        JXDocument second;
        QVERIFY(first.createPage(0));
        QVERIFY(second.createPage(0));
        CanvasState canvas(&w, &first);
        const int width = first.timelineTurnWidth;
        w.jumpToBackstageNew();
        AppFrame::of(&w)->commands<FileMenuCommands>()->pendingDocOptions().changed = true;
        AppFrame::of(&w)->commands<FileMenuCommands>()->pendingDocOptions().timelineTurnWidth = width + 500;
        // Another document becomes active before the File menu closes (opened, created, ...).
        canvas.view->m_document = &second;
        // Closing must apply the change to the document that was active when the menu opened, not
        // to the one the view shows now.
        w.backstageView()->close();
        // Both documents are new and start with the same width, so the width read from the first
        // also serves for the second.
        QCOMPARE(second.timelineTurnWidth, width);
        QCOMPARE(second.actionManager()->undoCount(), 0);
        QCOMPARE(first.timelineTurnWidth, width + 500);
        // A closed document is left alone.
        w.jumpToBackstageNew();
        AppFrame::of(&w)->commands<FileMenuCommands>()->pendingDocOptions().changed = true;
        AppFrame::of(&w)->commands<FileMenuCommands>()->pendingDocOptions().timelineTurnWidth = width + 900;
        // Taking the document off the static list makes it count as closed. The object itself is
        // still alive here, so its width can be read afterwards.
        JXView::s_documents.removeAll(&second);
        w.backstageView()->close();
        QCOMPARE(second.timelineTurnWidth, width);
    }

    void slidePreviewComesBackOnlyWhenItWasShown_data()
    {
        QTest::addColumn<bool>("shown");
        QTest::newRow("shown") << true;
        QTest::newRow("hidden") << false;
    }
    void slidePreviewComesBackOnlyWhenItWasShown()
    {
        QFETCH(bool, shown);
        MainWindow w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QWidget* dock = w.previewDock();
        QVERIFY(dock);
        // Set before the menu opens, since opening hides the dock either way. Closing has to
        // restore the earlier state and not simply show the dock.
        dock->setVisible(shown);
        w.jumpToBackstageNew();
        QVERIFY(!dock->isVisible());
        w.backstageView()->close();
        QCOMPARE(dock->isVisible(), shown);
    }

    void webPagesWithoutServiceAddress()
    {
        // Done before the window and its pages are made, so that they find no service address.
        SensitiveData::clear();
        MainWindow w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.ribbonBar()->getSystemButton()->click();
        QVERIFY(w.backstageView()->isVisible());
        QWidget* cloud = nullptr;
        QWidget* gallery = nullptr;
        // Neither page has an object name ending in ToMenu, so both are found by their titles.
        for (QWidget* page : w.backstageView()->pages()) {
            if (page->windowTitle() == "Cloud Documents")
                cloud = page;
            if (page->windowTitle() == "MindMap Gallery")
                gallery = page;
        }
        QVERIFY(cloud && gallery);
        const int cloudEvents = usageEventCount("SL026_Cloud_Documents");
        w.jumpToBackstageNew();
        // The second visit asks for a sign-in, which says why it cannot open.
        ModalResponder responder;
        // One answer is enough for the two visits below, because only the second brings up a
        // message.
        responder.answer(QMessageBox::Ok);
        for (int i = 0; i < 2; ++i) {
            w.backstageView()->setActivePage(cloud);
            emit w.backstageView()->actionClicked();
        }
        QVERIFY(responder.waitDone());
        QVERIFY(responder.seen().join('\n').contains("account service's address"));
        QCOMPARE(usageEventCount("SL026_Cloud_Documents"), cloudEvents + 2);
        // Built once, as a plain message: nothing is loaded without a trusted address.
        QVERIFY(AppFrame::of(&w)->commands<FileMenuCommands>()->cloudDocumentsView());
        QCOMPARE(AppFrame::of(&w)->commands<FileMenuCommands>()->cloudDocumentsView()->objectName(), QString("webPageMessage"));
        // Still one label after two visits: the second did not build the page again.
        QCOMPARE(cloud->findChildren<QLabel*>("webPageMessage").size(), 1);
        // The page says where its address is set.
        const QString said = cloud->findChild<QLabel*>("webPageMessage")->text();
        // The directory of the file is left open; only the text before it and the file name at the
        // end are fixed.
        QVERIFY2(said.contains("\nService addresses are set in /") && said.endsWith("/endpoints.xml."), qPrintable(said));
        QVERIFY(cloud->findChildren<CefGeneralView*>().isEmpty());

        // The gallery records its events for a click on the entry only.
        const int community = eventCount("Community", "SL109_Community", "Leftmenu_Community");
        w.backstageView()->close();
        AppFrame::of(&w)->commands<FileMenuCommands>()->jumpToBackstageGallery();
        QVERIFY(w.backstageView()->isVisible());
        QCOMPARE(w.backstageView()->getActivePage(), gallery);
        QCOMPARE(eventCount("Community", "SL109_Community", "Leftmenu_Community"), community);
        w.backstageView()->setActivePage(gallery);
        emit w.backstageView()->actionClicked();
        QCOMPARE(eventCount("Community", "SL109_Community", "Leftmenu_Community"), community + 1);
        QCOMPARE(gallery->findChildren<QLabel*>("webPageMessage").size(), 1);
    }

    void openAndSaveAsSelectRow()
    {
        MainWindow w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.jumpToBackstageOpen(2);
        QCOMPARE(w.backstageView()->getActivePage(), w.backstagePage(AppFrame::Backstage::Open));
        // Closed in between, so the Save As jump has to open the menu by itself and cannot rely on
        // its being open.
        w.backstageView()->close();
        w.jumpToBackstageSaveAs(1);
        QCOMPARE(w.backstageView()->getActivePage(), w.backstagePage(AppFrame::Backstage::SaveAs));
        QVERIFY(w.backstageView()->isVisible());
    }
};

// Makes the QApplication and runs the slots. The class is declared in a source file, so its moc
// output has to be included below for the slots to be known.
QTEST_MAIN(TestAppBackstage)
#include "test_app_backstage.moc"
