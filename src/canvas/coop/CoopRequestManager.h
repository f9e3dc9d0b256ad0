#pragma once
// Client of the collaboration service for the signed-in user: imports a
// document for the online editor and learns its file key, asks for a share
// link with a role and an optional password, and uploads the canvas pictures.
// The service address is the "coop_api" entry of the endpoint table; without
// it (or without a sign-in) there is no client and nothing is sent. Failures
// only reach the log; the two successes are signals.
#include <QByteArray>
#include <QList>
#include <QNetworkReply>
#include <QObject>
#include <QSslError>
#include <QString>
#include <QUrl>

class QNetworkAccessManager;

class CoopRequestManager : public QObject
{
    Q_OBJECT
public:
    // The client for this token, created once and made again when the token
    // changes (a new sign-in); null without a token or service.
    static CoopRequestManager* instance(QObject* parent, const QString& token);
    // Drops the client (sign-out, tests).
    static void reset();
    // The service base (ends with "/"), empty when none is configured.
    static QString serviceBase();
    // The online editor's address of a file key ("<editor>/app/editor/<key>"),
    // empty without an editor host.
    static QString shareLink(const QString& fileKey);

    QString token() const { return m_token; }
    QString fileKey() const { return m_fileKey; }
    // PUT of a picture to "image/<name>?type=canvas".
    QNetworkReply* uploadCanvasImage(const QByteArray& data, const QString& name);
    // Multipart POST of a document to "import"; a reply with a file key sets it.
    QNetworkReply* createCoopFile(const QString& name, const QByteArray& data);
    // PATCH of "<fileKey>/coop/share": role 1 or 2 (anything else is sent as 0),
    // with a password when encrypt.
    QNetworkReply* patchShareLink(int role, bool encrypt);

    // The request address for a picture name (one path segment, encoded).
    static QUrl imageUrl(const QString& base, const QString& name);
    // The import body, byte for byte (it ends with the close marker, no CRLF).
    static QByteArray importBody(const QString& name, const QByteArray& data);
    // The share request's body: {"role":R,"encrypt":E}.
    static QByteArray shareBody(int role, bool encrypt);

signals:
    void createCoopFileSuccess();
    // role 2 editor, 1 viewer, 0 other; the password text; the editor address.
    void shapreLinkFinished(int role, QString encrypt, QString shareLink);

private slots:
    void createCoopFileFinished(QNetworkReply* reply);
    void patchShareLinkFinished(QNetworkReply* reply);
    void imageUpliadFinished(QNetworkReply* reply);
    void createCoopFileError(QNetworkReply::NetworkError error);
    void patchShareLinkError(QNetworkReply::NetworkError error);
    void imageUploadError(QNetworkReply::NetworkError error);
    void onHttpPutSslError(const QList<QSslError>& errors);

private:
    CoopRequestManager(QObject* parent, const QString& base, const QString& token);
    QNetworkRequest request(const QUrl& url, const QByteArray& contentType) const;
    // Log lines common to the replies; false when the reply failed. The body is
    // logged only when logBody (the share reply carries the password).
    static bool logReply(QNetworkReply* reply, const QByteArray& body, bool logBody);
    static void logError(QNetworkReply::NetworkError error);
    template <class Finished, class Failed>
    void track(QNetworkReply* reply, Finished finished, Failed failed);

    QString m_token;
    QString m_fileKey;
    QNetworkAccessManager* m_network = nullptr;
    QString m_base;
};
