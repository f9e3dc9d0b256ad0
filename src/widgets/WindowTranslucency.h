#pragma once
// Translucent top-level windows (soft shadows, rounded cards) need a screen
// that composites; without one their clear pixels come out black. These
// helpers ask the screen and keep such windows opaque where it does not.
#include <QMargins>
#include <QRegion>
#include <QSize>
#include <QString>

#include <functional>

class QWidget;

namespace WindowTranslucency
{
// Whether windows may see through to what is below: Wayland and the offscreen
// platform always composite, X11 only while a compositing manager runs,
// other platforms do. Never when opaque windows are asked for.
bool composites(const QString& platformName, bool x11CompositorRunning, bool opaqueAsked);

// The answer for the running program; RAMIFLOW_OPAQUE_WINDOWS=1 asks for
// opaque windows everywhere.
bool screenComposites();

// The card of a window: its rectangle less the shadow margins, corners
// rounded by radius.
QRegion cardRegion(const QSize& size, const QMargins& shadow, qreal radius);

// The card a window keeps for a size.
using CardShape = std::function<QRegion(const QSize&)>;

// Makes a window translucent where the screen composites. Elsewhere it stays
// opaque and, given a card, is cut to it at each resize: the same look less
// the shadow. Call before the window is first shown. Returns whether the
// window is translucent.
bool setTranslucent(QWidget* window, const CardShape& card = CardShape());
bool setTranslucent(QWidget* window, const QMargins& shadow, qreal radius);
}
