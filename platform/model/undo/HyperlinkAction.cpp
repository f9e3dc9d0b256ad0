/*
 * Holds a copy of a topic's hyperlink sheet and trades it with the live one on swap, then
 * recalculates the topic's layout.
 */
#include "HyperlinkAction.h"

HyperlinkAction::HyperlinkAction(JXMMShape* topic, const QString& name) : TopicContentAction(topic, name)
{
    if (JXMMShape* t = topic)
        m_value = *t->hyperlinkSheet();
}

void HyperlinkAction::swap()
{
    JXMMShape* t = topic();
    if (!t)
        return;
    JXHyperlinkSheet current = *t->hyperlinkSheet();
    t->hyperlinkSheet()->assign(m_value); t->calcLayout();
    m_value = current;
}
