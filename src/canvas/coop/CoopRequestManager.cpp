#include "CoopRequestManager.h"

#include "JXFilePathManager.h"
#include "SensitiveData.h"

#include <QDomDocument>
#include <QHttpMultiPart>
#include <QMutex>
#include <QMutexLocker>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QWidget>

namespace {
QMutex g_mutex;
QPointer<CoopRequestManager> g_client;
constexpr int kTimeoutMs = 30000;
}

QString CoopRequestManager::serviceBase()
{
    const QString path = SensitiveData::tablePath();
    if (path.isEmpty())
        return QString();
    QDomDocument doc;
    if (!JXFilePathManager::loadXmlFile(doc, path, nullptr))
        return QString();
    for (QDomElement e = doc.documentElement().firstChildElement(QStringLiteral("endpoint")); !e.isNull();
         e = e.nextSiblingElement(QStringLiteral("endpoint"))) {
        if (e.attribute(QStringLiteral("key")) != QLatin1String("coop_api"))
            continue;
        QString url = e.attribute(QStringLiteral("url")).trimmed();
        if (url.isEmpty() || !SensitiveData::isAcceptedUrl(url))
            return QString();
        if (!url.endsWith(QLatin1Char('/')))
            url += QLatin1Char('/');
        return url;
    }
    return QString();
}

CoopRequestManager* CoopRequestManager::instance(QWidget* parent, const QString& token)
{
    QMutexLocker lock(&g_mutex);
    if (token.isEmpty() || token == QLatin1String("0"))
        return nullptr;
    if (g_client && g_client->m_token == token)
        return g_client;
    const QString base = serviceBase();
    if (base.isEmpty())
        return nullptr;
    if (g_client)
        g_client->deleteLater();
    g_client = new CoopRequestManager(parent, base, token);
    return g_client;
}

void CoopRequestManager::reset()
{
    QMutexLocker lock(&g_mutex);
    delete g_client.data();
    g_client = nullptr;
}

CoopRequestManager::CoopRequestManager(QObject* parent, const QString& base, const QString& token)
    : QObject(parent), m_network(new QNetworkAccessManager(this)), m_base(base), m_token(token)
{
}

QUrl CoopRequestManager::imageUrl(const QString& base, const QString& name)
{
    // The name is one encoded path segment: it cannot reach another path or query.
    const QString segment = QString::fromLatin1(QUrl::toPercentEncoding(name));
    return QUrl(base + QStringLiteral("image/") + segment + QStringLiteral("?type=canvas"));
}

QNetworkReply* CoopRequestManager::uploadCanvasImage(const QByteArray& data, const QString& name)
{
    if (name.isEmpty())
        return nullptr;
    QNetworkRequest request(imageUrl(m_base, name));
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/octet-stream"));
    request.setRawHeader("Authorization", "Bearer " + m_token.toUtf8());
    request.setTransferTimeout(kTimeoutMs);
    QNetworkReply* reply = m_network->put(request, data);
    connect(reply, &QNetworkReply::finished, this, [this, reply, name] {
        reply->deleteLater();
        if (reply->error() == QNetworkReply::NoError)
            emit imageUpliadFinished(name, reply->readAll());
        else
            emit imageUploadError(name, reply->errorString());
    });
    return reply;
}

QNetworkReply* CoopRequestManager::createCoopFile(const QString& name, const QByteArray& data)
{
    auto* multi = new QHttpMultiPart(QHttpMultiPart::FormDataType);
    multi->setBoundary("JXATA170414");
    auto field = [multi](const QByteArray& fieldName, const QByteArray& value) {
        QHttpPart part;
        part.setHeader(QNetworkRequest::ContentDispositionHeader, "form-data; name=\"" + fieldName + "\"");
        part.setBody(value);
        multi->append(part);
    };
    field("name", name.toUtf8());
    field("folder_id", "0");
    QHttpPart file;
    QByteArray safeName = name.toUtf8();
    safeName.replace('"', '_').replace('\r', '_').replace('\n', '_');
    file.setHeader(QNetworkRequest::ContentDispositionHeader,
                   "form-data; name=\"files\"; filename=\"" + safeName + "\"");
    file.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/octet-stream"));
    file.setBody(data);
    multi->append(file);

    QNetworkRequest request(QUrl(m_base + QStringLiteral("import")));
    request.setRawHeader("Authorization", "Bearer " + m_token.toUtf8());
    request.setTransferTimeout(kTimeoutMs);
    QNetworkReply* reply = m_network->post(request, multi);
    multi->setParent(reply);
    connect(reply, &QNetworkReply::finished, this, [this, reply] {
        reply->deleteLater();
        emit createCoopFileFinished(reply->readAll(), reply->error() == QNetworkReply::NoError);
    });
    return reply;
}
