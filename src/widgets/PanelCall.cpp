#include "PanelCall.h"

#include <QMetaMethod>

namespace panelcall {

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

bool call(QObject* target, const char* name)
{
    return has(target, name, 0) && QMetaObject::invokeMethod(target, name, Qt::DirectConnection);
}

bool call(QObject* target, const char* name, bool arg)
{
    return has(target, name, 1) && QMetaObject::invokeMethod(target, name, Qt::DirectConnection, Q_ARG(bool, arg));
}

bool call(QObject* target, const char* name, int arg)
{
    return has(target, name, 1) && QMetaObject::invokeMethod(target, name, Qt::DirectConnection, Q_ARG(int, arg));
}

bool call(QObject* target, const char* name, double first, double second)
{
    return has(target, name, 2)
        && QMetaObject::invokeMethod(target, name, Qt::DirectConnection, Q_ARG(double, first),
                                     Q_ARG(double, second));
}

QObject* findByClass(const QObject* root, const char* className)
{
    if (!root)
        return nullptr;
    const QList<QObject*> all = root->findChildren<QObject*>();
    for (QObject* o : all)
        if (o->inherits(className))
            return o;
    return nullptr;
}

} // namespace panelcall
