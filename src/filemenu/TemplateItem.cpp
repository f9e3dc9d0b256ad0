/*
 * Draws a card-shaped tool button with a picture, a title and, on product cards, a badge, and
 * turns mouse input into signals. The kind given to the constructor decides the picture size, the
 * title height and the branch taken when painting. setTitle() and setPixmap() do the measuring and
 * scaling once and store the result, so paintEvent() just lays it out. The mouse handlers keep the
 * hover flags that paintBadge() reads, and closeArea() is the click target for the close mark that
 * paintBadge() draws.
 */
#include "TemplateItem.h"

#include <QEvent>
#include <QFontMetrics>
#include <QGraphicsDropShadowEffect>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include "JXVersion.h"
#include "OfficeStyle.h"
#include "UnitUtil.h"

// Shared by all cards: tells whether the last product card to get a mouse release was the one
// named tessaplanApp. It is set before the signals go out, so their slots can read it.
bool TemplateItem::s_lastProductWasTessaplan = false;

namespace {

bool s_skinGuard = true;

int sv(double v)
{
    return UnitUtil::dpiValue(int(v));
}

bool dark()
{
    return Qtitan::OfficeStyle::s_isOffice2013Dark;
}

QSize pictureSizeOf(int kind)
{
    // These are limits, not final sizes, as setPixmap() keeps the aspect ratio. Kind 0 is smaller
    // than the 156 x 110 box, which leaves a tinted border of at least 21 units at the sides and
    // 22 above and below.
    switch (kind) {
    case 0: return UnitUtil::dpiSize(114, 66);
    case 1:
    case 2:
    case 3: return UnitUtil::dpiSize(156, 110);
    case 4:
    case 5: return UnitUtil::dpiSize(160, 110);
    default: return UnitUtil::dpiSize(64, 64);
    }
}

// The font the title is painted in.
QFont titleFont()
{
    // setTitle() measures with this font and paintEvent() draws with it; if the two differed, a
    // title that was measured to fit could wrap differently or be cut.
    QFont f(JXVersion::menuFont().family());
    f.setPointSize(UnitUtil::fontSize(9));
    f.setWeight(57);
    return f;
}

} // namespace

TemplateItem::TemplateItem(int kind, QWidget* parent)
    : QToolButton(parent), m_kind(kind)
{
    setAutoRaise(true);
    setCheckable(true);
    setFixedSize(qRound(172 * UnitUtil::dpiScale96()), qRound(156 * UnitUtil::dpiScale96()));
    setFont(JXVersion::menuFont());
    m_boxSize = UnitUtil::dpiSize(156, 110);
    m_pictureSize = pictureSizeOf(kind);
    if (kind == 5)
        m_title = tr("MindMap Gallery");
    m_shadow = new QGraphicsDropShadowEffect(this);
    m_shadow->setOffset(0, sv(8));
    m_shadow->setBlurRadius(sv(45));
    setGraphicsEffect(m_shadow);
    m_shadow->setEnabled(false);
    setAttribute(Qt::WA_MouseTracking);
}

void TemplateItem::setTitle(const QString& text)
{
    // Measured in the painted font: a title wraps onto a second line before
    // the rest is elided (and then shown whole in the tool tip).
    const QFontMetrics fm(titleFont());
    const int width = int(152 * UnitUtil::dpiScale());
    QString shown = text;
    const QRect box(0, 0, width, titleBoxHeight());
    const QRect need = fm.boundingRect(box, Qt::AlignCenter | Qt::TextWordWrap, text);
    // Wrapped text that is too tall or too wide is cut to the width of one line, so a shortened
    // title takes a single line while a title that fits keeps its wraps.
    if (need.height() > box.height() || need.width() > box.width())
        shown = fm.elidedText(text, Qt::ElideRight, width);
    if (shown != text)
        setToolTip(text);
    m_title = shown;
    m_titleTop = int(116 * UnitUtil::dpiScale());
    update();
}

void TemplateItem::setPixmap(const QPixmap& picture)
{
    if (picture.isNull()) {
        m_pixmap = QPixmap();
        update();
        return;
    }
    const double ratio = UnitUtil::s_pixelRatio;
    if (ratio > 1.0) {
        // Scaled to device pixels and then marked with the ratio, so it is drawn sharp at its
        // logical size: a limit of 156 x 110 at ratio 2 gives at most 312 x 220 pixels, shown as
        // 156 x 110.
        const QSize target(qRound(m_pictureSize.width() * ratio), qRound(m_pictureSize.height() * ratio));
        m_pixmap = picture.scaled(target, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        m_pixmap.setDevicePixelRatio(ratio);
    } else {
        m_pixmap = picture.scaled(m_pictureSize, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    }
    update();
}

void TemplateItem::setPixmapFromFile(const QString& path)
{
    setPixmap(QPixmap(path));
}

int TemplateItem::titleBoxHeight() const
{
    if (m_kind >= 0 && m_kind <= 3)
        return sv(41);
    if (m_kind == 4 || m_kind == 5)
        return sv(44);
    return sv(40);
}

QRect TemplateItem::closeArea() const
{
    const double s = UnitUtil::dpiScale();
    const int pw = UnitUtil::pixValue(m_pixmap.width());
    // With a card 172 wide, a picture 156 wide and scale 1, the left edge is 8 + 156 - 16 = 148.
    // paintBadge() works out the mark's place on its own, so the two have to change together.
    return QRect(int((width() - pw) * 0.5) + pw - int(16 * s), int(10 * s), int(16 * s), int(16 * s));
}

bool TemplateItem::event(QEvent* e)
{
    if (e->type() == QEvent::Show
        || (e->type() == QEvent::StyleChange && Qtitan::OfficeStyle::s_isThemeSwitch)) {
        refreshSkin();
        return true;
    }
    return QToolButton::event(e);
}

void TemplateItem::refreshSkin()
{
    const bool guard = s_skinGuard;
    s_skinGuard = false;
    const int mark = dark() ? 10 : 8;
    if (m_skinMark != mark) {
        m_shadow->setColor(QColor(0, 0, 0, dark() ? 150 : 20));
        m_skinMark = mark;
    }
    s_skinGuard = guard;
}

void TemplateItem::enterEvent(QEvent* e)
{
    QToolButton::enterEvent(e);
    if (m_shadow && isEnabled() && parentWidget() && parentWidget()->isEnabled())
        m_shadow->setEnabled(true);
    m_hovered = true;
}

void TemplateItem::leaveEvent(QEvent* e)
{
    m_shadow->setEnabled(false);
    QToolButton::leaveEvent(e);
    m_hovered = false;
    m_closeHovered = false;
    update();
}

void TemplateItem::mouseMoveEvent(QMouseEvent* e)
{
    QToolButton::mouseMoveEvent(e);
    if (isProductCard()) {
        m_closeHovered = closeArea().contains(e->pos());
        update();
    }
}

void TemplateItem::mouseReleaseEvent(QMouseEvent* e)
{
    QRect close;
    if (isProductCard()) {
        // Taken before the base class handles the release: that can emit clicked(), and a slot
        // that changes the picture would move the area, which depends on the picture's width.
        close = closeArea();
        s_lastProductWasTessaplan = objectName() == QLatin1String("tessaplanApp");
    }
    const QPoint pos = e->pos();
    QToolButton::mouseReleaseEvent(e);
    if (e->button() == Qt::LeftButton) {
        e->accept();
        emit toGalleryClick();
        // A release on the close mark emits toGalleryClick() first and then hideTheItem(), so
        // receivers of the former get this click too.
        if (isProductCard() && close.contains(pos))
            emit hideTheItem();
    }
}

void TemplateItem::mouseDoubleClickEvent(QMouseEvent* e)
{
    // QWidget's version passes the event to mousePressEvent(), so the button is pressed a second
    // time and the release that follows emits its signals after doubleClicked().
    QWidget::mouseDoubleClickEvent(e);
    if (e->button() == Qt::LeftButton) {
        e->accept();
        emit doubleClicked();
    }
}

void TemplateItem::paintBadge(QPainter& p, int pw)
{
    const QString text = m_kind == 1 ? tr("Recommended") : tr("New");
    QFont f(JXVersion::menuFont().family());
    f.setWeight(57);
    f.setPointSize(UnitUtil::fontSize(7.5));
    p.setFont(f);
    const int tw = QFontMetrics(f).horizontalAdvance(text);
    const int W = width();
    const int x0 = (W - pw) / 2;
    const QRect r(x0, sv(8), tw + sv(12), sv(16));

    // Only the top-left and bottom-right corners are rounded.
    const QRectF box = QRectF(0, 0, r.width(), sv(17)).adjusted(0, 0, 1, 1);
    const double r4 = sv(4), r6 = sv(6);
    QPainterPath path;
    path.moveTo(box.right(), box.bottom() - r6);
    path.lineTo(box.topRight());
    path.lineTo(box.left() + r4, box.top());
    // Angles run counter-clockwise from three o'clock: 90 plus 90 leads from the top edge to the
    // left edge, and 270 plus 90 below leads from the bottom edge back to the starting point.
    path.arcTo(QRectF(box.left(), box.top(), 2 * r4, 2 * r4), 90, 90);
    path.lineTo(box.bottomLeft());
    path.lineTo(box.right() - r6, box.bottom());
    path.arcTo(QRectF(box.right() - 2 * r6, box.bottom() - 2 * r6, 2 * r6, 2 * r6), 270, 90);

    p.save();
    p.translate(r.topLeft());
    QLinearGradient g(QPointF(r.x(), r.y()), QPointF(r.width(), r.height()));
    g.setColorAt(0, QColor(255, 126, 87));
    g.setColorAt(1, QColor(255, 90, 87));
    QPen clear(QColor(255, 255, 255, 0), 1, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
    p.setPen(clear);
    p.setBrush(g);
    p.drawPath(path.simplified());
    p.restore();

    p.setPen(Qt::white);
    p.drawText(r, Qt::AlignCenter, text);

    // A disabled card takes no click, so it offers no close mark either.
    if (m_kind == 1 && isEnabled()) {
        const int x1 = x0 + pw - sv(16);
        if (m_closeHovered) {
            QPainterPath bg;
            bg.addRoundedRect(QRectF(x1, sv(10), sv(16), sv(16)), sv(4), sv(4));
            p.fillPath(bg, dark() ? QColor(101, 101, 102) : QColor(QStringLiteral("#d9d9d9")));
        }
        if (m_hovered) {
            p.setPen(QPen(QColor(dark() ? QStringLiteral("#dadfe4") : QStringLiteral("#777777")), sv(2), Qt::SolidLine,
                          Qt::RoundCap));
            p.drawLine(x1 + sv(3), sv(13), x1 + sv(13), sv(23));
            p.drawLine(x1 + sv(13), sv(13), x1 + sv(3), sv(23));
        }
    }
}

void TemplateItem::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    const int W = width();
    const int pw = UnitUtil::pixValue(m_pixmap.width());
    const int ph = UnitUtil::pixValue(m_pixmap.height());

    QPainterPath bg;
    bg.addRoundRect(QRectF(0, 0, sv(172), sv(156)), 6);
    p.fillPath(bg, dark() ? QColor(52, 52, 55) : QColor(249, 249, 249));

    switch (m_kind) {
    case 0: {
        QPainterPath box;
        box.addRoundedRect(QRectF((W - m_boxSize.width()) * 0.5, sv(8), m_boxSize.width(), m_boxSize.height()), sv(6),
                           sv(6));
        p.fillPath(box, dark() ? QColor(34, 43, 38) : QColor(238, 245, 243));
        p.drawPixmap((W - pw) / 2, (m_boxSize.height() - ph) / 2 + sv(8), m_pixmap);
        break;
    }
    case 1:
    case 2:
    case 3:
        // A disabled card's picture is faded like its title.
        p.setOpacity(isEnabled() ? 1.0 : 0.45);
        p.drawPixmap((W - pw) / 2, (m_boxSize.height() - ph) / 2 + sv(8), m_pixmap);
        // Back to full strength before the badge and the title are painted.
        p.setOpacity(1.0);
        break;
    case 4: {
        QPainterPath panel;
        panel.addRoundedRect(QRectF(0, 0, sv(172), sv(110)), sv(6), sv(6));
        p.fillPath(panel, Qt::white);
        // Covers the panel's lower rounded corners, which begin at 110 - 6 = 104, and carries the
        // white down to 119.
        p.fillRect(QRect(0, sv(104), sv(172), sv(15)), Qt::white);
        p.drawPixmap((W - pw) / 2, (sv(119) - ph) / 2, m_pixmap);
        break;
    }
    case 5: {
        QPainterPath panel;
        panel.addRoundRect(QRectF(0, 0, sv(172), sv(119)), 6);
        p.fillPath(panel, Qt::white);
        p.fillRect(QRect(0, sv(113), sv(172), sv(6)), Qt::white);
        p.setPen(QPen(QColor(66, 66, 66), sv(2)));
        // Three dots of 2 units, 8 apart: on a card 172 wide they start at 76, 84 and 92.
        const int x = int((W - sv(20)) * 0.5);
        for (int i = 0; i < 3; ++i)
            p.drawEllipse(QRect(x + i * sv(8), sv(68), sv(2), sv(2)));
        break;
    }
    default:
        break;
    }
    if (isProductCard())
        paintBadge(p, pw);

    p.save();
    p.translate(0, m_titleTop);
    p.setFont(titleFont());
    if (dark())
        p.setPen(isEnabled() ? QColor(QStringLiteral("#e4e4e4")) : QColor(133, 133, 133));
    else
        p.setPen(isEnabled() ? QColor(QStringLiteral("#3c3c3c")) : QColor(165, 165, 165));
    // On a card 172 wide with scale 1 this gives (172 - 152) / 2 = 10 on both sides, leaving the
    // 152 that setTitle() measured with.
    const int margin = qMax(0, (W - int(152 * UnitUtil::dpiScale())) / 2);
    p.drawText(QRect(margin, 0, W - 2 * margin, titleBoxHeight()), Qt::AlignCenter | Qt::TextWordWrap, m_title);
    p.restore();
}
