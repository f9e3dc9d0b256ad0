/*
 * Records the outcome of the survey page's load in two flags, which are set but not cleared here,
 * and hands the page's calls on as a signal.
 */
#include "CefNpsView.h"

CefNpsView::CefNpsView(QWidget* parent, QWidget* placement, int viewType, const QString& url)
    : CefBrowserBase(parent, placement, viewType, url)
{
}

CefNpsView::~CefNpsView() = default;

void CefNpsView::cefLoadError() { m_loadFailed = true; }

void CefNpsView::cefLoadFinished()
{
    m_loadFinished = true;
    // The page's own shadow has no place inside the dialog.
    runJavaScript(QStringLiteral("document.querySelector(\".evaluation-container\").style.boxShadow = \"none\";"));
}

void CefNpsView::cefVTClientFunction(QString data) { emit jsCallVTClientFunction(data); }
