/*
 * Declares a list view that exposes the hovered and pressed rows and signals pointer movement to
 * its owner.
 */
#pragma once
#include <QListView>

// List view of the program's popups: reports hovering and leaving.
class ListView : public QListView
{
    Q_OBJECT
public:
    explicit ListView(QWidget* parent = nullptr);

    int hoveredRow() const { return m_hoveredRow; }
    int pressedRow() const { return m_pressedRow; }

signals:
    void leaveView();
    // The index may be invalid; receivers must check it before use.
    void itemHovered(const QModelIndex& index);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    int m_hoveredRow = -1;
    // Holds a row only from press to release, otherwise -1.
    int m_pressedRow = -1;
};
