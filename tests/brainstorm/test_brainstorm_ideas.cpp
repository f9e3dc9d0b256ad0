// The idea panel: adding, layout, font steps, selection, deletion, editing,
// the drag format and ideas dropped onto the map.
#include <QtTest>

#include "ActionManager.h"
#include "PresentCommands.h"
#include "CustomComboBox.h"
#include "CustomLineEdit.h"
#include "JXIdeaSheet.h"
#include "JXPage.h"
#include "JXText.h"
#include "ModalResponder.h"
#include "UnitUtil.h"
#include "brainstorm_fixture.h"

#include <QActionGroup>
#include <QDrag>
#include <QMimeData>
#include <QScrollArea>

// Exercises the idea panel during brainstorming, from typing an idea to dropping it on the map. An
// idea lives in two places, as a card in the panel's card area and as a string in a colour group
// of the document's idea sheet, and many tests compare both after a change. The colour group
// chosen on the panel decides where the next typed idea goes, so tests set it before typing. Mouse
// and drag events are sent straight to the card area or the canvas viewport, without a real drag
// session. The last tests follow dropped ideas through undo and redo. The metatype declared here
// lets a list of row numbers be a table column.
Q_DECLARE_METATYPE(QList<int>)

namespace {
const QString kGroup0 = QStringLiteral("#ffd966");

// Fills the sheet through the panel: `count` ideas "i1".."iN" in group 0.
void addIdeas(BrainstormFixture& f, int count, int group = 0)
{
    // The group comes first because typed ideas go to the current one. Card row r then holds
    // "i(r+1)". Use it once per fixture: a second call would start at "i1" again and meet the
    // duplicate message.
    f.panel()->setColorGroupIndex(group, false);
    for (int i = 1; i <= count; ++i)
        f.type(QStringLiteral("i%1").arg(i));
}

// Drags `text` in the idea format into the map and drops it at `at`, from
// this panel's cards or from no source; false when the map refused the drag.
bool dropIdeas(BrainstormFixture& f, const QString& text, const QPoint& at, bool fromPanel)
{
    QWidget* target = f.view.viewport();
    // The events only borrow the mime data, so this pointer keeps it alive until both have been
    // handled.
    std::unique_ptr<QMimeData> data(DragWidget::ideaMimeData(text));
    // Qt delivers a drop only after the drag was accepted on entry, so the helper sends the enter
    // event first and stops when it is refused.
    QDragEnterEvent enter(at, Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    if (!enter.isAccepted())
        return false;
    QDropEvent drop(at, Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    // A drag session reports its source to the drop; a synthetic drop names it.
    if (fromPanel)
        f.view.dropFrom(&drop, f.cards());
    else
        QApplication::sendEvent(target, &drop);
    // True says only that the map accepted the drag; what the drop did is for the caller to check.
    return true;
}
}

// A fixture built without an argument is already brainstorming with its panel open. Tests that
// must set options before the run pass false and start the mode themselves.
class TestBrainstormIdeas : public QObject
{
    Q_OBJECT
private slots:
    void panelShowsInBrainstormingOnly()
    {
        BrainstormFixture f;
        QVERIFY(f.ready);
        QVERIFY(f.panel()->isVisible());
        f.view.closeBrainstorming();
        // Leaving the mode leaves the view without a panel; the plain full-screen command below
        // gives it one again, but hidden.
        QVERIFY(!f.view.ideaPanel());
        f.present.startFullScreen(nullptr);
        QTRY_VERIFY(f.view.isViewFullScreen());
        QVERIFY(f.panel() && !f.panel()->isVisible());
    }

    // Ideas are compared after trimming and with regard to case: "  idea " equals "idea", while
    // "Idea" is a new one.
    void addingTheSameIdea_data()
    {
        QTest::addColumn<QString>("second");
        QTest::addColumn<bool>("duplicate");
        QTest::newRow("same text") << "idea" << true;
        QTest::newRow("blanks around") << "  idea " << true;
        QTest::newRow("other case") << "Idea" << false;
    }
    void addingTheSameIdea()
    {
        QFETCH(QString, second);
        QFETCH(bool, duplicate);
        BrainstormFixture f;
        QVERIFY(f.ready);
        f.type(QStringLiteral("idea"));
        // The second idea moves the selection to row 1, so the duplicate rows can show that it
        // jumps back to row 0, the card that already has the text.
        f.type(QStringLiteral("other"));
        ModalResponder responder;
        // An answer is queued only where a message is expected; the other row checks that none
        // appeared.
        if (duplicate)
            responder.answer(QMessageBox::Ok);
        f.type(second);
        QVERIFY(f.panel()->ideaInput()->text().isEmpty());
        if (duplicate) {
            QCOMPARE(responder.seen(), QStringList{QStringLiteral("Add Idea|The same idea already exists.")});
            QCOMPARE(f.cardTexts(), (QStringList{"idea", "other"}));
            QCOMPARE(f.selectedRows(), QList<int>{0});
        } else {
            QVERIFY(responder.seen().isEmpty());
            QCOMPARE(f.cardTexts(), (QStringList{"idea", "other", "Idea"}));
            QCOMPARE(f.selectedRows(), QList<int>{2});
        }
        // The sheet holds "Idea" only when the third row added it. In the duplicate rows it has
        // just "idea", which does not match because case counts.
        QCOMPARE(f.doc->ideaSheet().containsIdea(QStringLiteral("Idea")), !duplicate);
    }

    void enterAddsTheIdeaAndNoTopic()
    {
        BrainstormFixture f;
        QVERIFY(f.ready);
        const int topics = f.view.page()->topicCount();
        CustomLineEdit* input = f.panel()->ideaInput();
        input->setFocus();
        QTest::keyClicks(input, QStringLiteral("typed"));
        QTest::keyClick(input, Qt::Key_Return);
        QCOMPARE(f.cardTexts(), QStringList{"typed"});
        // The Return key must be used up by the input and not act on the map as well, so the topic
        // count stays as it was.
        QCOMPARE(f.view.page()->topicCount(), topics);
    }

    void ideasGoToTheirColourGroup()
    {
        BrainstormFixture f;
        QVERIFY(f.ready);
        // Typed in the order a1, b1, a2 with groups 0, 1, 0, the cards must read a1, a2, b1: they
        // are kept together by colour, not by time of entry.
        f.panel()->setColorGroupIndex(0, false);
        f.type(QStringLiteral("a1"));
        f.panel()->setColorGroupIndex(1, false);
        f.type(QStringLiteral("b1"));
        // The second idea of the first group follows its first card.
        f.panel()->setColorGroupIndex(0, false);
        f.type(QStringLiteral("a2"));
        QCOMPARE(f.cardTexts(), (QStringList{"a1", "a2", "b1"}));
        // QColor turns the configured string into its "#rrggbb" form, so the spelling used in the
        // configuration does not matter.
        QCOMPARE(f.cards()->cards().at(2)->colorName(), QColor(JXConfig::instance().ideaColors.at(1)).name());
        // A new colour's first idea comes after all cards.
        f.panel()->setColorGroupIndex(2, false);
        f.type(QStringLiteral("c1"));
        QCOMPARE(f.cardTexts().last(), QStringLiteral("c1"));
        QVERIFY(f.doc->isModified());
    }

    void layoutRowsAndElision()
    {
        BrainstormFixture f;
        QVERIFY(f.ready);
        const double s = UnitUtil::dpiScale();
        addIdeas(f, 3);
        f.panel()->setColorGroupIndex(1, false);
        f.type(QStringLiteral("other colour"));
        const QList<IdeaLabel*> cards = f.cards()->cards();
        // One colour shares a row; another colour starts a new row.
        QCOMPARE(cards.at(1)->y(), cards.at(0)->y());
        // QRect::right() is the last pixel inside the card, hence the + 1. At scale 1, a card at x
        // 10 with width 50 has right() 59, so the next card starts at 60 + 4 = 64.
        QCOMPARE(cards.at(1)->x(), cards.at(0)->geometry().right() + 1 + int(4 * s));
        QVERIFY(cards.at(3)->y() > cards.at(2)->y());
        // A new row starts at the left margin.
        QCOMPARE(cards.at(3)->x(), f.cards()->contentsMargins().left());

        // A card wider than the panel is cut and elided; a wider panel shows it whole.
        const QString longText = QString(QStringLiteral("word ")).repeated(14).trimmed();
        f.type(longText);
        IdeaLabel* wide = f.cards()->cards().last();
        const QMargins m = f.cards()->contentsMargins();
        // The room for one card is the area's width without its left and right margins. The long
        // text, fourteen words in a row, is meant to exceed it.
        const int A = f.cards()->width() - m.left() - m.right();
        QVERIFY(wide->width() <= A);
        QVERIFY(wide->ideaText() != longText);
        // U+2026 is the ellipsis character. Only the shown text is cut; the next check finds the
        // full text still on the card, which is what lets it come back when there is room.
        QVERIFY(wide->ideaText().endsWith(QChar(0x2026)));
        QCOMPARE(wide->fullText(), longText);
        // Widens the panel as far as it goes. The new layout may follow only in the event loop, so
        // the next check polls.
        f.panel()->resize(f.panel()->maximumWidth(), f.panel()->height());
        QTRY_COMPARE(wide->ideaText(), longText);
    }

    // Each row gives a stored font step with the point size, card height and margin expected at
    // scale 1. Step 9 is past the last entry tested here, 8: it falls back to 10 pt and leaves no
    // size checked in the menu.
    void fontSteps_data()
    {
        QTest::addColumn<int>("step");
        QTest::addColumn<int>("points");
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("margin");
        QTest::addColumn<bool>("checked");
        QTest::newRow("9 pt") << 0 << 9 << 28 << 14 << true;
        QTest::newRow("12 pt") << 3 << 12 << 34 << 17 << true;
        QTest::newRow("36 pt") << 8 << 36 << 82 << 31 << true;
        QTest::newRow("stored 9") << 9 << 10 << 30 << 15 << false;
    }
    void fontSteps()
    {
        QFETCH(int, step);
        QFETCH(int, points);
        QFETCH(int, height);
        QFETCH(int, margin);
        QFETCH(bool, checked);
        JXConfig::instance().reset();
        JXConfig::instance().ideaFontSizeIndex = step;
        BrainstormFixture f(false);
        // Set again once the fixture exists, so the step is certain to be in place when the mode
        // starts and the panel reads it.
        JXConfig::instance().ideaFontSizeIndex = step;
        f.present.startBrainstormingMode();
        QTRY_VERIFY(f.panel());
        QCOMPARE(f.panel()->fontSizeGroup()->checkedAction() != nullptr, checked);
        f.type(QStringLiteral("idea"));
        const double s = UnitUtil::dpiScale();
        IdeaLabel* card = f.cards()->cards().first();
        QCOMPARE(card->font().pointSize(), points);
        // The product is cut to a whole number, not rounded: a height of 34 at scale 1.25 is 42.5
        // and becomes 42. The expected value has to be computed the same way as the card's.
        QCOMPARE(card->height(), int(height * s));
        QCOMPARE(card->margin(), int(margin * s));
    }

    void choosingAFontSizeResizesTheCards()
    {
        BrainstormFixture f;
        QVERIFY(f.ready);
        f.type(QStringLiteral("idea"));
        // Entry 8 is the 36 pt step of the table above, so the existing card must grow to 82 at
        // scale 1, and the choice must also reach the configuration.
        f.panel()->fontSizeGroup()->actions().at(8)->trigger();
        QCOMPARE(JXConfig::instance().ideaFontSizeIndex, 8);
        QCOMPARE(f.cards()->cards().first()->height(), int(82 * UnitUtil::dpiScale()));
    }

    // The dragged text has one idea per line. A line break also follows the last idea when another
    // card comes after it: rows 1 to 3 of four cards give "i2\ni3\ni4", of five cards
    // "i2\ni3\ni4\n".
    void dragText_data()
    {
        QTest::addColumn<int>("cards");
        QTest::addColumn<QList<int>>("selected");
        QTest::addColumn<int>("pressed");
        QTest::addColumn<QString>("text");
        QTest::newRow("one card") << 3 << QList<int>{} << 1 << "i2";
        QTest::newRow("three ending with the last card") << 4 << QList<int>{1, 2, 3} << 2 << "i2\ni3\ni4";
        QTest::newRow("three with a card after them") << 5 << QList<int>{1, 2, 3} << 2 << "i2\ni3\ni4\n";
        // The pressed card outside the selection goes alone.
        QTest::newRow("unselected pressed card") << 4 << QList<int>{0, 1} << 3 << "i4";
    }
    void dragText()
    {
        QFETCH(int, cards);
        QFETCH(QList<int>, selected);
        QFETCH(int, pressed);
        QFETCH(QString, text);
        BrainstormFixture f;
        QVERIFY(f.ready);
        addIdeas(f, cards);
        f.select(selected);
        QCOMPARE(f.cards()->dragText(f.cards()->cards().at(pressed)), text);
        std::unique_ptr<QMimeData> data(DragWidget::ideaMimeData(text));
        // The same text is offered in two formats: the ideas' own, as UTF-8, which marks the drag
        // as coming from cards, and plain text for other targets.
        QCOMPARE(data->formats(), (QStringList{"halvex/idea-item", "text/plain"}));
        QCOMPARE(data->data(QStringLiteral("halvex/idea-item")), text.toUtf8());
        QCOMPARE(data->text(), text);
    }

    // A drag of cards that comes back to the panel is taken as a move and
    // changes nothing; other drags are refused.
    void dragBackToThePanelChangesNothing_data()
    {
        QTest::addColumn<bool>("ideas");
        QTest::newRow("idea cards") << true;
        QTest::newRow("plain text") << false;
    }
    void dragBackToThePanelChangesNothing()
    {
        QFETCH(bool, ideas);
        BrainstormFixture f;
        QVERIFY(f.ready);
        addIdeas(f, 3);
        // Both rows carry the text "i2"; only the format differs, so acceptance must depend on the
        // format and not on the content.
        std::unique_ptr<QMimeData> data(ideas ? DragWidget::ideaMimeData(QStringLiteral("i2")) : new QMimeData);
        if (!ideas)
            data->setText(QStringLiteral("i2"));
        // Aims at the first card, so a drop that moved "i2" would change the order checked below,
        // in the cards and in the sheet.
        const QPoint at = f.cards()->cards().at(0)->geometry().center();
        QDragEnterEvent enter(at, Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(f.cards(), &enter);
        QCOMPARE(enter.isAccepted(), ideas);
        QDropEvent drop(at, Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(f.cards(), &drop);
        QCOMPARE(drop.isAccepted(), ideas);
        QCOMPARE(f.cardTexts(), (QStringList{"i1", "i2", "i3"}));
        QCOMPARE(f.doc->ideaSheet().groupAt(0)->ideas, (QStringList{"i1", "i2", "i3"}));
    }

    void clicksSelectCards()
    {
        BrainstormFixture f;
        QVERIFY(f.ready);
        addIdeas(f, 4);
        DragWidget* area = f.cards();
        // Looks the card up again at every click, in the area's own coordinates, because the
        // clicks are sent to the area and not to the card.
        auto centre = [&](int i) { return area->cards().at(i)->geometry().center(); };
        QTest::mouseClick(area, Qt::LeftButton, Qt::NoModifier, centre(0));
        QCOMPARE(f.selectedRows(), QList<int>{0});
        // Ctrl toggles one card and leaves the others alone: {0} becomes {0, 2}, and Ctrl on card
        // 0 then leaves {2}.
        QTest::mouseClick(area, Qt::LeftButton, Qt::ControlModifier, centre(2));
        QCOMPARE(f.selectedRows(), (QList<int>{0, 2}));
        QTest::mouseClick(area, Qt::LeftButton, Qt::ControlModifier, centre(0));
        QCOMPARE(f.selectedRows(), QList<int>{2});
        // A right click on a selected card keeps the selection; on another it selects only that one.
        f.select({1, 2});
        QTest::mouseClick(area, Qt::RightButton, Qt::NoModifier, centre(2));
        QCOMPARE(f.selectedRows(), (QList<int>{1, 2}));
        QTest::mouseClick(area, Qt::RightButton, Qt::NoModifier, centre(3));
        QCOMPARE(f.selectedRows(), QList<int>{3});
        // A left click on empty space clears the selection.
        QTest::mouseClick(area, Qt::LeftButton, Qt::NoModifier, QPoint(area->width() - 2, area->height() - 2));
        QVERIFY(f.selectedRows().isEmpty());
    }

    void rubberBandWithCtrlAddsCards()
    {
        BrainstormFixture f;
        QVERIFY(f.ready);
        addIdeas(f, 3);
        f.panel()->setColorGroupIndex(1, false);
        f.type(QStringLiteral("row two"));
        DragWidget* area = f.cards();
        f.select({3});
        const QRect first = area->cards().at(0)->geometry();
        // Three pixels outside the card's corner is empty space. A press on the card itself would
        // prepare a drag instead of a band.
        const QPoint from(first.left() - 3, first.top() - 3);
        QTest::mousePress(area, Qt::LeftButton, Qt::ControlModifier, from);
        // The event is built by hand so that it carries the held left button and Ctrl.
        QMouseEvent move(QEvent::MouseMove, QPointF(first.center() + QPoint(0, 0)), Qt::NoButton, Qt::LeftButton,
                         Qt::ControlModifier);
        QApplication::sendEvent(area, &move);
        QCOMPARE(area->ideaBandEnd(), first.center());
        QTest::mouseRelease(area, Qt::LeftButton, Qt::ControlModifier, first.center());
        // The band touches only the first card. Ctrl adds it to card 3, selected before, where a
        // plain band would not have to keep it.
        QCOMPARE(f.selectedRows(), (QList<int>{0, 3}));
        // A null start point means that no band is in progress; the release must reset it.
        QVERIFY(area->ideaBandStart().isNull());
    }

    void shortMoveStartsNothing()
    {
        BrainstormFixture f;
        QVERIFY(f.ready);
        addIdeas(f, 2);
        DragWidget* area = f.cards();
        const QPoint c = area->cards().at(0)->geometry().center();
        // Moving by exactly this distance must not start anything yet; pressAndMove goes one pixel
        // further and does start. At scale 1 that is 3 against 4 pixels.
        const int limit = int(3 * UnitUtil::dpiScale96());
        QTest::mousePress(area, Qt::LeftButton, Qt::NoModifier, c);
        QMouseEvent move(QEvent::MouseMove, QPointF(c + QPoint(limit, 0)), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(area, &move);
        // Still pressed: no drag and no band.
        QCOMPARE(area->ideaBandStart(), c);
        // The press point is remembered even on a card, so it is the null end point that shows no
        // band has begun.
        QVERIFY(area->ideaBandEnd().isNull());
        QTest::mouseRelease(area, Qt::LeftButton, Qt::NoModifier, c);
    }

    // A press on a card drags it, also when the first move reported has
    // already left the card; a band from empty space runs past the panel's
    // edge without widening the panel.
    void pressAndMove_data()
    {
        QTest::addColumn<bool>("onCard");
        QTest::addColumn<bool>("pastTheEdge");
        QTest::newRow("card, a short step") << true << false;
        QTest::newRow("card, first move past the panel") << true << true;
        QTest::newRow("empty space, band past the panel") << false << true;
    }
    void pressAndMove()
    {
        QFETCH(bool, onCard);
        QFETCH(bool, pastTheEdge);
        BrainstormFixture f;
        QVERIFY(f.ready);
        addIdeas(f, 3);
        DragWidget* area = f.cards();
        const QRect card = area->cards().at(1)->geometry();
        // Either the middle of the second card or a point near the left edge, 20 pixels below the
        // row, where there is no card.
        const QPoint from = onCard ? card.center() : QPoint(2, card.bottom() + 20);
        const int width = f.panel()->width();
        QVector<QPoint> moves{from + QPoint(int(3 * UnitUtil::dpiScale96()) + 1, 0)};
        if (pastTheEdge) {
            // The edge is known in panel coordinates but the events need the card area's, hence
            // mapFrom. The first move lands just inside the panel and the second 150 pixels
            // further, outside it.
            const QPoint edge(area->mapFrom(f.panel(), QPoint(width - 2, 0)).x(), card.center().y());
            moves = {edge, edge + QPoint(150, 0)};
        }
        const QList<int> selected = f.selectedRows();
        QTest::mousePress(area, Qt::LeftButton, Qt::NoModifier, from);
        for (const QPoint& to : moves) {
            QMouseEvent move(QEvent::MouseMove, QPointF(to), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(area, &move);
        }
        // A started drag shows as a QDrag child of the area. The QPointer turns null by itself if
        // that object is deleted.
        QPointer<QDrag> drag = area->findChild<QDrag*>();
        QCOMPARE(!drag.isNull(), onCard);
        QCOMPARE(area->ideaBandEnd(), onCard ? QPoint() : moves.last());
        // A drag leaves the selection as it was. The band runs from below the left end of the row
        // to beyond its right end at card height, so it crosses all three cards.
        QCOMPARE(f.selectedRows(), onCard ? selected : (QList<int>{0, 1, 2}));
        // Checked before the release as well as after it, since the panel could widen while the
        // band is still being drawn.
        QCOMPARE(f.panel()->width(), width);
        QTest::mouseRelease(area, Qt::LeftButton, Qt::NoModifier, moves.last());
        QCOMPARE(f.panel()->width(), width);
    }

    // After a deletion the selection lands on the first removed row, or on the new last card if
    // that row is gone: removing rows 1 and 3 of six selects row 1, removing row 5 selects row 4.
    void deletingSelectedCards_data()
    {
        QTest::addColumn<QList<int>>("selected");
        QTest::addColumn<QStringList>("left");
        QTest::addColumn<int>("nowSelected");
        QTest::newRow("2 and 4 of 6") << QList<int>{1, 3} << QStringList{"i1", "i3", "i5", "i6"} << 1;
        QTest::newRow("only the last") << QList<int>{5} << QStringList{"i1", "i2", "i3", "i4", "i5"} << 4;
    }
    void deletingSelectedCards()
    {
        QFETCH(QList<int>, selected);
        QFETCH(QStringList, left);
        QFETCH(int, nowSelected);
        BrainstormFixture f;
        QVERIFY(f.ready);
        addIdeas(f, 6);
        f.select(selected);
        // The canvas's Delete key reaches the card area.
        f.view.deleteSelectionOrIdeas();
        QCOMPARE(f.cardTexts(), left);
        QCOMPARE(f.selectedRows(), QList<int>{nowSelected});
        // Row r held "i(r+1)", so for rows 1 and 3 the sheet must have lost "i2" and "i4".
        for (int r : selected)
            QVERIFY(!f.doc->ideaSheet().containsIdea(QStringLiteral("i%1").arg(r + 1)));
    }

    void deleteSameColourTakesTheLastSelectedColour()
    {
        BrainstormFixture f;
        QVERIFY(f.ready);
        addIdeas(f, 2);
        f.panel()->setColorGroupIndex(1, false);
        f.type(QStringLiteral("b1"));
        f.type(QStringLiteral("b2"));
        // Selects one card of each colour. The last selected, "b1", decides the colour: "b2" goes
        // although it was not selected, and "i1" stays although it was.
        f.select({0, 2});
        f.cards()->deleteSameColorAll();
        QCOMPARE(f.cardTexts(), (QStringList{"i1", "i2"}));
        QVERIFY(!f.doc->ideaSheet().containsIdea(QStringLiteral("b2")));
    }

    void deleteAllAsksFirst()
    {
        BrainstormFixture f;
        QVERIFY(f.ready);
        addIdeas(f, 3);
        ModalResponder responder;
        // The answer must be waiting before the call, which blocks on its question. "No" keeps the
        // three cards; the second round, with "Yes", empties the cards and the sheet.
        responder.answer("No");
        f.cards()->deleteIdeaLabelAll();
        QCOMPARE(responder.seen(), QStringList{QStringLiteral("Delete Idea|Are you sure to delete all?")});
        QCOMPARE(f.cardTexts().size(), 3);
        responder.answer("Yes");
        f.cards()->deleteIdeaLabelAll();
        QVERIFY(f.cardTexts().isEmpty());
        QCOMPARE(f.doc->ideaSheet().count(), 0);
    }

    // New text is trimmed, and blank text keeps the old idea. Unlike adding, renaming accepts a
    // text that another card already has, so two cards may both read "i2".
    void editingRenamesTheIdea_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("cards");
        QTest::newRow("new text") << " renamed " << QStringList{"renamed", "i2"};
        QTest::newRow("blank") << "   " << QStringList{"i1", "i2"};
        QTest::newRow("another card's text") << "i2" << QStringList{"i2", "i2"};
    }
    void editingRenamesTheIdea()
    {
        QFETCH(QString, typed);
        QFETCH(QStringList, cards);
        BrainstormFixture f;
        QVERIFY(f.ready);
        addIdeas(f, 2);
        DragWidget* area = f.cards();
        QTest::mouseDClick(area, Qt::LeftButton, Qt::NoModifier, area->cards().at(0)->geometry().center());
        QVERIFY(area->ideaEditor()->isVisible());
        QCOMPARE(area->ideaEditor()->text(), QStringLiteral("i1"));
        area->ideaEditor()->setText(typed);
        // Called directly, in place of the key or focus change that would end the editing.
        area->editingIdeaFinished();
        QVERIFY(!area->ideaEditor()->isVisible());
        QCOMPARE(f.cardTexts(), cards);
        QCOMPARE(area->cards().at(0)->toolTip(), cards.first());
        // The card's text, its tooltip and the sheet have to change together; the sheet keeps the
        // idea at its old position in the group.
        QCOMPARE(f.doc->ideaSheet().groupAt(0)->ideas, cards);
    }

    // A refill from the same sheet keeps the cards of the ideas it still
    // holds and selects only the ideas that appeared meanwhile.
    void refillSelectsNewIdeas()
    {
        BrainstormFixture f;
        QVERIFY(f.ready);
        addIdeas(f, 3);
        IdeaLabel* kept = f.cards()->cards().at(0);
        f.select({0});
        // Changes the sheet behind the panel's back; the cards follow only with the refill below.
        f.doc->ideaSheet().removeIdea(QStringLiteral("i2"));
        f.doc->ideaSheet().addIdea(f.doc->ideaSheet().clrName(1), QStringLiteral("new"));
        f.panel()->setIdeaSheet(f.doc, 0);
        QCOMPARE(f.cardTexts(), (QStringList{"i1", "i3", "new"}));
        // Compares pointers: the card of "i1" must be the same object, not a new one with the same
        // text.
        QCOMPARE(f.cards()->cards().at(0), kept);
        // Row 0 was selected before the refill. Now only row 2, the idea that was not there
        // before, is.
        QCOMPARE(f.selectedRows(), QList<int>{2});
        QCOMPARE(f.cards()->cards().at(2)->colorName(), QColor(JXConfig::instance().ideaColors.at(1)).name());
    }

    void anEditWhoseCardWentChangesNothing()
    {
        BrainstormFixture f;
        QVERIFY(f.ready);
        addIdeas(f, 2);
        DragWidget* area = f.cards();
        area->editCard(area->cards().at(0));
        // A refill of the cards from the sheet replaces every card.
        f.panel()->setIdeaSheet(f.doc, 0);
        area->ideaEditor()->setText(QStringLiteral("late"));
        // Finishing the edit after the refill must drop the text: neither a card nor the sheet
        // takes "late".
        area->editingIdeaFinished();
        QCOMPARE(f.cardTexts(), (QStringList{"i1", "i2"}));
        QVERIFY(!f.doc->ideaSheet().containsIdea(QStringLiteral("late")));
    }

    void removingDroppedIdeas()
    {
        BrainstormFixture f;
        QVERIFY(f.ready);
        addIdeas(f, 3);
        f.panel()->removeDroppedIdeas({QStringLiteral("i1"), QStringLiteral("i3")});
        QCOMPARE(f.cardTexts(), QStringList{"i2"});
        QCOMPARE(f.doc->ideaSheet().groupAt(0)->ideas, QStringList{"i2"});
        // An idea the panel does not hold is passed over without changing the rest.
        f.panel()->removeDroppedIdeas({QStringLiteral("not there")});
        QCOMPARE(f.cardTexts(), QStringList{"i2"});
    }

    void closingDropsTheHalfTypedIdea()
    {
        BrainstormFixture f;
        QVERIFY(f.ready);
        // The focus matters: hiding the panel takes it from the input, and a QLineEdit reports
        // finished editing when it loses focus. That must not add the half-typed text.
        f.panel()->ideaInput()->setFocus();
        f.panel()->ideaInput()->setText(QStringLiteral("half"));
        f.panel()->closeIdeaWidget();
        QVERIFY(!f.panel()->isVisible());
        // Closing the panel also turns its option off, so that the choice is remembered.
        QVERIFY(!JXConfig::instance().showIdeaPanel);
        QVERIFY(f.cardTexts().isEmpty());
        QVERIFY(!f.doc->ideaSheet().containsIdea(QStringLiteral("half")));
    }

    // What the user does with the panel during a run stays after it: the
    // option written back at the end follows the panel's last state.
    void thePanelsLastStateOutlivesTheRun_data()
    {
        QTest::addColumn<int>("toggles");
        QTest::addColumn<bool>("closeButton");
        QTest::addColumn<bool>("shownAfter");
        QTest::newRow("left open") << 0 << false << true;
        QTest::newRow("closed with its button") << 0 << true << false;
        QTest::newRow("hidden with the idea key") << 1 << false << false;
        QTest::newRow("hidden and shown again") << 2 << false << true;
    }
    void thePanelsLastStateOutlivesTheRun()
    {
        QFETCH(int, toggles);
        QFETCH(bool, closeButton);
        QFETCH(bool, shownAfter);
        BrainstormFixture f(false);
        QVERIFY(f.ready);
        // Every row starts from a shown panel, so a false result at the end can come only from
        // what the row did.
        JXConfig::instance().showIdeaPanel = true;
        f.present.startBrainstormingMode();
        QVERIFY(QTest::qWaitFor([&f] { return f.view.isViewFullScreen(); }));
        QVERIFY(f.panel() && f.panel()->isVisible());
        // Each call flips the panel's visibility: one hides it, two bring it back.
        for (int i = 0; i < toggles; ++i)
            f.view.startProduceIdeas();
        if (closeButton)
            f.panel()->closeIdeaWidget();
        QCOMPARE(f.panel()->isVisible(), shownAfter);
        f.view.closeBrainstorming();
        QVERIFY(!f.view.ideaPanel());
        // The panel is already gone here, so the option must have taken over its last state during
        // the closing.
        QCOMPARE(JXConfig::instance().showIdeaPanel, shownAfter);
    }

    // Ideas dropped on empty page space become topics; only a drag from this
    // window's own cards removes them from the panel, in the same undo step.
    void droppedIdeasLeaveThePanel_data()
    {
        QTest::addColumn<bool>("fromPanel");
        QTest::newRow("own cards") << true;
        QTest::newRow("another source") << false;
    }
    void droppedIdeasLeaveThePanel()
    {
        QFETCH(bool, fromPanel);
        BrainstormFixture f;
        QVERIFY(f.ready);
        addIdeas(f, 1);
        f.panel()->setColorGroupIndex(1, false);
        f.type(QStringLiteral("b1"));
        f.type(QStringLiteral("b2"));
        const int topics = f.view.page()->topicCount();
        QWidget* target = f.view.viewport();
        // Aims 80 pixels in from the lower right corner, where the page is expected to be empty. A
        // refused drag fails the test here.
        QVERIFY(dropIdeas(f, QStringLiteral("b1\nb2"), QPoint(target->width() - 80, target->height() - 80), fromPanel));
        // Each line of the dropped text becomes one topic, so "b1\nb2" adds two.
        QTRY_COMPARE(f.view.page()->topicCount(), topics + 2);
        QCOMPARE(f.cardTexts(), fromPanel ? QStringList{"i1"} : (QStringList{"i1", "b1", "b2"}));
        QCOMPARE(f.doc->ideaSheet().containsIdea(QStringLiteral("b1")), !fromPanel);
        if (fromPanel) {
            // A single undo has to take back both topics and return both cards, in their old order
            // and colour.
            QVERIFY(f.doc->actionManager()->undo());
            QCOMPARE(f.view.page()->topicCount(), topics);
            QCOMPARE(f.cardTexts(), (QStringList{"i1", "b1", "b2"}));
            QCOMPARE(f.cards()->cards().at(1)->colorName(), QColor(JXConfig::instance().ideaColors.at(1)).name());
        }
    }

    // A drop of the panel's cards is one undo step: undo brings the ideas
    // back to their places in their colour, redo takes them again.
    void undoOfDroppedIdeas_data()
    {
        QTest::addColumn<bool>("onTopic");
        QTest::newRow("on a topic") << true;
        QTest::newRow("on empty space") << false;
    }
    void undoOfDroppedIdeas()
    {
        QFETCH(bool, onTopic);
        BrainstormFixture f;
        QVERIFY(f.ready);
        addIdeas(f, 2);
        f.panel()->setColorGroupIndex(1, false);
        f.type(QStringLiteral("b1"));
        f.type(QStringLiteral("b2"));
        f.type(QStringLiteral("b3"));
        const QStringList before = f.cardTexts();
        const QString blue = QColor(JXConfig::instance().ideaColors.at(1)).name();
        JXMMShape* topic = f.view.page()->centerTopic();
        // The text is read below and again after the undo, so the topic must exist and have one.
        QVERIFY(topic && topic->text());
        const QString topicText = topic->text()->plainText();
        const int topics = f.view.page()->topicCount();
        QWidget* target = f.view.viewport();
        // The topic's rectangle is in page coordinates, while drop positions are in viewport
        // coordinates.
        const QPoint at = onTopic ? f.view.pageToViewport(topic->rect().center())
                                  : QPoint(target->width() - 80, target->height() - 80);
        const int steps = f.doc->actionManager()->undoCount();
        // Leaves out "b2" on purpose: undo then has to put "b1" back before it and "b3" after it,
        // which simply appending them would get wrong.
        QVERIFY(dropIdeas(f, QStringLiteral("b1\nb3"), at, true));
        const QStringList after{"i1", "i2", "b2"};
        QCOMPARE(f.cardTexts(), after);
        // Removing the cards and changing the map must share one step; two steps would let an undo
        // restore only one of them.
        QCOMPARE(f.doc->actionManager()->undoCount(), steps + 1);
        QCOMPARE(f.view.page()->topicCount(), onTopic ? topics : topics + 2);
        // Two ideas dropped on one topic add no topics, and its text ends up as the last line,
        // "b3".
        if (onTopic)
            QCOMPARE(topic->text()->plainText(), QStringLiteral("b3"));

        QVERIFY(f.doc->actionManager()->undo());
        QCOMPARE(f.cardTexts(), before);
        QCOMPARE(f.doc->ideaSheet().groupAt(1)->ideas, (QStringList{"b1", "b2", "b3"}));
        // Rows 2 to 4 are b1, b2 and b3, after the two cards of group 0.
        for (int i = 2; i < 5; ++i)
            QCOMPARE(f.cards()->cards().at(i)->colorName(), blue);
        QCOMPARE(f.view.page()->topicCount(), topics);
        QCOMPARE(topic->text()->plainText(), topicText);

        // Redo must again act on both sides, taking the ideas from the cards and the sheet and
        // changing the map.
        QVERIFY(f.doc->actionManager()->redo());
        QCOMPARE(f.cardTexts(), after);
        QVERIFY(!f.doc->ideaSheet().containsIdea(QStringLiteral("b1")));
        QCOMPARE(f.view.page()->topicCount(), onTopic ? topics : topics + 2);
        if (onTopic)
            QCOMPARE(topic->text()->plainText(), QStringLiteral("b3"));
    }

    void onlyThisWindowsCardsCountAsOwnDrag_data()
    {
        QTest::addColumn<int>("source");
        QTest::newRow("own card area") << 0;
        QTest::newRow("no source") << 1;
        QTest::newRow("the panel itself") << 2;
        QTest::newRow("another card area") << 3;
    }
    void onlyThisWindowsCardsCountAsOwnDrag()
    {
        QFETCH(int, source);
        BrainstormFixture f;
        QVERIFY(f.ready);
        QScrollArea elsewhere;
        // A second card area made with the same view, so sharing the view is not enough to count
        // as the own one. It is declared after the scroll area and therefore destroyed before it.
        DragWidget other(&f.view, &elsewhere);
        // The order must match the row numbers in the table: 0 is the window's own card area, the
        // only source accepted. A null source must give false.
        const QObject* sources[] = {f.cards(), nullptr, f.panel(), &other};
        QCOMPARE(f.view.isOwnIdeaDrag(sources[source]), source == 0);
    }
};

// Builds this test as a program of its own, with its own main() and QApplication.
QTEST_MAIN(TestBrainstormIdeas)
#include "test_brainstorm_ideas.moc"
