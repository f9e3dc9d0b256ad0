/*
 * Declares the tool that takes the pointer and key input of a view and keeps what a gesture needs
 * between press, move and release. Mode, operation kind and the last and press points live in
 * JXTool; the fields here add the dragged items, the pressed object, the topic being resized and
 * the relationship being edited. Many of these are plain pointers to page objects, so they must
 * not outlive an undo step, which replaces those objects. forgetObjects and dropTransientState are
 * overridden beside them.
 */
#pragma once
// The selection tool: every mode of the canvas (table of tool modes).

#include "JXTool.h"

#include <QList>
#include <QVector>

class JXRelatConnector;

class JXSelectTool : public JXTool
{
public:
    explicit JXSelectTool(JXView* view);

    void mousePress(QPointF pt, unsigned mods) override;
    void rightPress(QPointF pt, unsigned mods) override;
    void mouseMove(QPointF pt, unsigned mods) override;
    void mouseRelease(QPointF pt, unsigned mods) override;
    void mouseDoubleClick(QPointF pt, unsigned mods) override;
    void keyPress(int key, unsigned mods) override;
    void keyRelease(int key, unsigned mods) override;
    void setMiddleDown(bool down) override;
    int cursorAt(QPointF pt, unsigned mods) override;
    void finishOperation(QPointF pt, unsigned flags) override;
    void resetOperation() override;
    void dropTransientState() override;
    void forgetObjects() override;
    void drawOverlay(QPainter* p) override;

    // ---- keyboard commands ---------------------------------------------------
    void keyF2StartEditing();
    void spaceStartEditing(unsigned mods);
    bool isInitialString(JXItem* item) const;
    bool switchShapeByArrowKey(int key, bool extend);
    bool switchShapeByOtherKey(int key);
    bool keySelectMapFirstAndLast(int key);
    bool keyMultipleSelectSameLevel(int key);
    bool keyMultipleProcessing(int key);
    bool keyMultipleSelectNextLevelAll(int key);
    bool keyChangeTopicOrderInSuper(int key);
    bool copySameShapeUpOrDown(bool up);
    bool switchBackOrFrontSelected(bool back);
    void collapseMainIdeaToCenter();
    bool keyMoveShape(int key, double dx, double dy);
    void clearRelationship();
    bool processScaleByWidth(double width);

    // ---- drop preview (read by painting and tests) --------------------------
    struct DropInfo {
        JXMMShape* target = nullptr;   // new parent (null: free position)
        // Stays -1 while no position among sub-topics is chosen, so check it before using it as an
        // index.
        int index = -1;                // position among the target's sub-topics
        QRectF indicator;              // where the dragged topic would land
        bool refused = false;          // into its own branch
        int mapSide = 0;               // onto a map's main idea: 1 right, -1 left
    };
    // Returns a reference to the live preview, not a snapshot; copy it if the values must survive
    // the next change to the drag.
    const DropInfo& dropInfo() const { return m_drop; }
    // Null while no start topic is set, so callers must test it.
    JXMMShape* relationshipStart() const { return m_relStart; }

private:
    JXPage* page() const;
    void startDrag(QPointF pt);
    void updateDrop(QPointF pt);
    void commitDrag(QPointF pt, unsigned mods);
    void commitRubberBand(unsigned mods);
    void updateHover(QPointF pt);
    JXMMShape* topicAt(QPointF pt, const QVector<JXMMShape*>& exclude) const;
    int floatButtonAt(QPointF pt, JXMMShape** topic) const;
    bool toggleAt(QPointF pt, JXMMShape** topic) const;
    int controlPointAt(QPointF pt, JXRelatConnector** rel) const;
    bool resizeHandleAt(QPointF pt, JXMMShape** topic) const;
    void selectAndNotify(JXOpeObject* obj);
    QVector<JXMMShape*> selectedTopics() const;

    QVector<JXItem*> m_dragItems;
    QVector<QPointF> m_dragStart;
    JXOpeObject* m_pressObject = nullptr;
    JXMMShape* m_pressButtonTopic = nullptr;
    int m_pressButton = 0;
    bool m_pressOnMark = false;
    JXMMShape* m_resizeTopic = nullptr;
    double m_resizeStartWidth = 0;
    JXRelatConnector* m_ctrlRel = nullptr;
    int m_ctrlIndex = 0;
    QPointF m_ctrlStart;
    JXMMShape* m_relStart = nullptr;
    QPointF m_panCentre;
    DropInfo m_drop;
    // Ids are kept instead of pointers because undo replaces page objects, and a stored pointer
    // would then dangle.
    QList<QVector<uint>> m_history;      // selection history for back/forward, by id
    // -1 goes with the empty history; 0 would already name a first entry.
    int m_historyPos = -1;
};
