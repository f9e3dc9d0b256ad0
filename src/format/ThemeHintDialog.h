#pragma once
// Asked before a theme is applied to a page the user formatted: apply it
// completely ("Cover") or keep the user's formats ("Keep").
#include "CustomDialog.h"

class AppFrame;

class ThemeHintDialog : public CustomDialog
{
    Q_OBJECT
public:
    explicit ThemeHintDialog(QWidget* parent);
    bool isCover() const { return m_cover; }
    // After Keep: warns when the active page's layout does not take custom formats well.
    void warnUnfitLayout();

private slots:
    void checkRememberChange(bool checked);
    void coverThemeBtnClick();
    void keepThemeBtnClick();

private:
    AppFrame* m_frame = nullptr;
    bool m_remember = false;
    bool m_cover = false;
};
