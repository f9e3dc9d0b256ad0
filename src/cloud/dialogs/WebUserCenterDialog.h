#pragma once
// The account centre: the account site's page for the signed-in user, on a
// section (1 bind, 2 devices, 3 security, others the first page).
#include "WebFloatDialog.h"

class CefGeneralView;

class WebUserCenterDialog : public WebFloatDialog
{
    Q_OBJECT
public:
    WebUserCenterDialog(int page, QWidget* parent);

    static QString accountPageUrl(int page);
    CefGeneralView* view() const { return m_view; }
    void reloadPage();
    void applyToolTipStyle();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    CefGeneralView* m_view = nullptr;
    QPixmap m_icon;
};
