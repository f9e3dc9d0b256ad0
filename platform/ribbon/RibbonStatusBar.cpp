/*
 * Paints and styles a status bar, a row of action buttons and a slider. Colours come from
 * OfficeStyle; those held in palettes, icons and style sheets are fixed when set, so the bar and
 * the slider set them again on StyleChange. In the slider, mouse, wheel, key and button input all
 * pass through userSetValue, which clamps, stores, repaints and emits, while setValue does the
 * same without the signal. grooveRect is the shared geometry: painting, hit testing and the
 * conversion between pixels and values all depend on it.
 */
#include "RibbonStatusBar.h"

#include "OfficeStyle.h"
#include "RibbonScale.h"

#include <QAction>
#include <QActionEvent>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOption>
#include <QToolButton>

namespace Qtitan {

namespace {

// Draws a centred line one pixel wide. In a bar 22 pixels high at scale 1, the line is min(18, 16)
// = 16 pixels high and starts at y = 3.
class StatusSeparator : public QWidget
{
public:
    explicit StatusSeparator(QWidget* parent) : QWidget(parent) { setFixedWidth(px(9)); }
protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        const int h = qMin(height() - 4, px(16));
        p.fillRect(QRect(width() / 2, (height() - h) / 2, 1, h), OfficeStyle::colors().statusBorder.darker(115));
    }
};

// Returns a sheet with the current colours written in. A button keeps the old colours until it is
// given a newly built sheet.
QString toolButtonSheet()
{
    const RibbonColors& c = OfficeStyle::colors();
    return QStringLiteral("QToolButton{background: transparent; border: none; border-radius: %1px; color: %2;}"
                          "QToolButton:hover{background: %3;}QToolButton:pressed, QToolButton:checked{background: %4;}")
        .arg(px(3)).arg(c.statusText.name(), c.buttonHover.name(), c.buttonPressed.name());
}
} // namespace

// ---- status bar -----------------------------------------------------------------

RibbonStatusBar::RibbonStatusBar(QWidget* parent)
    : QStatusBar(parent)
{
    setSizeGripEnabled(false);
    applySkin();
}

// The action belongs to the bar, but it is only set on the button and not added to the bar's own
// actions() list.
QAction* RibbonStatusBar::addAction(const QString& text)
{
    auto* action = new QAction(text, this);
    auto* button = new QToolButton(this);
    button->setDefaultAction(action);
    button->setAutoRaise(true);
    button->setStyleSheet(toolButtonSheet());
    addWidget(button);
    return action;
}

QWidget* RibbonStatusBar::addSeparator()
{
    auto* sep = new StatusSeparator(this);
    addWidget(sep);
    return sep;
}

QWidget* RibbonStatusBar::addPermanentSeparator()
{
    auto* sep = new StatusSeparator(this);
    addPermanentWidget(sep);
    return sep;
}

void RibbonStatusBar::applySkin()
{
    const RibbonColors& c = OfficeStyle::colors();
    QPalette pal = palette();
    pal.setColor(QPalette::Window, c.statusBack);
    pal.setColor(QPalette::WindowText, c.statusText);
    pal.setColor(QPalette::ButtonText, c.statusText);
    setPalette(pal);
    // Only direct children are restyled; buttons inside nested widgets are left to those widgets.
    // A button whose ribbonOwnSheet property is true keeps its own sheet.
    for (auto* b : findChildren<QToolButton*>(QString(), Qt::FindDirectChildrenOnly))
        if (!b->property("ribbonOwnSheet").toBool())
            b->setStyleSheet(toolButtonSheet());
}

void RibbonStatusBar::paintEvent(QPaintEvent* e)
{
    const RibbonColors& c = OfficeStyle::colors();
    {
        // The inner block ends this painter before the message code opens another; two painters
        // must not be active on one widget at once.
        QPainter p(this);
        if (styleSheet().isEmpty()) {
            p.fillRect(rect(), c.statusBack);
        } else {
            // A style sheet given by the program decides the background.
            QStyleOption opt;
            opt.initFrom(this);
            style()->drawPrimitive(QStyle::PE_Widget, &opt, &p, this);
        }
        // Drawn after the background so that the top border shows in both cases.
        p.fillRect(QRect(0, 0, width(), 1), c.statusBorder);
    }
    // Temporary messages are drawn by the base class.
    if (!currentMessage().isEmpty()) {
        // This override does not call QStatusBar::paintEvent, so the message text has to be drawn
        // here.
        QPainter p(this);
        p.setPen(c.statusText);
        p.drawText(rect().adjusted(px(8), 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, currentMessage());
    }
    Q_UNUSED(e)
}

void RibbonStatusBar::changeEvent(QEvent* e)
{
    // The flag keeps a StyleChange raised while applySkin runs from starting it again.
    if (e->type() == QEvent::StyleChange && !m_styling) {
        m_styling = true;
        applySkin();
        m_styling = false;
    }
    QStatusBar::changeEvent(e);
}

// ---- switch group ------------------------------------------------------------------

RibbonStatusBarSwitchGroup::RibbonStatusBarSwitchGroup(QWidget* parent)
    : QWidget(parent)
{
    m_layout = new QHBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(px(1));
}

// Returns null for an action that is not in the group.
QToolButton* RibbonStatusBarSwitchGroup::buttonForAction(QAction* action) const
{
    return m_buttons.value(action);
}

// Keeps one button per action, in step with the widget's action list.
void RibbonStatusBarSwitchGroup::actionEvent(QActionEvent* e)
{
    QAction* a = e->action();
    if (e->type() == QEvent::ActionAdded && !m_buttons.contains(a)) {
        auto* b = new QToolButton(this);
        b->setDefaultAction(a);
        b->setAutoRaise(true);
        b->setToolButtonStyle(Qt::ToolButtonIconOnly);
        b->setIconSize(QSize(px(16), px(16)));
        b->setFixedSize(px(26), px(22));
        b->setStyleSheet(toolButtonSheet());
        // The action is already in the list when this event arrives, so an action inserted before
        // others gets its button at the same place. The bound keeps the index valid for the
        // layout.
        const int index = actions().indexOf(a);
        m_layout->insertWidget(qBound(0, index, m_layout->count()), b);
        m_buttons.insert(a, b);
    } else if (e->type() == QEvent::ActionRemoved) {
        // take returns null for an unknown action, and deleting null does nothing. A deleted
        // button leaves the layout by itself.
        delete m_buttons.take(a);
    }
    QWidget::actionEvent(e);
}

// ---- slider pane -------------------------------------------------------------------

RibbonSliderPane::RibbonSliderPane(QWidget* parent)
    : QWidget(parent)
{
    setFocusPolicy(Qt::TabFocus);
    m_minus = new QToolButton(this);
    m_plus = new QToolButton(this);
    for (QToolButton* b : {m_minus, m_plus}) {
        b->setAutoRaise(true);
        // Clicking a button leaves the keyboard focus where it was.
        b->setFocusPolicy(Qt::NoFocus);
        b->setAutoRepeat(true);
        b->hide();
    }
    m_minus->setToolTip(tr("Zoom Out"));
    m_plus->setToolTip(tr("Zoom In"));
    // The step is read at each click, so a later setSingleStep applies at once. Holding the button
    // down repeats the click.
    connect(m_minus, &QToolButton::clicked, this, [this]() { userSetValue(m_value - m_step); });
    connect(m_plus, &QToolButton::clicked, this, [this]() { userSetValue(m_value + m_step); });
    applySkin();
}

void RibbonSliderPane::setScrollButtons(bool on)
{
    m_minus->setVisible(on);
    m_plus->setVisible(on);
    // Called directly because the pane's size has not changed and Qt would send no event. Null is
    // allowed only because the handler does not use its argument.
    resizeEvent(nullptr);
    update();
}

// Tests the hidden flag rather than isVisible, which would be false for as long as the pane itself
// is not shown.
bool RibbonSliderPane::hasScrollButtons() const { return !m_minus->isHidden(); }

// Accepts the limits in either order: (200, 50) becomes 50 to 200. The value is pulled into the
// new range without emitting valueChanged.
void RibbonSliderPane::setRange(int minimum, int maximum)
{
    m_min = qMin(minimum, maximum);
    m_max = qMax(minimum, maximum);
    m_value = qBound(m_min, m_value, m_max);
    update();
}

void RibbonSliderPane::setValue(int value)
{
    value = qBound(m_min, value, m_max);
    if (value == m_value)
        return;
    m_value = value;
    update();
}

// The value is stored before the signal, so a slot that calls value() gets the new one. Input that
// leaves the clamped value unchanged, such as a step past the end, emits nothing.
void RibbonSliderPane::userSetValue(int value)
{
    value = qBound(m_min, value, m_max);
    if (value == m_value)
        return;
    m_value = value;
    update();
    emit valueChanged(value);
}

// Each visible button takes a square as wide as the pane is high. At 130 by 18 pixels, scale 1 and
// with buttons, the groove starts at 18 + 5 = 23 and is 130 - 36 - 10 = 84 wide. The minimum width
// of 1 keeps valueAt from dividing by zero.
QRect RibbonSliderPane::grooveRect() const
{
    const int b = hasScrollButtons() ? height() : 0;
    const int pad = px(5);
    return QRect(b + pad, 0, qMax(1, width() - 2 * b - 2 * pad), height());
}

// For value 50 in 0 to 100 on that groove, the centre is 23 + 42 = 65. An empty range puts the
// handle at the left end instead of dividing by zero.
QRect RibbonSliderPane::handleRect() const
{
    const QRect g = grooveRect();
    const double f = m_max > m_min ? double(m_value - m_min) / (m_max - m_min) : 0.0;
    const int x = g.left() + int(f * g.width());
    const int w = qMax(4, px(5));
    const int h = qMin(height() - 2, px(14));
    return QRect(x - w / 2, (height() - h) / 2, w, h);
}

// Reverses handleRect: x = 65 on the same groove gives 42 / 84, so 50. Positions outside the
// groove count as its nearest end.
int RibbonSliderPane::valueAt(int x) const
{
    const QRect g = grooveRect();
    const double f = qBound(0.0, double(x - g.left()) / g.width(), 1.0);
    int v = m_min + qRound(f * (m_max - m_min));
    if (m_step > 1)
        v = m_min + qRound(double(v - m_min) / m_step) * m_step;
    return qBound(m_min, v, m_max);
}

QSize RibbonSliderPane::sizeHint() const { return QSize(px(130), px(18)); }

// The button size must match the space that grooveRect sets aside.
void RibbonSliderPane::resizeEvent(QResizeEvent*)
{
    const int b = height();
    m_minus->setGeometry(0, 0, b, b);
    m_plus->setGeometry(width() - b, 0, b, b);
    m_minus->setIconSize(QSize(qMax(8, b - 4), qMax(8, b - 4)));
    m_plus->setIconSize(QSize(qMax(8, b - 4), qMax(8, b - 4)));
}

void RibbonSliderPane::paintEvent(QPaintEvent*)
{
    const RibbonColors& c = OfficeStyle::colors();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRect g = grooveRect();
    const int cy = height() / 2;
    const QColor line = isEnabled() ? c.statusText : c.textDisabled;
    QColor track = line;
    track.setAlpha(110);
    p.fillRect(QRect(g.left(), cy, g.width(), 1), track);
    // Tick at the middle of the range.
    p.fillRect(QRect(g.left() + g.width() / 2, cy - px(4), 1, px(9)), track);
    const QRect h = handleRect();
    p.setPen(Qt::NoPen);
    p.setBrush(m_dragging ? c.accent : line);
    p.drawRoundedRect(h, 1.5, 1.5);
    if (hasFocus()) {
        p.setPen(QPen(c.accent, 1, Qt::DotLine));
        p.setBrush(Qt::NoBrush);
        p.drawRect(g.adjusted(-2, 0, 2, -1));
    }
}

void RibbonSliderPane::mousePressEvent(QMouseEvent* e)
{
    // The hit area is slightly wider than the groove, so the handle can still be caught at either
    // end.
    if (e->button() != Qt::LeftButton || !grooveRect().adjusted(-px(4), 0, px(4), 0).contains(e->pos()))
        return;
    m_dragging = true;
    userSetValue(valueAt(e->pos().x()));
    // Sent on each press and drag move even if the value stays the same, and after any
    // valueChanged.
    emit sliderMoved(m_value);
}

void RibbonSliderPane::mouseMoveEvent(QMouseEvent* e)
{
    if (!m_dragging)
        return;
    userSetValue(valueAt(e->pos().x()));
    emit sliderMoved(m_value);
}

void RibbonSliderPane::mouseReleaseEvent(QMouseEvent*)
{
    if (!m_dragging)
        return;
    m_dragging = false;
    update();
    emit sliderReleased();
}

// Moves one step per event, whatever the size of the turn. The event is accepted even without
// vertical movement, so a parent does not scroll as well.
void RibbonSliderPane::wheelEvent(QWheelEvent* e)
{
    const int d = e->angleDelta().y();
    if (d != 0)
        userSetValue(m_value + (d > 0 ? m_step : -m_step));
    e->accept();
}

void RibbonSliderPane::keyPressEvent(QKeyEvent* e)
{
    switch (e->key()) {
    case Qt::Key_Left:
    case Qt::Key_Down:
        userSetValue(m_value - m_step);
        break;
    case Qt::Key_Right:
    case Qt::Key_Up:
        userSetValue(m_value + m_step);
        break;
    case Qt::Key_Home:
        userSetValue(m_min);
        break;
    case Qt::Key_End:
        userSetValue(m_max);
        break;
    default:
        QWidget::keyPressEvent(e);
        // Returns before accept, so that keys the slider does not use can go on to the parent.
        return;
    }
    e->accept();
}

void RibbonSliderPane::changeEvent(QEvent* e)
{
    // Needs no guard: applySkin sets sheets on the two buttons, not on the pane itself.
    if (e->type() == QEvent::StyleChange)
        applySkin();
    QWidget::changeEvent(e);
}

void RibbonSliderPane::applySkin()
{
    const RibbonColors& c = OfficeStyle::colors();
    m_minus->setIcon(QIcon(DrawHelpers::kitPixmap(QStringLiteral("minus"), c.statusText, px(14))));
    m_plus->setIcon(QIcon(DrawHelpers::kitPixmap(QStringLiteral("plus"), c.statusText, px(14))));
    m_minus->setStyleSheet(toolButtonSheet());
    m_plus->setStyleSheet(toolButtonSheet());
}

} // namespace Qtitan
