/*
 * Holds the display scale, the pixel ratio and the sizes derived from them as process-wide
 * statics, and converts lengths, fonts and paper sizes. initScreen fills the statics, usually
 * through initFromPrimaryScreen; the small helpers read them at call time, so results taken before
 * a change of scale are not updated. Unit conversion is separate from that state: it goes through
 * pixelsPer with fixed 96 dpi factors. waitWithEvents and measureUsedMemory stand alone and touch
 * none of the statics.
 */
#include "UnitUtil.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QThread>
#include <QTimer>

#include <cmath>

namespace {
// 0.0 means that no scale is forced: unset, not a number, or outside 0.5 to 8. A value of "1.5" is
// taken, "10" is ignored, so callers test for a result above 0.
double forcedScale()
{
    bool ok = false;
    const double value = qEnvironmentVariable("RAMIFLOW_SCALE").toDouble(&ok);
    return ok && value >= 0.5 && value <= 8.0 ? value : 0.0;
}
} // namespace

// RAMIFLOW_SCALE holds even before initScreen runs.
double UnitUtil::s_dpiScale = forcedScale() > 0 ? forcedScale() : 1.0;
double UnitUtil::s_pixelRatio = 1.0;
// The same formula as in initScreen, for a 1920 x 1080 screen at ratio 1.
int UnitUtil::s_cacheWidth = 3 * 1920;
int UnitUtil::s_cacheHeight = 3 * 1080;
int UnitUtil::s_usedMemory = 0;
QSize UnitUtil::s_screenSize(1920, 1080);
bool UnitUtil::s_isInvalidTool = false;
bool UnitUtil::s_isInvalidView = false;

// A forced scale wins over the screen's dpi; otherwise 96 dpi is scale 1, so 144 dpi gives 1.5.
// Zero or negative dpi and ratio fall back to 1.0.
void UnitUtil::initScreen(double logicalDpi, double pixelRatio, const QSize& size, QScreen* screen)
{
    Q_UNUSED(screen);
    const double forced = forcedScale();
    if (forced > 0)
        s_dpiScale = forced;
    else
        s_dpiScale = logicalDpi > 0 ? logicalDpi / 96.0 : 1.0;
    s_pixelRatio = pixelRatio > 0 ? pixelRatio : 1.0;
    // An empty size keeps the earlier screen size, and the cache is then computed from that.
    if (size.isValid() && !size.isEmpty())
        s_screenSize = size;
    // Three screens in device pixels per direction: 1920 x 1080 at ratio 2 gives 11520 x 6480.
    s_cacheWidth = int(3 * s_screenSize.width() * s_pixelRatio);
    s_cacheHeight = int(3 * s_screenSize.height() * s_pixelRatio);
}

void UnitUtil::initFromPrimaryScreen()
{
    // The cast is null without an application object or with a plain QCoreApplication, so the
    // screen is asked for only in a GUI program.
    QScreen* screen = qobject_cast<QGuiApplication*>(QCoreApplication::instance())
                          ? QGuiApplication::primaryScreen() : nullptr;
    if (!screen) {
        initScreen(96, 1.0, QSize(1920, 1080), nullptr);
        return;
    }
    initScreen(screen->logicalDotsPerInch(), screen->devicePixelRatio(), screen->size(), screen);
}

double UnitUtil::dpiScale() { return s_dpiScale; }

// The scale rounded to quarter steps and held within 1 to 4: 1.1 gives 1.0, 1.15 gives 1.25, and a
// forced 0.5 gives 1.0.
double UnitUtil::dpiScale96()
{
    const double snapped = std::round(s_dpiScale * 4.0) / 4.0;
    return qBound(1.0, snapped, 4.0);
}

// Truncates toward zero rather than rounding: 5 at scale 1.5 gives 7, and -5 gives -7.
int UnitUtil::dpiValue(int value) { return int(value * s_dpiScale); }

QSize UnitUtil::dpiSize(const QSize& size) { return QSize(dpiValue(size.width()), dpiValue(size.height())); }

QPoint UnitUtil::dpiPoint(const QPoint& point) { return QPoint(dpiValue(point.x()), dpiValue(point.y())); }

int UnitUtil::pixValue(int value) { return int(value / s_pixelRatio); }

QSize UnitUtil::pixSize(const QSize& size) { return QSize(pixValue(size.width()), pixValue(size.height())); }

// Takes out the real scale and puts in the snapped one, so text follows the quarter steps: 11 pt
// at scale 1.1 gives 11 * 1.0 / 1.1 = 10.
int UnitUtil::fontSize(double pt) { return int(std::lround(pt * dpiScale96() / s_dpiScale)); }

bool UnitUtil::isScale() { return s_dpiScale > 1.01; }

bool UnitUtil::isSmallImg() { return dpiScale96() <= 1.2 && s_pixelRatio <= 1.0; }

bool UnitUtil::isSmallImgReal() { return s_dpiScale <= 1.2 && s_pixelRatio <= 1.0; }

double UnitUtil::dpiAndPixel() { return s_dpiScale * s_pixelRatio; }

qint64 waitWithEvents(int ms)
{
    QElapsedTimer clock;
    clock.start();
    if (ms <= 0)
        return 0;
    // Without an application object there are no events to run, so the thread just sleeps.
    if (!QCoreApplication::instance()) {
        QThread::msleep(ulong(ms));
        return clock.elapsed();
    }
    // A local event loop until the timer: events run, and between them the
    // thread sleeps instead of spinning.
    QEventLoop loop;
    // The loop is also the timer's context object, so the quit call cannot outlive it.
    QTimer::singleShot(ms, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
    return clock.elapsed();
}

namespace {
// Pixels per unit; 0 for an unknown code.
double pixelsPer(int code)
{
    switch (code) {
    case 0: return 1.0;
    case 1: return 96.0 / 25.4;
    case 2: return 96.0 / 2.54;
    case 5: return 96.0;
    case 10: return 96.0 / 72.0;
    default: return 0.0;
    }
}
} // namespace

// Case and outer blanks are ignored. Unknown text gives -1, for which pixelsPer returns 0 and both
// conversions hand the value back unchanged.
int UnitUtil::unitCode(const QString& unit)
{
    const QString u = unit.trimmed().toLower();
    if (u == QLatin1String("mm")) return 1;
    if (u == QLatin1String("cm")) return 2;
    if (u == QLatin1String("in") || u == QLatin1String("inch") || u == QLatin1String("\"")) return 5;
    if (u == QLatin1String("pt")) return 10;
    if (u == QLatin1String("px")) return 0;
    return -1;
}

double UnitUtil::unitToPixel(double value, int code)
{
    const double f = pixelsPer(code);
    return f > 0 ? value * f : value;
}

double UnitUtil::pixelToUnit(double value, int code)
{
    const double f = pixelsPer(code);
    return f > 0 ? value / f : value;
}

double UnitUtil::unitToPixel(double value, const QString& unit) { return unitToPixel(value, unitCode(unit)); }

double UnitUtil::pixelToUnit(double value, const QString& unit) { return pixelToUnit(value, unitCode(unit)); }

// An index outside the table falls back to 13, A4: 210 x 297 mm is about 793.7 x 1122.5 pixels,
// and the area 697.7 x 1026.5.
QPair<QSizeF, QSizeF> UnitUtil::preDefinedPage(int k)
{
    // Portrait paper sizes: {width, height, unit code}.
    struct Paper { double w, h; int code; };
    static const Paper papers[] = {
        {8.5, 11, 5},      // Letter
        {8.5, 13, 5},      // Folio
        {8.5, 14, 5},      // Legal
        {7.25, 10.5, 5},   // Executive
        {5.5, 8.5, 5},     // Statement
        {4.125, 9.5, 5},   // #10 Envelope
        {3.875, 7.5, 5},   // Monarch Envelope
        {11, 17, 5},       // Tabloid
        {8.5, 11, 5},      // Letter Small
        {17, 22, 5},       // C Sheet
        {22, 34, 5},       // D Sheet
        {34, 44, 5},       // E Sheet
        {297, 420, 1},     // A3
        {210, 297, 1},     // A4
        {148, 210, 1},     // A5
        {257, 364, 1},     // B4 (JIS)
        {182, 257, 1},     // B5 (JIS)
        {110, 220, 1},     // DL Envelope
        {162, 229, 1},     // C5 Envelope
        {215, 275, 1},     // Quarto
        {114, 162, 1},     // C6 Envelope
        {176, 250, 1},     // B5 Envelope
    };
    // preDefinedPageCount in the header is a literal 22 and has to change together with this
    // table.
    const int n = int(sizeof(papers) / sizeof(papers[0]));
    const Paper& p = papers[(k >= 0 && k < n) ? k : 13];
    const QSizeF paper(unitToPixel(p.w, p.code), unitToPixel(p.h, p.code));
    const QSizeF area(qMax(0.0, paper.width() - 96), qMax(0.0, paper.height() - 96));
    return qMakePair(area, paper);
}

// Takes the number from a line such as "VmRSS:   51200 kB", here 51200. The result is just
// returned; s_usedMemory is not set.
int UnitUtil::measureUsedMemory()
{
    QFile file(QStringLiteral("/proc/self/status"));
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> lines = file.readAll().split('\n');
    for (const QByteArray& line : lines) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toInt();
    }
    return 0;
}
