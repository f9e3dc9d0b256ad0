/*
 * Draws a themed spin box by hand and supplies the style sheet for its text. The constructor sets
 * just the corner radius, so fill() has to run before styleSheet() or paint() for the colours to
 * be there, and again when the skin changes. paint() asks the box's own QStyle where the parts
 * lie, then has chooseArrows() refresh the arrow pictures and sizes before it draws them.
 */
#include "SpinBoxStyle.h"

#include <QAbstractSpinBox>
#include <QPainter>
#include <QPainterPath>
#include <QStyleOptionSpinBox>
#include <cmath>

#include "StyleEnv.h"
#include "ThemeStyle.h"
#include "UnitUtil.h"
#include "WidgetSkin.h"

SpinBoxStyle::SpinBoxStyle()
{
    radius = UnitUtil::dpiValue(6);
}

int SpinBoxStyle::currentSkinCode()
{
    return StyleEnv::dark() ? 10 : 8;
}

void SpinBoxStyle::fill(bool dark)
{
    // The border and the separator pen share one colour, and hovering changes that colour but not
    // the background.
    borderColor = penColor = dark ? QColor(74, 74, 76) : QColor(230, 230, 230);
    backgroundColor = hoverBackgroundColor = dark ? QColor(42, 42, 44) : QColor(255, 255, 255);
    hoverBorderColor = hoverPenColor = dark ? QColor(97, 97, 97) : QColor(218, 218, 218);
    textColor = dark ? QStringLiteral("rgb(255, 255, 255)") : QStringLiteral("rgb(0, 0, 0)");
    // An alpha of 102 out of 255 is 40 percent, so disabled text is a faded form of the normal
    // colour.
    disabledTextColor = dark ? QStringLiteral("rgba(255, 255, 255, 102)") : QStringLiteral("rgba(0, 0, 0, 102)");
}

QString SpinBoxStyle::styleSheet(const QString& className) const
{
    // The pieces are filled separately, so %1 is the class name in the first and last piece but
    // the text colour in the middle one. With "QSpinBox" and the dark colours the result has
    // "QSpinBox {...color:rgb(255, 255, 255);...}" followed by "QSpinBox:disabled {color:rgba(255,
    // 255, 255, 102);}".
    return QStringLiteral("%1 {font-family:").arg(className) + WidgetSkin::fontFamily()
        + QStringLiteral(";color:%1;background-color:transparent; border:none;padding-left:%2px;}")
              .arg(textColor)
              .arg(UnitUtil::dpiValue(8))
        + QStringLiteral("%1:disabled {color:%2;}").arg(className, disabledTextColor);
}

// Fills the style option by hand from the box's public state. Both steps are marked as enabled
// whatever the value, as the option serves for geometry and not for drawing.
QRect SpinBoxStyle::subControlRect(const QAbstractSpinBox* box, int control)
{
    QStyleOptionSpinBox option;
    option.initFrom(box);
    option.buttonSymbols = box->buttonSymbols();
    option.frame = box->hasFrame();
    option.subControls = QStyle::SC_SpinBoxFrame | QStyle::SC_SpinBoxEditField | QStyle::SC_SpinBoxUp
        | QStyle::SC_SpinBoxDown;
    option.stepEnabled = QAbstractSpinBox::StepUpEnabled | QAbstractSpinBox::StepDownEnabled;
    return box->style()->subControlRect(QStyle::CC_SpinBox, &option, QStyle::SubControl(control), box);
}

void SpinBoxStyle::chooseArrows(const QAbstractSpinBox* box, bool atMaximum, bool atMinimum, bool hovered,
                                const QPoint& hoverPos)
{
    const QRect up = subControlRect(box, QStyle::SC_SpinBoxUp);
    const QRect down = subControlRect(box, QStyle::SC_SpinBoxDown);
    QString upName, downName;
    if (!box->isEnabled()) {
        upName = QStringLiteral("1_spinUp_disabled.png");
        downName = QStringLiteral("1_spinDown_disabled.png");
    } else {
        // A reached limit wins over hovering: at the maximum the up arrow stays disabled even
        // under the pointer. hoverPos must be in the box's own coordinates, like the rectangles.
        upName = atMaximum ? QStringLiteral("1_spinUp_disabled.png")
            : (hovered && up.contains(hoverPos)) ? QStringLiteral("1_spinUp_hover.png")
                                                : QStringLiteral("1_spinUp_normal.png");
        downName = atMinimum ? QStringLiteral("1_spinDown_disabled.png")
            : (hovered && down.contains(hoverPos)) ? QStringLiteral("1_spinDown_hover.png")
                                                  : QStringLiteral("1_spinDown_normal.png");
    }
    upPicture = themePixmap(1, upName);
    downPicture = themePixmap(1, downName);
    upSize = UnitUtil::pixSize(upPicture.size());
    downSize = UnitUtil::pixSize(downPicture.size());
}

void SpinBoxStyle::paint(QAbstractSpinBox* box, bool atMaximum, bool atMinimum, bool hovered, const QPoint& hoverPos)
{
    QPainter painter(box);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    const QRectF outer(box->rect());
    const int inset = UnitUtil::dpiValue(1);
    const QRectF inner = outer.adjusted(inset, inset, -inset, -inset);
    const bool hot = hovered && box->isEnabled();
    QPainterPath outerPath, innerPath;
    outerPath.addRoundedRect(outer, radius, radius);
    innerPath.addRoundedRect(inner, radius, radius);
    // The border is what remains visible of the outer shape once the smaller inner one is filled
    // over it, so this order matters.
    painter.fillPath(outerPath, hot ? hoverBorderColor : borderColor);
    painter.fillPath(innerPath, hot ? hoverBackgroundColor : backgroundColor);

    const QRect field = subControlRect(box, QStyle::SC_SpinBoxEditField);
    painter.setPen(QPen(hot ? hoverPenColor : penColor, 1));
    painter.drawLine(QPointF(field.right(), UnitUtil::dpiValue(4)),
                     QPointF(field.right(), field.bottom() - UnitUtil::dpiValue(4)));

    chooseArrows(box, atMaximum, atMinimum, hovered, hoverPos);
    const double d = UnitUtil::dpiScale();
    // Centres a picture in its arrow area and shifts it by one scaled pixel right and down. With
    // scale 1, an area at (80, 0) of 16 x 12 and a picture of 8 x 4, the centre is (88, 6) and the
    // top left corner (85, 5). A missing picture is skipped.
    auto place = [&](const QRect& rect, const QPixmap& picture, const QSize& size) {
        if (picture.isNull())
            return;
        const QPointF centre = QRectF(rect).center();
        const QPoint topLeft(qRound(centre.x() - size.width() / 2.0 + d), qRound(centre.y() - size.height() / 2.0 + d));
        painter.drawPixmap(QRect(topLeft, size), picture);
    };
    place(subControlRect(box, QStyle::SC_SpinBoxUp), upPicture, upSize);
    place(subControlRect(box, QStyle::SC_SpinBoxDown), downPicture, downSize);
}
