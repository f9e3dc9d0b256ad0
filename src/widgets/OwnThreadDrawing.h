#pragma once
// Pictures drawn in a short-lived thread of their own. The fonts a drawing
// loads stay in that thread's font cache and go with it, so previews in
// rarely used fonts never push the window's cache over the size at which Qt
// starts trimming it on a timer; drawn without waiting, the GUI thread goes
// on while the picture is made.
#include <QImage>
#include <QPointer>
#include <QThread>

#include <functional>

// Runs draw in a thread of its own and waits for it.
QImage drawInOwnThread(const std::function<QImage()>& draw);

// Runs draw in a thread of its own and returns at once; done gets the picture
// on receiver's thread, unless receiver is gone by then. draw must use only
// what it owns (a copy of the model, never the live one). The thread deletes
// itself; the returned pointer turns null then.
QPointer<QThread> drawInOwnThreadLater(QObject* receiver, std::function<QImage()> draw,
                                       std::function<void(const QImage&)> done);
