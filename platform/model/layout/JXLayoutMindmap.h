#pragma once
// Layout of the page's topic trees. Incremental: only dirty branches are
// measured and placed again; a relayout ends with the page rectangle,
// relationships, boundaries, callouts, the spatial index and the dirty area.

#include <QRectF>
#include <functional>

class JXPage;
class JXMMShape;

class JXLayoutMindmap
{
public:
    // Lays out every dirty tree of the page.
    static void reLayoutMindMap(JXPage* page);
    // The same, with between called once the topics have their places and
    // before the index learns of the new ones (which show no sooner): the
    // page is laid out again only once it returns.
    static void reLayoutMindMap(JXPage* page, const std::function<void()>& between);
    // A layout of the page waits between its pieces.
    static bool isPaused(const JXPage* page);
    // Lays out that topic's tree (force: even when clean).
    static void reLayoutMindMap(JXMMShape* topic, bool force);
    // Everything from scratch.
    static void placeAllShapes(JXPage* page);

    static int mmMaxLevelInShape(JXMMShape* topic, int& max, bool visibleOnly, int start, bool);
    static int mmMaxLevelInPage(JXPage* page);

    // Page rectangle = content + 200 on each side; true when it changed.
    static bool extendPage(JXPage* page);
    // Bounding rectangle of everything shown on the page.
    static QRectF contentRect(JXPage* page);
    // True when the last relayout changed the page rectangle.
    static bool lastExtendChanged();
    // Topics measured by the last relayout (tests).
    static int lastMeasuredCount();

    // Effective layout rule of the page's trees for a root topic.
    static int rootRule(const JXPage* page, const JXMMShape* root);
};
