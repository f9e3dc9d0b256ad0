/*
 * Paints a drop-down field by hand and lets QToolButton handle the press and the menu. setTextKind
 * picks one of three layouts, and paintEvent draws the frame, then that layout, then the arrow.
 * The enter and leave handlers keep the hover flag that selects the frame colours. The texts,
 * fonts and dot flag are plain public fields, so a caller that changes them has to call update()
 * to show the change, while the setters do so themselves.
 */
#include "DropdownBtn.h"

#include <QMouseEvent>
#include <QPainter>

#include "StyleEnv.h"
#include "ThemeStyle.h"

DropdownBtn::DropdownBtn(QWidget* parent) : QToolButton(parent)
{
    titleFont = StyleEnv::menuFont();
    titleFont.setWeight(50);
    titleFont.setPointSize(StyleEnv::fontSize(9));
    subtitleFont = StyleEnv::menuFont();
    subtitleFont.setWeight(50);
    subtitleFont.setPointSize(StyleEnv::fontSize(8));
    // Scaled once here; the frame and the picture's plate share this corner radius.
    radius = StyleEnv::px(6);
    buildColors();
    setPopupMode(QToolButton::InstantPopup);
}

// Fills the colour set for the current theme and notes in colorsDark which theme that was.
// paintEvent compares the note with StyleEnv::dark(), so a theme switch is picked up at the next
// repaint without a signal.
void DropdownBtn::buildColors()
{
    colorsDark = StyleEnv::dark();
    if (colorsDark) {
        borderColor = QColor(75, 75, 76);
        fillColor = QColor(45, 45, 46);
        hoverBorderColor = QColor(97, 97, 97);
        hoverFillColor = QColor(69, 69, 69);
        textColor = QColor(255, 255, 255);
        secondaryTextColor = QColor(255, 255, 255, 153);
        iconAreaColor = QColor(64, 64, 65);
    } else {
        borderColor = QColor(229, 229, 229);
        fillColor = QColor(255, 255, 255);
        hoverBorderColor = QColor(218, 218, 218);
        hoverFillColor = QColor(242, 242, 242);
        textColor = QColor(34, 34, 34);
        secondaryTextColor = QColor(34, 34, 34, 153);
        iconAreaColor = QColor(232, 232, 232);
    }
    accentColor = QColor(0, 182, 127);
}

void DropdownBtn::setTextKind(int kind)
{
    setToolButtonStyle(Qt::ToolButtonTextOnly);
    textKind = kind;
    update();
}

void DropdownBtn::mousePressEvent(QMouseEvent* event)
{
    // Emitted before the base call, because with InstantPopup the base opens the menu during the
    // press; a receiver can still prepare the menu here.
    if (event->button() == Qt::LeftButton)
        emit mousePress();
    QToolButton::mousePressEvent(event);
}

void DropdownBtn::enterEvent(QEvent* event)
{
    hovered = true;
    emit mouseEnter();
    QToolButton::enterEvent(event);
}

void DropdownBtn::leaveEvent(QEvent* event)
{
    hovered = false;
    emit mouseLeave();
    QToolButton::leaveEvent(event);
}

void DropdownBtn::paintEvent(QPaintEvent* event)
{
    event->accept();
    // A kind outside 0 to 2 paints nothing, not even the frame or the arrow.
    if (textKind < 0 || textKind > 2)
        return;
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    if (StyleEnv::dark() != colorsDark)
        buildColors();

    const int W = width(), H = height();
    // The border is not stroked: a full rounded rectangle in the border colour is covered by a
    // second one inset by one scaled pixel, which leaves a thin ring visible.
    painter.setPen(Qt::NoPen);
    painter.setBrush(hovered ? hoverBorderColor : borderColor);
    painter.drawRoundedRect(QRectF(rect()), radius, radius);
    const int one = StyleEnv::px(1);
    painter.setBrush(hovered ? hoverFillColor : fillColor);
    painter.drawRoundedRect(QRectF(rect()).adjusted(one, one, -one, -one), radius, radius);
    painter.setBrush(Qt::NoBrush);

    const int x16 = StyleEnv::px(16);
    if (textKind == 0) {
        painter.setFont(titleFont);
        painter.setPen(textColor);
        painter.drawText(QRect(x16, 0, W - x16, H), Qt::AlignLeft | Qt::AlignVCenter, title);
    } else if (textKind == 1) {
        // The two lines are placed by share of the height: in a field 40 high the title starts at
        // 4 and the subtitle at 22.
        painter.setFont(titleFont);
        painter.setPen(textColor);
        painter.drawText(QRectF(x16, 0.1 * H, W - x16, H - 0.1 * H), Qt::AlignLeft | Qt::AlignTop, title);
        painter.setFont(subtitleFont);
        painter.setPen(secondaryTextColor);
        painter.drawText(QRectF(x16, 0.55 * H, W - x16, H - 0.55 * H), Qt::AlignLeft | Qt::AlignTop, subtitle);
    } else {
        QPixmap pm = iconPixmap;
        // A disabled button shows the greyed picture that QIcon derives; the size is divided by
        // the pixel ratio because QIcon takes logical units.
        if (!isEnabled() && !pm.isNull())
            pm = QIcon(iconPixmap).pixmap(iconPixmap.size() / iconPixmap.devicePixelRatioF(), QIcon::Disabled);
        double w = 0;
        const int l = StyleEnv::px(20);
        if (!pm.isNull()) {
            const double dpr = pm.devicePixelRatioF();
            w = pm.width() / dpr;
            const double ph = pm.height() / dpr;
            painter.setPen(Qt::NoPen);
            painter.setBrush(iconAreaColor);
            // The plate behind the picture is rounded on its left only: the square fill on the
            // next line starts before l, hides the right-hand rounding and runs on to l + w.
            painter.drawRoundedRect(QRectF(QPointF(one, one), QPointF(l, H - one)), radius, radius);
            painter.fillRect(QRectF(QPointF(l - StyleEnv::px(6), one), QPointF(l + w, H - one)), iconAreaColor);
            painter.setBrush(Qt::NoBrush);
            // Used for centring only, the picture is not scaled. Its own height counts when it
            // lies between the icon height and the field height. With H 48 and icon height 24, a
            // picture 32 high starts at 8, while one 20 high is placed as if it were 24, at 12.
            const double drawH = ph > iconSize().height() && ph < H ? ph : iconSize().height();
            painter.drawPixmap(QPointF(StyleEnv::px(10), int((H - drawH) / 2)), pm);
            if (showDot) {
                const QPixmap dot = themePixmapLight(1, QStringLiteral("1_dot.png"));
                if (!dot.isNull())
                    painter.drawPixmap(QPointF(l + w - StyleEnv::px(8), StyleEnv::px(4)), dot);
            }
        }
        // This layout draws its texts only when both are present.
        if (!title.isEmpty() && !subtitle.isEmpty()) {
            // Texts start 8 scaled pixels after the plate, or at 8 without a picture. At scale 1
            // with a picture 32 wide, l + w is 52 and x is 60; in a field 200 wide the texts are
            // cut at 120, which leaves 20 at the right for the arrow.
            const double x = StyleEnv::px(8) + (pm.isNull() ? 0 : l + w);
            const int elideWidth = int(W - x - StyleEnv::px(20));
            painter.setFont(titleFont);
            painter.setPen(textColor);
            painter.drawText(QRectF(x, 0.12 * H, W - x, 0.5 * H), Qt::AlignLeft | Qt::AlignTop,
                             QFontMetrics(titleFont).elidedText(title, Qt::ElideRight, elideWidth));
            painter.setFont(subtitleFont);
            painter.setPen(subtitleColorKind == 1 ? accentColor
                                                  : subtitleColorKind == 2 ? secondaryTextColor : textColor);
            painter.drawText(QRectF(x, 0.45 * H, W - x, 0.5 * H), Qt::AlignLeft | Qt::AlignVCenter,
                             QFontMetrics(subtitleFont).elidedText(subtitle, Qt::ElideRight, elideWidth));
        }
    }

    // Drawn last and for each kind, so the arrow lies on top of the text.
    const QPixmap arrow = themePixmap(1, QStringLiteral("1_btn_dropDown.png"));
    if (!arrow.isNull()) {
        const double dpr = arrow.devicePixelRatioF();
        const double aw = arrow.width() / dpr, ah = arrow.height() / dpr;
        painter.drawPixmap(QPointF(W - StyleEnv::px(8) - aw, (H - ah) / 2), arrow);
    }
}
