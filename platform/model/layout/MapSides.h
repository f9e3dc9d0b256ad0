#pragma once
// Main topics of a balanced map stay on the side they are shown on. Topics
// without a side of their own are balanced by the layout, so an edit that
// changes the weight of a branch (moving topics, opening or closing a branch,
// adding or removing a main topic) first fixes the shown sides: only topics
// that have never been shown are balanced, onto the lighter side.

#include <QVector>

class JXMMShape;

namespace MapSides {

// True when topic's tree is laid out as a balanced map (left and right).
bool isBalancedMap(const JXMMShape* topic);

// In the map holding topic, each main topic without a side of its own takes
// the side it is shown on, recorded in the open undo step. Topics in `except`
// are left alone. Returns the topics whose side was set.
QVector<JXMMShape*> keepShown(JXMMShape* topic, const QVector<JXMMShape*>& except = {});

} // namespace MapSides
