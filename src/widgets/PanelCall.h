#pragma once
// Calls a slot of a panel that another part of the program provides, by
// name, when the panel has it. Side panels and previews are reached this way
// so that the frame does not depend on their classes.
#include <QObject>

namespace panelcall {

// True when `target` has a slot or invokable method `name` taking `argc` arguments.
bool has(const QObject* target, const char* name, int argc);

bool call(QObject* target, const char* name);
bool call(QObject* target, const char* name, bool arg);
bool call(QObject* target, const char* name, int arg);
bool call(QObject* target, const char* name, double first, double second);

// Calls `name` with the given Q_ARG arguments when `target` has a method of
// that name taking that many; false (and no call) otherwise.
template <typename... Args>
bool callWith(QObject* target, const char* name, Args... args)
{
    return has(target, name, int(sizeof...(Args)))
        && QMetaObject::invokeMethod(target, name, Qt::DirectConnection, args...);
}

// The first descendant of `root` whose class is, or inherits, `className`.
QObject* findByClass(const QObject* root, const char* className);

} // namespace panelcall
