#pragma once
// The usage timer of the full-screen view (today's use and the time of this
// run) as the canvas drives it; the brainstorming folder builds it.
#include <QFrame>

class QLabel;

class UsageTimerPanel : public QFrame
{
    Q_OBJECT
public:
    using QFrame::QFrame;

    // One second of use: counted while the user works in the view, the
    // labels refreshed while the show-timer option is on.
    virtual void countSecond() = 0;
    // The panel was turned on: the counters show without a second counted for the switch.
    virtual void showCounters() = 0;
    virtual QLabel* todayLabel() const = 0;
    virtual QLabel* elapsedLabel() const = 0;
    virtual int elapsedSeconds() const = 0;
};
