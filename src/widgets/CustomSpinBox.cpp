/*
 * Draws the skin's frame and arrows over a QSpinBox and can accept typed numbers beyond the range.
 * Events go to WidgetSkin first, then feed the hover state that paintEvent hands to the style.
 */
#include "CustomSpinBox.h"

#include <QHoverEvent>

#include "StyleEnv.h"
#include "WidgetSkin.h"

CustomSpinBox::CustomSpinBox(QWidget* parent) : QSpinBox(parent)
{
    setAttribute(Qt::WA_Hover);
    m_style.fill(StyleEnv::dark());
}

namespace {

// The number typed between prefix and suffix; false when it is none.
bool typedNumber(const QSpinBox& box, QString text, int& value)
{
    if (!box.prefix().isEmpty() && text.startsWith(box.prefix()))
        text.remove(0, box.prefix().size());
    if (!box.suffix().isEmpty() && text.endsWith(box.suffix()))
        text.chop(box.suffix().size());
    bool ok = false;
    // A number too large for int fails here, so the caller keeps QSpinBox's own verdict.
    value = box.locale().toInt(text.trimmed(), &ok);
    return ok;
}

} // namespace

// Invalid would refuse the keystroke, so an out-of-range number is reported as Intermediate and
// left for fixup to bound. With a range of 0 to 100, typing 150 stays visible and becomes 100 when
// editing ends.
QValidator::State CustomSpinBox::validate(QString& input, int& pos) const
{
    const QValidator::State state = QSpinBox::validate(input, pos);
    int value = 0;
    if (m_boundTyped && state == QValidator::Invalid && typedNumber(*this, input, value)
        && (value > maximum() || value < minimum()))
        return QValidator::Intermediate;
    return state;
}

void CustomSpinBox::fixup(QString& input) const
{
    int value = 0;
    if (m_boundTyped && typedNumber(*this, input, value)) {
        input = prefix() + locale().toString(qBound(minimum(), value, maximum())) + suffix();
        return;
    }
    QSpinBox::fixup(input);
}

void CustomSpinBox::refreshSkin()
{
    // Setting a style sheet repolishes the widget, so an unchanged skin code returns early.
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
