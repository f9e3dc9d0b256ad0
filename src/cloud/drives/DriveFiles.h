#pragma once
// What the Dropbox and Google Drive views share: the cache folders, page
// paths checked before they name a local file, JSON texts for headers and
// page scripts, and the transfers through the shared network manager.
#include <QByteArray>
#include <QNetworkReply>
#include <QString>
#include <functional>

class CefBrowserBase;
class JXDocument;
class QFile;
class QNetworkRequest;
class QObject;
class QWidget;

namespace drivefiles {

// The active document of the window a drive view is placed in, or null.
JXDocument* activeDocumentOf(const CefBrowserBase* view);

// The drive cache below the user's cache folder (made, owner-only), with
// the sub-folder: "DropDriveSDK", "GGDriveSDK". Empty when it cannot be made.
QString cacheFolder(const QString& sub);
// The local file of a drive path below root ("/Plans/Roadmap.rmfx" ->
// root/Plans/Roadmap.rmfx, folders made); empty for a path that is not a plain
// relative path ("..", ".", "\\", control characters) or names no file.
QString localFileFor(const QString& root, const QString& drivePath);
// A plain file name (no folder, no "..", no control characters), else empty.
QString plainName(const QString& name);
// name with ".rmfx" unless it ends with it (any case).
QString withSuffix(const QString& name);

// A JSON text that is pure ASCII: every character past 0x7e as \uXXXX.
QByteArray asciiJson(const QByteArray& utf8Json);
// A JSON string literal of text (quoted, ASCII).
QByteArray jsonString(const QString& text);
// The Dropbox-API-Arg of a download and of an overwriting upload.
QByteArray dropboxDownloadArg(const QString& path);
QByteArray dropboxUploadArg(const QString& path);

// Runs script in the view's page (nothing without a page or a script).
void runPageScript(CefBrowserBase* view, const QString& script);
// The modal information box of the drives (title and text entries of drive::messages()).
void showBox(QWidget* parent, int title, int text, const QString& detail = QString());

// A GET streamed into file (opened for writing); a reply error closes and
// removes the file. done runs once with the reply's error, in context.
QNetworkReply* download(const QNetworkRequest& request, QFile* file, QObject* context,
                        const std::function<void(QNetworkReply::NetworkError)>& done);

} // namespace drivefiles
