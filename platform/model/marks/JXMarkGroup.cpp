/*
 * Holds the marks of one group in display order, owns and deletes them, and turns the group into
 * XML and back. Lookups are linear scans that return the first match, and the mark key is what
 * must stay unique. createMarkData and fromXml enforce that, while appendMark leaves it to the
 * caller. Attributes and child nodes that fromXml does not know are kept in m_keep, and toXml
 * writes them back after the group's own data.
 */
#include "JXMarkGroup.h"

#include "JXMarkData.h"

#include <QDomDocument>

namespace {

// Attributes that toXml writes from the group's own fields. A name missing here would count as
// unknown, and its kept old value would overwrite the current one on saving.
const QStringList& knownGroupAttributes()
{
    static const QStringList names{QStringLiteral("name"),  QStringLiteral("display"), QStringLiteral("text"),
                                   QStringLiteral("exclusive"), QStringLiteral("merge"), QStringLiteral("shown"),
                                   QStringLiteral("leading"), QStringLiteral("fix")};
    return names;
}

// Only a missing or empty attribute gives the default. Other text, such as "yes", counts as false
// even when the default is true.
bool flag(const QDomElement& e, const char* attr, bool def)
{
    const QString v = e.attribute(QLatin1String(attr));
    return v.isEmpty() ? def : v == QLatin1String("1") || v == QLatin1String("true");
}

} // namespace

JXMarkGroup::JXMarkGroup(bool isTextGroup) : m_isText(isTextGroup) {}

JXMarkGroup::~JXMarkGroup()
{
    clear();
}

// Decided by the key alone, so renaming a group can change the answer.
bool JXMarkGroup::isFixGroup() const
{
    return name == QLatin1String("priority") || name == QLatin1String("progress")
           || name == QLatin1String("resource");
}

JXMarkData* JXMarkGroup::markByName(const QString& n) const
{
    for (JXMarkData* m : m_marks)
        if (m->name == n)
            return m;
    return nullptr;
}

JXMarkData* JXMarkGroup::markByDisplayName(const QString& d) const
{
    for (JXMarkData* m : m_marks)
        if (m->displayName == d)
            return m;
    return nullptr;
}

void JXMarkGroup::clear()
{
    qDeleteAll(m_marks);
    m_marks.clear();
}

// A mark that is not in this group is left alone and not deleted.
void JXMarkGroup::removeMarkData(JXMarkData* mark)
{
    if (m_marks.removeOne(mark))
        delete mark;
}

// The number is added to the whole trimmed base: with "red" and "red1" taken, wanting "red1" gives
// "red11", not "red2". Blank input starts from "mark".
QString JXMarkGroup::getValidName(const QString& wanted) const
{
    const QString base = wanted.trimmed().isEmpty() ? QStringLiteral("mark") : wanted.trimmed();
    if (!markByName(base))
        return base;
    for (int i = 1;; ++i) {
        const QString candidate = base + QString::number(i);
        if (!markByName(candidate))
            return candidate;
    }
}

JXMarkData* JXMarkGroup::createMarkData(const QString& n)
{
    if (markByName(n))
        return nullptr;
    auto* m = new JXMarkData(this, n);
    m->displayName = n;
    m_marks.append(m);
    return m;
}

void JXMarkGroup::deleteDatabyDisName(const QString& displayName)
{
    for (JXMarkData* m : m_marks) {
        const QString shown = m->displayName.isEmpty() ? QString(m->name) : QString(m->displayName);
        if (shown == displayName) {
            // The removal changes the list being iterated, so the loop must end here; later marks
            // with the same label stay.
            removeMarkData(m);
            return;
        }
    }
}

bool JXMarkGroup::moveMark(int from, int to)
{
    if (from < 0 || from >= m_marks.size() || to < 0 || to >= m_marks.size() || from == to)
        return false;
    m_marks.move(from, to);
    return true;
}

// Does not check the name or detach the mark from a former group. A mark left in two groups would
// be deleted twice.
void JXMarkGroup::appendMark(JXMarkData* mark)
{
    mark->m_group = this;
    m_marks.append(mark);
}

void JXMarkGroup::clearShapeIds()
{
    for (JXMarkData* m : m_marks)
        m->shapeIds.clear();
}

JXMarkGroup* JXMarkGroup::clone() const
{
    auto* g = new JXMarkGroup(m_isText);
    g->m_isLeading = m_isLeading;
    g->m_isResource = m_isResource;
    g->m_isDocument = m_isDocument;
    g->m_isShown = m_isShown;
    g->m_isMerge = m_isMerge;
    g->m_isMutex = m_isMutex;
    g->name = name;
    g->displayName = displayName;
    // Passes on the first origin through repeated copying: a copy of "flag" renamed "status" and
    // copied again still reports "flag".
    g->m_origin = originName();
    g->m_keep = m_keep;
    for (const JXMarkData* m : m_marks)
        g->m_marks.append(m->clone(g));
    return g;
}

QDomElement JXMarkGroup::toXml(QDomDocument& doc) const
{
    QDomElement e = doc.createElement(QStringLiteral("group"));
    auto b = [](bool v) { return v ? QStringLiteral("1") : QStringLiteral("0"); };
    e.setAttribute(QStringLiteral("name"), name);
    e.setAttribute(QStringLiteral("display"), displayName);
    e.setAttribute(QStringLiteral("text"), b(m_isText));
    e.setAttribute(QStringLiteral("exclusive"), b(m_isMutex));
    e.setAttribute(QStringLiteral("merge"), b(m_isMerge));
    e.setAttribute(QStringLiteral("shown"), b(m_isShown));
    e.setAttribute(QStringLiteral("leading"), b(m_isLeading));
    e.setAttribute(QStringLiteral("fix"), b(isFixGroup()));
    if (!m_keep.isNull()) {
        const QDomNamedNodeMap attrs = m_keep.attributes();
        for (int i = 0; i < attrs.count(); ++i) {
            const QDomAttr a = attrs.item(i).toAttr();
            // Current fields win over kept values; otherwise a renamed group would be saved under
            // its old name.
            if (!knownGroupAttributes().contains(a.name()))
                e.setAttribute(a.name(), a.value());
        }
    }
    for (const JXMarkData* m : m_marks)
        e.appendChild(m->toXml(doc));
    if (!m_keep.isNull()) {
        for (QDomNode n = m_keep.firstChild(); !n.isNull(); n = n.nextSibling()) {
            // The marks were written above from m_marks, so kept "mark" elements are skipped to
            // avoid writing them twice.
            if (!n.isElement() || n.toElement().tagName() != QLatin1String("mark"))
                e.appendChild(doc.importNode(n, true));
        }
    }
    return e;
}

// The caller owns the result and must check the group name, which may be empty here.
JXMarkGroup* JXMarkGroup::fromXml(const QDomElement& e)
{
    auto* g = new JXMarkGroup(flag(e, "text", false));
    g->name = e.attribute(QStringLiteral("name"));
    g->displayName = e.attribute(QStringLiteral("display"));
    g->m_isMutex = flag(e, "exclusive", false);
    g->m_isMerge = flag(e, "merge", false);
    g->m_isShown = flag(e, "shown", true);
    g->m_isLeading = flag(e, "leading", false);
    g->m_isResource = g->name == QLatin1String("resource");
    bool extra = false;
    const QDomNamedNodeMap attrs = e.attributes();
    for (int i = 0; !extra && i < attrs.count(); ++i)
        extra = !knownGroupAttributes().contains(attrs.item(i).toAttr().name());
    for (QDomNode n = e.firstChild(); !n.isNull(); n = n.nextSibling()) {
        const QDomElement m = n.toElement();
        if (!m.isNull() && m.tagName() == QLatin1String("mark")) {
            const QString markName = m.attribute(QStringLiteral("name"));
            // Marks without a name or with a repeated one are dropped; the first one wins.
            if (!markName.isEmpty() && !g->markByName(markName))
                g->m_marks.append(JXMarkData::fromXml(g, m));
        } else if (!n.isComment()) {
            // A comment alone does not cause the element to be kept, but other foreign content,
            // stray text included, does.
            extra = true;
        }
    }
    if (extra)
        g->m_keep = keepElement(e);
    return g;
}
