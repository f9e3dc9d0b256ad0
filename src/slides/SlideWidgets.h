#pragma once
// The slide list of the deck panel: one slideItem per slide (thumbnail and a
// "<number>. <name>" label that turns into an editor) in a SlideWidget that
// reorders slides by drag and drop.
#include <QPixmap>
#include <QPoint>
#include <QToolButton>
#include <QWidget>

class CustomLineEdit;
class JXSlideShow;
class QMimeData;

class slideItem : public QToolButton
{
    Q_OBJECT
public:
    explicit slideItem(QWidget* parent = nullptr);

    void setNumberAndName(int number, const QString& name);
    void setThumbnail(const QPixmap& pixmap) { m_thumbnail = pixmap; }
    QPixmap thumbnail() const { return m_thumbnail; }
    int number() const { return m_number; }
    QString nameText() const;
    QString labelText() const;
    bool isLabelShown() const { return m_labelShown; }
    CustomLineEdit* nameEditor() const { return m_editor; }
    void startRename();
    // Where the "<number>. <name>" label sits (the editor's place).
    QRect labelRect() const;

    bool pressed = false;

signals:
    void rightClicked();
    void itemPressed(QPoint pt);
    void nameChanged(slideItem* btn);

public slots:
    void nameEditFinished();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    CustomLineEdit* m_editor = nullptr;
    QPoint m_pressPoint;
    bool m_labelShown = true;
    int m_number = 1;
    QPixmap m_thumbnail;
};

class SlideWidget : public QWidget
{
    Q_OBJECT
public:
    explicit SlideWidget(QWidget* parent = nullptr);

    static const char* mimeType() { return "halvex/slide-item"; }
    static QMimeData* createMimeData();
    // Insertion gap for a list y (0 before the first item, n after item n - 1).
    static int gapAt(int y);
    // The item under a list y, -1 in the gap under an item.
    static int itemAt(int y);
    // y of the drop line for a gap.
    static int dropLineY(int gap);

    void setDeck(JXSlideShow* deck) { m_deck = deck; }
    JXSlideShow* deck() const { return m_deck; }
    void registerPress(QPoint pt);
    int draggedIndex() const { return m_dragged; }
    int dropIndex() const { return m_drop; }
    bool isDragging() const { return m_dragging; }

signals:
    void dropFinished(int oldIdx, int newIdx);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // Only a drag that this list started is taken.
    bool acceptsDrag(const QDropEvent* event) const;
    JXSlideShow* m_deck = nullptr;
    bool m_dragging = false;
    bool m_ownDrag = false;
    int m_dragged = -1;
    int m_drop = -1;
    QPoint m_pressPoint;
};
