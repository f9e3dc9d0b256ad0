/*
 * Shows one map page over the whole screen and paints it straight onto the viewport through its
 * own transform. A zoom request is bounded first, then sets the scene rectangle, the fading
 * percentage label and the page transform before a repaint; fitting takes the same route without
 * the bound or the label. The page is held as a plain pointer, so code that uses it first checks
 * that an open document still owns it. Closing runs a short nested event loop, which is why it
 * guards against being entered twice.
 */
#include "JXFullDisplayView.h"

#include <QEventLoop>
#include <QKeyEvent>
#include <QPainter>
#include <QTimer>
#include <QToolButton>

#include "AppFrame.h"
#include "HoverToolBar.h"
#include "JXDocument.h"
#include "JXPage.h"
#include "JXSlideView.h"
#include "JXView.h"
#include "MapPainter.h"
#include "MdiView.h"
#include "PresentWindow.h"
#include "SlidePreview.h"
#include "SlidesCommands.h"
#include "UnitUtil.h"
#include "ZoomFade.h"
#include "ZoomLabel.h"

namespace {
constexpr unsigned kOutlineFlags = 79;
}

JXFullDisplayView::JXFullDisplayView(QGraphicsScene* scene, QWidget* parent)
    : QGraphicsView(scene, parent)
    , m_frame(AppFrame::of(parent))
{
    presentwindow::setUp(this, scene);
    const double s = UnitUtil::dpiScale96();
    const QRect screen = presentwindow::screenGeometry();
    // Scales a design size and drops the fraction: at a scale of 1.5 the bar width of 155 becomes
    // 232.
    auto px = [s](double v) { return int(v * s); };

    m_bar = new HoverToolBar(this);
    m_bar->setObjectName(QStringLiteral("fullDisplayBar"));
    m_bar->setPageKeys(false);
    connect(m_bar, &HoverToolBar::zoomIn, this, &JXFullDisplayView::zoomAdd);
    connect(m_bar, &HoverToolBar::zoomOut, this, &JXFullDisplayView::zoomMinus);
    connect(m_bar, &HoverToolBar::closeRequested, this, &JXFullDisplayView::closeFullScreen);
    m_bar->setGeometry(0, screen.height() - px(36), px(155), px(40));
    m_bar->hide();
    const struct {
        const char* tip;
        void (JXFullDisplayView::*slot)();
    } buttons[] = {
        {QT_TR_NOOP("Zoom In"), &JXFullDisplayView::zoomAdd},
        {QT_TR_NOOP("Zoom Out"), &JXFullDisplayView::zoomMinus},
        {QT_TR_NOOP("Fit to view"), &JXFullDisplayView::fitViewPreview},
        {QT_TR_NOOP("Exit"), &JXFullDisplayView::closeFullScreen},
    };
    // Four buttons, 30 wide and 35 apart, start at 10, 45, 80 and 115, so the last one ends at 145
    // within the bar's 155.
    int x = 10;
    for (const auto& row : buttons) {
        auto* b = new QToolButton(m_bar);
        b->setGeometry(px(x), px(3), px(30), px(30));
        b->setAutoRaise(true);
        b->setFocusPolicy(Qt::NoFocus);
        b->setToolTip(tr(row.tip));
        b->setText(tr(row.tip).left(1));
        connect(b, &QToolButton::clicked, this, row.slot);
        x += 35;
    }

    m_zoomLabel = new ZoomLabel(this);
    m_zoomLabel->hide();
    m_zoomLabel->setGeometry((screen.width() - px(80)) / 2, screen.height() / 2 - px(80), px(86), px(38));
    connect(m_zoomLabel, &ZoomLabel::zoomChange, this, &JXFullDisplayView::zoomChange);
    connect(m_zoomLabel, &ZoomLabel::scrollChange, this, &JXFullDisplayView::scrollChange);
    // The fade object owns no drawing here: its two timers call back into this view, which passes
    // each tick on to step() or fadeOut().
    m_fade = new ZoomFade(m_zoomLabel, this);
    connect(m_fade->fadeTimer(), &QTimer::timeout, this, &JXFullDisplayView::startUpdateEffect);
    connect(m_fade->hideTimer(), &QTimer::timeout, this, &JXFullDisplayView::hideEffect);
}

double JXFullDisplayView::opacity() const { return m_fade->opacity(); }
QTimer* JXFullDisplayView::fadeTimer() const { return m_fade->fadeTimer(); }
QTimer* JXFullDisplayView::hideTimer() const { return m_fade->hideTimer(); }

// Compares the pointer with the pages of the open documents and never dereferences it, so it can
// be asked even after the page was deleted.
bool JXFullDisplayView::pageAlive() const
{
    if (!m_page)
        return false;
    for (JXDocument* d : JXView::s_documents)
        if (d && d->pages().contains(m_page))
            return true;
    return false;
}

QRectF JXFullDisplayView::outline() const
{
    return pageAlive() ? m_page->getOutline2(kOutlineFlags) : QRectF();
}

void JXFullDisplayView::showPage(JXPage* page)
{
    // The page must be stored before fitViewPreview(), which measures it. The closing mark set by
    // closeFullScreen() is taken back here because the bar is reused.
    m_page = page;
    m_bar->setClosing(false);
    m_bar->show();
    m_bar->raise();
    fitViewPreview();
    show();
    presentwindow::takeFocus(this);
}

void JXFullDisplayView::zoomTo(double rate)
{
    // The rate is bounded before anything derives from it, so scene rectangle, label and transform
    // agree on one value.
    m_rate = ZoomFade::boundRate(rate);
    setZoomedSceneRect();
    m_fade->showRate(m_rate);
    updateTransform();
    viewport()->update();
}

void JXFullDisplayView::zoomAdd() { zoomTo(m_rate + 0.3); }
void JXFullDisplayView::zoomMinus() { zoomTo(m_rate - 0.3); }
void JXFullDisplayView::zoomChange(qreal rate) { zoomTo(m_rate + rate); }

void JXFullDisplayView::fitViewPreview()
{
    // Adds 80 page units around the outline and takes the tighter axis. An outline of 1120 by 520
    // on a 1920 by 1080 screen gives min(1920 / 1200, 1080 / 600) = 1.6.
    const QRectF r = outline();
    if (!pageAlive()) {
        m_rate = 0;
    } else {
        const QSize screen = UnitUtil::s_screenSize;
        m_rate = qMin(screen.width() / (r.width() + 80), screen.height() / (r.height() + 80));
    }
    setZoomedSceneRect();
    updateTransform();
    viewport()->update();
}

void JXFullDisplayView::setZoomedSceneRect()
{
    // Centres the zoomed area on the widget: 1000 wide at rate 2 starts at -500 and is 1996 wide.
    // Above rate 1 the rectangle outgrows the view, which gives it room to scroll.
    const double w = width(), h = height(), b = m_baseScale, r = m_rate;
    setSceneRect(int((w - b * w * r) * 0.5), int((h - b * h * r) * 0.5), b * w * r - 4, b * h * r - 4);
}

void JXFullDisplayView::updateTransform()
{
    if (!pageAlive())
        return;
    m_transform.reset();
    const QRectF outlineRect = outline();
    QRectF r = outlineRect;
    // An outline under 80 units is padded evenly on both sides; a width of 30 gains 25 left and 25
    // right. The padding serves only the centring, and m_lastOutline keeps the unpadded outline.
    if (r.width() < 80)
        r.adjust(-(80 - r.width()) / 2, 0, (80 - r.width()) / 2, 0);
    if (r.height() < 80)
        r.adjust(0, -(80 - r.height()) / 2, 0, (80 - r.height()) / 2);
    const double k = m_rate * UnitUtil::dpiScale();
    // Qt applies the later scale to a point first, so the offsets here are in widget pixels and
    // r.x() and r.y() have to be multiplied by k.
    m_transform.translate((width() - r.width() * k) * 0.5 - r.x() * k, (height() - r.height() * k) * 0.5 - r.y() * k);
    m_transform.scale(k, k);
    m_lastOutline = outlineRect;
}

void JXFullDisplayView::startUpdateEffect() { m_fade->step(); }
void JXFullDisplayView::hideEffect() { m_fade->fadeOut(); }

void JXFullDisplayView::scrollChange(QWheelEvent* event)
{
    QGraphicsView::wheelEvent(event);
}

void JXFullDisplayView::closeFullScreen()
{
    // The event loop below can deliver another close request while this one is still running; the
    // flag turns that into a no-op.
    if (m_closing)
        return;
    m_closing = true;
    JXView::s_isFullTravel = false;
    m_fade->stop();
    m_bar->setClosing(true);
    m_bar->hide();
    m_zoomLabel->hide();
    if (SlidesCommands* slides = m_frame ? m_frame->commands<SlidesCommands>() : nullptr) {
        const bool slideView = slides->slideView() && slides->slideView()->isVisible();
        SlidePreview* deck = slides->slidePreview();
        if (deck && (slideView || deck->isVisible()))
            deck->refreshThumbnails();
    }
    // Pending paints and hides go through before the view goes.
    QEventLoop wait;
    QTimer::singleShot(50, &wait, &QEventLoop::quit);
    // User input stays queued during these 50 ms, so a key or click cannot act on a view that is
    // half closed.
    wait.exec(QEventLoop::ExcludeUserInputEvents);
    hide();
    if (MdiView* v = m_frame ? m_frame->mdiView() : nullptr)
        v->updateFloatings();
    // Checked after the loop, because events handled in it may have removed the page.
    if (pageAlive())
        m_page->extendPage();
    m_closing = false;
}

void JXFullDisplayView::keyPressEvent(QKeyEvent* event)
{
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    if (event->key() == Qt::Key_Escape)
        closeFullScreen();
    else if (ctrl && (event->key() == Qt::Key_Plus || event->key() == Qt::Key_Equal))
        zoomAdd();
    else if (ctrl && event->key() == Qt::Key_Minus)
        zoomMinus();
    else
        QGraphicsView::keyPressEvent(event);
}

void JXFullDisplayView::paintEvent(QPaintEvent* event)
{
    QGraphicsView::paintEvent(event);
    if (!pageAlive())
        return;
    QPainter p(viewport());
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // Maps the viewport back to page units, so the painter is told which part of the page is in
    // sight.
    const QRectF visible = m_transform.inverted().mapRect(QRectF(viewport()->rect()));
    p.setTransform(m_transform);
    MapPainter::draw(&p, m_page, visible, MapPainter::Output, m_frame ? m_frame->mdiView() : nullptr);
}
