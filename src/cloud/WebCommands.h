#pragma once
// The web pages the frame shows in its side panel: the phone-photo page.
#include <QPointer>

#include "AppFrame.h"

class WebPhotoPage;

class WebCommands : public FrameCommands
{
    Q_OBJECT
public:
    explicit WebCommands(AppFrame& frame) : FrameCommands(frame) {}

    // Puts the photo page into the side panel (home-market builds only), once.
    void createWebPhotoPage();
    // Null until made.
    WebPhotoPage* webPhotoPage() const;

private:
    QPointer<WebPhotoPage> m_webPhotoPage;
};
