#pragma once
// The zoom percentage of the full-screen views: the label's text, its fade
// in (0.16 a 25 ms tick up to 0.8), the 1,000 ms it stays, and its fade out
// (0.08 a tick down to 0). The owner connects the two timers to its slots.
#include <QObject>
#include <QString>

class QGraphicsOpacityEffect;
class QTimer;
class ZoomLabel;

class ZoomFade : public QObject
{
    Q_OBJECT
public:
    ZoomFade(ZoomLabel* label, QObject* parent);

    // The zoom rate within 0.1..9.99; not a number gives 9.99.
    static double boundRate(double rate);
    // "130%" for 1.3.
    static QString labelText(double rate);

    // Shows the label with the rate; fades in and (re)starts the hide wait.
    void showRate(double rate);
    // One fade tick.
    void step();
    // The hide wait ended: fades out.
    void fadeOut();
    // Fades in again and waits to hide, the label's text unchanged.
    void fadeIn();
    // Both timers stopped.
    void stop();
    // Hidden at once: opacity 0, the fade stopped.
    void hideNow();

    double opacity() const { return m_opacity; }
    bool isFadingIn() const { return m_fadingIn; }
    QTimer* fadeTimer() const { return m_fadeTimer; }
    QTimer* hideTimer() const { return m_hideTimer; }
    QGraphicsOpacityEffect* effect() const { return m_effect; }

private:
    ZoomLabel* m_label = nullptr;
    QGraphicsOpacityEffect* m_effect = nullptr;
    QTimer* m_fadeTimer = nullptr;
    QTimer* m_hideTimer = nullptr;
    double m_opacity = 0;
    bool m_fadingIn = false;
};
