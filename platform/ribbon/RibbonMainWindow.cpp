/*
 * Gives a main window a ribbon as its menu widget, made on first request.
 */
#include "RibbonMainWindow.h"

#include "RibbonBar.h"

namespace Qtitan {

RibbonMainWindow::RibbonMainWindow(QWidget* parent, Qt::WindowFlags flags)
    : QMainWindow(parent, flags)
{
}

RibbonMainWindow::~RibbonMainWindow() = default;

RibbonBar* RibbonMainWindow::ribbonBar()
{
    // A bar set earlier through setRibbonBar() is kept; a new one is made only when there is none.
    if (!m_ribbonBar)
        setRibbonBar(new RibbonBar(this));
    return m_ribbonBar;
}

void RibbonMainWindow::setRibbonBar(RibbonBar* ribbonBar)
{
    m_ribbonBar = ribbonBar;
    setMenuWidget(ribbonBar);
}

bool RibbonMainWindow::nativeEvent(const QByteArray& eventType, void* message, long* result)
{
    return QMainWindow::nativeEvent(eventType, message, result);
}

} // namespace Qtitan
