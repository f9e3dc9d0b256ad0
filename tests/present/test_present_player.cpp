// The slide show player: stepping, the end screen, zoom and its label, the
// wheel, the floating bar's keys, toggle buttons and note pop-ups, on a main
// window's own canvas and deck.
#include <QtTest>

#include <QGraphicsOpacityEffect>
#include <QMainWindow>
#include <QToolButton>

#include "AppWindow.h"
#include "HoverToolBar.h"
#include "ImageInk.h"
#include "JXComment.h"
#include "JXHyperlink.h"
#include "JXConfig.h"
#include "JXDocument.h"
#include "JXLayoutMindmap.h"
#include "JXMMShape.h"
#include "JXPage.h"
#include "JXPlaySlideView.h"
#include "JXSlideSheet.h"
#include "JXText.h"
#include "JXView.h"
#include "MdiView.h"
#include "PresentCommands.h"
#include "TestConfigDir.h"
#include "UnitUtil.h"
#include "ZoomLabel.h"

namespace {

enum Button { Previous, Next, ZoomIn, ZoomOut, Fit, Exit };

// root - a (a1 - a11, a2), b, c; a deck of the given topics' slides.
struct Show
{
    TestConfigDir configDir;
    std::unique_ptr<QMainWindow> window = makeMainWindow();
    AppFrame& frame = *AppFrame::of(window.get());
    PresentCommands& present = *frame.commands<PresentCommands>();
    MdiView& view = *frame.mdiView();
    JXDocument* doc = view.newDocument(QString());
    JXPage* page = view.page();
    JXMMShape* root = page->centerTopic(true);
    JXMMShape *a, *a1, *a11, *a2, *b, *c;
    JXSlideShow* deck = nullptr;
    JXPlaySlideView* player = nullptr;

    explicit Show(int slides)
    {
        a = add(root, "a");
        a1 = add(a, "a1");
        a11 = add(a1, "a11");
        a2 = add(a, "a2");
        b = add(root, "b");
        c = add(root, "c");
        JXLayoutMindmap::reLayoutMindMap(page);
        deck = page->slideSheet().createSlideShow(page);
        const QList<JXMMShape*> topics{a, b, c};
        for (int i = 0; i < slides; ++i) {
            bool existed = false;
            deck->createSlidePageForTopic(topics[i], existed, false);
        }
        deck->setActivePageIndex(0);
        doc->setModified(false);
    }
    ~Show()
    {
        if (player && player->isVisible())
            player->closeFullScreen();
    }
    JXMMShape* add(JXMMShape* parent, const char* text)
    {
        view.selectObject(parent, false);
        JXMMShape* t = view.insertSubTopic();
        t->text()->setPlainText(QString::fromLatin1(text));
        return t;
    }
    // A note on the topic, laid out, no note place remembered from a show.
    void giveNote(JXMMShape* t, bool pinned)
    {
        t->noteRef().html = QStringLiteral("<p>the note of ") + t->text()->plainText() + QStringLiteral("</p>");
        t->noteRef().pinned = pinned;
        t->calcLayout();
        JXLayoutMindmap::reLayoutMindMap(page);
        JXSlideShow::s_notePosMap.clear();
    }
    JXPlaySlideView* start()
    {
        if (!present.startSlideShowPlayer(true))
            return nullptr;
        player = present.slidePlayer();
        return player;
    }
    static void key(QWidget* w, int k, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QKeyEvent e(QEvent::KeyPress, k, mods);
        QCoreApplication::sendEvent(w, &e);
    }
    static void wheel(QWidget* w, int delta, Qt::KeyboardModifiers mods)
    {
        QWheelEvent e(QPointF(50, 50), QPointF(50, 50), QPoint(), QPoint(0, delta), Qt::NoButton, mods,
                      Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(w, &e);
    }
    static void click(JXPlaySlideView* p, QPointF pos)
    {
        QMouseEvent press(QEvent::MouseButtonPress, pos, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(p->viewport(), &press);
        QMouseEvent release(QEvent::MouseButtonRelease, pos, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(p->viewport(), &release);
    }
    // The widget position of a slide point.
    static QPointF at(JXPlaySlideView* p, QPointF slidePt)
    {
        return p->viewportTransform().map(p->slideTransform().map(slidePt));
    }
    // The pointer moved without a button to a slide point.
    static void hover(JXPlaySlideView* p, QPointF slidePt)
    {
        QMouseEvent e(QEvent::MouseMove, at(p, slidePt), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(p->viewport(), &e);
    }
    // The topic's static button of a float-button code on the slide (none: no topic).
    static JXFloatButton staticButton(const JXSlidePage* slide, const JXMMShape* topic, int code)
    {
        for (const JXFloatButton& b : slide->staticButtons)
            if (b.topic == topic && b.code == code)
                return b;
        return JXFloatButton();
    }
};

QList<bool> collapsedStates(const QList<JXMMShape*>& topics)
{
    QList<bool> out;
    for (JXMMShape* t : topics)
        out << t->isCollapsed();
    return out;
}

} // namespace

class TestPresentPlayer : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { JXDocument::s_config = &JXConfig::instance(); }

    // One slide: Next goes to the end screen, Previous comes back; Escape there closes.
    void oneSlideDeck()
    {
        Show s(1);
        JXPlaySlideView* p = s.start();
        QVERIFY(p && p->isVisible());
        QCOMPARE(p->index(), 0);
        QVERIFY(!p->button(Previous)->isEnabled());
        Show::key(p, Qt::Key_Space);
        QVERIFY(p->isEndScreen());
        QCOMPARE(p->index(), -1);
        QVERIFY(p->button(Previous)->isEnabled());
        for (Button b : {Next, ZoomIn, ZoomOut, Fit})
            QVERIFY(!p->button(b)->isEnabled());
        QVERIFY(p->button(Exit)->isEnabled());
        const double zoom = p->zoom();
        Show::key(p, Qt::Key_Plus, Qt::ControlModifier);
        QCOMPARE(p->zoom(), zoom);
        p->button(Previous)->click();
        QCOMPARE(p->index(), 0);
        QVERIFY(!p->isEndScreen());
        Show::key(p, Qt::Key_End);
        Show::key(p, Qt::Key_Right);
        QVERIFY(p->isEndScreen());
        QSignalSpy hidden(p, &JXPlaySlideView::hideView);
        Show::key(p, Qt::Key_Escape);
        QCOMPARE(hidden.count(), 1);
        QVERIFY(!p->isVisible());
    }

    // The end screen: a dark fill with the closing text.
    void endScreenPicture()
    {
        Show s(1);
        JXPlaySlideView* p = s.start();
        p->nextPage();
        const QImage shot = p->viewport()->grab().toImage();
        QCOMPARE(shot.pixelColor(3, 3), QColor(40, 42, 40));
        bool text = false;
        for (int x = 0; x < shot.width() && !text; x += 2)
            text = shot.pixelColor(x, shot.height() / 2).lightness() > 200;
        QVERIFY(text);
    }

    // A click in the left 35 % goes back, elsewhere forward; on the end screen it closes.
    void clicks()
    {
        Show s(3);
        JXPlaySlideView* p = s.start();
        const double limit = UnitUtil::s_screenSize.width() * UnitUtil::dpiScale() * 0.35;
        Show::click(p, QPointF(limit + 10, 5));
        QCOMPARE(p->index(), 1);
        Show::click(p, QPointF(limit - 10, 5));
        QCOMPARE(p->index(), 0);
        Show::key(p, Qt::Key_End);
        QCOMPARE(p->index(), 2);
        QVERIFY(p->button(Previous)->isEnabled());
        Show::key(p, Qt::Key_Home);
        QCOMPARE(p->index(), 0);
        QVERIFY(!p->button(Previous)->isEnabled());
        Show::key(p, Qt::Key_End);
        Show::click(p, QPointF(limit + 10, 5));
        QVERIFY(p->isEndScreen());
        QSignalSpy hidden(p, &JXPlaySlideView::hideView);
        Show::click(p, QPointF(5, 5));
        QCOMPARE(hidden.count(), 1);
    }

    void zoomLimits_data()
    {
        QTest::addColumn<double>("from");
        QTest::addColumn<bool>("in");
        QTest::addColumn<double>("to");
        QTest::addColumn<QString>("label");
        QTest::newRow("in from 1") << 1.0 << true << 1.3 << "130%";
        QTest::newRow("in at the top") << 9.9 << true << 9.99 << "999%";
        QTest::newRow("out from 1") << 1.0 << false << 0.7 << "70%";
        QTest::newRow("out at the bottom") << 0.2 << false << 0.1 << "10%";
    }
    void zoomLimits()
    {
        QFETCH(double, from);
        QFETCH(bool, in);
        QFETCH(double, to);
        QFETCH(QString, label);
        Show s(2);
        JXPlaySlideView* p = s.start();
        p->zoomChange(from - p->zoom());
        in ? p->zoomAdd() : p->zoomMinus();
        QCOMPARE(qRound(p->zoom() * 100), qRound(to * 100));
        QCOMPARE(p->zoomLabel()->text(), label);
    }

    // The label fades in to 0.8 in five 25 ms steps and out 1000 ms after the last change.
    void zoomLabelFades()
    {
        Show s(2);
        JXPlaySlideView* p = s.start();
        p->zoomAdd();
        QVERIFY(p->zoomLabel()->isVisible());
        for (int i = 0; i < 5; ++i)
            p->startUpdateEffect();
        QCOMPARE(p->labelOpacity(), 0.8);
        QVERIFY(!p->effectTimer()->isActive());
        QVERIFY(p->hideTimer()->isActive());
        QCOMPARE(p->hideTimer()->interval(), 1000);
        QTRY_COMPARE_WITH_TIMEOUT(p->labelOpacity(), 0.0, 5000);
    }

    void wheel_data()
    {
        QTest::addColumn<int>("delta");
        QTest::addColumn<int>("mods");
        QTest::addColumn<int>("index");
        QTest::addColumn<double>("zoomChange");
        QTest::newRow("away: back") << 120 << 0 << 0 << 0.0;
        QTest::newRow("toward: on") << -120 << 0 << 2 << 0.0;
        QTest::newRow("small") << 8 << 0 << 1 << 0.0;
        QTest::newRow("ctrl") << 120 << int(Qt::ControlModifier) << 1 << 0.1;
        QTest::newRow("ctrl+shift steps") << 120 << int(Qt::ControlModifier | Qt::ShiftModifier) << 0 << 0.0;
    }
    void wheel()
    {
        QFETCH(int, delta);
        QFETCH(int, mods);
        QFETCH(int, index);
        QFETCH(double, zoomChange);
        Show s(3);
        JXPlaySlideView* p = s.start();
        p->nextPage();
        const double zoom = p->zoom();
        Show::wheel(p, delta, Qt::KeyboardModifiers(mods));
        QCOMPARE(p->index(), index);
        QCOMPARE(qRound((p->zoom() - zoom) * 100), qRound(zoomChange * 100));
    }

    // Keys that reach the floating bar act on the player.
    void barKeys_data()
    {
        QTest::addColumn<int>("keyCode");
        QTest::addColumn<int>("mods");
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("zoomSteps");
        QTest::addColumn<bool>("visible");
        QTest::addColumn<QString>("signal");
        QTest::newRow("left") << int(Qt::Key_Left) << 0 << 0 << 0 << true << "";
        QTest::newRow("up with shift") << int(Qt::Key_Up) << int(Qt::ShiftModifier) << 0 << 0 << true << "";
        QTest::newRow("right") << int(Qt::Key_Right) << 0 << 2 << 0 << true << "";
        QTest::newRow("down") << int(Qt::Key_Down) << 0 << 2 << 0 << true << "";
        QTest::newRow("ctrl+plus") << int(Qt::Key_Plus) << int(Qt::ControlModifier) << 1 << 1 << true << "";
        QTest::newRow("ctrl+equal") << int(Qt::Key_Equal) << int(Qt::ControlModifier) << 1 << 1 << true << "";
        QTest::newRow("ctrl+minus") << int(Qt::Key_Minus) << int(Qt::ControlModifier) << 1 << -1 << true << "";
        QTest::newRow("escape") << int(Qt::Key_Escape) << 0 << 1 << 0 << false << "";
        QTest::newRow("home") << int(Qt::Key_Home) << 0 << 0 << 0 << true << "";
        QTest::newRow("end") << int(Qt::Key_End) << 0 << 2 << 0 << true << "";
        QTest::newRow("shift+F5") << int(Qt::Key_F5) << int(Qt::ShiftModifier) << 1 << 0 << true << "formCurrent";
        QTest::newRow("F5") << int(Qt::Key_F5) << 0 << 1 << 0 << true << "fromFirst";
        QTest::newRow("plain equal") << int(Qt::Key_Equal) << 0 << 1 << 0 << true << "";
    }
    void barKeys()
    {
        QFETCH(int, keyCode);
        QFETCH(int, mods);
        QFETCH(int, index);
        QFETCH(int, zoomSteps);
        QFETCH(bool, visible);
        QFETCH(QString, signal);
        Show s(3);
        JXPlaySlideView* p = s.start();
        p->nextPage();
        const double zoom = p->zoom();
        QSignalSpy first(p, &JXPlaySlideView::fromFirst);
        QSignalSpy current(p, &JXPlaySlideView::formCurrent);
        Show::key(p->bar(), keyCode, Qt::KeyboardModifiers(mods));
        QCOMPARE(p->isVisible(), visible);
        if (visible) {
            QCOMPARE(p->index(), index);
            QCOMPARE(qRound((p->zoom() - zoom) * 10), zoomSteps * 3);
        }
        QCOMPARE(first.count(), signal == QLatin1String("fromFirst") ? 1 : 0);
        QCOMPARE(current.count(), signal == QLatin1String("formCurrent") ? 1 : 0);
    }

    // The bar lives in the show's window: the pointer near the bottom-left
    // corner brings it up above the slide, elsewhere it goes.
    void barShowsByTheCorner()
    {
        Show s(3);
        JXPlaySlideView* p = s.start();
        QVERIFY(p);
        HoverToolBar* bar = p->bar();
        QCOMPARE(bar->window(), static_cast<QWidget*>(p));
        QVERIFY(bar->isHidden());
        auto moveTo = [&](QPoint pos) {
            QMouseEvent e(QEvent::MouseMove, pos, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
            QCoreApplication::sendEvent(p->viewport(), &e);
        };
        moveTo(QPoint(5, p->height() - 5));
        QVERIFY(bar->isVisible());
        QWidget* top = p->childAt(bar->geometry().center());
        QVERIFY(top == bar || bar->isAncestorOf(top));
        QCOMPARE(bar->geometry().bottom() >= p->height() - 1, true);
        moveTo(QPoint(p->width() / 2, p->height() / 2));
        QVERIFY(bar->isHidden());
    }

    // A wheel turn over the bar reaches the player.
    void barWheelGoesToPlayer()
    {
        Show s(3);
        JXPlaySlideView* p = s.start();
        Show::wheel(p->bar(), -120, Qt::NoModifier);
        QCOMPARE(p->index(), 1);
    }

    // A toggle button opens or closes the branch, keeps the zoom and the slide.
    void toggleButton()
    {
        Show s(2);
        JXPlaySlideView* p = s.start();
        p->zoomAdd();
        const double zoom = p->zoom();
        JXSlidePage* slide = p->currentSlide();
        JXFloatButton toggle;
        for (const JXFloatButton& b : slide->toggleButtons)
            if (b.topic == s.a1)
                toggle = b;
        QVERIFY(toggle.topic);
        const bool before = slide->dataCollection().collapsedState(toggle.objectId);
        Show::click(p, Show::at(p, toggle.rect.center()));
        QCOMPARE(p->index(), 0);
        QCOMPARE(p->zoom(), zoom);
        QVERIFY(slide->dataCollection().hasState(toggle.objectId));
        QVERIFY(slide->dataCollection().collapsedState(toggle.objectId) != before);
    }

    // A pinned note's title dragged on a slide keeps its new place for the next show.
    void noteDrag()
    {
        Show s(1);
        s.a->noteRef().html = QStringLiteral("<p>a note</p>");
        s.a->noteRef().pinned = true;
        JXSlideShow::s_notePosMap.clear();
        JXPlaySlideView* p = s.start();
        JXSlidePage* slide = p->currentSlide();
        QCOMPARE(slide->noteBoxes.size(), 1);
        const QRectF before = slide->noteBoxes[0].rect;
        const QPointF grip = Show::at(p, QPointF(before.center().x(), before.top() + 5));
        QMouseEvent move0(QEvent::MouseMove, grip, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(p->viewport(), &move0);
        QCOMPARE(slide->hitCode, 30000);
        QCOMPARE(p->viewport()->cursor().shape(), Qt::ClosedHandCursor);
        QMouseEvent press(QEvent::MouseButtonPress, grip, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(p->viewport(), &press);
        const QPointF to = grip + QPointF(30, 20);
        QMouseEvent move(QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(p->viewport(), &move);
        QMouseEvent release(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(p->viewport(), &release);
        QVERIFY(JXSlideShow::s_notePosMap.contains(s.a->id()));
        QVERIFY(JXSlideShow::s_notePosMap.value(s.a->id()).x() > before.left());
        QCOMPARE(p->index(), 0);
        QVERIFY(s.doc->isModified());
        // The slide panel is closed: the next show forgets the place.
        p->closeFullScreen();
        s.start();
        QVERIFY(JXSlideShow::s_notePosMap.isEmpty());
    }

    // A topic's hyperlink button opens its list menu on the slide; choosing an
    // entry hands it to the canvas, closes the menu and keeps the slide.
    void floatMenuItem()
    {
        Show s(1);
        auto* link = new JXHyperlink;
        link->setType(1);
        link->setName(QStringLiteral("to c"));
        link->setTarget(QString::number(s.page->id()) + QLatin1Char('?') + QString::number(s.c->id()), QString());
        s.a1->hyperlinkSheet()->append(link);
        s.a1->calcLayout();
        JXLayoutMindmap::reLayoutMindMap(s.page);
        JXPlaySlideView* p = s.start();
        QVERIFY(p);
        JXSlidePage* slide = p->currentSlide();
        const JXFloatButton button = Show::staticButton(slide, s.a1, 803);
        QVERIFY(button.topic);
        auto move = [&](QPointF slidePt) { Show::hover(p, slidePt); };
        move(button.rect.center());
        QVERIFY(slide->hitCode >= 1000 && slide->hitCode < 20000);
        QVERIFY(slide->floatMenu.isOpen());
        QCOMPARE(slide->floatMenu.texts, QStringList{QStringLiteral("to c")});
        const QRectF menu = slide->floatMenu.rect;
        const QPointF item(menu.left() + 20, menu.top() + 2 + JXFloat::kMenuItemHeight / 2);
        // on the way down from the button the menu stays open
        move(QPointF(button.rect.center().x(), (button.rect.bottom() + menu.top()) / 2));
        QVERIFY(slide->floatMenu.isOpen());
        move(item);
        QCOMPARE(slide->hitCode, 50);
        QCOMPARE(slide->menuCommand(slide->hitCode), 3001);
        Show::click(p, Show::at(p, item));
        QVERIFY(!slide->floatMenu.isOpen());
        QCOMPARE(s.view.m_floatButtonCode, 0);
        QCOMPARE(p->index(), 0);
        QVERIFY(p->isVisible());
        // away from button and menu the menu closes
        move(button.rect.center());
        QVERIFY(slide->floatMenu.isOpen());
        move(QPointF(menu.right() + 200, menu.bottom() + 200));
        QVERIFY(!slide->floatMenu.isOpen());
    }

    // The bars' pictures are files of our own in both skins and both scales.
    void barPictures_data()
    {
        QTest::addColumn<QString>("name");
        for (const char* name : {"1_prior", "1_next", "1_zoom", "1_narrow", "2_fitview", "3_exit", "brightness"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }
    void barPictures()
    {
        QFETCH(QString, name);
        for (const char* folder : {"image", "image32", "wimage", "wimage32"}) {
            const QImage image(QStringLiteral(":/view/%1/view/%2.png").arg(QLatin1String(folder), name));
            QVERIFY2(!image.isNull(), folder);
            QCOMPARE(image.width(), QByteArray(folder).endsWith("32") ? 16 : 32);
        }
    }
    void barButtonsHavePictures()
    {
        Show s(1);
        JXPlaySlideView* p = s.start();
        QVERIFY(p);
        for (int i = 0; i < 6; ++i)
            QVERIFY(!p->button(i)->icon().isNull());
    }

    // A topic's note and comment buttons show their pop-ups on the slide
    // while the pointer is on them or on the pop-up; a click on the pop-up
    // keeps the slide; away from both the pop-up closes.
    void notePopups_data()
    {
        QTest::addColumn<int>("code");
        QTest::newRow("note") << 801;
        QTest::newRow("comments") << 800;
    }
    void notePopups()
    {
        QFETCH(int, code);
        Show s(1);
        s.a1->noteRef().html = QStringLiteral("<p>the note of a1</p>");
        auto* comment = new JXCommentInfo;
        comment->author = QStringLiteral("Ann");
        comment->text = QStringLiteral("a comment");
        s.a1->commentSheet()->append(comment);
        s.a1->calcLayout();
        JXLayoutMindmap::reLayoutMindMap(s.page);
        JXPlaySlideView* p = s.start();
        QVERIFY(p);
        JXSlidePage* slide = p->currentSlide();
        const JXFloatButton button = Show::staticButton(slide, s.a1, code);
        QVERIFY(button.topic);
        auto move = [&](QPointF slidePt) { Show::hover(p, slidePt); };
        auto popup = [&]() -> QRectF {
            if (code == 801)
                return slide->hoverNote.topic == s.a1 ? slide->hoverNote.rect : QRectF();
            return slide->commentPopup.topic == s.a1 ? slide->commentPopup.rect : QRectF();
        };
        const QImage before = p->grab().toImage();
        move(button.rect.center());
        const QRectF r = popup();
        QVERIFY(!r.isEmpty());
        QVERIFY(!slide->floatMenu.isOpen());
        // drawn on the slide: its frame is where the slide showed none
        const QPoint edge = Show::at(p, QPointF(r.center().x(), r.bottom())).toPoint();
        QVERIFY(p->grab().toImage() != before);
        QVERIFY(p->grab().toImage().copy(QRect(edge - QPoint(2, 2), QSize(5, 5))) != before.copy(QRect(edge - QPoint(2, 2), QSize(5, 5))));
        // the way down from the button and the pop-up itself keep it open
        move(QPointF(button.rect.center().x(), (button.rect.bottom() + r.top()) / 2));
        QCOMPARE(popup(), r);
        const QPointF inside(r.left() + 10, r.bottom() - 6);
        move(inside);
        QCOMPARE(slide->hitCode, code == 801 ? 6 : 4);
        Show::click(p, Show::at(p, inside));
        QCOMPARE(p->index(), 0);
        QCOMPARE(popup(), r);
        QVERIFY(!s.doc->isModified());
        move(QPointF(r.right() + 300, r.bottom() + 300));
        QVERIFY(popup().isEmpty());
    }

    // The pin of a hover note keeps the note on the slide as a movable box.
    void pinHoverNote()
    {
        Show s(1);
        s.giveNote(s.a1, false);
        JXPlaySlideView* p = s.start();
        JXSlidePage* slide = p->currentSlide();
        const JXFloatButton button = Show::staticButton(slide, s.a1, 801);
        QVERIFY(button.topic);
        Show::hover(p, button.rect.center());
        const QRectF r = slide->hoverNote.rect;
        QVERIFY(!r.isEmpty());
        const QPointF pin = JXFloat::noteTitleButton(r).center();
        Show::hover(p, pin);
        QCOMPARE(slide->hitCode, 2);
        Show::click(p, Show::at(p, pin));
        QCOMPARE(p->index(), 0);
        QVERIFY(s.a1->note().pinned);
        QVERIFY(s.doc->isModified());
        QVERIFY(!slide->hoverNote.isOpen());
        QCOMPARE(slide->noteBoxes.size(), 1);
        QCOMPARE(slide->noteBoxes[0].topic, s.a1);
        QCOMPARE(slide->noteBoxes[0].rect.topLeft(), r.topLeft());
        // a pinned note's button opens no second pop-up
        Show::hover(p, button.rect.center());
        QVERIFY(!slide->hoverNote.isOpen());
    }

    // A note pinned or unpinned with its button in the show is so in the show
    // only: the map gets its own pins back.
    void notePinsStayInTheShow_data()
    {
        QTest::addColumn<bool>("pinnedOnTheMap");
        QTest::newRow("pinned in the show") << false;
        QTest::newRow("unpinned in the show") << true;
    }
    void notePinsStayInTheShow()
    {
        QFETCH(bool, pinnedOnTheMap);
        Show s(1);
        s.giveNote(s.a1, pinnedOnTheMap);
        JXPlaySlideView* p = s.start();
        JXSlidePage* slide = p->currentSlide();
        const JXFloatButton button = Show::staticButton(slide, s.a1, 801);
        QVERIFY(button.topic);
        QCOMPARE(slide->noteBoxes.size(), pinnedOnTheMap ? 1 : 0);
        Show::hover(p, button.rect.center());
        Show::click(p, Show::at(p, button.rect.center()));
        QCOMPARE(p->index(), 0);
        QCOMPARE(slide->noteBoxes.size(), pinnedOnTheMap ? 0 : 1);
        p->closeFullScreen();
        QCOMPARE(s.a1->note().pinned, pinnedOnTheMap);
        QCOMPARE(s.view.m_float->pinnedNotes.size(), pinnedOnTheMap ? 1 : 0);
    }

    // Slides keep their branch states on the topics while the show runs; the
    // end of the show gives the map back its own.
    void showGivesBackBranchStates()
    {
        Show s(3);
        const QList<JXMMShape*> topics{s.a, s.a1, s.a11, s.a2, s.b, s.c};
        auto states = [&] { return collapsedStates(topics); };
        const QList<bool> before = states();
        JXPlaySlideView* p = s.start();
        QVERIFY(s.a1->isCollapsed());   // folded on the slide of a
        p->nextPage();
        p->nextPage();
        p->prevPage();
        p->firstPage();
        QVERIFY(s.a1->isCollapsed());
        p->closeFullScreen();
        QCOMPARE(states(), before);
    }

    // A branch opened on a slide folds its own sub-branches there; the end of
    // the show gives them back open as the map had them.
    void openedBranchGivesBackStates()
    {
        Show s(2);
        JXMMShape* a111 = s.add(s.a11, "a111");
        JXLayoutMindmap::reLayoutMindMap(s.page);
        const QList<JXMMShape*> topics{s.a, s.a1, s.a11, a111, s.a2, s.b, s.c};
        auto states = [&] { return collapsedStates(topics); };
        const QList<bool> before = states();
        JXPlaySlideView* p = s.start();
        JXSlidePage* slide = p->currentSlide();
        JXFloatButton toggle;
        for (const JXFloatButton& b : slide->toggleButtons)
            if (b.topic == s.a1)
                toggle = b;
        QVERIFY(toggle.topic);
        Show::click(p, Show::at(p, toggle.rect.center()));
        QCOMPARE(p->index(), 0);
        QVERIFY(!s.a1->isCollapsed());
        QVERIFY(s.a11->isCollapsed());   // first level of the opened branch only
        p->nextPage();
        p->closeFullScreen();
        QCOMPARE(states(), before);
    }

    // A sub-topic's slide moved in front of its main topic's, after the main
    // idea's slide that folds that main topic: the show draws the sub-topic.
    void slideAheadOfItsBranchShowsItsTopic()
    {
        Show s(0);
        bool existed = false;
        for (JXMMShape* t : {s.root, s.a, s.a1})
            s.deck->createSlidePageForTopic(t, existed, false);
        s.deck->orderSlidePage(2, 1);
        s.deck->setActivePageIndex(0);
        JXPlaySlideView* p = s.start();
        QVERIFY(p);
        p->nextPage();
        QCOMPARE(p->currentSlide()->topicId, s.a1->id());
        QVERIFY(!s.a1->isHidden());
        QVERIFY(!inkBox(p->grab().toImage()).isEmpty());
        p->closeFullScreen();
        QVERIFY(!s.a->isCollapsed());
    }

    // A start on a deck without slides keeps nothing of the show before.
    void emptyDeckStart()
    {
        Show s(2);
        JXPlaySlideView* p = s.start();
        QVERIFY(p->currentSlide());
        p->closeFullScreen();
        s.page->slideSheet().createSlideShow(s.page);
        QVERIFY(!s.present.startSlideShowPlayer(true));
        p->startShow(s.doc, true);
        QVERIFY(!p->currentSlide());
        QVERIFY(p->slides().isEmpty());
        QCOMPARE(p->index(), -1);
    }
};

QTEST_MAIN(TestPresentPlayer)
#include "test_present_player.moc"
