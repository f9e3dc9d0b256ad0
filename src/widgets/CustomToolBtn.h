#pragma once
#include <QToolButton>

// Tool button with the primary or normal look of CustomPushButton.
class CustomToolBtn : public QToolButton
{
    Q_OBJECT
public:
    explicit CustomToolBtn(bool primary = false, QWidget* parent = nullptr);
    CustomToolBtn(bool primary, const QString& text, QWidget* parent = nullptr);

    bool isPrimary() const { return m_primary; }
    static QString styleSheetFor(bool primary, bool dark);

protected:
    bool event(QEvent* event) override;

private:
    void restyle();
    bool m_primary = false;
};
