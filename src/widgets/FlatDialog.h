#pragma once
#include <QDialog>
#include <QPen>
#include <QPixmap>

// Light frameless window base of the web and tool windows: one-pixel border,
// 30-pixel title strip with icon, title and close button, dragged by the
// strip and, when resizable, resized from a 6-pixel band along its edges.
class FlatDialog : public QDialog
{
    Q_OBJECT
public:
    explicit FlatDialog(QWidget* parent = nullptr, bool noCloseButton = false);

    void setTitle(const QString& title);
    QString title() const { return m_title; }
    void setTitleIcon(const QPixmap& icon);
    void setResizable(bool resizable);
    bool isResizable() const { return m_resizable; }
    bool isDragging() const { return m_dragging; }
    bool isCloseHovered() const { return m_closeHovered; }

    // Hit-test answer codes of the edge band.
    enum HitCode {
        NotHandled = 0,
        HitClient = 1,
        HitLeft = 10,
        HitRight = 11,
        HitTop = 12,
        HitTopLeft = 13,
        HitTopRight = 14,
        HitBottom = 15,
        HitBottomLeft = 16,
        HitBottomRight = 17
    };
    // Answer for a point in dialog coordinates; NotHandled over a child.
    static int hitTest(const QPoint& pos, const QSize& size, bool resizable, double scale, bool overChild);
    int hitTest(const QPoint& pos) const;

signals:
    void beforeHide();
    void closeClicked();

public slots:
    void reject() override;
    void changeLineColor();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

    bool m_noCloseButton = false;
    QString m_title;
    QPoint m_dragOffset;
    bool m_resizable = false;
    bool m_dragging = false;
    bool m_closeHovered = false;
    QPixmap m_titleIcon;
    QPixmap m_closeIcon;
    QPen m_borderPen;

private:
    static Qt::Edges edgesFor(int code);
    void updateResizeCursor(int code);

    // Resize by hand when the window system cannot take it over.
    Qt::Edges m_resizeEdges;
    QRect m_resizeStartGeometry;
    QPoint m_resizeStartPos;
};
