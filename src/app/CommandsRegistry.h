#pragma once
// The window's list of subsystem commands objects, by type: those marked
// AtStart are made in the list's order when the window starts, the others on
// first use; they go in the reverse of the order they were made.
#include <QPointer>
#include <functional>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "AppFrame.h"

namespace commandsregistry {
// T::Provided when the class names one, else nothing.
template <class T, class = void>
struct ProvidedOf
{
    using type = Provides<>;
};
template <class T>
struct ProvidedOf<T, std::void_t<typename T::Provided>>
{
    using type = typename T::Provided;
};
} // namespace commandsregistry

struct CommandsRegistry
{
    enum Made { OnFirstUse, AtStart };
    struct Interface
    {
        const std::type_info* type = nullptr;
        void* (*cast)(QObject*) = nullptr;
    };
    struct Entry
    {
        const QMetaObject* type = nullptr;
        std::function<QObject*()> make;
        QPointer<QObject> object;
        std::vector<Interface> interfaces;
        Made made = OnFirstUse;
    };
    std::vector<Entry> entries;
    // The objects in the order they were made (one made inside another's
    // constructor comes before it).
    std::vector<QPointer<QObject>> madeOrder;
    bool closed = false;

    template <class T>
    void add(AppFrame& frame, Made made = OnFirstUse)
    {
        entries.push_back({&T::staticMetaObject, [&frame] { return new T(frame); }, {}, {}, made});
        addInterfaces<T>(entries.back(), static_cast<typename commandsregistry::ProvidedOf<T>::type*>(nullptr));
    }

    // The object that provides that interface, made when it is not yet; null when none does.
    void* provider(const std::type_info& type)
    {
        for (Entry& e : entries)
            for (const Interface& i : e.interfaces)
                if (*i.type == type) {
                    QObject* o = object(e);
                    return o ? i.cast(o) : nullptr;
                }
        return nullptr;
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
        if (!e.object && !closed) {
            e.object = e.make();
            madeOrder.push_back(e.object);
        }
        return e.object;
    }

    void makeStartObjects()
    {
        for (Entry& e : entries)
            if (e.made == AtStart)
                object(e);
    }

    // Deletes the objects, the last made first; none is made after.
    void close()
    {
        closed = true;
        while (!madeOrder.empty()) {
            const QPointer<QObject> last = madeOrder.back();
            madeOrder.pop_back();
            delete last.data();
        }
    }

private:
    template <class T, class... I>
    static void addInterfaces(Entry& e, Provides<I...>*)
    {
        (e.interfaces.push_back({&typeid(I), [](QObject* o) -> void* { return static_cast<I*>(static_cast<T*>(o)); }}),
         ...);
    }
};
