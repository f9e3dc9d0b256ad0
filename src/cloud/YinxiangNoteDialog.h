#pragma once
// An older note export: the note service's authorisation page; once the
// service redirects to the maker's home-market site, a local export page that
// asks the program for the note's data and reports the result. No command
// opens it (the live note export is CefYoudaoNoteDialog). Also the reply of a
// cloud file's link code, handed to the hyperlink dialog.
#include <QJsonArray>
#include <QPointer>
#include <QString>
#include <QUrl>

#include "CefBrowserBase.h"
#include "CustomDialog.h"

class HyperLinkPage;
class QTimer;

// View type 12: passes the page's notifications on.
class CefYinxiangNoteView : public CefBrowserBase
{
    Q_OBJECT
public:
    CefYinxiangNoteView(QWidget* parent, QWidget* placement, const QString& address);

signals:
    void loadFininsh();
    void initYXnoteData();
    void urlChange(const QString& url);
    void exportYXNoteSuccess(const QString& ok, const QString& text);

public slots:
    void cefLoadFininsh();
    void cefUrlChange(const QString& url);
    void cefInitYXNoteData();
    void cefExportYXNoteSuccess(const QString& ok, const QString& text);
};

class CefYinxiangNoteDialog : public QDialog
{
    Q_OBJECT
public:
    // authorizeAddress: the note service's authorisation page.
    CefYinxiangNoteDialog(QWidget* mainWindow, const QString& authorizeAddress);

    CefYinxiangNoteView* view() const { return m_view; }
    bool started() const { return m_started; }
    int retryCount() const { return m_retryCount; }
    QString token() const { return m_token; }
    QString noteStoreUrl() const { return m_noteStoreURL; }
    QTimer* waitTimer() const { return m_timer; }
    // The note handed to the page.
    void setNote(const QString& title, const QString& content, const QJsonArray& resources);
    // The local export page for this edition.
    static QUrl exportPage();
    // The scripts initData runs, in order.
    QStringList dataScripts() const;
    static int s_waitMs;

public slots:
    void initRequest();
    void judgeUrl(const QString& urlStr);
    QUrl getRedirectUrl() const;
    void exportYXNoteSuccess(const QString& ok, const QString& errStr);
    void initData();
    void setToken(const QString& str);
    void setNoteStoreURL(const QString& str);

private:
    void waitedTooLong();

    QPointer<QWidget> m_mainWindow;
    CefYinxiangNoteView* m_view = nullptr;
    QTimer* m_timer = nullptr;
    bool m_started = false;
    QString m_redirectUrl;
    QString m_token;
    QString m_noteStoreURL;
    int m_retryCount = 0;
    QJsonArray m_resources;
    QString m_title;
    QString m_content;
    QMetaObject::Connection m_loadConnection;
};

// Takes the link code of a chosen cloud file from its reply and gives it to
// the hyperlink dialog.
class HyperLinkToCloud : public CustomDialog
{
    Q_OBJECT
public:
    HyperLinkToCloud(HyperLinkPage* page, QWidget* parent = nullptr);

    void setChosenPath(const QString& path) { m_path = path; }
    QString linkCode() const { return m_code; }
    // The reply of the link request goes to setlinkRequestFinish.
    void watchReply(class QNetworkReply* reply);

signals:
    void dlgIsOK();
    void shouldToDeleThis();

public slots:
    void setlinkRequestFinish();

private:
    QPointer<HyperLinkPage> m_page;
    QString m_path;
    QString m_code;
};
