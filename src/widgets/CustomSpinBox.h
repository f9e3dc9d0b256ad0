#pragma once
#include <QSpinBox>

#include "SpinBoxStyle.h"

// Spin box with the skin's frame and arrow pictures.
class CustomSpinBox : public QSpinBox
{
    Q_OBJECT
public:
    explicit CustomSpinBox(QWidget* parent = nullptr);

    const SpinBoxStyle& spinStyle() const { return m_style; }
    int skinCode() const { return m_skinCode; }
    bool isHovered() const { return m_hovered; }
    // A typed number beyond the range is taken as the nearest bound instead
    // of refusing the keystroke that crosses it.
    void setBoundTypedValues(bool on) { m_boundTyped = on; }

    QValidator::State validate(QString& input, int& pos) const override;
    void fixup(QString& input) const override;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void refreshSkin();

    bool m_boundTyped = false;
    bool m_hovered = false;
    int m_skinCode = -1;
    QPoint m_hoverPos;
    SpinBoxStyle m_style;
};
