/*
 * Fetches a zipped package over the network and unpacks it, and tells the user how an upload
 * ended. download checks the address, waits in a nested event loop and passes the body to unpack,
 * which tries it in a scratch folder before touching the destination. The timer and the size check
 * both abort the reply, whose finished signal ends the loop; two flags tell afterwards which of
 * them cut the transfer short. The message texts stay untranslated until they are shown.
 */
#include "ThemePackageTransfer.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>

#include <memory>

#include "CustomMsgBox.h"
#include "JXTemporaryDir.h"
#include "JXZip.h"
#include "RuningLog.h"
#include "SensitiveData.h"

namespace ThemePackageTransfer
{
int s_timeoutMs = 30000;
qint64 s_maxBytes = 64LL * 1024 * 1024;

const char* const kUploadTitle = QT_TRANSLATE_NOOP("MainWindow", "Upload");
const char* const kUploadDone = QT_TRANSLATE_NOOP(
    "MainWindow", "Synchronization successfully! Now you access it on other devices when login with the current account.");
const char* const kUploadFailed = QT_TRANSLATE_NOOP("MainWindow", "Failed to sync, please check the network and try again!");
const char* const kNoCustomTheme = QT_TRANSLATE_NOOP("MainWindow", "You haven't made a custom theme yet!");

namespace {
QString tr(const char* text) { return QCoreApplication::translate("MainWindow", text); }

// A private temporary folder: Qt's, else the base library's.
struct TempFolder
{
    QTemporaryDir qt;
    std::unique_ptr<JXTemporaryDir> own;
    // Ends in a slash so that a file name can be appended directly; empty when neither folder
    // could be made.
    QString path() const
    {
        if (qt.isValid())
            return qt.path() + QLatin1Char('/');
        return own && own->isValid() ? own->path() + QLatin1Char('/') : QString();
    }
    TempFolder()
    {
        if (!qt.isValid())
            own.reset(new JXTemporaryDir);
    }
};

bool unpack(const QByteArray& body, const QString& destination)
{
    TempFolder download;
    if (download.path().isEmpty())
        return false;
    const QString zip = download.path() + QStringLiteral("tmp.zip");
    QFile file(zip);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(body) != body.size())
        return false;
    // Closing flushes buffered bytes; the unzip opens the file by name and could otherwise read it
    // incomplete.
    file.close();
    // A package that does not unpack whole leaves the destination as it was.
    TempFolder test;
    if (test.path().isEmpty() || !JXZip::unZip(zip, test.path()))
        return false;
    return JXZip::unZip(zip, destination);
}
} // namespace

bool download(QNetworkAccessManager* manager, const QString& url, const QString& destination)
{
    const QUrl address(url, QUrl::TolerantMode);
    if (!manager || !SensitiveData::isServiceUrl(address)) {
        RuningLog::errorLog(QStringLiteral("theme package: address refused (host %1)").arg(address.host()));
        return false;
    }
    QNetworkRequest request(address);
    // Redirects are not followed, since only the first address was checked; a 302 falls out at the
    // status test below.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    // Code run by the nested loop may delete the reply; the guarded pointer turns null then.
    QPointer<QNetworkReply> reply = manager->get(request);
    bool tooLarge = false;
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply, [&tooLarge, reply](qint64 received, qint64 total) {
        // total is -1 while the length is unknown, so the bytes received are checked as well.
        if (received > s_maxBytes || total > s_maxBytes) {
            tooLarge = true;
            reply->abort();
        }
    });
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    bool timedOut = false;
    QObject::connect(&timer, &QTimer::timeout, &loop, [&] {
        timedOut = true;
        if (reply)
            reply->abort();
    });
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    timer.start(s_timeoutMs);
    // A reply that has already finished would send no further signal to end the loop.
    if (!reply->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    if (!reply)
        return false;
    reply->deleteLater();
    if (timedOut || tooLarge) {
        RuningLog::errorLog(timedOut ? QStringLiteral("theme package: no answer in time")
                                     : QStringLiteral("theme package: larger than allowed"));
        return false;
    }
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QByteArray body = reply->readAll();
    // Tested before reply->error(), because Qt reports a 404 as an error too.
    if (status == 404)
        return !body.isEmpty();
    if (status != 200 || body.isEmpty() || reply->error() != QNetworkReply::NoError)
        return false;
    return unpack(body, destination);
}

// A failure is shown even when report is false, success only when it is true. Without an HTTP
// answer the status converts to 0 and counts as a failure.
QString reportUpload(QWidget* parent, QNetworkReply* reply, bool report)
{
    if (!reply)
        return QString();
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    QString text;
    if (status != 200)
        text = tr(kUploadFailed);
    else if (report)
        text = tr(kUploadDone);
    if (!text.isEmpty())
        CustomMsgBox::showInformation(parent, tr(kUploadTitle), text);
    return text;
}
} // namespace ThemePackageTransfer
