/*
 * Plays a list of steps as one unit: forwards in execute, backwards in unExecute, since a later
 * step may build on an earlier one. The compound owns its steps and answers questions about
 * events, selection and emptiness by asking them.
 */
#include "CompoundAction.h"

void CompoundAction::append(JXOpeAction* action)
{
    if (!action)
        return;
    // The document is handed on at this moment, so it has to be set on the compound before steps
    // are appended.
    action->setDocument(m_doc);
    if (m_name.isEmpty())
        m_name = action->name();
    m_steps.emplace_back(action);
}

std::unique_ptr<JXOpeAction> CompoundAction::takeOnly()
{
    if (m_steps.size() != 1)
        return nullptr;
    std::unique_ptr<JXOpeAction> only = std::move(m_steps.front());
    // Drops the null pointer the move left behind, which the loops over the steps would
    // dereference.
    m_steps.clear();
    return only;
}

void CompoundAction::execute()
{
    for (auto& step : m_steps)
        step->execute();
}

void CompoundAction::unExecute()
{
    for (auto it = m_steps.rbegin(); it != m_steps.rend(); ++it)
        (*it)->unExecute();
}

int CompoundAction::contentEvent() const
{
    const QVector<int> events = contentEvents();
    return events.isEmpty() ? -1 : events.first();
}

QVector<int> CompoundAction::contentEvents() const
{
    // Steps raising 3, 5 and then 5, 8 give 3, 5, 8: first occurrence decides the place.
    QVector<int> out;
    for (const auto& step : m_steps)
        for (int e : step->contentEvents())
            if (!out.contains(e))
                out.append(e);
    return out;
}

bool CompoundAction::changesSelection() const
{
    for (const auto& step : m_steps)
        if (step->changesSelection())
            return true;
    return false;
}

bool CompoundAction::changesWholePage() const
{
    for (const auto& step : m_steps)
        if (step->changesWholePage())
            return true;
    return false;
}

bool CompoundAction::isEmpty() const
{
    for (const auto& step : m_steps)
        if (!step->isEmpty())
            return false;
    return true;
}
