#pragma once
// The addresses that hand a share link to social networks, and the encoding
// of their values. The hosts, the Facebook application id and the Weibo keys
// are settings of the endpoint table; without a host its button opens nothing.
#include <QString>
#include <QUrl>

// Every character outside the unreserved set, and ".", percent-encoded
// ("/" %2F, ":" %3A, "?" %3F, "=" %3D, "." %2E, " " %20, also "&", "#", "+").
QString encodeShareUrlPart(const QString& text);

namespace ShareAddresses {
// L the share link, T the title, V the preview picture; invalid without a host.
QUrl facebook(const QString& link);
QUrl twitter(const QString& link, const QString& title);
QUrl pinterest(const QString& link, const QString& preview);
QUrl qzone(const QString& link, const QString& title);
QUrl qq(const QString& link, const QString& title, const QString& picture = QString(), bool withPicture = false);
QUrl weibo(const QString& link, const QString& title, const QString& picture = QString(), bool withPicture = false);
QUrl google(const QString& link);
QUrl linkedIn(const QString& link);
QUrl mail(const QString& title, const QString& link);
// Opens the address in the desktop's browser; false when it is invalid.
bool open(const QUrl& url);
} // namespace ShareAddresses
