/*
 * Paints skin artwork over a QDoubleSpinBox. Restyle events lead to refreshSkin, which refills
 * m_style and the style sheet when the skin code has changed; the enter, leave and move handlers
 * record the pointer state that paintEvent hands to m_style.
 */
#include "CustomDoubSpinBox.h"

#include <QMouseEvent>

#include "StyleEnv.h"
#include "WidgetSkin.h"

CustomDoubSpinBox::CustomDoubSpinBox(QWidget* parent) : QDoubleSpinBox(parent)
{
    setAttribute(Qt::WA_MouseTracking);
    m_style.fill(StyleEnv::dark());
}

void CustomDoubSpinBox::refreshSkin()
{
    const int code = SpinBoxStyle::currentSkinCode();
    // setStyleSheet repolishes the widget, so an unchanged skin code returns before that work.
    if (code == m_skinCode)
        return;
    m_skinCode = code;
    m_style.fill(code == 10);
    setStyleSheet(m_style.styleSheet(QStringLiteral("QDoubleSpinBox")));
}

bool CustomDoubSpinBox::event(QEvent* event)
{
    if (WidgetSkin::takeRestyleEvent(event, false, [this] { refreshSkin(); }))
        return true;
    return QDoubleSpinBox::event(event);
}

void CustomDoubSpinBox::mouseMoveEvent(QMouseEvent* event)
{
    m_hoverPos = event->pos();
    QDoubleSpinBox::mouseMoveEvent(event);
    update();
}

void CustomDoubSpinBox::enterEvent(QEvent* event)
{
    m_hovered = true;
    QDoubleSpinBox::enterEvent(event);
    update();
}

void CustomDoubSpinBox::leaveEvent(QEvent* event)
{
    m_hovered = false;
    QDoubleSpinBox::leaveEvent(event);
    update();
}

void CustomDoubSpinBox::paintEvent(QPaintEvent* event)
{
    QDoubleSpinBox::paintEvent(event);
    // Drawn after the base class so that the artwork lies on top.
    m_style.paint(this, value() >= maximum(), value() <= minimum(), m_hovered, m_hoverPos);
}
