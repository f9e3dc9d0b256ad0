// The window's side of the slides: the view area and the preview dock.
#include "MainWindow.h"
#include "WindowFrame.h"
#include "FrameParts.h"
#include "GanttCommands.h"

#include "SlidesCommands.h"

#include "docks/DockTitleBar.h"
#include "DockWidget.h"
#include "DockWidthAnimation.h"

#include <QStackedWidget>

QStackedWidget* WindowFrame::viewArea() const
{
    return w.m_parts->viewArea;
}

QStackedWidget* WindowFrame::previewDockStack(bool create)
{
    if (create)
        w.createPreviewDock();
    return w.m_parts->previewStack;
}

void WindowFrame::openSlideDock(bool show)
{
    closeSlideDockWidget(show);
}

void WindowFrame::refreshSlideDock()
{
    w.slidePreviewRefresh();
}

bool WindowFrame::previewDockAnimating() const
{
    return w.isDockAnimating();
}

void WindowFrame::animateSlideDock(bool isShow, int width)
{
    if (!w.m_parts->previewDock || isShow == w.m_parts->previewDock->isVisible())
        return;
    DockWidthAnimation* anim = isShow ? w.m_parts->previewOpenAnim : w.m_parts->previewCloseAnim;
    DockWidthAnimation::setLocked(true);
    w.m_parts->previewFrames = 0;
    anim->stop();
    anim->setDuration(400);
    anim->setEasingCurve(QEasingCurve::OutCubic);
    if (isShow) {
        if (isGanttShown()) {
            commands<GanttCommands>()->closeGanttView();
            commands<GanttCommands>()->setGanttActionChecked(false);
        }
        w.m_parts->previewTitleBar->dockOpen = true;
        w.m_parts->previewDock->showNormal();
        anim->setStartValue(0);
        anim->setEndValue(width);
    } else {
        w.m_parts->previewTitleBar->dockOpen = false;
        anim->setStartValue(width);
        anim->setEndValue(0);
    }
    anim->start();
    QEasingCurve curve = anim->easingCurve();
    curve.setAmplitude(1);
    anim->setEasingCurve(curve);
}

void WindowFrame::openBackstagePrint()
{
    w.jumpToBackstagePrint();
}

QObject* WindowFrame::slidesCommandsObject() const
{
    return commands<SlidesCommands>();
}
