#pragma once
// Flattening of a path at device resolution, only where it can be seen.

#include <QList>
#include <QPainterPath>
#include <QPolygonF>
#include <QRectF>
#include <QTransform>

namespace PathFlattening {

// The path's subpaths mapped by `toDevice` and flattened, point for point as
// QPainterPath::toSubpathPolygons(toDevice) flattens them, except that the
// pieces of curves lying wholly outside `deviceArea` are left out: a subpath
// breaks where one is left out and goes on from its end. A far curve then
// costs what crosses the area, not its length. Projective transforms flatten
// the whole path.
QList<QPolygonF> visibleSubpathPolygons(const QPainterPath& path, const QTransform& toDevice, const QRectF& deviceArea);

} // namespace PathFlattening
