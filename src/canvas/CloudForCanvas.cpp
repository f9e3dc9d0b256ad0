/*
 * Keeps the list of live cloud managers and waits for network replies in a local event loop. The
 * first manager that entered and has not left answers the static queries about the user. Without
 * one they report signed out and an empty user.
 */
#include "CloudForCanvas.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTimer>

int CloudForCanvas::s_cloudTimeoutMs = 60000;

namespace {

QList<CloudForCanvas*>& liveManagers()
{
    static QList<CloudForCanvas*> managers;
    return managers;
}

} // namespace

void CloudForCanvas::enterLive()
{
    liveManagers().append(this);
}

void CloudForCanvas::leaveLive()
{
    liveManagers().removeAll(this);
}

CloudForCanvas* CloudForCanvas::live()
{
    return liveManagers().isEmpty() ? nullptr : liveManagers().first();
}

bool CloudForCanvas::isSignedIn()
{
    const CloudForCanvas* m = live();
    return m && m->isLogin();
}

const UserInfo& CloudForCanvas::liveUser()
{
    // Static, so the returned reference stays valid after the call.
    static const UserInfo none;
    const CloudForCanvas* m = live();
    return m ? m->userInfo() : none;
}

QNetworkReply* CloudForCanvas::waitCloudReply(CloudForCanvas* tracker, JXDocument* doc,
                                              QNetworkAccessManager* manager, QNetworkReply* reply)
{
    if (tracker)
        tracker->trackReply(doc, reply);
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    timer.start(s_cloudTimeoutMs);
    // A reply that has already finished would not signal again, so the loop is entered only while
    // it runs.
    if (reply->isRunning())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    if (reply->isRunning())
        reply->abort();
    // Deletion waits for the event loop, so the caller must read the reply before control returns
    // there.
    reply->deleteLater();
    manager->deleteLater();
    return reply;
}
