#pragma once
// Main window with a ribbon as its menu widget.
#include <QMainWindow>

namespace Qtitan {

class RibbonBar;

class RibbonMainWindow : public QMainWindow
{
    Q_OBJECT
public:
    explicit RibbonMainWindow(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~RibbonMainWindow() override;

    RibbonBar* ribbonBar();            // created on first use
    void setRibbonBar(RibbonBar* ribbonBar);

protected:
    bool nativeEvent(const QByteArray& eventType, void* message, long* result) override;

private:
    RibbonBar* m_ribbonBar = nullptr;
};

} // namespace Qtitan
