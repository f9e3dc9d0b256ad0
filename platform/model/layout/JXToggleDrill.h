#pragma once
// Collapse/expand and drill-down of branches. Each call records its own undo
// step unless the caller has a record open.

class JXPage;
class JXMMShape;

class JXToggleDrill
{
public:
    static void toggle(JXMMShape* topic, bool collapse);
    static void stopToggle(JXMMShape* topic);
    static void drill(JXMMShape* topic, bool);
    static void stopDrill(JXMMShape* topic);     // one level up
    static void stopDrillIn(JXMMShape* topic);   // leave drill-down entirely
    // Show levels below topic (null = main idea): 1-9, 10000 = all, 0 = topic only.
    static void displayShapesByLevel(JXPage* page, JXMMShape* topic, int level, bool undo);
    static bool recursiveStopToggleAndDrill(JXPage* page, JXMMShape* topic);
    static void stopToggleAndDrillShape(JXPage* page, JXMMShape* topic);
    static void stopAllToggleAndDrill(JXPage* page, bool, bool);
};
