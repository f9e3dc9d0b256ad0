#pragma once
// The Dropbox drive: the maker's Dropbox page (file browser, sign-in, token
// exchange) in a web view, the authorization through a loopback listener, and
// the downloads and uploads of the Dropbox content API.
#include <QPointer>
#include <QString>

#include "DriveView.h"

class LoopbackSignIn;
class QNetworkReply;

class CefDropbox : public DriveView
{
    Q_OBJECT
public:
    CefDropbox(QWidget* parent, QWidget* mainWindow);
    ~CefDropbox() override;

    static QString openPageAddress();
    static QString savePageAddress();
    // The authorization address of an attempt (empty without a site or a key).
    static QUrl authorizeUrl(const QString& clientId, const QString& redirectUri, const QString& state);

    // Before a save through the page: what to upload, and a 15 s watchdog.
    void prepareSave(const QString& title, const QString& localPath, const QString& fileName, const QString& entry,
                     bool notify, bool watchdog);

    // Quick open and quick save with the saved token (driveQuickBusy set):
    // "local#@#entry" or the new entry; empty on any failure.
    static QString openFileQuick(const QString& token, const QString& entry, QWidget* parent);
    static QString uploadFile(const QString& token, const QString& localPath, const QString& entry, QWidget* parent);
    // The entry of a Dropbox path: "#$#/Dropbox/Plans/Roadmap.rmfx".
    static QString entryOf(const QString& path);

    LoopbackSignIn* signIn() const { return m_signIn; }
    QNetworkReply* runningUpload() const { return m_upload; }

public slots:
    void fileUpload();
    void fileDownload();
    void jsCallAuthorize(QString token);
    void jsCallUpload(QString token, QString filePath);
    void jsCallDownload(QString token, QString filePath);
    void jsCallDropBox(QString clientId);
    // The message naming the setting the sign-in lacks; empty when all are set.
    static QString missingSetting(const QString& clientId);
    void listenSuccessLogin();
    void getSuccessInfo(const QString& code);

protected:
    QString fileNameScript(const QString& json) const override;

private:
    LoopbackSignIn* m_signIn = nullptr;
    QString m_remotePath;
    QPointer<QNetworkReply> m_upload;
};
