#pragma once
// The current tool: turns page points and modifier bits (Shift 0x200,
// Ctrl 0x100, Alt 0x400) into hit tests, selection, drags, relationship
// drawing and text editing. One JXSelectTool per view does every mode.

#include <QColor>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QVector>

class JXView;
class JXPage;
class JXOpeObject;
class JXItem;
class JXMMShape;
class JXText;
class QPainter;

class JXTool
{
public:
    enum eToolType { eSelect = 0, eRelationship = 1, eFloating = 2, eFormatPainter = 4 };
    enum Modifier : unsigned { ModShift = 0x200, ModCtrl = 0x100, ModAlt = 0x400 };
    enum Mode { ModeSelect = 0, ModeRubberBand = 1, ModeRelationship = 2, ModeFormatPainter = 3,
                ModeDropPreview = 4, ModeLaser = 5, ModePencil = 6, ModeAddFloating = 7,
                ModeRectPen = 8, ModeEllipsePen = 9, ModeArrowPen = 10, ModeEraser = 11 };
    enum MouseState { MouseIdle = 0, MouseOnObject = 1, MouseEditing = 2, MouseOnPage = 9 };
    enum OpeKind { OpeNone = 0, OpePress = 1, OpeEditing = 2, OpeMoving = 3, OpeResizing = 4,
                   OpeRubberBand = 5, OpeSpacePan = 6, OpeExternalDrag = 11, OpeInsertText = 13,
                   OpeInsertClipart = 14, OpeInsertIdea = 15, OpeControlPoint = 20 };

    explicit JXTool(JXView* view);
    virtual ~JXTool();

    JXView* view() const { return m_view; }

    // ---- input (page points) ----------------------------------------------
    virtual void mousePress(QPointF pt, unsigned mods) = 0;
    virtual void rightPress(QPointF pt, unsigned mods) = 0;
    virtual void mouseMove(QPointF pt, unsigned mods) = 0;
    virtual void mouseRelease(QPointF pt, unsigned mods) = 0;
    virtual void mouseDoubleClick(QPointF pt, unsigned mods) = 0;
    virtual void keyPress(int key, unsigned mods) = 0;
    virtual void keyRelease(int key, unsigned mods) = 0;
    virtual void setMiddleDown(bool down) = 0;
    virtual void clearRightMouseStatus();
    virtual int cursorAt(QPointF pt, unsigned mods) = 0;
    virtual void finishOperation(QPointF pt, unsigned flags) = 0;
    virtual void selectObject(JXOpeObject* obj, bool notify);
    virtual JXOpeObject* getTopObjectAt(QPointF pt, bool deep);
    virtual void pickClickedStaticBtn();
    virtual void prepareTextEdit(JXText* text);
    virtual QPointF processCrossShape(JXTool* tool, QRectF topicRect);
    virtual void resetOperation();
    virtual void resetState();
    virtual void dropTransientState();
    // Drops every page object the tool points at: an undo step replaces them.
    virtual void forgetObjects();
    virtual void clearActiveShape();
    virtual void updateScaleEdgeAreas(const QVector<QRectF>& areas);
    virtual void updateToolOpeRect(bool);
    virtual void drawOverlay(QPainter* p);
    // Ctrl+wheel / pinch zoom keeping the page point under the pointer fixed.
    virtual void wheelZoom(QPointF pt, int angleDelta);

    // >>> insert drags from outside (tool/JXToolDrop.cpp)
    // kind 13 text or files, 14 clip art, 15 ideas. The view's drag preview
    // object (flag 0x100) follows the pointer; the view's drop target names
    // the topic under it and the object the drop would attach to.
    virtual bool startInsertDrag(QPointF pt, int kind);
    virtual void moveInsertDrag(QPointF pt);
    // Places the preview at pt and makes it part of the map: inside an undo
    // record the caller opened, else as one step of its own.
    virtual void releaseInsertDrag(QPointF pt, unsigned flags);
    virtual void resetInsertDrag();
    // Takes over objects a drop created (pictures): no longer previews,
    // attached to attachTo when it is a topic, selected.
    virtual void insertDragObjects(const QVector<JXItem*>& items, JXItem* attachTo = nullptr);
    // <<< insert drags

    // >>> presentation pens (tool/JXToolTrace.cpp)
    // Erases every trace of the page (they are not part of the map).
    void clearBrainstormingTrace(JXPage* page);
    // <<< presentation pens

    // ---- state ---------------------------------------------------------------
    bool isToolOperating() const;
    bool isDragging() const { return m_opeKind == OpeMoving || m_opeKind == OpeResizing
                                     || m_opeKind == OpeRubberBand || m_opeKind == OpeControlPoint
                                     || isInsertDragging(); }
    bool isInsertDragging() const { return m_opeKind >= OpeInsertText && m_opeKind <= OpeInsertIdea; }
    bool isDrawingTrace() const { return m_mode >= ModePencil && m_mode <= ModeEraser && m_mode != ModeAddFloating && m_leftDown; }
    int mode() const { return m_mode; }
    int kind() const { return m_mode; }
    void setMode(int mode);
    int mouseState() const { return m_mouseState; }
    int opeKind() const { return m_opeKind; }
    int secondaryState() const { return m_secondary; }
    JXOpeObject* hoveredObject() const { return m_hovered; }
    void setHoveredObject(JXOpeObject* o) { m_hovered = o; }
    JXOpeObject* hotObject() const { return m_hot; }
    void setHotObject(JXOpeObject* o) { m_hot = o; }
    QPointF lastMousePt() const { return m_lastPt; }
    QRectF rubberBand() const { return m_band; }

    bool m_leftDown = false;
    bool m_rightDown = false;
    bool m_middleDown = false;
    unsigned m_traceState = 0;
    bool m_spacePressed = false;
    int m_spaceCount = 0;
    bool m_spaceMoveMode = false;
    double m_spaceMoveDistance = 0;
    bool m_isDraggingFlag = false;        // mini toolbar reads these three
    bool m_isResizingFlag = false;
    bool m_isDrawingRelationFlag = false;
    bool m_finishRelationOnClick = false; // a click chooses insertRelationship(false)

    static QVector<QString> s_localString;
    static QColor s_textEditBkColor;
    static QString localString(int i, const char* fallback);

protected:
    // >>> presentation pens: pen modes take the mouse first (true = handled)
    bool traceMousePress(QPointF pt);
    bool traceMouseMove(QPointF pt);
    bool traceMouseRelease(QPointF pt);
    void drawTraces(QPainter* p) const;
    QVector<QPointF> m_tracePoints;       // stroke being drawn
    // <<< presentation pens
    // >>> floating layer: pop-ups and menus take the mouse first (true = handled)
    bool floatMousePress(QPointF pt);
    bool floatMouseMove(QPointF pt);
    bool floatMouseRelease(QPointF pt);
    int m_floatPress = -1;                // hit code under the press
    QPointF m_floatLast;                  // last point of a pop-up drag
    // <<< floating layer
    // >>> insert drags
    void placeInsertPreview(QPointF pt);
    QVector<JXItem*> insertPreviewItems() const;
    // <<< insert drags

    JXView* m_view;
    int m_mode = ModeSelect;
    int m_mouseState = MouseIdle;
    int m_opeKind = OpeNone;
    int m_secondary = 0;
    JXOpeObject* m_hovered = nullptr;
    JXOpeObject* m_hot = nullptr;
    QPointF m_lastPt;
    QPointF m_pressPt;
    QRectF m_band;
    QVector<QRectF> m_edgeAreas;
};
