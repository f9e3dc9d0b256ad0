#pragma once
#include <QMenu>

// Menu that can be driven by Ctrl+Tab: releasing Ctrl after Tab picks the
// highlighted entry.
class CustomMenu : public QMenu
{
    Q_OBJECT
public:
    explicit CustomMenu(QWidget* parent = nullptr);

    bool isPointerInside() const { return m_pointerInside; }
    bool isCtrlTabArmed() const { return m_ctrlTabArmed; }

signals:
    void leavePupop();

protected:
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    bool m_pointerInside = false;
    bool m_ctrlTabArmed = false;
};
