#include "MainWindow.h"

#include <QLabel>

using namespace Qtitan;

void MainWindow::createStatusBar()
{
    auto* status = new RibbonStatusBar(this);
    setStatusBar(status);
    m_zoomSlider = new RibbonSliderPane(status);
    m_zoomSlider->setObjectName(QStringLiteral("zoomSlider"));
    m_zoomSlider->setScrollButtons(true);
    m_zoomSlider->setRange(10, 400);
    m_zoomSlider->setSingleStep(10);
    m_zoomSlider->setValue(100);
    auto* zoomText = new QLabel(QStringLiteral("100%"), status);
    zoomText->setObjectName(QStringLiteral("zoomText"));
    connect(m_zoomSlider, &RibbonSliderPane::valueChanged, zoomText,
            [zoomText](int v) { zoomText->setText(QStringLiteral("%1%").arg(v)); });
    status->addPermanentWidget(m_zoomSlider);
    status->addPermanentWidget(zoomText);
}

