#pragma once
// Where the main window goes at start, from the saved rectangle and the
// available areas of the screens (the primary screen first).
#include <QList>
#include <QRect>

struct WindowPlacement
{
    QRect geometry;
    bool useDefault = false;  // the saved rectangle was rejected
    bool restored = false;    // the saved rectangle is used as is

    // s is the screen scale; everRan is true when a last run time is stored.
    static WindowPlacement place(const QRect& saved, const QList<QRect>& screens, double s, bool everRan);
    static QRect defaultGeometry(double s);
    static QRect multiScreenDefault(double s);
    // r moved and, where it must be, shrunk to lie inside area (an empty area leaves r alone).
    static QRect fitted(const QRect& r, const QRect& area);
};
