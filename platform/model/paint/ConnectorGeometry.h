#pragma once
// Paths of branch connectors, relationships, braces and topic outlines.

#include <QPainterPath>
#include <QPointF>
#include <QRectF>

class JXRelatConnector;

namespace ConnectorGeometry {

// Branch styles: 0 curve, 1 straight, 2 elbow, 3 rounded elbow, 4 tapered
// curve, 5 arc, 6 bracket, 7 soft curve, 8 straight from the centre, 9 elbow
// from the centre, 11 no line.
QPainterPath branchPath(QPointF from, QPointF to, int style, bool horizontal);
// Filled taper from a thick start (width) to a thin end.
QPainterPath taperedPath(QPointF from, QPointF to, double width, bool horizontal);

// Point where the segment from the rectangle's centre towards target leaves it.
QPointF rectEdgePoint(const QRectF& r, QPointF target);

// Relationship line: ends on the two rectangles, control points relative to
// the two centres (both null = automatic bow). Line type 1 curved, 2 straight,
// 3 elbow, 4 rounded elbow; the control points place the ends for all of them.
QPainterPath relationshipPath(const QRectF& from, const QRectF& to, QPointF control1, QPointF control2,
                              QPointF* c1Out = nullptr, QPointF* c2Out = nullptr, int lineType = 1);
// The same for a relationship as it is drawn (its line type from its style).
QPainterPath relationshipPath(const JXRelatConnector* rel, QPointF* c1Out = nullptr, QPointF* c2Out = nullptr);
QPointF autoControl(const QRectF& from, const QRectF& to, bool first);

// Curly brace along a rectangle; opening towards -dir (dir 1 right, -1 left,
// 2 down, -2 up).
QPainterPath bracePath(const QRectF& r, int dir);

// Topic outline by shape style: 1 rectangle, 2 rounded rectangle, 3 capsule,
// 4 underline (open path), 5 no shape, 6 ellipse, 7 diamond, 8 hexagon,
// 9 parallelogram, 10 octagon, 11 circle, 12 cloud.
QPainterPath shapePath(const QRectF& r, int style, double cornerRadius);
bool isOpenShape(int style);

} // namespace ConnectorGeometry
