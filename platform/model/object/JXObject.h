#pragma once
// Base of everything in a page. Not a QObject: a page holds tens of
// thousands of these.
#include <QString>
#include <QXmlStreamAttributes>
#include <memory>
#include <vector>

class JXPage;
class JXDocument;
class JXMMShape;
class JXMultiSel;
class JXImage;
class JXMark;
class JXItem;
class JXShape;
class JXBoundary;
class JXCallout;
class JXRelatConnector;
class JXOpeObject;
class JXPaint;

// Kind codes of page objects.
namespace JXKind {
enum : int {
    Picture = 25, Mark = 26, MainIdea = 27, MainTopic = 28, SubTopic = 29, FloatingTopic = 30,
    SummaryTopic = 31, Callout = 32, Boundary = 33, Summary = 34, MMConnector = 35,
    Trace = 36, Relationship = 37, Group = 38, Clipart = 39,
    Page = 100, MultiSel = 101
};
inline bool isTopic(int k) { return k >= MainIdea && k <= Callout; }
}

// XML this program does not know, kept on the nearest known object and
// written back unchanged.
struct JXUnknownXml
{
    QXmlStreamAttributes attributes;   // unknown attributes
    QString elements;                  // raw unknown child elements
    bool isEmpty() const { return attributes.isEmpty() && elements.isEmpty(); }
};

class JXObject
{
public:
    explicit JXObject(int type = 0);
    virtual ~JXObject();
    JXObject(const JXObject&) = delete;
    JXObject& operator=(const JXObject&) = delete;

    uint id() const { return m_id; }
    void setId(uint id);
    int type() const { return m_type; }
    // only kinds of this object's own class are taken
    void setType(int t)
    {
        if (kindFits(t))
            m_type = qint16(t);
    }

    JXObject* parentObj() const { return m_parent; }
    int childCount() const { return int(m_children.size()); }
    JXObject* childAt(int i) const
    {
        return i >= 0 && i < int(m_children.size()) ? m_children[size_t(i)] : nullptr;
    }
    int indexOfChild(const JXObject* c) const;
    void appendChild(JXObject* child, bool bindId);
    void insertChild(int index, JXObject* child, bool bindId);
    void removeChild(JXObject* child, bool del);
    void moveChildTo(JXObject* child, JXObject* newParent);
    JXObject* childByID(uint id, bool recursive = true) const;
    void bindToID();   // fresh ids for this object and its children
    const std::vector<JXObject*>& children() const { return m_children; }

    // page and document this object belongs to (null while detached)
    JXPage* page() const { return m_page; }
    JXDocument* document() const;

    virtual JXMMShape* objToMMShape() { return nullptr; }
    virtual JXMultiSel* objToMultiSel() { return nullptr; }
    virtual JXImage* objToImage() { return nullptr; }
    virtual JXMark* objToMark() { return nullptr; }
    virtual JXItem* objToItem() { return nullptr; }
    virtual JXShape* objToShape() { return nullptr; }
    virtual JXBoundary* objToBoundary() { return nullptr; }
    virtual JXCallout* objToCallout() { return nullptr; }
    virtual JXRelatConnector* objToRelatConnector() { return nullptr; }
    virtual JXOpeObject* objToOpeObject() { return nullptr; }
    virtual bool isPageObject() const { return false; }
    // A branch connector or a relationship (a selection: its reference item).
    virtual bool isConnector() const { return m_type == JXKind::MMConnector || m_type == JXKind::Relationship; }
    // The object's fill; empty for objects without one.
    virtual JXPaint getFillFormat() const;

    virtual QString typeNameU() const;
    // whether the kind code belongs to this object's class
    virtual bool kindFits(int t) const { return t == m_type; }

    JXUnknownXml* unknownXml() const { return m_unknown.get(); }
    JXUnknownXml& unknownXmlRef();
    void clearUnknownXml() { m_unknown.reset(); }

protected:
    // called when the object enters or leaves a page (recursively)
    virtual void attachToPage(JXPage* page);
    virtual void detachFromPage();
    friend class JXPage;
    friend class PendingObjects;

    uint m_id = 0;
    qint16 m_type = 0;
    bool m_layoutPending = false;   // the page engine's: added since the last layout
    JXObject* m_parent = nullptr;
    JXPage* m_page = nullptr;
    std::vector<JXObject*> m_children;
    std::unique_ptr<JXUnknownXml> m_unknown;
};
