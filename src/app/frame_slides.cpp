// The window's side of the slides and the presentation: the view area, the
// preview dock, the full-screen command of the ribbon window and what the
// full-screen canvas needs of the frame. Once the commands objects are gone
// (the window closing) the presentation forwards do nothing.
#include "MainWindow.h"
#include "FindCommands.h"
#include "TopicCommands.h"
#include "WindowFrame.h"
#include "FrameParts.h"
#include "GanttCommands.h"

#include "CommentWidget.h"
#include "FindReplaceWidget.h"
#include "PresentCommands.h"
#include "SlidesCommands.h"

#include "docks/DockTitleBar.h"
#include "DockWidget.h"
#include "DockWidthAnimation.h"

#include <QStackedWidget>

QStackedWidget* WindowFrame::viewArea() const
{
    return m_parts.viewArea;
}

void WindowFrame::openSlideDock(bool show)
{
    closeSlideDockWidget(show);
}

void WindowFrame::animateSlideDock(bool isShow, int width)
{
    if (!m_parts.previewDock || isShow == m_parts.previewDock->isVisible())
        return;
    DockWidthAnimation* anim = isShow ? m_parts.previewOpenAnim : m_parts.previewCloseAnim;
    DockWidthAnimation::setLocked(true);
    m_parts.previewFrames = 0;
    anim->stop();
    anim->setDuration(400);
    anim->setEasingCurve(QEasingCurve::OutCubic);
    if (isShow) {
        if (commands<GanttCommands>()->isGanttShown()) {
            commands<GanttCommands>()->closeGanttView();
            commands<GanttCommands>()->setGanttActionChecked(false);
        }
        m_parts.previewTitleBar->dockOpen = true;
        m_parts.previewDock->showNormal();
        anim->setStartValue(0);
        anim->setEndValue(width);
    } else {
        m_parts.previewTitleBar->dockOpen = false;
        anim->setStartValue(width);
        anim->setEndValue(0);
    }
    anim->start();
    QEasingCurve curve = anim->easingCurve();
    curve.setAmplitude(1);
    anim->setEasingCurve(curve);
}

void MainWindow::startFullScreen()
{
    if (PresentCommands* present = commands<PresentCommands>())
        present->startFullScreen(sender());
}

void WindowFrame::showNormalView()
{
    if (PresentCommands* present = commands<PresentCommands>())
        present->showNormalView();
}

void WindowFrame::redockCanvasView()
{
    if (PresentCommands* present = commands<PresentCommands>())
        present->redockCanvasView();
}

// The floating panels that would stay behind the full-screen canvas.
void WindowFrame::hideFloatingPanels(bool comments)
{
    if (QWidget* find = commands<FindCommands>()->findReplaceWidget(); find && find->isVisible())
        find->hide();
    if (comments)
        if (QWidget* c = commands<TopicCommands>()->commentWidget(); c && c->isWindow() && c->isVisible())
            c->hide();
}
