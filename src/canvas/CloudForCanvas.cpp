#include "CloudForCanvas.h"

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
    static const UserInfo none;
    const CloudForCanvas* m = live();
    return m ? m->userInfo() : none;
}
