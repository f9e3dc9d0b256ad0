#pragma once
#include <QLabel>

// Invisible keyboard focus proxy of the canvas view.
class TextLabel : public QLabel
{
    Q_OBJECT
public:
    explicit TextLabel(QWidget* parent = nullptr);

protected:
    bool event(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    QWidget* m_view = nullptr;
};
