// The cloud auto-save of documents opened from the cloud. The backup copy goes
// through the manager's save, which checks the object's entity tag and lets the
// user choose overwrite, keep both or cancel. Also the look-up of cloud links.
#include "JXCloudManager.h"

#include "AppFrame.h"
#include "CloudRequest.h"
#include "DoubleLinkTextTool.h"
#include "JXDocument.h"
#include "JXFilePathManager.h"
#include "JXVersion.h"
#include "JXView.h"
#include "MdiTitle.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QRegularExpression>
#include <QUrl>

namespace {

QNetworkRequest linkRequest(const QUrl& url)
{
    return CloudRequest::build(url, CloudRequest::Content::Form, CloudForCanvas::liveUser().token);
}

QJsonObject linkReplyData(QNetworkReply* reply)
{
    if (!reply || reply->isRunning() || reply->error() == QNetworkReply::OperationCanceledError)
        return {};
    const QJsonDocument json = QJsonDocument::fromJson(reply->readAll());
    return json.isObject() ? json.object().value(QStringLiteral("data")).toObject() : QJsonObject();
}

} // namespace

QString JXCloudManager::keepBothName(const QString& name, const QDateTime& when)
{
    if (name.isEmpty())
        return QString();
    // An earlier copy's stamp goes: seconds since 1970 (older copies) or a date and time.
    static const QRegularExpression stamp(QStringLiteral("-PC-(\\d{10}|\\d{4}-\\d{2}-\\d{2}_\\d{2}-\\d{2}-\\d{2})$"));
    QString base = name;
    const QRegularExpressionMatch found = stamp.match(name);
    if (found.hasMatch() && found.capturedStart() > 0)
        base = name.left(found.capturedStart());
    if (base.size() > 50)
        base = base.left(38);
    return base + QStringLiteral("-PC-") + when.toString(QStringLiteral("yyyy-MM-dd_HH-mm-ss"));
}

bool JXCloudManager::saveCloudCopy(JXDocument* doc, const QString& localFile)
{
    if (!doc || !isTokenValid())
        return false;
    // One cloud save of a document at a time (the network waits let events run).
    if (doc->cloudUploading)
        return false;
    doc->cloudUploading = true;
    doc->lastUploadDone = false;
    struct Done
    {
        QPointer<JXDocument> doc;
        ~Done()
        {
            if (doc) {
                doc->cloudUploading = false;
                doc->lastUploadDone = true;
            }
        }
    } done{doc};

    const QString remote = doc->remotePath;
    const int slash = remote.lastIndexOf(QLatin1Char('/'));
    if (remote.isEmpty() || slash < 0)
        return false;
    // The copy is uploaded under the document's name into its cloud folder.
    const QString target = JXFilePathManager::templatePath(doc->fileName() + QStringLiteral(".rmfx"));
    if (target.isEmpty())
        return false;
    if (QFileInfo(target).absoluteFilePath() != QFileInfo(localFile).absoluteFilePath()) {
        QFile::remove(target);
        if (!QFile::copy(localFile, target))
            return false;
    }
    bool uploaded = false;
    const QMetaObject::Connection watch = connect(
            this, &CloudForCanvas::uploadFinished, this,
            [&uploaded, doc](bool ok, const QString&, bool, JXDocument* finished, int) {
                if (finished == doc)
                    uploaded = ok;
            });
    const bool carried = saveCloudFile(target, userInfo().userName + remote.left(slash + 1), doc, false,
                                       JXDocument::SaveAutoCloud);
    disconnect(watch);
    if (!carried || !uploaded)
        return false;
    if (JXView::s_documents.contains(doc)) {
        if (m_mainWindow)
            if (MdiTitle* strip = m_mainWindow->tabStrip())
                strip->updateDocumentTab(doc, false);
        // The document's new topic links and its search index go to the service.
        DoubleLinkTextTool::getIns()->cloudSaved(doc, QString());
    }
    return true;
}

void JXCloudManager::resolveCloudLink(const QString& code, QString* url, QString* name)
{
    if (JXVersion::s_cloud.isEmpty() || !url || !name)
        return;
    const QString userId = CloudForCanvas::liveUser().userId;
    const QUrl address(JXVersion::s_cloud
                           + QStringLiteral("api/oss/%1/obj/link?code=")
                                     .arg(QString::fromLatin1(QUrl::toPercentEncoding(userId)))
                           + QString::fromLatin1(QUrl::toPercentEncoding(code)),
                       QUrl::StrictMode);
    auto* manager = new QNetworkAccessManager;
    QNetworkReply* reply = waitCloudReply(this, nullptr, manager, manager->get(linkRequest(address)));
    if (reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() != 200)
        return;
    const QJsonObject data = linkReplyData(reply);
    *url = data.value(QStringLiteral("url")).toString();
    *name = data.value(QStringLiteral("name")).toString();
}
