#pragma once
// The message centre: the account site's notification page in a frameless
// dialog. The list comes from the push library; the dialog hands it to the
// page after each load and whenever a new message arrives while it is open.
#include <QPointer>
#include <QString>

#include "WebFloatDialog.h"

class CefMesPushView;

class CefMessagePushDlg : public WebFloatDialog
{
    Q_OBJECT
public:
    // parent: the main window; without one the dialog stays empty.
    explicit CefMessagePushDlg(QWidget* parent);

    CefMesPushView* view() const { return m_pushView; }
    // The notification page of the account site; empty when none is configured.
    static QString pageAddress();

public slots:
    // A new push message arrived (its text is not used): the page gets the list again.
    void pushMsgGet(QString message);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void pageLoaded();
    void resetMessageIcon();

    QPointer<QWidget> m_mainWindow;
    CefMesPushView* m_pushView = nullptr;
};
