/*
 * Turns drive paths and names into local files, builds the JSON texts for headers and page
 * scripts, and streams downloads to disk. Refused paths and names, and folders that cannot be
 * made, come back as an empty string, so callers must test the result before using it. Path parts
 * and single names share one check, and the JSON strings share one escaping route, so a change to
 * either helper reaches all its users.
 */
#include "DriveFiles.h"
#include "JXView.h"
#include "AppFrame.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <QStandardPaths>

#include "CefBrowserBase.h"
#include "CustomMsgBox.h"
#include "DriveAccess.h"
#include "SharedNetwork.h"

namespace drivefiles {

// A null at one step carries through to the result, so a view without a placement gives null.
JXDocument* activeDocumentOf(const CefBrowserBase* view)
{
    AppFrame* frame = view && view->placement() ? AppFrame::ofWindow(view->placement()) : nullptr;
    JXView* canvas = frame ? frame->canvasJXView() : nullptr;
    return canvas ? canvas->document() : nullptr;
}

QString cacheFolder(const QString& sub)
{
    const QString base = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    if (base.isEmpty())
        return QString();
    const QString folder = base + QLatin1Char('/') + sub;
    if (!QDir().mkpath(folder))
        return QString();
    // Only the user reads what the drives downloaded.
    const QFileDevice::Permissions owner = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
    // The execute bit lets the owner enter the folders. Permissions are set again on each call,
    // also on folders that already existed.
    QFile::setPermissions(base, owner);
    QFile::setPermissions(folder, owner);
    return folder;
}

namespace {
// Refuses "." and ".." as whole parts because they would change the folder a path leads to; a name
// that merely contains dots, such as a..b, passes.
bool driveFilesPlainPart(const QString& part)
{
    if (part.isEmpty() || part == QLatin1String(".") || part == QLatin1String(".."))
        return false;
    for (const QChar c : part)
        if (c.unicode() < 0x20 || c == QLatin1Char('\\') || c == QChar(0x7f))
            return false;
    return true;
}
} // namespace

QString localFileFor(const QString& root, const QString& drivePath)
{
    if (root.isEmpty())
        return QString();
    // "/Plans/Roadmap.rmfx" splits into an empty part, Plans and Roadmap.rmfx, and the leading
    // empty part is dropped. An empty part that remains, from a double or trailing slash, fails
    // the check below.
    QStringList parts = drivePath.split(QLatin1Char('/'));
    if (!parts.isEmpty() && parts.first().isEmpty())
        parts.removeFirst();
    if (parts.isEmpty())
        return QString();
    // All parts are checked before mkpath runs, so a refused path makes no folders.
    for (const QString& p : parts)
        if (!driveFilesPlainPart(p))
            return QString();
    const QString name = parts.takeLast();
    const QString folder = parts.isEmpty() ? root : root + QLatin1Char('/') + parts.join(QLatin1Char('/'));
    if (!QDir().mkpath(folder))
        return QString();
    return folder + QLatin1Char('/') + name;
}

QString plainName(const QString& name)
{
    return name.contains(QLatin1Char('/')) || !driveFilesPlainPart(name) ? QString() : name;
}

QString withSuffix(const QString& name)
{
    return name.endsWith(QLatin1String(".rmfx"), Qt::CaseInsensitive) ? name : name + QStringLiteral(".rmfx");
}

QByteArray asciiJson(const QByteArray& utf8Json)
{
    const QString text = QString::fromUtf8(utf8Json);
    QByteArray out;
    out.reserve(text.size());
    for (const QChar c : text) {
        if (c.unicode() < 0x7f)
            out.append(char(c.unicode()));
        else
            out.append(QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0')).toLatin1());
    }
    return out;
}

QByteArray jsonString(const QString& text)
{
    // Wrapping the text in an array leaves the quoting to Qt: a"b gives ["a\"b"], and cutting the
    // first and last byte leaves the literal.
    const QByteArray array = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
    return asciiJson(array.mid(1, array.size() - 2));
}

QByteArray dropboxDownloadArg(const QString& path)
{
    return "{\"path\":" + jsonString(path) + '}';
}

QByteArray dropboxUploadArg(const QString& path)
{
    return "{\"path\": " + jsonString(path) + ", \"mode\": \"overwrite\", \"autorename\": true}";
}

void runPageScript(CefBrowserBase* view, const QString& script)
{
    if (view && view->hasMainFrame() && !script.isEmpty())
        view->runJavaScript(script);
}

// An index outside the message list gives an empty text through value() instead of failing.
void showBox(QWidget* parent, int title, int text, const QString& detail)
{
    const QStringList& m = drive::messages();
    CustomMsgBox::showInformation(parent, m.value(title), m.value(text) + CustomMsgBox::escaped(detail));
}

// The caller keeps ownership of file, which must live until done has run.
QNetworkReply* download(const QNetworkRequest& request, QFile* file, QObject* context,
                        const std::function<void(QNetworkReply::NetworkError)>& done)
{
    QNetworkReply* reply = sharedNetworkAccessManager()->get(request);
    QObject::connect(reply, &QNetworkReply::readyRead, context, [reply, file] {
        const QByteArray bytes = reply->readAll();
        if (reply->error() != QNetworkReply::NoError) {
            // Once the file is closed, the isOpen tests keep later data from being written.
            file->close();
            file->remove();
        } else if (!bytes.isEmpty() && file->isOpen()) {
            file->write(bytes);
        }
    });
    QObject::connect(reply, &QNetworkReply::finished, context, [reply, file, done] {
        // Picks up bytes that came after the last readyRead. The file is closed before done runs,
        // so the callback can open or move it.
        if (reply->error() == QNetworkReply::NoError && file->isOpen())
            file->write(reply->readAll());
        file->close();
        if (reply->error() != QNetworkReply::NoError)
            file->remove();
        reply->deleteLater();
        done(reply->error());
    });
    return reply;
}

} // namespace drivefiles
