#pragma once
// The slide of a tab or thumbnail into its new place after a drag swap: a
// timer of its owner moves the painted rectangle in four steps.
#include <QList>
#include <QPoint>
#include <QRect>

class QObject;
class QTimer;

struct SlideStep
{
    QTimer* timer = nullptr;
    QRect* displayRect = nullptr;
    const QRect* layoutRect = nullptr;
    int ticks = 0;
};

namespace slidesteps {

constexpr int kIntervalMs = 28;
constexpr int kSteps = 4;

// Starts a slide of `display` towards `layout`; the caller connects the timer.
QTimer* start(QObject* owner, QList<SlideStep>& slides, QRect* display, const QRect* layout);
// One tick of the slide run by `timer`: a quarter of `extent` along `direction`
// (the rest on the last tick); the slide ends in place after the last.
void tick(QList<SlideStep>& slides, QTimer* timer, int extent, QPoint direction);
// Ends every slide with its rectangle in place.
void stopAll(QList<SlideStep>& slides);

} // namespace slidesteps
