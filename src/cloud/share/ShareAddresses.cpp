/*
 * Builds the web addresses that pass a share link, a title or a picture to social networks or a
 * mail program, and hands a finished address to the desktop. Each network's builder assembles its
 * own query, percent-encoding the caller's values as it goes, and gives it with a fixed path to
 * one shared helper that puts the configured host in front. A network without a host yields an
 * empty QUrl, which open() turns down, so a caller can pass a builder's result straight to open().
 */
#include "ShareAddresses.h"

#include "SensitiveData.h"

#include <QCoreApplication>
#include <QDesktopServices>

QString encodeShareUrlPart(const QString& text)
{
    // The empty second argument exempts no further characters and the third forces "." to be
    // encoded as well, so "a.b/c" becomes "a%2Eb%2Fc". The result is plain ASCII, which makes the
    // Latin-1 conversion lossless.
    return QString::fromLatin1(QUrl::toPercentEncoding(text, QByteArray(), "."));
}

namespace {

QString poweredByText()
{
    return QCoreApplication::translate("ShareDlg", "Powered by Ramiflow");
}

QUrl shareAddressOn(const QString& host, const char* path, const QString& query)
{
    // Without this test a missing host would still produce a non-empty address made of path and
    // query, and open() would try to launch it.
    if (host.isEmpty())
        return QUrl();
    // Tolerant parsing accepts the raw spaces that some queries carry, such as those in "Powered
    // by Ramiflow", and encodes them as %20.
    return QUrl(SensitiveData::join(host, QLatin1String(path) + QLatin1Char('?') + query), QUrl::TolerantMode);
}

} // namespace

namespace ShareAddresses {

QUrl facebook(const QString& link)
{
    return shareAddressOn(SensitiveData::s_shareFacebook, "/sharer/sharer.php",
                          QStringLiteral("kid_directed_site=0&u=") + encodeShareUrlPart(link)
                              + QStringLiteral("&display=popup&ref=plugin&src=share_button&app_id=")
                              + encodeShareUrlPart(SensitiveData::s_facebookAppId));
}

QUrl twitter(const QString& link, const QString& title)
{
    return shareAddressOn(SensitiveData::s_shareTwitter, "/intent/tweet",
                          QStringLiteral("url=") + encodeShareUrlPart(link) + QStringLiteral("&text=")
                              + encodeShareUrlPart(title) + QStringLiteral("&via=quorvex&hashtags=halvex%2Cdemo"));
}

QUrl pinterest(const QString& link, const QString& preview)
{
    return shareAddressOn(SensitiveData::s_sharePinterest, "/pin/create/button/",
                          QStringLiteral("guid=&url=") + encodeShareUrlPart(link) + QStringLiteral("&media=")
                              + encodeShareUrlPart(preview) + QStringLiteral("&description=") + poweredByText());
}

QUrl qzone(const QString& link, const QString& title)
{
    return shareAddressOn(SensitiveData::s_shareQZone, "/cgi-bin/qzshare/cgi_qzshare_onekey",
                          QStringLiteral("url=") + encodeShareUrlPart(link) + QStringLiteral("&title=")
                              + encodeShareUrlPart(title));
}

QUrl qq(const QString& link, const QString& title, const QString& picture, bool withPicture)
{
    QString query = QStringLiteral("url=") + encodeShareUrlPart(link) + QStringLiteral("&title=") + encodeShareUrlPart(title);
    // withPicture alone decides whether the fields appear: true with an empty picture still writes
    // "&desc=&pics=" with no value.
    if (withPicture)
        query += QStringLiteral("&desc=&pics=") + encodeShareUrlPart(picture);
    query += QStringLiteral("&summary=") + poweredByText();
    return shareAddressOn(SensitiveData::s_shareQQ, "/widget/shareqq/index.html", query);
}

QUrl weibo(const QString& link, const QString& title, const QString& picture, bool withPicture)
{
    QString query = QStringLiteral("url= ") + encodeShareUrlPart(link)
        + QStringLiteral("&type=button&style=number&appkey=") + encodeShareUrlPart(SensitiveData::s_weiboAppKey)
        + QStringLiteral("&title= ") + encodeShareUrlPart(title);
    if (withPicture)
        query += QStringLiteral("&pic=") + encodeShareUrlPart(picture);
    query += QStringLiteral("&ralateUid=") + encodeShareUrlPart(SensitiveData::s_weiboRelatedUid)
        + QStringLiteral("&language=zh_cn");
    return shareAddressOn(SensitiveData::s_shareWeibo, "/share/share.php", query);
}

QUrl google(const QString& link)
{
    return shareAddressOn(SensitiveData::s_shareGoogle, "/share", QStringLiteral("url=") + encodeShareUrlPart(link));
}

QUrl linkedIn(const QString& link)
{
    return shareAddressOn(SensitiveData::s_shareLinkedIn, "/shareArticle",
                          QStringLiteral("mini=true&url=") + encodeShareUrlPart(link));
}

// Needs no configured host, so unlike the network builders it gives an address whatever the
// endpoint settings hold. A title "My map" becomes "Subject=My%20map".
QUrl mail(const QString& title, const QString& link)
{
    return QUrl(QStringLiteral("mailto:?Subject=") + encodeShareUrlPart(title) + QStringLiteral("&body=")
                    + encodeShareUrlPart(link),
                QUrl::TolerantMode);
}

bool open(const QUrl& url)
{
    // The builders' empty QUrl stops here; otherwise the result is whatever the desktop reports
    // about launching the address.
    if (!url.isValid() || url.isEmpty())
        return false;
    return QDesktopServices::openUrl(url);
}

} // namespace ShareAddresses
