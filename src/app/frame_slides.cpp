// The window's side of the slides: the view area and the preview dock.
#include "MainWindow.h"
#include "FrameParts.h"
#include "GanttCommands.h"

#include "SlidesCommands.h"

#include "docks/DockTitleBar.h"
#include "DockWidget.h"
#include "DockWidthAnimation.h"

#include <QStackedWidget>

QStackedWidget* MainWindow::viewArea() const
{
    return m_parts->viewArea;
}

QStackedWidget* MainWindow::previewDockStack(bool create)
{
    if (create)
        createPreviewDock();
    return m_parts->previewStack;
}

void MainWindow::openSlideDock(bool show)
{
    closeSlideDockWidget(show);
}

void MainWindow::refreshSlideDock()
{
    slidePreviewRefresh();
}

bool MainWindow::previewDockAnimating() const
{
    return isDockAnimating();
}

void MainWindow::animateSlideDock(bool isShow, int width)
{
    if (!m_parts->previewDock || isShow == m_parts->previewDock->isVisible())
        return;
    DockWidthAnimation* anim = isShow ? m_parts->previewOpenAnim : m_parts->previewCloseAnim;
    DockWidthAnimation::setLocked(true);
    m_parts->previewFrames = 0;
    anim->stop();
    anim->setDuration(400);
    anim->setEasingCurve(QEasingCurve::OutCubic);
    if (isShow) {
        if (isGanttShown()) {
            commands<GanttCommands>()->closeGanttView();
            commands<GanttCommands>()->setGanttActionChecked(false);
        }
        m_parts->previewTitleBar->dockOpen = true;
        m_parts->previewDock->showNormal();
        anim->setStartValue(0);
        anim->setEndValue(width);
    } else {
        m_parts->previewTitleBar->dockOpen = false;
        anim->setStartValue(width);
        anim->setEndValue(0);
    }
    anim->start();
    QEasingCurve curve = anim->easingCurve();
    curve.setAmplitude(1);
    anim->setEasingCurve(curve);
}

void MainWindow::openBackstagePrint()
{
    jumpToBackstagePrint();
}

QObject* MainWindow::slidesCommandsObject() const
{
    return commands<SlidesCommands>();
}
