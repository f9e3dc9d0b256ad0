#pragma once
// Client of the collaboration service for the signed-in user: uploads the
// pictures of a team document and creates team files from local documents.
// The service address is the "coop_api" entry of the endpoint table; without
// it (or without a sign-in) there is no client and nothing is sent.
#include <QByteArray>
#include <QObject>
#include <QString>
#include <QUrl>

class QNetworkAccessManager;
class QNetworkReply;

class CoopRequestManager : public QObject
{
    Q_OBJECT
public:
    // The client for this token, created once; null without a token or service.
    static CoopRequestManager* instance(QWidget* parent, const QString& token);
    // Drops the client (tests, sign-out).
    static void reset();
    // The service base (ends with "/"), empty when none is configured.
    static QString serviceBase();

    QString token() const { return m_token; }
    // PUT of a picture to "image/<name>?type=canvas".
    QNetworkReply* uploadCanvasImage(const QByteArray& data, const QString& name);
    // Multipart POST of a document to "import".
    QNetworkReply* createCoopFile(const QString& name, const QByteArray& data);

    // The request address for a picture name (one path segment, encoded).
    static QUrl imageUrl(const QString& base, const QString& name);

signals:
    void imageUpliadFinished(QString name, QByteArray reply);
    void imageUploadError(QString name, QString error);
    void createCoopFileFinished(QByteArray reply, bool ok);

private:
    CoopRequestManager(QObject* parent, const QString& base, const QString& token);

    QNetworkAccessManager* m_network = nullptr;
    QString m_base;
    QString m_token;
};
