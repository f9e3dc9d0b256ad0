#include "TopicContentAction.h"
#include "JXMMShape.h"
#include "JXPage.h"

TopicContentAction::TopicContentAction(JXMMShape* topic, const QString& name)
    : JXOpeAction(name), m_page(topic ? topic->page() : nullptr), m_topicId(topic ? topic->id() : 0)
{
    if (m_page)
        setDocument(m_page->document());
}

JXMMShape* TopicContentAction::topic() const
{
    return m_page ? m_page->getMMShapeByID(m_topicId) : nullptr;
}
