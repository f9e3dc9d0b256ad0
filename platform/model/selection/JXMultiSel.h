/*
 * Lets several objects be handled as one JXOpeObject, so code that asks a single object for its
 * outline, fill or text format can ask a selection as well. The format getters and isConnector
 * answer from the reference item, while the outline combines all members. Adding an item also
 * makes it the reference, and setRefItem moves the reference without changing the members.
 */
#pragma once
// Selection of more than one object. Holds pointers, owns nothing
// (except with removeAndDeleteChilds, used for drag previews).
#include "JXOpeObject.h"
#include <QSet>
#include <QVector>

class JXMMShape;
class JXItem;

class JXMultiSel : public JXOpeObject
{
public:
    explicit JXMultiSel(JXPage* page = nullptr, bool = false);
    JXMultiSel* objToMultiSel() override { return this; }

    JXPage* selPage() const { return m_selPage; }
    void addSubObj(JXItem* item);
    void addSubObjs(const QVector<JXItem*>& items);
    void removeSubObj(JXItem* item);
    int count() const { return m_items.size(); }
    // An index out of range gives null, as QVector::value returns a default value there.
    JXItem* itemAt(int i) const { return m_items.value(i); }
    const QVector<JXItem*>& items() const { return m_items; }
    bool contains(const JXItem* item) const { return m_members.contains(const_cast<JXItem*>(item)); }
    void clear()
    {
        m_items.clear();
        m_members.clear();
        m_ref = nullptr;
    }

    void allMMShapes(QVector<JXMMShape*>& out) const;
    QVector<JXMMShape*> allMMShapes() const;
    QVector<JXMMShape*> topMMShapes(bool = false) const;
    JXMMShape* refMMShape() const;
    // An explicit reference wins over the order; without one the last member in the vector serves.
    // Null means there is neither.
    JXItem* refItem() const { return m_ref ? m_ref : (m_items.isEmpty() ? nullptr : m_items.last()); }
    // Membership is not checked. Passing null returns the choice to the last member.
    void setRefItem(JXItem* item) { m_ref = item; }
    JXTextFormat refTextFormat() const;
    JXTextFormat getTextFormat() const override { return refTextFormat(); }
    bool isConnector() const override;
    JXPaint getFillFormat() const override;

    bool isExistMainIdea() const;
    bool hasMMShape() const;
    bool hasMMTopic() const;
    bool hasImage() const;
    bool hasClipart() const;
    bool isClipart() const;
    bool isPicture() const;
    bool isBoundary() const;
    bool isSummary() const;
    bool isRelatConnector() const;
    bool isCallout() const;
    bool isMMConnector() const;
    // The reference item is the head topic of a fishbone map.
    bool isFishHead() const;
    void mmBranchFormatShapes(QVector<JXItem*>& items, unsigned filter, bool) const;
    void removeAndDeleteChilds();
    QRectF getOutline2(unsigned flags) const override;

private:
    JXPage* m_selPage;
    QVector<JXItem*> m_items;
    QSet<JXItem*> m_members; // m_items, for look-ups on large selections
    JXItem* m_ref = nullptr;
};
