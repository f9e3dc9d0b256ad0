// In-place editing of a topic's text on the canvas: placing the editor,
// edit zoom, colours, type-to-edit and following the text while typing.
#include <QLineEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextEdit>
#include <QtTest>

#include "ActionManager.h"
#include "JXMMShape.h"
#include "JXSelectTool.h"
#include "JXText.h"
#include "JXTool.h"
#include "ModalResponder.h"
#include "TopicSizeDialogs.h"
#include <QPushButton>
#include "CustomComboBox.h"
#include "CustomSpinBox.h"
#include "DialogButtonBox.h"
#include "TextLabel.h"
#include "UnitUtil.h"
#include "canvas_fixture.h"

// Each test builds its own Editing, opens the editor through start() or by typing, and then
// compares three things that must agree: the topic's text, the shared editor's content and the
// undo steps. Step counts are taken relative to a value read beforehand, because building the map
// may add steps of its own.
class TestCanvasEditing : public QObject
{
    Q_OBJECT
private:
    // A shown window whose map has a main topic with a subtopic; editing
    // starts on the subtopic.
    struct Editing : CanvasFixture
    {
        JXMMShape* topic = nullptr;
        // One static editor serves each text, so state left from an earlier edit can show up in
        // the next one. The initializer runs after the CanvasFixture base is built, and start()
        // checks the pointer before using it.
        QTextEdit* editor = JXText::s_richEdit;
        // Whether the window really came up. Focus and visibility depend on it, so tests check it
        // before they type, either directly or through start().
        bool exposed = false;
        // The window is shown before the topic is added, so the view has its real size by then.
        // The layout is recalculated after the text is set, because the editor's place is taken
        // from the topic's box, and the topic is selected last so that typing goes to it.
        explicit Editing(const QString& text = QStringLiteral("Budget"))
        {
            window.resize(1000, 700);
            window.show();
            exposed = QTest::qWaitForWindowExposed(&window);
            topic = view.insertSubTopic();
            topic->text()->setPlainText(text);
            topic->calcLayout();
            view.selectObject(topic, true);
        }
        // A null point means "no click", which selects the whole text. The result is true only if
        // the editor is visible and the view says it is editing.
        bool start(QPointF click = QPointF())
        {
            if (!exposed)
                return false;
            view.startTextEdit(topic->text(), click);
            return editor && editor->isVisible() && view.isEditting();
        }
        // A page larger than the view, so that the view can scroll anywhere.
        void largePage()
        {
            page()->setPageRect(QRectF(-2000, -1500, 4000, 3000));
            view.fitSceneToIdealSize();
            view.restorePageScroll();
        }
        int undoSteps() const { return doc->actionManager()->undoCount(); }
        // Undoes until the topic shows `text` again (at most `limit` steps).
        bool undoBackTo(const QString& text, int limit)
        {
            for (int i = 0; i < limit && topic->text()->plainText() != text; ++i)
                if (!doc->actionManager()->undo(1))
                    return false;
            return topic->text()->plainText() == text;
        }
        // The editor and the viewport are both placed relative to the view, so the difference
        // gives the editor's place in viewport coordinates, the system pageRectToViewport()
        // returns.
        QPoint editorInViewport() const { return editor->pos() - view.viewport()->pos(); }
    };

private slots:
    // The configuration is a single shared instance and editZoom switches an option in it, so each
    // test and data row starts again from the defaults.
    void init()
    {
        JXConfig::instance().reset();
        JXDocument::s_config = &JXConfig::instance();
    }

    void editorLiesOverTheText()
    {
        Editing f;
        QVERIFY(f.start());
        const double zoom = f.page()->zoomFactor();
        const QFont drawn = f.topic->text()->displayFont();
        QCOMPARE(f.editor->document()->defaultFont().family(), drawn.family());
        // The editor is an ordinary widget that the view's zoom does not scale, so the zoom has to
        // be in its font: a 12 pt text at 150 % needs 18 pt.
        QVERIFY(qAbs(f.editor->document()->defaultFont().pointSizeF() - drawn.pointSizeF() * zoom) < 0.01);
        QCOMPARE(f.editor->toPlainText(), QStringLiteral("Budget"));
        QVERIFY(f.editor->hasFocus());
        // Started without a point: the whole text is selected.
        QCOMPARE(f.editor->textCursor().selectedText(), QStringLiteral("Budget"));
        const QRectF box = f.view.pageRectToViewport(f.topic->text()->editBoxF());
        QVERIFY(qAbs(f.editorInViewport().x() - box.x()) <= 2);
        QVERIFY(qAbs(f.editorInViewport().y() - box.y()) <= 2);
        QVERIFY(f.editor->width() >= box.width());
        // The text does not wrap in the editor where it does not on the map.
        QVERIFY(f.editor->document()->size().height() <= f.editor->height() + 15);
    }

    void clickPutsTheCaretUnderThePointer()
    {
        Editing f(QStringLiteral("Wide Wonders"));
        const QRectF box = f.topic->text()->editBoxF();
        const QFontMetricsF fm(f.topic->text()->displayFont());
        // The text is centred in its box, so it starts half its width left of the middle. Adding
        // the width of "Wide W" puts the click on the boundary right after the second W, between
        // two characters.
        const QPointF click(box.center().x() - fm.horizontalAdvance(QStringLiteral("Wide Wonders")) / 2
                                + fm.horizontalAdvance(QStringLiteral("Wide W")),
                            box.center().y());
        QVERIFY(f.start(click));
        QVERIFY(!f.editor->textCursor().hasSelection());
        // Both points are brought into the view's coordinates before they are compared: the click
        // by adding the viewport's offset, the caret by mapping it from the editor.
        const QPoint clickAt = f.view.pageToViewport(click) + f.view.viewport()->pos();
        const QPoint caretAt = f.editor->mapTo(&f.view, f.editor->cursorRect().center());
        // Half a W plus three pixels allows for rounding, but a caret one W off would fail.
        QVERIFY2(qAbs(caretAt.x() - clickAt.x()) <= fm.horizontalAdvance(QStringLiteral("W")) / 2 + 3,
                 qPrintable(QStringLiteral("caret %1 click %2").arg(caretAt.x()).arg(clickAt.x())));
    }

    void editZoom_data()
    {
        // The editing zoom is the one expected while the editor is open. 99.5 % counts as close
        // enough to full size to be left alone, although it is below 100 %.
        QTest::addColumn<double>("zoom");
        QTest::addColumn<bool>("option");
        QTest::addColumn<double>("editingZoom");
        QTest::newRow("50 % zooms to 100 %") << 0.5 << true << 1.0;
        QTest::newRow("99.5 % stays") << 0.995 << true << 0.995;
        QTest::newRow("option off stays") << 0.5 << false << 0.5;
    }
    void editZoom()
    {
        QFETCH(double, zoom);
        QFETCH(bool, option);
        QFETCH(double, editingZoom);
        JXConfig::instance().zoomOnEdit = option;
        Editing f;
        // Without a page larger than the view there might be no room to scroll, and neither the
        // centring nor the return to the old position could be tested.
        f.largePage();
        f.view.zoom(zoom, false);
        // The view follows a topic edited out of view; here it is shown, so only the edit zoom moves the view.
        f.view.scrollPageRectIntoView(f.topic->rect());
        // Read after the zoom and the scroll, since this is the position that must be back once
        // the edit has ended.
        const QPointF ratio = f.page()->scrollRatio();
        QVERIFY(f.start());
        QCOMPARE(f.page()->zoomFactor(), editingZoom);
        // 1.0 means that no zoom is waiting to be restored. Starting from 0.5 with the option on,
        // 0.5 is kept; in the other two rows the zoom did not change and the value stays 1.0.
        QCOMPARE(f.view.keptEditZoom(), editingZoom == zoom ? 1.0 : zoom);
        if (editingZoom != zoom) {
            // The topic comes to the middle of the view.
            const QPoint centre = f.view.viewport()->rect().center();
            const QRect ed(f.editorInViewport(), f.editor->size());
            QVERIFY2(qAbs(ed.center().x() - centre.x()) < 40 && qAbs(ed.center().y() - centre.y()) < 40,
                     qPrintable(QStringLiteral("%1,%2").arg(ed.center().x()).arg(ed.center().y())));
        }
        QTest::keyClick(f.editor, Qt::Key_Return);
        QVERIFY(!f.view.isEditting());
        // Ending the edit has to bring back both the zoom and the scroll position, and to clear
        // the kept zoom so that a later edit does not restore it again.
        QCOMPARE(f.page()->zoomFactor(), zoom);
        QVERIFY(qAbs(f.page()->scrollRatio().x() - ratio.x()) < 0.01);
        QVERIFY(qAbs(f.page()->scrollRatio().y() - ratio.y()) < 0.01);
        QCOMPARE(f.view.keptEditZoom(), 1.0);
    }

    // The editor keeps the fill as its background unless the text would be hard to see on it. Its
    // own text is then white or black to suit the background; only without a fill does the text
    // keep its own colour.
    void editorColours_data()
    {
        QTest::addColumn<QColor>("fill");      // invalid: the topic has no fill
        QTest::addColumn<QColor>("text");
        QTest::addColumn<bool>("pictureOnPage");
        QTest::addColumn<QColor>("background");
        QTest::addColumn<QColor>("editorText");
        // Fill 0 and text 10 are nearly the same black, so the background moves to grey 140 and
        // the text becomes white.
        QTest::newRow("fill like the text") << QColor(0, 0, 0) << QColor(10, 10, 10) << false
                                            << QColor(140, 140, 140) << QColor(Qt::white);
        // Here grey 140 would equal the text and hide it, so the lighter 220 is taken, with black
        // text.
        QTest::newRow("text grey 140") << QColor(140, 140, 140) << QColor(140, 140, 140) << false
                                       << QColor(220, 220, 220) << QColor(Qt::black);
        // The fill differs enough from the text to stay, yet the yellow text is still shown white.
        QTest::newRow("dark fill") << QColor(20, 40, 120) << QColor(250, 250, 0) << false << QColor(20, 40, 120)
                                   << QColor(Qt::white);
        QTest::newRow("light fill") << QColor(250, 240, 200) << QColor(30, 30, 200) << false
                                    << QColor(250, 240, 200) << QColor(Qt::black);
        // The alpha of 0 leaves the page's picture visible behind the editor.
        QTest::newRow("picture page, no fill") << QColor() << QColor(200, 30, 30) << true
                                               << QColor(255, 255, 255, 0) << QColor(200, 30, 30);
    }
    void editorColours()
    {
        QFETCH(QColor, fill);
        QFETCH(QColor, text);
        QFETCH(bool, pictureOnPage);
        QFETCH(QColor, background);
        QFETCH(QColor, editorText);
        Editing f;
        JXPaint paint;
        // For an invalid colour the default JXPaint is assigned instead, which is how the row
        // without a fill gets a topic without one.
        if (fill.isValid())
            paint.setSolidColor(JXColor(fill));
        f.topic->shapeFormatRef().fill = paint;
        // The custom bit is added to those already set. It marks the fill as the topic's own, so
        // that it counts in place of the one from the theme.
        f.topic->setCustomFormatBits(f.topic->customFormatBits() | JXShape::CustomFill);
        JXTextFormat& tf = f.topic->text()->textFormatRef();
        // The colour is held in two places, the text format and its character format, and both are
        // set so that they agree.
        tf.textColor = JXColor(text);
        tf.charFormat.setForeground(text);
        if (pictureOnPage) {
            JXPaint picture;
            picture.setType(JXPaint::Picture);
            f.page()->setFill(picture);
        }
        QVERIFY(f.start());
        QCOMPARE(JXTool::s_textEditBkColor, background);
        QCOMPARE(f.editor->palette().color(QPalette::Active, QPalette::Text), editorText);
        // The inactive group is checked too, or the text could change colour as soon as the window
        // is no longer the active one.
        QCOMPARE(f.editor->palette().color(QPalette::Inactive, QPalette::Text), editorText);
    }

    void typeToEdit_data()
    {
        QTest::addColumn<QString>("initial");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("expected");
        QTest::newRow("appends to a text of its own") << "Budget" << int(Qt::Key_A) << "a" << "Budgeta";
        // The placeholder is swapped in the test for the topic's type name, which is known only
        // once the topic exists. A text equal to that name counts as untouched, so typing replaces
        // it instead of adding to it.
        QTest::newRow("replaces the default caption") << "<caption>" << int(Qt::Key_A) << "a" << "a";
        // With no text in the key event the character has to come from the code: 65 gives a
        // capital A.
        QTest::newRow("key code without text") << "<caption>" << 65 << "" << "A";
        QTest::newRow("punctuation") << "Budget" << int(Qt::Key_Exclam) << "!" << "Budget!";
    }
    void typeToEdit()
    {
        QFETCH(QString, initial);
        QFETCH(int, key);
        QFETCH(QString, typed);
        QFETCH(QString, expected);
        Editing f(initial);
        if (initial == QLatin1String("<caption>")) {
            // initial itself is overwritten, so the comparison after the undo expects the real
            // caption and not the placeholder.
            initial = f.topic->typeNameU();
            f.topic->text()->setPlainText(initial);
            f.topic->calcLayout();
        }
        QVERIFY(f.exposed);
        const int before = f.undoSteps();
        f.view.keyCharStartEditing(key, typed);
        QVERIFY(f.view.isEditting());
        // The editor and the topic are both checked, as the typed character must reach the map at
        // once and not only when the edit ends.
        QCOMPARE(f.editor->toPlainText(), expected);
        QCOMPARE(f.topic->text()->plainText(), expected);
        QCOMPARE(f.editor->textCursor().position(), expected.length());
        QVERIFY(!f.editor->textCursor().hasSelection());
        // One typing step, taken before the character went in.
        QCOMPARE(f.undoSteps(), before + 1);
        // The undo happens with the editor open. It must restore the topic and refresh the editor
        // from it, without closing the editor.
        QVERIFY(f.doc->actionManager()->undo(1));
        QVERIFY(f.view.isEditting());
        QCOMPARE(f.topic->text()->plainText(), initial);
        QCOMPARE(f.editor->toPlainText(), initial);
    }

    // Together with "!" (33) in typeToEdit, the rows with 32 and 127 mark the limits: the
    // character codes that open the editor lie between them.
    void typeToEditStartsNothing_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("alreadyEditing");
        QTest::newRow("space") << 32 << false;
        QTest::newRow("control code") << 31 << false;
        QTest::newRow("beyond ASCII") << 127 << false;
        QTest::newRow("already editing") << int(Qt::Key_A) << true;
    }
    void typeToEditStartsNothing()
    {
        QFETCH(int, key);
        QFETCH(bool, alreadyEditing);
        Editing f;
        QVERIFY(f.exposed);
        if (alreadyEditing)
            QVERIFY(f.start());
        const int before = f.undoSteps();
        // The editor is shared, so outside an edit it may still hold some older text; its content
        // is compared only in the row that is already editing.
        const QString shown = f.editor->toPlainText();
        f.view.keyCharStartEditing(key, QString(QChar(key)));
        QCOMPARE(f.view.isEditting(), alreadyEditing);
        QCOMPARE(f.undoSteps(), before);
        QCOMPARE(f.topic->text()->plainText(), QStringLiteral("Budget"));
        if (alreadyEditing)
            QCOMPARE(f.editor->toPlainText(), shown);
    }

    void typingWithCtrlOnTheCanvasStartsNothing()
    {
        Editing f;
        QVERIFY(f.exposed);
        // The keys go to the input anchor, the widget that takes typing for the canvas while no
        // editor is open. This also tests the path from a key event to the edit, which typeToEdit
        // skips by calling the view directly.
        f.view.inputAnchor()->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(f.view.inputAnchor(), Qt::Key_B, Qt::ControlModifier);
        QVERIFY(!f.view.isEditting());
        // The same key without Ctrl does start the edit, which proves that the first check passed
        // because of Ctrl and not because keys fail to arrive.
        QTest::keyClick(f.view.inputAnchor(), Qt::Key_B);
        QVERIFY(f.view.isEditting());
        QCOMPARE(f.topic->text()->plainText(), QStringLiteral("Budgetb"));
    }

    void firstCharacterTakesTheTopicsFormatAtTheZoom()
    {
        // Braces again, since round brackets would declare a function. With an empty text there is
        // no character whose format the first one could take over, so it has to come from the
        // topic.
        Editing f{QString()};
        f.view.zoom(1.5, false);
        QVERIFY(f.exposed);
        f.view.keyCharStartEditing(Qt::Key_Q, QStringLiteral("q"));
        QCOMPARE(f.editor->toPlainText(), QStringLiteral("q"));
        QTextCursor c(f.editor->document());
        // charFormat() describes the character before the cursor, so position 1 gives the format
        // of the "q".
        c.setPosition(1);
        const double own = f.topic->text()->displayFont().pointSizeF();
        // At 150 % the size in the editor is 1.5 times the topic's own. That factor must not reach
        // the stored text, as the last check shows.
        QVERIFY2(qAbs(c.charFormat().fontPointSize() - own * 1.5) < 0.01,
                 qPrintable(QString::number(c.charFormat().fontPointSize())));
        // Still the topic's own look: the text stays plain and follows its theme.
        QCOMPARE(f.topic->text()->htmlText(), QStringLiteral("<p>q</p>"));
    }

    void charactersXmlCannotHoldAreDropped()
    {
        Editing f;
        QVERIFY(f.start());
        // The whole text is selected when the edit starts, so the insertion replaces "Budget".
        // U+0001 and U+001B are control characters that XML 1.0 does not allow.
        f.editor->insertPlainText(QStringLiteral("ab") + QChar(0x01) + QStringLiteral("c") + QChar(0x1b));
        QCOMPARE(f.editor->toPlainText(), QStringLiteral("abc"));
        // The caret must count only the characters that are left: three after the cleaning, not
        // five.
        QCOMPARE(f.editor->textCursor().position(), 3);
        QTest::keyClick(f.editor, Qt::Key_Return);
        QCOMPARE(f.topic->text()->plainText(), QStringLiteral("abc"));
    }

    void typingStepIsStoredAtFullSize()
    {
        Editing f;
        // The explicit 31 pt is a size that can be told apart from the zoomed 62 pt; a text
        // following its theme would have no size in its HTML to look for.
        f.topic->text()->setHtmlText(QStringLiteral("<p><span style=\" font-size:31pt;\">Big</span></p>"));
        f.topic->calcLayout();
        f.view.zoom(2.0, false);
        QVERIFY(f.start());
        // End clears the selection made at the start. Without it, the "x" would replace the text
        // instead of being added to it.
        QTest::keyClick(f.editor, Qt::Key_End);
        const QString before = f.topic->text()->htmlText();
        QTest::keyClicks(f.editor, QStringLiteral("x"));
        QCOMPARE(f.topic->text()->plainText(), QStringLiteral("Bigx"));
        QVERIFY(f.doc->actionManager()->undo(1));
        QCOMPARE(f.topic->text()->plainText(), QStringLiteral("Big"));
        // The undo step must hold the unzoomed size. Had it been taken from the editor as it
        // stands, the topic would come back at 62 pt and double with each further round at this
        // zoom.
        QVERIFY2(f.topic->text()->htmlText().contains(QStringLiteral("font-size:31pt")),
                 qPrintable(f.topic->text()->htmlText() + QStringLiteral(" / ") + before));
        // The editor shows it at the page zoom again.
        QVERIFY(f.editor->toHtml().contains(QStringLiteral("font-size:62pt")));
    }

    void editorFollowsTheGrowingText()
    {
        Editing f;
        QVERIFY(f.start());
        QTest::keyClick(f.editor, Qt::Key_End);
        const int width = f.editor->width();
        const double topicWidth = f.topic->rect().width();
        QTest::keyClicks(f.editor, QStringLiteral(" for the second quarter"));
        QCOMPARE(f.topic->text()->plainText(), QStringLiteral("Budget for the second quarter"));
        // The layout runs while typing, so the topic is already wider although the edit has not
        // ended.
        QVERIFY(f.topic->rect().width() > topicWidth);
        QVERIFY(f.editor->width() > width);
        const QRectF box = f.view.pageRectToViewport(f.topic->text()->editBoxF());
        QVERIFY(f.editor->width() >= box.width());
        // Growing moves the topic's box, so the position is compared with the box as it is now,
        // not with the one at the start.
        QVERIFY(qAbs(f.editorInViewport().x() - box.x()) <= 3);
    }

    void keysEndTheEdit_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("Enter") << int(Qt::Key_Return);
        QTest::newRow("keypad Enter") << int(Qt::Key_Enter);
        QTest::newRow("Escape") << int(Qt::Key_Escape);
    }
    void keysEndTheEdit()
    {
        QFETCH(int, key);
        Editing f;
        // Cleared before the edit, so that the later isModified() can only come from the typing.
        f.doc->setModified(false, false);
        const int before = f.undoSteps();
        QVERIFY(f.start());
        QTest::keyClick(f.editor, Qt::Key_End);
        QTest::keyClicks(f.editor, QStringLiteral(" 2024"));
        QVERIFY(f.view.isEditting());
        // The keypad's Enter is sent with its modifier, as a real keyboard does.
        QTest::keyClick(f.editor, Qt::Key(key), key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
        QVERIFY(!f.view.isEditting());
        QVERIFY(!f.editor->isVisible());
        // Expected for Escape as well: it ends the edit and keeps the typed text, and taking it
        // back is left to undo.
        QCOMPARE(f.topic->text()->plainText(), QStringLiteral("Budget 2024"));
        QVERIFY(f.doc->isModified());
        QCOMPARE(f.view.selection(), static_cast<JXOpeObject*>(f.topic));
        // The typed text is one step.
        QCOMPARE(f.undoSteps(), before + 1);
        QVERIFY(f.doc->actionManager()->undo(1));
        QCOMPARE(f.topic->text()->plainText(), QStringLiteral("Budget"));
    }

    // Steps are kept per character while the editor is open and joined into one when it closes.
    // The joined step must still work in both directions, and a second edit must not be merged
    // into it.
    void typingIsOneStepOnceTheEditEnds()
    {
        Editing f;
        const int before = f.undoSteps();
        QVERIFY(f.start());
        QTest::keyClick(f.editor, Qt::Key_End);
        QTest::keyClicks(f.editor, QStringLiteral("abc"));
        // While the editor is open, undo takes back the last character.
        QVERIFY(f.undoSteps() > before + 1);
        QVERIFY(f.doc->actionManager()->undo(1));
        QVERIFY(f.view.isEditting());
        QCOMPARE(f.editor->toPlainText(), QStringLiteral("Budgetab"));
        QTest::keyClicks(f.editor, QStringLiteral("d"));
        QTest::keyClick(f.editor, Qt::Key_Return);
        QCOMPARE(f.topic->text()->plainText(), QStringLiteral("Budgetabd"));
        // The undone "c" and the "d" typed after it leave no trace: the edit counts as one step
        // from "Budget" to "Budgetabd".
        QCOMPARE(f.undoSteps(), before + 1);
        QVERIFY(f.doc->actionManager()->undo(1));
        QCOMPARE(f.topic->text()->plainText(), QStringLiteral("Budget"));
        QVERIFY(f.doc->actionManager()->redo(1));
        QCOMPARE(f.topic->text()->plainText(), QStringLiteral("Budgetabd"));
        // A later edit of the same text is a step of its own.
        QVERIFY(f.start());
        QTest::keyClick(f.editor, Qt::Key_End);
        QTest::keyClicks(f.editor, QStringLiteral("e"));
        QTest::keyClick(f.editor, Qt::Key_Return);
        QCOMPARE(f.undoSteps(), before + 2);
        QVERIFY(f.doc->actionManager()->undo(1));
        QCOMPARE(f.topic->text()->plainText(), QStringLiteral("Budgetabd"));
    }

    // A new subtopic typed at a zoom: undo brings its caption back as it was.
    void undoOfTypingKeepsTheFontSize_data()
    {
        // A second zoom of 0 means that no other tab is opened.
        QTest::addColumn<double>("zoom");
        QTest::addColumn<double>("otherTabZoom");
        QTest::newRow("330 %") << 3.3 << 0.0;
        QTest::newRow("100 %") << 1.0 << 0.0;
        QTest::newRow("50 %") << 0.5 << 0.0;
        QTest::newRow("100 %, another tab at 330 %") << 1.0 << 3.3;
    }
    void undoOfTypingKeepsTheFontSize()
    {
        QFETCH(double, zoom);
        QFETCH(double, otherTabZoom);
        Editing f;
        QVERIFY(f.exposed);
        JXMMShape* main = f.page()->centerTopic(true);
        JXDocument* other = nullptr;
        if (otherTabZoom > 0) {
            // The other document is zoomed and then left again, so a zoom remembered for the
            // editor from that tab would show up as a wrong font size in this one.
            other = f.view.newDocument(QString());
            f.view.zoom(otherTabZoom, false);
            f.view.setActDocument(f.doc, true);
            QCOMPARE(f.view.page(), main->page());
        }
        f.view.zoom(zoom, false);
        f.view.selectObject(main, true);
        const int before = f.undoSteps();
        // Tab on the selected main topic adds a subtopic, which becomes its last child and is
        // selected.
        QTest::keyClick(&f.view, Qt::Key_Tab);
        JXMMShape* added = main->subShapeAt(main->subShapeNum() - 1);
        QVERIFY(added && added != f.topic);
        QCOMPARE(f.view.selection(), static_cast<JXOpeObject*>(added));
        // Taken as HTML, so that the comparison after the undo also notices a font size written
        // into the caption, which the plain text would hide.
        const QString caption = added->text()->htmlText();
        const double size = added->text()->displayFont().pointSizeF();
        // Typing on the selected topic replaces its caption.
        QTest::keyClicks(&f.view, QStringLiteral("k"));
        QVERIFY(f.view.isEditting());
        QTest::keyClick(f.editor, Qt::Key_Return);
        QCOMPARE(added->text()->plainText(), QStringLiteral("k"));
        // The new topic and its text: two steps.
        QCOMPARE(f.undoSteps(), before + 2);
        // The first undo must reach only the typing; the new topic stays, and its caption has to
        // be the same down to the markup.
        QVERIFY(f.doc->actionManager()->undo(1));
        QCOMPARE(added->text()->htmlText(), caption);
        QCOMPARE(added->text()->displayFont().pointSizeF(), size);
        QVERIFY(!added->text()->htmlText().contains(QStringLiteral("font-size")));
        if (other) {
            other->setModified(false, false);
            f.view.removeDocument(other);   // deletes it
        }
    }

    // The shared editor carries no format from the text edited before: the
    // main idea keeps its own look after a subtopic was typed.
    void nextEditKeepsItsOwnLook_data()
    {
        // An empty value stands for leaving the editor with Escape, without typing anything.
        QTest::addColumn<QString>("typed");
        QTest::newRow("Escape") << QString();
        QTest::newRow("typed and Enter") << QStringLiteral("Plan");
    }
    void nextEditKeepsItsOwnLook()
    {
        QFETCH(QString, typed);
        Editing f;
        QVERIFY(f.exposed);
        JXMMShape* main = f.page()->centerTopic(true);
        JXText* text = main->text();
        const QString html = text->htmlText();
        const QFont font = text->displayFont();
        const QColor color = text->displayColor();
        // A precondition for the test: if the two topics had the same colour, one carried over
        // from the subtopic could not be noticed.
        QVERIFY(color != f.topic->text()->displayColor());

        // A new subtopic typed as a user does: Tab, then type on it.
        f.view.selectObject(main, true);
        QTest::keyClick(&f.view, Qt::Key_Tab);
        JXMMShape* added = main->subShapeAt(main->subShapeNum() - 1);
        QVERIFY(added && added != f.topic);
        QTest::keyClicks(&f.view, QStringLiteral("a"));
        QVERIFY(f.view.isEditting());
        QTest::keyClicks(f.editor, QStringLiteral("bc"));
        QTest::keyClick(f.editor, Qt::Key_Return);
        QCOMPARE(added->text()->plainText(), QStringLiteral("abc"));

        const int before = f.undoSteps();
        const QPoint at = f.view.pageToViewport(text->editBoxF().center());
        // The first click selects the topic as a user would, and the double click then opens the
        // editor on it.
        QTest::mouseClick(f.view.viewport(), Qt::LeftButton, Qt::NoModifier, at);
        QTest::mouseDClick(f.view.viewport(), Qt::LeftButton, Qt::NoModifier, at);
        QVERIFY(f.view.isEditting());
        // A double click may leave just a caret. Selecting everything makes charFormat() speak for
        // the text, and lets the typing below replace all of it.
        if (!f.editor->textCursor().hasSelection())
            f.editor->selectAll();
        // Opening the editor changes nothing.
        QCOMPARE(text->htmlText(), html);
        const QTextCharFormat shown = f.editor->textCursor().charFormat();
        // Both are correct: no colour in the format, so the palette decides, or the topic's own
        // colour given explicitly.
        QVERIFY(!shown.hasProperty(QTextFormat::ForegroundBrush) || shown.foreground().color() == color);
        // QFontInfo reports the font really used, whose size may be rounded, hence the wider
        // tolerance of 0.6 pt.
        QVERIFY(qAbs(QFontInfo(shown.font()).pointSizeF() - font.pointSizeF() * f.page()->zoomFactor()) < 0.6);
        if (typed.isEmpty()) {
            QTest::keyClick(f.editor, Qt::Key_Escape);
            QCOMPARE(text->htmlText(), html);
            QCOMPARE(f.undoSteps(), before);
        } else {
            QTest::keyClicks(f.editor, typed);
            QTest::keyClick(f.editor, Qt::Key_Return);
            QCOMPARE(text->plainText(), typed);
            // The typed text must not take colours or sizes from the editor into the topic, or it
            // would stop following its theme.
            QVERIFY2(!text->htmlText().contains(QStringLiteral("color")) && !text->htmlText().contains(QStringLiteral("font-size")),
                     qPrintable(text->htmlText()));
        }
        QVERIFY(!f.view.isEditting());
        QCOMPARE(text->displayColor(), color);
        QCOMPARE(text->displayFont(), font);
    }

    // While a new topic is typed, its text stays over the topic's box, also
    // when the map moves in the view as the topic shrinks to the typed text.
    void typingInANewTopicStaysOverItsBox_data()
    {
        QTest::addColumn<double>("zoom");
        QTest::newRow("100 %") << 1.0;
        QTest::newRow("200 %") << 2.0;
    }
    void typingInANewTopicStaysOverItsBox()
    {
        QFETCH(double, zoom);
        Editing f;
        QVERIFY(f.exposed);
        // A view wider than the map: the map is drawn in its middle.
        f.window.resize(1500, 900);
        // Resizing a shown window may take effect only later, so the test waits until the view has
        // its new width.
        QTRY_VERIFY(f.view.width() > 1100);
        JXMMShape* main = f.page()->centerTopic(true);
        f.view.zoom(zoom, false);
        f.view.selectObject(main, true);
        QTest::keyClick(&f.view, Qt::Key_Tab);
        JXMMShape* added = main->subShapeAt(main->subShapeNum() - 1);
        // Measured before the first key, as the reference for how far the map has moved.
        const QRectF mainBefore = f.view.pageRectToViewport(main->text()->editBoxF());
        QTest::keyClicks(&f.view, QStringLiteral("a"));
        QVERIFY(f.view.isEditting());
        // The map stays in the middle of the view: the main idea moved.
        QVERIFY(qAbs(f.view.pageRectToViewport(main->text()->editBoxF()).left() - mainBefore.left()) > 10);
        // The empty first entry checks the position right after the "a" that opened the editor,
        // before anything more is typed.
        for (const QString& more : {QString(), QStringLiteral("b"), QStringLiteral("cd")}) {
            QTest::keyClicks(f.editor, more);
            const QRectF box = f.view.pageRectToViewport(added->text()->editBoxF());
            QTextCursor first(f.editor->document());
            QTextCursor last(f.editor->document());
            last.movePosition(QTextCursor::End);
            // The carets at the start and the end of the text mark its two edges. Their mean is
            // the middle of the visible text, whatever the editor's own width is, and is moved
            // into viewport coordinates.
            const double middle = (f.editor->cursorRect(first).left() + f.editor->cursorRect(last).left()) / 2.0
                                  + f.editorInViewport().x();
            // A quarter of the box width allows for margins and rounding, but an editor left at
            // the old place of the map would be further off.
            QVERIFY2(qAbs(middle - box.center().x()) <= box.width() / 4,
                     qPrintable(QStringLiteral("text centred at %1, box %2-%3").arg(middle).arg(box.left()).arg(box.right())));
        }
        QTest::keyClick(f.editor, Qt::Key_Return);
        QCOMPARE(added->text()->plainText(), QStringLiteral("abcd"));
    }

    void focusLeavingCommits()
    {
        Editing f;
        QVERIFY(f.start());
        QTest::keyClick(f.editor, Qt::Key_End);
        QTest::keyClicks(f.editor, QStringLiteral("!"));
        // Declared after f, so it is destroyed before the window that is its parent.
        QLineEdit elsewhere(&f.window);
        elsewhere.show();
        elsewhere.setFocus(Qt::MouseFocusReason);
        // Polled, because the edit need not end in the same moment as the focus changes.
        QTRY_VERIFY(!f.view.isEditting());
        QCOMPARE(f.topic->text()->plainText(), QStringLiteral("Budget!"));
    }

    void editorFollowsProgrammaticScrollAndZoom()
    {
        Editing f;
        f.largePage();
        QVERIFY(f.start());
        const QPoint before = f.editor->pos();
        QScrollBar* bar = f.view.horizontalScrollBar();
        const int old = bar->value();
        // The model moves the page (centring while typing): the edit goes on.
        const QPointF centre = f.view.mapToScene(f.view.viewport()->rect().center());
        f.view.scrollToScenePoint(centre.x() + 60, centre.y());
        // The distance is read from the scroll bar rather than taken as 60, since that is in scene
        // units and the bar may also stop at its end. The next check makes sure there was a
        // movement at all.
        const int moved = bar->value() - old;
        QVERIFY(moved != 0);
        QVERIFY(f.view.isEditting());
        // When the bar goes up by some pixels, the page and the editor over it go left by the same
        // number.
        QCOMPARE(f.editor->pos().x(), before.x() - moved);

        const double size = f.editor->document()->defaultFont().pointSizeF();
        const double zoom = f.page()->zoomFactor();
        f.view.zoom(zoom * 2, false);
        QVERIFY(f.view.isEditting());
        // Doubling the zoom doubles the editor's font as well, while the edit goes on.
        QVERIFY(qAbs(f.editor->document()->defaultFont().pointSizeF() - size * 2) < 0.01);
        const QRectF box = f.view.pageRectToViewport(f.topic->text()->editBoxF());
        QVERIFY(qAbs(f.editorInViewport().x() - box.x()) <= 3);
        QVERIFY(qAbs(f.editorInViewport().y() - box.y()) <= 3);
        QTest::keyClick(f.editor, Qt::Key_Return);
        // Scrolling and zooming change only the display, so the text has to come out as it went
        // in.
        QCOMPARE(f.topic->text()->plainText(), QStringLiteral("Budget"));
    }

    void textWidthDialogSetsTheWrapWidth()
    {
        Editing f;
        f.doc->setModified(false, false);
        const int before = f.undoSteps();
        ModalResponder responder;
        // Cancel is tried first: it must neither set a width nor add an undo step. The second
        // answer is queued only after that dialog has been dealt with.
        responder.answer(QDialogButtonBox::Cancel);
        f.view.showTopicTextWidthDialog();
        QVERIFY(!f.topic->text()->hasCustomWidth());
        QCOMPARE(f.undoSteps(), before);
        responder.answer([](QWidget* w) {
            // The cast fails for any other window, and then nothing is pressed.
            auto* dialog = qobject_cast<TopicTextWidthDialog*>(w);
            if (!dialog)
                return;
            // The mode is set before the value, so that 150 is entered with the custom width
            // already chosen.
            dialog->modeCombo()->setCurrentIndex(1);
            dialog->widthBox()->setValue(150);
            dialog->buttonBox()->button(QDialogButtonBox::Ok)->click();
        });
        f.view.showTopicTextWidthDialog();
        QVERIFY(responder.unanswered().isEmpty());
        QVERIFY(f.topic->text()->hasCustomWidth());
        QCOMPARE(f.topic->text()->customWidth(), 150.0);
        QCOMPARE(f.undoSteps(), before + 1);
    }

    void userScrollEndsTheEditKeepingTheText()
    {
        Editing f;
        f.largePage();
        QVERIFY(f.start());
        QTest::keyClick(f.editor, Qt::Key_End);
        QTest::keyClicks(f.editor, QStringLiteral(" plan"));
        QScrollBar* bar = f.view.verticalScrollBar();
        // Moves by 30 in whichever direction has room: up if the bar is more than 30 above its
        // minimum, otherwise down. Changing the bar itself counts as scrolling by the user, unlike
        // scrollToScenePoint() in the test above, and so ends the edit.
        bar->setValue(bar->value() > bar->minimum() + 30 ? bar->value() - 30 : bar->value() + 30);
        QVERIFY(!f.view.isEditting());
        QVERIFY(!f.editor->isVisible());
        // Ending the edit this way commits the text just as Enter does; nothing typed may be lost.
        QCOMPARE(f.topic->text()->plainText(), QStringLiteral("Budget plan"));
    }
};

QTEST_MAIN(TestCanvasEditing)
#include "test_canvas_editing.moc"
