#pragma once
// What an idle window must not do, counted by an application event filter.
#include <QCoreApplication>
#include <QEvent>
#include <QHash>
#include <QObject>
#include <QStringList>
#include <QTest>
#include <cstdlib>
#include <cxxabi.h>
#include <typeinfo>

// Counts layout requests, paints and timer events anywhere in the program,
// with the class and name of the objects that got them.
class WorkCounter : public QObject
{
public:
    int layouts = 0;
    int paints = 0;
    int timers = 0;
    QStringList receivers;
    // Timer events by the C++ class of the object that got them (Qt's own
    // helpers without a meta-object of their own included).
    QHash<QByteArray, int> timersByClass;

    void reset()
    {
        layouts = paints = timers = 0;
        receivers.clear();
        timersByClass.clear();
    }
    int work(bool withTimers) const { return layouts + paints + (withTimers ? timers : 0); }
    QString summary() const
    {
        return QStringLiteral("%1 layouts, %2 paints, %3 timers: %4")
            .arg(layouts)
            .arg(paints)
            .arg(timers)
            .arg(receivers.join(QStringLiteral(", ")));
    }
    // Settled: a quarter of a second without that work, within ten seconds.
    bool settle(bool withTimers)
    {
        for (int round = 0; round < 40; ++round) {
            reset();
            QTest::qWait(250);
            if (work(withTimers) == 0)
                return true;
        }
        return false;
    }

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        switch (e->type()) {
        case QEvent::LayoutRequest:
            ++layouts;
            note(o, "layout");
            break;
        case QEvent::Paint:
            ++paints;
            note(o, "paint");
            break;
        case QEvent::Timer:
            ++timers;
            ++timersByClass[typeName(o)];
            note(o, "timer");
            break;
        default:
            break;
        }
        return false;
    }

private:
    static QByteArray typeName(QObject* o)
    {
        int status = 0;
        char* name = abi::__cxa_demangle(typeid(*o).name(), nullptr, nullptr, &status);
        const QByteArray out = status == 0 && name ? QByteArray(name) : QByteArray(o->metaObject()->className());
        std::free(name);
        return out;
    }
    void note(QObject* o, const char* what)
    {
        const QString entry = QStringLiteral("%1 %2 \"%3\"")
                                  .arg(QLatin1String(what), QLatin1String(o->metaObject()->className()), o->objectName());
        if (!receivers.contains(entry) && receivers.size() < 20)
            receivers.append(entry);
    }
};

