// The picture scaling bar: ratio and sizes from one reference size, the note
// editor's preview frame, the in-place editor's live resizing, and the bar
// following its editor.
#include <QLabel>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextEdit>
#include <QUrl>
#include <QtTest>

#include "CustomLineEdit.h"
#include "CustomSlider.h"
#include "ImgScaleWidget.h"
#include "TestConfigDir.h"

class TestCanvasScaleBar : public QObject
{
    Q_OBJECT

    TestConfigDir* m_config = nullptr;
    QTemporaryDir m_dir;

    // A picture file of the given size, shown in the text at another size.
    QString insertPicture(QTextEdit& edit, const QSize& file, const QSize& shown, const QString& name)
    {
        QString url = name;
        if (file.isValid()) {
            const QString path = m_dir.filePath(name);
            QImage image(file, QImage::Format_RGB32);
            image.fill(Qt::green);
            image.save(path);
            url = QUrl::fromLocalFile(path).toString();
        }
        QTextImageFormat format;
        format.setName(url);
        format.setWidth(shown.width());
        format.setHeight(shown.height());
        edit.textCursor().insertImage(format);
        return url;
    }
    static QSize pictureSize(QTextEdit& edit)
    {
        QTextCursor c(edit.document());
        c.movePosition(QTextCursor::NextCharacter);
        const QTextImageFormat f = c.charFormat().toImageFormat();
        return QSize(int(f.width()), int(f.height()));
    }

private slots:
    void initTestCase() { m_config = new TestConfigDir; }
    void cleanupTestCase() { delete m_config; }

    // Met first at 300 x 200 with a 600 x 400 file: the fields show the size
    // now, the ratio refers to the file; shown later at 150 x 100 the fields
    // follow and agree with the slider's size for its ratio.
    void ratioAgainstTheLargerSize()
    {
        QTextEdit edit;
        ImgScaleWidget bar(&edit, &edit, true);
        insertPicture(edit, QSize(600, 400), QSize(300, 200), QStringLiteral("wide.png"));
        bar.cursorChanged();
        QVERIFY(bar.isVisibleTo(&edit));
        QCOMPARE(bar.widthEdit()->text(), QStringLiteral("300"));
        QCOMPARE(bar.heightEdit()->text(), QStringLiteral("200"));
        QCOMPARE(bar.ratioLabel()->text(), QStringLiteral(" 50%"));
        QCOMPARE(bar.slider()->value(), 50);

        bar.adjustImgSize(150, 100);
        bar.cursorChanged();
        QCOMPARE(bar.widthEdit()->text(), QStringLiteral("150"));
        QCOMPARE(bar.heightEdit()->text(), QStringLiteral("100"));
        QCOMPARE(bar.slider()->value(), 25);
        QCOMPARE(bar.sizeForRatio(bar.slider()->value()), QSize(150, 100));
    }

    void sizesForRatios_data()
    {
        QTest::addColumn<int>("ratio");
        QTest::addColumn<QSize>("size");
        QTest::newRow("1") << 1 << QSize(17, 13);
        QTest::newRow("2") << 2 << QSize(17, 13);
        QTest::newRow("5") << 5 << QSize(20, 15);
        QTest::newRow("50") << 50 << QSize(200, 150);
        QTest::newRow("200") << 200 << QSize(800, 600);
    }
    void sizesForRatios()
    {
        QFETCH(int, ratio);
        QFETCH(QSize, size);
        QTextEdit edit;
        ImgScaleWidget bar(&edit, &edit, false);
        insertPicture(edit, QSize(), QSize(400, 300), QStringLiteral("data:image/png;base64,"));
        bar.cursorChanged();
        QCOMPARE(bar.sizeForRatio(ratio), size);
    }

    // Note editor: the slider moves only the preview; the release sizes the
    // picture once, and a press and release without movement keep its size.
    void noteEditorResizesOnRelease()
    {
        QTextEdit edit;
        ImgScaleWidget bar(&edit, &edit, true);
        insertPicture(edit, QSize(600, 400), QSize(300, 200), QStringLiteral("note.png"));
        bar.cursorChanged();
        QSignalSpy resized(&bar, &ImgScaleWidget::pictureResized);
        bar.emitSliderPressedSignal();
        QVERIFY(bar.previewFrame()->isVisibleTo(&edit));
        bar.emitSliderReleasedSignal();
        QCOMPARE(pictureSize(edit), QSize(300, 200));

        bar.emitSliderPressedSignal();
        bar.adjustImgMarkSize(100);
        QCOMPARE(bar.previewFrame()->size(), QSize(600, 400));
        QCOMPARE(pictureSize(edit), QSize(300, 200));
        const int before = resized.count();
        bar.emitSliderReleasedSignal();
        QCOMPARE(pictureSize(edit), QSize(600, 400));
        QCOMPARE(resized.count(), before + 1);
        QVERIFY(!bar.previewFrame()->isVisibleTo(&edit));
    }

    // In-place editor: every movement resizes; a picture opening the text
    // changes without the editor's signals.
    void inPlaceEditorResizesAtEveryMove()
    {
        QWidget view;
        QTextEdit edit(&view);
        ImgScaleWidget bar(&view, &edit, false);
        insertPicture(edit, QSize(400, 300), QSize(400, 300), QStringLiteral("inplace.png"));
        bar.cursorChanged();
        QSignalSpy resized(&bar, &ImgScaleWidget::pictureResized);
        QSignalSpy changed(&edit, &QTextEdit::textChanged);
        bar.adjustImgSize(50);
        QCOMPARE(pictureSize(edit), QSize(200, 150));
        bar.adjustImgSize(25);
        QCOMPARE(pictureSize(edit), QSize(100, 75));
        QCOMPARE(resized.count(), 2);
        QCOMPARE(changed.count(), 0);
    }

    // The cursor just after a picture shows the bar even when the editor keeps
    // a plain format for the text typed next; a click on the groove, which
    // moves no handle and shows no preview, still sizes the picture.
    void typingFormatAndGrooveClick()
    {
        QTextEdit edit;
        ImgScaleWidget bar(&edit, &edit, true);
        insertPicture(edit, QSize(400, 200), QSize(400, 200), QStringLiteral("groove.png"));
        QTextCursor c = edit.textCursor();
        QTextCharFormat typing;
        typing.setFontPointSize(12);
        c.setCharFormat(typing);
        edit.setTextCursor(c);
        bar.cursorChanged();
        QVERIFY(!bar.isHidden());
        QCOMPARE(bar.widthEdit()->text(), QStringLiteral("400"));

        QSignalSpy resized(&bar, &ImgScaleWidget::pictureResized);
        QSignalSpy pressed(&bar, &ImgScaleWidget::sliderPressed);
        bar.slider()->setValue(50);
        QCOMPARE(bar.ratioLabel()->text(), QStringLiteral(" 50%"));
        bar.emitSliderReleasedSignal();
        QCOMPARE(pictureSize(edit), QSize(200, 100));
        QCOMPARE(resized.count(), 1);
        // announced as a press would be, so the change is one undo step
        QCOMPARE(pressed.count(), 1);
    }

    // The bar hides with its editor and stays usable when the editor is
    // deleted while shown.
    void hidesWithItsEditor()
    {
        QWidget view;
        auto* edit = new QTextEdit(&view);
        ImgScaleWidget bar(&view, edit, false);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        bar.show();
        edit->hide();
        QVERIFY(bar.isHidden());
        edit->show();
        bar.show();
        delete edit;
        bar.cursorChanged();
        bar.adjustImgSize(50);
    }

    // A right-to-left selection ending just before a picture works on the picture after the cursor.
    void pictureAfterTheCursor()
    {
        QTextEdit edit;
        ImgScaleWidget bar(&edit, &edit, false);
        edit.insertPlainText(QStringLiteral("ab"));
        insertPicture(edit, QSize(100, 80), QSize(100, 80), QStringLiteral("after.png"));
        QTextCursor c(edit.document());
        c.setPosition(3);
        c.setPosition(2, QTextCursor::KeepAnchor);
        edit.setTextCursor(c);
        QVERIFY(bar.pictureAfterCursor());
        QVERIFY(!bar.isHidden());
        bar.adjustImgSize(50);
        QTextCursor p(edit.document());
        p.setPosition(3);
        QCOMPARE(int(p.charFormat().toImageFormat().width()), 50);
    }
};

QTEST_MAIN(TestCanvasScaleBar)
#include "test_canvas_scalebar.moc"
