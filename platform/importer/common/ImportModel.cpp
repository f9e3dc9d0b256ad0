/*
 * Counts the topics of a read map by recursive descent and ties the budget's limit to the shared
 * import limits.
 */
#include "ImportModel.h"
#include "ImportLimits.h"

static int countTopics(const ImpTopic* t)
{
    if (!t)
        return 0;
    int n = 1;
    for (const auto& c : t->children)
        n += countTopics(c.get());
    for (const auto& c : t->callouts)
        n += countTopics(c.get());
    return n;
}

int ImpMap::topicCount() const
{
    int n = 0;
    for (const auto& s : sheets) {
        n += countTopics(s->root.get());
        for (const auto& f : s->floating)
            n += countTopics(f.get());
        // A boundary without a summary topic adds 0, through the null check in countTopics.
        for (const auto& b : s->boundaries)
            n += countTopics(b->summaryTopic.get());
    }
    return n;
}

int ImpBudget::kLimit()
{
    return ImportLimits::kMaxTopics;
}
