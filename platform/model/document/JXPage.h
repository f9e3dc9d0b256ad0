#pragma once
// One page (sheet) of a document.
//
// Fields owned by layout and painting (written by layout/paint/view code):
//   m_pageRect, m_dirtyRect, m_zoom, m_scrollRatio, m_cornerK, m_renderCount,
//   m_drawScaleOverride, m_spatialExt and the geometry of every shape.
// The model owns the object list, ids, the topic tree and every setting.
//
// Children (JXObject::childAt) are the page's shapes in z-order: topics of
// every kind, relationships, boundaries, summaries, free pictures, traces.
// Marks and pictures of a topic are children of that topic.
#include "JXOpeObject.h"
#include "JXPrintConfig.h"
#include "JXPaint.h"
#include "JXSlideSheet.h"
#include "DLinkedNodeInfo.h"
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QTransform>
#include <QVector>
#include <functional>

class JXDocument;
class JXMMShape;
class JXItem;
class JXText;
class JXMMConnector;
class JXRelatConnector;
class JXBoundary;
class Theme;
class QPainter;
struct TextFindResult;

class JXPage : public QObject, public JXOpeObject
{
    Q_OBJECT
public:
    static constexpr uint kFirstPageId = 300000000u;

    explicit JXPage(JXDocument* doc = nullptr);
    ~JXPage() override;

    bool isPageObject() const override { return true; }
    const std::vector<JXObject*>& shapes() const { return m_children; }
    JXDocument* document() const { return m_doc; }
    void setDocument(JXDocument* doc) { m_doc = doc; }

    QString name() const { return m_name; }
    void setName(const QString& n) { m_name = n; }
    QString nameToFile() const;
    // The page's topic outline as JSON: {"pages":[{"id","name","topics":[...]}]}.
    bool publishTopicOutline(const QString& path) const;
    // This page's entry of an outline file.
    QJsonObject topicOutline() const;
    // The page picture of share and publish packages (80: the bitmap output flags).
    QImage publishImage(int quality);
    static uint normalizePageId(qint64 id);   // ids below 300,000,000 read as + 300,000,000

    // shapes
    void addShape(JXItem* item, bool bindId);
    void insertShape(int index, JXItem* item, bool bindId);
    JXObject* createObjectByType(int type, bool bindId);
    void remove(JXObject* obj, bool del);
    bool isInPage(const JXObject* obj) const;
    // Page rectangle = content + 200 on each side (the view's ideal scene size
    // is at least its viewport); raises view event 13 when the rectangle
    // differs from the one last reported.
    void extendPage();
    // The page rectangle changed since it was last reported with event 13;
    // the change counts as reported from now on.
    bool takeRectChange()
    {
        if (m_pageRect == m_announcedRect)
            return false;
        m_announcedRect = m_pageRect;
        return true;
    }
    // Lays out every topic tree of the page from scratch.
    void placeAllShapes();

    // lookups
    JXObject* objectByID(uint id) const { return m_index.value(id, nullptr); }
    JXItem* getItemByID(uint id) const;
    JXMMShape* getMMShapeByID(uint id) const;
    JXMMConnector* getMMConnectorByID(uint id) const;
    int objectCount() const { return m_index.size(); }

    // Objects under pt (grown by tolerance page units), topmost first.
    QVector<JXOpeObject*> getObjectsAt(QPointF pt, double tolerance = 0) const;
    JXMMShape* centerTopic(bool evenDrilled = true) const;
    uint centerTopicId() const { return m_centerId; }
    void setCenterTopicId(uint id) { m_centerId = id; }
    QVector<JXMMShape*> getMMShapeAll(bool visibleOnly) const;
    QVector<JXMMShape*> topMMShapes() const;
    QVector<JXMMShape*> topMMShapesVisible() const;
    QVector<JXItem*> topShapesAll() const;
    QVector<JXRelatConnector*> relationships() const;
    QVector<JXBoundary*> boundaries() const;
    QPair<int, int> getShapeCount(bool withCharacters) const;
    int topicCount() const;
    void forEachTopic(const std::function<void(JXMMShape*)>& fn) const;
    // Topics in find order: each tree depth-first from its root, callouts last.
    QVector<JXMMShape*> topicsInFindOrder() const;
    // Text hits of every topic (hidden ones included), in find order.
    void findFromPlainTexts(const QString& text, QVector<TextFindResult>& hits, unsigned flags) const;
    // Note/comment (flag 4) or tag (flag 8) hits of every topic, topic-text
    // hits without either; true when matches of hidden topics were left out.
    bool findFromRichTexts(const QString& text, QVector<TextFindResult>& hits, unsigned flags) const;

    // settings
    int layoutCode() const { return m_layout; }
    void setLayoutCodeValue(int code) { m_layout = code; }
    bool isLayoutFishBone() const { return m_layout == 23 || m_layout == 24; }
    bool isLayoutAny() const { return m_layoutAny; }
    void setLayoutAny(bool b) { m_layoutAny = b; }
    // The map's layout (the main idea follows it), without undo; relayout lays the map out again.
    void setPageLayout(int code, bool relayout);
    bool canLayoutAny() const { return m_layout != 30 && m_layout != 31 && m_layout != 32; }
    uint themeId() const { return m_themeId; }
    void setThemeId(uint id) { m_themeId = id; }
    int colorThemeNo() const { return m_colorTheme; }
    // The page's colour theme (null when the theme manager has none of that number).
    class ThemeColor* themeColor() const;
    // The colour the page shows behind its map: a solid fill's colour, else
    // the theme's page colour.
    QColor backgndColor() const;
    void setColorThemeNo(int n) { m_colorTheme = n; }
    uint textThemeId() const { return m_textTheme; }
    void setTextThemeId(uint id) { m_textTheme = id; }
    int rainbowMode() const { return m_rainbow; }
    void setRainbowModeValue(int m) { m_rainbow = m; }
    int effectIndex() const { return m_effect; }
    void setEffectIndex(int e) { m_effect = e; }
    // >>> themes (theme/ThemeApply.cpp): apply without undo (callers wrap it);
    // the formats are written into the page's objects; cover drops user formats
    void applyTheme(unsigned themeId, bool cover);
    void applyTheme(Theme* theme, bool cover);
    void applyThemeColor(unsigned colorThemeNo, bool cover);
    void applyThemeText(unsigned textThemeId, bool cover);
    void applyRainbowMode(int mode, bool cover);
    // The page holds formats the user set that a theme would cover.
    bool existCustomFormat(bool shapes, bool colours, bool texts) const;
    bool existCustomFontFormat() const;
    // Builds a custom theme from the look of the page's objects, one level
    // from the first object of each kind (theme/ThemeGenerate.cpp): themeId 0
    // appends a new theme, a custom id (> 10000) updates that theme. The
    // theme's text, shape and effect records take the theme's id.
    static Theme* generateThemeFromShape(JXPage* page, unsigned themeId, bool withBackground = true,
                                         bool withRainbow = false);
    // <<< themes
    const JXPaint& fill() const { return m_fill; }
    JXPaint getFillFormat() const override { return m_fill; }
    void setFill(const JXPaint& p) { m_fill = p; }
    bool hasBackground() const { return m_background; }
    void setBackground(bool b) { m_background = b; }
    int backgroundKind() const { return m_backgroundKind; }
    void setBackgroundKind(int k) { m_backgroundKind = k; }
    double hSpacing() const { return m_hSpacing; }
    double vSpacing() const { return m_vSpacing; }
    void setSpacing(double h, double v) { m_hSpacing = h; m_vSpacing = v; }
    bool applyToAllPictures() const { return m_allPictures; }
    void setApplyToAllPictures(bool b) { m_allPictures = b; }
    int branchLevel() const { return m_branchLevel; }
    void setBranchLevel(int l) { m_branchLevel = l; }
    int displayMode() const { return m_displayMode; }
    void setDisplayMode(int m) { m_displayMode = m; }
    double pageMargin(int i) const { return m_pageMargins[i & 1]; }
    void setPageMargin(int i, double v) { m_pageMargins[i & 1] = v; }
    bool hasTaskInPage() const;
    QString pictureFolder() const;   // per-page folder inside the document's working folder

    // view state (layout/view owned)
    double zoomFactor() const { return m_zoom; }
    void setZoomFactor(double z) { m_zoom = qBound(0.1, z, 10.0); }
    QPointF scrollRatio() const { return m_scrollRatio; }
    void setScrollRatioValue(const QPointF& r) { m_scrollRatio = r; }
    QRectF pageRect() const { return m_pageRect; }
    void setPageRect(const QRectF& r) { m_pageRect = r; }
    QRectF dirtyRect() const { return m_dirtyRect; }
    void addDirtyRect(const QRectF& r) { m_dirtyRect |= r; }
    void clearDirtyRect() { m_dirtyRect = QRectF(); }
    QRectF m_pageRect;
    QRectF m_dirtyRect;
    double m_zoom = 1.0;
    QPointF m_scrollRatio{0.5, 0.5};
    double m_cornerK = 0;
    int m_renderCount = 0;
    void* m_spatialExt = nullptr;          // painting's spatial index
    static std::function<void(void*)> s_spatialExtDeleter;
    // called after objects enter/leave the page or are re-indexed (paint's index hook)
    static std::function<void(JXPage*, JXObject*, bool added)> s_objectHook;

    JXPrintConfig printConfig;
    JXSlideSheet& slideSheet() { return m_slides; }
    const JXSlideSheet& slideSheet() const { return m_slides; }
    JXSlidePage* actSlidePage() const { return m_slides.actSlidePage(); }
    // Slide drawing: the drawing zoom pair and the branch zoom are set around
    // the calls; updateDZMat builds the drawing matrix from them (flag 0x20,
    // else the identity: screen).
    QPointF m_drawZoom{1.0, 1.0};
    double m_branchZoom = 1.0;
    QTransform m_dzMat;
    void updateDZMat(unsigned flags);
    // Page background over target (painter units).
    void drawSlideBkgnd(QPainter* p, const QRectF& target, int);
    // The slide's branch where the painter puts page points, scaled by the
    // drawing matrix; 0x2000 adds the slide's toggle buttons and note boxes.
    void drawSlideBranch(QPainter* p, JXSlidePage* slide, unsigned flags);

    QList<QPair<uint, btdp::DLinkedNodeInfo>> dLinkedShapeNodes;
    QList<QPair<JXText*, btdp::DLinkedNodeInfo>> tmpDLinkedNodes;

    // structure notifications used by undo and layout
    void registerObject(JXObject* obj);      // recursive
    void unregisterObject(JXObject* obj);    // recursive

private:
    JXDocument* m_doc;
    QString m_name;
    QHash<uint, JXObject*> m_index;          // every object of the page by id
    uint m_centerId = 0;
    int m_layout = 8;
    uint m_themeId = 41;
    int m_colorTheme = 1;
    uint m_textTheme = 41;
    int m_rainbow = 0;
    int m_effect = 0;
    JXPaint m_fill;
    bool m_background = false;
    int m_backgroundKind = 0;
    double m_hSpacing = 30;
    double m_vSpacing = 30;
    bool m_allPictures = false;
    bool m_layoutAny = false;
    int m_branchLevel = -1;
    int m_displayMode = 0;
    double m_pageMargins[2] = {0, 0};
    JXSlideSheet m_slides;
    QRectF m_announcedRect;                  // page rectangle last reported with event 13
};
