#pragma once
#include <QLabel>
#include <QPixmap>
#include <QPoint>

class CanvasViewHost;
class CustomRClickMenu;
class QAction;

// Full-view preview of a picture over the canvas view: zoom with Ctrl+wheel,
// pan by dragging, copy and close from the context menu.
class PreviewImageLabel : public QLabel
{
    Q_OBJECT
public:
    explicit PreviewImageLabel(QWidget* parent = nullptr);

    void setImage(const QPixmap& picture);
    void fitImage(const QPixmap& picture, const QSize& target);

    // Size the picture is fitted as: at most about 20,000,000 pixels, aspect kept.
    static QSize targetSize(const QSize& pictureSize);

    double scale() const { return m_scale; }
    void setScale(double scale) { m_scale = scale; update(); }
    int cornerAlpha() const { return m_cornerAlpha; }
    QPixmap picture() const { return m_picture; }
    QPoint panOffset() const { return m_panOffset; }
    bool isPanMode() const { return m_spaceHeld; }

public slots:
    void copyImage();
    void closeImage();

protected:
    void paintEvent(QPaintEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    double m_scale = 1.0;
    QPixmap m_picture;
    QPixmap m_mosaic;
    int m_cornerAlpha = 255;
    QAction* m_copyAction = nullptr;
    QAction* m_closeAction = nullptr;
    CustomRClickMenu* m_menu = nullptr;
    CanvasViewHost* m_view = nullptr;
    QPoint m_panOffset;
    QPoint m_lastPos;
    bool m_spaceHeld = false;
};
