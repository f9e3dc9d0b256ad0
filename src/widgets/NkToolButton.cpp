/*
 * Paints a checkable card from its public members and keeps a drop shadow in step with hovering
 * and the theme. The members are read afresh at each paint, where the picture is also looked up
 * again, so a directly set member shows at the next repaint. The caption is different:
 * setElidedText() shortens it once, for the card width and point size of that moment, so both must
 * be set first. Entering turns the shadow on; leaving, or painting the checked border, turns it
 * off.
 */
#include "NkToolButton.h"

#include <QEvent>
#include <QGraphicsDropShadowEffect>
#include <QPainter>
#include <QPainterPath>

#include "StyleEnv.h"
#include "ThemeStyle.h"

namespace
{
// Keeps the skin check of event() from running inside itself.
bool themeEventGuard = true;

// Rounded rectangle as QPainterPath::addRoundRect draws it: circular corners
// whose radius is roundness percent of half the shorter side.
QPainterPath roundRectPath(const QRectF& r, int roundness)
{
    QPainterPath path;
    // Roundness is clamped to 0 to 100 first. For example, 50 on a 100 x 60 rectangle gives 0.5 *
    // 60 / 2 = 15, and 100 gives 30, fully round short sides.
    const double radius = qBound(0, roundness, 100) / 100.0 * qMin(r.width(), r.height()) / 2.0;
    path.addRoundedRect(r, radius, radius);
    return path;
}
}

NkToolButton::NkToolButton(QWidget* parent) : QToolButton(parent)
{
    textPointSize = StyleEnv::fontSize(9);
    setAutoRaise(true);
    setCheckable(true);
    shadowEffect = new QGraphicsDropShadowEffect(this);
    shadowEffect->setOffset(0, StyleEnv::px(8));
    shadowEffect->setBlurRadius(StyleEnv::px(45));
    setGraphicsEffect(shadowEffect);
    // The shadow starts off because only enterEvent() may turn it on.
    shadowEffect->setEnabled(false);
    updateShadowColor();
    setMouseTracking(true);
}

void NkToolButton::setCardSize(const QSize& size)
{
    cardSize = StyleEnv::pxSize(size);
    setFixedSize(cardSize);
}

void NkToolButton::setElidedText(const QString& text)
{
    QFont f = StyleEnv::menuFont();
    f.setPointSize(textPointSize);
    const QFontMetrics fm(f);
    // The caption gets 80 percent of the card width: 96 pixels on a card 120 wide. Before
    // setCardSize() the width is -1, which leaves no room for text.
    elidedText = fm.elidedText(text, Qt::ElideRight, int(0.8 * cardSize.width()));
    // Only a shortened caption needs the tool tip; an empty string removes an earlier one.
    setToolTip(elidedText != text ? text : QString());
    update();
}

void NkToolButton::updateShadowColor()
{
    shadowEffect->setColor(QColor(0, 0, 0, StyleEnv::dark() ? 150 : 20));
}

bool NkToolButton::event(QEvent* event)
{
    if (event->type() == QEvent::Show || event->type() == QEvent::StyleChange) {
        // The guard is one variable for all buttons of this class, so a Show or StyleChange event
        // sent to any of them during a sync does no second sync.
        if (themeEventGuard) {
            themeEventGuard = false;
            if (syncThemeCode(themeCode))
                updateShadowColor();
            themeEventGuard = true;
        }
        return true;
    }
    return QToolButton::event(event);
}

void NkToolButton::enterEvent(QEvent* event)
{
    QToolButton::enterEvent(event);
    // A checked card that shows its border gets no shadow, nor does a card whose parent is
    // disabled.
    if (parentWidget() && parentWidget()->isEnabled() && !(showCheckedBorder && isChecked()))
        shadowEffect->setEnabled(true);
}

void NkToolButton::leaveEvent(QEvent* event)
{
    shadowEffect->setEnabled(false);
    QToolButton::leaveEvent(event);
}

void NkToolButton::refreshPixmap()
{
    const QString path = themeImagePathLight(imageCategory, imageName);
    // This runs at every paint, so the picture is loaded again only when the theme, category or
    // name has led to another path.
    if (path != imagePath) {
        imagePath = path;
        iconPixmap = loadScaledPixmap(path);
    }
}

void NkToolButton::paintEvent(QPaintEvent*)
{
    refreshPixmap();
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    painter.setPen(Qt::NoPen);
    const QSize card = cardSize.isValid() ? cardSize : size();

    QRect background(QPoint(0, 0), card);
    if (showCheckedBorder && isChecked()) {
        // The fill is inset by one unit more than the border width, which leaves a gap between the
        // border and the card.
        const int b = StyleEnv::px(borderWidth + 1);
        background = QRect(b, b, card.width() - 2 * b, card.height() - 2 * b);
        const QRect borderRect(StyleEnv::pxPoint(QPoint(borderWidth, borderWidth)),
                               QSize(card.width() - 2 * borderWidth, card.height() - 2 * borderWidth));
        painter.strokePath(roundRectPath(borderRect, StyleEnv::px(roundness)),
                           QPen(checkedBorderColor, StyleEnv::px(borderWidth)));
        // A click can check the card while the mouse is over it, when the shadow from enterEvent()
        // is still on.
        shadowEffect->setEnabled(false);
    }
    painter.fillPath(roundRectPath(background, StyleEnv::px(roundness)), colorFromText(themeColorByRole(8)));

    int h = 0;
    if (!iconPixmap.isNull()) {
        const int w = StyleEnv::pixValue(iconPixmap.width());
        h = StyleEnv::pixValue(iconPixmap.height());
        if (cardMode) {
            const QSize frame = iconFrameSize.isValid() ? iconFrameSize : QSize(0, 0);
            // The side margin also serves as the top margin. A frame of 60 x 60 on a card 100 wide
            // sits at (20, 20), and a picture 40 high starts at 20 + (60 - 40) / 2 = 30. Without a
            // frame the margin is 50 and the picture again starts at 50 - 20 = 30.
            const int m = (card.width() - frame.width()) / 2;
            if (!frame.isEmpty())
                painter.fillPath(roundRectPath(QRect(QPoint(m, m), frame), StyleEnv::px(6)), iconFrameColor);
            painter.drawPixmap(QRect((card.width() - w) / 2, m + (frame.height() - h) / 2, w, h), iconPixmap);
        } else {
            painter.drawPixmap(QRect((card.width() - w) / 2, int((card.height() - h) / 2 - 0.1 * card.height()), w, h),
                               iconPixmap);
        }
    }

    // In card mode the caption fills the bottom quarter. Otherwise it starts at the card height
    // less the picture height: with 100 and 40 the picture covers 20 to 60 and the caption 60 to
    // 85.
    painter.translate(0, cardMode ? 0.75 * card.height() : card.height() - h);
    QFont f(StyleEnv::menuFont().family());
    f.setPointSize(textPointSize);
    f.setWeight(57);
    painter.setFont(f);
    painter.setPen(QColor(StyleEnv::dark() ? "#e4e4e4" : "#3c3c3c"));
    painter.drawText(QRect(0, 0, width(), card.height() / 4), Qt::AlignCenter, elidedText);
}
