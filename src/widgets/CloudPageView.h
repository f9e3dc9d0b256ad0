#pragma once
// A web page of the service as the folders below the web views drive it:
// its widget, and the save name the cloud save page is handed. The cloud
// folder's web view implements it.
class QString;
class QWidget;

class CloudPageView
{
public:
    virtual ~CloudPageView() = default;
    virtual QWidget* pageWidget() = 0;
    // Hands the document's save name to the page (the cloud save page).
    virtual void sendFileNameToPage(const QString& fileName) = 0;
};
