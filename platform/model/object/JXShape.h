#pragma once
// A drawn shape with a shape format.
#include "JXItem.h"
#include "JXShapeFormat.h"

#include <QSharedData>

class JXPath;
class JXMMConnector;

class JXShape : public JXItem
{
public:
    explicit JXShape(int type = 0) : JXItem(type) {}

    JXShape* objToShape() override { return this; }

    const JXShapeFormat& shapeFormat() const { return m_format->format; }
    JXShapeFormat& shapeFormatRef() { return m_format->format; }   // own copy from here on
    void setShapeFormat(const JXShapeFormat& f) { m_format->format = f; }

    // >>> themes: effective formats, the page theme where the user set nothing
    // (theme/ThemeApply.cpp)
    JXPaint getFillFormat() const override;
    JXLineFormat getLineFormat() const override;
    JXShadow getShadowFormat() const override;
    // <<< themes

    // mask setters (format masks: fill 500-898, line 100-498, shadow 20-98)
    void setFillFormat(const JXPaint& fill, int mask);
    void setLineFormat(const JXLineFormat& line, int mask);
    void setShadowFormat(const JXShadow& shadow, int mask);
    void setFormat(const JXShapeFormat& fmt, int mask);
    static bool maskNeedsRelayout(unsigned mask);

    // custom-format bits: which parts the user set (a theme keeps them unless it covers)
    enum CustomBit : quint32 { CustomFill = 1, CustomLine = 2, CustomShadow = 4, CustomText = 8,
                               CustomShape = 16 };
    quint32 customFormatBits() const { return m_customBits; }
    void setCustomFormatBits(quint32 b) { m_customBits = b; }

    virtual bool setShapeStyle(int n) { m_shapeStyle = qint16(n); return false; }
    int shapeStyle() const { return m_shapeStyle; }
    int shapeStyleForUI() const { return m_shapeStyle <= 0 ? 1 : m_shapeStyle; }

    JXMMShape* superMMShape() const;
    JXMMShape* topLevelMMShape2(bool = false) const;
    virtual int subShapeNum() const { return 0; }
    virtual int levelIndexTheme() const { return 4; }
    int levelIndexRainbow(int mode) const;
    void updateRelationshipPos();

    bool hasPicture() const { return lastChildPicture() != nullptr; }
    virtual bool isImageBackMode() const { return false; }
    bool isMMTopic() const { return JXKind::isTopic(m_type); }
    bool isCanAddTopic() const { return isMMTopic() && m_type != JXKind::Callout; }
    bool isCanAddBoundary() const { return m_type >= JXKind::MainTopic && m_type <= JXKind::SubTopic; }
    bool isBoundary() const { return m_type == JXKind::Boundary; }
    bool isSummary() const { return m_type == JXKind::Summary; }
    bool isSummaryTopic() const { return m_type == JXKind::SummaryTopic; }
    bool isRelatConnector() const { return m_type == JXKind::Relationship; }
    bool isCallout() const { return m_type == JXKind::Callout; }
    bool isPicture() const { return m_type == JXKind::Picture; }
    bool isClipart() const { return m_type == JXKind::Clipart; }
    bool isMMConnector() const { return m_type == JXKind::MMConnector; }
    // >>> drops: the branch line object to the parent topic. Branch lines are
    // drawn from the topics' geometry and are no page objects, so there is
    // none to add to an undo record: null.
    JXMMConnector* toSuperConnector() const { return nullptr; }
    // <<< drops
    virtual bool isFishHead() const { return false; }
    virtual bool isLayoutTop() const { return false; }
    virtual void outlinePath(JXPath& path) const;

    // four kind values and one extra int (theme editor snapshots them)
    quint32 kindValue(int i) const { return i >= 0 && i < 4 ? m_kindValues[i] : 0; }
    void setKindValue(int i, quint32 v) { if (i >= 0 && i < 4) m_kindValues[i] = v; }
    int kindExtra() const { return m_kindExtra; }
    void setKindExtra(int v) { m_kindExtra = v; }

protected:
    // Shared until a shape changes its own: the topics of a large map mostly
    // keep the default format, one copy for all of them.
    struct SharedFormat : QSharedData
    {
        JXShapeFormat format;
    };
    static QSharedDataPointer<SharedFormat> defaultFormat();
    QSharedDataPointer<SharedFormat> m_format = defaultFormat();
    quint32 m_customBits = 0;
    qint16 m_shapeStyle = 1;
    int m_kindExtra = 0;
    quint32 m_kindValues[4] = {0, 0, 0, 0};
};
