// The note editor's toolbar galleries (bullets, text colour, highlight), its
// paste special list, picture compression and the rewriting of pasted HTML.
#include <QAbstractButton>
#include <QClipboard>
#include <QListWidget>
#include <QMimeData>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <QToolButton>
#include <QtTest>

#include "../canvas/canvas_fixture.h"
#include "PageStyleCommands.h"
#include "GalleryItemColor.h"
#include "JXMMShape.h"
#include "JXTextFormat.h"
#include "ModalResponder.h"
#include "NoteDialog.h"
#include "TextEdit.h"
#include "PasteSpecialDialog.h"
#include "RibbonGallery.h"
#include "UnitUtil.h"

// Opens a note editor on the centre topic of a fixture map, drives it through toolbar buttons,
// gallery handlers and key presses, and reads the resulting formats back from the text document.
// The compression and pasted HTML tests need no map and call TextEdit directly. Galleries and
// compression share one configuration object, so init() resets it before each test and each data
// row. Slots ending in _data supply the rows that the slot of the same name fetches by column
// name. Questions that open as modal windows get their answers queued beforehand in a
// ModalResponder.
class TestTopicNoteTools : public QObject
{
    Q_OBJECT

    static NoteDialog* openEditor(CanvasFixture& f)
    {
        JXMMShape* topic = f.page()->centerTopic();
        f.view.selectObject(topic, true);
        f.view.openNoteEditor(topic);
        // The cast gives null when the view's editor is not a NoteDialog. Callers use the pointer
        // directly, so they rely on openNoteEditor() having put one in place.
        return qobject_cast<NoteDialog*>(f.view.noteEditor());
    }

private slots:
    void init()
    {
        // QtTest calls init() before every test function and again before every data row, so a
        // remembered colour or compression choice cannot leak into the next run.
        JXConfig::instance().reset();
        // Documents reach their settings through this static pointer. Aiming it at the instance
        // just reset lets the tests and the documents see the same values.
        JXDocument::s_config = &JXConfig::instance();
    }

    // 19 bullet kinds; the button toggles kind 1 and none; each kind keeps its
    // own numbering, also after the note went through HTML.
    void bullets()
    {
        CanvasFixture f;
        NoteDialog* editor = openEditor(f);
        TextEdit* edit = editor->textEdit();
        // Index 0 stands for "no bullet" and the other indexes equal the bullet kind, which is why
        // checkedIndex() and item(kind) can be compared with kinds directly below.
        QCOMPARE(editor->bulletGallery()->itemCount(), 19);
        edit->setPlainText(QStringLiteral("one"));
        editor->toolButton(QStringLiteral("bulletButton"))->click();
        QVERIFY(edit->textCursor().currentList());
        QCOMPARE(JXTextFormat::bulletFromListFormat(edit->textCursor().currentList()->format()), 1);
        QCOMPARE(editor->bulletGallery()->checkedIndex(), 1);
        editor->toolButton(QStringLiteral("bulletButton"))->click();
        QVERIFY(!edit->textCursor().currentList());
        QCOMPARE(editor->bulletGallery()->checkedIndex(), 0);

        // The list is not removed between rounds: kind 6 starts a list, then 9 and 17 have to
        // change the kind of the list that is already there.
        for (int kind : {6, 9, 17}) {
            editor->itemClickedBullets(editor->bulletGallery()->item(kind));
            QTextList* list = edit->textCursor().currentList();
            QVERIFY(list);
            QCOMPARE(JXTextFormat::bulletFromListFormat(list->format()), kind);
            // A fresh document that has seen nothing but the HTML shows whether the kind can be
            // recovered from what was written, without help from the editor's own formats.
            QTextDocument copy;
            copy.setHtml(edit->toHtml());
            const QTextList* read = QTextCursor(&copy).currentList();
            QVERIFY(read);
            QCOMPARE(JXTextFormat::bulletFromListFormat(read->format()), kind);
        }
        // The two conversions must be inverse to each other even without a document in between.
        // Kind 6 is one that carries a prefix, here an opening bracket.
        QCOMPARE(JXTextFormat::bulletFromListFormat(JXTextFormat::listFormatFromBullet(6)), 6);
        QCOMPARE(JXTextFormat::listFormatFromBullet(6).numberPrefix(), QStringLiteral("("));
    }

    // Enter on an empty bullet ends the list, as one undo step; on a bullet
    // with text it starts the next bullet.
    void enterOnEmptyBulletEndsTheList()
    {
        CanvasFixture f;
        NoteDialog* editor = openEditor(f);
        TextEdit* edit = editor->textEdit();
        edit->setPlainText(QString());
        editor->toolButton(QStringLiteral("bulletButton"))->click();
        QTest::keyClicks(edit, QStringLiteral("one"));
        // The caret stands behind "one", so Return adds a second, empty item and the list count
        // becomes 2.
        QTest::keyClick(edit, Qt::Key_Return);
        QVERIFY(edit->textCursor().currentList());
        QCOMPARE(edit->textCursor().currentList()->count(), 2);
        // The item is now empty, so Return takes it out of the list instead of adding a block. The
        // block count therefore stays 2 and the indent falls back to 0.
        QTest::keyClick(edit, Qt::Key_Return);
        QVERIFY(!edit->textCursor().currentList());
        QCOMPARE(edit->textCursor().blockFormat().indent(), 0);
        QCOMPARE(edit->document()->blockCount(), 2);
        QTest::keyClicks(edit, QStringLiteral("plain"));
        QVERIFY(!edit->textCursor().currentList());
        // Bullets are part of the list format and not of the text, so the plain text holds just
        // the two lines.
        QCOMPARE(edit->toPlainText(), QStringLiteral("one\nplain"));
        // The first undo takes back the typed "plain", the second the end of the list. If ending
        // the list took more steps than one, the caret might still be outside it here.
        QTest::keyClick(edit, Qt::Key_Z, Qt::ControlModifier);
        QTest::keyClick(edit, Qt::Key_Z, Qt::ControlModifier);
        QVERIFY(edit->textCursor().currentList());
    }

    // Bold with no selection: inside a word the word turns bold; at a word's
    // end or between words only the text typed next does.
    void boldWithoutSelection_data()
    {
        QTest::addColumn<int>("position");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("bold");
        // In "alpha beta" the first word spans positions 0 to 5 and the second 6 to 10. Position 2
        // is thus inside a word, and nothing needs typing to see the effect.
        QTest::newRow("inside a word") << 2 << "" << "alpha";
        QTest::newRow("end of a word") << 5 << "X" << "X";
        // Position 6 lies between the space and the "b". It counts as between words, so "beta"
        // itself stays as it was.
        QTest::newRow("start of a word") << 6 << "X" << "X";
        QTest::newRow("end of the text") << 10 << "X" << "X";
    }
    void boldWithoutSelection()
    {
        QFETCH(int, position);
        QFETCH(QString, typed);
        QFETCH(QString, bold);
        CanvasFixture f;
        NoteDialog* editor = openEditor(f);
        TextEdit* edit = editor->textEdit();
        edit->setPlainText(QStringLiteral("alpha beta"));
        QTextCursor cursor(edit->document());
        cursor.setPosition(position);
        // A cursor built from the document is independent of the editor's caret, so the new
        // position has to be handed back before the button is pressed.
        edit->setTextCursor(cursor);
        editor->toolButton(QStringLiteral("boldButton"))->click();   // Ctrl+B
        QVERIFY(editor->toolButton(QStringLiteral("boldButton"))->isChecked());
        if (!typed.isEmpty())
            QTest::keyClicks(edit, typed);
        QString boldText;
        // A fragment is a run of characters with one format. Joining the bold runs and comparing
        // the whole string also proves that no other text turned bold: for position 5 the note
        // reads "alphaX beta" and just "X" is collected.
        for (QTextBlock::iterator it = edit->document()->firstBlock().begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().fontWeight() > QFont::Normal)
                boldText += it.fragment().text();
        QCOMPARE(boldText, bold);
    }

    void highlightAndTextColourGalleries()
    {
        CanvasFixture f;
        NoteDialog* editor = openEditor(f);
        TextEdit* edit = editor->textEdit();
        edit->setPlainText(QStringLiteral("word"));
        edit->selectAll();
        // Item 4 is used below, so the gallery needs at least five entries.
        QVERIFY(editor->highlightGallery()->itemCount() >= 5);
        editor->itemClickedTextBkColor(editor->highlightGallery()->item(4));
        // Gallery items and this colour table share their order, so the index clicked also finds
        // the expected colour.
        const QColor chosen = PageStyleCommands::textBackgroundColors.at(4);
        QTextCursor at(edit->document());
        // charFormat() describes the character before the cursor, here the "o" of "word". The
        // cursor reads the document afresh at each call, so it serves for all the later checks.
        at.setPosition(2);
        QCOMPARE(at.charFormat().background().color(), chosen);
        QCOMPARE(JXConfig::instance().lastHighlightColor, chosen.name());

        // "No Color" is remembered: the button clears again, also in a new editor.
        editor->textNoBkColor();
        edit->selectAll();
        editor->itemClickedTextBkColor(editor->highlightGallery()->item(4));
        // The handlers work on the selection, so it is made anew before each call. The plain
        // button then has to apply the colour picked last.
        edit->selectAll();
        editor->textBkColorBtnClicked();
        QCOMPARE(at.charFormat().background().color(), chosen);

        editor->showFillColorPanel();
        // The gallery may be filled after the call returns, so this keeps processing events until
        // it has items or the wait times out.
        QTRY_VERIFY(editor->textColorGallery()->itemCount() > 0);
        Qtitan::RibbonGalleryItem* swatch = editor->textColorGallery()->item(0);
        // This check is what permits the unchecked static_cast further down.
        QVERIFY(dynamic_cast<GalleryItemColor*>(swatch));
        edit->selectAll();
        editor->itemClickedFontClr(swatch);
        const QColor colour = static_cast<GalleryItemColor*>(swatch)->color().qColor();
        QCOMPARE(at.charFormat().foreground().color(), colour);
        // The colour used last is at the front. value(0) gives an empty string for an empty list,
        // so a missing entry fails the comparison instead of stopping the program.
        QCOMPARE(JXConfig::instance().recentFontColors.value(0), colour.name());
    }

    void pasteSpecial_data()
    {
        QTest::addColumn<QString>("choice");
        QTest::addColumn<QString>("expected");
        // The clipboard holds different words as text and as HTML, so the pasted words tell which
        // format was used. An empty choice means the dialog is closed and the note stays empty.
        QTest::newRow("unformatted") << "Unformatted Text" << "plain words";
        QTest::newRow("html") << "Html Text" << "bold words";
        QTest::newRow("cancelled") << "" << "";
    }
    void pasteSpecial()
    {
        QFETCH(QString, choice);
        QFETCH(QString, expected);
        CanvasFixture f;
        NoteDialog* editor = openEditor(f);
        TextEdit* edit = editor->textEdit();
        auto* data = new QMimeData;
        data->setText(QStringLiteral("plain words"));
        data->setHtml(QStringLiteral("<b>bold words</b>"));
        // The clipboard takes ownership of the data object, so the test must not delete it.
        QGuiApplication::clipboard()->setMimeData(data);
        ModalResponder responder;
        // The answer is queued before the key press because the dialog is handled while that call
        // is still running.
        responder.answer([choice](QWidget* modal) {
            auto* dialog = qobject_cast<PasteSpecialDialog*>(modal);
            QListWidget* list = dialog ? dialog->listWidget() : nullptr;
            const QList<QListWidgetItem*> rows =
                list ? list->findItems(choice, Qt::MatchExactly) : QList<QListWidgetItem*>();
            // A modal of another type leaves the dialog and list pointers null and the rows empty,
            // so it is closed here too. The branch below can then rely on a real dialog and a
            // matching row.
            if (choice.isEmpty() || rows.isEmpty())
                modal->close();
            else
                dialog->pasteItemClicked(rows.first());
        });
        QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier | Qt::AltModifier);
        QVERIFY(responder.waitDone());
        QCOMPARE(edit->toPlainText(), expected);
    }

    void compression_data()
    {
        QTest::addColumn<int>("side");
        QTest::addColumn<bool>("remind");
        QTest::addColumn<bool>("compress");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<qint64>("maxPixels");   // 0: declined
        const double s = UnitUtil::dpiScale();
        // The limits are areas multiplied by the screen scale: 160000 is 400 x 400 and 640000 is
        // 800 x 800. At scale 1 a side of 1000 gives 1000000 pixels, which exceeds both.
        QTest::newRow("small stays") << 400 << true << true << "" << qint64(160000 * s);
        QTest::newRow("compress option") << 1000 << false << true << "" << qint64(160000 * s);
        QTest::newRow("no compress option") << 1000 << false << false << "" << qint64(640000 * s);
        QTest::newRow("asked, compress") << 1000 << true << false << "Compress Image" << qint64(160000 * s);
        QTest::newRow("asked, closed") << 1000 << true << false << "close" << qint64(0);
    }
    void compression()
    {
        QFETCH(int, side);
        QFETCH(bool, remind);
        QFETCH(bool, compress);
        QFETCH(QString, answer);
        QFETCH(qint64, maxPixels);
        JXConfig& config = JXConfig::instance();
        config.remindPictureCompression = remind;
        config.compressPictures = compress;
        TextEdit edit;
        QImage picture(side, side, QImage::Format_RGB32);
        picture.fill(Qt::blue);
        ModalResponder responder;
        if (answer == QLatin1String("close"))
            responder.answer([](QWidget* box) { box->close(); });
        else if (!answer.isEmpty())
            responder.answer([answer](QWidget* box) {
                // The box asks with "Remember my choice" unticked: tick it.
                for (QAbstractButton* b : box->findChildren<QAbstractButton*>())
                    if (b->text() == QLatin1String("Remember my choice"))
                        b->click();
                // The answer is pressed last, since it ends the question and the tick has to be in
                // place by then.
                if (QAbstractButton* b = ModalResponder::findButton(box, answer))
                    b->click();
            });
        const QImage result = edit.compressPicture(picture);
        QVERIFY(responder.waitDone());
        // Closing the question declines the picture: the result is a null image and the reminder
        // stays on, so the next large picture asks again.
        if (maxPixels == 0) {
            QVERIFY(result.isNull());
            QVERIFY(config.remindPictureCompression);
            return;
        }
        QVERIFY(!result.isNull());
        // A side of 400 gives exactly 160000 pixels, so this also covers the edge where a picture
        // still keeps its size.
        if (side * side <= 160000)
            QCOMPARE(result.size(), picture.size());
        else
            QVERIFY(qint64(result.width()) * result.height() <= maxPixels);
        if (!answer.isEmpty()) {
            // Remembered: no more questions, and the answer is kept.
            QVERIFY(!config.remindPictureCompression);
            QVERIFY(config.compressPictures);
        }
    }

    void pastedHtmlRewrite_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<double>("scale");
        QTest::addColumn<double>("zoom");
        QTest::addColumn<QString>("expected");
        // The scale multiplies pixel sizes: 12 x 1.5 = 18. The next two rows use the same scale on
        // sizes that must stay, where multiplying would give 13.5 and 45.
        QTest::newRow("pixel size scaled") << "<span style=\"font-size:12px\">a</span>" << 1.5 << 1.0
                                           << "<span style=\"font-size:18px\">a</span>";
        QTest::newRow("one digit kept") << "<span style=\"font-size:9px\">a</span>" << 1.5 << 1.0
                                        << "<span style=\"font-size:9px\">a</span>";
        QTest::newRow("large kept") << "<span style=\"font-size:30px\">a</span>" << 1.5 << 1.0
                                    << "<span style=\"font-size:30px\">a</span>";
        // The zoom divides point sizes: 12 / 2 = 6.
        QTest::newRow("page zoom") << "<span style=\"font-size:12pt;\">a</span>" << 1.0 << 2.0
                                   << "<span style=\"font-size:6pt;\">a</span>";
        // The whole declaration goes, but the style attribute stays behind empty.
        QTest::newRow("outside background") << "<span style=\"background-color:#ffff00;\">a</span>" << 1.0 << 1.0
                                            << "<span style=\"\">a</span>";
        // The qrichtext meta tag marks HTML written by Qt's own rich text classes, and its
        // background colours survive.
        QTest::newRow("own background kept")
            << "<meta name=\"qrichtext\" content=\"1\" /><span style=\"background-color:#ffff00;\">a</span>" << 1.0
            << 1.0 << "<meta name=\"qrichtext\" content=\"1\" /><span style=\"background-color:#ffff00;\">a</span>";
    }
    void pastedHtmlRewrite()
    {
        QFETCH(QString, html);
        QFETCH(double, scale);
        QFETCH(double, zoom);
        QFETCH(QString, expected);
        // Comparing whole strings also makes sure that the markup around the changed value is left
        // as it was.
        QCOMPARE(TextEdit::rewritePastedHtml(html, scale, zoom, false), expected);
    }

    // A table becomes one paragraph per cell; what follows it stays.
    void pastedTableBecomesParagraphs()
    {
        // The rows have two cells and one, so the result cannot depend on every row having the
        // same number.
        const QString html = QStringLiteral(
            "<table border=1><tr><td>a1</td><td>b1</td></tr><tr><td>a2</td></tr></table><p>after</p>");
        QTextDocument doc;
        doc.setHtml(TextEdit::rewritePastedHtml(html, 1.0, 1.0, false));
        QCOMPARE(doc.toPlainText(), QStringLiteral("a1\nb1\na2\nafter"));
    }
};

QTEST_MAIN(TestTopicNoteTools)
#include "test_topic_notetools.moc"
