#pragma once
#include <QPushButton>

// Flat push button of panels and menus; reloads its icon for the skin from
// the picture path in its object name.
class CustomBtn : public QPushButton
{
    Q_OBJECT
public:
    CustomBtn(const QIcon& icon, const QString& text, QWidget* parent = nullptr, bool iconMode = false,
              bool disabledTextRule = false);
    explicit CustomBtn(const QString& text, QWidget* parent = nullptr);

    void setCheckIconToggle(bool on) { m_checkIconToggle = on; }
    bool checkIconToggle() const { return m_checkIconToggle; }

    static QString styleSheetFor(bool dark, bool disabledTextRule);

public slots:
    void clickHide() {}

protected:
    bool event(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void init();
    void refreshSkin();

    bool m_iconMode = false;
    bool m_disabledTextRule = false;
    bool m_checkIconToggle = false;
};
