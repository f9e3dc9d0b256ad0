/*
 * Packs the program's id, version and user into JSON for a support page and encodes that text for
 * use in a URL.
 */
#include "SupportPage.h"

#include "AccountApiToken.h"
#include "JXVersion.h"

#include <QUrl>

namespace SupportPage {

QString customText(const QString& userName)
{
    const QString email = userName.contains(QLatin1Char('@')) ? userName : QString();
    // Both strings go in with one arg call, so a marker such as %3 inside one of them is not
    // replaced.
    return QStringLiteral("{\"product_id\": %1, \"version\": %2, \"email\": %3}")
        .arg(JXVersion::s_pid)
        .arg(QString::fromUtf8(AccountApiToken::jsonString(JXVersion::versionText())),
             QString::fromUtf8(AccountApiToken::jsonString(email)));
}

QString customParameter(const QString& userName)
{
    // Base64 may contain +, / and =, which become %2B, %2F and %3D here.
    return QString::fromLatin1(QUrl::toPercentEncoding(QString::fromLatin1(customText(userName).toUtf8().toBase64())));
}

} // namespace SupportPage
