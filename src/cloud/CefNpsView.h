#pragma once
// The web view of the satisfaction survey (view type 10): keeps whether the
// page loaded or failed and relays the page's client calls to its dialog.
#include "CefBrowserBase.h"

class CefNpsView : public CefBrowserBase
{
    Q_OBJECT
public:
    CefNpsView(QWidget* parent, QWidget* placement, int viewType, const QString& url);
    ~CefNpsView() override;

    bool loadFailed() const { return m_loadFailed; }
    bool loadFinished() const { return m_loadFinished; }

public slots:
    void cefLoadError();
    void cefLoadFinished();
    void cefVTClientFunction(QString data);

signals:
    void jsCallVTClientFunction(QString data);

private:
    bool m_loadFailed = false;
    bool m_loadFinished = false;
};
