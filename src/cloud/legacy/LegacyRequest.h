#pragma once
// Requests of the legacy account dialogs: form requests to the user and cloud
// APIs (every value percent-encoded, the token only in the Authorization
// header, only to accepted addresses) and how their replies read.
#include <QByteArray>
#include <QJsonObject>
#include <QNetworkReply>
#include <QString>
#include <QUrl>

#include "CloudRequest.h"

class QTimer;
class QWidget;

class QLabel;
class QLineEdit;
class QWidget;

namespace LegacyRequest {

enum class Method { Get, Post, Put };

// Lower-case hexadecimal MD5 of the text's UTF-8 bytes.
QString md5Hex(const QString& text);
// base + path + the query; invalid when the base is empty or not an
// accepted service address. Account text in the path goes through segment().
QUrl address(const QString& base, const QString& path, const CloudRequest::Pairs& query = {});
// One path segment percent-encoded ("/", "?", "#", "+", "%" included).
QString segment(const QString& text);
// Sends a form request (content type, "X-Requested-With", and the token as
// "Authorization: Bearer" when not null) through the shared manager; null
// when the address is invalid. Bodies are never logged.
QNetworkReply* send(Method method, const QUrl& url, const CloudRequest::Pairs& form = {},
                    const QString& token = QString(), bool withLength = false);

// A finished reply read once.
struct Answer
{
    int status = 0;
    bool networkError = false;
    QByteArray body;
    bool json = false;  // the body is a JSON document
    QJsonObject object; // its object (empty for anything else)
    QString state;      // "status" of the object
    QString msg;        // "msg" of the object
    // The reply failed and brought nothing (no body, no service reached).
    bool unreachable() const { return networkError && body.isEmpty(); }
};
// Reads the reply and hands it to deleteLater.
Answer read(QNetworkReply* reply);

// Aborts and deletes the requests a dialog still has out (its child
// replies), without running its reply handlers.
void dropReplies(QObject* owner);

// Server and user text shown as written, never as rich text.
void setPlainText(QLabel* label, const QString& text);
// A dialog's wait for its reply ends: the time-out stops and the cursor is an arrow again.
void endWait(QWidget* dialog, QTimer* timer);
// The wait timed out: ends it, aborts the reply still running and says so in a box.
void timedOut(QWidget* dialog, QTimer* timer, QNetworkReply* reply, const QString& title, const QString& text);

// A text field of the dialogs (placeholder, scaled height, hidden for a password).
QLineEdit* field(const QString& placeholder, QWidget* parent, bool password = false);

} // namespace LegacyRequest
