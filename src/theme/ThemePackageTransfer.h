#pragma once
#include <QString>

class QNetworkAccessManager;
class QNetworkReply;
class QWidget;

// Theme packages from and to the theme service: blocking downloads that unpack
// a zip into a folder, and the result of the custom-theme upload.
namespace ThemePackageTransfer
{
// Longest wait for a download, and largest package accepted.
extern int s_timeoutMs;
extern qint64 s_maxBytes;

// Downloads url (https, a service host of the endpoint table) and unpacks it
// into destination. True when unpacked, and for a 404 answer with a body
// (the service's "nothing new"); false for refusals, failures, time-outs and
// empty answers. Blocks in a local event loop.
bool download(QNetworkAccessManager* manager, const QString& url, const QString& destination);

// The upload reply finished: the box the user sees for its status.
// Returns the text shown ("" when nothing was shown).
QString reportUpload(QWidget* parent, QNetworkReply* reply, bool report);

extern const char* const kUploadTitle;
extern const char* const kUploadDone;
extern const char* const kUploadFailed;
extern const char* const kNoCustomTheme;
}
