#pragma once
// Grid of the pictures of one clip-art library. A click inserts the element
// (the panel handles the list's clicked signal); a press and a move out of
// the list to the left drags the element to the canvas.
#include <QListWidget>
#include <QPixmap>
#include <QPoint>

class JXLibrary;
class AppFrame;

class LibListWidget : public QListWidget
{
    Q_OBJECT
public:
    LibListWidget(QWidget* parent, bool dialogMode);

    void setFrame(AppFrame* frame) { m_frame = frame; }
    void setLibrary(JXLibrary* lib);
    JXLibrary* library() const { return m_library; }
    bool isDialogMode() const { return m_dialogMode; }
    bool isDragging() const { return m_dragging; }
    void updateThemeStyle();

    // The element being dragged and its library's name; the canvas reads and
    // empties them on the drop.
    static QString& s_dragItemXml;
    static QString& s_dragLibName;
    static const char* const kMimeType;

    // Cursor shown over the list and during a drag.
    static QPixmap moveShapePixmap();

protected:
    bool event(QEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void enterEvent(QEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dragMoveEvent(QDragMoveEvent* e) override;
    void dragLeaveEvent(QDragLeaveEvent* e) override;
    void dropEvent(QDropEvent* e) override;

private:
    AppFrame* m_frame = nullptr;
    bool m_dragging = false;
    bool m_dialogMode = false;
    int m_themeCode = -1;
    QPoint m_pressPos;
    QPoint m_pointerPos;
    QPixmap m_dragPixmap;
    JXLibrary* m_library = nullptr;
};
