// In-place editing of a topic's text on the canvas.
#include <QLineEdit>
#include <QScrollBar>
#include <QTextEdit>
#include <QtTest>

#include "ActionManager.h"
#include "InPlaceEditor.h"
#include "JXMMShape.h"
#include "JXSelectTool.h"
#include "JXText.h"
#include "ModalResponder.h"
#include "UnitUtil.h"
#include "canvas_fixture.h"

class TestCanvasEditing : public QObject
{
    Q_OBJECT
private:
    // A shown window whose map has a main topic with a subtopic; editing
    // starts on the subtopic.
    struct Editing : CanvasFixture
    {
        JXMMShape* topic = nullptr;
        QTextEdit* editor = JXText::s_richEdit;
        bool exposed = false;
        Editing()
        {
            window.resize(1000, 700);
            window.show();
            exposed = QTest::qWaitForWindowExposed(&window);
            topic = view.insertSubTopic();
            topic->text()->setPlainText(QStringLiteral("Budget"));
            topic->calcLayout();
            view.selectObject(topic, true);
        }
        bool start()
        {
            if (!exposed)
                return false;
            view.startTextEdit(topic->text(), QPointF());
            return editor && editor->isVisible() && view.inPlaceEditor()->isActive();
        }
        int undoSteps() const { return doc->actionManager()->undoCount(); }
    };

private slots:
    void init()
    {
        JXConfig::instance().reset();
        JXDocument::s_config = &JXConfig::instance();
    }

    void editorTakesTheTopicsLook()
    {
        Editing f;
        QVERIFY(f.start());
        const double scale = f.page()->zoomFactor() * UnitUtil::dpiScale();
        const QFont drawn = InPlaceEditor::drawnFont(f.topic->text());
        QCOMPARE(f.editor->document()->defaultFont().family(), drawn.family());
        QVERIFY(qAbs(f.editor->document()->defaultFont().pointSizeF() - drawn.pointSizeF() * scale) < 0.01);
        QCOMPARE(f.editor->palette().color(QPalette::Text), InPlaceEditor::drawnColor(f.topic->text()));
        QCOMPARE(f.editor->toPlainText(), QStringLiteral("Budget"));
        QVERIFY(f.editor->hasFocus());
        // Over the text: the editor's text area starts where the text is drawn.
        const QRectF text = f.view.pageRectToViewport(f.view.inPlaceEditor()->textPageRect());
        const QPoint textAt = f.view.viewport()->mapTo(&f.view, text.topLeft().toPoint());
        const int margin = qRound(f.editor->document()->documentMargin());
        QVERIFY(qAbs(f.editor->x() + margin - textAt.x()) <= 1);
        QVERIFY(qAbs(f.editor->y() + margin - textAt.y()) <= 1);
        QVERIFY(f.editor->width() >= text.width());
    }

    void keysEndTheEdit_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<int>("steps");
        QTest::newRow("Enter keeps the text") << int(Qt::Key_Return) << "Budget 2024" << 1;
        QTest::newRow("keypad Enter keeps the text") << int(Qt::Key_Enter) << "Budget 2024" << 1;
        QTest::newRow("Escape drops it") << int(Qt::Key_Escape) << "Budget" << 0;
    }
    void keysEndTheEdit()
    {
        QFETCH(int, key);
        QFETCH(QString, expected);
        QFETCH(int, steps);
        Editing f;
        f.doc->setModified(false, false);
        const int before = f.undoSteps();
        QVERIFY(f.start());
        QTest::keyClick(f.editor, Qt::Key_End);
        QTest::keyClicks(f.editor, QStringLiteral(" 2024"));
        QVERIFY(f.view.inPlaceEditor()->isActive());
        QTest::keyClick(f.editor, Qt::Key(key), key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
        QVERIFY(!f.view.isEditting());
        QVERIFY(!f.editor->isVisible());
        QVERIFY(!f.view.inPlaceEditor()->isActive());
        QCOMPARE(f.topic->text()->plainText(), expected);
        // The whole edit is one undo step, and undoing it brings the old text back.
        QCOMPARE(f.undoSteps() - before, steps);
        QCOMPARE(f.doc->isModified(), steps > 0);
        QCOMPARE(f.view.selection(), static_cast<JXOpeObject*>(f.topic));
        if (steps) {
            QVERIFY(f.doc->actionManager()->undo());
            QCOMPARE(f.topic->text()->plainText(), QStringLiteral("Budget"));
        }
    }

    void shiftEnterBreaksTheLine()
    {
        Editing f;
        QVERIFY(f.start());
        QTest::keyClick(f.editor, Qt::Key_End);
        QTest::keyClick(f.editor, Qt::Key_Return, Qt::ShiftModifier);
        QTest::keyClicks(f.editor, QStringLiteral("Q3"));
        QVERIFY(f.view.inPlaceEditor()->isActive());
        QCOMPARE(f.editor->document()->blockCount(), 2);
        QTest::keyClick(f.editor, Qt::Key_Return);
        QCOMPARE(f.topic->text()->plainText(), QStringLiteral("Budget\nQ3"));
    }

    void focusLeavingCommits()
    {
        Editing f;
        QVERIFY(f.start());
        QTest::keyClick(f.editor, Qt::Key_End);
        QTest::keyClicks(f.editor, QStringLiteral("!"));
        QLineEdit elsewhere(&f.window);
        elsewhere.show();
        elsewhere.setFocus(Qt::MouseFocusReason);
        QTRY_VERIFY(!f.view.isEditting());
        QCOMPARE(f.topic->text()->plainText(), QStringLiteral("Budget!"));
    }

    void editorFollowsProgrammaticScrollAndZoom()
    {
        Editing f;
        f.page()->setPageRect(QRectF(-2000, -1500, 4000, 3000));
        f.view.fitSceneToIdealSize();
        f.view.restorePageScroll();
        QVERIFY(f.start());
        const QPoint before = f.editor->pos();
        QScrollBar* bar = f.view.horizontalScrollBar();
        const int old = bar->value();
        // The model moves the page (centring while typing): the edit goes on.
        const QPointF centre = f.view.mapToScene(f.view.viewport()->rect().center());
        f.view.scrollToScenePoint(centre.x() + 60, centre.y());
        const int moved = bar->value() - old;
        QVERIFY(moved != 0);
        QVERIFY(f.view.isEditting());
        QCOMPARE(f.editor->pos().x(), before.x() - moved);

        const double size = f.editor->document()->defaultFont().pointSizeF();
        const double zoom = f.page()->zoomFactor();
        f.view.zoom(zoom * 2, false);
        QVERIFY(f.view.isEditting());
        QVERIFY(qAbs(f.editor->document()->defaultFont().pointSizeF() - size * 2) < 0.01);
        const QRectF text = f.view.pageRectToViewport(f.view.inPlaceEditor()->textPageRect());
        const QPoint textAt = f.view.viewport()->mapTo(&f.view, text.topLeft().toPoint());
        const int margin = qRound(f.editor->document()->documentMargin());
        QVERIFY(qAbs(f.editor->x() + margin - textAt.x()) <= 1);
        QVERIFY(qAbs(f.editor->y() + margin - textAt.y()) <= 1);
        QTest::keyClick(f.editor, Qt::Key_Return);
        QCOMPARE(f.topic->text()->plainText(), QStringLiteral("Budget"));
    }

    void textWidthDialogSetsTheWrapWidth()
    {
        Editing f;
        f.doc->setModified(false, false);
        const int before = f.undoSteps();
        ModalResponder responder;
        responder.answer(QDialogButtonBox::Cancel);
        f.view.showTopicTextWidthDialog();
        QVERIFY(!f.topic->text()->hasCustomWidth());
        QCOMPARE(f.undoSteps(), before);
        responder.answerText(QStringLiteral("150"));
        f.view.showTopicTextWidthDialog();
        QVERIFY(responder.unanswered().isEmpty());
        QVERIFY(f.topic->text()->hasCustomWidth());
        QCOMPARE(f.topic->text()->customWidth(), 150.0);
        QCOMPARE(f.undoSteps(), before + 1);
        QCOMPARE(JXConfig::instance().customTextWidth, 150);
    }

    void userScrollEndsTheEditKeepingTheText()
    {
        Editing f;
        f.page()->setPageRect(QRectF(-2000, -1500, 4000, 3000));
        f.view.fitSceneToIdealSize();
        f.view.restorePageScroll();
        QVERIFY(f.start());
        QTest::keyClick(f.editor, Qt::Key_End);
        QTest::keyClicks(f.editor, QStringLiteral(" plan"));
        QScrollBar* bar = f.view.verticalScrollBar();
        bar->setValue(bar->value() > bar->minimum() + 30 ? bar->value() - 30 : bar->value() + 30);
        QVERIFY(!f.view.isEditting());
        QVERIFY(!f.editor->isVisible());
        QCOMPARE(f.topic->text()->plainText(), QStringLiteral("Budget plan"));
    }
};

QTEST_MAIN(TestCanvasEditing)
#include "test_canvas_editing.moc"
