/*
 * Swaps a value of type T on a set of page objects. The constructor reads the values through the
 * getter; each undo or redo writes the stored ones and keeps those it replaced. Objects are found
 * by id, so one missing from the page is skipped.
 */
#pragma once
// Generic step: one value changed on many objects. Built before the change
// with a getter and a setter; undo and redo swap the stored values.
#include "JXOpeAction.h"
#include "JXItem.h"
#include "JXPage.h"
#include "JXPageRef.h"
#include "UndoRepaint.h"
#include <QVector>
#include <functional>

template <typename T>
class ValueChangeAction : public JXOpeAction
{
public:
    using Getter = std::function<T(JXItem*)>;
    using Setter = std::function<void(JXItem*, const T&)>;

    ValueChangeAction(JXPage* page, const QVector<JXItem*>& items, Getter get, Setter set,
                      const QString& name, int event = JXViewEvent::FormatChanged)
        : JXOpeAction(name), m_page(page), m_get(std::move(get)), m_set(std::move(set)), m_event(event)
    {
        if (page)
            setDocument(page->document());
        for (JXItem* i : items)
            if (i)
                m_values.append(qMakePair(i->id(), m_get(i)));
    }
    void execute() override { swap(); }
    void unExecute() override { swap(); }
    int contentEvent() const override { return m_event; }

private:
    void swap()
    {
        if (!m_page)
            return;
        for (auto& v : m_values) {
            JXItem* i = m_page->getItemByID(v.first);
            if (!i)
                continue;
            // Read before the setter runs, or the value for the opposite step is lost. The old
            // area is marked before the change too.
            T cur = m_get(i);
            UndoRepaint::markShown(i);
            m_set(i, v.second);
            i->layoutForShapeChanged();
            v.second = cur;
        }
        // Second pass, after all the layouts: a later object's layout may have moved an earlier
        // one.
        for (auto& v : m_values)
            if (JXItem* i = m_page->getItemByID(v.first))
                UndoRepaint::markShown(i);
    }
    JXPageRef m_page;
    Getter m_get;
    Setter m_set;
    int m_event;
    QVector<QPair<uint, T>> m_values;
};
