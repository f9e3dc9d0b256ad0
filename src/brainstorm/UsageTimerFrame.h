#pragma once
// The usage timer in the top-right corner of the full-screen view: today's
// use and the time of this run, one tick a second.
#include "UsageTimerPanel.h"

#include <QDateTime>

class AppFrame;
class MdiView;

class UsageTimerFrame : public UsageTimerPanel
{
    Q_OBJECT
public:
    UsageTimerFrame(MdiView* view, AppFrame* frame);

    void countSecond() override;
    void showCounters() override;
    QLabel* todayLabel() const override { return m_todayLabel; }
    QLabel* elapsedLabel() const override { return m_elapsedLabel; }
    int elapsedSeconds() const override { return m_elapsedSeconds; }

    // Text of today's use for a count of seconds ("59 minutes", "1.01667 hours").
    static QString todayUseText(int seconds);
    // True when a usage stamp (seconds since the epoch) is of another day than now.
    static bool isOtherDay(qint64 stamp, const QDateTime& now);

private:
    MdiView* m_view = nullptr;
    AppFrame* m_frame = nullptr;
    QLabel* m_todayLabel = nullptr;
    QLabel* m_elapsedLabel = nullptr;
    int m_elapsedSeconds = 0;
};
