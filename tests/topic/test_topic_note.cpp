// The note editor: closing questions, keys, pasting pictures and text,
// pictures from outside the page, geometry and the highlight "no colour".
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QMimeData>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QToolButton>
#include <QtTest>
#include <sys/stat.h>

#include "../canvas/canvas_fixture.h"
#include "ActionManager.h"
#include "JXMMShape.h"
#include "DlgShadowWidget.h"
#include "ModalResponder.h"
#include "NoteDialog.h"
#include "TextEdit.h"
#include "UnitUtil.h"

// Drives the note editor through a real canvas view. Most tests build their own CanvasFixture,
// open the editor on a topic with openEditor, type, paste or call the text area directly, and then
// check both the editor and what the topic has stored. Where a modal window is expected, a
// ModalResponder gets its answer before the call that raises the window, because that call does
// not return until the window is gone. The configuration is a singleton shared by all the tests,
// so init() resets it before each one.
class TestTopicNote : public QObject
{
    Q_OBJECT

    static NoteDialog* openEditor(CanvasFixture& f, JXMMShape* topic)
    {
        // The topic is selected before the editor opens on it. The result is null when the view's
        // editor is not a NoteDialog.
        f.view.selectObject(topic, true);
        f.view.openNoteEditor(topic);
        return qobject_cast<NoteDialog*>(f.view.noteEditor());
    }

private slots:
    // Qt Test runs this before every test function and every data row, so a note rectangle or
    // highlight choice kept in the configuration by one test cannot reach the next.
    void init()
    {
        JXConfig::instance().reset();
        // The document class gets a pointer to the same singleton, not a copy, so both see the
        // same settings.
        JXDocument::s_config = &JXConfig::instance();
    }

    // Qt Test pairs this table with the test of the same name by the _data suffix and runs that
    // test once per row.
    void cancelAsksOnlyWhenChanged_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("answer");   // empty: no question
        QTest::addColumn<bool>("stored");
        QTest::newRow("empty stays empty") << "" << "" << false;
        QTest::newRow("changed, yes") << "Remember the milk" << "Yes" << true;
        QTest::newRow("changed, no") << "Remember the milk" << "No" << false;
    }
    void cancelAsksOnlyWhenChanged()
    {
        QFETCH(QString, typed);
        QFETCH(QString, answer);
        QFETCH(bool, stored);
        CanvasFixture f;
        JXMMShape* main = f.page()->centerTopic();
        NoteDialog* editor = openEditor(f, main);
        QVERIFY(editor && editor->isVisible());
        if (!typed.isEmpty())
            QTest::keyClicks(editor->textEdit(), typed);
        ModalResponder responder;
        // An answer is queued only for rows that expect a question. In the empty row nothing is
        // queued, and the check on unanswered() below must still find nothing.
        if (!answer.isEmpty())
            responder.answer(answer);
        editor->reject();
        QVERIFY(responder.waitDone());
        QVERIFY(responder.unanswered().isEmpty());
        // value(0) yields an empty entry when no question was seen, so a missing question fails
        // this check instead of reading past the end of the list.
        if (!answer.isEmpty())
            QVERIFY(responder.seen().value(0).contains(QStringLiteral("Do you want to save the changes?")));
        QVERIFY(!editor->isVisible());
        QCOMPARE(main->hasNote(), stored);
    }

    // The editor says whether it adds a note or edits the topic's own, also
    // when it is reused for another topic.
    void titleFollowsTheTopicsNote()
    {
        CanvasFixture f;
        JXMMShape* main = f.page()->centerTopic();
        JXMMShape* other = main->addSubTopic(nullptr, false, false);
        NoteDialog* editor = openEditor(f, main);
        QCOMPARE(editor->windowTitle(), QStringLiteral("Insert Note"));
        QTest::keyClicks(editor->textEdit(), QStringLiteral("Remember the milk"));
        // Ctrl+Return stores the note and closes the editor, which gives the topic the note that
        // the next opening finds.
        QTest::keyClick(editor->textEdit(), Qt::Key_Return, Qt::ControlModifier);
        QVERIFY(main->hasNote());
        // The same pointer must come back: the view reuses one editor, so its title has to be
        // refreshed on each opening.
        QCOMPARE(openEditor(f, main), editor);
        QCOMPARE(editor->windowTitle(), QStringLiteral("Edit Note"));
        // the title the card paints
        QCOMPARE(editor->shadowFrame()->windowTitle(), QStringLiteral("Edit Note"));
        // Nothing was typed since the editor opened, so no question is due and no responder is
        // needed.
        editor->reject();
        QCOMPARE(openEditor(f, other), editor);
        QCOMPARE(editor->windowTitle(), QStringLiteral("Insert Note"));
        QCOMPARE(editor->shadowFrame()->windowTitle(), QStringLiteral("Insert Note"));
        editor->reject();
    }

    void closingTheQuestionKeepsTheEditorOpen()
    {
        CanvasFixture f;
        JXMMShape* main = f.page()->centerTopic();
        NoteDialog* editor = openEditor(f, main);
        QTest::keyClicks(editor->textEdit(), QStringLiteral("draft"));
        ModalResponder responder;
        // The box is closed without choosing a button. That counts neither as Yes nor as No: the
        // editor stays open and the topic still has no note.
        responder.answer([](QWidget* box) { box->close(); });
        editor->reject();
        QVERIFY(responder.waitDone());
        QVERIFY(editor->isVisible());
        QVERIFY(!main->hasNote());
    }

    void keysFinishAndPasteSpecialInsertNothing()
    {
        CanvasFixture f;
        JXMMShape* main = f.page()->centerTopic();
        NoteDialog* editor = openEditor(f, main);
        TextEdit* edit = editor->textEdit();
        QTest::keyClicks(edit, QStringLiteral("abc"));
        QSignalSpy special(edit, &TextEdit::pasteSpecial);
        // The paste special list comes up; closed, it pastes nothing.
        ModalResponder responder;
        responder.answer([](QWidget* list) { list->close(); });
        QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier | Qt::AltModifier);
        QVERIFY(responder.waitDone());
        QCOMPARE(special.count(), 1);
        QCOMPARE(edit->toPlainText(), QStringLiteral("abc"));
        QTest::keyClick(edit, Qt::Key_Return, Qt::ControlModifier);
        QVERIFY(!editor->isVisible());
        QVERIFY(main->noteHtml().contains(QStringLiteral("abc")));
        // The Return of the shortcut must finish the note without also being typed into it as a
        // line break.
        QVERIFY(!main->noteHtml().contains(QStringLiteral("abc\n")));
    }

    void pastedPicturesBecomePageFiles()
    {
        CanvasFixture f;
        JXMMShape* main = f.page()->centerTopic();
        NoteDialog* editor = openEditor(f, main);
        TextEdit* edit = editor->textEdit();
        QImage image(40, 30, QImage::Format_RGB32);
        image.fill(Qt::red);
        // The same picture is pasted twice on purpose. The sizes are keyed by file path, so two
        // entries below prove that each paste got a file of its own.
        for (int i = 0; i < 2; ++i) {
            auto* data = new QMimeData;
            data->setImageData(image);
            // The clipboard takes ownership of the mime data, so each pass allocates a new object
            // and nothing here deletes it.
            QGuiApplication::clipboard()->setMimeData(data);
            edit->paste();
        }
        const QString folder = f.page()->pictureFolder();
        QCOMPARE(edit->pictureBaseSizes().size(), 2);
        for (auto it = edit->pictureBaseSizes().begin(); it != edit->pictureBaseSizes().end(); ++it) {
            QVERIFY(it.key().startsWith(folder));
            QVERIFY(QFile::exists(it.key()));
            QCOMPARE(it.value(), QSize(40, 30));
        }
        // U+FFFC is the character a text document holds in place of each inline picture, so
        // counting it counts the pictures.
        QCOMPARE(edit->toPlainText().count(QChar(0xFFFC)), 2);
        // No text was typed: pictures alone are enough to make a note count as not empty.
        QVERIFY(!editor->isEmptyNote());
    }

    // Outside HTML never makes the note read files from the computer.
    void outsidePicturesAreDropped()
    {
        CanvasFixture f;
        JXMMShape* main = f.page()->centerTopic();
        NoteDialog* editor = openEditor(f, main);
        QTemporaryDir dir;
        const QString secret = dir.filePath(QStringLiteral("secret.png"));
        // The picture really exists and is readable, so its absence from the results cannot be put
        // down to a missing file.
        QImage(8, 8, QImage::Format_RGB32).save(secret);
        const QString html = QStringLiteral("<p>before<img src=\"%1\">after</p>").arg(QUrl::fromLocalFile(secret).toString());
        const QString cleaned = editor->textEdit()->cleanPastedHtml(html);
        QVERIFY(!cleaned.contains(QStringLiteral("secret.png")));
        QVERIFY(cleaned.contains(QStringLiteral("before")));
        QVERIFY(cleaned.contains(QStringLiteral("after")));
        // Even set directly, the text area does not load it.
        editor->textEdit()->setHtml(html);
        const QVariant shown = editor->document()->resource(QTextDocument::ImageResource, QUrl::fromLocalFile(secret));
        // The check passes for a null image as well as for a substitute of another size; only the
        // real 8 by 8 picture fails it.
        QVERIFY(qvariant_cast<QImage>(shown).size() != QSize(8, 8));
    }

    void picturePathsMustBeRegularPictureFiles()
    {
        QTemporaryDir dir;
        const QString picture = dir.filePath(QStringLiteral("a.png"));
        QImage(4, 4, QImage::Format_RGB32).save(picture);
        // A named pipe with a picture suffix passes any test by name or existence, yet opening one
        // for reading can block until somebody writes to it.
        const QString fifo = dir.filePath(QStringLiteral("pipe.png"));
        QCOMPARE(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        QCOMPARE(TextEdit::picturePathOf(picture), picture);
        // A plain path and its file URL must resolve to the same local path.
        QCOMPARE(TextEdit::picturePathOf(QUrl::fromLocalFile(picture).toString()), picture);
        QVERIFY(TextEdit::picturePathOf(fifo).isEmpty());
        QVERIFY(TextEdit::picturePathOf(picture + QStringLiteral("\nsecond line")).isEmpty());
        QVERIFY(TextEdit::picturePathOf(dir.filePath(QStringLiteral("missing.png"))).isEmpty());
        QVERIFY(TextEdit::picturePathOf(QStringLiteral("/etc/hostname")).isEmpty());
    }

    void illegalCharactersDisappear()
    {
        CanvasFixture f;
        JXMMShape* main = f.page()->centerTopic();
        NoteDialog* editor = openEditor(f, main);
        editor->textEdit()->insertPlainText(QStringLiteral("a") + QChar(0x1) + QStringLiteral("b"));
        QCOMPARE(editor->textEdit()->toPlainText(), QStringLiteral("ab"));
    }

    void rememberedGeometryIsEnlarged()
    {
        CanvasFixture f;
        JXMMShape* main = f.page()->centerTopic();
        NoteDialog* editor = openEditor(f, main);
        const double s = UnitUtil::dpiScale();
        editor->setDialogGeometry(QRect(10, 20, 100, 100));
        const QRect kept = JXConfig::instance().noteDialogRect;
        QCOMPARE(kept.topLeft(), QPoint(10, 20));
        // The requested 100 by 100 is too small and gets raised, while the corner stays put. At
        // scale 1 the width is 568 + 50 + 60 = 678 and the height 470 + 60 = 530; at scale 1.5
        // they are 992 and 795. The 50 is not scaled.
        QCOMPARE(kept.width(), int(568 * s + 50 + 60 * s));
        QCOMPARE(kept.height(), int(470 * s + 60 * s));
    }

    // Replacing the whole text and undoing brings the picture back, redo and
    // undo again keep it, and the stored note names it.
    void undoRestoresReplacedPicture()
    {
        CanvasFixture f;
        JXMMShape* main = f.page()->centerTopic();
        NoteDialog* editor = openEditor(f, main);
        TextEdit* edit = editor->textEdit();
        QTest::keyClicks(edit, QStringLiteral("first line"));
        QTest::keyClick(edit, Qt::Key_Return);
        QTest::keyClicks(edit, QStringLiteral("second line"));
        QTest::keyClick(edit, Qt::Key_Return);
        QImage image(30, 20, QImage::Format_RGB32);
        image.fill(Qt::blue);
        QVERIFY(edit->insertPicture(image, QStringLiteral("shot"), QStringLiteral("png"), false));
        QTest::keyClicks(edit, QStringLiteral("after"));
        const QString withPicture = edit->toPlainText();
        QCOMPARE(withPicture.count(QChar(0xFFFC)), 1);

        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        // Typing over the selection removes the picture and inserts the letter. A single undo must
        // revert both, as the loop below expects.
        QTest::keyClicks(edit, QStringLiteral("x"));
        QCOMPARE(edit->toPlainText(), QStringLiteral("x"));
        // Both redo keys bring the replacement back; undo the picture again.
        for (const Qt::KeyboardModifiers redo : {Qt::KeyboardModifiers(Qt::ControlModifier),
                                                 Qt::KeyboardModifiers(Qt::ControlModifier | Qt::ShiftModifier)}) {
            QTest::keyClick(edit, Qt::Key_Z, Qt::ControlModifier);
            QCOMPARE(edit->toPlainText(), withPicture);
            // The first pass redoes with Ctrl+Y, the second with Ctrl+Shift+Z. Each pass ends on
            // the replaced text, so the next undo starts from the same state.
            QTest::keyClick(edit, redo == Qt::ControlModifier ? Qt::Key_Y : Qt::Key_Z, redo);
            QCOMPARE(edit->toPlainText(), QStringLiteral("x"));
        }
        QTest::keyClick(edit, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(edit->toPlainText(), withPicture);

        QTextCursor cursor(edit->document());
        // charFormat() describes the character before the cursor, hence the + 1: a picture at
        // index 23 is read from position 24.
        cursor.setPosition(withPicture.indexOf(QChar(0xFFFC)) + 1);
        QVERIFY(cursor.charFormat().isImageFormat());
        const QTextImageFormat format = cursor.charFormat().toImageFormat();
        QCOMPARE(QSize(int(format.width()), int(format.height())), QSize(30, 20));
        // The restored character alone is not enough: the name in its format must still lead to
        // the image data, or the picture would come back blank.
        const QImage shown = qvariant_cast<QImage>(edit->document()->resource(QTextDocument::ImageResource,
                                                                               QUrl(format.name())));
        QCOMPARE(shown.size(), QSize(30, 20));

        editor->okBtnClicked();
        QVERIFY(main->noteHtml().contains(format.name()));
        QVERIFY(main->noteHtml().contains(QStringLiteral("after")));
    }

    // "No Color" is remembered as such: the highlight button clears again.
    void noHighlightStaysNoHighlight()
    {
        CanvasFixture f;
        JXMMShape* main = f.page()->centerTopic();
        NoteDialog* editor = openEditor(f, main);
        TextEdit* edit = editor->textEdit();
        edit->setPlainText(QStringLiteral("word"));
        edit->selectAll();
        // The order matters: this call makes no colour the current choice, and the button call
        // after it applies the remembered choice to the same selection.
        editor->textNoBkColor();
        editor->textBkColorBtnClicked();
        QTextCursor cursor(edit->document());
        cursor.setPosition(2);
        // A character with no background set would give Qt's default brush, whose colour is opaque
        // black with alpha 255. Alpha 0 therefore needs a transparent background set explicitly.
        QCOMPARE(cursor.charFormat().background().color().alpha(), 0);
    }
};

// Creates the application object and runs the slots. The moc include after it is needed because
// the Q_OBJECT class is defined in a source file.
QTEST_MAIN(TestTopicNote)
#include "test_topic_note.moc"
