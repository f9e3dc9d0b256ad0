#pragma once
#include <QRect>

#include "CustomRClickMenu.h"

// A CustomRClickMenu opened by hovering a title-bar button: reports mouse
// moves that leave both the menu and stayRect (outsideAreaMove) so that the
// owner can close it.
class HoveShowMenu : public CustomRClickMenu
{
    Q_OBJECT
public:
    explicit HoveShowMenu(QWidget* parent = nullptr, int itemHeight = 0, int padding = 0);
    HoveShowMenu(const QString& title, QWidget* parent = nullptr, int itemHeight = 0, int padding = 0);

    QRect stayRect;  // in the menu's coordinates

protected:
    void mouseMoveEvent(QMouseEvent* event) override;
    void showEvent(QShowEvent* event) override;
};
