/*
 * Chooses the window's start rectangle by testing the saved one against the screens and falling
 * back to a scaled default. place() makes the decision, and fitted() pulls each default onto the
 * first screen in the list. An accepted saved rectangle is returned unchanged, without passing
 * through fitted().
 */
#include "WindowPlacement.h"

#include <algorithm>

QRect WindowPlacement::defaultGeometry(double s)
{
    // The casts truncate: at a scale of 1.25 this gives x 250, y 87, width 1862 and height 1125.
    return QRect(int(200 * s), int(70 * s), int(1490 * s), int(900 * s));
}

QRect WindowPlacement::multiScreenDefault(double s)
{
    return QRect(int(260 * s), int(130 * s), int(1550 * s), int(900 * s));
}

QRect WindowPlacement::fitted(const QRect& r, const QRect& area)
{
    if (area.isEmpty())
        return r;
    const int w = std::min(r.width(), area.width());
    const int h = std::min(r.height(), area.height());
    // The outer max wins, so the left and top edges stay inside the area. For example, a 1490x900
    // rectangle at (1800,900) in a 1920x1040 area at the origin moves to (430,140).
    const int x = std::max(area.left(), std::min(r.x(), area.left() + area.width() - w));
    const int y = std::max(area.top(), std::min(r.y(), area.top() + area.height() - h));
    return QRect(x, y, w, h);
}

WindowPlacement WindowPlacement::place(const QRect& saved, const QList<QRect>& screens, double s, bool everRan)
{
    WindowPlacement result;
    const int margin = int(150 * s);
    if (saved.isEmpty() || screens.isEmpty()) {
        // After an earlier run without a usable saved rectangle, the window fills the first
        // screen's area, and both useDefault and restored stay false.
        if (everRan && !screens.isEmpty()) {
            result.geometry = screens.first();
        } else {
            result.geometry = screens.isEmpty() ? defaultGeometry(s) : fitted(defaultGeometry(s), screens.first());
            result.useDefault = true;
        }
        return result;
    }
    const int right = saved.x() + saved.width();
    if (screens.size() == 1) {
        const QRect area = screens.first();
        // At scale 1 on a 1920 wide area, a saved x above 1770 is rejected, as is a right edge
        // below 150 or a top above the screen.
        if (margin > right || saved.x() > area.width() - margin || saved.y() < 0 || saved.y() > area.height()) {
            result.geometry = fitted(defaultGeometry(s), area);
            result.useDefault = true;
            return result;
        }
    } else {
        bool onScreen = false;
        for (const QRect& area : screens) {
            // A rectangle less than 5 pixels smaller than some area in both directions, or larger,
            // counts as on screen wherever its corner lies.
            if (area.contains(saved.topLeft())
                || (area.width() - saved.width() < 5 && area.height() - saved.height() < 5))
                onScreen = true;
        }
        // A right edge at or below 0 passes, since a screen may lie left of the origin; at scale
        // 1, a right edge of 1 to 149 is rejected.
        if (!onScreen || (right > 0 && right < margin)) {
            result.geometry = fitted(multiScreenDefault(s), screens.first());
            result.useDefault = true;
            return result;
        }
    }
    result.geometry = saved;
    result.restored = true;
    return result;
}
