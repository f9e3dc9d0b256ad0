#include "PresentWindow.h"

#include "UnitUtil.h"
#include "Widgets3Skin.h"

#include <QGraphicsScene>
#include <QGraphicsView>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

#include <cmath>
#include <cstring>

namespace presentwindow {

QRect screenGeometry()
{
    if (QScreen* s = QGuiApplication::primaryScreen())
        return s->geometry();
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
    if (hit >= 40000)
        viewport->setCursor(Qt::SizeHorCursor);
    else if (hit >= 30000)
        viewport->setCursor(Qt::ClosedHandCursor);
    else
        viewport->setCursor(Qt::ArrowCursor);
}

QPixmap drawnPicture(const char* kind)
{
    QPixmap pm(32, 32);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor ink = w3skin::isDark() ? QColor(230, 230, 230) : QColor(70, 70, 70);
    p.setPen(QPen(ink, 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    auto is = [kind](const char* k) { return std::strcmp(kind, k) == 0; };
    if (is("prior")) {
        p.drawPolyline(QPolygonF({QPointF(20, 7), QPointF(11, 16), QPointF(20, 25)}));
    } else if (is("next")) {
        p.drawPolyline(QPolygonF({QPointF(12, 7), QPointF(21, 16), QPointF(12, 25)}));
    } else if (is("zoom")) {
        p.drawLine(QPointF(16, 7), QPointF(16, 25));
        p.drawLine(QPointF(7, 16), QPointF(25, 16));
    } else if (is("narrow")) {
        p.drawLine(QPointF(7, 16), QPointF(25, 16));
    } else if (is("fit")) {
        p.drawRect(QRectF(7, 9, 18, 14));
    } else if (is("brightness")) {
        p.setBrush(ink);
        p.drawEllipse(QPointF(16, 16), 5, 5);
        for (int i = 0; i < 8; ++i) {
            const double a = i * M_PI / 4;
            p.drawLine(QPointF(16 + 9 * std::cos(a), 16 + 9 * std::sin(a)),
                       QPointF(16 + 13 * std::cos(a), 16 + 13 * std::sin(a)));
        }
    } else {
        p.drawLine(QPointF(8, 8), QPointF(24, 24));
        p.drawLine(QPointF(24, 8), QPointF(8, 24));
    }
    return pm;
}

} // namespace presentwindow
