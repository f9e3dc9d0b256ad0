#pragma once
#include "JXOpeAction.h"
#include <QHash>
#include <QPointer>

class JXPage;

// Slide preparation changes collapse states and the zoom without undo;
// saveData keeps them and recoverData puts them back.
class SlideAction : public JXOpeAction
{
public:
    using JXOpeAction::JXOpeAction;
    void execute() override {}
    void unExecute() override {}
    static void saveData(JXPage* page);
    static void recoverData();
    // The page's own states are kept for recoverData.
    static bool isSaved(const JXPage* page) { return page && s_page.data() == page; }
private:
    static QPointer<JXPage> s_page;
    static QHash<uint, QPair<bool, uint>> s_states;   // collapsed, drilled topic
    static double s_zoom;
};
