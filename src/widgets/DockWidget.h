#pragma once
// A side dock of the main window that reports its size changes, moves and
// close requests; it never closes itself.
#include <QDockWidget>

class DockWidget : public QDockWidget
{
    Q_OBJECT
public:
    explicit DockWidget(const QString& title = QString(), QWidget* parent = nullptr);

signals:
    void dockSizeChange(QSize size);
    void enterDock();
    void closeDock();

protected:
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
};
