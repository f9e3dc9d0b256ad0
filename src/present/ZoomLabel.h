#pragma once
#include <QLabel>

class QWheelEvent;

// The zoom percentage that fades in over the middle of the slide show.
class ZoomLabel : public QLabel
{
    Q_OBJECT
public:
    explicit ZoomLabel(QWidget* parent = nullptr);

signals:
    void zoomChange(double rate);
    void scrollChange(QWheelEvent* event);

protected:
    void wheelEvent(QWheelEvent* event) override;
};
