/*
 * Keeps one page's shapes and answers questions about them. registerObject and unregisterObject
 * maintain m_index, through which the lookups find objects by id, nested ones included. The topic
 * tree is separate from the child list: a subtopic is also a direct child of the page, told apart
 * by a nonzero parent id, so the topic queries filter one flat list. Layout is handed to
 * JXLayoutMindmap, and extendPage passes a changed page rectangle on to the document as a view
 * event.
 */
#include "JXPage.h"
#include "ThemeStyle.h"
#include "JXDocument.h"
#include "JXMMShape.h"
#include "JXItem.h"
#include "JXImage.h"
#include "JXMark.h"
#include "JXConnector.h"
#include "JXRelatConnector.h"
#include "JXBoundary.h"
#include "JXCallout.h"
#include "JXTaskInfo.h"
#include "JXText.h"
#include "JXMarkSheet.h"
#include "JXLayoutMindmap.h"
#include "JXView.h"
#include "ThemeManager.h"
#include "ThemeRecords.h"
#include <QDir>

std::function<void(void*)> JXPage::s_spatialExtDeleter;
std::function<void(JXPage*, JXObject*, bool)> JXPage::s_objectHook;

JXPage::JXPage(JXDocument* doc) : JXOpeObject(JXKind::Page), m_doc(doc), m_slides(this)
{
    // registerObject skips the page itself, so its own page pointer has to be set here.
    m_page = this;
    m_fill.setSolidColor(JXColor(255, 255, 255));
}

JXPage::~JXPage()
{
    m_slides.clear();
    // children are deleted by JXObject; keep the index from being used meanwhile
    for (JXObject* c : m_children)
        c->m_parent = nullptr;
    // All parent pointers are already null, so no child can reach back into the list while it is
    // being walked. Clearing the list afterwards leaves the base class no dangling pointers.
    for (JXObject* c : m_children)
        delete c;
    m_children.clear();
    // The index is an untyped pointer here, so only the installed deleter knows how to free it.
    if (m_spatialExt && s_spatialExtDeleter)
        s_spatialExtDeleter(m_spatialExt);
}

QString JXPage::nameToFile() const
{
    QString out;
    out.reserve(m_name.size());
    for (const QChar c : m_name) {
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char(':')
            || c == QLatin1Char('*') || c == QLatin1Char('?') || c == QLatin1Char('"')
            || c == QLatin1Char('<') || c == QLatin1Char('>') || c == QLatin1Char('|')
            || c.unicode() < 0x20 || c.unicode() == 0x7f)
            out += QLatin1Char('_');
        else
            out += c;
    }
    // Leading dots go after the replacement: "../a:b" becomes ".._a_b" and then "_a_b". A name
    // that is empty or made only of dots gives an empty string, which callers must expect.
    while (out.startsWith(QLatin1Char('.')))
        out.remove(0, 1);
    return out.left(120);
}

uint JXPage::normalizePageId(qint64 id)
{
    // 5 becomes 300000005, while 300000000 and above stay as they are. Zero and negative ids are
    // not shifted, only cast.
    if (id > 0 && id < qint64(kFirstPageId))
        id += kFirstPageId;
    return uint(id);
}

void JXPage::registerObject(JXObject* obj)
{
    if (!obj || obj == this)
        return;
    obj->m_page = this;
    // An object without an id, or whose id another object already holds, gets a new one: if 7 is
    // taken and the document's last id is 12, the newcomer becomes 13. Registering the same object
    // again keeps its id.
    if (obj->m_id == 0 || (m_index.contains(obj->m_id) && m_index.value(obj->m_id) != obj))
        obj->m_id = m_doc ? m_doc->newObjectId() : uint(m_index.size() + 1);
    else if (m_doc)
        m_doc->noteObjectId(obj->m_id);
    m_index.insert(obj->m_id, obj);
    for (JXObject* c : obj->m_children)
        registerObject(c);
    if (JXMark* m = obj->objToMark())
        JXMarkSheet::markMoved(this, m, true);
    // Called last, so the hook sees the object indexed under its final id, with its children
    // already registered.
    if (s_objectHook)
        s_objectHook(this, obj, true);
}

void JXPage::unregisterObject(JXObject* obj)
{
    if (!obj || obj == this)
        return;
    for (JXObject* c : obj->m_children)
        unregisterObject(c);
    // The entry is erased only if it points to this very object, since another object may hold the
    // same id.
    auto it = m_index.find(obj->m_id);
    if (it != m_index.end() && it.value() == obj)
        m_index.erase(it);
    if (JXMark* m = obj->objToMark())
        JXMarkSheet::markMoved(this, m, false);
    if (s_objectHook)
        s_objectHook(this, obj, false);
    // Cleared last, so that the mark sheet and the hook still find the page on the object.
    obj->m_page = nullptr;
}

void JXPage::addShape(JXItem* item, bool bindId)
{
    insertShape(int(m_children.size()), item, bindId);
}

void JXPage::insertShape(int index, JXItem* item, bool bindId)
{
    if (!item)
        return;
    // An id of 0 makes registerObject issue a fresh one. Only the item's own id is reset, not
    // those of its children.
    if (bindId)
        item->m_id = 0;
    insertChild(index, item, false);
    if (JXMMShape* t = item->objToMMShape()) {
        // The first main idea becomes the centre; a later one takes over only when the stored id
        // no longer finds a topic.
        if (t->type() == JXKind::MainIdea && (!m_centerId || !getMMShapeByID(m_centerId)))
            m_centerId = t->id();
    }
}

// The new object is not yet on the page, so the caller must insert or delete it. Unknown types
// give null.
JXObject* JXPage::createObjectByType(int type, bool)
{
    switch (type) {
    case JXKind::Picture:
    case JXKind::Clipart:
        return new JXImage(type);
    case JXKind::Mark:
        return new JXMark;
    case JXKind::Boundary:
    case JXKind::Summary:
        return new JXBoundary(type);
    case JXKind::Relationship:
        return new JXRelatConnector;
    case JXKind::Callout:
        return new JXCallout;
    default:
        if (JXKind::isTopic(type)) {
            JXMMShape* t = new JXMMShape(type);
            t->text()->setPlainText(t->typeNameU());
            return t;
        }
        return nullptr;
    }
}

void JXPage::remove(JXObject* obj, bool del)
{
    if (!obj || obj->m_page != this)
        return;
    // The tree link and the centre id are settled first, because removeChild may delete the topic.
    if (JXMMShape* t = obj->objToMMShape()) {
        if (JXMMShape* p = t->parentShape())
            p->detachSubShape(t);
        if (m_centerId == t->id())
            m_centerId = 0;
    }
    if (JXObject* parent = obj->parentObj())
        parent->removeChild(obj, del);
}

bool JXPage::isInPage(const JXObject* obj) const
{
    // Comparing pointers, not just ids, rejects an object of another page that has the same id.
    return obj && m_index.value(obj->id()) == obj;
}

JXItem* JXPage::getItemByID(uint id) const
{
    JXObject* o = m_index.value(id, nullptr);
    return o ? o->objToItem() : nullptr;
}

JXMMShape* JXPage::getMMShapeByID(uint id) const
{
    JXObject* o = m_index.value(id, nullptr);
    return o ? o->objToMMShape() : nullptr;
}

JXMMConnector* JXPage::getMMConnectorByID(uint id) const
{
    JXObject* o = m_index.value(id, nullptr);
    return dynamic_cast<JXMMConnector*>(o);
}

JXMMShape* JXPage::centerTopic(bool evenDrilled) const
{
    JXMMShape* c = getMMShapeByID(m_centerId);
    if (!c)
        return nullptr;
    // Passing false gives the drilled topic in place of the main idea; if its id finds nothing,
    // the main idea is returned after all.
    if (!evenDrilled && c->drilledTopicId())
        if (JXMMShape* d = getMMShapeByID(c->drilledTopicId()))
            return d;
    return c;
}

QVector<JXMMShape*> JXPage::getMMShapeAll(bool visibleOnly) const
{
    QVector<JXMMShape*> out;
    out.reserve(int(m_children.size()));
    for (JXObject* c : m_children)
        if (JXMMShape* t = c->objToMMShape())
            if (!visibleOnly || !t->isHidden())
                out.append(t);
    return out;
}

QVector<JXMMShape*> JXPage::topMMShapes() const
{
    QVector<JXMMShape*> out;
    // The centre comes first whatever its z-order, and the loop skips its id so that it is not
    // listed twice.
    if (JXMMShape* c = centerTopic(true))
        out.append(c);
    for (JXObject* o : m_children)
        if (JXMMShape* t = o->objToMMShape())
            if (t->parentId() == 0 && t->id() != m_centerId)
                out.append(t);
    return out;
}

QVector<JXMMShape*> JXPage::topMMShapesVisible() const
{
    QVector<JXMMShape*> out;
    for (JXMMShape* t : topMMShapes())
        if (!t->isHidden())
            out.append(t);
    return out;
}

QVector<JXItem*> JXPage::topShapesAll() const
{
    QVector<JXItem*> out;
    for (JXObject* o : m_children) {
        JXItem* it = o->objToItem();
        if (!it)
            continue;
        if (JXMMShape* t = o->objToMMShape())
            if (t->parentId() != 0)
                continue;
        out.append(it);
    }
    return out;
}

QVector<JXRelatConnector*> JXPage::relationships() const
{
    QVector<JXRelatConnector*> out;
    for (JXObject* o : m_children)
        if (JXRelatConnector* r = o->objToRelatConnector())
            out.append(r);
    return out;
}

QVector<JXBoundary*> JXPage::boundaries() const
{
    QVector<JXBoundary*> out;
    for (JXObject* o : m_children)
        if (JXBoundary* b = o->objToBoundary())
            out.append(b);
    return out;
}

QPair<int, int> JXPage::getShapeCount(bool withCharacters) const
{
    int n = 0, chars = 0;
    for (JXObject* o : m_children)
        if (JXMMShape* t = o->objToMMShape()) {
            ++n;
            // Counts UTF-16 units, so a character outside the basic plane adds two. Without the
            // flag the second number stays 0.
            if (withCharacters)
                chars += t->text()->plainText().size();
        }
    return qMakePair(n, chars);
}

int JXPage::topicCount() const
{
    int n = 0;
    for (JXObject* o : m_children)
        if (JXKind::isTopic(o->type()))
            ++n;
    return n;
}

// fn runs while the live child list is being iterated, so it must not add or remove page shapes.
void JXPage::forEachTopic(const std::function<void(JXMMShape*)>& fn) const
{
    for (JXObject* o : m_children)
        if (JXMMShape* t = o->objToMMShape())
            fn(t);
}

bool JXPage::hasTaskInPage() const
{
    for (JXObject* o : m_children)
        if (JXMMShape* t = o->objToMMShape())
            if (t->hasTask())
                return true;
    return false;
}

QString JXPage::pictureFolder() const
{
    if (!m_doc)
        return QString();
    const QString base = m_doc->workingFolder();
    if (base.isEmpty())
        return QString();
    // Asking for the folder also creates it; page 300000001 gets "/pages/300000001" below the
    // working folder.
    const QString dir = base + QStringLiteral("/pages/") + QString::number(id());
    QDir().mkpath(dir);
    return dir;
}

void JXPage::extendPage()
{
    JXLayoutMindmap::extendPage(this);
    if (m_pageRect == m_announcedRect)
        return;
    // Recorded before the event is raised, so a nested call with the same rectangle returns early.
    // It is recorded even when the view shows another page, and then no event is sent.
    m_announcedRect = m_pageRect;
    if (m_doc && m_doc->view() && m_doc->view()->page() == this)
        m_doc->raiseEvent(JXViewEvent::SceneSizeChanged);
}

void JXPage::placeAllShapes()
{
    JXLayoutMindmap::placeAllShapes(this);
}

QColor JXPage::backgndColor() const
{
    // The fill counts only with a nonzero background kind; gradients and other non-solid fills
    // fall through to the theme's colour.
    if (m_backgroundKind != 0 && m_fill.type() == JXPaint::Solid)
        return m_fill.getColorAt(0);
    return ThemeStyle::pageBackground(this);
}

ThemeColor* JXPage::themeColor() const
{
    ThemeManager& manager = JXDocument::s_themeManager ? *JXDocument::s_themeManager : ThemeManager::instance();
    return ThemeColors::clrThemeByID(manager.colorThemes, colorThemeNo());
}
