/*
 * Draws a rounded dialog card and registers a matching window region.
 */
#include "NkDialog.h"

#include <QPainter>

#include "StyleEnv.h"
#include "WindowTranslucency.h"

NkDialog::NkDialog(QWidget* parent) : QDialog(parent)
{
    // radius is read when the function is called, not copied here.
    WindowTranslucency::setTranslucent(this, [this](const QSize& size) {
        return WindowTranslucency::cardRegion(size, QMargins(), radius);
    });
}

void NkDialog::setNoFocusToolWindow(bool on)
{
    // This replaces the existing flags, and Qt hides a visible window when they change, so call it
    // before show().
    if (on)
        setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus);
}

void NkDialog::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(Qt::NoPen);
    painter.setBrush(borderColor);
    // The border is what remains visible of this larger shape around the background, which is
    // inset by one pixel before conversion.
    painter.drawRoundedRect(rect(), radius, radius);
    painter.setBrush(backgroundColor);
    const QPoint tl = StyleEnv::pxPoint(QPoint(1, 1));
    const QPoint br = StyleEnv::pxPoint(QPoint(width() - 2, height() - 2));
    painter.drawRoundedRect(QRect(tl, br), radius, radius);
}
