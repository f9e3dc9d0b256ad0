// Keys and input methods at the in-place editor and the canvas's input
// anchor: map commands, undo through the document, the clipboard guard,
// compositions and the Korean armed editor.
#include <QInputMethodEvent>
#include <QTextEdit>
#include <QtTest>

#include "ActionManager.h"
#include "GCustomShortcut.h"
#include "JXMMShape.h"
#include "JXText.h"
#include "JXVersion.h"
#include "TextLabel.h"
#include "canvas_fixture.h"

// Drives a shown mind-map window with simulated keys and input method events, then compares the
// topic's text, the number of topics, the selection and the undo depth with what is expected. Each
// test builds its own Map and sends events either to the shared rich-text editor, after edit() has
// opened it, or to the canvas's input anchor while no edit is open. Slots ending in _data supply
// rows whose column names and types the matching test fetches. Language, the Korean arming flag
// and the configuration are process-wide, so init() and cleanup() reset them around every row, and
// tests that need another language set it before building the Map.
class TestCanvasEditorKeys : public QObject
{
    Q_OBJECT
private:
    // A shown window: main idea with the subtopics "Budget" and "Staff".
    struct Map : CanvasFixture
    {
        JXMMShape* topic = nullptr;
        JXMMShape* other = nullptr;
        // Read from a static after the CanvasFixture base has been constructed, because bases are
        // initialised before members. The editor is shared and not owned here.
        QTextEdit* editor = JXText::s_richEdit;
        // Kept as a flag because a failing QVERIFY in the constructor would only leave the
        // constructor, not the test. Tests check it themselves or through edit().
        bool exposed = false;
        // "<caption>": the topic keeps the default caption of its kind.
        explicit Map(const QString& text = QStringLiteral("Budget"))
        {
            window.resize(1000, 700);
            window.show();
            exposed = QTest::qWaitForWindowExposed(&window);
            topic = view.insertSubTopic();
            topic->text()->setPlainText(text == QLatin1String("<caption>") ? topic->typeNameU() : text);
            topic->calcLayout();
            // Selecting the parent first makes the second insert a sibling of the first topic
            // instead of its child. Several tests rely on both topics having the same parent.
            view.selectObject(topic->parentShape(), false);
            other = view.insertSubTopic();
            other->text()->setPlainText(QStringLiteral("Staff"));
            other->calcLayout();
            // The first topic ends up selected, so commands and commits sent to the anchor act on
            // it and not on "Staff".
            view.selectObject(topic, true);
        }
        // Opens the editor on the topic with the caret after the last character, so typed text is
        // appended. Returns false if the window was never exposed or the editor did not open,
        // which lets callers wrap it in QVERIFY before sending keys.
        bool edit()
        {
            if (!exposed)
                return false;
            view.startTextEdit(topic->text(), QPointF());
            QTextCursor c = editor->textCursor();
            c.movePosition(QTextCursor::End);
            // textCursor() returns a copy, so the moved cursor has no effect until it is set back.
            editor->setTextCursor(c);
            return view.isEditting() && editor->isVisible();
        }
        // Tests compare differences from an earlier reading, since building the Map may itself
        // leave undo steps.
        int steps() const { return doc->actionManager()->undoCount(); }
        // Counts the whole tree below and including the main idea: a fresh Map gives 1 + 1 + 1 =
        // 3. Without a main idea the result is 0.
        int topicCount() const { return page()->centerTopic(true) ? countBelow(page()->centerTopic(true)) : 0; }
        static int countBelow(JXMMShape* t)
        {
            int n = 1;
            for (int i = 0; i < t->subShapeNum(); ++i)
                n += countBelow(t->subShapeAt(i));
            return n;
        }
        // Delivers one input method event synchronously, so its effects can be checked on return.
        // Preedit alone is a running composition, commit alone is finished text, and both empty
        // stands for a cancelled composition.
        void sendIme(QObject* to, const QString& commit, const QString& preedit)
        {
            QInputMethodEvent e(preedit, {});
            if (!commit.isEmpty() || preedit.isEmpty())
                e.setCommitString(commit);
            QCoreApplication::sendEvent(to, &e);
        }
    };

private slots:
    void init()
    {
        JXConfig::instance().reset();
        JXDocument::s_config = &JXConfig::instance();
        // The filter reads the application's modifier state, which a
        // simulated modifier release leaves set: clear it.
        QWidget target;
        // The release carries no modifiers, and handling it overwrites the modifier state that an
        // earlier Ctrl or Shift click left behind. It goes to a throwaway widget, so neither the
        // canvas nor the editor sees it.
        QTest::keyRelease(&target, Qt::Key_A);
    }
    // Runs after every row, also when a check failed and the test returned early, so a Korean or
    // Japanese row cannot change the mode of the next one.
    void cleanup()
    {
        JXVersion::s_langID = 0;
        MdiView::s_koreanArmingPlatform = false;
    }

    void structureKeysWhileEditing_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<bool>("parent");   // else a subtopic
        QTest::newRow("Tab adds a subtopic") << int(Qt::Key_Tab) << 0 << false;
        QTest::newRow("Insert adds a subtopic") << int(Qt::Key_Insert) << 0 << false;
        QTest::newRow("Shift+Insert adds a parent") << int(Qt::Key_Insert) << int(Qt::ShiftModifier) << true;
    }
    void structureKeysWhileEditing()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(bool, parent);
        Map f;
        QVERIFY(f.edit());
        QTest::keyClicks(f.editor, QStringLiteral(" plan"));
        // Counted after typing, so the difference comes from the structure key alone.
        const int before = f.topicCount();
        QTest::keyClick(f.editor, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        // A plain QTextEdit would insert a tab for Tab and paste for Shift+Insert. The unchanged
        // "Budget plan" shows that the key was taken as a map command and that the typed text was
        // kept.
        QCOMPARE(f.topic->text()->plainText(), QStringLiteral("Budget plan"));
        QCOMPARE(f.topicCount(), before + 1);
        JXMMShape* added = f.view.activeMMShape();
        QVERIFY(added && added != f.topic);
        // A new parent is slipped in above the topic, while a subtopic hangs below it. The count
        // rises by one in both cases, so only the parent link tells them apart.
        if (parent)
            QCOMPARE(f.topic->parentShape(), added);
        else
            QCOMPARE(added->parentShape(), f.topic);
    }

    // Add Parent Topic given another key by the user: Shift+Insert no longer
    // adds a parent, in the editor or on the canvas, and the new key does.
    void movedKeyOfAddParentTopic_data()
    {
        QTest::addColumn<bool>("editing");
        QTest::newRow("in the editor") << true;
        QTest::newRow("on the canvas") << false;
    }
    void movedKeyOfAddParentTopic()
    {
        QFETCH(bool, editing);
        GCustomShortcut* table = GCustomShortcut::instance();
        // The shortcut table is a singleton that outlives this test. The guard is set up before
        // the key is changed, so the old key comes back even when a check returns early.
        const auto restore = qScopeGuard([table] {
            table->setCommandKey(QStringLiteral("AddParentTopic"), QStringLiteral("Shift+Ins"));
        });
        Map f;
        QCOMPARE(table->setCommandKey(QStringLiteral("AddParentTopic"), QStringLiteral("Ctrl+Alt+P")),
                 int(GCustomShortcut::KeyApplied));
        // The same two key presses go to the anchor or to the editor, depending on the row.
        QWidget* target = f.view.inputAnchor();
        if (editing) {
            QVERIFY(f.edit());
            target = f.editor;
        }
        QVERIFY(target);
        const int before = f.topicCount();
        QTest::keyClick(target, Qt::Key_Insert, Qt::ShiftModifier);
        QCOMPARE(f.topicCount(), before);
        // The topics start as siblings, so equal parents mean nothing was inserted above the first
        // one. After the new key below, their parents must differ.
        QCOMPARE(f.topic->parentShape(), f.other->parentShape());

        QTest::keyClick(target, Qt::Key_P, Qt::ControlModifier | Qt::AltModifier);
        QCOMPARE(f.topicCount(), before + 1);
        QVERIFY(f.topic->parentShape() != f.other->parentShape());
    }

    // Ctrl+Z, Ctrl+Y and Alt+Backspace must change the topic and the open editor together, so both
    // texts are compared after each key. The text goes from "Budgetx" to "Budget", back to
    // "Budgetx" and to "Budget" again, with the edit still open after the first undo.
    void undoKeysGoThroughTheDocument()
    {
        Map f;
        QVERIFY(f.edit());
        QTest::keyClicks(f.editor, QStringLiteral("x"));
        QCOMPARE(f.topic->text()->plainText(), QStringLiteral("Budgetx"));
        QTest::keyClick(f.editor, Qt::Key_Z, Qt::ControlModifier);
        QVERIFY(f.view.isEditting());
        QCOMPARE(f.topic->text()->plainText(), QStringLiteral("Budget"));
        QCOMPARE(f.editor->toPlainText(), QStringLiteral("Budget"));
        QTest::keyClick(f.editor, Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(f.topic->text()->plainText(), QStringLiteral("Budgetx"));
        QCOMPARE(f.editor->toPlainText(), QStringLiteral("Budgetx"));
        QTest::keyClick(f.editor, Qt::Key_Backspace, Qt::AltModifier);
        QCOMPARE(f.topic->text()->plainText(), QStringLiteral("Budget"));
        QCOMPARE(f.editor->toPlainText(), QStringLiteral("Budget"));
        // Typing goes on after an undo and is recorded again.
        QTest::keyClicks(f.editor, QStringLiteral("y"));
        QCOMPARE(f.topic->text()->plainText(), QStringLiteral("Budgety"));
        // Undoing through the action manager, without any key, shows that the typed "y" was
        // recorded as a document step and not merely in the editor's own history.
        QVERIFY(f.doc->actionManager()->undo(1));
        QCOMPARE(f.topic->text()->plainText(), QStringLiteral("Budget"));
    }

    void undoKeyOnTheCanvasIsLeftToOthers()
    {
        Map f;
        QVERIFY(f.exposed);
        // Adds another topic first, so there is something an unwanted undo could take back.
        f.view.insertSubTopic();
        const int steps = f.steps();
        f.view.inputAnchor()->setFocus(Qt::OtherFocusReason);
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Z, Qt::ControlModifier);
        // The filter is called directly because its return value matters: false passes the event
        // on to whoever else handles the key. The undo count must stay as it was.
        QVERIFY(!f.view.eventFilter(f.view.inputAnchor(), &press));
        QCOMPARE(f.steps(), steps);
    }

    void enterKeys_data()
    {
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<bool>("stillEditing");
        // Compared only in rows that remain in the editor, so the 1 in the plain Enter row is
        // never checked.
        QTest::addColumn<int>("blocks");
        QTest::addColumn<int>("newSteps");
        QTest::newRow("Enter ends the edit") << 0 << false << 1 << 0;
        QTest::newRow("Ctrl+Enter adds a paragraph") << int(Qt::ControlModifier) << true << 2 << 1;
        QTest::newRow("Shift+Enter adds a paragraph") << int(Qt::ShiftModifier) << true << 2 << 1;
        QTest::newRow("Alt+Enter is the editor's") << int(Qt::AltModifier) << true << 1 << 0;
    }
    void enterKeys()
    {
        QFETCH(int, modifiers);
        QFETCH(bool, stillEditing);
        QFETCH(int, blocks);
        QFETCH(int, newSteps);
        Map f;
        QVERIFY(f.edit());
        // Read after the editor has opened, so newSteps covers the Enter key alone.
        const int steps = f.steps();
        QTest::keyClick(f.editor, Qt::Key_Return, Qt::KeyboardModifiers(modifiers));
        QCOMPARE(f.view.isEditting(), stillEditing);
        QCOMPARE(f.steps(), steps + newSteps);
        if (stillEditing)
            QCOMPARE(f.editor->document()->blockCount(), blocks);
        // The cast gives both arguments the same pointer type, as QCOMPARE requires. In all rows
        // the topic stays selected, whether or not the edit ended.
        QCOMPARE(f.view.selection(), static_cast<JXOpeObject*>(f.topic));
    }

    void pasteTwiceWithinTheGuardPastesOnce()
    {
        Map f;
        QVERIFY(f.exposed);
        f.view.copyShape();
        f.view.selectObject(f.other, true);
        const int before = f.topicCount();
        TextLabel* anchor = f.view.inputAnchor();
        QKeyEvent paste(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier);
        // Both calls come back to back without returning to the event loop, so the second paste
        // falls within the guard and adds nothing.
        f.view.eventFilter(anchor, &paste);
        f.view.eventFilter(anchor, &paste);
        QCOMPARE(f.topicCount(), before + 1);
        // The guard clears by itself; then the next paste goes through.
        f.view.selectObject(f.other, true);
        // The macro evaluates its expression repeatedly, so every attempt sends another paste and
        // then counts. Attempts blocked by the guard add nothing, and polling stops at the first
        // one that brings the total to before + 2. The inner parentheses keep the comma operator
        // from splitting the macro's arguments.
        QTRY_VERIFY_WITH_TIMEOUT((f.view.eventFilter(anchor, &paste), f.topicCount() == before + 2), 2000);
    }

    void copyWhileEditingLeavesTheTopics()
    {
        Map f;
        QVERIFY(f.edit());
        f.editor->selectAll();
        QTest::keyClick(f.editor, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("Budget"));
        // The clipboard holds the text, and the absence of the XML format shows that the topic
        // itself was not copied.
        QVERIFY(!QGuiApplication::clipboard()->mimeData()->hasFormat(QStringLiteral("application/halvex-mind-xml")));
        QVERIFY(f.view.isEditting());
    }

    void commitOnTheAnchorStartsEditing_data()
    {
        QTest::addColumn<QString>("initial");
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("commit");
        QTest::addColumn<QString>("expected");
        // QtTest stores plain literals in a QString column by decoding them as UTF-8, so the
        // source file must keep that encoding.
        QTest::newRow("appended") << "Budget" << 0 << "予算" << "Budget予算";
        QTest::newRow("replacing the caption") << "<caption>" << 0 << "予算" << "予算";
        // The space opens the editor but does not enter the text, so "Budget" stays. The row still
        // expects one new undo step like the others.
        QTest::newRow("Japanese ideographic space") << "Budget" << 3 << QString(QChar(0x3000)) << "Budget";
    }
    void commitOnTheAnchorStartsEditing()
    {
        QFETCH(QString, initial);
        QFETCH(int, language);
        QFETCH(QString, commit);
        QFETCH(QString, expected);
        JXVersion::s_langID = language;
        Map f(initial);
        QVERIFY(f.exposed);
        const int steps = f.steps();
        f.sendIme(f.view.inputAnchor(), commit, QString());
        QVERIFY(f.view.isEditting());
        QCOMPARE(f.editor->toPlainText(), expected);
        QCOMPARE(f.topic->text()->plainText(), expected);
        // The caret sits behind the committed text: "Budget予算" has 6 + 2 = 8 characters, so the
        // position is 8.
        QCOMPARE(f.editor->textCursor().position(), expected.length());
        QCOMPARE(f.steps(), steps + 1);
        QVERIFY(f.view.pendingInputText().isEmpty());
    }

    void compositionOnTheAnchor_data()
    {
        QTest::addColumn<QString>("initial");
        QTest::addColumn<QString>("opened");
        QTest::newRow("append mode keeps the text") << "Budget" << "Budget";
        QTest::newRow("replace mode starts empty") << "<caption>" << "";
    }
    void compositionOnTheAnchor()
    {
        QFETCH(QString, initial);
        QFETCH(QString, opened);
        Map f(initial);
        // Replaces the "<caption>" placeholder with the caption the topic really received, which
        // the undo check at the end compares against.
        initial = f.topic->text()->plainText();
        QVERIFY(f.exposed);
        TextLabel* anchor = f.view.inputAnchor();
        f.sendIme(anchor, QString(), QStringLiteral("よさ"));
        // While the composition runs, no edit is open. The characters are held as pending input
        // and shown by the anchor.
        QVERIFY(!f.view.isEditting());
        QCOMPARE(f.view.pendingInputText(), QStringLiteral("よさ"));
        QCOMPARE(anchor->text(), QStringLiteral("よさ"));
        QVERIFY(anchor->width() > 3);
        QVERIFY(!f.view.editorPageRect().isEmpty());
        // Cancelled: the editor opens on the text as it was (or empty).
        f.sendIme(anchor, QString(), QString());
        QVERIFY(f.view.isEditting());
        QVERIFY(f.view.pendingInputText().isEmpty());
        QCOMPARE(f.editor->toPlainText(), opened);
        QCOMPARE(f.topic->text()->plainText(), opened);
        // Emptied by the cancelled composition, the old text is one undo away.
        if (opened.isEmpty()) {
            QVERIFY(f.doc->actionManager()->undo(1));
            QCOMPARE(f.topic->text()->plainText(), initial);
        }
    }

    void compositionInTheEditor()
    {
        Map f;
        QVERIFY(f.edit());
        // Composing text is not part of the document yet, but the editor must already grow to show
        // it. The width is therefore taken before the preedit and compared during it.
        const int width = f.editor->width();
        f.sendIme(f.editor, QString(), QStringLiteral("けいかくけいかく"));
        QCOMPARE(f.view.pendingInputText(), QStringLiteral("けいかくけいかく"));
        QVERIFY(f.editor->width() > width);
        f.sendIme(f.editor, QStringLiteral("計画"), QString());
        QVERIFY(f.view.pendingInputText().isEmpty());
        // The commit takes the place of the composed characters, so none of the preedit remains
        // beside "計画".
        QCOMPARE(f.editor->toPlainText(), QStringLiteral("Budget計画"));
        QCOMPARE(f.topic->text()->plainText(), QStringLiteral("Budget計画"));
    }

    // Korean mode where the platform arms the editor ahead of typing.
    void koreanArmedEditor_data()
    {
        QTest::addColumn<QString>("initial");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("expected");   // the topic's text after the key
        QTest::addColumn<int>("topicsAdded");
        QTest::addColumn<bool>("selectionMoves");
        QTest::addColumn<int>("newSteps");
        // The -1 stands for an arrow key whose direction is worked out in the test, because it
        // depends on where the layout put the topic.
        QTest::newRow("arrow moves the selection") << "Budget" << -1 << "Budget" << 0 << true << 0;
        QTest::newRow("Enter adds a topic") << "Budget" << int(Qt::Key_Return) << "Budget" << 1 << true << 1;
        // One topic fewer, hence -1. The expected text in this row is not compared, since the
        // topic is gone.
        QTest::newRow("Delete deletes the topic") << "Budget" << int(Qt::Key_Delete) << "Budget" << -1 << true << 1;
        // Replacing the caption counts two undo steps, while appending a letter in the next row
        // counts one.
        QTest::newRow("first letter replaces") << "<caption>" << int(Qt::Key_Q) << "q" << 0 << false << 2;
        QTest::newRow("first letter appends") << "Budget" << int(Qt::Key_Q) << "Budgetq" << 0 << false << 1;
        QTest::newRow("space selects the text") << "<caption>" << int(Qt::Key_Space) << "<caption>" << 0 << false << 0;
    }
    void koreanArmedEditor()
    {
        QFETCH(QString, initial);
        QFETCH(int, key);
        QFETCH(QString, expected);
        QFETCH(int, topicsAdded);
        QFETCH(bool, selectionMoves);
        QFETCH(int, newSteps);
        JXVersion::s_langID = 10;
        // Set before the Map is built, so the selections made in its constructor already run in
        // armed mode.
        MdiView::s_koreanArmingPlatform = true;
        Map f(initial);
        initial = f.topic->text()->plainText();
        if (expected == QLatin1String("<caption>"))
            expected = initial;
        QVERIFY(f.exposed);
        // The constructor left the topic selected, so selecting the other one first makes the
        // return a real change of selection.
        f.view.selectObject(f.other, true);
        f.view.selectObject(f.topic, true);
        // Selecting arms the editor on the topic, without a visible caret.
        QVERIFY(f.view.isEditting());
        QVERIFY(f.view.isEditorArmed());
        QVERIFY(!f.view.isTypingStarted());
        QCOMPARE(f.editor->cursorWidth(), 0);
        // A topic right of the main idea has the larger centre x, so Left leads toward the main
        // idea. On the other side it is Right.
        if (key < 0)   // the arrow toward the main idea
            key = f.topic->rect().center().x() > f.topic->parentShape()->rect().center().x() ? Qt::Key_Left : Qt::Key_Right;
        const int topics = f.topicCount();
        const int steps = f.steps();
        QTest::keyClick(f.editor, Qt::Key(key), Qt::NoModifier, -1);
        QCOMPARE(f.topicCount(), topics + topicsAdded);
        QCOMPARE(f.view.activeMMShape() != f.topic, selectionMoves);
        QCOMPARE(f.steps(), steps + newSteps);
        // After a deletion the topic must not be read, so its text is skipped. The selection check
        // above compares only the pointer.
        if (topicsAdded >= 0)
            QCOMPARE(f.topic->text()->plainText(), expected);
        if (selectionMoves) {
            // The next topic is armed in its turn.
            QVERIFY(f.view.isEditting());
            QVERIFY(f.view.isEditorArmed());
            QVERIFY(!f.view.isTypingStarted());
        } else {
            // The key turned the armed editor into a normal edit on the same topic, and the caret
            // width going from 0 to 1 makes that visible.
            QVERIFY(f.view.isTypingStarted());
            QCOMPARE(f.editor->cursorWidth(), 1);
        }
        // Space starts the edit without being inserted: the whole text is selected instead, so the
        // next typed character would replace it. Comparing selectedText() directly works because
        // the caption is a single paragraph; paragraph breaks would come back as a different
        // character.
        if (key == Qt::Key_Space) {
            QCOMPARE(f.editor->toPlainText(), initial);
            QCOMPARE(f.editor->textCursor().selectedText(), initial);
        }
    }

    void koreanAnchorWithoutArmingStillComposes()
    {
        // Without arming (no Windows input method) the anchor takes the
        // composition, so Korean typing still starts editing.
        JXVersion::s_langID = 10;
        Map f;
        QVERIFY(f.exposed);
        // The constructor selected the topic in Korean mode, yet no editor is open, because
        // cleanup() leaves the arming flag off.
        QVERIFY(!f.view.isEditting());
        f.sendIme(f.view.inputAnchor(), QStringLiteral("예산"), QString());
        QVERIFY(f.view.isEditting());
        QCOMPARE(f.topic->text()->plainText(), QStringLiteral("Budget예산"));
    }
};

// Supplies main() with an application object and runs the private slots as tests. The moc output
// is included afterwards because the Q_OBJECT class is defined in this source file and not in a
// header.
QTEST_MAIN(TestCanvasEditorKeys)
#include "test_canvas_editorkeys.moc"
