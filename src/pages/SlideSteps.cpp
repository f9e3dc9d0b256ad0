/*
 * Animates painted rectangles by timer ticks and snaps each onto its layout rectangle at the end;
 * both rectangles must outlive their entry in the list, which holds plain pointers.
 */
#include "SlideSteps.h"

#include <QTimer>

namespace slidesteps {

QTimer* start(QObject* owner, QList<SlideStep>& slides, QRect* display, const QRect* layout)
{
    auto* timer = new QTimer(owner);
    slides.append({timer, display, layout, 0});
    timer->start(kIntervalMs);
    return timer;
}

void tick(QList<SlideStep>& slides, QTimer* timer, int extent, QPoint direction)
{
    for (int i = 0; i < slides.size(); ++i) {
        SlideStep& slide = slides[i];
        if (slide.timer != timer)
            continue;
        ++slide.ticks;
        // The last step takes the remainder: an extent of 50 moves 12, 12, 12 and then 14, so the
        // steps add up to 50.
        const int step = slide.ticks < kSteps ? extent / kSteps : extent - (kSteps - 1) * (extent / kSteps);
        slide.displayRect->translate(direction * step);
        if (slide.ticks >= kSteps) {
            timer->stop();
            *slide.displayRect = *slide.layoutRect;
            slides.removeAt(i);
            timer->deleteLater();
        }
        return;
    }
}

void stopAll(QList<SlideStep>& slides)
{
    for (const SlideStep& slide : qAsConst(slides)) {
        slide.timer->stop();
        *slide.displayRect = *slide.layoutRect;
        slide.timer->deleteLater();
    }
    slides.clear();
}

} // namespace slidesteps
