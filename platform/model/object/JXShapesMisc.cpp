// Smaller object kinds: callout, connectors, relationship, boundary, mark.
#include "JXCallout.h"
#include "JXDocument.h"
#include "JXConnector.h"
#include "JXRelatConnector.h"
#include "JXBoundary.h"
#include "JXMark.h"
#include "JXPage.h"
#include "JXText.h"
#if __has_include("JXMarkSheet.h")
#include "JXMarkSheet.h"
#include "JXMarkGroup.h"
// Set only where the mark sheet header exists. Without it a mark is a text mark by its own flag or
// the resource group alone, markData() is null and tagLabel() gives the bare name.
#define RF_HAVE_MARKSHEET 1
#endif

void JXCallout::updateCalloutFromShape()
{
    markLayoutDirty();
}

double JXMMConnector::indexToThickness(int i)
{
    static const double t[6] = {0, 1, 3, 5, 7, 10};
    // Indexes out of range take the nearest end: -1 gives 0 and 9 gives 10.
    return t[qBound(0, i, 5)];
}

JXRelatConnector::JXRelatConnector() : JXConnector(37), m_text(new JXText(this)) {}
JXRelatConnector::~JXRelatConnector() { delete m_text; }

JXItem* JXRelatConnector::fromItem() const
{
    // Ends are kept as ids and looked up at each call, so no stored pointer can outlive its item.
    return m_page ? m_page->getItemByID(fromId) : nullptr;
}

JXItem* JXRelatConnector::toItem() const
{
    return m_page ? m_page->getItemByID(toId) : nullptr;
}

bool JXRelatConnector::isHidden(bool ignoreTemp) const
{
    if (JXConnector::isHidden(ignoreTemp))
        return true;
    const JXItem* a = fromItem();
    const JXItem* b = toItem();
    // An end that is not found does not hide the line; only an existing hidden one does.
    return (a && a->isHidden(ignoreTemp)) || (b && b->isHidden(ignoreTemp));
}

JXBoundary::JXBoundary(int kind)
    : JXShape(kind == JXKind::Summary ? JXKind::Summary : JXKind::Boundary), m_text(new JXText(this))
{
}
JXBoundary::~JXBoundary() { delete m_text; }

JXMMShape* JXBoundary::referenceTopic() const
{
    return m_page ? m_page->getMMShapeByID(referenceTopicId()) : nullptr;
}

JXMMShape* JXBoundary::summaryTopic() const
{
    return m_page ? m_page->getMMShapeByID(summaryTopicId) : nullptr;
}

JXMMShape* JXBoundary::addSummaryTopic(bool)
{
    if (!m_page)
        return nullptr;
    // An existing summary topic is returned as it is, so calling twice adds no second one.
    if (JXMMShape* t = summaryTopic())
        return t;
    JXMMShape* ref = referenceTopic();
    JXMMShape* t = new JXMMShape(JXKind::SummaryTopic);
    t->text()->setPlainText(t->typeNameU());
    m_page->addShape(t, true);
    // The new topic becomes the last sibling of the reference topic. If there is no reference
    // topic, or it has no parent, the new one is on the page without a parent topic.
    if (ref)
        if (JXMMShape* parent = ref->parentShape())
            parent->insertSubShape(t, parent->subShapeNum());
    summaryTopicId = t->id();
    return t;
}

void JXBoundary::resetOperatePath()
{
    if (m_page)
        m_page->addDirtyRect(rect());
}

bool JXMark::isTextMark() const
{
    if (m_isText || m_group == QLatin1String("resource"))
        return true;
#ifdef RF_HAVE_MARKSHEET
    if (JXMarkGroup* g = JXMarkSheet::getInstance().groupByName(m_group))
        return g->m_isText;
#endif
    return false;
}

JXMarkData* JXMark::markData() const
{
#ifdef RF_HAVE_MARKSHEET
    return JXMarkSheet::getInstance().markByName(m_group, m_name);
#else
    return nullptr;
#endif
}

QString JXMark::tagLabel() const
{
    const JXDocument* doc = document();
    if (!doc || !doc->groupNameDisplay)
        return m_name;
#ifdef RF_HAVE_MARKSHEET
    JXMarkGroup* group = JXMarkSheet::getInstance().groupByName(m_group);
    // The mark sheet's groups come first; the document's own are searched only if the name is not
    // found there.
    if (!group)
        for (JXMarkGroup* g : JXMarkSheet::documentGroups(doc))
            if (g->name == m_group)
                group = g;
    if (group && !group->m_isResource && m_group != QLatin1String("resource")) {
        // A group without a display name shows its plain name: group "Priority" and mark "High"
        // give "Priority: High".
        const QString caption = group->displayName.isEmpty() ? QString(group->name) : QString(group->displayName);
        return caption + QStringLiteral(": ") + m_name;
    }
#endif
    return m_name;
}

void JXMark::addToShape(JXMMShape* topic, bool, bool)
{
    // A mark that already has an id keeps it, and one already on this topic is left alone.
    // Otherwise appendChild also takes it off its former parent.
    if (topic && m_parent != topic)
        topic->appendChild(this, m_id == 0);
}

