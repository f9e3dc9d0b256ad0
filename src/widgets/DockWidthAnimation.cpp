/*
 * Defines the shared lock flag; destroying a Running animation clears it, a paused or stopped one
 * leaves it.
 */
#include "DockWidthAnimation.h"

bool DockWidthAnimation::s_locked = false;

DockWidthAnimation::DockWidthAnimation(QObject* target, const QByteArray& property, QObject* parent)
    : QPropertyAnimation(target, property, parent)
{
}

DockWidthAnimation::~DockWidthAnimation()
{
    if (state() == QAbstractAnimation::Running)
        s_locked = false;
}
