#pragma once
// Calls a slot of a panel that another part of the program provides, by
// name, when the panel has it. Side panels and previews are reached this way
// so that the frame does not depend on their classes.
//
// Every member reached by name is a row of CallsByName.h; call sites name
// the row, so a misspelt member fails the call-by-name test. A call whose
// receiver or member is missing is logged once, naming both; a row not built
// yet is skipped without a lookup.
#include <QObject>

#include <type_traits>

#include "CallsByName.h"

namespace panelcall {

// True when `target` has a slot or invokable method `name` taking `argc` arguments.
bool has(const QObject* target, const char* name, int argc);
bool has(const QObject* target, const Member& member);

// Logs, once per member, that `member` could not be called on `target`.
void reportMissing(const QObject* target, const Member& member);
void reportMissing(const QObject* target, const char* name, int argc);

// Checks the member and reports it when missing.
bool reachable(const QObject* target, const Member& member, int argc);

bool call(QObject* target, const Member& member);
bool call(QObject* target, const Member& member, bool arg);
bool call(QObject* target, const Member& member, int arg);
bool call(QObject* target, const Member& member, double first, double second);

// For members chosen at run time from a table of names.
bool call(QObject* target, const char* name);

// Q_ARG arguments of a call; a Q_RETURN_ARG is not one of the member's arguments.
template <typename... Args>
constexpr int argumentCount()
{
    return (0 + ... + (std::is_base_of<QGenericReturnArgument, Args>::value ? 0 : 1));
}

// Calls `member` with the given Q_ARG / Q_RETURN_ARG arguments when `target`
// has it with that many arguments; false (reported, no call) otherwise.
template <typename... Args>
bool callWith(QObject* target, const Member& member, Args... args)
{
    return reachable(target, member, argumentCount<Args...>())
        && QMetaObject::invokeMethod(target, member.name, Qt::DirectConnection, args...);
}

// The same, queued to the receiver's event loop.
template <typename... Args>
bool post(QObject* target, const Member& member, Args... args)
{
    return reachable(target, member, argumentCount<Args...>())
        && QMetaObject::invokeMethod(target, member.name, Qt::QueuedConnection, args...);
}

} // namespace panelcall
