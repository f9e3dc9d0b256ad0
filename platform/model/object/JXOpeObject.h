#pragma once
// A selectable object: position and size in page units.
#include "JXObject.h"
#include "JXPaint.h"
#include "JXLineFormat.h"
#include "JXShadow.h"
#include "JXTextFormat.h"
#include <QImage>
#include <QPixmap>
#include <QPointF>
#include <QRectF>
#include <QSizeF>

class JXText;
class JXView;

class JXOpeObject : public JXObject
{
public:
    enum OpeFlag : unsigned { DragPreview = 0x100, Hidden = 0x1000, MarkHighlighted = 0x4000 };

    explicit JXOpeObject(int type = 0) : JXObject(type) {}

    JXOpeObject* objToOpeObject() override { return this; }

    // geometry: written by layout; pos() is the top-left corner
    QSizeF size() const { return m_size; }
    virtual void setSize(const QSizeF& s) { m_size = s; }
    QPointF pos() const { return m_pos; }
    QPointF topLeft() const { return m_pos; }
    virtual void setPin(const QPointF& p) { m_pos = p; }
    QRectF rect() const { return QRectF(m_pos, m_size); }
    QPointF center() const { return rect().center(); }

    virtual QRectF getOperateOutline(bool withDecorations) const;
    virtual QRectF getOutline2(unsigned flags) const;
    QRectF outline(unsigned flags) const { return getOutline2(flags); }

    virtual bool isGrouped() const { return false; }
    // Moves freely on the page (arrow keys nudge it instead of walking the map).
    virtual bool isFreeMovable() const { return false; }
    virtual bool isHidden(bool = true) const { return (m_opeFlags & Hidden) != 0; }
    unsigned opeFlags() const { return m_opeFlags; }
    void addOpeFlag(unsigned flag, bool = false) { m_opeFlags |= flag; }
    void removeOpeFlag(unsigned flag, bool = false) { m_opeFlags &= ~flag; }

    virtual JXPaint getFillFormat() const { return JXPaint(); }
    virtual JXLineFormat getLineFormat() const { return JXLineFormat(); }
    virtual JXShadow getShadowFormat() const { return JXShadow(); }
    virtual JXTextFormat getTextFormat() const;
    virtual JXText* text() const { return nullptr; }

    JXView* getView() const;

    // Rendering; defined by the painting code.
    QImage toImage(const QColor& bg, const QSizeF& size, unsigned flags, int dpiX, int dpiY,
                   int margin);
    QPixmap toBitmap(const QColor& bg, const QSize& size, unsigned flags, int margin,
                     bool keepRatio);
    // toBitmap's picture as an image: usable outside the GUI thread.
    QImage toFramedImage(const QColor& bg, const QSize& size, unsigned flags, int margin,
                         bool keepRatio);

protected:
    QPointF m_pos;
    QSizeF m_size;
    unsigned m_opeFlags = 0;
};
