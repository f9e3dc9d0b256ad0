#pragma once
// A topic (kinds 27-32).
//
// Fields owned by layout (written by the layout engine, read by everyone):
//   m_pos / m_size (JXOpeObject), m_branchRect, m_layoutDirty, m_layoutSide,
//   m_connectorFrom / m_connectorTo, m_layoutExt, the text's cached size
//   (JXText::setCachedSize). The model marks m_layoutDirty through
//   markLayoutDirty() whenever content that changes the measured size changes;
//   layout clears it.
// Fields owned by the model: everything else (tree ids, content, formats,
// collapse/drill state, layout code as a setting).
#include "JXShape.h"
#include "DLinkedNodeInfo.h"
#include <QList>
#include <QVector>
#include <functional>
#include <vector>

class JXText;
class JXHyperlinkSheet;
class JXAttachmentSheet;
class JXCommentSheet;
class JXTaskInfo;
class JXSlideIDSheet;
class JXSlideShow;
class JXMark;

struct JXNote
{
    QString html;
    int align = 1;
    int width = 0;           // pixels / dpiScale, truncated
    int height = 0;
    bool widthSet = false;
    bool show = false;       // standing note
    bool pinned = false;
    int scroll = 0;
    QPointF offset;
    bool isEmpty() const { return html.isEmpty(); }
    bool operator==(const JXNote& o) const
    {
        return html == o.html && align == o.align && width == o.width && height == o.height
            && widthSet == o.widthSet && show == o.show && pinned == o.pinned
            && scroll == o.scroll && offset == o.offset;
    }
};

class JXMMShape : public JXShape
{
public:
    explicit JXMMShape(int kind = JXKind::SubTopic);
    ~JXMMShape() override;

    JXMMShape* objToMMShape() override { return this; }
    JXCallout* objToCallout() override;
    bool kindFits(int t) const override;
    JXText* text() const override { return m_text; }
    JXTextFormat getTextFormat() const override;

    // tree (by ids; the page resolves them)
    uint parentId() const { return m_parentId; }
    void setParentId(uint id) { m_parentId = id; }
    const QVector<uint>& subIds() const { return m_subIds; }
    QVector<uint>& subIdsRef() { return m_subIds; }
    JXMMShape* parentShape() const;
    int subShapeNum() const override { return m_subIds.size(); }
    JXMMShape* subShapeAt(int i) const;
    int level() const;          // 0 for a root
    int levelIndexTheme() const override;

    void mmSubLevelShapes(QVector<JXMMShape*>& list, bool = false, bool = false,
                          bool withConnectorLookup = false) const;
    QVector<JXMMShape*> mmSubShapesWithCallout() const;
    void allBranchShapes(QVector<JXMMShape*>& list, bool self, bool = false) const;
    QVector<JXMMShape*> allBranchShapes(bool self, bool visibleOnly = false) const;
    void toggledShapes(QVector<JXMMShape*>& list, bool) const;
    // The direct subtopics that would hide topics of their own when folded.
    void preToggleShapes(QVector<JXMMShape*>& list) const;
    bool isAncestorOf(const JXMMShape* other) const;

    // new sub-topic after/before reference (last when null); no undo of its own
    JXMMShape* addSubTopic(JXMMShape* reference, bool before, bool select);
    // place an existing topic (already on the page) under this one
    void insertSubShape(JXMMShape* child, int index);
    void detachSubShape(JXMMShape* child);
    static void changeTopicType(JXMMShape* topic, int kind);

    // traversal
    JXMMShape* travelNext() const;
    JXMMShape* travelPrevious() const;
    JXMMShape* travelBranchNext() const;
    JXMMShape* travelBranchPrevious() const;
    JXMMShape* travelLeft() const;
    JXMMShape* travelRight() const;
    JXMMShape* levelFirstShape() const;
    JXMMShape* levelLastShape() const;

    // layout settings
    int layoutCode() const { return m_layoutCode; }
    void setLayoutCode(int code) { m_layoutCode = qint16(code); markLayoutDirty(); }
    void setLayout(int code, bool undo);
    virtual void allowedLayouts(std::vector<int>& codes) const;
    bool isCollapsed() const { return m_collapsed; }
    void setCollapsed(bool c) { m_collapsed = c; markLayoutDirty(); }
    bool isDrilled() const { return m_drilled; }
    void setDrilled(bool d) { m_drilled = d; }
    bool canDrill() const;
    uint drilledTopicId() const { return m_drilledTopicId; }
    void setDrilledTopicId(uint id) { m_drilledTopicId = id; }
    uint redirectId() const { return m_redirectId; }
    void setRedirectId(uint id) { m_redirectId = id; }
    bool isHidden(bool = true) const override;
    bool isFishHead() const override;

    // layout-owned state
    QRectF m_branchRect;              // subtree extent (page units)
    QPointF m_connectorFrom, m_connectorTo;
    void* m_layoutExt = nullptr;      // layout's own per-topic data
    static std::function<void(void*)> s_layoutExtDeleter;
    qint8 m_layoutSide = 0;
    bool m_layoutDirty = true;
    void markLayoutDirty();           // this topic and its ancestors
    void calcLayout();                // invalidate measured size, mark dirty
    QRectF levelOutline(bool withSubtopics, bool = false) const;

    // numbering
    int numberingStyle() const { return m_numberingStyle; }
    int numberingDepth() const { return m_numberingDepth; }
    void setNumbering(int style, int depth) { m_numberingStyle = quint8(style); m_numberingDepth = quint8(depth); markLayoutDirty(); }

    // margins (-6 = default of the kind)
    double margin(int side) const { return m_margins[side & 3]; }
    void setMargin(int side, double v) { m_margins[side & 3] = v; markLayoutDirty(); }
    int marginOrWidthIndexByType() const;

    // picture position 0-4, image-background flag
    int imagePos() const { return m_imagePos; }
    void setImagePos(int pos, bool undo);
    bool isImageBackMode() const override { return m_imageBack; }
    void setImageBackMode(bool b) { m_imageBack = b; }

    // branch formats
    enum BranchBit : quint32 { OwnArrow = 0x8, OwnWeight = 0x10, OwnColor = 0x20, OwnFill = 0x40,
                               OwnDash = 0x80 };
    quint32 branchFlags() const { return m_branchFlags; }
    void setBranchFlags(quint32 f) { m_branchFlags = f; }
    int connectorStyle() const { return m_connectorStyle; }
    void setConnectorStyle(int s) { m_connectorStyle = qint8(s); }
    void setBranchArrow(int code) { m_branchArrow = qint16(code); m_branchFlags |= OwnArrow; }
    void setBranchDash(int n) { m_branchDash = qint8(n); m_branchFlags |= OwnDash; }
    void setBranchWeight(double px) { m_branchWeight = float(px); m_branchFlags |= OwnWeight; }
    void setBranchThickness(double v) { m_branchThickness = float(v); }
    void setBranchColor(const JXColor& c) { m_branchColor = c; m_branchFlags |= OwnColor; }
    void setBranchFill(const JXColor& c) { m_branchFill = c; m_branchFlags |= OwnFill; }
    JXColor branchColor() const { return m_branchColor; }
    JXColor branchFill() const { return m_branchFill; }
    int branchArrow() const { return m_branchArrow; }
    int branchDash() const { return m_branchDash; }
    double branchWeight() const { return m_branchWeight; }
    double branchThickness() const { return m_branchThickness; }
    // effective values (own, else inherited from the parent chain, else the given default)
    JXColor reflectBranchColor() const;
    JXColor reflectBranchFill() const;
    double reflectBranchWeight() const;
    int reflectDash() const;
    double reflectThickness() const { return m_branchThickness; }
    int reflectArrow() const;

    // sunburst sector
    double sectorSize() const { return m_sectorSize; }
    void setSectorSize(double s) { m_sectorSize = s; }
    double sectorWeight() const { return m_sectorWeight; }
    void setSectorWeight(double w) { m_sectorWeight = w; }

    // note
    bool hasNote() const;
    const JXNote& note() const;
    JXNote& noteRef();
    QString noteHtml() const { return note().html; }
    void setNoteHtml(const QString& html);
    void clearNote();
    virtual QPointF noteAnchor() const { return rect().topRight(); }

    // content sheets (created on first use)
    JXHyperlinkSheet* hyperlinkSheet();
    JXAttachmentSheet* attachmentSheet();
    JXCommentSheet* commentSheet();
    bool hasHyperlinks() const;
    bool hasAttachments() const;
    bool hasComments() const;

    // task record
    JXTaskInfo taskInfo() const;
    void setTaskInfo(const JXTaskInfo& info);
    // Changes a task record that is not empty in place; false when there is none.
    bool editTaskInfo(const std::function<void(JXTaskInfo&)>& change);
    bool hasTask() const;
    bool subHasTask() const;
    // Descendant topics that are tasks, in branch order.
    QVector<JXMMShape*> subTaskListShapes() const;
    bool m_taskMenu = false;

    // slides and topic links
    JXSlideIDSheet& slideIDSheet();
    bool hasSlide() const;
    // Removes this topic's slides from every deck of its page (not undoable).
    void clearSlide();
    // Deck holding slide i of this topic (in slideIDSheet order), or null.
    JXSlideShow* slideByIndex(int i);
    // Drops this topic's id from the topic lists of every mark; true when one changed.
    bool clearMarkIDs(bool notify);
    QList<btdp::DLinkedNodeInfo>& beDLinkedNodesRef();
    QList<btdp::DLinkedNodeInfo> beDLinkedNodes() const;

    // marks on this topic (children of kind 26)
    QVector<JXMark*> marks() const;
    // Drops the tag-search highlight of this topic's tags.
    void clearMarkDataFindFlags();
    JXMark* findMark(const QString& group, const QString& name) const;
    JXMark* addMark(const QString& group, const QString& name);
    bool removeMark(const QString& group, const QString& name, bool = true, bool = true);
    bool removeMark(JXMark* mark, bool, bool, bool);
    bool hasTextMark() const;
    bool isExistTextMark2(QList<JXMark*>& tags) const;
    void reOrderMark();
    // Attaches a mark object of the group (once).
    void addMarkToChild(JXMark* mark, const QString& group);
    // The "resource" tags follow the task record's resource names.
    void updateResoursesMark();
    // Group of the clicked mark of this topic (the view's mark under the
    // mouse, else the highlighted one) and that mark; "" and null when none.
    QString markGroupName(JXMark** clicked) const;
    // True when the topic already shows its tag names (tags are drawn by name).
    bool isExistDisplayTagNames() const;

    // float button offset, state flags
    QPointF floatButtonOffset;
    // >>> floating layer (floating/JXFloat.cpp)
    // Code of the own float button under pagePt (-1 none) and keeps it as the
    // highlighted button; (0, 0) clears the highlight.
    int pickStaticFloatButton(QPointF pagePt);
    int staticFloatHit = -1;
    // <<< floating layer
    // >>> themes (theme/ThemeApply.cpp): theme formats again after a move
    // under newParent (null: the page theme of a free topic)
    static void applyFormatWhenDocking(JXMMShape* topic, JXMMShape* newParent, bool cover);
    // <<< themes
    // >>> layout (layout/TopicGeometry.cpp): side of a main topic around a
    // map's main idea (0 automatic, 1 right, -1 left); geometry set from
    // outside the layout (undo, tools) is reported to the layout
    int mapSide() const { return m_mapSide; }
    void setMapSide(int side);
    void setPin(const QPointF& p) override;
    void setSize(const QSizeF& s) override;
    static void (*s_geometryHook)(JXMMShape*);
    // <<< layout
    bool specialState = false;
    bool keepHover = false;
    double widthAddition = 0;

    bool hasContentExtras() const { return m_content != nullptr; }

protected:
    void attachToPage(JXPage* page) override;

    struct Content;
    Content& content();
    const Content* contentPtr() const { return m_content; }

    JXText* m_text = nullptr;
    Content* m_content = nullptr;    // rarely used content, created on first use
    QVector<uint> m_subIds;
    uint m_parentId = 0;
    uint m_drilledTopicId = 0;
    uint m_redirectId = 0;
    double m_margins[4] = {-6, -6, -6, -6};
    double m_sectorSize = 0;
    double m_sectorWeight = 0;
    JXColor m_branchColor;
    JXColor m_branchFill;
    float m_branchWeight = 1.f;
    float m_branchThickness = 0.f;
    quint32 m_branchFlags = 0;
    qint16 m_layoutCode = 0;
    qint16 m_branchArrow = 0;
    qint8 m_connectorStyle = 0;
    qint8 m_branchDash = 0;
    quint8 m_numberingStyle = 0;
    quint8 m_numberingDepth = 1;
    quint8 m_imagePos = 0;
    bool m_imageBack = false;
    bool m_collapsed = false;
    bool m_drilled = false;
    qint8 m_mapSide = 0;        // layout: see mapSide()

    friend class JXDocXmlReader;
    friend class JXDocXmlWriter;
};
