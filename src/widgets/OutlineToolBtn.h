#pragma once
#include "RibbonButton.h"

#include <functional>

// Ribbon-style button of the outline view's tool bar. Its colours follow the
// theme code its owner gives (8 white, 10 dark, other values other skins); its
// SkinIcon is the light image32 path of its icon.
class OutlineToolBtn : public Qtitan::RibbonButton
{
    Q_OBJECT
public:
    OutlineToolBtn(const QString& text, QWidget* owner, std::function<int()> themeCode);

    QWidget* owner() const { return m_owner; }
    QSize sizeHint() const override;

    static QString styleSheetFor(int themeCode);
    // Shortcut hint shown after the title of the tool tip.
    static QString shortcutHint(const QString& iconPath);

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void restyle();
    QWidget* m_owner = nullptr;
    std::function<int()> m_themeCode;
};
