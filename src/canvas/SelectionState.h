#pragma once
// What the ribbon's commands ask of a view's selection when they update
// their states: worked out once by each commands object that needs it.
class JXView;
class JXObject;
class JXOpeObject;
class JXMultiSel;
class JXShape;
class JXMMShape;

struct SelectionState
{
    JXOpeObject* selection = nullptr;
    JXMultiSel* multi = nullptr;
    JXShape* shape = nullptr;
    // The selection's own topic; null for a multiple selection.
    JXMMShape* topic = nullptr;
    // A topic, or a multiple selection that holds topics.
    bool isTopic = false;
    // A relationship, alone or as the whole selection.
    bool isRelationship = false;
    // A boundary or a summary, alone or as the whole selection.
    bool isBoundaryOrSummary = false;

    explicit SelectionState(const JXView* view);
    // Topic kinds that take no callout, boundary, summary or tag.
    static bool isRestrictedKind(const JXObject* topic);
};
