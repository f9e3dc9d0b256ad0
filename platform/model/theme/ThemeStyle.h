#pragma once
// Effective look of page objects: the page theme for the object's level and
// branch, overridden by what the user set on the object (custom bits).

#include "JXLineFormat.h"
#include "JXPaint.h"
#include "JXShadow.h"
#include "ThemeRecords.h"
#include <QColor>
#include <QFont>

class JXPage;
class JXShape;
class JXMMShape;
class Theme;

struct TopicStyle
{
    JXPaint fill;
    JXLineFormat line;
    JXShadow shadow;
    int shape = 2;
    int connector = 0;
    double thickness = 0;
    QColor branchColor;
    double branchWidth = 1.5;
    int branchDash = 0;
    int branchArrow = 0;
    QFont font;
    QColor textColor;
};

// The branch line part of a topic's style.
struct BranchStyle
{
    int connector = 0;
    double thickness = 0;
    QColor color;
    double width = 1.5;
    int dash = 0;
    int arrow = 0;
};

namespace ThemeStyle {

// Branch flag bit: the topic's connector style is its own (on the root: the map's).
constexpr quint32 kOwnConnectorStyle = 0x10000;

Theme* pageTheme(const JXPage* page);
ThemeColor* pageColors(const JXPage* page);
QColor pageBackground(const JXPage* page);
// Theme part only (no custom formats) of a level and branch index.
TopicStyle themeStyle(const JXPage* page, int level, int branchIndex);
// Full effective style of a topic.
TopicStyle topicStyle(const JXMMShape* topic);
// The branch index themeStyle takes for a topic (-1 for the main idea).
int branchIndex(const JXMMShape* topic);
// A topic's branch line: `theme` (themeStyle of its level and branch index)
// with what the user set on the topic or on its main topic.
BranchStyle branchStyle(const JXMMShape* topic, const TopicStyle& theme);
// The theme's part of a topic's style (what the user set left out).
TopicStyle topicThemeStyle(const JXMMShape* topic);
QFont topicFont(const JXMMShape* topic);
// The shape a topic is drawn in (ConnectorGeometry::shapePath styles).
int topicShape(const JXMMShape* topic);
// Line of a relationship, boundary or summary.
TopicStyle shapeStyleOf(const JXShape* shape);
// Its theme's part (what the user set left out).
TopicStyle shapeThemeStyleOf(const JXShape* shape);
// Drops what the user set of the given custom kinds (JXShape custom bits;
// CustomLine also the own branch values) and writes the theme's look back.
void resetToTheme(JXShape* shape, quint32 customBits);

} // namespace ThemeStyle
