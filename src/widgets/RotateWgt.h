/*
 * Keeps a picture turning without outside calls: the show event starts the timer, and its ticks
 * advance the angle and ask for a repaint.
 */
#pragma once
#include <QPixmap>
#include <QWidget>

class QTimer;

// Busy indicator: turns a picture 30 degrees per timer tick while shown.
class RotateWgt : public QWidget
{
    Q_OBJECT
public:
    explicit RotateWgt(const QString& picturePath, QWidget* parent = nullptr);
    ~RotateWgt() override;

    double currentAngle() const { return angle; }
    bool isTurning() const;
    QTimer* timer() const { return rotateTimer; }

public slots:
    void onRotateTimer();

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    // Degrees, kept below 360 by onRotateTimer().
    double angle = 0;
    QPixmap picture;
    QTimer* rotateTimer = nullptr;
    int pictureWidth = 0;
    int pictureHeight = 0;
    // Milliseconds between ticks, so a turn of 12 steps takes about 1.2 s.
    int interval = 100;
};
