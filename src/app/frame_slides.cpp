// The window's side of the slides: the view area and the preview dock.
#include "MainWindow.h"
#include "GanttCommands.h"

#include "SlidesCommands.h"

#include "docks/DockTitleBar.h"
#include "DockWidget.h"
#include "DockWidthAnimation.h"

#include <QStackedWidget>

QStackedWidget* MainWindow::viewArea() const
{
    return m_viewArea;
}

QStackedWidget* MainWindow::previewDockStack(bool create)
{
    if (create)
        createPreviewDock();
    return m_previewStack;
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
    if (!m_previewDock || isShow == m_previewDock->isVisible())
        return;
    DockWidthAnimation* anim = isShow ? m_previewOpenAnim : m_previewCloseAnim;
    DockWidthAnimation::setLocked(true);
    m_previewFrames = 0;
    anim->stop();
    anim->setDuration(400);
    anim->setEasingCurve(QEasingCurve::OutCubic);
    if (isShow) {
        if (isGanttShown()) {
            commands<GanttCommands>()->closeGanttView();
            commands<GanttCommands>()->setGanttActionChecked(false);
        }
        m_previewTitleBar->dockOpen = true;
        m_previewDock->showNormal();
        anim->setStartValue(0);
        anim->setEndValue(width);
    } else {
        m_previewTitleBar->dockOpen = false;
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
