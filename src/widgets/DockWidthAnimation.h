#pragma once
// Width animation of a side dock. The side panels allow one dock animation at
// a time through a process-wide lock; an animation destroyed while running
// releases the lock so that the panels do not stay locked.
#include <QPropertyAnimation>

class DockWidthAnimation : public QPropertyAnimation
{
    Q_OBJECT
public:
    DockWidthAnimation(QObject* target, const QByteArray& property, QObject* parent = nullptr);
    ~DockWidthAnimation() override;

    static bool isLocked() { return s_locked; }
    static void setLocked(bool locked) { s_locked = locked; }

private:
    static bool s_locked;
};
