// The main window's clipboard, delete, paste, paste special, info-icon
// remove, undo and redo commands, and the multiple-topics command.
#include <QClipboard>
#include <QListWidget>
#include <QMainWindow>
#include <QMimeData>
#include <QtTest>

#include "ActionManager.h"
#include "AddMultiTopicDialog.h"
#include "AppFrame.h"
#include "AppWindow.h"
#include "ClipbdManager.h"
#include "EditCommands.h"
#include "GalleryItemUndo.h"
#include "GalleryMenu.h"
#include "JXMMShape.h"
#include "JXPage.h"
#include "JXSlideSheet.h"
#include "JXText.h"
#include "JXTool.h"
#include "MdiView.h"
#include "ModalResponder.h"
#include "PasteSpecialDialog.h"
#include "QtitanRibbon.h"
#include "RibbonBackstageView.h"
#include "TextLabel.h"
#include "UnitUtil.h"
#include "app_fixtures.h"
#include "app_test_config.h"

namespace {
// A window with a map: main idea, subtopics "A" and "B".
struct ClipboardMap : WindowMap
{
    // Members are built in order, so adding "B" is the newest undo step: a single undo takes b off
    // the page and leaves a in place, which redoKeys() depends on.
    JXMMShape* a = add(QStringLiteral("A"));
    JXMMShape* b = add(QStringLiteral("B"));

    // Counted over the whole branch of the main idea. Tests compare a count from before a command
    // with one from after it, so only the difference matters.
    int topics() const { return int(root->allBranchShapes(true).size()); }
};

// Reads the clipboard of the whole application, trimmed so that a line break after the copied
// topic does not matter. Missing data and blank text both come back empty.
QString copiedText()
{
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    return data ? data->text().trimmed() : QString();
}
} // namespace

// Each test builds its own window and calls the command slots directly, except where the key
// handling itself is tested. Event counts are compared as differences from a count taken at the
// start of the step. Answers for modal dialogs are queued before the command that opens them,
// because the command does not return until its dialog is closed.
class TestAppClipboard : public QObject
{
    Q_OBJECT
private:
    // Set by init() and handed back in cleanup(), so it belongs to one test function or one data
    // row at a time.
    TestConfigDir* m_config = nullptr;

private slots:
    // Qt Test runs this before each test function and again before each data row. The clipboard
    // and the static keep-format flag outlive a window, so without the reset one row would see
    // what the row before it left.
    void init()
    {
        m_config = openFreshConfig();
        QGuiApplication::clipboard()->clear();
        ClipbdManager::s_pasteKeepFormat = true;
    }
    // Runs after a failed test too, so the next one still starts from a fresh configuration.
    void cleanup() { closeFreshConfig(m_config); }

    // Uses a bare main window instead of ClipboardMap: there Paste, Cut and Copy must be disabled,
    // while Multiple Topics is enabled.
    void clipboardGroup()
    {
        const auto mainWindow = makeMainWindow();
        QMainWindow& w = *mainWindow;
        AppFrame& frame = *AppFrame::of(mainWindow.get());
        // Both indexes count from zero, so this is the second group of the first page. Moving a
        // group in the ribbon breaks this lookup, and the title check below then shows it.
        Qtitan::RibbonGroup* group = frame.ribbonBar()->getPage(0)->getGroup(1);
        QVERIFY(group);
        QCOMPARE(group->title(), QStringLiteral("Clipboard"));
        QStringList texts;
        for (QAction* a : group->actions())
            texts << a->text();
        QCOMPARE(texts, QStringList({"Paste", "Cut", "Copy", "Format Painter"}));
        QCOMPARE(frame.commands<EditCommands>()->pasteAction()->shortcut(), QKeySequence(QStringLiteral("Ctrl+V")));
        QCOMPARE(frame.commands<EditCommands>()->cutAction()->shortcut(), QKeySequence(QStringLiteral("Ctrl+X")));
        QCOMPARE(frame.commands<EditCommands>()->copyAction()->shortcut(), QKeySequence(QStringLiteral("Ctrl+C")));
        for (QAction* a : {frame.commands<EditCommands>()->pasteAction(), frame.commands<EditCommands>()->cutAction(), frame.commands<EditCommands>()->copyAction()})
            QVERIFY(!a->isEnabled());
        auto* menu = w.findChild<QMenu*>(QStringLiteral("pasteMenu"));
        QVERIFY(menu);
        QCOMPARE(menu->actions(), QList<QAction*>({frame.commands<EditCommands>()->pasteAction(), frame.commands<EditCommands>()->pasteSpecialAction()}));
        // The key text of Paste Special is kept in the action's data, behind a tab, so it is
        // compared there and not through shortcut().
        QCOMPARE(frame.commands<EditCommands>()->pasteSpecialAction()->data().toString(), QStringLiteral("\tCtrl+Alt+V"));
        // The Topic group's button opens the multiple-topics dialog.
        QAction* multiple = nullptr;
        // The search has no break, so if several actions carry this text the last one found is
        // checked.
        for (QAction* a : w.findChildren<QAction*>())
            if (a->text() == QLatin1String("Multiple Topics"))
                multiple = a;
        QVERIFY(multiple);
        QVERIFY(multiple->isEnabled());
        QCOMPARE(multiple->shortcut(), QKeySequence(QStringLiteral("Ctrl+M")));
    }

    // A copy raises a busy guard that lasts until the view is idle again. A copy made before that
    // must change neither the clipboard nor the event count.
    void secondCopyWithinTheGuardIsDropped()
    {
        ClipboardMap f;
        const int events = eventCount("Home", "Copy");
        f.view.selectObject(f.a, true);
        f.frame.commands<EditCommands>()->copySlot();
        f.view.selectObject(f.b, true);
        f.frame.commands<EditCommands>()->copySlot();
        // The second call ran with B selected, so finding "A" here proves that it was dropped and
        // not merely late.
        QCOMPARE(copiedText(), QStringLiteral("A"));
        QVERIFY(f.waitIdle());
        f.frame.commands<EditCommands>()->copySlot();
        QCOMPARE(copiedText(), QStringLiteral("B"));
        // Three calls were made but two are counted: the dropped one leaves no event.
        QCOMPARE(eventCount("Home", "Copy"), events + 2);
    }

    // With the backstage open, a copy must leave the clipboard as it was and report no event.
    void backstageKeepsTheClipboard()
    {
        ClipboardMap f;
        // A child widget is visible only inside a shown window, so the backstage check needs the
        // window on screen.
        f.window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f.window));
        f.frame.backstageView()->open();
        QVERIFY(f.frame.backstageView()->isVisible());
        const int events = eventCount("Home", "Copy");
        f.view.selectObject(f.a, true);
        f.frame.commands<EditCommands>()->copySlot();
        // init() emptied the clipboard, so text here could only come from the refused copy.
        QVERIFY(copiedText().isEmpty());
        QCOMPARE(eventCount("Home", "Copy"), events);
        // The guard is raised even though nothing was copied, so the test waits for it to drop
        // before going on.
        QVERIFY(f.view.isCopyOrPasteBusy());
        QVERIFY(f.waitIdle());
        f.frame.backstageView()->close();
    }

    // Answers holds one button for each dialog expected, and messages the dialogs themselves as
    // "title|text". Empty lists mean that the cut must not open a dialog at all.
    void cut_data()
    {
        QTest::addColumn<QString>("selection");
        QTest::addColumn<QStringList>("answers");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<int>("topicsGone");
        const QString linkQuestion = QStringLiteral(
            "Delete Shapes|The current page contains Bi-Directional Links. The link will be invalid after deletion. "
            "This cannot be undone. Are you sure you want to delete it?");
        QTest::newRow("nothing selected") << QString() << QStringList() << QStringList() << 0;
        QTest::newRow("main idea alone") << "root" << QStringList{"OK"}
                                         << QStringList{"Cut Shape|The shape can't be cut."} << 0;
        QTest::newRow("a topic") << "a" << QStringList() << QStringList() << 1;
        // Only the question is listed: after "No" a second box saying that the shape can't be cut
        // would fail the row.
        QTest::newRow("deletion declined is not reported")
            << "linked" << QStringList{"No"} << QStringList{linkQuestion} << 0;
    }
    // The whole list of dialogs is compared, so an unexpected box fails the test just as a missing
    // one does.
    void cut()
    {
        QFETCH(QString, selection);
        QFETCH(QStringList, answers);
        QFETCH(QStringList, messages);
        QFETCH(int, topicsGone);
        ClipboardMap f;
        // A default link entry with no real partner is enough to bring up the question about
        // links.
        if (selection == "linked")
            f.a->beDLinkedNodesRef().append(btdp::DLinkedNodeInfo());
        // "root" selects the main idea, an empty string selects nothing, and both "a" and "linked"
        // select topic A.
        f.view.selectObject(selection == "root" ? f.root : selection.isEmpty() ? nullptr : f.a, true);
        const int topics = f.topics();
        const int events = eventCount("Home", "Cut");
        ModalResponder responder;
        for (const QString& answer : answers)
            responder.answer(answer);
        f.frame.commands<EditCommands>()->cutSlot();
        QCOMPARE(responder.seen(), messages);
        QVERIFY(responder.errors().isEmpty());
        QCOMPARE(f.topics(), topics - topicsGone);
        // The event is counted in every row, even when nothing was selected or the cut was refused
        // or declined.
        QCOMPARE(eventCount("Home", "Cut"), events + 1);
        if (topicsGone)
            QCOMPARE(copiedText(), QStringLiteral("A"));
    }

    // The main idea can be copied, but pasting it into a page that already has one is refused with
    // a message and adds no topic.
    void secondMainIdeaIsRefused()
    {
        ClipboardMap f;
        f.view.selectObject(f.root, true);
        f.frame.commands<EditCommands>()->copySlot();
        // Copy and paste share one busy state on the view, so the copy has to finish before the
        // paste is tried.
        QVERIFY(f.waitIdle());
        f.view.selectObject(nullptr, true);
        const int topics = f.topics();
        ModalResponder responder;
        responder.answer("OK");
        f.frame.commands<EditCommands>()->pasteSlot();
        QCOMPARE(responder.seen(), QStringList{"Paste Shape|Each page can only contain one Main Idea."});
        QVERIFY(responder.errors().isEmpty());
        QCOMPARE(f.topics(), topics);
        // The marker is set although the paste was refused.
        QVERIFY(f.doc->pasteMarker);
    }

    // The second paste comes before control returns to the event loop, so the guard of the first
    // is still up.
    void pasteTwiceWithinTheGuardPastesOnce()
    {
        ClipboardMap f;
        QGuiApplication::clipboard()->setText(QStringLiteral("pasted"));
        const int events = eventCount("Home", "Paste", "Paste");
        f.view.selectObject(f.a, true);
        f.frame.commands<EditCommands>()->pasteSlot();
        // Selected again so that both pastes aim at A, whatever the first one left selected. Had
        // the second run as well, A would have two subtopics and not one.
        f.view.selectObject(f.a, true);
        f.frame.commands<EditCommands>()->pasteSlot();
        QCOMPARE(f.a->subShapeNum(), 1);
        QCOMPARE(eventCount("Home", "Paste", "Paste"), events + 1);
    }

    // Where the paste must set the flag, "before" is the opposite of "after", so doing nothing
    // fails. Where the flag must be kept, the option is 0 and the flag starts true, so a paste
    // that wrongly applied the option would turn it false.
    void keepFormatFlag_data()
    {
        QTest::addColumn<int>("option");       // 0 plain text, 1 keep format
        QTest::addColumn<QString>("html");
        QTest::addColumn<bool>("image");
        QTest::addColumn<bool>("map");
        QTest::addColumn<bool>("before");
        QTest::addColumn<bool>("after");
        const QString picture = QStringLiteral("<img src=\"data:image/png;base64,iVBORw0KGgo=\">");
        QTest::newRow("web text, keep format") << 1 << "<b>bold</b> text" << false << false << false << true;
        QTest::newRow("web text, plain text") << 0 << "<b>bold</b> text" << false << false << true << false;
        QTest::newRow("image only keeps the flag") << 0 << QString() << true << false << true << true;
        // Next to an image, a single letter of text does not count as text and the flag stays. The
        // two letters of the next row do count, and option 0 turns it off.
        QTest::newRow("picture with a one-letter caption") << 0 << "<p>x</p>" << true << false << true << true;
        QTest::newRow("picture with a caption") << 0 << "<p>xy</p>" << true << false << true << false;
        // No image data is set here, only HTML whose whole content is an embedded picture. With no
        // text in it, it is treated like an image.
        QTest::newRow("html holding only a data picture") << 0 << picture << false << false << true << true;
        QTest::newRow("map data keeps the flag") << 0 << "<p>topic</p>" << false << true << true << true;
    }
    void keepFormatFlag()
    {
        QFETCH(int, option);
        QFETCH(QString, html);
        QFETCH(bool, image);
        QFETCH(bool, map);
        QFETCH(bool, before);
        QFETCH(bool, after);
        ClipboardMap f;
        JXConfig::instance().normalPasteMode = option;
        auto* data = new QMimeData;
        // Tests for null, not empty: the image-only row passes QString() and so gets no HTML
        // format at all.
        if (!html.isNull())
            data->setHtml(html);
        if (image) {
            QImage picture(4, 4, QImage::Format_ARGB32);
            picture.fill(Qt::blue);
            data->setImageData(picture);
        }
        if (map)
            data->setData(QLatin1String(ClipbdManager::kMapMime), QByteArray("<ramiflow-clip/>"));
        // The clipboard takes ownership of the data, which is why it is allocated with new and not
        // deleted here.
        QGuiApplication::clipboard()->setMimeData(data);
        // Set after the window is built and right before the paste, so nothing done during setup
        // can change the starting value.
        ClipbdManager::s_pasteKeepFormat = before;
        f.view.selectObject(f.a, true);
        f.frame.commands<EditCommands>()->pasteSlot();
        QCOMPARE(ClipbdManager::s_pasteKeepFormat, after);
    }

    // The same two lines of text go through each choice: splitting gives two topics, unformatted
    // text gives one with the line break turned into a space, and accepting without a choice gives
    // the same result as splitting.
    void pasteSpecialChoice_data()
    {
        QTest::addColumn<int>("row");          // -1: accepted without a choice
        QTest::addColumn<QStringList>("pasted");
        QTest::newRow("split paragraph") << 0 << QStringList{"one", "two"};
        QTest::newRow("unformatted text") << 1 << QStringList{"one two"};
        QTest::newRow("no row falls back to paste") << -1 << QStringList{"one", "two"};
    }
    void pasteSpecialChoice()
    {
        QFETCH(int, row);
        QFETCH(QStringList, pasted);
        ClipboardMap f;
        // The text ends in a line break, which must not lead to a third, empty topic or to a
        // trailing space.
        QGuiApplication::clipboard()->setText(QStringLiteral("one\ntwo\n"));
        f.view.selectObject(f.a, true);
        QStringList offered;
        const int events = eventCount("Home", "Paste", "Paste Special");
        ModalResponder responder;
        // Runs while pasteSpecial() is waiting on its dialog, so capturing the local list by
        // reference is valid. A failing QVERIFY in here leaves only the lambda, and the test
        // function goes on after it.
        responder.answer([row, &offered](QWidget* w) {
            auto* dialog = qobject_cast<PasteSpecialDialog*>(w);
            QVERIFY(dialog);
            for (int i = 0; i < dialog->listWidget()->count(); ++i)
                offered << dialog->listWidget()->item(i)->text();
            if (row >= 0)
                dialog->pasteItemClicked(dialog->listWidget()->item(row));
            else
                dialog->accept();
        });
        f.frame.commands<EditCommands>()->pasteSpecial();
        QVERIFY(responder.errors().isEmpty());
        QCOMPARE(offered, QStringList({"Unformatted Text (Split paragraph)", "Unformatted Text"}));
        QStringList texts;
        for (int i = 0; i < f.a->subShapeNum(); ++i)
            texts << f.a->subShapeAt(i)->text()->plainText();
        QCOMPARE(texts, pasted);
        QCOMPARE(eventCount("Home", "Paste", "Paste Special"), events + 1);
    }

    // Removing the note from its icon must be a single undo step that brings the same note back.
    void removingANoteIsOneStep()
    {
        ClipboardMap f;
        f.a->setNoteHtml(QStringLiteral("<p>remember</p>"));
        // Read back from the topic, because the stored HTML need not equal the string passed in.
        // Undo is compared with this value.
        const QString note = f.a->noteHtml();
        // The two fields take the place of a real click on the icon: deleteStaticInfo() reads the
        // topic and the code from them. Code 801 removes the note, and 805 in the next test
        // removes the slides.
        f.view.m_clickedObject = f.a;
        f.view.m_clickedCode = 801;
        const int steps = f.steps();
        f.frame.commands<EditCommands>()->deleteStaticInfo();
        QVERIFY(!f.a->hasNote());
        QCOMPARE(f.steps(), steps + 1);
        // Names are listed newest first, so entry 0 is the step just made. value() gives an empty
        // string for an empty list, so the comparison fails cleanly instead of asserting.
        QCOMPARE(f.doc->actionManager()->undoActionNames().value(0), QStringLiteral("Edit Note"));
        f.frame.commands<EditCommands>()->undoSlot();
        QCOMPARE(f.a->noteHtml(), note);
    }

    // Removing slides marks the document as modified but adds no undo step, unlike removing a
    // note.
    void removingSlidesIsNotUndoable()
    {
        ClipboardMap f;
        JXSlideShow* deck = f.view.page()->slideSheet().createSlideShow(f.view.page());
        deck->appendSlide(f.a->id());
        // Cleared after the setup, so that isModified() below can only be true because of the
        // removal.
        f.doc->setModified(false, false);
        f.view.m_clickedObject = f.a;
        f.view.m_clickedCode = 805;
        const int steps = f.steps();
        f.frame.commands<EditCommands>()->deleteStaticInfo();
        QVERIFY(!f.a->hasSlide());
        QVERIFY(f.doc->isModified());
        QCOMPARE(f.steps(), steps);
        // Anything but a topic is left alone.
        f.view.m_clickedObject = nullptr;
        // Nothing is compared afterwards; the test only needs the call to return with no clicked
        // object.
        f.frame.commands<EditCommands>()->deleteStaticInfo();
    }

    // A running paste blocks undo but not redo, while an operating tool blocks both.
    void undoAndRedoGuards_data()
    {
        QTest::addColumn<QString>("state");
        QTest::addColumn<bool>("undoes");
        QTest::addColumn<bool>("redoes");
        QTest::newRow("idle") << "idle" << true << true;
        QTest::newRow("paste running") << "busy" << false << true;
        QTest::newRow("tool operating") << "tool" << false << false;
    }
    // Redo is tried first, then undo. With n steps at the start, undo(1) leaves n-1. When idle,
    // redo returns to n and undo goes back to n-1; while a paste is running, redo reaches n and
    // the refused undo leaves it there; with a tool operating, the count stays at n-1.
    void undoAndRedoGuards()
    {
        QFETCH(QString, state);
        QFETCH(bool, undoes);
        QFETCH(bool, redoes);
        ClipboardMap f;
        f.doc->actionManager()->undo(1);   // something to redo
        // Cleared so that the check after redoSlot() does not see a value left by the undo above.
        f.doc->m_wasUndone = false;
        const int redoSteps = f.doc->actionManager()->redoCount();
        if (state == "busy")
            f.view.setCopyOrPasteBusy(true);
        if (state == "tool")
            QVERIFY(f.view.tool()->startInsertDrag(QPointF(), JXTool::OpeInsertText));
        f.frame.commands<EditCommands>()->redoSlot();
        QCOMPARE(f.doc->actionManager()->redoCount(), redoSteps - (redoes ? 1 : 0));
        QVERIFY(!f.doc->m_wasUndone);   // only undo sets it
        const int beforeUndo = f.steps();
        f.frame.commands<EditCommands>()->undoSlot();
        QCOMPARE(f.steps(), beforeUndo - (undoes ? 1 : 0));
        QCOMPARE(f.doc->m_wasUndone, undoes);
        // The drag and the busy state are ended before the window and its view are destroyed.
        if (state == "tool")
            f.view.tool()->resetInsertDrag();
        f.view.setCopyOrPasteBusy(false);
    }

    // Both redo keys must work whether or not the quick-access bar shows Redo, which gives four
    // rows.
    void redoKeys_data()
    {
        QTest::addColumn<QKeySequence>("key");
        QTest::addColumn<bool>("onBar");   // Redo shown on the quick-access bar
        for (bool onBar : {true, false}) {
            const char* where = onBar ? "on the bar" : "off the bar";
            QTest::addRow("Ctrl+Y, %s", where) << QKeySequence(Qt::CTRL | Qt::Key_Y) << onBar;
            QTest::addRow("Ctrl+Shift+Z, %s", where) << QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z) << onBar;
        }
    }
    void redoKeys()
    {
        QFETCH(QKeySequence, key);
        QFETCH(bool, onBar);
        // Set before the window is built, so the list is in place from its construction on.
        JXConfig::instance().quickAccessCommands =
            onBar ? QStringList{"Undo", "Redo"} : QStringList{"Undo"};
        ClipboardMap f;
        f.window.show();
        // Qt matches shortcuts only in the active window, so sending keys to the view is not
        // enough without this.
        QApplication::setActiveWindow(&f.window);
        QVERIFY(QTest::qWaitForWindowActive(&f.window));
        f.view.setFocus();
        QTest::keySequence(&f.view, QKeySequence(Qt::CTRL | Qt::Key_Z));
        QVERIFY(f.waitIdle());
        // Undo takes the topic off its page but does not delete it, so the pointer stays usable
        // and the same object is back on the page after the redo.
        QCOMPARE(f.b->page(), static_cast<JXPage*>(nullptr));
        const int redo = f.doc->actionManager()->redoCount();
        QVERIFY(redo > 0);
        QTest::keySequence(&f.view, key);
        QCOMPARE(f.doc->actionManager()->redoCount(), redo - 1);
        QVERIFY(f.b->page());
    }

    // The history menu must show each undo step, in the order of undoActionNames(), with no entry
    // cut off.
    void historyListsEveryStep()
    {
        ClipboardMap f;
        // A third topic brings the history to at least three steps, enough to tell several rows
        // from one.
        f.add(QStringLiteral("C"));
        const QStringList names = f.doc->actionManager()->undoActionNames();
        QVERIFY(names.size() >= 3);
        f.window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f.window));
        f.frame.commands<EditCommands>()->undoHistoryMenu()->popup(f.window.mapToGlobal(QPoint(20, 20)));
        QTRY_VERIFY(f.frame.commands<EditCommands>()->undoHistoryMenu()->isVisible());
        auto* gallery = f.frame.commands<EditCommands>()->undoHistoryMenu()->findChild<Qtitan::RibbonGallery*>();
        QVERIFY(gallery);
        Qtitan::RibbonGalleryGroup* group = gallery->galleryGroup();
        QVERIFY(group);
        QCOMPARE(group->itemCount(), names.size());
        // One entry a row, every row shown.
        QCOMPARE(group->getSize().height(), int(20 * UnitUtil::dpiScale()));
        QVERIFY(gallery->height() >= names.size() * group->getSize().height());
        for (int i = 0; i < names.size(); ++i)
            QCOMPARE(group->item(i)->caption(), names.at(i));
        f.frame.commands<EditCommands>()->undoHistoryMenu()->hide();
    }

    // Choosing an entry undoes it together with all newer steps, in one go.
    void historyEntryUndoesSeveralSteps()
    {
        ClipboardMap f;
        f.add(QStringLiteral("C"));
        const int steps = f.steps();
        QVERIFY(steps >= 3);
        // Shown first, so that finding the menu hidden at the end proves that choosing an entry
        // closes it.
        f.frame.commands<EditCommands>()->undoHistoryMenu()->show();
        GalleryItemUndo item(QStringLiteral("third"));
        // Indexes start at zero with the newest step, so index 2 undoes three steps.
        item.setIndex(2);
        f.frame.commands<EditCommands>()->undoItemPressed(&item);
        QCOMPARE(f.steps(), steps - 3);
        QVERIFY(f.doc->m_wasUndone);
        QVERIFY(!f.frame.commands<EditCommands>()->undoHistoryMenu()->isVisible());
    }

    // Topics typed in the dialog go under the selected topic, and the whole outline is one undo
    // step.
    void multipleTopics()
    {
        ClipboardMap f;
        f.view.selectObject(f.b, true);
        ModalResponder responder;
        // Return starts a new line, Tab moves "Y" one level down and Ctrl+Return accepts the
        // dialog. The result is X under B and Y under X, which is why B gains one subtopic and not
        // two.
        responder.answer([](QWidget* w) {
            auto* dialog = qobject_cast<AddMultiTopicDialog*>(w);
            QVERIFY(dialog);
            QTest::keyClicks(dialog->editor(), QStringLiteral("X"));
            QTest::keyClick(dialog->editor(), Qt::Key_Return);
            QTest::keyClicks(dialog->editor(), QStringLiteral("Y"));
            QTest::keyClick(dialog->editor(), Qt::Key_Tab);
            QTest::keyClick(dialog->editor(), Qt::Key_Return, Qt::ControlModifier);
        });
        const int steps = f.steps();
        const int events = eventCount("Home", "Topic", "Multiple Topics");
        f.frame.commands<EditCommands>()->addMultipleTopic();
        QVERIFY(responder.errors().isEmpty());
        QCOMPARE(f.b->subShapeNum(), 1);
        JXMMShape* x = f.b->subShapeAt(0);
        QCOMPARE(x->text()->plainText(), QStringLiteral("X"));
        QCOMPARE(x->subShapeNum(), 1);
        QCOMPARE(x->subShapeAt(0)->text()->plainText(), QStringLiteral("Y"));
        QCOMPARE(f.steps(), steps + 1);
        QCOMPARE(eventCount("Home", "Topic", "Multiple Topics"), events + 1);
        // Undo takes both away; a cancelled dialog changes nothing.
        f.frame.commands<EditCommands>()->undoSlot();
        QCOMPARE(f.b->subShapeNum(), 0);
        responder.answer("Cancel");
        f.frame.commands<EditCommands>()->addMultipleTopic();
        // The answer must have been used up, which shows that the dialog did open and that the
        // unchanged map is due to Cancel.
        QVERIFY(responder.waitDone());
        QCOMPARE(f.b->subShapeNum(), 0);
        QCOMPARE(eventCount("Home", "Topic", "Multiple Topics"), events + 1);
        // Ctrl+M on the canvas opens it.
        responder.answer("Cancel");
        // The key event goes straight to the view's event filter, so the window need not be shown
        // or active. A true result means that the filter took the key itself.
        QKeyEvent key(QEvent::KeyPress, Qt::Key_M, Qt::ControlModifier);
        QVERIFY(f.view.eventFilter(f.view.inputAnchor(), &key));
        QVERIFY(responder.waitDone());
        QVERIFY(responder.seen().last().startsWith(QLatin1String("Add Multiple Topics")));
    }
};

// Creates the QApplication that widgets and the clipboard need. The moc file is included below
// because the test class is declared in a source file and not in a header.
QTEST_MAIN(TestAppClipboard)
#include "test_app_clipboard.moc"
