/*
 * Draws a button in seven types and keeps its style sheet in step with the skin. Types 0 to 4
 * paint their content in paintEvent over the frame drawn by the style, while types 5 and 6 hand
 * their picture to QToolButton as an icon and leave all drawing to the style. A restyle event
 * leads through refreshSkin to a new sheet and, for types 5 and 6, to a freshly loaded icon.
 */
#include "MenuStyleButton.h"

#include "JXVersion.h"
#include "ThemeStyle.h"
#include "UnitUtil.h"
#include "WidgetSkin.h"
#include "Widgets3Skin.h"
#include "SkinIcon.h"

#include <QPainter>
#include <QPainterPath>
#include <QStyleOptionToolButton>
#include <QStylePainter>

MenuStyleButton::MenuStyleButton(QWidget* parent, int buttonType)
    : QToolButton(parent)
    , m_buttonType(buttonType)
{
    if (buttonType == 5 || buttonType == 6) {
        setToolButtonStyle(Qt::ToolButtonIconOnly);
    } else {
        setFixedHeight(int(28 * UnitUtil::dpiScale()));
        setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        setPopupMode(QToolButton::InstantPopup);
    }
}

// Changes only the number used for drawing and styling; height, button style and popup mode stay
// as the constructor set them for the first type.
void MenuStyleButton::setButtonType(int type)
{
    m_buttonType = type;
    update();
}

void MenuStyleButton::setArrowHidden(bool hidden)
{
    m_arrowHidden = hidden;
    update();
}

void MenuStyleButton::setLabelText(const QString& text)
{
    m_labelText = text;
    update();
}

void MenuStyleButton::setColorSwatch(const QSize& size, const QBrush& brush, bool noColor)
{
    m_swatchSize = size;
    QColor c = brush.color();
    // Only the brush's colour is kept, and its alpha is replaced: 128 becomes 255, or 0 for "no
    // colour", which leaves the swatch invisible.
    c.setAlpha(noColor ? 0 : 255);
    m_swatchBrush = QBrush(c);
    update();
}

void MenuStyleButton::applyPicture(const QPixmap& picture, const QSize& scaleTo)
{
    m_picture = picture;
    if (m_picture.isNull())
        return;
    // The style draws these two types and knows only the button's icon, so m_picture alone would
    // not show.
    if (m_buttonType == 5 || m_buttonType == 6) {
        setIcon(QIcon(m_picture));
    } else if (UnitUtil::s_pixelRatio > 1) {
        // On a high-density screen the pixels are kept and only tagged: at a ratio of 2, a picture
        // 48 pixels wide covers 24 units. Resampling is left to the next branch, for scaled
        // screens without such a ratio.
        m_picture.setDevicePixelRatio(UnitUtil::s_pixelRatio);
    } else if (UnitUtil::isScale() && scaleTo.isValid()) {
        m_picture = m_picture.scaled(scaleTo, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    }
    update();
}

void MenuStyleButton::setPixmap(const QPixmap& picture, const QSize& size)
{
    applyPicture(picture, size);
}

void MenuStyleButton::setIconPixmap(const QIcon& icon, const QSize& size, bool crop)
{
    m_picture = icon.pixmap(size, QIcon::Normal);
    if (!m_picture.isNull() && crop) {
        const double d = UnitUtil::dpiScale();
        m_picture = m_picture.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        // Cuts a piece of 55 by 20 units, centred across, whose top is that of a centred band 60
        // units high. At scale 1 a size of 75 by 80 gives the offset (10, 10).
        m_picture = m_picture.copy(int((size.width() - 55 * d) / 2), int((size.height() - 60 * d) / 2),
                                   int(55 * d), int(20 * d));
    }
    // The ratio is set last because the scaling and cropping above count in picture pixels.
    if (!m_picture.isNull() && UnitUtil::s_pixelRatio > 1)
        m_picture.setDevicePixelRatio(UnitUtil::s_pixelRatio);
    update();
}

// Target size for a picture file: half its pixels, rounded, then scaled for the screen. A file of
// 33 by 24 gives 17 by 12 before scaling.
static QSize halfScaled(const QPixmap& picture)
{
    return UnitUtil::dpiSize(QSize(qRound(picture.width() / 2.0), qRound(picture.height() / 2.0)));
}

void MenuStyleButton::reloadIcon()
{
    QString path;
    // Only a checked type 5 button uses the checked path; the other cases look up the skin picture
    // registered for this button.
    if (m_buttonType == 5 && isChecked()) {
        path = m_checkedIconPath;
    } else {
        const bool large = UnitUtil::isSmallImg() && UnitUtil::s_pixelRatio <= 1;
        path = WidgetSkin::skinPicturePath(SkinIcon::path(this), large, w3skin::isDark());
        // With no skin path the present picture stays, as it does below when the file yields no
        // picture.
        if (path.isEmpty())
            return;
    }
    const QPixmap picture(path);
    if (!picture.isNull())
        applyPicture(picture, halfScaled(picture));
}

void MenuStyleButton::showCheckedIcon(bool checked)
{
    // reloadIcon looks at isChecked itself, so a type 5 button has to be unchecked before this
    // call to get its normal icon back.
    if (!checked) {
        reloadIcon();
        return;
    }
    const QPixmap picture(m_checkedIconPath);
    if (!picture.isNull())
        applyPicture(picture, halfScaled(picture));
}

QString MenuStyleButton::skinStyleSheet() const
{
    const double d = UnitUtil::dpiScale();
    const bool dark = w3skin::isDark();
    if (m_buttonType == 5) {
        return dark ? QStringLiteral("QToolButton:checked{background-color:#1a352f; border:none; border-bottom:3px solid #00b67f;}")
                    : QStringLiteral("QToolButton:checked{background-color:#def0eb; border:none; border-bottom:3px solid #00b67f;}");
    }
    if (m_buttonType == 6) {
        const QString sheet = dark
            ? QStringLiteral("QToolButton{border-top-left-radius: %2px; border-bottom-left-radius: %2px; background-color:#1e1e20; border: %1px solid #333336;}QToolButton:hover{background-color: #4d4f50;}")
            : QStringLiteral("QToolButton{border-top-left-radius: %2px; border-bottom-left-radius: %2px; background-color:#f7f7f7; border: %1px solid #e0e0e0;}QToolButton:hover{background-color: #eeeeee;}");
        // arg fills the lowest-numbered marker first, so d becomes the border width %1 and 8 * d
        // the radius %2, although %2 stands first in the text. At scale 1.5 that is 1.5px and
        // 12px.
        return sheet.arg(d).arg(8 * d);
    }
    const QString family = JXVersion::menuFont().family();
    if (dark) {
        // The parentheses join the pieces first, so that arg works on the whole sheet and not just
        // on the last literal. Here %1 is the radius and %2 the border width.
        return (QStringLiteral("QToolButton{background-color: #353537; font-family: ") + family
                + QStringLiteral(";color: #ffffff; border: %2px solid #535355; text-align: left; border-radius: %1px;}QToolButton:hover{background-color: #4c4c4d; border:1px solid #666668; border-radius: %1px;}QToolButton::menu-indicator{image:none;}QToolButton:!enabled{background-color: #353738; border: 1px solid #68696a; border-radius: %1px;}"))
            .arg(6 * d)
            .arg(1);
    }
    // Markers %1 and %4 are radii, %2 and %3 border widths; at scale 2 they become 12, 2, 2 and
    // 12. The order of the arg calls must match.
    return (QStringLiteral("QToolButton{font-family: ") + family
            + QStringLiteral(";background-color: #ffffff; color:#000000; border: %2px solid #e6e6e6; text-align: left; border-radius: %1px;}QToolButton:hover{border: %3px solid #b3b3b3; border-radius: %4px;}QToolButton::menu-indicator{image:none;}QToolButton:!enabled{color: #d7d7d7;}"))
        .arg(6 * d)
        .arg(d)
        .arg(d)
        .arg(6 * d);
}

void MenuStyleButton::refreshSkin()
{
    setStyleSheet(skinStyleSheet());
    // The other types show pictures, swatches or labels supplied by the caller, so only their
    // sheet is renewed.
    if (m_buttonType == 5 || m_buttonType == 6)
        reloadIcon();
}

bool MenuStyleButton::event(QEvent* e)
{
    // A true result means the event has been dealt with and must not reach QToolButton.
    if (WidgetSkin::takeRestyleEvent(e, false, [this] { refreshSkin(); }))
        return true;
    return QToolButton::event(e);
}

void MenuStyleButton::paintEvent(QPaintEvent*)
{
    const double d = UnitUtil::dpiScale();
    const int w = width();
    const int h = height();
    QStylePainter painter(this);
    QStyleOptionToolButton opt;
    initStyleOption(&opt);
    // Types 0-4 draw their own content; the frame and background come from the style.
    if (m_buttonType <= 4)
        opt.text.clear();
    // For types 5 and 6 this call draws everything, icon included; the switch below adds nothing
    // to them.
    painter.drawComplexControl(QStyle::CC_ToolButton, opt);

    const QColor textColor = palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText);
    painter.setPen(textColor);
    switch (m_buttonType) {
    case 0:
        painter.drawText(rect(), Qt::AlignCenter, text());
        break;
    case 1:
        if (!m_picture.isNull())
            painter.drawPixmap(UnitUtil::dpiValue(8), (h - UnitUtil::pixValue(m_picture.height())) / 2, m_picture);
        break;
    case 2: {
        // Saving and restoring confines the missing pen, the brush and the antialiasing to the
        // swatch.
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(isEnabled() ? m_swatchBrush : QBrush(QColor(220, 220, 220)));
        const QRectF swatch(int(4 * d), (h - m_swatchSize.height()) / 2, m_swatchSize.width(), m_swatchSize.height());
        painter.drawRoundedRect(swatch, int(4 * d), int(4 * d));
        painter.restore();
        break;
    }
    case 3: {
        // Stays 0 without a picture, so the label then starts at 8 units; at scale 1 a picture 20
        // wide moves it to 28.
        int drawnWidth = 0;
        if (!m_picture.isNull()) {
            painter.drawPixmap(UnitUtil::dpiValue(5), (h - UnitUtil::pixValue(m_picture.height())) / 2, m_picture);
            drawnWidth = UnitUtil::pixValue(m_picture.width());
        }
        painter.drawText(QRect(int(8 * d) + drawnWidth, 0, int(80 * d), h), Qt::AlignLeft | Qt::AlignVCenter, m_labelText);
        break;
    }
    case 4:
        painter.drawText(QRect(int(4 * d), 0, int(80 * d), h), Qt::AlignLeft | Qt::AlignVCenter, m_labelText);
        break;
    default:
        break;
    }

    if (m_buttonType >= 1 && m_buttonType <= 4 && !m_arrowHidden) {
        const QPixmap& arrow = themePixmap(m_arrow, 1, QStringLiteral("1_arrowDown.png"));
        if (!arrow.isNull()) {
            // The arrow is placed by its drawn size, not its pixels: 24 pixels at a ratio of 2
            // count as 12, so in a button 100 wide at scale 1 it starts at 80.
            const QSizeF drawn = QSizeF(arrow.size()) / arrow.devicePixelRatioF();
            // A disabled button shows the arrow at half strength.
            painter.setOpacity(isEnabled() ? 1.0 : 0.5);
            painter.drawPixmap(qRound(w - drawn.width() - 8 * d), qRound((h - drawn.height()) / 2), arrow);
            painter.setOpacity(1.0);
        }
    }
}
