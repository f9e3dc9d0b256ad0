/*
 * Switches the application-wide raster flag off just around the winId() call that creates the
 * native handle, then restores its earlier value.
 */
#include "CefWebWindow.h"

#include <QCoreApplication>
#include <QWidget>

void makeWindowForWebPage(QWidget* window)
{
    if (!window || window->testAttribute(Qt::WA_WState_Created))
        return;
    const bool raster = QCoreApplication::testAttribute(Qt::AA_ForceRasterWidgets);
    QCoreApplication::setAttribute(Qt::AA_ForceRasterWidgets, false);
    window->winId();
    QCoreApplication::setAttribute(Qt::AA_ForceRasterWidgets, raster);
}
