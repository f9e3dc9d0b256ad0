// The canvas's in-place editor: what a paste inserts into a topic's text,
// pictures pasted onto the topic, and the editor's own context menu.
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QtTest>

#include "ActionManager.h"
#include "ImgScaleWidget.h"
#include "JXImage.h"
#include "JXMMShape.h"
#include "JXText.h"
#include "TextEdit.h"
#include "canvas_fixture.h"

// Each test builds its own Editing on the stack, so the window, document and editor state start
// afresh and go away with it. What does outlive a test is the configuration singleton and the
// system clipboard.
class TestCanvasEditorPaste : public QObject
{
    Q_OBJECT
private:
    // Opens a canvas with one subtopic reading "Budget" and puts that topic into editing. A
    // constructor can't end the calling test, so a failed step just leaves started false; a test
    // has to check it before touching topic or editor, which may still be null.
    struct Editing : CanvasFixture
    {
        JXMMShape* topic = nullptr;
        // Member initialisers run after the base class constructor, so this reads the shared
        // editor as CanvasFixture has left it. The cast gives null if that is no TextEdit, and
        // started then stays false.
        TextEdit* editor = qobject_cast<TextEdit*>(JXText::s_richEdit);
        bool started = false;
        Editing()
        {
            window.resize(1000, 700);
            window.show();
            if (!QTest::qWaitForWindowExposed(&window))
                return;
            topic = view.insertSubTopic();
            topic->text()->setPlainText(QStringLiteral("Budget"));
            // The text was set directly, so the layout is recomputed before the editor is opened
            // on it.
            topic->calcLayout();
            view.selectObject(topic, true);
            view.startTextEdit(topic->text(), QPointF());
            started = editor && editor->isVisible() && view.isEditting();
        }
        // Goes through the real clipboard, which takes ownership of data: callers allocate it with
        // new and must neither delete nor reuse it afterwards.
        void paste(QMimeData* data)
        {
            QGuiApplication::clipboard()->setMimeData(data);
            editor->paste();
        }
        // Opens the editor's menu and returns its entries' texts.
        QStringList menuTexts(QWidget* edit)
        {
            QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), edit->mapToGlobal(QPoint(5, 5)));
            // A scroll area handles context menu events on its viewport, so the event is sent
            // there. The cast requires edit to be a QTextEdit. The popup must open without
            // blocking, or sendEvent would not return while it is up.
            QApplication::sendEvent(static_cast<QTextEdit*>(edit)->viewport(), &event);
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            QStringList texts;
            // No popup gives an empty list, so a caller's contains() check fails instead of a null
            // pointer being followed.
            if (!menu)
                return texts;
            for (QAction* a : menu->actions()) {
                if (a->isSeparator())
                    continue;
                texts << a->text();
            }
            // Closed after the texts are copied out, as the menu may delete itself on closing.
            // Left open, it would stay the active popup for whatever runs next.
            menu->close();
            return texts;
        }
    };

private slots:
    void init()
    {
        // Runs before each data row too, so a paste format set by one row can't reach the next.
        JXConfig::instance().reset();
        JXDocument::s_config = &JXConfig::instance();
    }

    void theCanvasEditorIsTheInPlaceTextEdit()
    {
        Editing f;
        QVERIFY(f.started);
        QVERIFY(!f.editor->isNote());
        QCOMPARE(f.editor->page(), f.page());
        // its scaling bar sits on the canvas, beside the editor
        QCOMPARE(f.editor->scaleBar()->parentWidget(), static_cast<QWidget*>(&f.view));
    }

    void pastedHtmlKeepsItsFormatOnlyWhenAsked_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("bold");
        QTest::newRow("keep") << 1 << true;
        QTest::newRow("plain") << 0 << false;
    }
    void pastedHtmlKeepsItsFormatOnlyWhenAsked()
    {
        QFETCH(int, mode);
        QFETCH(bool, bold);
        JXConfig::instance().topicPasteFormat = mode;
        Editing f;
        QVERIFY(f.started);
        // Selecting "Budget" makes the paste replace it; otherwise the exact comparison below
        // would see both texts.
        f.editor->selectAll();
        auto* data = new QMimeData;
        data->setHtml(QStringLiteral("<html><body><p><b>Strong</b> words</p></body></html>"));
        // Both forms are offered, as other programs do when copying, so the result depends on the
        // mode and not on what the clipboard holds.
        data->setText(QStringLiteral("Strong words"));
        f.paste(data);
        QCOMPARE(f.editor->toPlainText(), QStringLiteral("Strong words"));
        QTextCursor c(f.editor->document());
        // charFormat() describes the character before the cursor. Position 2 lies between "t" and
        // "r" of "Strong", so it reports the "t", inside the bold run.
        c.setPosition(2);
        QCOMPARE(c.charFormat().fontWeight() >= QFont::Bold, bold);
    }

    void outsidePicturesInPastedHtmlAreNotLoaded()
    {
        // Mode 1 keeps the HTML. In plain mode the img tag would be dropped anyway and the test
        // would prove nothing.
        JXConfig::instance().topicPasteFormat = 1;
        QTemporaryDir dir;
        const QString outside = dir.filePath(QStringLiteral("secret.png"));
        QImage secret(8, 8, QImage::Format_RGB32);
        secret.fill(Qt::red);
        // The picture really exists and can be read, so its absence from the editor can't be put
        // down to a failed load.
        QVERIFY(secret.save(outside));
        Editing f;
        QVERIFY(f.started);
        auto* data = new QMimeData;
        data->setHtml(QStringLiteral("<p>Look <img src=\"%1\"> here</p>").arg(QUrl::fromLocalFile(outside).toString()));
        data->setText(QStringLiteral("Look here"));
        f.paste(data);
        // Nothing was selected before this paste, so "Budget" may still be there; the check looks
        // for a part of the text only. It shows that the paste went through, without the picture's
        // address.
        QVERIFY(f.editor->toPlainText().contains(QStringLiteral("here")));
        QVERIFY(!f.editor->toHtml().contains(QStringLiteral("secret.png")));
    }

    void plainTextLosesIllegalCharacters()
    {
        Editing f;
        QVERIFY(f.started);
        f.editor->selectAll();
        auto* data = new QMimeData;
        // U+0001 is a control character and U+FFFC the placeholder Qt's text documents use for
        // embedded objects. Both must go, leaving "AB" from the four characters given.
        data->setText(QStringLiteral("A") + QChar(0x1) + QStringLiteral("B") + QChar(0xFFFC));
        f.paste(data);
        QCOMPARE(f.editor->toPlainText(), QStringLiteral("AB"));
    }

    void pastedPictureGoesOntoTheTopicAsOneStep()
    {
        Editing f;
        QVERIFY(f.started);
        // Counted once editing has begun, so the steps that inserting the topic may have added are
        // not part of the difference.
        const int before = f.doc->actionManager()->undoCount();
        auto* data = new QMimeData;
        QImage picture(40, 30, QImage::Format_RGB32);
        picture.fill(Qt::green);
        data->setImageData(picture);
        f.paste(data);
        // A picture paste ends the editing: the picture becomes a child of the topic and the new
        // selection, not part of the text.
        QVERIFY(!f.view.isEditting());
        JXImage* image = f.topic->lastChildPicture();
        QVERIFY(image);
        QCOMPARE(f.view.selection(), static_cast<JXOpeObject*>(image));
        QCOMPARE(f.doc->actionManager()->undoCount(), before + 1);
        // One undo must take the picture off again, which shows that the single step counted above
        // is the insertion itself.
        QVERIFY(f.doc->actionManager()->undo(1));
        QVERIFY(!f.topic->lastChildPicture());
    }

    void contextMenus()
    {
        Editing f;
        QVERIFY(f.started);
        f.editor->selectAll();
        // the standard menu in the program's words
        const QStringList shown = f.menuTexts(f.editor);
        QVERIFY(shown.contains(QStringLiteral("&Paste\tCtrl+V")));
        QVERIFY(shown.contains(QStringLiteral("Delete\tDel")));

        // a long menu (with the platform's extra entries)
        const auto longMenu = [](QMenu& menu) {
            for (const char* text : {"&Undo\tCtrl+Z", "&Redo\tCtrl+Shift+Z", "", "Cu&t\tCtrl+X", "&Copy\tCtrl+C",
                                     "&Paste\tCtrl+V", "Delete", "", "Select All\tCtrl+A", "", "Extra"}) {
                if (*text)
                    menu.addAction(QString::fromLatin1(text));
                else
                    menu.addSeparator();
            }
        };
        const auto texts = [](QMenu& menu) {
            QStringList out;
            for (QAction* a : menu.actions())
                if (!a->isSeparator())
                    out << a->text();
            return out;
        };
        QMenu selected;
        longMenu(selected);
        // Changes the menu in place. Of the eight entries Undo, Redo and Extra go, Cut and Delete
        // are reworded, and Spelling Check is added at the end, which makes six.
        f.editor->adjustStandardMenu(&selected);
        QCOMPARE(texts(selected), (QStringList{QStringLiteral("Cut\tCtrl+X"), QStringLiteral("&Copy\tCtrl+C"),
                                               QStringLiteral("&Paste\tCtrl+V"), QStringLiteral("Delete\tDel"),
                                               QStringLiteral("Select All\tCtrl+A"),
                                               QStringLiteral("Spelling Check")}));
        // the window's spelling panel takes the selection
        QVERIFY(selected.actions().constLast()->isEnabled());

        // textCursor() returns a copy, so clearing its selection has no effect on the editor until
        // setTextCursor() hands it back.
        QTextCursor c = f.editor->textCursor();
        c.clearSelection();
        f.editor->setTextCursor(c);
        QMenu unselected;
        longMenu(unselected);
        f.editor->adjustStandardMenu(&unselected);
        QVERIFY(!texts(unselected).contains(QStringLiteral("Spelling Check")));

        // the note editor keeps undo and redo and never offers it
        TextEdit note;
        note.setPlainText(QStringLiteral("Note text"));
        note.selectAll();
        QMenu noteMenu;
        longMenu(noteMenu);
        note.adjustStandardMenu(&noteMenu);
        QCOMPARE(texts(noteMenu).first(), QStringLiteral("&Undo\tCtrl+Z"));
        QCOMPARE(texts(noteMenu).at(1), QStringLiteral("&Redo\tCtrl+Y"));
        QVERIFY(!texts(noteMenu).contains(QStringLiteral("Spelling Check")));
        // Undo, Redo, Cut, Copy, Paste, Delete and Select All: one fewer than the eight put in.
        QCOMPARE(texts(noteMenu).size(), 7);
    }
};

QTEST_MAIN(TestCanvasEditorPaste)
#include "test_canvas_editorpaste.moc"
