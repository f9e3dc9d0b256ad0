#pragma once
#include <QMenu>

// Menu that reports clicks by position and leaves acting on them to its owner.
class Menu : public QMenu
{
    Q_OBJECT
public:
    explicit Menu(QWidget* parent = nullptr);

    bool hasPointerLeft() const { return m_pointerLeft; }

signals:
    // totalIdx counts all actions, separators included; idx only the others.
    void triggered(int totalIdx, int idx);
    void leavePupop();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    bool m_pointerLeft = false;
};
