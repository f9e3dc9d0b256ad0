#pragma once
// The message centre's page (view type 15): hands the stored push
// notifications to the page and carries out what the page asks (mark read,
// delete, mark all read, sign in, open a web address in the browser).
#include <QByteArray>
#include <QPointer>
#include <QString>

#include "CefBrowserBase.h"

class CefMessagePushDlg;
class QUrl;

class CefMesPushView : public CefBrowserBase
{
    Q_OBJECT
public:
    CefMesPushView(QWidget* parent, QWidget* mainWindow, const QString& address);

    CefMessagePushDlg* dialog() const;
    void setDialog(CefMessagePushDlg* dialog);

    // The push library's stored list: asked with 2048 bytes, and again with
    // the needed size + extra when that is more. Empty without a library.
    static QByteArray queryNotificationList(int extra);
    // The script handing a list to the page's store; empty when the list is
    // no JSON object or array (nothing of it reaches the page).
    static QString listScript(const QByteArray& list);
    // Whether the page may open the address in the system browser.
    static bool isOpenableUrl(const QUrl& url);
    // Queries the list (retry + extra) and hands it to the page.
    void sendNotificationList(int extra);

signals:
    void cefLoadFinished();

public slots:
    void rejectDlg();
    void cefVtMsgSetRead(QString id);
    void cefVtListDelById(QString id);
    void signInSuccess(QByteArray data);
    void loadFinished();
    void cefVtDbPushMsg();
    void cefClickPush(QString id);
    void cefClickAllRead();
    void userLogin();
    void cefVTClientFunction(QString json);

private:
    QPointer<CefMessagePushDlg> m_dialog;
    QPointer<QWidget> m_mainWindow;
};
