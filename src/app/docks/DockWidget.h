#pragma once
// A side dock of the main window that reports its size changes.
#include <QDockWidget>

class DockWidget : public QDockWidget
{
    Q_OBJECT
public:
    explicit DockWidget(const QString& title = QString(), QWidget* parent = nullptr);

signals:
    void dockSizeChange(QSize size);

protected:
    void resizeEvent(QResizeEvent* event) override;
};
