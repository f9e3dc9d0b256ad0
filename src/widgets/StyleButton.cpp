/*
 * Paints a tool button whose content is laid out by a numeric button type: text, picture, colour
 * swatch, colour bar or colour circle. The setters store state and request a repaint; paintEvent()
 * lets the style draw the plain button, reloads the picture if the skin changed, then draws the
 * content over it. Setting a colour or paint can change the type as well. A left press also
 * records in two global variables which button was used last.
 */
#include "StyleButton.h"

#include "JXVersion.h"
#include "JXView.h"
#include "UnitUtil.h"
#include "WidgetSkin.h"
#include "Widgets3Skin.h"
#include "SkinIcon.h"

#include <QApplication>
#include <QHash>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QStyleOptionToolButton>
#include <QStylePainter>

// Both hold -1 until a button with a known code is pressed. A press on a button without a code
// leaves the earlier values in place.
int lastStyleButtonItemSource = -1;
int lastStyleButtonMenuSource = -1;

namespace {

// Never below 1, so the result can be used as a divisor and as a pixmap ratio.
double pixelRatio()
{
    return UnitUtil::s_pixelRatio > 1 ? UnitUtil::s_pixelRatio : 1.0;
}
} // namespace

StyleButton::StyleButton(QWidget* parent)
    : QToolButton(parent)
{
    m_boldFont = JXVersion::menuFont();
    // On the QFont weight scale of Qt 5, 75 is bold and 50 is normal.
    m_boldFont.setWeight(75);
    m_normalFont = JXVersion::menuFont();
    m_normalFont.setWeight(50);
    if (UnitUtil::s_pixelRatio > 1) {
        m_boldFont.setPointSize(12);
        m_normalFont.setPointSize(12);
    }
    setPopupMode(QToolButton::InstantPopup);
    setText(QString());
}

// Looks the text up exactly, including case, so a translated or reworded whatsThis text gives -1.
// The table is built once, at the first call.
int StyleButton::pressCode(const QString& whatsThis)
{
    static const QHash<QString, int> codes{
        {QStringLiteral("Topic Format Layout"), 1},
        {QStringLiteral("Page Format Numbering"), 3},
        {QStringLiteral("Page Format Theme"), 5},
        {QStringLiteral("Topic Format Theme"), 6},
        {QStringLiteral("Page Format Custom Theme"), 8},
        {QStringLiteral("Page Format Font Theme"), 10},
        {QStringLiteral("Page Format Color Theme"), 12},
        {QStringLiteral("Page Format Page Color"), 14},
        {QStringLiteral("Page Format Page Image"), 16},
        {QStringLiteral("Page Format Remove Background"), 18},
        {QStringLiteral("Page Format Watermark"), 20},
        {QStringLiteral("Topic Format Connector Style"), 21},
        {QStringLiteral("Topic Format Branch Connector Style"), 22},
        {QStringLiteral("Topic Format Topic Fill"), 23},
        {QStringLiteral("Topic Format Image Fill"), 24},
        {QStringLiteral("Topic Format Topic Line"), 25},
        {QStringLiteral("Topic Format Image Line"), 26},
        {QStringLiteral("Topic Format Topic Shapes"), 28},
    };
    return codes.value(whatsThis, -1);
}

void StyleButton::setButtonType(int type)
{
    // The text-only style keeps the base control from drawing an icon; the picture is drawn by
    // paintEvent().
    setToolButtonStyle(Qt::ToolButtonTextOnly);
    m_buttonType = type;
    update();
}

// The types that show a colour as a bar or circle. setColor() leaves their layout alone, whereas
// other types are turned into swatch type 3.
bool StyleButton::isColorType() const
{
    switch (m_buttonType) {
    case 10: case 11: case 12: case 14: case 15:
        return true;
    default:
        return false;
    }
}

void StyleButton::setPixmap(const QPixmap& picture, bool halve)
{
    m_picture = picture;
    const double s = UnitUtil::dpiScale96();
    // Scales to half the picture's size times the dpi factor: 64 x 64 at 1.5 becomes 48 x 48. At
    // 2.0 the sum would give the same size back, and at 1.0 the picture is kept as it came. With
    // halve false it is never scaled.
    if (halve && s != 1.0 && s != 2.0 && !picture.isNull()) {
        const QSize target(int(picture.width() / 2.0 * s), int(picture.height() / 2.0 * s));
        m_picture = picture.scaled(target, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    }
    update();
}

void StyleButton::setColor(const QBrush& brush, bool noColor)
{
    // A plain colour replaces an earlier paint, otherwise type 3 would go on drawing that paint.
    m_hasPaint = false;
    QColor c = brush.color();
    // The brush's own alpha is dropped: the colour is stored either opaque or, for "no colour",
    // with alpha 0, which type 11 reads as "draw no bar" in its popup modes.
    c.setAlpha(noColor ? 0 : 255);
    m_colorBrush = QBrush(c);
    if (!isColorType()) {
        m_buttonType = 3;
        setToolButtonStyle(Qt::ToolButtonTextOnly);
    }
    update();
}

void StyleButton::setPaint(const JXPaint& paint)
{
    m_hasPaint = true;
    m_paint.assign(paint);
    if (paint.type() == 4 && !isColorType()) {
        const double s = UnitUtil::dpiScale96();
        const int w = width();
        const int h = height();
        // The preview is made smaller than the button. For 50 x 30 at scale 1 the width is 50 - 11
        // - 5 = 34 and the height 30 - 12 - 1 = 17. A button too small for this gets no preview.
        const int pw = w - int(11 * s) - qRound(0.1 * w);
        const int ph = h - qRound(0.4 * h) - 1;
        if (pw > 0 && ph > 0) {
            const double r = pixelRatio();
            QPixmap preview(int(pw * r), int(ph * r));
            // Ratio first, so that the fill covers the whole preview.
            preview.setDevicePixelRatio(r);
            preview.fill(Qt::white);
            QPainter p(&preview);
            p.setPen(Qt::NoPen);
            const QRectF bounds(0, 0, pw, ph);
            QPainterPath path;
            path.addRect(bounds);
            m_paint.fillPath(p, path, bounds);
            // The painter has to finish before the pixmap it draws on is copied or scaled.
            p.end();
            setPixmap(preview, true);
        }
    }
    // Types 10 to 12 show a single bar, so they take the paint's first colour. Other types, 14 and
    // 15 included, become swatch type 3, which can show a whole paint.
    if (m_buttonType == 10 || m_buttonType == 11 || m_buttonType == 12) {
        m_colorBrush = QBrush(m_paint.getColorAt(0).qColor());
    } else {
        m_buttonType = 3;
        setToolButtonStyle(Qt::ToolButtonTextOnly);
    }
    update();
}

void StyleButton::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        // The codes are stored before the signal and before the base handler, which opens an
        // instant popup from within the press, so slots and menu code already see the new values.
        const int code = pressCode(whatsThis());
        if (code >= 0) {
            lastStyleButtonItemSource = code;
            lastStyleButtonMenuSource = code;
        }
        emit mousePress();
    } else if (menu() && popupMode() == QToolButton::InstantPopup) {
        // QToolButton opens its drop-down for the left button only.
        showMenu();
        return;
    }
    QToolButton::mousePressEvent(event);
}

// The repaint makes the hover look follow the pointer; leaveEvent() does the same for its removal.
void StyleButton::enterEvent(QEvent* event)
{
    emit enterButton();
    update();
    QToolButton::enterEvent(event);
}

void StyleButton::leaveEvent(QEvent* event)
{
    emit leaveBtn();
    update();
    QToolButton::leaveEvent(event);
}

// Runs within each paint. m_skinCode remembers the skin of the last check, 10 for dark and 8 for
// light, so a change of skin is noticed here without a separate notification.
void StyleButton::reloadSkinPicture()
{
    const int code = w3skin::isDark() ? 10 : 8;
    if (m_skinCode != code) {
        m_skinCode = code;
        m_reloadPicture = true;
    }
    // Type 3 draws no picture. It returns before the flag is cleared, so the reload is still due
    // if the button later gets a picture type.
    if (!(m_reloadPicture || UnitUtil::s_pixelRatio > 1) || m_buttonType == 3)
        return;
    // Cleared before loading: at ratio 1 a missing path or unreadable picture is not tried again
    // until the flag is next set, and the old picture stays.
    m_reloadPicture = false;
    const QString name = SkinIcon::path(this);
    const bool large = UnitUtil::isSmallImg() && UnitUtil::s_pixelRatio <= 1;
    const QString path = WidgetSkin::skinPicturePath(name, large, w3skin::isDark());
    if (path.isEmpty())
        return;
    QPixmap picture(path);
    if (picture.isNull())
        return;
    if (UnitUtil::s_pixelRatio > 1)
        picture.setDevicePixelRatio(UnitUtil::s_pixelRatio);
    setPixmap(picture, true);
}

void StyleButton::paintColorCircle(QPainter& painter, const QRectF& square, bool small)
{
    const QColor color = m_colorBrush.color();
    // The transparent colour cannot be shown as a filled circle, so a picture scaled to the square
    // stands for it.
    if (color == QColor(Qt::transparent)) {
        const QString path = UnitUtil::isSmallImg()
            ? QStringLiteral(":/shortbar/image32/shortbar/transparent.png")
            : QStringLiteral(":/shortbar/image/shortbar/transparent.png");
        const QPixmap picture = QPixmap(path).scaled(square.size().toSize(), Qt::KeepAspectRatio,
                                                    Qt::SmoothTransformation);
        if (!picture.isNull())
            painter.drawPixmap(square.topLeft(), picture);
        return;
    }
    const bool dark = w3skin::isDark();
    const QColor background = dark ? QColor(31, 31, 33) : QColor(255, 255, 255);
    // Saved and restored so that the pen, brush and antialiasing set here do not reach later
    // drawing.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen;
    // A colour close to the background gets a faint contrasting outline, or the circle would
    // vanish. Otherwise a large circle gets a faint outline in the skin's own tone, and a small
    // one a 2 pixel ring in the background colour, which sets it off from the picture beneath it.
    if (JXView::colorAboutEqualTo(color, background)) {
        pen = QPen(dark ? QColor(255, 255, 255, 25) : QColor(0, 0, 0, 25), 1);
    } else if (!small) {
        pen = QPen(dark ? QColor(0, 0, 0, 25) : QColor(255, 255, 255, 25), 1);
    } else {
        pen = QPen(QBrush(background), 2, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
    }
    painter.setPen(pen);
    painter.setBrush(m_colorBrush);
    painter.drawEllipse(square);
    painter.restore();
}

void StyleButton::paintEvent(QPaintEvent*)
{
    {
        // This painter lives in its own block because it must end before the second QPainter opens
        // on the same widget.
        QStylePainter sp(this);
        QStyleOptionToolButton opt;
        initStyleOption(&opt);
        // a hover left over (a menu took the mouse) is dropped; the pointer is
        // asked only then, as each question is a round trip to the X server
        if ((opt.state & QStyle::State_MouseOver) && !rect().contains(mapFromGlobal(QCursor::pos())))
            opt.state &= ~QStyle::State_MouseOver;
        sp.drawComplexControl(QStyle::CC_ToolButton, opt);
    }

    // Comes before m_picture is copied below, so a new skin's picture is used in this same paint.
    reloadSkinPicture();

    const double s = UnitUtil::dpiScale96();
    const double d = UnitUtil::dpiScale();
    const double r = pixelRatio();
    const int w = width();
    const int h = height();
    const bool dark = w3skin::isDark();
    const QToolButton::ToolButtonPopupMode mode = popupMode();
    const bool popupModes = mode == QToolButton::InstantPopup || mode == QToolButton::MenuButtonPopup;

    // Works on a copy, so the greyed picture of a disabled button never replaces the stored one.
    // The ratio is set again because the style hands back a new pixmap.
    QPixmap pm = m_picture;
    if (!pm.isNull()) {
        pm.setDevicePixelRatio(r);
        if (!isEnabled()) {
            QStyleOption opt;
            opt.initFrom(this);
            pm = style()->generatedIconPixmap(QIcon::Disabled, pm, &opt);
            pm.setDevicePixelRatio(r);
        }
    }
    // Sizes in logical pixels, which the layout below uses: a 64 pixel wide picture at ratio 2
    // counts as 32. Without a picture both are 0.
    const int pw = pm.isNull() ? 0 : qRound(pm.width() / r);
    const int ph = pm.isNull() ? 0 : qRound(pm.height() / r);
    const QBrush barBrush = isEnabled() ? m_colorBrush : QBrush(QColor(220, 220, 220));

    QPainter painter(this);
    // The label colour serves the types that set no pen of their own, such as 1, 7, 8 and 9.
    painter.setPen(m_labelColor);
    auto drawPicture = [&](double x, double y) {
        if (!pm.isNull())
            painter.drawPixmap(int(x), int(y), pm);
    };
    const QFontMetrics menuMetrics(JXVersion::menuFont());

    switch (m_buttonType) {
    case 0:
        painter.setFont(m_normalFont);
        painter.setPen(QColor(80, 80, 80));
        painter.drawText(rect(), Qt::AlignCenter, m_text);
        break;
    case 1:
        // Both rectangles have the full button height and are merely shifted down, so the lines
        // are centred at different heights. With h = 60 and s = 1 the centres lie at 36 and 49.
        painter.drawText(QRectF(0, 0.1 * h, w, h), Qt::AlignCenter, m_line1);
        painter.drawText(QRectF(0, 0.25 * h + int(4 * s), w, h), Qt::AlignCenter, m_line2);
        break;
    case 2:
        if (!pm.isNull()) {
            // The share of the free width left of the picture: 0.5 centres it, the smaller shares
            // leave more room on the right for the drop-down arrow. With w = 40 and pw = 20 an
            // instant popup puts it at x = 6 instead of 10.
            const double f = mode == QToolButton::InstantPopup ? 0.3
                : mode == QToolButton::MenuButtonPopup ? 0.29 : 0.5;
            drawPicture((w - pw) * f, (h - ph) * 0.5);
        }
        break;
    case 3: {
        // With a drop-down the swatch is narrower by 5 scaled pixels. For w = 50 and s = 1 it
        // covers 33 pixels and leaves 11 at the right, against 38 and 6 without one.
        const QRectF area = popupModes
            ? QRectF(int(6 * s), int(5 * s), w - int(17 * s), h - int(10 * s))
            : QRectF(int(6 * s), int(5 * s), w - int(12 * s), h - int(10 * s));
        if (popupModes && m_hasPaint) {
            QPainterPath path;
            path.addRect(area);
            m_paint.fillPath(painter, path, area);
        } else {
            painter.fillRect(area, m_colorBrush);
        }
        break;
    }
    case 4:
        drawPicture(0.16 * h, (h - ph) * 0.5);
        if (!m_text.isEmpty()) {
            painter.setFont(m_normalFont);
            painter.setPen(QColor(60, 60, 60));
            // The text starts a tenth of the height plus one scaled pixel after the picture. With
            // h = 40, pw = 20 and s = 1 the picture is at x = 6 and the text at 31.4.
            painter.drawText(QRectF(0.26 * h + pw + int(s), 0, w - pw - 0.26 * h, h),
                             Qt::AlignVCenter | Qt::AlignLeft, m_text);
        }
        break;
    case 5: {
        const int m = int(10 * d);
        const QFontMetrics fm(m_normalFont);
        const int pixelWidth = pm.isNull() ? 0 : pm.width();
        const int pixelHeight = pm.isNull() ? 0 : pm.height();
        int rowWidth = pixelWidth + m;
        if (!m_text.isEmpty())
            rowWidth += fm.horizontalAdvance(m_text);
        // Centres picture, gap and text as one row. With w = 120, a 24 pixel picture, m = 10 and a
        // 50 pixel text, the row is 84 wide, starts at 18, and the text begins at 52. A row wider
        // than the button gives a negative start, which qAbs() turns into a left margin.
        const int start = (w - rowWidth) / 2;
        if (!m_text.isEmpty()) {
            painter.setFont(m_normalFont);
            painter.setPen(dark ? QColor(255, 255, 255) : QColor(60, 60, 60));
            // This form of drawText() takes the baseline as y, hence the added ascent.
            painter.drawText(pixelWidth + qAbs(start) + m, (h - fm.ascent() - fm.descent()) / 2 + fm.ascent(), m_text);
        }
        drawPicture(qAbs(start), (h - pixelHeight) * 0.5);
        break;
    }
    case 6: {
        const int iconHeight = iconSize().height();
        // Centres by the picture's own height when that lies between the icon height and the
        // button height, and by the icon height otherwise.
        if (iconHeight < ph && ph < h)
            drawPicture(0.16 * h, (h - ph) * 0.5);
        else
            drawPicture(0.16 * h, (h - iconHeight) * 0.5);
        // Title and subtitle are drawn as a pair, in the upper and lower half; if either is empty,
        // neither appears.
        if (!m_title.isEmpty() && !m_subtitle.isEmpty()) {
            const double x = 0.26 * h + pw + int(s);
            const double textWidth = w - pw - 0.26 * h;
            painter.setFont(m_boldFont);
            painter.setPen(QColor(60, 60, 60));
            const QString title = QFontMetrics(m_boldFont).elidedText(m_title, Qt::ElideRight, w - h - 36);
            painter.drawText(QRectF(x, 0.1 * h - int(2 * s), textWidth, 0.5 * h), Qt::AlignVCenter | Qt::AlignLeft, title);
            painter.setFont(m_normalFont);
            painter.setPen(QColor(120, 120, 120));
            const QString subtitle = QFontMetrics(m_normalFont).elidedText(m_subtitle, Qt::ElideRight,
                                                                           int(w - pw - 0.26 * h - 36));
            painter.drawText(QRectF(x, 0.5 * h, textWidth, 0.5 * h), Qt::AlignVCenter | Qt::AlignLeft, subtitle);
        }
        break;
    }
    case 7:
        drawPicture((w - pw) * 0.5, int(6 * s));
        if (!m_line1.isEmpty() || !m_line2.isEmpty()) {
            painter.drawText(QRectF(0, 0.12 * h, w, h), Qt::AlignCenter,
                             menuMetrics.elidedText(m_line1, Qt::ElideRight, w - 10));
            painter.drawText(QRectF(0, 0.28 * h + int(3 * s), w, h), Qt::AlignCenter,
                             menuMetrics.elidedText(m_line2, Qt::ElideRight, w - 10));
        }
        break;
    case 8:
        drawPicture((w - pw) * 0.5, 0.14 * h);
        if (!m_caption.isEmpty()) {
            // A full-height rectangle shifted down by a quarter puts the caption's centre at three
            // quarters of the height.
            painter.drawText(QRectF(0, 0.25 * h, w, h), Qt::AlignCenter,
                             menuMetrics.elidedText(m_caption, Qt::ElideRight, w - 10));
        }
        break;
    case 9:
        drawPicture((w - pw) * 0.5, 0.14 * h);
        if (!m_caption.isEmpty()) {
            // Bottom-aligned within the button, so that the caption stays visible.
            painter.drawText(QRectF(0, 0.2 * h, w, 0.8 * h), Qt::AlignBottom | Qt::AlignLeft,
                             menuMetrics.elidedText(m_caption, Qt::ElideRight, w - 10));
        }
        break;
    case 10:
        drawPicture((w - pw) * 0.3, (h - ph) * 0.09);
        painter.fillRect(QRectF((w - pw) * 0.31, 0.75 * h, 0.5 * w, 0.13 * h), barBrush);
        break;
    // Without a picture the colour bar is left out too; type 12 does the same.
    case 11:
        if (pm.isNull())
            break;
        if (popupModes) {
            double fy = 0.42;
            double by = 0.72;
            // In a low button a picture of normal width moves up and the bar down, so that they
            // stay apart. With h = 24, ph = 16 and s = 1 the picture goes to y = 3 and the bar
            // starts at 18.24 instead of 17.28.
            if (pw >= 14 && h <= 25 * s) {
                fy = 0.38;
                by = 0.76;
            }
            drawPicture((pw < 15 ? 5 : 4) * s, (h - ph) * fy);
            if (m_colorBrush.color().alpha() != 0)
                painter.fillRect(QRectF((pw < 15 ? 4 : 5) * s, h * by, int(14 * s), int(3 * s)), barBrush);
        } else {
            const double b = w - int(7 * s);
            drawPicture((b - pw) * 0.5, (h - ph) * 0.32);
            painter.fillRect(QRectF(b * 0.2, 0.68 * h, b * 0.6, int(3 * s)), barBrush);
        }
        break;
    case 12:
        if (pm.isNull())
            break;
        if (popupModes) {
            drawPicture((w - pw) * 0.3, (h - ph) * 0.5);
            const double b = w - int(9 * s);
            painter.fillRect(QRectF(b * 0.18, 0.68 * h, b * 0.66, int(3 * s)), barBrush);
        } else {
            drawPicture((w - pw) * 0.5, (h - ph) * 0.5);
            const double b = w - int(7 * s);
            painter.fillRect(QRectF(b * 0.2, 0.68 * h, b * 0.6, int(3 * s)), barBrush);
        }
        break;
    case 14:
        // The height is taken from the width as well, to keep the circle round. For w = 36 it is
        // 20 wide with 8 pixels free on both sides.
        paintColorCircle(painter, QRectF(2 * w / 9, 2 * h / 9, 5 * w / 9, 5 * w / 9), false);
        break;
    case 15: {
        const QRect box = rect();
        drawPicture((w - pw) * 0.5, (h - ph) * 0.5);
        // A small badge near the lower right corner, drawn after the picture so that it lies on
        // top. For w = 36 its diameter is 12 and its left edge at 35 - 4 - 12 = 19.
        paintColorCircle(painter, QRectF(box.right() - w / 9 - w / 3, box.bottom() - h / 9 - w / 3, w / 3, w / 3), true);
        break;
    }
    // A type without a layout here, such as 13, shows just what the style drew.
    default:
        break;
    }
}
