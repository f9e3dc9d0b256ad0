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
    for (int i = 0; i < mo->methodCount(); ++i) {
        const QMetaMethod m = mo->method(i);
        if (m.methodType() != QMetaMethod::Slot && m.methodType() != QMetaMethod::Method)
            continue;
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
    if (argc == member.argc && has(target, member))
        return true;
    report(target, member.receiver, member.name, argc);
    return false;
}

bool call(QObject* target, const Member& member)
{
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
    if (has(target, name, 0))
        return QMetaObject::invokeMethod(target, name, Qt::DirectConnection);
    reportMissing(target, name, 0);
    return false;
}

namespace {

// Depth first, in the order of findChildren(); true from `visit` stops.
template <typename Visit>
bool walk(const QObject* parent, Visit& visit)
{
    for (QObject* c : parent->children())
        if (visit(c) || walk(c, visit))
            return true;
    return false;
}

bool metaInherits(const QMetaObject* mo, const char* name)
{
    for (; mo; mo = mo->superClass())
        if (qstrcmp(mo->className(), name) == 0)
            return true;
    return false;
}

} // namespace

QObject* findByClass(const QObject* root, const Class& cls)
{
    if (!root || cls.presence == Missing)
        return nullptr;
    QObject* found = nullptr;
    findByClasses(root, &cls.name, 1, &found);
    return found;
}

void findByClasses(const QObject* root, const char* const* names, int count, QObject** found)
{
    for (int i = 0; i < count; ++i)
        found[i] = nullptr;
    if (!root || count <= 0)
        return;
    // A window has thousands of objects of a few hundred classes: each
    // class is compared by name once.
    QHash<const QMetaObject*, quint64> known;
    int left = count;
    auto visit = [&](QObject* o) {
        const QMetaObject* mo = o->metaObject();
        auto it = known.constFind(mo);
        if (it == known.constEnd()) {
            quint64 bits = 0;
            for (int i = 0; i < count && i < 64; ++i)
                if (metaInherits(mo, names[i]))
                    bits |= quint64(1) << i;
            it = known.insert(mo, bits);
        }
        if (*it)
            for (int i = 0; i < count && i < 64; ++i)
                if (!found[i] && (*it & (quint64(1) << i))) {
                    found[i] = o;
                    --left;
                }
        return left == 0;
    };
    walk(root, visit);
}

} // namespace panelcall
