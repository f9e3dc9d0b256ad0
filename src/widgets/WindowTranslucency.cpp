/*
 * Chooses between a translucent window and an opaque one cut to its card. screenComposites gathers
 * the platform facts and composites decides from them. Where the screen does not composite,
 * setTranslucent attaches a CardMask, an event filter that asks the card function for a new region
 * whenever the window's size changes.
 */
#include "WindowTranslucency.h"

#include <QBitmap>
#include <QEvent>
#include <QGuiApplication>
#include <QPainter>
#include <QResizeEvent>
#include <QWidget>

#ifdef RF_HAVE_X11EXTRAS
#include <QX11Info>
#endif

namespace WindowTranslucency
{
bool composites(const QString& platformName, bool x11CompositorRunning, bool opaqueAsked)
{
    if (opaqueAsked)
        return false;
    if (platformName == QLatin1String("xcb"))
        return x11CompositorRunning;
    return true;
}

bool screenComposites()
{
    // Stays false in a build without the X11 extras, so windows on xcb are then treated as opaque.
    bool x11Compositor = false;
#ifdef RF_HAVE_X11EXTRAS
    // The window system tracks the owner of _NET_WM_CM_Sn; no round trip.
    if (QX11Info::isPlatformX11())
        x11Compositor = QX11Info::isCompositingManagerRunning();
#endif
    return composites(QGuiApplication::platformName(), x11Compositor,
                      qEnvironmentVariableIntValue("RAMIFLOW_OPAQUE_WINDOWS") == 1);
}

QRegion cardRegion(const QSize& size, const QMargins& shadow, qreal radius)
{
    const QRect card = QRect(QPoint(0, 0), size).marginsRemoved(shadow);
    if (card.isEmpty())
        return QRegion();
    if (radius <= 0)
        return QRegion(card);
    QBitmap mask(size);
    // A new bitmap holds undefined bits; they are cleared so that only the card drawn below ends
    // up in the region.
    mask.clear();
    QPainter painter(&mask);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::color1);
    painter.drawRoundedRect(QRectF(card), radius, radius);
    // Ended before the bitmap is read, so that the drawing is complete.
    painter.end();
    return QRegion(mask);
}

namespace
{
// Keeps an opaque window cut to its card as it resizes.
class CardMask : public QObject
{
public:
    // The window is the parent, so the filter lives exactly as long as the window needs it.
    CardMask(QWidget* window, const CardShape& card) : QObject(window), m_card(card)
    {
        window->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Resize) {
            auto* window = static_cast<QWidget*>(watched);
            if (window->size() != m_maskedSize) {
                m_maskedSize = window->size();
                window->setMask(m_card(m_maskedSize));
            }
        }
        // The event is only observed; the window still handles its own resize.
        return false;
    }

private:
    CardShape m_card;
    QSize m_maskedSize;
};
}

bool setTranslucent(QWidget* window, const CardShape& card)
{
    if (screenComposites()) {
        window->setAttribute(Qt::WA_TranslucentBackground, true);
        return true;
    }
    window->setAttribute(Qt::WA_TranslucentBackground, false);
    if (!card)
        return false;
    auto* mask = new CardMask(window, card);
    // Cuts the window to its present size at once. m_maskedSize starts out invalid, so this first
    // call sets a mask without waiting for a real resize.
    QResizeEvent resize(window->size(), window->size());
    mask->eventFilter(window, &resize);
    return false;
}

bool setTranslucent(QWidget* window, const QMargins& shadow, qreal radius)
{
    // Captured by value, because the mask may call the function long after this call has returned.
    return setTranslucent(window, [shadow, radius](const QSize& size) { return cardRegion(size, shadow, radius); });
}
}
