/*
 * Reads, writes and removes secrets in the desktop keyring through QtKeychain, and asks the
 * session bus whether a keyring service is running. Each request is posted as a task to one worker
 * thread, while the caller blocks on a Reply until the answer or a timeout comes. Caller and task
 * share the Reply through a shared_ptr, so an answer that arrives late still finds valid memory.
 */
#include "SecretStore.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QMutex>
#include <QThread>
#include <QWaitCondition>

#include <qt5keychain/keychain.h>

#include <memory>

namespace {

constexpr int JobTimeoutMs = 2000;
const char* const Service = "Ramiflow";

// One answer handed from the worker thread to a waiting caller; a caller that gave up
// leaves it to the worker.
struct Reply
{
    QMutex mutex;
    QWaitCondition done;
    bool finished = false;
    // Result and value are set together with finished under the mutex, so a reader that sees
    // finished also sees both.
    SecretStore::Keyring::Result result = SecretStore::Keyring::Failed;
    QString value;

    void finish(SecretStore::Keyring::Result r, const QString& v = QString())
    {
        QMutexLocker lock(&mutex);
        result = r;
        value = v;
        finished = true;
        done.wakeAll();
    }
    bool wait(int timeoutMs)
    {
        QMutexLocker lock(&mutex);
        // The test comes first because the worker may have answered before the caller got here;
        // the wake-up would then be missed and the full timeout spent.
        if (!finished)
            done.wait(&mutex, timeoutMs);
        return finished;
    }
};

// QtKeychain jobs and D-Bus calls all run on this thread, so that no caller (the
// window's thread included) runs a nested event loop or waits longer than its timeout.
class Worker
{
public:
    static Worker* instance()
    {
        // Without an application object there is no worker, and callers report a failure.
        if (!QCoreApplication::instance())
            return nullptr;
        static Worker* worker = new Worker; // left running at exit: a stuck job must not hold it
        return worker;
    }

    // Runs task on the worker thread; it calls reply->finish() once.
    bool post(const std::function<void(std::shared_ptr<Reply>)>& task, const std::shared_ptr<Reply>& reply)
    {
        // m_context lives in the worker thread, so the queued call runs there. The task holds its
        // own reference to the reply.
        return QMetaObject::invokeMethod(m_context, [task, reply] { task(reply); }, Qt::QueuedConnection);
    }

private:
    Worker()
    {
        m_thread.setObjectName(QStringLiteral("secrets"));
        m_context = new QObject;
        // Has to be moved before use, since the thread of this object decides where posted tasks
        // run.
        m_context->moveToThread(&m_thread);
        m_thread.start();
    }
    QThread m_thread;
    QObject* m_context;
};

SecretStore::Keyring::Result resultOf(QKeychain::Error error)
{
    switch (error) {
    case QKeychain::NoError: return SecretStore::Keyring::Ok;
    case QKeychain::EntryNotFound: return SecretStore::Keyring::NotFound;
    case QKeychain::AccessDeniedByUser: return SecretStore::Keyring::Denied;
    // Errors without a case of their own, such as a missing backend, end up as Failed.
    default: return SecretStore::Keyring::Failed;
    }
}

enum class Op { Read, Write, Remove };

class DesktopKeyring : public SecretStore::Keyring
{
public:
    Result read(const QString& key, QString* value) override { return run(Op::Read, key, QString(), value); }
    Result write(const QString& key, const QString& value) override { return run(Op::Write, key, value, nullptr); }
    Result remove(const QString& key) override { return run(Op::Remove, key, QString(), nullptr); }

private:
    // Failed can also mean that no answer came in time. The job is not cancelled then, so a write
    // or remove may still take effect later.
    static Result run(Op op, const QString& key, const QString& value, QString* out)
    {
        Worker* worker = Worker::instance();
        if (!worker)
            return Failed;
        auto reply = std::make_shared<Reply>();
        const bool posted = worker->post(
            [op, key, value](std::shared_ptr<Reply> r) {
                const QString service = QString::fromLatin1(Service);
                QKeychain::Job* job = nullptr;
                if (op == Op::Read) {
                    job = new QKeychain::ReadPasswordJob(service);
                } else if (op == Op::Write) {
                    auto* w = new QKeychain::WritePasswordJob(service);
                    w->setTextData(value);
                    job = w;
                } else {
                    job = new QKeychain::DeletePasswordJob(service);
                }
                // The job deletes itself after finished, so the handler copies the text out and
                // keeps no pointer to the job.
                job->setAutoDelete(true);
                // Without a keyring the job is to fail; the fallback would store the secret
                // unencrypted.
                job->setInsecureFallback(false);
                job->setKey(key);
                QObject::connect(job, &QKeychain::Job::finished, [r, op](QKeychain::Job* j) {
                    // Only a read job has text to fetch, and the cast is valid for that operation
                    // alone.
                    const QString text = op == Op::Read ? static_cast<QKeychain::ReadPasswordJob*>(j)->textData()
                                                        : QString();
                    r->finish(resultOf(j->error()), text);
                });
                job->start();
            },
            reply);
        if (!posted || !reply->wait(JobTimeoutMs))
            return Failed;
        QMutexLocker lock(&reply->mutex);
        // Write and remove pass no out pointer. A read sets it for any answer that arrives in
        // time, even an error, but not after a timeout, so the result has to be checked first.
        if (out)
            *out = reply->value;
        return reply->result;
    }
};

} // namespace

SecretStore::Keyring* desktopKeyring()
{
    // One object for the whole process; callers must not delete it.
    static DesktopKeyring keyring;
    return &keyring;
}

bool desktopSecretServiceAnswers(int timeoutMs)
{
    Worker* worker = Worker::instance();
    if (!worker)
        return false;
    auto reply = std::make_shared<Reply>();
    const bool posted = worker->post(
        [timeoutMs](std::shared_ptr<Reply> r) {
            QDBusConnection bus = QDBusConnection::sessionBus();
            if (!bus.isConnected()) {
                r->finish(SecretStore::Keyring::Failed);
                return;
            }
            // One service that has an owner on the bus is enough; the second name is asked only if
            // the first gives no positive answer.
            for (const char* name : {"org.freedesktop.secrets", "org.kde.kwalletd5"}) {
                QDBusMessage call = QDBusMessage::createMethodCall(
                    QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
                    QStringLiteral("org.freedesktop.DBus"), QStringLiteral("NameHasOwner"));
                call << QString::fromLatin1(name);
                // Blocks only the worker thread. The timeout applies to each call, while the
                // caller's own wait is limited separately.
                const QDBusMessage answer = bus.call(call, QDBus::Block, timeoutMs);
                if (answer.type() == QDBusMessage::ReplyMessage && !answer.arguments().isEmpty()
                    && answer.arguments().constFirst().toBool()) {
                    r->finish(SecretStore::Keyring::Ok);
                    return;
                }
            }
            r->finish(SecretStore::Keyring::NotFound);
        },
        reply);
    // No answer in time counts as no service.
    if (!posted || !reply->wait(timeoutMs))
        return false;
    QMutexLocker lock(&reply->mutex);
    return reply->result == SecretStore::Keyring::Ok;
}
