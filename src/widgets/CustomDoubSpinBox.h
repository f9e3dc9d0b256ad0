/*
 * Declares a spin box that keeps its hover flag, pointer position and last applied skin code
 * beside the SpinBoxStyle it paints with.
 */
#pragma once
#include <QDoubleSpinBox>

#include "SpinBoxStyle.h"

// Double spin box with the skin's frame and arrow pictures.
class CustomDoubSpinBox : public QDoubleSpinBox
{
    Q_OBJECT
public:
    explicit CustomDoubSpinBox(QWidget* parent = nullptr);

    const SpinBoxStyle& spinStyle() const { return m_style; }
    int skinCode() const { return m_skinCode; }
    bool isHovered() const { return m_hovered; }

protected:
    bool event(QEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void refreshSkin();

    bool m_hovered = false;
    // Stands for "no skin applied yet" until refreshSkin stores the first code.
    int m_skinCode = -1;
    QPoint m_hoverPos;
    SpinBoxStyle m_style;
};
