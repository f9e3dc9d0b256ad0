#pragma once
#include "JXShape.h"
#include <QVector>

class JXText;

// Boundary (33) or summary bracket (34) spanning sibling topics.
class JXBoundary : public JXShape
{
public:
    explicit JXBoundary(int kind = JXKind::Boundary);
    ~JXBoundary() override;
    JXBoundary* objToBoundary() override { return this; }
    bool kindFits(int t) const override { return t == JXKind::Boundary || t == JXKind::Summary; }
    JXText* text() const override { return m_text; }

    QVector<uint> topicIds;       // spanned top topics
    uint summaryTopicId = 0;      // summary topic (kind 31) of a summary
    uint referenceTopicId() const { return topicIds.isEmpty() ? 0 : topicIds.first(); }
    JXMMShape* referenceTopic() const;
    JXMMShape* summaryTopic() const;
    // new summary topic (kind 31) beside the spanned topics
    JXMMShape* addSummaryTopic(bool select);
    void resetOperatePath();
private:
    JXText* m_text;
};
