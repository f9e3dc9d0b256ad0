#include "RibbonButton.h"

#include "OfficeStyle.h"
#include "RibbonBackstageView.h"
#include "RibbonToolTip.h"
#include "RibbonScale.h"

#include <QAction>
#include <QActionEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QStyleOptionToolButton>
#include <QStylePainter>

namespace Qtitan {

namespace {

QString plainText(const QString& t)
{
    QString s = t;
    s.replace(QLatin1String("&&"), QLatin1String("\x01"));
    s.remove(QLatin1Char('&'));
    s.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    return s;
}
} // namespace

RibbonButton::RibbonButton(QWidget* parent)
    : QToolButton(parent)
{
    setAutoRaise(true);
    setFocusPolicy(Qt::TabFocus);
    setAttribute(Qt::WA_Hover);
    setMouseTracking(true);
}

int RibbonButton::largeHeight(const QFont& font)
{
    const QFontMetrics fm(font);
    return qMax(px(66), px(3) + px(32) + px(4) + 2 * fm.height() + px(3));
}

int RibbonButton::smallHeight(const QFont& font)
{
    return qMax(px(22), QFontMetrics(font).height() + px(6));
}

void RibbonButton::setIconPath(const QString& image32Path)
{
    m_iconPath = image32Path;
    reloadIcon();
    updateGeometry();
    update();
}

void RibbonButton::reloadIcon()
{
    m_skinIcon = QIcon();
    if (m_iconPath.isEmpty())
        return;
    const bool dark = OfficeStyle::s_isOffice2013Dark;
    QString path = m_iconPath;
    if (!BaseEventArgs::isSmallImg())
        path.replace(QLatin1String("image32"), dark ? QLatin1String("wimage") : QLatin1String("image"));
    else if (dark)
        path.replace(QLatin1String("image32"), QLatin1String("wimage32"));
    QPixmap pm(path);
    if (pm.isNull() && path.contains(QLatin1String("wimage"))) {
        path.replace(QLatin1String("wimage"), QLatin1String("image"));
        pm.load(path);
    }
    if (pm.isNull())
        pm.load(m_iconPath);
    if (!pm.isNull())
        m_skinIcon = QIcon(pm);
}

QIcon RibbonButton::currentIcon() const
{
    return m_skinIcon.isNull() ? icon() : m_skinIcon;
}

bool RibbonButton::hasMenuArrow() const
{
    if (m_popupArrow)
        return true;
    if (popupMode() == QToolButton::DelayedPopup)
        return false;
    return menu() || (defaultAction() && defaultAction()->menu());
}

bool RibbonButton::isSplit() const
{
    return !m_popupArrow && hasMenuArrow() && popupMode() == QToolButton::MenuButtonPopup;
}

QRect RibbonButton::menuArea() const
{
    if (!isSplit())
        return QRect();
    if (isLarge()) {
        const int top = px(3) + px(32) + px(2);
        return QRect(0, top, width(), height() - top);
    }
    const int w = px(13);
    return QRect(width() - w, 0, w, height());
}

QSize RibbonButton::sizeHint() const
{
    return sizeHintForStyle(toolButtonStyle());
}

QSize RibbonButton::sizeHintForStyle(Qt::ToolButtonStyle style) const
{
    ensurePolished();
    const QString txt = plainText(text());
    const bool menuArrow = hasMenuArrow();
    const bool hasIcon = !currentIcon().isNull();
    SizeHintCache& c = m_hint;
    if (c.style == int(style) && c.unit == px(100) && c.arrow == menuArrow && c.icon == hasIcon && c.text == txt
        && c.font == font())
        return c.size;
    c.style = int(style);
    c.unit = px(100);
    c.arrow = menuArrow;
    c.icon = hasIcon;
    c.text = txt;
    c.font = font();
    c.size = measuredSizeHint(style, txt, menuArrow, hasIcon);
    return c.size;
}

QSize RibbonButton::measuredSizeHint(Qt::ToolButtonStyle style, const QString& txt, bool menuArrow, bool hasIcon) const
{
    const QFontMetrics fm(font());
    const int arrow = menuArrow ? px(12) : 0;
    switch (style) {
    case Qt::ToolButtonTextUnderIcon: {
        QString a, b;
        CommonStyle::splitString(txt, a, b);
        const int w = qMax(px(32), qMax(fm.horizontalAdvance(a), fm.horizontalAdvance(b) + arrow)) + px(10);
        return QSize(qMax(w, px(42)), largeHeight(font()));
    }
    case Qt::ToolButtonIconOnly:
        return QSize(px(26) + (hasMenuArrow() ? px(10) : 0), px(24));
    case Qt::ToolButtonTextOnly:
        return QSize(fm.horizontalAdvance(txt) + px(16) + arrow, px(24));
    default: {
        int w = px(6) + (hasIcon ? px(16) + px(5) : 0) + fm.horizontalAdvance(txt) + px(6) + arrow;
        return QSize(w, smallHeight(font()));
    }
    }
}

QSize RibbonButton::minimumSizeHint() const { return sizeHint(); }

bool RibbonButton::event(QEvent* e)
{
    if (e->type() == QEvent::ToolTip) {
        QString title = plainText(text());
        QString tip = toolTip();
        if (defaultAction()) {
            const QString sc = defaultAction()->shortcut().toString(QKeySequence::NativeText);
            if (!sc.isEmpty() && !title.isEmpty())
                title += QStringLiteral(" (%1)").arg(sc);
        }
        if (tip == plainText(text()))
            tip.clear();
        if (title.isEmpty()) {
            title = tip;
            tip.clear();
        }
        if (!title.isEmpty() || !tip.isEmpty())
            RibbonToolTip::showToolTip(mapToGlobal(QPoint(0, height() + px(3))), title, tip, QIcon(), this);
        return true;
    }
    return QToolButton::event(e);
}

void RibbonButton::enterEvent(QEvent* e)
{
    QToolButton::enterEvent(e);
    emit enterBtn();
}

void RibbonButton::leaveEvent(QEvent* e)
{
    QToolButton::leaveEvent(e);
    m_hoverMenu = false;
    RibbonToolTip::hideToolTip();
    emit leaveBtn();
}

void RibbonButton::mousePressEvent(QMouseEvent* e)
{
    RibbonToolTip::hideToolTip();
    if (e->button() == Qt::LeftButton && isSplit() && menuArea().contains(e->pos())) {
        showMenu();
        update();
        return;
    }
    if (e->button() == Qt::LeftButton && isSplit()) {
        // The command part of a split button acts as a plain button.
        QAbstractButton::mousePressEvent(e);
        return;
    }
    QToolButton::mousePressEvent(e);
}

void RibbonButton::mouseMoveEvent(QMouseEvent* e)
{
    const bool over = isSplit() && menuArea().contains(e->pos());
    if (over != m_hoverMenu) {
        m_hoverMenu = over;
        update();
    }
    QToolButton::mouseMoveEvent(e);
}

void RibbonButton::changeEvent(QEvent* e)
{
    if (e->type() == QEvent::StyleChange) {
        reloadIcon();
        updateGeometry();
        update();
    }
    QToolButton::changeEvent(e);
}

void RibbonButton::actionEvent(QActionEvent* e)
{
    QToolButton::actionEvent(e);
    if (e->type() == QEvent::ActionChanged) {
        updateGeometry();
        update();
    }
}

void RibbonButton::paintEvent(QPaintEvent*)
{
    if (!styleSheet().isEmpty()) {
        // The program's own look for this button, with the skin's picture:
        // the plain tool button would draw the action's, of the skin it was made in.
        QStylePainter p(this);
        QStyleOptionToolButton opt;
        initStyleOption(&opt);
        if (!m_skinIcon.isNull())
            opt.icon = m_skinIcon;
        p.drawComplexControl(QStyle::CC_ToolButton, opt);
        return;
    }
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    paintBackground(p);
    paintContent(p);
}

void RibbonButton::paintBackground(QPainter& p)
{
    const RibbonColors& c = OfficeStyle::colors();
    QStyleOptionToolButton opt;
    initStyleOption(&opt);
    const bool hover = underMouse() && isEnabled();
    const bool sunken = isDown() || (opt.state & QStyle::State_Sunken);
    const bool menuDown = (opt.activeSubControls & QStyle::SC_ToolButtonMenu) && (opt.state & QStyle::State_Sunken);
    const qreal radius = 3 * OfficeStyle::dpiScale();
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    auto fill = [&](const QRectF& rr, const QColor& col) {
        QPainterPath path;
        path.addRoundedRect(rr, radius, radius);
        p.fillPath(path, col);
    };
    if (isChecked()) {
        fill(r, hover ? c.buttonChecked.darker(106) : c.buttonChecked);
        p.setPen(QPen(c.accent.lighter(c.dark ? 90 : 150), 1));
        p.drawRoundedRect(r, radius, radius);
    }
    if (!hover && !sunken && !menuDown)
        return;
    if (isSplit()) {
        const QRect m = menuArea();
        const QRect cmd = isLarge() ? QRect(0, 0, width(), m.top()) : QRect(0, 0, m.left(), height());
        fill(r, c.buttonHover);
        if (sunken && !menuDown)
            fill(QRectF(cmd).adjusted(0.5, 0.5, -0.5, 0), c.buttonPressed);
        else if (menuDown)
            fill(QRectF(m).adjusted(0.5, 0, -0.5, -0.5), c.buttonPressed);
        else if (m_hoverMenu)
            fill(QRectF(m).adjusted(0.5, 0, -0.5, -0.5), c.buttonPressed.lighter(c.dark ? 90 : 104));
        else
            fill(QRectF(cmd).adjusted(0.5, 0.5, -0.5, 0), c.buttonPressed.lighter(c.dark ? 90 : 104));
        p.setPen(QPen(c.buttonHoverBorder, 1));
        if (isLarge())
            p.drawLine(QPointF(2, m.top() + 0.5), QPointF(width() - 2, m.top() + 0.5));
        else
            p.drawLine(QPointF(m.left() + 0.5, 2), QPointF(m.left() + 0.5, height() - 2));
        return;
    }
    fill(r, sunken ? c.buttonPressed : c.buttonHover);
}

void RibbonButton::paintContent(QPainter& p)
{
    const RibbonColors& c = OfficeStyle::colors();
    const QColor fg = isEnabled() ? c.text : c.textDisabled;
    const QIcon ic = currentIcon();
    const QIcon::State state = isChecked() ? QIcon::On : QIcon::Off;
    // A disabled icon is the normal one faded into the ground: the style's
    // grey version keeps a light icon of the dark skin as bright as before.
    auto paintIcon = [&](const QRect& r) {
        if (isEnabled()) {
            ic.paint(&p, r, Qt::AlignCenter, underMouse() ? QIcon::Active : QIcon::Normal, state);
            return;
        }
        p.save();
        p.setOpacity(0.35);
        ic.paint(&p, r, Qt::AlignCenter, QIcon::Normal, state);
        p.restore();
    };
    const QString txt = plainText(text());
    const bool arrow = hasMenuArrow();
    p.setPen(fg);
    p.setFont(font());
    const QFontMetrics fm(font());
    const int w = width();
    const int h = height();

    switch (toolButtonStyle()) {
    case Qt::ToolButtonTextUnderIcon: {
        const int is = px(32);
        const QRect ir((w - is) / 2, px(3), is, is);
        paintIcon(ir);
        QString a, b;
        CommonStyle::splitString(txt, a, b);
        const int y1 = ir.bottom() + px(4);
        const int lh = fm.height();
        p.drawText(QRect(0, y1, w, lh), Qt::AlignHCenter | Qt::AlignTop, a);
        const int aw = arrow ? px(10) : 0;
        const int bw = fm.horizontalAdvance(b);
        const int x2 = (w - bw - aw) / 2;
        if (!b.isEmpty())
            p.drawText(QRect(x2, y1 + lh, bw, lh), Qt::AlignLeft | Qt::AlignTop, b);
        if (arrow)
            DrawHelpers::drawDownArrow(p, QRect(x2 + bw + (b.isEmpty() ? 0 : px(1)), y1 + lh, aw, lh), fg);
        break;
    }
    case Qt::ToolButtonIconOnly: {
        const int aw = arrow ? px(10) : 0;
        const int is = px(16);
        const QRect ir((w - aw - is) / 2, (h - is) / 2, is, is);
        paintIcon(ir);
        if (arrow)
            DrawHelpers::drawDownArrow(p, QRect(w - aw - px(2), 0, aw, h), fg);
        break;
    }
    case Qt::ToolButtonTextOnly: {
        const int aw = arrow ? px(12) : 0;
        p.drawText(QRect(0, 0, w - aw, h), Qt::AlignCenter, txt);
        if (arrow)
            DrawHelpers::drawDownArrow(p, QRect(w - aw - px(2), 0, aw, h), fg);
        break;
    }
    default: {
        int x = px(6);
        if (!ic.isNull()) {
            const int is = px(16);
            paintIcon(QRect(x, (h - is) / 2, is, is));
            x += is + px(5);
        }
        const int aw = arrow ? px(12) : 0;
        p.drawText(QRect(x, 0, w - x - aw, h), Qt::AlignLeft | Qt::AlignVCenter, txt);
        if (arrow)
            DrawHelpers::drawDownArrow(p, QRect(w - aw - px(1), 0, aw, h), fg);
        break;
    }
    }
}

// ---- system button ------------------------------------------------------

RibbonSystemButton::RibbonSystemButton(QWidget* parent)
    : RibbonButton(parent)
{
    setToolButtonStyle(Qt::ToolButtonTextOnly);
    setFocusPolicy(Qt::TabFocus);
}

QSize RibbonSystemButton::sizeHint() const
{
    const QFontMetrics fm(font());
    int w = fm.horizontalAdvance(text()) + px(30);
    if (toolButtonStyle() != Qt::ToolButtonTextOnly && !icon().isNull())
        w += px(20);
    return QSize(qMax(w, px(56)), px(30));
}

void RibbonSystemButton::setBackstage(RibbonBackstageView* backstage)
{
    if (m_backstage == backstage)
        return;
    if (defaultAction())
        disconnect(defaultAction(), &QAction::triggered, this, nullptr);
    disconnect(this, &QToolButton::clicked, this, nullptr);
    m_backstage = backstage;
    if (!backstage)
        return;
    // Runs after the program's own handlers of the system action.
    if (defaultAction())
        connect(defaultAction(), &QAction::triggered, this, &RibbonSystemButton::openBackstage);
    else
        connect(this, &QToolButton::clicked, this, &RibbonSystemButton::openBackstage);
}

void RibbonSystemButton::openBackstage()
{
    if (!m_backstage)
        return;
    if (m_backstage->isVisible())
        m_backstage->close();
    else
        m_backstage->open();
}

void RibbonSystemButton::paintEvent(QPaintEvent* e)
{
    if (!styleSheet().isEmpty()) {
        QToolButton::paintEvent(e);
        return;
    }
    const RibbonColors& c = OfficeStyle::colors();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QColor back = c.accent;
    if (isDown() || (m_backstage && m_backstage->isVisible()))
        back = c.accent.darker(115);
    else if (underMouse())
        back = c.accentHover;
    p.fillRect(rect(), back);
    p.setPen(c.accentText);
    QFont f = font();
    f.setWeight(QFont::DemiBold);
    p.setFont(f);
    QRect tr = rect();
    if (toolButtonStyle() != Qt::ToolButtonTextOnly && !icon().isNull()) {
        const int is = px(16);
        const QFontMetrics fm(f);
        const int total = is + px(4) + fm.horizontalAdvance(text());
        const int x = (width() - total) / 2;
        icon().paint(&p, QRect(x, (height() - is) / 2, is, is));
        tr = QRect(x + is + px(4), 0, width(), height());
        p.drawText(tr, Qt::AlignLeft | Qt::AlignVCenter, text());
    } else {
        p.drawText(tr, Qt::AlignCenter, text());
    }
    if (hasFocus()) {
        p.setPen(QPen(c.accentText, 1, Qt::DotLine));
        p.drawRect(rect().adjusted(2, 2, -3, -3));
    }
}

} // namespace Qtitan
