#pragma once
// What a slide keeps of its branch: the expand state the user gave it on the
// slide (toggle buttons) and the outline the branch took when it was last
// prepared. toShapes puts the state on the topics and remembers theirs;
// JXSlidePage::recoveryFirstLevelState puts theirs back.
#include <QHash>
#include <QRectF>
#include <QSet>
#include <QVector>

class JXMMShape;

class JXSlideDataCollection
{
public:
    // Applies the stored collapse states to the shapes.
    void toShapes(const QVector<JXMMShape*>& shapes);
    // Stores the shapes' collapse states and the outline of those shown.
    void fromShapes(const QVector<JXMMShape*>& shapes);
    // Outline of the branch as last stored (page units; null before the first fromShapes).
    QRectF shapeOutline() const { return m_outline; }

    bool hasState(uint topicId) const { return m_collapsed.contains(topicId); }
    bool collapsedState(uint topicId) const { return m_collapsed.value(topicId, false); }
    void setCollapsedState(uint topicId, bool collapsed) { m_collapsed.insert(topicId, collapsed); }
    void removeState(uint topicId) { m_collapsed.remove(topicId); }
    // Drops the states of topics not in ids.
    void keepOnly(const QSet<uint>& ids);
    int stateCount() const { return m_collapsed.size(); }
    QList<uint> stateIds() const { return m_collapsed.keys(); }
    void clear() { m_collapsed.clear(); m_outline = QRectF(); m_before.clear(); }

    // Canvas states taken before the slide's states went on (per topic, the
    // first call wins until they are given back).
    void keepCanvasStates(const QVector<JXMMShape*>& shapes);
    QHash<uint, bool> takeCanvasStates();

    bool sameData(const JXSlideDataCollection& o) const { return m_collapsed == o.m_collapsed; }
    void copyFrom(const JXSlideDataCollection& o) { m_collapsed = o.m_collapsed; m_outline = o.m_outline; }

    // Outline of the shapes of a branch that are shown (page units).
    static QRectF visibleOutline(const QVector<JXMMShape*>& shapes);

private:
    QHash<uint, bool> m_collapsed;
    QHash<uint, bool> m_before;
    QRectF m_outline;
};
