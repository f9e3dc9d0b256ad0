/*
 * Moves a label's opacity up or down in timer ticks. showRate, fadeIn and fadeOut choose the
 * direction and start the fade timer; step does the moving and stops that timer at either end.
 */
#include "ZoomFade.h"

#include <QGraphicsOpacityEffect>
#include <QTimer>
#include <cmath>

#include "ZoomLabel.h"

ZoomFade::ZoomFade(ZoomLabel* label, QObject* parent)
    : QObject(parent)
    , m_label(label)
    , m_fadeTimer(new QTimer(this))
    , m_hideTimer(new QTimer(this))
{
    m_effect = new QGraphicsOpacityEffect(this);
    m_effect->setOpacity(0);
    m_label->setGraphicsEffect(m_effect);
}

double ZoomFade::boundRate(double rate)
{
    // NaN fails every comparison, so without its own test it would be returned unchanged.
    if (std::isnan(rate) || rate > 9.99)
        return 9.99;
    return rate < 0.1 ? 0.1 : rate;
}

QString ZoomFade::labelText(double rate)
{
    return QStringLiteral("%1%2").arg(qRound(rate * 100)).arg(QStringLiteral("%"));
}

void ZoomFade::showRate(double rate)
{
    m_label->setText(labelText(rate));
    m_label->show();
    m_label->raise();
    if (!m_fadeTimer->isActive()) {
        m_fadingIn = true;
        m_fadeTimer->start(25);
    }
    if (m_hideTimer->isActive()) {
        m_hideTimer->stop();
        m_fadingIn = true;
        m_fadeTimer->start(25);
    }
    // Starting a running timer restarts it, so the wait counts from the latest rate.
    m_hideTimer->start(1000);
}

void ZoomFade::step()
{
    if (m_fadingIn) {
        // From 0 the label takes about five ticks, some 125 ms, to reach 0.8; fading out takes
        // about ten. Setting the exact end value removes rounding drift.
        if (m_opacity + 0.16 < 0.8) {
            m_opacity += 0.16;
        } else {
            m_opacity = 0.8;
            m_fadeTimer->stop();
        }
    } else {
        if (m_opacity - 0.08 > 0) {
            m_opacity -= 0.08;
        } else {
            m_opacity = 0;
            m_fadeTimer->stop();
        }
    }
    // The effect belongs to the label once set: make it again when the label dropped it.
    if (m_label->graphicsEffect() != m_effect) {
        m_effect = new QGraphicsOpacityEffect(this);
        m_label->setGraphicsEffect(m_effect);
    }
    m_effect->setOpacity(m_opacity);
}

void ZoomFade::fadeOut()
{
    // Nothing here makes the hide timer single-shot, so it must be stopped or it would fire again
    // every second.
    m_hideTimer->stop();
    m_fadingIn = false;
    m_fadeTimer->start(25);
}

void ZoomFade::fadeIn()
{
    m_fadingIn = true;
    m_fadeTimer->start(25);
    m_hideTimer->start(1000);
}

void ZoomFade::stop()
{
    m_fadeTimer->stop();
    m_hideTimer->stop();
}

void ZoomFade::hideNow()
{
    m_label->hide();
    m_opacity = 0;
    m_effect->setOpacity(0);
    m_fadeTimer->stop();
}
