#pragma once
// The Google Drive drive: the maker's Google Drive page in a web view, the
// Google authorization through a loopback listener (Googlelogin), and the
// downloads and multipart uploads of the Drive v3 API.
#include <QFile>
#include <QObject>
#include <QPixmap>
#include <QPointer>
#include <QString>

#include "DriveView.h"

class JXDocument;
class LoopbackSignIn;
class QHttpMultiPart;
class QNetworkReply;
class QNetworkRequest;

// Catches the Google redirect of one authorization and hands on its code.
class Googlelogin : public QObject
{
    Q_OBJECT
public:
    explicit Googlelogin(QObject* parent = nullptr);
    // Listens and returns the authorization address of a new attempt
    // (empty without a site, a client id or a free port).
    QUrl startAuthorization();
    static QUrl authorizeUrl(const QString& clientId, const QString& redirectUri, const QString& state);
    static QString clientId();
    // The message naming the setting the sign-in lacks; empty when all are set.
    static QString missingSetting();
    LoopbackSignIn* signIn() const { return m_signIn; }
    QString redirect() const { return m_redirect; }

signals:
    void runCodeRedirect(QString code, QString redirect);
    void deleLoginPage();

public slots:
    void listenFinished(const QString& code);

private:
    LoopbackSignIn* m_signIn = nullptr;
    QString m_code;
    QString m_redirect;
};

class CefGoogleDrive : public DriveView
{
    Q_OBJECT
public:
    CefGoogleDrive(QWidget* parent, QWidget* mainWindow);
    ~CefGoogleDrive() override;

    static QString openPageAddress();
    static QString savePageAddress();

    void setToken(const QString& token) { m_token = token; }
    QString token() const { return m_token; }
    void sendSaveNameToPage(const QString& title, const QString& localPath, const QString& fileName,
                            const QString& entry, bool notify, bool watchdog, const QPixmap& thumbnail);

    // Quick open (the local copy) and quick save (the new entry); empty on failure.
    static QString openFileQuick(const QString& token, const QString& entry, QWidget* parent);
    static QString uploadFile(const QString& token, const QString& localPath, const QString& entry, QWidget* parent,
                              const QPixmap& thumbnail);

    // The upload's metadata (compact, keys sorted) and its request: POST of a
    // new file without a file id, else PATCH of that file.
    static QByteArray uploadMetadata(const QString& name, const QPixmap& thumbnail, const QString& parentId,
                                     const QString& fileId);
    static QNetworkReply* sendUpload(const QString& token, const QString& name, const QPixmap& thumbnail,
                                     const QString& parentId, const QString& fileId, const QByteArray& bytes);
    static QString entryOf(const QString& parentId, const QString& fileId, const QString& name);
    Googlelogin* googleLogin() const { return m_googleLogin; }

signals:
    void saveGoogleRoot(QString fileName, QString token, QString driveName);

public slots:
    void googleOpenForm();
    void saveToRootFolder(QString fileName, QString token);
    void runCodeRedirect(QString realCode, QString realRedirect);
    void jsCallUpload(QString token, QString parentId, QString fileName);
    void jsCallDownload(QString token, QString fileName, QString fileId, QString parentId);

protected:
    QString fileNameScript(const QString& json) const override;

private:
    QPixmap m_thumbnail;
    Googlelogin* m_googleLogin = nullptr;
};
