/*
 * Reads a view's selection once and classifies it for the commands. A single shape decides the
 * kind flags; only without one is the multiple selection asked. With no view or no selection the
 * defaults stay.
 */
#include "SelectionState.h"

#include "JXMMShape.h"
#include "JXMultiSel.h"
#include "JXShape.h"
#include "JXView.h"

SelectionState::SelectionState(const JXView* view)
{
    selection = view ? view->m_selection : nullptr;
    if (!selection)
        return;
    multi = selection->objToMultiSel();
    shape = selection->objToShape();
    topic = selection->objToMMShape();
    isTopic = shape ? shape->isMMTopic() : (multi && multi->hasMMShape());
    isRelationship = shape ? shape->isRelatConnector() : (multi && multi->isRelatConnector());
    isBoundaryOrSummary = shape ? (shape->isBoundary() || shape->isSummary())
                                : (multi && (multi->isBoundary() || multi->isSummary()));
}

bool SelectionState::isRestrictedKind(const JXObject* topic)
{
    // Rests on the order of JXKind: a kind inserted between these two bounds becomes restricted
    // too.
    return topic && topic->type() >= JXKind::FloatingTopic && topic->type() <= JXKind::Callout;
}
