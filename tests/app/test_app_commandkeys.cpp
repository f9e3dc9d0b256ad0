// The default keys of the commands work whichever ribbon page shows, and in
// the full-screen window: each key, pressed on the canvas of the window at a
// real screen's size with each page showing (or in full screen), does its
// command's work; so do keys a saved shortcut file gives, and a key changed
// while the window runs. Runs on an X server of its own.
#include <QtTest>

#include "CommentWidget.h"
#include "DocumentCommands.h"
#include "EditCommands.h"
#include "FormatCommands.h"
#include "GCustomShortcut.h"
#include "JXFilePathManager.h"
#include "JXFullScreenView.h"
#include "JXMultiSel.h"
#include "MainWindow.h"
#include "SpellCheckWidget.h"
#include "SpellCommands.h"
#include "NoteEditor.h"
#include "TopicCommands.h"
#include "JXTool.h"
#include "ModalResponder.h"
#include "QtitanRibbon.h"
#include "app_fixtures.h"
#include "app_test_config.h"

#include <QClipboard>
#include <QDialog>
#include <QStackedWidget>

namespace {

// What a key does, checked after it is pressed.
enum Effect {
    Adds,          // one more object of the kind (floating topics: on the page)
    ToolMode,      // the tool takes the mouse in that mode (relationship, format painter)
    MoreTopics,    // one more topic
    FewerTopics,   // one topic less
    MovesToTop,    // the second main topic becomes the first
    SelectsRoot,   // the main idea is selected
    SelectsLevel,  // both main topics are selected
    ZoomTo100,     // the zoom goes from 150% to 100%
    NewStep,       // the document records one more undo step
    GoesFullScreen,// the canvas becomes a full-screen window
    ShowsPanel,    // the side panel shows that page
    OpensDialog,   // a modal dialog comes up
    UndoesStep,    // the document has one undo step less
    SelectsAll,    // every topic is selected
    Drills,        // the selected topic is drilled into
    ZoomChanges,   // the zoom leaves 150%
    NewDocument,   // another document shows
    NoteOpens,     // the note editor shows
    CommentOpens,  // the comment editor shows
    Folds,         // the main topics with subtopics fold
    Traverses,     // the topic (kind 0) or branch (kind 1) traversal starts
    ShowsBackstage,// the File menu opens (on its print page)
    ShowsSpellPanel,// the spell check panel shows
    Pastes,        // after the selected topic is copied: one more topic
};

const int kFullScreen = 5;
// Kind of a changed quick-access command: its button is off the bar.
const int OffQuickAccess = 1;
const char* const kPages[] = {"Home", "Page Style", "Slideshow", "Advanced", "View", "full screen"};

int topicCount(JXMMShape* from)
{
    int n = 1;
    for (int i = 0; i < from->subShapeNum(); ++i)
        n += topicCount(from->subShapeAt(i));
    return n;
}

struct Key
{
    const char* name;
    QKeySequence key;
    Effect effect;
    int kind;
    bool fullScreen; // the command runs in the full-screen window too
    // Checked with Home and View showing and in full screen only: keys of
    // the same kind as the ones checked on every page.
    bool somePages = false;
};
// Keys that change the map, then keys of the window's modes, panels and dialogs.
const Key kKeys[] = {
    {"relationship", QKeySequence(Qt::CTRL | Qt::Key_R), ToolMode, JXTool::ModeRelationship, true},
    // in full screen Ctrl+Shift+R draws rectangles
    {"straight relationship", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_R), ToolMode, JXTool::ModeRelationship, false},
    {"boundary", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_B), Adds, JXKind::Boundary, true},
    {"summary", QKeySequence(Qt::CTRL | Qt::Key_BracketRight), Adds, JXKind::Summary, true},
    {"callout", QKeySequence(Qt::ALT | Qt::Key_Return), Adds, JXKind::Callout, true},
    {"callout, keypad Enter", QKeySequence(Qt::ALT | Qt::KeypadModifier | Qt::Key_Enter), Adds,
     JXKind::Callout, true},
    {"floating topic", QKeySequence(Qt::ALT | Qt::Key_F), Adds, JXKind::FloatingTopic, true},
    {"parent topic", QKeySequence(Qt::SHIFT | Qt::Key_Insert), MoreTopics, 0, true},
    {"copy topic down", QKeySequence(Qt::CTRL | Qt::Key_D), MoreTopics, 0, true},
    {"copy topic up", QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_Up), MoreTopics, 0, true},
    {"delete selected topic", QKeySequence(Qt::SHIFT | Qt::Key_Delete), FewerTopics, 0, true},
    {"move topic to top", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Home), MovesToTop, 0, true},
    {"move topic up", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Up), MovesToTop, 0, true},
    {"select main idea", QKeySequence(Qt::CTRL | Qt::Key_Home), SelectsRoot, 0, true},
    {"select same level", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_A), SelectsLevel, 0, true},
    {"zoom 100%", QKeySequence(Qt::CTRL | Qt::Key_0), ZoomTo100, 0, true},
    {"numbering", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_U), NewStep, 0, true},
    {"copy to subtopic", QKeySequence(Qt::CTRL | Qt::Key_Insert), MoreTopics, 0, true, true},
    {"subtopic, Tab", QKeySequence(Qt::Key_Tab), MoreTopics, 0, true, true},
    {"subtopic, Ins", QKeySequence(Qt::Key_Insert), MoreTopics, 0, true, true},
    {"subtopic, Ctrl+Enter", QKeySequence(Qt::CTRL | Qt::Key_Return), MoreTopics, 0, true, true},
    {"topic after", QKeySequence(Qt::Key_Return), MoreTopics, 0, true, true},
    {"topic before", QKeySequence(Qt::SHIFT | Qt::Key_Return), MoreTopics, 0, true, true},
    {"delete", QKeySequence(Qt::Key_Delete), FewerTopics, 0, true, true},
    {"cut", QKeySequence(Qt::CTRL | Qt::Key_X), FewerTopics, 0, true, true},
    {"undo", QKeySequence(Qt::CTRL | Qt::Key_Z), UndoesStep, 0, true, true},
    {"undo, Alt+Backspace", QKeySequence(Qt::ALT | Qt::Key_Backspace), UndoesStep, 0, true, true},
    {"select all", QKeySequence(Qt::CTRL | Qt::Key_A), SelectsAll, 0, true, true},
    {"bold", QKeySequence(Qt::CTRL | Qt::Key_B), NewStep, 0, true, true},
    {"italic", QKeySequence(Qt::CTRL | Qt::Key_I), NewStep, 0, true, true},
    {"underline", QKeySequence(Qt::CTRL | Qt::Key_U), NewStep, 0, true, true},
    {"highlight", QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_D), NewStep, 0, true, true},
    {"drill", QKeySequence(Qt::Key_F4), Drills, 0, true, true},
    {"format painter", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C), ToolMode, JXTool::ModeFormatPainter, true, true},
    {"page width", QKeySequence(Qt::ALT | Qt::Key_F3), ZoomChanges, 0, true, true},
    {"whole page", QKeySequence(Qt::SHIFT | Qt::ALT | Qt::Key_F3), ZoomChanges, 0, true, true},
    {"fold", QKeySequence(Qt::CTRL | Qt::Key_F3), Folds, 0, true, true},
    {"task", QKeySequence(Qt::ALT | Qt::Key_G), NewStep, 0, true, true},
    {nullptr, {}, Adds, 0, false},
    {"full screen", QKeySequence(Qt::CTRL | Qt::Key_F5), GoesFullScreen, 0, false},
    {"brainstorming", QKeySequence(Qt::Key_F8), GoesFullScreen, 0, false},
    {"format panel", QKeySequence(Qt::Key_F6), ShowsPanel, 1, false},
    {"mark panel", QKeySequence(Qt::Key_F9), ShowsPanel, 2, false},
    {"clipart panel", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_I), ShowsPanel, 3, false},
    {"hyperlink", QKeySequence(Qt::CTRL | Qt::Key_K), OpensDialog, 0, true},
    {"table", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_J), OpensDialog, 0, true},
    {"tag manager", QKeySequence(Qt::CTRL | Qt::Key_G), OpensDialog, 0, true},
    {"multiple topics", QKeySequence(Qt::CTRL | Qt::Key_M), OpensDialog, 0, true},
    {"open", QKeySequence(Qt::CTRL | Qt::Key_O), OpensDialog, 0, true},
    {"save as", QKeySequence(Qt::Key_F12), OpensDialog, 0, true},
    {"save", QKeySequence(Qt::CTRL | Qt::Key_S), OpensDialog, 0, true, true},
    {"close", QKeySequence(Qt::CTRL | Qt::Key_W), OpensDialog, 0, true, true},
    {"close, Ctrl+F4", QKeySequence(Qt::CTRL | Qt::Key_F4), OpensDialog, 0, true, true},
    {"attachment", QKeySequence(Qt::CTRL | Qt::Key_H), OpensDialog, 0, true, true},
    {"picture", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_P), OpensDialog, 0, true, true},
    {"new", QKeySequence(Qt::CTRL | Qt::Key_N), NewDocument, 0, true, true},
    // in full screen Ctrl+P is the pencil
    {"print", QKeySequence(Qt::CTRL | Qt::Key_P), ShowsBackstage, 0, false, true},
    {"traverse topics", QKeySequence(Qt::Key_F5), Traverses, 0, false, true},
    {"traverse branches", QKeySequence(Qt::SHIFT | Qt::Key_F5), Traverses, 1, false, true},
    {"spell check", QKeySequence(Qt::Key_F7), ShowsSpellPanel, 0, false, true},
    {"note", QKeySequence(Qt::CTRL | Qt::Key_T), NoteOpens, 0, true, true},
    {"comment", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_T), CommentOpens, 0, true, true},
};

} // namespace

class TestAppCommandKeys : public QObject
{
    Q_OBJECT
private:
    TestConfigDir* m_config = nullptr;
    // One window serves the rows that read no saved file; each row starts on
    // a new map in it (freshSharedMap).
    TestConfigDir* m_sharedConfig = nullptr;
    std::unique_ptr<WindowMap> m_shared;
    bool m_dropShared = false;

    static bool showWindow(WindowMap& w)
    {
        w.window.resize(1920, 1080);
        w.window.show();
        w.window.activateWindow();
        return QTest::qWaitForWindowActive(&w.window) && w.window.width() == 1920;
    }
    // Effects that leave panels, editors or modes open the map's reset does not undo.
    static bool leavesWindowState(Effect e)
    {
        switch (e) {
        // after a traversal Alt+F does not reach the full-screen window
        case ShowsPanel: case ShowsBackstage: case Traverses: case ShowsSpellPanel: case NoteOpens:
        case CommentOpens:
            return true;
        default:
            return false;
        }
    }
    void dropShared()
    {
        m_shared.reset();
        GCustomShortcut::resetInstance();
        if (m_sharedConfig)
            closeFreshConfig(m_sharedConfig);
    }
    // The shared window back in the main window on its first ribbon page with
    // the select tool, showing a new map and no other document.
    // Empty when done, else what failed.
    QString freshSharedMap()
    {
        if (!m_shared) {
            m_sharedConfig = openFreshConfig();
            m_shared = std::make_unique<WindowMap>();
            return showWindow(*m_shared) ? QString() : QStringLiteral("the window did not come up");
        }
        WindowMap& w = *m_shared;
        if (w.view.isViewFullScreen())
            w.view.closeBrainstorming();
        if (!QTest::qWaitFor([&w] { return !w.view.isViewFullScreen() && !w.view.isWindow(); }))
            return QStringLiteral("full screen did not end");
        // a copy or paste finishes on its own time
        if (!w.waitIdle())
            return QStringLiteral("a copy or paste did not finish");
        const QList<JXDocument*> old = JXView::s_documents;
        w.doc = w.view.newDocument(QString());
        if (!w.doc)
            return QStringLiteral("no new map");
        for (JXDocument* d : old) {
            d->setModified(false);
            if (!w.frame.commands<DocumentCommands>()->closeDocument(d))
                return QStringLiteral("a map did not close");
        }
        if (w.view.document() != w.doc)
            w.frame.commands<DocumentCommands>()->activateDocument(w.doc);
        w.page = w.view.page();
        w.root = w.page ? w.page->centerTopic(true) : nullptr;
        if (!w.root || w.view.document() != w.doc || JXView::s_documents.size() != 1)
            return QStringLiteral("%1 maps open, %2 the new one shows, %3")
                .arg(JXView::s_documents.size())
                .arg(w.view.document() == w.doc)
                .arg(w.root ? "a main idea" : "no main idea");
        if (w.view.tool() && w.view.tool()->mode() != JXTool::ModeSelect) {
            w.view.tool()->resetState();
            w.view.tool()->setMode(JXTool::ModeSelect);
        }
        w.frame.ribbonBar()->setCurrentPage(0);
        w.window.activateWindow();
        if (QTest::qWaitForWindowActive(&w.window))
            return QString();
        // Without a window manager Qt can miss the main window's focus after
        // the full-screen window went while the X server gives it the focus,
        // so no new focus event comes: the focus goes through a window of the
        // test's own and back.
        {
            QWidget bounce;
            bounce.setGeometry(0, 0, 16, 16);
            bounce.show();
            bounce.activateWindow();
            if (!QTest::qWaitForWindowActive(&bounce))
                return QStringLiteral("no window takes the focus");
        }
        w.window.activateWindow();
        if (QTest::qWaitForWindowActive(&w.window))
            return QString();
        QWidget* other = QApplication::activeWindow();
        return QStringLiteral("the window is not active (%1 is)")
            .arg(other ? QString::fromLatin1(other->metaObject()->className()) : QStringLiteral("none"));
    }

    // The columns pressAndCheck reads; savedId: the command a saved file gives
    // the key, or with changedFrom the one whose key changes from it while the window runs.
    static void addColumns()
    {
        QTest::addColumn<QKeySequence>("key");
        QTest::addColumn<int>("effect");
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("savedId");
        QTest::addColumn<QKeySequence>("changedFrom");
    }

    // Rows of the keys of one part of the table (before or after its break), on each page.
    static void addRows(bool windowKeys)
    {
        addColumns();
        bool second = false;
        for (const Key& k : kKeys) {
            if (!k.name) {
                second = true;
                continue;
            }
            if (second != windowKeys)
                continue;
            for (int p = 0; p <= kFullScreen; ++p)
                if ((p < kFullScreen || k.fullScreen) && (!k.somePages || p == 0 || p >= kFullScreen - 1))
                    QTest::newRow(qPrintable(QStringLiteral("%1 on %2").arg(QLatin1String(k.name), QLatin1String(kPages[p]))))
                        << k.key << int(k.effect) << k.kind << p << QString() << QKeySequence();
        }
    }

    // Presses the row's key on the canvas with the row's page showing (or in
    // full screen) and checks the command's effect.
    void pressAndCheck()
    {
        QFETCH(QKeySequence, key);
        QFETCH(int, effect);
        QFETCH(int, kind);
        QFETCH(int, page);
        QFETCH(QString, savedId);
        QFETCH(QKeySequence, changedFrom);
        const bool liveChange = !changedFrom.isEmpty();
        if (!savedId.isEmpty() && !liveChange) {
            // A saved shortcut file gives the command the row's key; the window reads it.
            GCustomShortcut::resetInstance();
            ShortcutTable table = GCustomShortcut::builtInDefaults();
            QVERIFY(table.contains(savedId));
            table[savedId].keys = QStringList{key.toString(QKeySequence::PortableText)};
            GCustomShortcut saved;
            saved.setCurrentTable(table);
            QVERIFY(saved.saveToFile(JXFilePathManager::configPath(QStringLiteral("shortcuts.xml"))));
        }
        // A saved file is read when the window is made: that row makes its own.
        std::unique_ptr<WindowMap> own;
        if (!savedId.isEmpty()) {
            // Nothing to paste while the window makes its shortcuts (earlier rows copy).
            if (effect == Pastes)
                QGuiApplication::clipboard()->clear();
            own = std::make_unique<WindowMap>();
            QVERIFY(GCustomShortcut::instance()->commandKeys(savedId).contains(liveChange ? changedFrom : key));
            QVERIFY(showWindow(*own));
        } else {
            const QString failed = freshSharedMap();
            QVERIFY2(failed.isEmpty(), qPrintable(failed));
        }
        WindowMap& w = own ? *own : *m_shared;
        m_dropShared = !own && leavesWindowState(Effect(effect));
        w.add(QStringLiteral("Alpha"));
        JXMMShape* beta = w.add(QStringLiteral("Beta"));
        if (effect == Drills || effect == Folds)
            w.add(beta, QStringLiteral("Gamma"));
        w.view.selectObject(beta, true);
        Qtitan::RibbonBar* bar = w.frame.ribbonBar();
        QVERIFY(bar && bar->getPageCount() >= 5);
        if (page < kFullScreen) {
            bar->setCurrentPage(page);
            QCOMPARE(bar->currentPageIndex(), page);
            w.view.setFocus();
        } else {
            w.view.setFocus();
            QTest::keySequence(QApplication::focusWidget(), QKeySequence(Qt::CTRL | Qt::Key_F5));
            QTRY_VERIFY(w.view.isViewFullScreen());
            QVERIFY(w.view.isWindow());
            w.view.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&w.view));
            // As a user sees it: the selected topic shows the mini toolbar,
            // whose menus hold some of the same commands.
            w.view.selectObject(beta, true);
            QWidget* bar = w.frame.commands<FormatCommands>()->miniToolbarWidget();
            QVERIFY(bar);
            QTRY_VERIFY(bar->isVisible() && bar->window() == &w.view);
            w.view.setFocus();
        }
        if (effect == ZoomTo100 || effect == ZoomChanges)
            w.view.zoom(1.5, false);
        // the keys go where the focus is once the window holds it (full screen: the view's own window);
        // a window's shortcuts answer while it is the active window and no popup is up
        QWidget* const keysWindow = page < kFullScreen ? &w.window : static_cast<QWidget*>(&w.view);
        QTRY_VERIFY(QApplication::focusWidget() && QApplication::focusWidget()->window() == keysWindow
                    && QApplication::activeWindow() == keysWindow && !QApplication::activePopupWidget());
        QWidget* focus = QApplication::focusWidget();

        auto* main = qobject_cast<MainWindow*>(&w.window);
        QVERIFY(main);
        if (liveChange && kind == OffQuickAccess) {
            // As the bar's menu does: the button goes, a window shortcut keeps the key.
            QAction* button = main->quickAccessAction(savedId);
            QVERIFY(button && main->ribbonBar()->quickAccessBar()->isActionVisible(button));
            main->ribbonBar()->quickAccessBar()->setActionVisible(button, false);
            main->showQuickAction(savedId);
        }
        if (liveChange) {
            // As the Options shortcut dialog applies an edit.
            GCustomShortcut* table = GCustomShortcut::instance();
            QCOMPARE(table->setCommandKey(savedId, key.toString(QKeySequence::PortableText)),
                     int(GCustomShortcut::KeyApplied));
            table->reapplyAll();
        }

        const auto count = [&w](int kind) {
            int n = 0;
            for (JXObject* o : w.page->shapes())
                n += kind == JXKind::FloatingTopic ? o->type() == kind : findKind(o, kind) != nullptr;
            return n;
        };
        const int before = effect == Adds ? count(kind) : 0;
        const int topics = topicCount(w.page->centerTopic(true));
        const int steps = w.steps();
        QStackedWidget* panel = w.frame.sidePanelStack();
        if (effect == ShowsPanel) {
            QVERIFY(panel && panel->count() > kind);
            panel->setCurrentIndex(0);
        }
        if (effect == Pastes) {
            // Paste is enabled once something was copied.
            QAction* paste = w.frame.commands<EditCommands>()->pasteAction();
            QVERIFY(paste && !paste->isEnabled());
            QTest::keySequence(focus, QKeySequence(Qt::CTRL | Qt::Key_C));
            QVERIFY(w.waitIdle());
            QTRY_VERIFY(paste->isEnabled());
        }
        ModalResponder responder;
        if (effect == OpensDialog)
            responder.answer([](QWidget* modal) {
                if (auto* d = qobject_cast<QDialog*>(modal))
                    d->reject();
                else
                    modal->close();
            });

        if (liveChange) {
            // The key the command had before does nothing now.
            QTest::keySequence(focus, changedFrom);
            QCOMPARE(w.view.document(), w.doc);
            QCOMPARE(JXView::s_documents.size(), 1);
            QCOMPARE(w.steps(), steps);
            QVERIFY(responder.seen().isEmpty());
            SpellCheckWidget* spell = w.frame.commands<SpellCommands>()->existingSpellPanel();
            QVERIFY(!spell || !spell->isVisible());
            QCOMPARE(QApplication::focusWidget(), focus);
        }

        QTest::keySequence(focus, key);

        switch (effect) {
        case Adds:
            QCOMPARE(count(kind), before + 1);
            break;
        case ToolMode:
            QVERIFY(w.view.tool());
            QCOMPARE(w.view.tool()->mode(), kind);
            break;
        case MoreTopics:
        case Pastes:
            QTRY_COMPARE(topicCount(w.page->centerTopic(true)), topics + 1);
            break;
        case FewerTopics:
            QCOMPARE(topicCount(w.page->centerTopic(true)), topics - 1);
            break;
        case MovesToTop:
            QCOMPARE(w.root->subShapeAt(0), beta);
            break;
        case SelectsRoot:
            QCOMPARE(w.view.selection(), static_cast<JXOpeObject*>(w.root));
            break;
        case SelectsLevel:
            QVERIFY(w.view.selection() && w.view.selection()->objToMultiSel());
            QCOMPARE(w.view.selection()->objToMultiSel()->count(), 2);
            break;
        case ZoomTo100:
            QTRY_COMPARE(qRound(w.page->zoomFactor() * 100), 100);
            break;
        case NewStep:
            QCOMPARE(w.steps(), steps + 1);
            break;
        case GoesFullScreen:
            QTRY_VERIFY(w.view.isViewFullScreen());
            break;
        case ShowsPanel:
            QTRY_VERIFY(w.frame.isSidePanelOpen());
            QCOMPARE(panel->currentIndex(), kind);
            break;
        case OpensDialog:
            QVERIFY(responder.waitDone());
            QCOMPARE(responder.seen().size(), 1);
            break;
        case UndoesStep:
            QCOMPARE(w.steps(), steps - 1);
            break;
        case SelectsAll:
            QVERIFY(w.view.selection() && w.view.selection()->objToMultiSel());
            QCOMPARE(w.view.selection()->objToMultiSel()->count(), topics);
            break;
        case Drills:
            QVERIFY(beta->isDrilled());
            break;
        case ZoomChanges:
            QTRY_VERIFY(qRound(w.page->zoomFactor() * 100) != 150);
            break;
        case NewDocument:
            QTRY_VERIFY(w.view.document() && w.view.document() != w.doc);
            break;
        case NoteOpens:
            QTRY_VERIFY(w.view.noteEditor() && w.view.noteEditor()->isVisible());
            break;
        case Folds:
            QVERIFY(beta->isCollapsed());
            break;
        case Traverses: {
            QTRY_VERIFY(JXView::s_isFullTravel);
            JXFullScreenView* traversal = nullptr;
            for (QWidget* top : QApplication::topLevelWidgets())
                if (auto* v = qobject_cast<JXFullScreenView*>(top))
                    if (v->isVisible())
                        traversal = v;
            QVERIFY(traversal);
            QCOMPARE(traversal->branchMode(), kind == 1);
            traversal->exitButton()->click();
            QVERIFY(!JXView::s_isFullTravel);
            break;
        }
        case ShowsBackstage:
            QVERIFY(main->backstageView());
            QTRY_VERIFY(main->backstageView()->isVisible());
            break;
        case ShowsSpellPanel:
            QTRY_VERIFY(w.frame.commands<SpellCommands>()->existingSpellPanel()
                        && w.frame.commands<SpellCommands>()->existingSpellPanel()->isVisible());
            break;
        case CommentOpens:
            QTRY_VERIFY(w.frame.commands<TopicCommands>()->commentWidget()
                        && w.frame.commands<TopicCommands>()->commentWidget()->isVisible());
            break;
        }
    }

private slots:
    void init()
    {
        m_dropShared = false;
        QFETCH(QString, savedId);
        if (!savedId.isEmpty()) {
            dropShared();
            m_config = openFreshConfig();
        }
    }
    void cleanup()
    {
        if (m_config) {
            GCustomShortcut::resetInstance();
            closeFreshConfig(m_config);
        }
        // a failed row may leave anything open: the next row gets a new window
        if (m_dropShared || QTest::currentTestFailed())
            dropShared();
    }
    void cleanupTestCase() { dropShared(); }

    void mapKeysWorkEverywhere_data() { addRows(false); }
    void mapKeysWorkEverywhere() { pressAndCheck(); }
    void windowKeysWorkEverywhere_data() { addRows(true); }
    void windowKeysWorkEverywhere() { pressAndCheck(); }

    // Keys a user gave commands in a saved shortcut file work in every place too.
    void savedKeysWorkEverywhere_data()
    {
        addColumns();
        const QKeySequence noteKey(Qt::CTRL | Qt::SHIFT | Qt::Key_N);
        const QKeySequence boundaryKey(Qt::CTRL | Qt::ALT | Qt::Key_B);
        for (int p : {0, 4, kFullScreen}) {
            const QString page = QLatin1String(kPages[p]);
            QTest::newRow(qPrintable("note on " + page)) << noteKey << int(NoteOpens) << 0 << p << "AddNote"
                                                         << QKeySequence();
            QTest::newRow(qPrintable("boundary on " + page))
                << boundaryKey << int(Adds) << int(JXKind::Boundary) << p << "AddBoundary" << QKeySequence();
            if (p < kFullScreen)
                QTest::newRow(qPrintable("full screen on " + page))
                    << QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_F) << int(GoesFullScreen) << 0 << p << "FullScreenEdit"
                    << QKeySequence();
        }
        // A command the file gives the key of an action that is disabled at
        // start-up leaves the key to that action.
        QTest::newRow("export to PDF on Paste's key")
            << QKeySequence(Qt::CTRL | Qt::Key_V) << int(Pastes) << 0 << 0 << "ExportPDF" << QKeySequence();
    }
    void savedKeysWorkEverywhere() { pressAndCheck(); }

    // A command the saved file switches off, or gives a key another command
    // holds, has no key: its default key does nothing.
    void keysTheFileTakesAwayDoNothing_data()
    {
        QTest::addColumn<QString>("savedId");
        QTest::addColumn<QKeySequence>("key");    // the command's default key
        QTest::addColumn<QString>("savedKey"); // the file's key in conflict; empty: switched off
        QTest::newRow("spell check, key in conflict") << "ShowSpellCheck" << QKeySequence(Qt::Key_F7) << "F8";
        QTest::newRow("numbering, key in conflict")
            << "AddNumber" << QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_U) << "Ctrl+R";
        QTest::newRow("comment, switched off") << "AddComment" << QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_T)
                                               << QString();
    }
    void keysTheFileTakesAwayDoNothing()
    {
        QFETCH(QString, savedId);
        QFETCH(QKeySequence, key);
        QFETCH(QString, savedKey);
        ShortcutTable table = GCustomShortcut::builtInDefaults();
        QVERIFY(table.contains(savedId));
        if (savedKey.isEmpty()) {
            table[savedId].enabled = false;
        } else {
            table[savedId].keys = QStringList{savedKey};
            table[savedId].conflict = true;
        }
        GCustomShortcut saved;
        saved.setCurrentTable(table);
        QVERIFY(saved.saveToFile(JXFilePathManager::configPath(QStringLiteral("shortcuts.xml"))));
        GCustomShortcut::resetInstance();
        WindowMap w;
        QVERIFY(GCustomShortcut::instance()->commandKeys(savedId).isEmpty());
        QVERIFY(showWindow(w));
        w.add(QStringLiteral("Alpha"));
        JXMMShape* beta = w.add(QStringLiteral("Beta"));
        w.view.selectObject(beta, true);
        // The comment panel was opened from its button and closed once.
        TopicCommands* topics = w.frame.commands<TopicCommands>();
        QVERIFY(topics->commentAction() && topics->commentAction()->isEnabled());
        topics->commentAction()->trigger();
        QTRY_VERIFY(topics->commentWidget() && topics->commentWidget()->isVisible());
        topics->updateShapeComment(nullptr, false, true);
        QVERIFY(!topics->commentWidget()->isVisible());
        w.view.setFocus();
        QTRY_VERIFY(QApplication::focusWidget() && QApplication::focusWidget()->window() == &w.window
                    && QApplication::activeWindow() == &w.window && !QApplication::activePopupWidget());
        const int steps = w.steps();

        QTest::keySequence(QApplication::focusWidget(), key);

        QCOMPARE(w.steps(), steps);
        QVERIFY(!topics->commentWidget()->isVisible());
        SpellCheckWidget* spell = w.frame.commands<SpellCommands>()->existingSpellPanel();
        QVERIFY(!spell || !spell->isVisible());
    }

    // A key changed in the Options shortcut dialog moves at once: the new key
    // runs the command, the old one nothing.
    void changedKeyMovesAtOnce_data()
    {
        addColumns();
        const auto row = [](const char* name, const char* id, const QKeySequence& from, const QKeySequence& to,
                            Effect effect, int page, int kind = 0) {
            QTest::newRow(name) << to << int(effect) << kind << page << QString::fromLatin1(id) << from;
        };
        const QKeySequence ctrlN(Qt::CTRL | Qt::Key_N), ctrlAltN(Qt::CTRL | Qt::ALT | Qt::Key_N);
        row("new", "New", ctrlN, ctrlAltN, NewDocument, 0);
        row("new, off the quick-access bar", "New", ctrlN, ctrlAltN, NewDocument, 4, OffQuickAccess);
        row("save", "Save", QKeySequence(Qt::CTRL | Qt::Key_S), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_S),
            OpensDialog, 4);
        row("numbering", "AddNumber", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_U),
            QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_U), NewStep, 4);
        row("spell check", "ShowSpellCheck", QKeySequence(Qt::Key_F7), QKeySequence(Qt::SHIFT | Qt::Key_F7),
            ShowsSpellPanel, 0);
    }
    void changedKeyMovesAtOnce() { pressAndCheck(); }
};

QTEST_MAIN(TestAppCommandKeys)
#include "test_app_commandkeys.moc"
