#pragma once
// An item of a page or of a topic.
#include "JXOpeObject.h"
#include "JXText.h"
#include <QVector>

class QDomElement;

class JXImage;
class Theme;
struct TextFindResult;

class JXItem : public JXOpeObject
{
public:
    explicit JXItem(int type = 0) : JXOpeObject(type) {}

    JXItem* objToItem() override { return this; }

    // clipboard / library XML of one item with its branch and resources
    static JXItem* fromString(JXPage* page, const QString& xml, unsigned flags);
    QString toString() const;

    QString plainText() const;
    JXItem* itemParent() const;
    // Floating topics and pictures or clip art lying on the page itself.
    bool isFreeMovable() const override;

    virtual void scaleToSize(double w, double h, bool keepRatio);
    virtual void updateRate(double, double) {}
    virtual void moveTo(const QPointF& p) { setPin(p); }
    void changePicturePos(const QPointF& p);
    void removePictures();
    JXImage* lastChildPicture() const;
    QVector<JXImage*> pictures() const;
    virtual void updateTransform() {}
    virtual void updateOutline(bool) {}
    virtual void layoutForShapeChanged();
    bool isClipart() const { return m_type == JXKind::Clipart; }
    // Writes the item into an SVG document: its content as children of root,
    // shared definitions into defs. 6400 = clip-art preview: the item at the
    // origin of its own picture. Pictures and clip art write their image.
    void saveToSvg(QDomElement& root, QDomElement& defs, unsigned flags) const;
    // >>> themes (theme/ThemeApply.cpp)
    // Writes the theme's formats for the item's kind and level into it (and
    // its attached items); cover also drops the formats the user set.
    void applyTheme(Theme* theme, bool cover);
    // <<< themes

    virtual void getObjectVector(QVector<JXItem*>& items, bool) { items.append(this); }

    void findFromPlainTexts(const QString& text, QVector<TextFindResult>& hits, unsigned flags);
    bool findFromRichTexts(const QString& text, QVector<TextFindResult>& hits, unsigned flags);
    void getSpellCheckTexts(QVector<JXText::SpellCheckItem>& items);
};
