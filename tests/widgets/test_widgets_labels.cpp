/*
 * Checks preview, idea, link, picture and text labels and two tool bars by sending them events and
 * reading their state. FakeCanvas is the parent for widgets that talk to a canvas and records what
 * reaches it. The wheel and key helpers deliver events synchronously, so results can be read right
 * after the call; only timers and the deletion of a closed preview need waiting. Screen values and
 * the dark flag are global, so init() and cleanup() both restore them.
 */
#include "BrainstormingBar.h"
#include "CanvasViewHost.h"
#include "HoverToolBar.h"
#include "IdeaLabel.h"
#include "LinkLabel.h"
#include "OfficeStyle.h"
#include "PixLabel.h"
#include "PreviewImageLabel.h"
#include "SkinStyleSheets.h"
#include "SoftStartLabel.h"
#include "TextLabel.h"
#include "UnitUtil.h"

#include <QSignalSpy>
#include <QToolButton>
#include <QWheelEvent>
#include <QtTest>

namespace {
// Is both the parent widget and the canvas host of the widgets under test. It counts the calls it
// gets instead of acting on them, and has no view to offer.
class FakeCanvas : public QWidget, public CanvasViewHost
{
public:
    JXView* canvasJXView() override { return nullptr; }
    // A result of true means that too much memory is in use. The limit is kept so that a test can
    // see what the caller asked for.
    bool checkMemoryUsage(qint64 limit) override
    {
        lastLimit = limit;
        return memoryTooHigh;
    }
    void canvasWheelEvent(QWheelEvent*) override { ++wheels; }
    void previewImageClosed(PreviewImageLabel*) override { ++closed; }

    bool memoryTooHigh = false;
    qint64 lastLimit = 0;
    int wheels = 0;
    int closed = 0;
    QList<int> keys;

protected:
    void keyPressEvent(QKeyEvent* e) override
    {
        keys << e->key();
        // Accepting the key ends its way up the parents, so each key is recorded here once.
        e->accept();
    }
};

// Sends one vertical wheel step; Qt counts 120 units per notch, positive for up.
void wheel(QWidget* w, int delta, Qt::KeyboardModifiers mods)
{
    QWheelEvent e(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, delta), Qt::NoButton, mods, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(w, &e);
}

// The defaults give a normal key press. Auto-repeat and the release type are there to imitate a
// key that is held down and let go.
void key(QWidget* w, int k, Qt::KeyboardModifiers mods, bool autoRepeat = false, QEvent::Type type = QEvent::KeyPress)
{
    QKeyEvent e(type, k, mods, QString(), autoRepeat);
    QCoreApplication::sendEvent(w, &e);
}
} // namespace

class TestLabels : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void previewZoom_data();
    void previewZoom();
    void previewWheelWithoutCtrlScrollsCanvas();
    void previewTargetSize_data();
    void previewTargetSize();
    void previewFit();
    void previewMemoryAndNullPicture();
    void previewClickCloses();
    void previewPlainParent();
    void ideaTextColor_data();
    void ideaTextColor();
    void ideaCardSize();
    void linkLabel();
    void pixLabel();
    void softStartLabel();
    void textLabelForwardsKeys();
    void hoverBarFade();
    void brainstormingBar();
};

void TestLabels::init()
{
    UnitUtil::initScreen(96, 1.0, QSize(1920, 1080));
    Qtitan::OfficeStyle::s_isOffice2013Dark = false;
}

// Runs after a failed test too, so changed screen values or a dark flag do not reach the next one.
// The theme switch flag is not reset here; softStartLabel() does that itself.
void TestLabels::cleanup()
{
    UnitUtil::initScreen(96, 1.0, QSize(1920, 1080));
    Qtitan::OfficeStyle::s_isOffice2013Dark = false;
}

// Zoom moves to the next multiple of ten rather than by a fixed ten: 95 goes up to 100 and 105
// goes down to 100, while 50 goes to 60. It stays within 10 and 200 however many notches follow.
void TestLabels::previewZoom_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("notches");
    QTest::addColumn<int>("expected");
    QTest::newRow("ten up from 100") << 100 << 10 << 200;
    QTest::newRow("95 up") << 95 << 1 << 100;
    QTest::newRow("105 down") << 105 << -1 << 100;
    QTest::newRow("15 down") << 15 << -1 << 10;
    QTest::newRow("10 down") << 10 << -3 << 10;
    QTest::newRow("200 up") << 200 << 2 << 200;
    QTest::newRow("50 up") << 50 << 1 << 60;
    QTest::newRow("195 up") << 195 << 1 << 200;
}

void TestLabels::previewZoom()
{
    QFETCH(int, start);
    QFETCH(int, notches);
    QFETCH(int, expected);
    FakeCanvas canvas;
    auto* preview = new PreviewImageLabel(&canvas);
    preview->setScale(start / 100.0);
    for (int i = 0; i < qAbs(notches); ++i)
        wheel(preview, notches > 0 ? 120 : -120, Qt::ControlModifier);
    // The scale is a fraction, so it is rounded to whole percent before comparing. Zooming must
    // not scroll the canvas as well.
    QCOMPARE(qRound(preview->scale() * 100), expected);
    QCOMPARE(canvas.wheels, 0);
}

void TestLabels::previewWheelWithoutCtrlScrollsCanvas()
{
    FakeCanvas canvas;
    auto* preview = new PreviewImageLabel(&canvas);
    wheel(preview, 120, Qt::NoModifier);
    // Only Ctrl on its own zooms. With Shift added the wheel goes to the canvas, just as without
    // any key.
    wheel(preview, 120, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(canvas.wheels, 2);
    QCOMPARE(preview->scale(), 1.0);
}

void TestLabels::previewTargetSize_data()
{
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<QSize>("target");
    QTest::newRow("small kept") << QSize(1000, 500) << QSize(1000, 500);
    // The expected sizes stay within 20 million pixels: 4472 * 4472 is 19998784, while 4473
    // squared would exceed it.
    QTest::newRow("5000 square") << QSize(5000, 5000) << QSize(4472, 4472);
    // 40 million pixels are halved, which takes the short side to 1000 * 0.7071, cut to 707.
    // Multiplying that by the ratio of 40 gives 28280, so the proportions stay exact.
    QTest::newRow("wide") << QSize(40000, 1000) << QSize(28280, 707);
    // Scaled down, the side of one pixel would fall below one, so the result is a small square
    // instead of an empty size.
    QTest::newRow("needle") << QSize(200000000, 1) << QSize(8, 8);
}

void TestLabels::previewTargetSize()
{
    QFETCH(QSize, picture);
    QFETCH(QSize, target);
    QCOMPARE(PreviewImageLabel::targetSize(picture), target);
}

void TestLabels::previewFit()
{
    FakeCanvas canvas;
    auto* preview = new PreviewImageLabel(&canvas);
    // The view size has to be known before setImage(), which fits the picture to it.
    preview->resize(1000, 800);

    QPixmap small(500, 400);
    small.fill(Qt::red);
    preview->setImage(small);
    // A picture that already fits is shown at its own size and is not enlarged.
    QCOMPARE(preview->scale(), 1.0);
    QCOMPARE(preview->cornerAlpha(), 255);
    QCOMPARE(canvas.lastLimit, qint64(1200000));

    QPixmap large(2000, 2000);
    large.fill(Qt::transparent);
    preview->setImage(large);
    // 720 is nine tenths of the view height of 800, so the scale is about 0.36. The margin of one
    // pixel allows for rounding.
    QVERIFY(qAbs(preview->scale() * 2000 - 720) < 1);
    QCOMPARE(preview->cornerAlpha(), 0);

    // A picture beyond the pixel limit is fitted by its reduced size and still fits the view.
    preview->fitImage(large, QSize(1414, 1414));
    QVERIFY(preview->scale() * 2000 <= 720.5);
}

void TestLabels::previewMemoryAndNullPicture()
{
    FakeCanvas canvas;
    auto* preview = new PreviewImageLabel(&canvas);
    canvas.memoryTooHigh = true;
    QPixmap pm(10, 10);
    pm.fill(Qt::red);
    preview->setImage(pm);
    // With memory short the picture is dropped without any text. A null picture, tried next while
    // memory is fine, is what brings up the message.
    QVERIFY(preview->picture().isNull());
    QVERIFY(preview->text().isEmpty());

    canvas.memoryTooHigh = false;
    preview->setImage(QPixmap());
    QVERIFY(preview->text().startsWith(QStringLiteral("There is not enough memory")));
}

void TestLabels::previewClickCloses()
{
    FakeCanvas canvas;
    // Allocated on the heap because a closed preview deletes itself; the guarded pointer turns
    // null when that happens.
    auto* preview = new PreviewImageLabel(&canvas);
    QPointer<PreviewImageLabel> guard(preview);
    preview->resize(200, 200);
    preview->show();

    // Space held long enough to repeat: pan mode, a click does not close.
    key(preview, Qt::Key_Space, Qt::NoModifier, true);
    QVERIFY(preview->isPanMode());
    QTest::mousePress(preview, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    QTest::mouseMove(preview, QPoint(30, 25));
    QTest::mouseRelease(preview, Qt::LeftButton, Qt::NoModifier, QPoint(30, 25));
    QCOMPARE(canvas.closed, 0);
    // Only the release of Space ends pan mode, after which a click closes again.
    key(preview, Qt::Key_Space, Qt::NoModifier, false, QEvent::KeyRelease);
    QVERIFY(!preview->isPanMode());

    QTest::mouseClick(preview, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    QCOMPARE(canvas.closed, 1);
    // The preview is hidden at once but deleted later, so it can still be asked here. The canvas
    // itself is never shown, which does not matter to isHidden(), as it reports only an explicit
    // hide. The wait below lets the deletion run.
    QVERIFY(preview->isHidden());
    QTRY_VERIFY(guard.isNull());
}

void TestLabels::previewPlainParent()
{
    QWidget plain;
    PreviewImageLabel preview(&plain);
    // Without a canvas host as parent the preview leaves focus and style alone.
    QVERIFY(preview.focusPolicy() != Qt::WheelFocus);
    QVERIFY(preview.styleSheet().isEmpty());
}

void TestLabels::ideaTextColor_data()
{
    QTest::addColumn<QColor>("card");
    QTest::addColumn<QColor>("text");
    QTest::newRow("99 grey") << QColor(99, 99, 99) << QColor(230, 230, 230);
    // One channel at 100 is enough for dark text, even when the others are low. With all three at
    // 99 the text is light.
    QTest::newRow("dark red edge") << QColor(100, 20, 20) << QColor(50, 50, 50);
    QTest::newRow("black") << QColor(0, 0, 0) << QColor(230, 230, 230);
    QTest::newRow("default") << QColor(255, 220, 160) << QColor(50, 50, 50);
}

void TestLabels::ideaTextColor()
{
    QFETCH(QColor, card);
    QFETCH(QColor, text);
    QCOMPARE(IdeaLabel::textColorFor(card), text);
}

void TestLabels::ideaCardSize()
{
    QWidget panel;
    auto* card = new IdeaLabel(&panel);
    QCOMPARE(card->height(), 30);
    card->setIdea(QStringLiteral("#3366cc"), QStringLiteral("An idea"));
    QCOMPARE(card->toolTip(), QStringLiteral("An idea"));
    QCOMPARE(card->ideaColor(), QColor("#3366cc"));
    const QPixmap first = card->cardPicture();
    QVERIFY(!first.isNull());
    QCOMPARE(first.width(), card->sizeHint().width());

    card->setFixedWidth(1200);
    card->setIdeaText(QStringLiteral("A much longer idea"));
    // An equal cache key means the very same picture, so neither the new width nor the new text
    // has caused it to be drawn again.
    QCOMPARE(card->cardPicture().cacheKey(), first.cacheKey());

    card->setHovered(true);
    card->setSelected(true);
    // Selecting a card takes its hover state away.
    QVERIFY(!card->isHovered());
}

void TestLabels::linkLabel()
{
    LinkLabel link(QStringLiteral("Open"));
    QSignalSpy released(&link, &LinkLabel::released);
    QTest::mouseClick(&link, Qt::LeftButton);
    QCOMPARE(released.count(), 1);
    QTest::mouseClick(&link, Qt::RightButton);
    QCOMPARE(released.count(), 1);
    // With the flag off a left click is ignored, just like a right click above.
    link.m_clickable = false;
    QTest::mouseClick(&link, Qt::LeftButton);
    QCOMPARE(released.count(), 1);

    link.m_clickable = true;
    QEvent enter(QEvent::Enter);
    QCoreApplication::sendEvent(&link, &enter);
    QVERIFY(link.font().underline());
    QCOMPARE(link.cursor().shape(), Qt::PointingHandCursor);
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(&link, &leave);
    QVERIFY(!link.font().underline());

    link.setHoverEffect(false);
    // With the effect switched off, entering must no longer underline the text.
    QCoreApplication::sendEvent(&link, &enter);
    QVERIFY(!link.font().underline());

    link.setColors(Qt::blue, Qt::yellow);
    QCOMPARE(link.currentTextColor(), QColor(Qt::blue));
    // The first colour is for the light skin and the second for the dark one. The choice follows
    // the flag at the time of asking, so a change after construction counts. cleanup() turns the
    // flag off again.
    Qtitan::OfficeStyle::s_isOffice2013Dark = true;
    QCOMPARE(link.currentTextColor(), QColor(Qt::yellow));
}

void TestLabels::pixLabel()
{
    QPixmap pm(64, 32);
    pm.fill(Qt::red);
    PixLabel label;
    // Zero for both sides means no size is requested, and the screen values then decide: the
    // picture keeps 64 x 32 here and shrinks to three quarters, 48 x 24, after the change below.
    label.setScaledPixmap(pm, 0, 0);
    QCOMPARE(label.pixmap()->size(), QSize(64, 32));
    UnitUtil::initScreen(144, 1.0, QSize(1920, 1080));
    label.setScaledPixmap(pm, 0, 0);
    QCOMPARE(label.pixmap()->size(), QSize(48, 24));
    label.setScaledPixmap(pm, 20, 20);
    // The picture is fitted into 20 x 20 with its proportions kept, so 64 x 32 becomes 20 x 10.
    QCOMPARE(label.pixmap()->size(), QSize(20, 10));
}

void TestLabels::softStartLabel()
{
    SoftStartLabel label;
    QVERIFY(label.text().isEmpty());
    label.show();
    // The style sheet is compared only after show(), while the dark flag is still off from init().
    QCOMPARE(label.styleSheet(), skinLabelStyleSheet());
    Qtitan::OfficeStyle::s_isOffice2013Dark = true;
    QEvent style(QEvent::StyleChange);
    QCoreApplication::sendEvent(&label, &style); // no skin switch: left alone
    QCOMPARE(label.styleSheet(), skinLabelStyleSheet(false));
    Qtitan::OfficeStyle::s_isThemeSwitch = true;
    QCoreApplication::sendEvent(&label, &style);
    // Reset before the comparison, so that a failure cannot leave the switch flag on for later
    // tests.
    Qtitan::OfficeStyle::s_isThemeSwitch = false;
    QCOMPARE(label.styleSheet(), skinLabelStyleSheet(true));
}

void TestLabels::textLabelForwardsKeys()
{
    FakeCanvas canvas;
    auto* proxy = new TextLabel(&canvas);
    QCOMPARE(proxy->focusPolicy(), Qt::NoFocus);
    QVERIFY(proxy->testAttribute(Qt::WA_InputMethodEnabled));
    key(proxy, Qt::Key_F2, Qt::NoModifier);
    key(proxy, Qt::Key_A, Qt::NoModifier); // travels on by propagation
    // Each key must arrive exactly once, whether the label forwards it or Qt passes it on to the
    // parent.
    QCOMPARE(canvas.keys, (QList<int>{Qt::Key_F2, Qt::Key_A}));

    QWidget plain;
    TextLabel other(&plain);
    QVERIFY(other.textInteractionFlags() != Qt::TextEditorInteraction);
}

void TestLabels::hoverBarFade()
{
    QWidget player;
    auto* bar = new HoverToolBar(&player);
    QVERIFY(!bar->isWindow());   // shown inside the player's window
    player.show();
    bar->setPointerPos(QPoint(10, 10));
    // Arms the delay timer. When it runs out and the pointer is still where it was at arming, the
    // fade timer starts. Even a delay of 0 fires only from the event loop, so the timer is still
    // active on the next line.
    bar->restartFade(0);
    QVERIFY(bar->delayTimer()->isActive());
    QTRY_VERIFY(bar->fadeTimer()->isActive());
    // Stopped so that an active fade timer further down could only come from the second round.
    bar->fadeTimer()->stop();

    bar->restartFade(0);
    bar->setPointerPos(QPoint(20, 12)); // the pointer moved after arming
    QTRY_VERIFY(!bar->delayTimer()->isActive());
    QVERIFY(!bar->fadeTimer()->isActive());

    bar->setBackgroundColor(QColor(1, 2, 3));
    QCOMPARE(bar->backgroundColor(), QColor(1, 2, 3));
    bar->show();
    // The delay is long enough to be still running when the bar is hidden, so its stop must come
    // from hide().
    bar->restartFade(1000);
    bar->hide();
    QVERIFY(!bar->delayTimer()->isActive());
}

void TestLabels::brainstormingBar()
{
    QWidget view;
    auto* bar = new BrainstormingBar(278, &view);
    QVERIFY(!bar->isWindow());   // shown inside the full-screen canvas
    QCOMPARE(bar->stripPicture().size(), QSize(278, 40));
    bar->resize(278, 36);
    QList<QToolButton*> buttons;
    for (int i = 0; i < 3; ++i) {
        buttons << new QToolButton(bar);
        bar->addToolWidget(buttons.last());
    }
    view.show();
    bar->show();
    // Collapsing hides the bar and all tools but the last one added, which moves to the left edge.
    // The checks use isHidden() because no child of a hidden bar counts as visible, whatever its
    // own state.
    bar->collapseTools(50);
    QVERIFY(bar->isHidden());
    QCOMPARE(bar->width(), 50);
    QVERIFY(buttons.at(0)->isHidden());
    QVERIFY(buttons.at(1)->isHidden());
    QVERIFY(!buttons.at(2)->isHidden());
    QCOMPARE(buttons.at(2)->pos(), QPoint(10, 3));

    bar->expandTools(278);
    QVERIFY(bar->isVisible());
    QCOMPARE(bar->width(), 278);
    for (QToolButton* b : buttons)
        QVERIFY(!b->isHidden());
    // The last tool returns to the right end, 33 pixels before the edge: 278 - 33 = 245.
    QCOMPARE(buttons.at(2)->pos(), QPoint(245, 3));
}

QTEST_MAIN(TestLabels)
#include "test_widgets_labels.moc"
