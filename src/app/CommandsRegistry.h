#pragma once
// The window's list of subsystem commands objects, by type, each made on first use.
#include <QPointer>
#include <functional>
#include <vector>

#include "AppFrame.h"

struct CommandsRegistry
{
    struct Entry
    {
        const QMetaObject* type = nullptr;
        std::function<QObject*()> make;
        QPointer<QObject> object;
    };
    std::vector<Entry> entries;
    bool closed = false;

    template <class T>
    void add(AppFrame& frame)
    {
        entries.push_back({&T::staticMetaObject, [&frame] { return new T(frame); }, {}});
    }

    // The object of that type when it was made already, else null (nothing is made).
    QObject* made(const QMetaObject& type) const
    {
        for (const Entry& e : entries)
            if (e.type == &type || e.type->inherits(&type))
                return e.object;
        return nullptr;
    }

    QObject* object(Entry& e)
    {
        if (!e.object && !closed)
            e.object = e.make();
        return e.object;
    }
};
