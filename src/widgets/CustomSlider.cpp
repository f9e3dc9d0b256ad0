/*
 * Styles a QSlider with one sheet scaled to the DPI and watches its own mouse events through an
 * event filter installed on itself, which runs before QSlider's handlers. A press on the handle
 * passes through, so QSlider drags as usual, while a left press on the groove is swallowed and
 * only remembered. The release turns the pointer's place in the groove into a value and clears
 * both pressed flags.
 */
#include "CustomSlider.h"

#include "OfficeStyle.h"

#include <QMouseEvent>
#include <QStyle>
#include <QStyleOptionSlider>

CustomSlider::CustomSlider(QWidget* parent)
    : QSlider(parent)
{
    init();
}

CustomSlider::CustomSlider(Qt::Orientation orientation, QWidget* parent)
    : QSlider(orientation, parent)
{
    if (orientation == Qt::Horizontal)
        setFixedHeight(int(18 * Qtitan::BaseEventArgs::s_dpiRate));
    init();
}

void CustomSlider::init()
{
    setStyleSheet(styleSheetFor(Qtitan::BaseEventArgs::s_dpiRate));
    // Without tracking, moves arrive only while a button is held, and the hover flag could not
    // follow the pointer.
    setAttribute(Qt::WA_MouseTracking);
    installEventFilter(this);
}

// The sizes are combined so that the handle stays round. At r = 1 the groove is 4 high; the -4
// margin makes the handle 12 high, equal to its width of 8 plus two borders of 2. On hover both
// sides grow to 18, the fixed height of a horizontal slider.
QString CustomSlider::styleSheetFor(double r)
{
    const int t = int(2 * r);
    const int h4 = int(4 * r);
    const int h3 = int(3 * r);
    const int h6 = int(6 * r);
    const QString sheet = QStringLiteral(
        "QSlider::groove:horizontal{border:0px; height: %1px; background: transparent;}"
        "                          QSlider::sub-page:horizontal{background:%2; border-radius: %3px;}"
        "                          QSlider::add-page:horizontal{background:rgb(212, 212, 212); border-radius: %4px;}"
        "                          QSlider::handle:horizontal{background:rgb(255, 255, 255); width: %5px; border-radius: %6px;"
        "                          margin: %7px 0px; border: %8px solid %9;}"
        "                          QSlider::handle:horizontal:hover{background:rgb(255, 255, 255); width: %10px; border-radius: %11px;"
        "                          margin: %12px 0px; border: %13px solid %14;}"
        "                          QSlider::sub-page:horizontal:!enabled{background:rgb(204, 204, 204);}"
        "                          QSlider::add-page:horizontal:!enabled{background:rgb(204, 204, 204);}"
        "                          QSlider::handle:horizontal:!enabled{border: %15px solid rgb(204, 204, 204);}");
    const double radius = 2 * t / 2.0;
    // arg() fills the lowest-numbered placeholder left, so these calls must keep the order %1 to
    // %15.
    return sheet.arg(2 * t)
        .arg(QStringLiteral("rgb(1, 126, 255)"))
        .arg(radius)
        .arg(radius)
        .arg(2 * h4)
        .arg(t + h4)
        .arg(-h4)
        .arg(t)
        .arg(QStringLiteral("#57A3F3"))
        .arg(2 * h6)
        .arg(int((2 * h3 + 2 * h6) / 2))
        .arg(int((2 * t - 2 * h3 - 2 * h6) / 2))
        .arg(h3)
        .arg(QStringLiteral("#57A3F3"))
        .arg(t);
}

QRect CustomSlider::handleRect() const
{
    QStyleOptionSlider opt;
    initStyleOption(&opt);
    return style()->subControlRect(QStyle::CC_Slider, &opt, QStyle::SC_SliderHandle, this);
}

QRect CustomSlider::grooveRect() const
{
    QStyleOptionSlider opt;
    initStyleOption(&opt);
    return style()->proxy()->subControlRect(QStyle::CC_Slider, &opt, QStyle::SC_SliderGroove, this);
}

bool CustomSlider::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != this)
        return QSlider::eventFilter(watched, event);

    switch (event->type()) {
    case QEvent::MouseMove: {
        auto* me = static_cast<QMouseEvent*>(event);
        const QRect handle = handleRect();
        if (!m_handlePressed)
            update();
        const bool inside = handle.contains(me->pos());
        if (inside && !m_handleHovered) {
            m_handleHovered = true;
            update();
        } else if (!inside && m_handleHovered) {
            m_handleHovered = false;
            update();
        }
        break;
    }
    case QEvent::MouseButtonPress: {
        auto* me = static_cast<QMouseEvent*>(event);
        // The handle is tested first because it lies over the groove, and its press must reach
        // QSlider to start a drag.
        if (handleRect().contains(me->pos())) {
            m_handlePressed = true;
        } else if (grooveRect().contains(me->pos()) && me->button() == Qt::LeftButton) {
            m_groovePressed = true;
            return true; // no page step
        }
        break;
    }
    case QEvent::MouseButtonRelease: {
        auto* me = static_cast<QMouseEvent*>(event);
        const QRect groove = grooveRect();
        if (groove.contains(me->pos()) && m_groovePressed && me->button() == Qt::LeftButton
            && groove.width() > 0) {
            // Linear and truncated: with a range of 0 to 100 and a groove 200 px wide, a release
            // 51 px from its left gives 25.5, so 25.
            const double frac = double(me->pos().x() - groove.left()) / groove.width();
            const int value = int(minimum() + frac * (maximum() - minimum()));
            // setValue involves no drag, so sliderReleased is emitted by hand for listeners that
            // wait for a drag's end.
            if (value != sliderPosition()) {
                setValue(value);
                emit sliderReleased();
            }
        }
        m_handlePressed = false;
        m_groovePressed = false;
        update();
        break;
    }
    default:
        break;
    }
    return QSlider::eventFilter(watched, event);
}
