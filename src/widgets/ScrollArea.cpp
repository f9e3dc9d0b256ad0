/*
 * Styles its own scroll bars through refreshSkin(), which event() hands to
 * WidgetSkin::takeRestyleEvent(), and reports mouse releases and resizes as signals before the
 * base class handles them.
 */
#include "ScrollArea.h"

#include <QScrollBar>

#include "SkinStyleSheets.h"
#include "StyleEnv.h"
#include "UnitUtil.h"
#include "WidgetSkin.h"

ScrollArea::ScrollArea(QWidget* parent) : QScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
}

QString ScrollArea::darkVerticalSheet()
{
    // Sizes follow the screen: at a scale of 2 the bar is 18px wide with a radius of 8px.
    const double d = UnitUtil::dpiScale();
    return QStringLiteral("QScrollBar{background-color: #4d4f50; width: %1px;}QScrollBar::handle {background-color: #3a3c3d; border-radius: %2px;}QScrollBar::handle:hover {background-color: #303233;}QScrollBar::handle:pressed {background-color: #303233;}QScrollBar::add-line, QScrollBar::sub-line {background: #4d4f50; height: 0px; width: 0px;}QScrollBar::add-page, QScrollBar::sub-page {background: #4d4f50}QScrollBar::up-arrow, QScrollBar::down-arrow {background: #4d4f50; height: 0px; width: 0px;}")
        .arg(9 * d)
        .arg(4 * d);
}

void ScrollArea::refreshSkin()
{
    // The dark sheet needs both the flag and a dark style, and only the vertical bar has one here.
    if (darkScrollBar && StyleEnv::dark())
        verticalScrollBar()->setStyleSheet(darkVerticalSheet());
    else
        verticalScrollBar()->setStyleSheet(verticalScrollBarSheet());
    horizontalScrollBar()->setStyleSheet(horizontalScrollBarSheet());
}

bool ScrollArea::event(QEvent* event)
{
    if (WidgetSkin::takeRestyleEvent(event, false, [this] { refreshSkin(); }))
        return true;
    return QScrollArea::event(event);
}

void ScrollArea::mouseReleaseEvent(QMouseEvent* event)
{
    // A directly connected receiver must not delete the area, as the base handler still runs.
    emit areaFocus();
    QScrollArea::mouseReleaseEvent(event);
}

void ScrollArea::resizeEvent(QResizeEvent* event)
{
    // isVisible() is also false while the area itself is hidden.
    emit scrollVisible(verticalScrollBar()->isVisible());
    QScrollArea::resizeEvent(event);
}
