/*
 * Calls slots by name after checking that the target has them, and logs a failed check once. The
 * call() overloads pass through reachable(), which looks at the member's row, its argument count
 * and then the target's meta-object through has(). Names without a row go straight to has().
 * Failures meet in report(), whose set of keys already logged is shared by all callers.
 */
#include "PanelCall.h"

#include <QHash>
#include <QMetaMethod>
#include <QMutex>
#include <QSet>

#include "RuningLog.h"

namespace panelcall {

namespace {

bool firstReport(const QByteArray& key)
{
    // The lock makes the check and the insertion one step, so two threads cannot both report the
    // same key.
    static QMutex mutex;
    static QSet<QByteArray> reported;
    QMutexLocker lock(&mutex);
    if (reported.contains(key))
        return false;
    reported.insert(key);
    return true;
}

void report(const QObject* target, const QByteArray& receiver, const char* name, int argc)
{
    // A key looks like "Panel::refresh/1". It does not tell a null target from one lacking the
    // member, so whichever comes first is the only one logged.
    const QByteArray key = receiver + "::" + name + '/' + QByteArray::number(argc);
    if (!firstReport(key))
        return;
    const QString text = target
        ? QStringLiteral("call by name: %1 (a %2) has no %3 taking %4 argument(s)")
              .arg(QLatin1String(receiver), QLatin1String(target->metaObject()->className()),
                   QLatin1String(name)).arg(argc)
        : QStringLiteral("call by name: no %1 to call %2 on").arg(QLatin1String(receiver), QLatin1String(name));
    qWarning("%s", qPrintable(text));
    RuningLog::log(text);
}

} // namespace

bool has(const QObject* target, const char* name, int argc)
{
    if (!target)
        return false;
    const QMetaObject* mo = target->metaObject();
    // The count includes inherited methods, so slots of base classes are found too. Signals and
    // constructors are passed over.
    for (int i = 0; i < mo->methodCount(); ++i) {
        const QMetaMethod m = mo->method(i);
        if (m.methodType() != QMetaMethod::Slot && m.methodType() != QMetaMethod::Method)
            continue;
        // Only the name and the number of parameters are compared. A slot with other parameter
        // types passes here, and invokeMethod() then returns false.
        if (m.parameterCount() == argc && m.name() == name)
            return true;
    }
    return false;
}

bool has(const QObject* target, const Member& member)
{
    return member.presence == Built && has(target, member.name, member.argc);
}

void reportMissing(const QObject* target, const Member& member)
{
    if (member.presence == Built)
        report(target, member.receiver, member.name, member.argc);
}

void reportMissing(const QObject* target, const char* name, int argc)
{
    report(target, target ? QByteArray(target->metaObject()->className()) : QByteArray("receiver"), name, argc);
}

bool reachable(const QObject* target, const Member& member, int argc)
{
    // a member not built yet is a disabled path: no lookup, no log
    if (member.presence == Missing)
        return false;
    // The caller's count must match the row before the target is searched, so a wrong overload is
    // reported even if the target has a slot that would fit it.
    if (argc == member.argc && has(target, member))
        return true;
    report(target, member.receiver, member.name, argc);
    return false;
}

bool call(QObject* target, const Member& member)
{
    // The direct connection runs the slot in the calling thread and returns after it; && skips the
    // call when the check fails.
    return reachable(target, member, 0) && QMetaObject::invokeMethod(target, member.name, Qt::DirectConnection);
}

bool call(QObject* target, const Member& member, bool arg)
{
    return reachable(target, member, 1)
        && QMetaObject::invokeMethod(target, member.name, Qt::DirectConnection, Q_ARG(bool, arg));
}

bool call(QObject* target, const Member& member, int arg)
{
    return reachable(target, member, 1)
        && QMetaObject::invokeMethod(target, member.name, Qt::DirectConnection, Q_ARG(int, arg));
}

bool call(QObject* target, const Member& member, double first, double second)
{
    return reachable(target, member, 2)
        && QMetaObject::invokeMethod(target, member.name, Qt::DirectConnection, Q_ARG(double, first),
                                     Q_ARG(double, second));
}

bool call(QObject* target, const char* name)
{
    // With no row there is no presence to consult, so a missing name is always a candidate for the
    // log.
    if (has(target, name, 0))
        return QMetaObject::invokeMethod(target, name, Qt::DirectConnection);
    reportMissing(target, name, 0);
    return false;
}

} // namespace panelcall
