/*
 * Runs a drawing function in a new thread, either waiting for the picture or passing it on when
 * the thread finishes.
 */
#include "OwnThreadDrawing.h"

#include <memory>

QImage drawInOwnThread(const std::function<QImage()>& draw)
{
    QImage result;
    // Capturing by reference works only because wait() keeps both locals alive until the thread
    // has ended.
    std::unique_ptr<QThread> thread(QThread::create([&] { result = draw(); }));
    thread->start();
    thread->wait();
    return result;
}

QPointer<QThread> drawInOwnThreadLater(QObject* receiver, std::function<QImage()> draw,
                                       std::function<void(const QImage&)> done)
{
    // Both lambdas share ownership of the picture, which therefore outlives this function.
    auto result = std::make_shared<QImage>();
    QThread* thread = QThread::create([result, draw = std::move(draw)] { *result = draw(); });
    // finished is sent from the drawing thread: queued to the receiver.
    QObject::connect(thread, &QThread::finished, receiver, [result, done = std::move(done)] { done(*result); });
    QObject::connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    thread->start();
    return thread;
}
