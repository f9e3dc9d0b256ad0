#pragma once
#include <QPair>
#include <QPoint>
#include <QSize>
#include <QSizeF>
#include <QString>

class QScreen;

// Screen scale, units and paper sizes. RAMIFLOW_SCALE forces the scale.
class UnitUtil
{
public:
    // From the primary screen at start; screen may be null.
    static void initScreen(double logicalDpi, double pixelRatio, const QSize& size, QScreen* screen = nullptr);
    // initScreen from QGuiApplication::primaryScreen() (1.0 without a screen).
    static void initFromPrimaryScreen();

    static double dpiScale();
    static double dpiScale96();
    static int dpiValue(int value);
    static QSize dpiSize(const QSize& size);
    static QSize dpiSize(int w, int h) { return dpiSize(QSize(w, h)); }
    static QPoint dpiPoint(const QPoint& point);
    static int pixValue(int value);
    static QSize pixSize(const QSize& size);
    static int fontSize(double pt);
    static bool isScale();
    static bool isSmallImg();
    static bool isSmallImgReal();
    static double dpiAndPixel();

    static bool isWin() { return false; }
    static bool isMac() { return false; }
    static bool isLinux() { return true; }

    // Unit codes: 0 pixel, 1 mm, 2 cm, 5 inch, 10 point; pixel = 1/96 inch.
    static double unitToPixel(double value, int code);
    static double pixelToUnit(double value, int code);
    static double unitToPixel(double value, const QString& unit);
    static double pixelToUnit(double value, const QString& unit);
    static int unitCode(const QString& unit);

    // k 0..21; second = paper in pixels (96 dpi), first = paper less 48 px on each side.
    static QPair<QSizeF, QSizeF> preDefinedPage(int k);
    static int preDefinedPageCount() { return 22; }

    // Resident memory of this process in KB (0 when unknown).
    static int measureUsedMemory();

    static double s_pixelRatio;
    static int s_cacheWidth;
    static int s_cacheHeight;
    static int s_usedMemory;
    static QSize s_screenSize;
    static bool s_isInvalidTool;
    static bool s_isInvalidView;

private:
    static double s_dpiScale;
};

// Waits ms milliseconds while the event loop runs (timers, replies and input
// are handled meanwhile, so the caller's state may change); returns the
// milliseconds that passed. 0 or less returns at once.
qint64 waitWithEvents(int ms);
