#pragma once
// The theme editor's preview: draws the sample page fitted into the view and
// lets the user pick its objects.
#include <QGraphicsView>
#include <QTransform>
#include <QVector>

class JXPage;
class JXShape;

class JXThemeView : public QGraphicsView
{
    Q_OBJECT
public:
    JXThemeView(QGraphicsScene* scene, QWidget* parent = nullptr);

    void setPage(JXPage* page) { m_page = page; }
    JXPage* page() const { return m_page; }
    void resetPageRect() { m_pageRect = QRectF(); }
    // Fits the page's objects into the view; refit false keeps the zoom.
    void fitPage(bool refit = true);
    double zoom() const { return m_zoom; }
    QRectF fittedRect() const { return m_pageRect; }
    QTransform pageTransform() const { return m_transform; }

    const QVector<JXShape*>& selection() const { return m_selection; }
    JXShape* currentShape() const { return m_selection.isEmpty() ? nullptr : m_selection.first(); }
    // The last picked object: drawn in the reference colour.
    JXShape* referenceShape() const { return m_selection.isEmpty() ? nullptr : m_selection.last(); }
    // Page rectangle marked under the mouse (empty when none).
    QRectF hoverRect() const { return m_hoverRect; }
    void setSelection(const QVector<JXShape*>& shapes);
    // The object the preview picks at a view point (null on empty paper).
    JXShape* shapeAt(const QPoint& viewPoint) const;

signals:
    void selectShape(JXShape* shape);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    JXPage* m_page = nullptr;
    QTransform m_transform;
    QRectF m_pageRect;
    QRectF m_hoverRect;
    double m_zoom = 1.0;
    bool m_pressed = false;
    bool m_moved = false;
    int m_pressX = 0;
    int m_pressY = 0;
    QVector<JXShape*> m_selection;
};
