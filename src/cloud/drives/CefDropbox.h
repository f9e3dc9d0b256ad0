#pragma once
// The Dropbox drive: the maker's Dropbox page (file browser, sign-in, token
// exchange) in a web view, the authorization through a loopback listener, and
// the downloads and uploads of the Dropbox content API.
#include <QFile>
#include <QPointer>
#include <QString>

#include "CefBrowserBase.h"

class JXDocument;
class LoopbackSignIn;
class QNetworkReply;

class CefDropbox : public CefBrowserBase
{
    Q_OBJECT
public:
    CefDropbox(QWidget* parent, QWidget* mainWindow);
    ~CefDropbox() override;

    static QString openPageAddress();
    static QString savePageAddress();
    // The authorization address of an attempt (empty without a site or a key).
    static QUrl authorizeUrl(const QString& clientId, const QString& redirectUri, const QString& state);

    // The Open page picked Dropbox: with an empty path, the open page is loaded once.
    void resetOpenState(const QString& driveName, const QString& path, bool flag);
    // Before a save through the page: what to upload, and a 15 s watchdog.
    void prepareSave(const QString& title, const QString& localPath, const QString& fileName, const QString& entry,
                     bool notify, bool watchdog);
    void sendFileNameToPage(const QString& name);

    // Quick open and quick save with the saved token (driveQuickBusy set):
    // "local#@#entry" or the new entry; empty on any failure.
    static QString openFileQuick(const QString& token, const QString& entry, QWidget* parent);
    static QString uploadFile(const QString& token, const QString& localPath, const QString& entry, QWidget* parent);
    // The entry of a Dropbox path: "#$#/Dropbox/Plans/Roadmap.rmfx".
    static QString entryOf(const QString& path);

    LoopbackSignIn* signIn() const { return m_signIn; }
    QNetworkReply* runningUpload() const { return m_upload; }

signals:
    void refreshToken(QString token, QString driveName, bool isShow = false, uint opeType = 0);
    void startUploadFile(QString localPath, QString fileName, QString driveName, JXDocument* doc);
    void downloadFinished(int replyCode, QString downloadPath, QString remotePath);
    void uploadFinished(int replyCode, QString remotePath, JXDocument* doc = nullptr);
    // The authorization page was opened in the browser; the code it brought
    // back was handed to the page with this script.
    void authorizationOpened(QUrl url);
    void codeHandedOn(QString script);

public slots:
    void fileUpload();
    void fileDownload();
    void setFileNameAfterLoad();
    void jsCallAuthorize(QString token);
    void jsCallUpload(QString token, QString filePath);
    void jsCallDownload(QString token, QString filePath);
    void jsCallDropBox(QString clientId);
    void listenSuccessLogin();
    void getSuccessInfo(const QString& code);

private:
    JXDocument* activeDocument() const;

    LoopbackSignIn* m_signIn = nullptr;
    QFile m_transferFile;
    QString m_localPath;
    QString m_fileName;
    QString m_token;
    QString m_remotePath;
    QString m_openAddress;
    QString m_saveAddress;
    bool m_notifyBeforeUpload = false;
    bool m_startPageDue = true;
    QPointer<QNetworkReply> m_upload;
};
