// The comment panel and its items: sizes, sending, deleting and editing
// comments as undo steps, the input limits, and how the window opens it.
#include <QAbstractButton>
#include <QJsonObject>
#include <QLabel>
#include <QListWidget>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include "../canvas/canvas_fixture.h"
#include "topic_fixture.h"
#include "PresentCommands.h"
#include "ActionManager.h"
#include "CommentItem.h"
#include "CommentListWd.h"
#include "CommentWidget.h"
#include "CustomToolBtn.h"
#include "DataFormat.h"
#include "JXComment.h"
#include "JXMMShape.h"
#include "LinkLabel.h"
#include "ModalResponder.h"
#include "UnitUtil.h"
#include "TopicCommands.h"

namespace {

// Writes straight into the topic's sheet, past the panel, so no send is involved. The default time
// is a fixed past value; editOkAndCancel checks that an edit stores a later one.
void addComment(JXMMShape* topic, const QString& text, uint time = 1600000000)
{
    JXCommentInfo* c = topic->commentSheet()->autoComment();
    c->author = QStringLiteral("Ann");
    c->text = text;
    c->time = time;
}

// Texts in the order of the sheet, oldest first. The panel lists its rows the other way round.
QStringList sheetTexts(JXMMShape* topic)
{
    QStringList out;
    for (int i = 0; i < topic->commentSheet()->count(); ++i)
        out << topic->commentSheet()->getAt(i)->text;
    return out;
}

void send(CommentWidget& panel, const QString& text)
{
    panel.input()->setPlainText(text);
    panel.sendButton()->click();
}

// Sets the global screen values for one test: scale 1.5 means 96 * 1.5 = 144 dpi. The destructor
// restores 96 dpi and 1080 lines even when a failing QCOMPARE leaves the test early.
struct ScreenScale
{
    explicit ScreenScale(double s, int screenHeight = 1080)
    {
        UnitUtil::initScreen(96 * s, 1.0, QSize(1920, screenHeight));
    }
    ~ScreenScale() { UnitUtil::initScreen(96, 1.0, QSize(1920, 1080)); }
};

} // namespace

// The tests look at three places that must agree: the topic's comment sheet, the rows of the
// CommentWidget and the document's undo steps. Many build a panel of their own; the last ones let
// TopicCommands open the window's panel, where show state, parent and refresh matter too.
class TestTopicComments : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        JXConfig::instance().reset();
        JXDocument::s_config = &JXConfig::instance();
        UnitUtil::initScreen(96, 1.0, QSize(1920, 1080));
    }

    // The base height is not proportional to the scale, so each scale has its own value. The panel
    // height is the base times the scale, cut to a whole number: 111 at 100 %, int(187.5) = 187 at
    // 150 % and 242 at 200 %.
    void sizesFollowTheScale_data()
    {
        QTest::addColumn<double>("scale");
        QTest::addColumn<int>("base");
        QTest::newRow("100 %") << 1.0 << 111;
        QTest::newRow("150 %") << 1.5 << 125;
        QTest::newRow("200 %") << 2.0 << 121;
    }
    void sizesFollowTheScale()
    {
        QFETCH(double, scale);
        QFETCH(int, base);
        // Declared before the fixture and the panel, so the scale is in force while they are built
        // and until they are gone.
        ScreenScale s(scale);
        CanvasFixture f;
        CommentWidget panel(&f.frame, nullptr);
        QCOMPARE(panel.baseHeight(), base);
        QCOMPARE(panel.maxHeight(), 656);
        panel.setShape(f.page()->centerTopic(), false);
        // The body is 20 higher than the panel height: 111 + 20 = 131.
        if (scale == 1.0)
            QCOMPARE(panel.bodySize(), QSize(380, 131));
        QVERIFY(panel.list()->isHidden());
        QCOMPARE(panel.panelHeight(), int(base * scale));
    }

    void shortScreenStopsGrowingAt500()
    {
        ScreenScale s(1.0, 900);
        CanvasFixture f;
        JXMMShape* topic = f.page()->centerTopic();
        // trimmed() removes the last line break, so each comment has exactly 12 lines. Eight of
        // them are far higher than the 500 the panel may take.
        const QString text = QString(QStringLiteral("line\n")).repeated(12).trimmed();
        for (int i = 0; i < 8; ++i)
            addComment(topic, text);
        CommentWidget panel(&f.frame, nullptr);
        QCOMPARE(panel.maxHeight(), 500);
        panel.setShape(topic, false);
        QCOMPARE(panel.panelHeight(), 500);
        QCOMPARE(panel.bodySize().height(), 520);
        // The list scrolls beyond: comments store the narrower width.
        QCOMPARE(topic->commentSheet()->getAt(0)->displayWidth, 278.0);
    }

    void sendAddsNewestFirstAsUndoSteps()
    {
        CanvasFixture f;
        JXMMShape* topic = f.page()->centerTopic();
        CommentWidget panel(&f.frame, nullptr);
        panel.setShape(topic, true);
        ActionManager* undo = f.doc->actionManager();
        const int steps = undo->undoCount();
        f.doc->setModified(false, false);

        send(panel, QStringLiteral("   "));   // blanks only: not stored
        QCOMPARE(topic->commentSheet()->count(), 0);
        QCOMPARE(undo->undoCount(), steps);

        send(panel, QStringLiteral("first"));
        // Blanks around a text are stored as typed; only a text of nothing but blanks is dropped.
        send(panel, QStringLiteral("  second  "));
        QCOMPARE(sheetTexts(topic), QStringList({QStringLiteral("first"), QStringLiteral("  second  ")}));
        QCOMPARE(undo->undoCount(), steps + 2);
        QVERIFY(f.doc->isModified());
        QVERIFY(panel.input()->toPlainText().isEmpty());
        QCOMPARE(panel.list()->count(), 2);
        QCOMPARE(panel.items().first()->text(), QStringLiteral("  second  "));
        QCOMPARE(panel.items().last()->text(), QStringLiteral("first"));
        // The author expected here is the last part of the home folder's path, so /home/user gives
        // "user".
        const QString home = QStandardPaths::writableLocation(QStandardPaths::HomeLocation).section(QLatin1Char('/'), -1);
        QCOMPARE(topic->commentSheet()->getAt(0)->author, home);
        QVERIFY(topic->commentSheet()->getAt(0)->time > 0);
        QVERIFY(topic->hasComments());

        // Each send undoes on its own.
        QVERIFY(undo->undo(1));
        QCOMPARE(sheetTexts(topic), QStringList({QStringLiteral("first")}));
        QVERIFY(undo->undo(1));
        QCOMPARE(topic->commentSheet()->count(), 0);
    }

    // Rows run against the sheet: with n comments, row r belongs to sheet index n - 1 - r. Row 0
    // of A, B, C is index 2 and removes C; then row 1 of A, B is index 0 and removes A.
    void deleteActsOnTheRowsComment()
    {
        CanvasFixture f;
        JXMMShape* topic = f.page()->centerTopic();
        for (const char* t : {"A", "B", "C"})
            addComment(topic, QLatin1String(t));
        CommentWidget panel(&f.frame, nullptr);
        panel.setShape(topic, false);
        QCOMPARE(panel.items().first()->text(), QStringLiteral("C"));
        ActionManager* undo = f.doc->actionManager();
        const int steps = undo->undoCount();
        f.doc->setModified(false, false);

        // The top row is the newest comment.
        emit panel.items().at(0)->deleteLink()->released();
        QCOMPARE(sheetTexts(topic), QStringList({QStringLiteral("A"), QStringLiteral("B")}));
        QVERIFY(f.doc->isModified());
        // The bottom row is the oldest.
        emit panel.items().at(1)->deleteLink()->released();
        // items() is asked again for each deletion, because the rows and their positions have
        // changed.
        QCOMPARE(sheetTexts(topic), QStringList({QStringLiteral("B")}));
        QCOMPARE(panel.list()->count(), 1);
        QCOMPARE(undo->undoCount(), steps + 2);
        emit panel.items().at(0)->deleteLink()->released();
        QCOMPARE(topic->commentSheet()->count(), 0);
        QVERIFY(panel.list()->isHidden());
        QVERIFY(!topic->hasComments());
        QVERIFY(undo->undo(1));
        QCOMPARE(sheetTexts(topic), QStringList({QStringLiteral("B")}));
    }

    // 300 characters are accepted without a message; the 301st brings it up, and the input returns
    // to the 300 it held.
    void inputStopsAt300Characters()
    {
        CanvasFixture f;
        CommentWidget panel(&f.frame, nullptr);
        panel.setShape(f.page()->centerTopic(), false);
        const QString full(300, QLatin1Char('x'));
        panel.input()->setPlainText(full);
        QCOMPARE(panel.counter()->text(), QStringLiteral("300/300"));
        ModalResponder responder;
        responder.answer("OK");
        // setPlainText leaves the cursor at the start; the extra character is meant to go at the
        // end.
        panel.input()->moveCursor(QTextCursor::End);
        panel.input()->insertPlainText(QStringLiteral("y"));
        QVERIFY(responder.waitDone());
        QCOMPARE(responder.seen().value(0),
                 QStringLiteral("Comment|You have exceeded the maximum number of characters allowed for the comment."));
        QCOMPARE(panel.input()->toPlainText(), full);
        QCOMPARE(panel.counter()->text(), QStringLiteral("300/300"));
    }

    void inputDropsCharactersDocumentsCannotHold()
    {
        CanvasFixture f;
        CommentWidget panel(&f.frame, nullptr);
        panel.setShape(f.page()->centerTopic(), false);
        // No answer is queued, since dropping these characters must not open a message.
        ModalResponder responder;
        // XML 1.0 does not allow these two control characters. The literal is split because a hex
        // escape takes in all hex digits that follow: "\x01b" would be one character, not \x01 and
        // b.
        panel.input()->setPlainText(QStringLiteral("a\x01" "b\x0B" "c"));
        QCOMPARE(panel.input()->toPlainText(), QStringLiteral("abc"));
        QVERIFY(responder.seen().isEmpty());
    }

    // What a row adds to its text depends on the text height: 45 below 30, 48 from 30 to 99 and 50
    // from 100. A text 60 high makes a row of 108.
    void itemHeightFollowsTheText_data()
    {
        QTest::addColumn<int>("lines");
        QTest::addColumn<int>("low");
        QTest::addColumn<int>("high");
        QTest::addColumn<int>("extra");
        QTest::newRow("one line") << 1 << 0 << 29 << 45;
        QTest::newRow("a few lines") << 3 << 30 << 99 << 48;
        QTest::newRow("many lines") << 12 << 100 << 100000 << 50;
    }
    void itemHeightFollowsTheText()
    {
        QFETCH(int, lines);
        QFETCH(int, low);
        QFETCH(int, high);
        QFETCH(int, extra);
        CanvasFixture f;
        JXMMShape* topic = f.page()->centerTopic();
        addComment(topic, QString(QStringLiteral("words\n")).repeated(lines).trimmed());
        CommentWidget panel(&f.frame, nullptr);
        panel.setShape(topic, false);
        CommentItem* item = panel.items().value(0);
        QVERIFY(item);
        const int t = item->textLabel()->heightForWidth(290);
        // The text height depends on the font, so this first makes sure that the sample lands in
        // the band its data row is about; the value is printed if not.
        QVERIFY2(t >= low && t <= high, qPrintable(QString::number(t)));
        QCOMPARE(item->measureHeight(290), t + extra);
        QCOMPARE(item->row()->sizeHint().height(), t + extra);
    }

    void editOkAndCancel()
    {
        CanvasFixture f;
        JXMMShape* topic = f.page()->centerTopic();
        addComment(topic, QStringLiteral("old text"));
        // Kept to see at the end that undo brings back the time as well as the text.
        const QString stored = topic->commentSheet()->getAt(0)->displayTime();
        CommentWidget panel(&f.frame, nullptr);
        panel.setShape(topic, false);
        // Shown for real, because isVisible() of the editor is true only when its parents are
        // visible too.
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        CommentItem* item = panel.items().value(0);
        QCOMPARE(item->timeText(), stored);
        ActionManager* undo = f.doc->actionManager();
        const int steps = undo->undoCount();
        f.doc->setModified(false, false);

        emit item->modifyLink()->released();
        QVERIFY(item->isEditing());
        QVERIFY(item->editorContainer()->isVisible());
        QCOMPARE(item->editor()->height(), 45);
        QCOMPARE(item->row()->sizeHint().height(), 98);

        // Blank OK empties the editor and stays in edit mode.
        item->editor()->setPlainText(QStringLiteral("   "));
        item->okButton()->click();
        QVERIFY(item->editorContainer()->isVisible());
        QVERIFY(item->editor()->toPlainText().isEmpty());
        QCOMPARE(undo->undoCount(), steps);

        // Characters a document cannot hold do not reach the comment.
        item->editor()->setPlainText(QStringLiteral("new\x02 text"));
        item->okButton()->click();
        QVERIFY(!item->isEditing());
        QCOMPARE(item->text(), QStringLiteral("new text"));
        QCOMPARE(sheetTexts(topic), QStringList({QStringLiteral("new text")}));
        // The row shows the edit time as stored times are shown, and keeps it.
        const QString editedTime = topic->commentSheet()->getAt(0)->displayTime();
        // The pattern asks for four digits for the year, then month, day, hour and minute in two
        // digits each, with no seconds.
        QVERIFY(QRegularExpression(QStringLiteral("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d$"))
                    .match(item->timeText()).hasMatch());
        QCOMPARE(item->timeText(), editedTime);
        QVERIFY(topic->commentSheet()->getAt(0)->time > 1600000000);
        QCOMPARE(undo->undoCount(), steps + 1);
        QVERIFY(f.doc->isModified());

        // Cancel restores the text shown before and still records a step.
        emit item->modifyLink()->released();
        item->editor()->setPlainText(QStringLiteral("typed, then cancelled"));
        item->cancelButton()->click();
        QCOMPARE(item->text(), QStringLiteral("new text"));
        QCOMPARE(sheetTexts(topic), QStringList({QStringLiteral("new text")}));
        // The first step came from OK, the second from Cancel, although the text did not change.
        QCOMPARE(undo->undoCount(), steps + 2);

        // A reload shows the stored edit time again; undo brings the old text and time back.
        panel.setShape(topic, false);
        // setShape loads the rows anew, so the item is fetched from the panel again and the
        // earlier pointer is left alone.
        QCOMPARE(panel.items().value(0)->timeText(), editedTime);
        // Both steps have to go: the first undo only takes back Cancel's, which kept "new text".
        QVERIFY(undo->undo(2));
        QCOMPARE(topic->commentSheet()->getAt(0)->displayTime(), stored);
        QCOMPARE(sheetTexts(topic), QStringList({QStringLiteral("old text")}));
    }

    // Only one row is edited at a time. Opening the editor of the bottom row ends the edit in the
    // top row and stores its text, as if OK had been clicked.
    void startingAnotherEditCommitsTheFirst()
    {
        CanvasFixture f;
        JXMMShape* topic = f.page()->centerTopic();
        addComment(topic, QStringLiteral("one"));
        addComment(topic, QStringLiteral("two"));
        CommentWidget panel(&f.frame, nullptr);
        panel.setShape(topic, false);
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        CommentItem* top = panel.items().at(0);
        CommentItem* bottom = panel.items().at(1);
        emit top->modifyLink()->released();
        top->editor()->setPlainText(QStringLiteral("two, edited"));
        emit bottom->modifyLink()->released();
        QVERIFY(!top->isEditing());
        QVERIFY(bottom->isEditing());
        QCOMPARE(sheetTexts(topic), QStringList({QStringLiteral("one"), QStringLiteral("two, edited")}));
    }

    void savedCommentsReopen()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("comments.rmfx"));
        {
            CanvasFixture f;
            // Even text that slipped past the editors must not break the file.
            addComment(f.page()->centerTopic(), QStringLiteral("ok\x01 here"));
            QVERIFY(f.doc->save(path));
        }
        // A new document, built after the fixture is gone, so what it holds can only come from the
        // file.
        JXDocument doc(true);
        QCOMPARE(doc.loadFromFile(path, 0), 0);
        JXMMShape* topic = doc.pageByIndex(0)->centerTopic(true);
        QCOMPARE(topic->commentSheet()->count(), 1);
        QCOMPARE(topic->commentSheet()->getAt(0)->text, QStringLiteral("ok here"));
    }

    void windowOpensOnePanelForTheSelection()
    {
        CanvasFixture f;
        f.window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f.window));
        JXMMShape* topic = f.page()->centerTopic();
        const int before = eventCountAnyLabel(QStringLiteral("Home"), QStringLiteral("Comment"));

        // An undo refreshes only a panel that shows.
        f.frame.commands<TopicCommands>()->updateShapeComment(topic, true, false);
        CommentWidget* panel = f.frame.commands<TopicCommands>()->commentWidget();
        QVERIFY(panel);
        QVERIFY(panel->isHidden());
        // The call counts as a use of Comment although the panel stays hidden.
        QCOMPARE(eventCountAnyLabel(QStringLiteral("Home"), QStringLiteral("Comment")), before + 1);

        f.frame.commands<TopicCommands>()->updateShapeComment(topic);
        QVERIFY(panel->isVisible());
        QCOMPARE(panel->shape(), topic);
        QCOMPARE(panel->parentWidget(), &f.window);
        // Focus may arrive only after the event loop has run, hence the retry.
        QTRY_VERIFY(panel->input()->hasFocus());
        f.frame.commands<TopicCommands>()->createToolWidgets();
        QCOMPARE(f.frame.commands<TopicCommands>()->commentWidget(), panel);

        // A null topic with the last argument true closes the panel and makes it forget its topic.
        // The test does this before each further way of opening, so that a visible panel proves
        // the new call.
        f.frame.commands<TopicCommands>()->updateShapeComment(nullptr, false, true);
        QVERIFY(panel->isHidden());
        QVERIFY(!panel->shape());

        // Ctrl+Shift+T opens it for the selection.
        QAction* key = nullptr;
        for (QAction* a : f.window.findChildren<QAction*>())
            if (a->shortcut() == QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_T) && a->isEnabled())
                key = a;
        QVERIFY(key);
        // The shortcut acts on the selection, so the topic has to be selected before the trigger.
        f.view.selectObject(topic, true);
        key->trigger();
        QVERIFY(panel->isVisible());
        QCOMPARE(panel->shape(), topic);
        f.frame.commands<TopicCommands>()->updateShapeComment(nullptr, false, true);

        // The canvas's comment icon opens it too.
        f.view.openCommentEditor(topic, false);
        QVERIFY(panel->isVisible());
        QCOMPARE(panel->shape(), topic);
        f.frame.commands<TopicCommands>()->updateShapeComment(nullptr, false, true);
    }

    void fullScreenCentresThePanelOnTheCanvas()
    {
        CanvasFixture f;
        f.window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f.window));
        f.frame.commands<PresentCommands>()->showFullScreenView();
        QTRY_VERIFY(f.view.isViewFullScreen());
        f.frame.commands<TopicCommands>()->updateShapeComment(f.page()->centerTopic());
        CommentWidget* panel = f.frame.commands<TopicCommands>()->commentWidget();
        // In full screen the panel becomes a child of the view, and its position is in the view's
        // coordinates.
        QCOMPARE(panel->parentWidget(), static_cast<QWidget*>(&f.view));
        QVERIFY(panel->isVisible());
        // Centred across, and 100 above the middle in height. A view 1080 high and a panel 131
        // high give 949 / 2.0 - 100 = 374.5, cut to 374.
        QCOMPARE(panel->pos(), QPoint((f.view.width() - panel->width()) / 2,
                                      int((f.view.height() - panel->height()) / 2.0 - 100)));
        f.frame.commands<PresentCommands>()->showNormalView();
        // The same panel moves back to the window the next time it is opened.
        f.frame.commands<TopicCommands>()->updateShapeComment(f.page()->centerTopic());
        QCOMPARE(panel->parentWidget(), static_cast<QWidget*>(&f.window));
        f.frame.commands<TopicCommands>()->updateShapeComment(nullptr, false, true);
    }

    void windowPanelKeepsItsRowsThroughItsOwnChanges()
    {
        // Every change refreshes the window's panel while it shows; the
        // change in progress must still act on the rows it started with.
        CanvasFixture f;
        f.window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f.window));
        JXMMShape* topic = f.page()->centerTopic();
        f.frame.commands<TopicCommands>()->updateShapeComment(topic);
        CommentWidget* panel = f.frame.commands<TopicCommands>()->commentWidget();
        QVERIFY(panel && panel->isVisible());
        send(*panel, QStringLiteral("one"));
        send(*panel, QStringLiteral("two"));
        send(*panel, QStringLiteral("three"));
        QCOMPARE(panel->list()->count(), 3);
        QCOMPARE(panel->items().first()->text(), QStringLiteral("three"));

        // Row 1 of three is "two" in both orders, so the neighbours show whether the edit hit the
        // right comment.
        CommentItem* middle = panel->items().at(1);
        emit middle->modifyLink()->released();
        middle->editor()->setPlainText(QStringLiteral("two, edited"));
        middle->okButton()->click();
        QCOMPARE(sheetTexts(topic),
                 QStringList({QStringLiteral("one"), QStringLiteral("two, edited"), QStringLiteral("three")}));

        emit panel->items().at(0)->deleteLink()->released();
        QCOMPARE(sheetTexts(topic), QStringList({QStringLiteral("one"), QStringLiteral("two, edited")}));
        QCOMPARE(panel->list()->count(), 2);
        QCOMPARE(panel->items().first()->text(), QStringLiteral("two, edited"));

        // Undo reloads the panel from the topic.
        QVERIFY(f.doc->actionManager()->undo(1));
        // The panel may be reloaded only when the event loop runs, so this waits. Undo takes back
        // the deletion alone, and "three" is on top again.
        QTRY_COMPARE(panel->list()->count(), 3);
        QCOMPARE(panel->items().first()->text(), QStringLiteral("three"));
        f.frame.commands<TopicCommands>()->updateShapeComment(nullptr, false, true);
    }
};

QTEST_MAIN(TestTopicComments)
#include "test_topic_comments.moc"
