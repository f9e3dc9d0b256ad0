/*
 * Shows a short text in a frameless rounded window beside an anchor point. The constructor builds
 * the label and a layout that keeps the window at the size of its text. showAt stores text and
 * anchor, shows the window and then moves it. computePosition works from the stored anchor and the
 * current width and height, so it has to run after the text is laid out.
 */
#include "ToolTipWgt.h"

#include <QApplication>
#include <QDesktopWidget>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

#include "StyleEnv.h"
#include "ThemeStyle.h"
#include "WindowTranslucency.h"

ToolTipWgt::ToolTipWgt(QWidget* parent) : QDialog(parent)
{
    initUi();
}

void ToolTipWgt::initUi()
{
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus);
    // Set before the translucency call, because that can ask for the card region at once, and the
    // region reads radius, which has no initial value.
    radius = StyleEnv::px(6);
    WindowTranslucency::setTranslucent(this, [this](const QSize& size) {
        return WindowTranslucency::cardRegion(size, QMargins(), radius);
    });
    label = new QLabel(this);
    label->setWordWrap(true);
    StyleSheetParams p(1);
    p.textColor = QStringLiteral("#ffffff");
    p.fontSize = 12;
    label->setStyleSheet(themeStyleSheet(p));
    auto* row = new QHBoxLayout(this);
    const int m = StyleEnv::px(12);
    row->setContentsMargins(m, m, m, m);
    row->setSpacing(0);
    row->setSizeConstraint(QLayout::SetFixedSize);
    row->addWidget(label);
}

void ToolTipWgt::setText(const QString& text)
{
    if (label)
        label->setText(text);
}

QString ToolTipWgt::text() const
{
    return label ? label->text() : QString();
}

void ToolTipWgt::setAnchor(const QPoint& point, int height)
{
    anchorX = point.x();
    anchorY = point.y();
    anchorHeight = height;
}

QPoint ToolTipWgt::computePosition() const
{
    // The left edge is pulled back by xOffset while the window fits to the right of the anchor,
    // and otherwise ends at the desktop's right edge at the latest.
    const QDesktopWidget* desktop = QApplication::desktop();
    const int W = desktop ? desktop->width() : 0;
    const int H = desktop ? desktop->height() : 0;
    const int w = width(), h = height();
    int x;
    if (anchorX + w < W)
        x = anchorX > xOffset ? anchorX - xOffset : 0;
    else if (anchorX + xOffset > W)
        x = W - w;
    else
        x = qMin(anchorX - xOffset, W - w);
    const int below = anchorY + yGap;
    int y;
    // Below the anchor needs 30 spare pixels. With H 1080, h 40, anchorY 1000 and yGap 10 the sum
    // is exactly 1080, so the window goes above, at 960 for an anchor height of 0.
    if (h + 30 + below < H) {
        y = below;
    } else {
        y = anchorY - anchorHeight - h;
        if (y <= 0)
            y = 0;
    }
    return QPoint(x, y);
}

void ToolTipWgt::moveToAnchor()
{
    move(computePosition());
}

void ToolTipWgt::showAt(const QPoint& point, const QString& text)
{
    setText(text);
    setAnchor(point, 0);
    show();
    // Moved after show, when the fixed-size layout has fitted the window to the new text.
    moveToAnchor();
    raise();
}

void ToolTipWgt::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(Qt::NoPen);
    painter.setBrush(borderColor);
    painter.drawRoundedRect(rect(), radius, radius);
    painter.setBrush(fillColor);
    // Inset by one pixel, so borderColor stays visible as a thin outline when it differs from
    // fillColor.
    painter.drawRoundedRect(QRect(QPoint(1, 1), QPoint(width() - 2, height() - 2)), radius, radius);
}
