#include "CustomSpinBox.h"

#include <QHoverEvent>

#include "StyleEnv.h"
#include "WidgetSkin.h"

CustomSpinBox::CustomSpinBox(QWidget* parent) : QSpinBox(parent)
{
    setAttribute(Qt::WA_Hover);
    m_style.fill(StyleEnv::dark());
}

void CustomSpinBox::refreshSkin()
{
    const int code = SpinBoxStyle::currentSkinCode();
    if (code == m_skinCode)
        return;
    m_skinCode = code;
    m_style.fill(code == 10);
    setStyleSheet(m_style.styleSheet(QStringLiteral("QSpinBox")));
}

bool CustomSpinBox::event(QEvent* event)
{
    if (WidgetSkin::takeRestyleEvent(event, true, [this] { refreshSkin(); }))
        return true;
    switch (event->type()) {
    case QEvent::Enter:
        m_hovered = true;
        break;
    case QEvent::Leave:
        m_hovered = false;
        break;
    case QEvent::HoverEnter:
    case QEvent::HoverMove:
        m_hoverPos = static_cast<QHoverEvent*>(event)->pos();
        break;
    default:
        break;
    }
    return QSpinBox::event(event);
}

void CustomSpinBox::paintEvent(QPaintEvent* event)
{
    QSpinBox::paintEvent(event);
    m_style.paint(this, value() >= maximum(), value() <= minimum(), m_hovered, m_hoverPos);
}
