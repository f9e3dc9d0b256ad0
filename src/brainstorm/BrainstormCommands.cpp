/*
 * Forwards the canvas's brainstorming calls to one session per view, kept in a hash by view
 * pointer. Starting a run or building the bar creates the session on demand; the other calls only
 * look it up, so they do nothing for a view that has none. A session is a child of its view and
 * dies with it, leaving an entry that the next lookup removes.
 */
#include "BrainstormCommands.h"

#include "BrainstormingSession.h"
#include "MdiView.h"

BrainstormingSession* BrainstormCommands::existingSession(const MdiView* view) const
{
    auto it = m_sessions.find(view);
    if (it == m_sessions.end())
        return nullptr;
    // The QPointer is null once the session has been destroyed. Dropping the entry matters because
    // a new view may be given the same address as a deleted one. The hash is mutable so that this
    // const lookup can do it.
    if (!it.value()) {
        m_sessions.erase(it);
        return nullptr;
    }
    return it.value();
}

BrainstormingSession* BrainstormCommands::session(MdiView* view)
{
    if (!view)
        return nullptr;
    if (BrainstormingSession* s = existingSession(view))
        return s;
    auto* s = new BrainstormingSession(view, frame());
    m_sessions.insert(view, s);
    return s;
}

// Without a session the caller gets default parts, so each pointer has to be tested before use.
BrainstormForCanvas::BarParts BrainstormCommands::barParts(const MdiView* view) const
{
    BrainstormingSession* s = existingSession(view);
    return s ? s->barParts() : BarParts();
}

void BrainstormCommands::startBrainstorming(MdiView* view, bool onlyFullScreen)
{
    if (BrainstormingSession* s = session(view))
        s->start(onlyFullScreen);
}

void BrainstormCommands::buildBrainstormingBar(MdiView* view)
{
    if (BrainstormingSession* s = session(view))
        s->buildBar();
}

void BrainstormCommands::closeBrainstorming(MdiView* view)
{
    if (BrainstormingSession* s = existingSession(view))
        s->close();
}

void BrainstormCommands::startProduceIdeas(MdiView* view)
{
    if (BrainstormingSession* s = existingSession(view))
        s->startProduceIdeas();
}

void BrainstormCommands::refreshPageMenu(MdiView* view)
{
    if (BrainstormingSession* s = existingSession(view))
        s->refreshPageMenu();
}

void BrainstormCommands::displayTimer(MdiView* view)
{
    if (BrainstormingSession* s = existingSession(view))
        s->displayTimer();
}

void BrainstormCommands::updateTimerLabel(MdiView* view)
{
    if (BrainstormingSession* s = existingSession(view))
        s->updateTimerLabel();
}

void BrainstormCommands::ideaPanelClosed(MdiView* view)
{
    if (BrainstormingSession* s = existingSession(view))
        s->ideaPanelClosed();
}
