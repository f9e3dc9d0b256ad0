#pragma once
#include <QSlider>

// Flat slider: a left click on the groove jumps to the clicked value on release
// instead of stepping by a page.
class CustomSlider : public QSlider
{
    Q_OBJECT
public:
    explicit CustomSlider(QWidget* parent = nullptr);
    explicit CustomSlider(Qt::Orientation orientation, QWidget* parent = nullptr);

    static QString styleSheetFor(double dpiRate);

    bool isHandleHovered() const { return m_handleHovered; }
    QRect handleRect() const;
    QRect grooveRect() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void init();

    bool m_handlePressed = false;
    bool m_groovePressed = false;
    bool m_handleHovered = false;
};
