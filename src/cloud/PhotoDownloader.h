#pragma once
// Downloads one picture at a time from the service's picture storage into a
// private temporary folder, under a generated name. Only https addresses on
// the storage's hosts are fetched; a file that does not decode as a picture
// is removed and reported as failed.
#include <QElapsedTimer>
#include <QFileInfo>
#include <QObject>
#include <QPointer>
#include <QTemporaryDir>
#include <QUrl>

#include <QNetworkAccessManager>
class QNetworkReply;

class PhotoDownloader : public QObject
{
    Q_OBJECT
public:
    explicit PhotoDownloader(QObject* parent = nullptr);
    ~PhotoDownloader() override;

    // Largest picture taken.
    static constexpr qint64 MaxBytes = 40 * 1024 * 1024;
    // Whether the address may be fetched: https on the storage's host or below it.
    static bool isAcceptedUrl(const QUrl& url);
    // Starts the download; false (dropped) while one runs, within 300 ms of the
    // previous request, or for an address that is not accepted.
    bool downloadUrl(const QUrl& url);
    bool isBusy() const { return m_reply != nullptr; }
    void setNetworkManager(QNetworkAccessManager* manager) { m_network = manager; }

signals:
    // The saved picture; text and tag are the address and the reply's ETag.
    void finished(const QFileInfo& file, const QString& text, const QString& tag);
    // HTTP status of a failure (20000 no reply, 415 not a picture, 413 too
    // large); 10000 after every successful download.
    void downloadError(uint status);

private:
    void replyFinished();

    QPointer<QNetworkAccessManager> m_network;
    QNetworkReply* m_reply = nullptr;
    QElapsedTimer m_lastRequest;
    QTemporaryDir m_folder;
};
