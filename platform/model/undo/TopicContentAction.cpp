#include "TopicContentAction.h"
#include "JXMMShape.h"
#include "JXPage.h"
#include "LayoutAction.h"

TopicContentAction::TopicContentAction(JXMMShape* topic, const QString& name)
    : JXOpeAction(name), m_page(topic ? topic->page() : nullptr), m_topicId(topic ? topic->id() : 0)
{
    if (m_page)
        setDocument(m_page->document());
}

TopicContentAction::~TopicContentAction() = default;

JXMMShape* TopicContentAction::topic() const
{
    return m_page ? m_page->getMMShapeByID(m_topicId) : nullptr;
}

LayoutAction* TopicContentAction::layout()
{
    if (!m_layout && m_page)
        m_layout.reset(new LayoutAction(m_page, name()));
    return m_layout.get();
}

void TopicContentAction::backupRelayoutData(unsigned mask)
{
    // Without a mask: the places and sizes of the page's items.
    if (LayoutAction* l = layout())
        l->backupRelayoutData(mask ? mask : 0x2u);
}

void TopicContentAction::addChangedItem(JXItem* item, unsigned mask)
{
    if (LayoutAction* l = layout())
        l->addChangedItem(item, mask);
}

void TopicContentAction::unExecute()
{
    if (m_layout)
        m_layout->close();   // the after state, once: later steps are undone by now
    swap();
    // Places restored and the map laid out again around the restored content.
    if (m_layout)
        m_layout->unExecute();
}

void TopicContentAction::execute()
{
    swap();
    if (m_layout)
        m_layout->execute();
}
