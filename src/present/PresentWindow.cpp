/*
 * Gives the full-screen presentation views one common setup for window flags, scene size, screen
 * geometry, keyboard focus and hit cursors. setUp places the view but does not show it, so showing
 * and then taking focus is left to the caller.
 */
#include "PresentWindow.h"

#include "UnitUtil.h"

#include <QGraphicsScene>
#include <QGraphicsView>
#include <QGuiApplication>
#include <QScreen>


namespace presentwindow {

QRect screenGeometry()
{
    if (QScreen* s = QGuiApplication::primaryScreen())
        return s->geometry();
    // Without a primary screen a fixed size keeps the window from being empty.
    return QRect(0, 0, 1600, 1000);
}

void setUp(QGraphicsView* view, QGraphicsScene* scene)
{
    view->setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::CustomizeWindowHint);
    view->setFocusPolicy(Qt::StrongFocus);
    view->setFrameShape(QFrame::NoFrame);
    view->setMouseTracking(true);
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    const double s96 = UnitUtil::dpiScale96();
    // A null scene is accepted; the view alone is then set up.
    if (scene) {
        scene->setSceneRect(0, 0, 1900 * s96, 1060 * s96);
        scene->setBackgroundBrush(QColor(255, 255, 255));
    }
    view->setGeometry(screenGeometry());
}

void takeFocus(QWidget* window)
{
    if (!window->isActiveWindow())
        window->activateWindow();
    window->setFocus(Qt::OtherFocusReason);
}

void setHitCursor(QWidget* viewport, int hit)
{
    // The higher range is tested first, because its codes pass the 30000 test too.
    if (hit >= 40000)
        viewport->setCursor(Qt::SizeHorCursor);
    else if (hit >= 30000)
        viewport->setCursor(Qt::ClosedHandCursor);
    else
        viewport->setCursor(Qt::ArrowCursor);
}

} // namespace presentwindow
