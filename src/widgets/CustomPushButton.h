#pragma once
#include <QPushButton>

// Push button of the message boxes and dialogs: primary (strong) or normal
// look, restyled for the skin on every show and skin switch.
class CustomPushButton : public QPushButton
{
    Q_OBJECT
public:
    explicit CustomPushButton(bool primary = false, QWidget* parent = nullptr);

    bool isPrimary() const { return m_primary; }
    void setPrimary(bool primary);

    static QString styleSheetFor(bool primary, bool dark);

protected:
    bool event(QEvent* event) override;

private:
    void restyle();
    bool m_primary = false;
};
