#pragma once
#include <QLabel>

// Label in the skin's look: kind 0 a text label, kind 1 a picture label whose
// picture path (light, image32 folder) is its object name.
class CustomLabelText : public QLabel
{
    Q_OBJECT
public:
    CustomLabelText(const QString& text, QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    explicit CustomLabelText(QWidget* parent = nullptr, int kind = 0);

    int kind() const { return m_kind; }

protected:
    bool event(QEvent* event) override;

private:
    void refreshSkin();
    int m_kind = 0;
};
