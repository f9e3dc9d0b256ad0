#pragma once
#include <QColor>
#include <QPixmap>
#include <QSize>
#include <QToolButton>

class QGraphicsDropShadowEffect;

// Checkable card with a picture above a one-line caption; lifts off the page
// with a drop shadow while hovered. Owners set the public members directly.
class NkToolButton : public QToolButton
{
    Q_OBJECT
public:
    explicit NkToolButton(QWidget* parent = nullptr);

    void setCardSize(const QSize& size);
    void setElidedText(const QString& text);
    QString shownText() const { return elidedText; }
    QGraphicsDropShadowEffect* shadow() const { return shadowEffect; }
    void updateShadowColor();

    bool cardMode = true;
    QSize iconFrameSize;
    QColor iconFrameColor;
    int roundness = 0;
    int borderWidth = 1;
    bool showCheckedBorder = false;
    QColor checkedBorderColor;
    int textPointSize;
    int imageCategory = 0;
    QString imageName;

protected:
    bool event(QEvent* event) override;
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void refreshPixmap();

    QSize cardSize;
    int themeCode = -1;
    QPixmap iconPixmap;
    QString elidedText;
    QString imagePath;
    QGraphicsDropShadowEffect* shadowEffect = nullptr;
};
