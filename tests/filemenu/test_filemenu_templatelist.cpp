/*
 * Sends mouse and wheel events straight to a list of template cards, or to a single card, and
 * checks the signals, the current index and the checked state. A left release reports the click at
 * once and starts a delay timer; the open signal comes when that timer runs out, or immediately on
 * a double click. Tests that expect no further open therefore wait until the timer is idle before
 * they count again. The list tests create a fresh configuration first and then a shown set of
 * cards.
 */
#include <QApplication>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

#include "TemplateItem.h"
#include "TemplateListWidget.h"
#include "filemenu_fixture.h"

namespace {

// sendEvent delivers synchronously, so the effects can be checked on the next line, before any
// timer has had a chance to run.
void sendMouse(QWidget* w, QEvent::Type type, Qt::MouseButton button, QPoint pos = QPoint(20, 20))
{
    // The buttons argument is the state after the event: a release leaves none held, while a press
    // or double click has its own button down.
    QMouseEvent e(type, pos, w->mapToGlobal(pos), button,
                  type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button), Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

void click(QWidget* w, Qt::MouseButton button = Qt::LeftButton, QPoint pos = QPoint(20, 20))
{
    sendMouse(w, QEvent::MouseButtonPress, button, pos);
    sendMouse(w, QEvent::MouseButtonRelease, button, pos);
}

// Press, release, double click, release: what a double click delivers.
void doubleClick(QWidget* w)
{
    // The double click event takes the place of the second press, so the widget gets two presses'
    // worth of input but two releases, and each release counts as a click.
    click(w);
    sendMouse(w, QEvent::MouseButtonDblClick, Qt::LeftButton);
    sendMouse(w, QEvent::MouseButtonRelease, Qt::LeftButton);
}

// A shown list of cards; the last one may be the gallery card.
struct Cards
{
    // Declared before the list because members are built in this order and the list takes the host
    // as parent. The host then deletes the list when it is destroyed.
    QWidget host;
    TemplateListWidget* list = new TemplateListWidget(&host);
    explicit Cards(int n, bool galleryLast = false)
    {
        host.resize(1200, 900);
        // Much larger than a few cards need, which leaves empty space below the rows for the tests
        // that click beside the cards.
        list->setGeometry(0, 0, 1200, 900);
        list->setSpacing(24);
        for (int i = 0; i < n; ++i) {
            // Kind 5 goes to the last card alone, and only on request: Cards(3, true) gives 0, 0,
            // 5. The object name, in contrast, changes for the whole list.
            auto* card = new TemplateItem(galleryLast && i == n - 1 ? 5 : 0);
            card->setTitle(QStringLiteral("Card %1").arg(i));
            card->setObjectName(galleryLast ? QStringLiteral("Example Item") : QStringLiteral("Template Item"));
            list->addTemplateItem(card);
        }
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
    }
    TemplateItem* card(int i) const { return list->itemAt(i); }
};

} // namespace

class TestTemplateList : public QObject
{
    Q_OBJECT
private slots:
    void singleClickOpensAfterTheDelay();
    void doubleClickOpensOnce();
    void galleryCardRunsOncePerActivation_data();
    void galleryCardRunsOncePerActivation();
    void lastCardWithOtherNameOpensLikeAnyCard();
    void rightClickRequestsTheMenu();
    void releaseBetweenCardsClearsTheCurrentCard();
    void wheelScrollsNothing();
    void removingTheCurrentCardCancelsItsPendingClick();
    void longTitlesGetATooltip();
    void closeAreaHidesProductCards_data();
    void closeAreaHidesProductCards();
};

void TestTemplateList::singleClickOpensAfterTheDelay()
{
    FreshConfig config;
    Cards cards(3);
    QSignalSpy clicked(cards.list, &TemplateListWidget::templateItemClicked);
    QSignalSpy opened(cards.list, &TemplateListWidget::templateItemDoubleClicked);
    click(cards.card(1));
    QCOMPARE(clicked.count(), 1);
    QCOMPARE(clicked.at(0).at(0).toInt(), 1);
    // Nothing has run the event loop since the click, so the open is still pending; QTRY_COMPARE
    // below runs the loop until the delay has passed.
    QCOMPARE(opened.count(), 0);
    QVERIFY(cards.card(1)->isChecked());
    QCOMPARE(cards.list->currentIndex(), 1);
    QCOMPARE(cards.list->clickTimer()->interval(), TemplateListWidget::ClickDelay);
    QTRY_COMPARE(opened.count(), 1);
    QCOMPARE(opened.at(0).at(0).toInt(), 1);
    QCOMPARE(opened.at(0).at(1).toInt(), 0);
}

void TestTemplateList::doubleClickOpensOnce()
{
    FreshConfig config;
    Cards cards(3);
    QSignalSpy clicked(cards.list, &TemplateListWidget::templateItemClicked);
    QSignalSpy opened(cards.list, &TemplateListWidget::templateItemDoubleClicked);
    doubleClick(cards.card(2));
    // One report per release. The open has already arrived without any waiting, so it comes from
    // the double click event and not from the timer.
    QCOMPARE(clicked.count(), 2);
    QCOMPARE(opened.count(), 1);
    QCOMPARE(opened.at(0).at(0).toInt(), 2);
    // The second release restarts the timer; its run must not open the card again.
    QTRY_VERIFY(!cards.list->clickTimer()->isActive());
    QCOMPARE(opened.count(), 1);
}

void TestTemplateList::galleryCardRunsOncePerActivation_data()
{
    QTest::addColumn<bool>("twice");
    QTest::newRow("single click") << false;
    QTest::newRow("double click") << true;
}

void TestTemplateList::galleryCardRunsOncePerActivation()
{
    QFETCH(bool, twice);
    FreshConfig config;
    Cards cards(3, true);
    EventLog log;
    QSignalSpy opened(cards.list, &TemplateListWidget::templateItemDoubleClicked);
    if (twice)
        doubleClick(cards.card(2));
    else
        click(cards.card(2));
    QTRY_COMPARE(log.count2("Community", "SL109_Community", "New_Community"), 1);
    // A double click starts the timer twice, so the count is taken again once it is idle; a second
    // activation would have shown up as 2 by then.
    QTRY_VERIFY(!cards.list->clickTimer()->isActive());
    QCOMPARE(log.count2("Community", "SL109_Community", "New_Community"), 1);
    QCOMPARE(log.countSh("S_Community", {{"S_Community_Method", "New_Community"}}), 1);
    // The gallery card has its own action and doesn't go through the ordinary open signal.
    QCOMPARE(opened.count(), 0);
}

void TestTemplateList::lastCardWithOtherNameOpensLikeAnyCard()
{
    FreshConfig config;
    // Here the last card has kind 0 and the common object name, so being last must not be enough
    // to make it act as the gallery card.
    Cards cards(3);
    EventLog log;
    QSignalSpy opened(cards.list, &TemplateListWidget::templateItemDoubleClicked);
    click(cards.card(2));
    QTRY_COMPARE(opened.count(), 1);
    QCOMPARE(log.countAny("SL109_Community"), 0);
}

void TestTemplateList::rightClickRequestsTheMenu()
{
    FreshConfig config;
    Cards cards(3);
    QSignalSpy menu(cards.list, &TemplateListWidget::templateMenuRequested);
    QSignalSpy opened(cards.list, &TemplateListWidget::templateItemDoubleClicked);
    // Leaves an open pending for card 0, which the right clicks below have to cancel or leave
    // without a target.
    click(cards.card(0));
    QVERIFY(cards.card(0)->isChecked());

    click(cards.card(1), Qt::RightButton);
    QCOMPARE(menu.count(), 1);
    QCOMPARE(menu.at(0).at(0).toInt(), 1);
    // The right click moves the check mark and the current index to the card under the mouse
    // before the menu is requested or while it is, so the menu acts on that card.
    QVERIFY(cards.card(1)->isChecked());
    QVERIFY(!cards.card(0)->isChecked());
    QCOMPARE(cards.list->currentIndex(), 1);

    // Below the last row there is no card.
    QWidget* viewport = cards.list->viewport();
    click(viewport, Qt::RightButton, QPoint(5, viewport->height() - 5));
    QCOMPARE(menu.count(), 2);
    // The menu is requested over empty space too, with -1 in place of a card index.
    QCOMPARE(menu.at(1).at(0).toInt(), -1);
    for (int i = 0; i < 3; ++i)
        QVERIFY(!cards.card(i)->isChecked());
    QCOMPARE(cards.list->currentIndex(), -1);
    // The left click's pending open was for card 0; a right click leaves no card to open.
    QTRY_VERIFY(!cards.list->clickTimer()->isActive());
    QCOMPARE(opened.count(), 0);
}

void TestTemplateList::releaseBetweenCardsClearsTheCurrentCard()
{
    FreshConfig config;
    Cards cards(2);
    QSignalSpy clicked(cards.list, &TemplateListWidget::templateItemClicked);
    click(cards.card(1));
    QWidget* viewport = cards.list->viewport();
    click(viewport, Qt::LeftButton, QPoint(5, viewport->height() - 5));
    // The click signal is sent even when no card is hit. Receivers have to expect -1 and must not
    // use it as an index.
    QCOMPARE(clicked.last().at(0).toInt(), -1);
    QCOMPARE(cards.list->currentIndex(), -1);
    QVERIFY(!cards.card(1)->isChecked());
}

void TestTemplateList::wheelScrollsNothing()
{
    FreshConfig config;
    // Thirty cards in a 400 by 200 list give the scroll bar a range. Without one, a value of 0
    // would prove nothing, hence the check on maximum().
    Cards cards(30);
    cards.list->setFixedSize(400, 200);
    QScrollBar* bar = cards.list->verticalScrollBar();
    QVERIFY(bar->maximum() > 0);
    // The event may reach the viewport or a card first, so both routes are tried.
    for (QWidget* target : {static_cast<QWidget*>(cards.list->viewport()), static_cast<QWidget*>(cards.card(0))}) {
        // A delta of -120 is one notch downwards, which would normally raise the bar's value above
        // 0.
        QWheelEvent wheel(QPointF(20, 20), QPointF(target->mapToGlobal(QPoint(20, 20))), QPoint(), QPoint(0, -120),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(target, &wheel);
        QCOMPARE(bar->value(), 0);
    }
}

void TestTemplateList::removingTheCurrentCardCancelsItsPendingClick()
{
    FreshConfig config;
    Cards cards(3);
    QSignalSpy opened(cards.list, &TemplateListWidget::templateItemDoubleClicked);
    click(cards.card(1));
    cards.list->removeItemAt(1);
    // The card must leave both the card bookkeeping and the underlying list, so each count drops
    // from 3 to 2.
    QCOMPARE(cards.list->cardCount(), 2);
    QCOMPARE(cards.list->count(), 2);
    QCOMPARE(cards.list->currentIndex(), -1);
    // The timer is stopped during the removal itself, so no open can follow for an index that now
    // belongs to another card.
    QVERIFY(!cards.list->clickTimer()->isActive());
    QCOMPARE(opened.count(), 0);
}

void TestTemplateList::longTitlesGetATooltip()
{
    TemplateItem card(0);
    card.setTitle(QStringLiteral("Map"));
    QVERIFY(card.toolTip().isEmpty());
    QCOMPARE(card.title(), QStringLiteral("Map"));
    const QString longTitle = QString(80, QLatin1Char('W'));
    card.setTitle(longTitle);
    // The tooltip keeps the full text while title() returns the shortened text on the card. "Map"
    // fits, so it needs no tooltip and comes back unchanged.
    QCOMPARE(card.toolTip(), longTitle);
    QVERIFY(card.title() != longTitle);
}

void TestTemplateList::closeAreaHidesProductCards_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("inCloseArea");
    QTest::addColumn<bool>("hidden");
    // Kinds 1 and 2 react to a click in the close area, even if nothing is painted there; kind 3
    // ignores it. A click on the picture of a kind 1 card doesn't hide it.
    QTest::newRow("product, close mark") << 1 << true << true;
    QTest::newRow("product, picture") << 1 << false << false;
    QTest::newRow("online card, unpainted close area") << 2 << true << true;
    QTest::newRow("account card") << 3 << true << false;
}

void TestTemplateList::closeAreaHidesProductCards()
{
    QFETCH(int, kind);
    QFETCH(bool, inCloseArea);
    QFETCH(bool, hidden);
    TemplateItem card(kind);
    card.setObjectName(QStringLiteral("tessaplanApp"));
    QPixmap picture(312, 220);
    picture.fill(Qt::red);
    card.setPixmap(picture);
    card.show();
    QSignalSpy hide(&card, &TemplateItem::hideTheItem);
    // This static is shared by all cards and survives from row to row, so it is cleared to make
    // the final value the result of this click.
    TemplateItem::s_lastProductWasTessaplan = false;
    const QRect area = card.closeArea();
    click(&card, Qt::LeftButton, inCloseArea ? area.center() : QPoint(card.width() / 2, card.height() / 2));
    QCOMPARE(hide.count(), hidden ? 1 : 0);
    // The flag follows the type of card and not the place of the click: it is expected for a
    // product card whether or not the click hid it.
    QCOMPARE(TemplateItem::s_lastProductWasTessaplan, card.isProductCard());
}

QTEST_MAIN(TestTemplateList)
#include "test_filemenu_templatelist.moc"
