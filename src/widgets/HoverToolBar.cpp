/*
 * Paints a coloured strip, turns key presses into signals and hands wheel events to the parent
 * widget. Fading uses two timers: restartFade() notes the pointer position and starts the delay,
 * and when that runs out the fade timer starts only if setPointerPos() has stored no different
 * position since. Entering the bar stops the delay, and hiding it stops both timers.
 */
#include "HoverToolBar.h"

#include "JXPath.h"
#include "SkinColors.h"
#include "UnitUtil.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QTimer>
#include <QWheelEvent>

HoverToolBar::HoverToolBar(QWidget* parent)
    : QFrame(parent)
    , m_delayTimer(new QTimer(this))
    , m_fadeTimer(new QTimer(this))
    , m_stripColor(stripColorForSkin())
{
    // A child of the full-screen window: a window of its own could be stacked
    // below it by the window manager. Outside the strip the window shows through.
    setAttribute(Qt::WA_TranslucentBackground);
    setFocusPolicy(Qt::NoFocus);
    connect(m_delayTimer, &QTimer::timeout, this, &HoverToolBar::delayForFadeout);
    connect(m_fadeTimer, &QTimer::timeout, this, &HoverToolBar::windowFadeout);
}

QColor HoverToolBar::stripColorForSkin()
{
    return skinColors().bar;
}

void HoverToolBar::setBackgroundColor(const QColor& color)
{
    m_stripColor = color;
    update();
}

// The position noted here is what delayForFadeout() compares with, so each call opens a new period
// in which the pointer must end where it began.
void HoverToolBar::restartFade(int interval)
{
    m_armedPos = m_pointerPos;
    m_delayTimer->stop();
    m_delayTimer->start(interval);
}

void HoverToolBar::delayForFadeout()
{
    // A QTimer repeats by default; stopping it makes the delay fire once for each restartFade().
    m_delayTimer->stop();
    if (m_pointerPos == m_armedPos)
        m_fadeTimer->start(40);
}

void HoverToolBar::windowFadeout()
{
    // Showing, hiding and fading are done by the slide player.
}

void HoverToolBar::paintEvent(QPaintEvent* event)
{
    const double s = UnitUtil::dpiScale96();
    const int w = qMax(1, width());
    // A pixmap with a zero side is null and cannot be painted on, hence the minimum of 1.
    QPixmap strip(w, qMax(1, int(40 * s)));
    strip.fill(Qt::transparent);
    {
        // This scope ends the painter on the strip before the strip is drawn. At scale 1 the bar
        // fills 36 of the 40 rows and the rest stays transparent.
        QPainter p(&strip);
        p.setRenderHint(QPainter::Antialiasing);
        JXPath path;
        path.addRect(QRectF(0, 0, w, int(36 * s)));
        path.setCornerRound(int(2 * s));
        p.setPen(QPen(m_stripColor, s));
        p.setBrush(m_stripColor);
        p.drawPath(path.toPainterPath());
    }
    QPainter painter(this);
    painter.drawPixmap(0, 0, strip);
    painter.end();
    QFrame::paintEvent(event);
}

void HoverToolBar::keyPressEvent(QKeyEvent* event)
{
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    const auto pageKey = [this](void (HoverToolBar::*signal)()) {
        // Returning false leaves the key unused, so it reaches QFrame, which ignores it and lets
        // it travel on to the parent.
        if (!m_pageKeys)
            return false;
        emit(this->*signal)();
        return true;
    };
    bool used = false;
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Up: used = pageKey(&HoverToolBar::prevPage); break;
    case Qt::Key_Right:
    case Qt::Key_Down: used = pageKey(&HoverToolBar::nextPage); break;
    case Qt::Key_Home: used = pageKey(&HoverToolBar::firstPage); break;
    case Qt::Key_End: used = pageKey(&HoverToolBar::lastPage); break;
    case Qt::Key_F5:
        used = pageKey(event->modifiers() & Qt::ShiftModifier ? &HoverToolBar::fromCurrent : &HoverToolBar::fromBegin);
        break;
    case Qt::Key_Plus:
    // On many layouts plus is Shift with the equals key, so Ctrl and that key zoom in without
    // Shift.
    case Qt::Key_Equal:
        if (ctrl) {
            emit zoomIn();
            used = true;
        }
        break;
    case Qt::Key_Minus:
        if (ctrl) {
            emit zoomOut();
            used = true;
        }
        break;
    case Qt::Key_Escape:
        emit closeRequested();
        used = true;
        break;
    default: break;
    }
    if (!used)
        QFrame::keyPressEvent(event);
}

void HoverToolBar::wheelEvent(QWheelEvent* event)
{
    QWidget* player = parentWidget();
    if (!player) {
        QFrame::wheelEvent(event);
        return;
    }
    // Focus goes to the parent first, so keys pressed after the wheel turn go straight there.
    player->setFocus(Qt::OtherFocusReason);
    QCoreApplication::sendEvent(player, event);
}

void HoverToolBar::enterEvent(QEvent* event)
{
    // Only the delay stops here; a fade timer already running goes on.
    m_delayTimer->stop();
    QFrame::enterEvent(event);
}

void HoverToolBar::hideEvent(QHideEvent* event)
{
    m_delayTimer->stop();
    m_fadeTimer->stop();
    QFrame::hideEvent(event);
}
