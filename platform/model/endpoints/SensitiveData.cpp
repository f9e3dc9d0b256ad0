/*
 * Turns the endpoint table (endpoints.xml) into public static fields. tablePath picks one file,
 * readTable loads it into maps by key and moves its secrets into the SecretStore, and parse,
 * parseShareEndpoints and xmlUrlsParse check their own keys and copy them into fields; a refused
 * entry leaves its field empty or at a fallback. Refused addresses are remembered so that
 * missingText can explain them. isServiceUrl judges a URL by the hosts of fields already filled,
 * so parse has to run first. JXConnector::connectPort stands apart: it makes and keeps the client
 * serial.
 */
#include "SensitiveData.h"

#include "JXConnector.h"
#include "JXFilePathManager.h"
#include "JXVersion.h"
#include "RuningLog.h"
#include "SecretStore.h"

#include <QCoreApplication>
#include <QDomDocument>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSaveFile>
#include <QUrl>

// The fields start empty and stay so until a parse function fills them, so code that runs earlier
// sees the same state as with no table.
QString SensitiveData::s_cn_userapi;
QString SensitiveData::s_com_userapi;
QString SensitiveData::s_cn_open;
QString SensitiveData::s_com_open;
QString SensitiveData::s_cn_community;
QString SensitiveData::s_com_community;
QString SensitiveData::s_cn_openOnly;
QString SensitiveData::s_com_openOnly;
QString SensitiveData::s_cn_saveOnly;
QString SensitiveData::s_com_saveOnly;
// These four local pages are filled by xmlUrlsParse, not by parse.
QString SensitiveData::s_com_formulaUrl;
QString SensitiveData::s_cn_formulaUrl;
QString SensitiveData::s_latex_formulaUrl;
QString SensitiveData::s_outLinerUrl;
QString SensitiveData::s_ossBucketUrl;
QString SensitiveData::s_s3BucketUrl;
QString SensitiveData::s_ossAccessKeyId;
QString SensitiveData::s_updateUrl;
QString SensitiveData::s_themeUrl;
QString SensitiveData::s_viewerApi;
QString SensitiveData::s_googleClientId;
QString SensitiveData::s_diagnosticsTarget;
QString SensitiveData::s_siblingApi;
QString SensitiveData::s_diagnosticsToken;
QString SensitiveData::s_diagnosticsToken2;
QString SensitiveData::s_smsCodeSecret;
QString SensitiveData::s_noteServiceUrl;
QString SensitiveData::s_noteRedirectUrl;
QString SensitiveData::s_photoPageUrl;
QString SensitiveData::s_photoStorageUrl;
QString SensitiveData::s_homeCnPage;
QString SensitiveData::s_webAppUrl;
QString SensitiveData::s_supportRedirectUrl;
QString SensitiveData::s_supportMail;
QString SensitiveData::s_reportOssSuffix;
QString SensitiveData::s_accountApiUrl;
QString SensitiveData::s_accountAppKey;
QString SensitiveData::s_productInfoUrl;
QString SensitiveData::s_productInfoAppId;
QString SensitiveData::s_surveyUrl;
QString SensitiveData::s_coopEditorUrl;
QString SensitiveData::s_drivePageUrl;
QString SensitiveData::s_dropboxAuthUrl;
QString SensitiveData::s_dropboxContentUrl;
QString SensitiveData::s_googleAuthUrl;
QString SensitiveData::s_googleDriveApiUrl;
QString SensitiveData::s_dropboxAppKey;
QString SensitiveData::s_googleDriveClientId;
// sharing
QString SensitiveData::s_sharePublicBucket_cn;
// The sharing fields are filled by parseShareEndpoints, which parse calls at its end, and emptied
// by clearShareEndpoints.
QString SensitiveData::s_sharePublicBucket_com;
QString SensitiveData::s_shareFacebook;
QString SensitiveData::s_shareTwitter;
QString SensitiveData::s_sharePinterest;
QString SensitiveData::s_shareQZone;
QString SensitiveData::s_shareQQ;
QString SensitiveData::s_shareWeibo;
QString SensitiveData::s_shareGoogle;
QString SensitiveData::s_shareLinkedIn;
QString SensitiveData::s_customerServicePage;
QString SensitiveData::s_facebookAppId;
QString SensitiveData::s_weiboAppKey;
QString SensitiveData::s_weiboRelatedUid;

namespace {

// Endpoint keys whose address was refused by the last parse, with the address.
QHash<QString, QString>& refusedAddresses()
{
    // Built on first use and shared by address(), which adds entries, missingText, which reads
    // them, and parse and clear, which empty it. There is no lock, so callers must not parse on
    // one thread while another asks for a message.
    static QHash<QString, QString> refused;
    return refused;
}

// The result of one read, with entries filed by their "key" attribute. found with ok still false
// means that a table exists but could not be used; the maps are then empty, and every address
// looked up in them comes out empty.
struct Table
{
    bool found = false;
    bool ok = false;
    QHash<QString, QString> endpoints;
    QHash<QString, QString> values;
    QHash<QString, QString> secrets;
};

// Writer (moveSecretsOut) and reader (secret) must build the same name: "accountAppSecret" is kept
// as "endpoints/accountAppSecret". With another prefix, secrets stored earlier would no longer be
// found.
QString secretStoreKey(const QString& name) { return QStringLiteral("endpoints/") + name; }

// Secrets of the table go to the SecretStore; the table keeps an empty element.
void moveSecretsOut(QDomDocument& doc, const QString& path, const QHash<QString, QString>& secrets)
{
    // Storing comes first and emptying the file second. The loop goes on after a failed write, so
    // the other secrets still reach the store.
    bool moved = true;
    for (auto it = secrets.constBegin(); it != secrets.constEnd(); ++it)
        if (!it.value().isEmpty() && !SecretStore::write(secretStoreKey(it.key()), it.value()))
            moved = false;
    // One failed write leaves the whole file as it is, so the secret that was not stored still
    // exists there and the next read tries again.
    if (!moved) {
        RuningLog::errorLog(QStringLiteral("endpoints: secrets of %1 could not be stored").arg(path));
        return;
    }
    bool changed = false;
    for (QDomElement e = doc.documentElement().firstChildElement(QStringLiteral("secret")); !e.isNull();
         e = e.nextSiblingElement(QStringLiteral("secret"))) {
        // An element emptied by an earlier read is skipped. changed then stays false and the file
        // is not rewritten each time the table is read.
        if (e.text().trimmed().isEmpty())
            continue;
        // The text can be spread over several nodes, such as plain text and CDATA, so children are
        // removed until none is left. The element and its key attribute remain.
        while (!e.firstChild().isNull())
            e.removeChild(e.firstChild());
        changed = true;
    }
    if (!changed)
        return;
    // QSaveFile writes to a temporary file and replaces the table only in commit(), so a failed
    // write leaves the old table whole. The secrets are in the store by then, and secret() works
    // even if this step fails.
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly) || out.write(doc.toByteArray(1)) < 0 || !out.commit())
        RuningLog::errorLog(QStringLiteral("endpoints: %1 keeps its secrets (not writable)").arg(path));
}

// Reads the table afresh on each call; nothing is cached, so an edited file takes effect at the
// next parse. No table gives found and ok false without a log line, while an unreadable one is
// logged.
Table readTable()
{
    Table t;
    const QString path = SensitiveData::tablePath();
    if (path.isEmpty())
        return t;
    t.found = true;
    QString error;
    QDomDocument doc;
    // Well-formed XML is not enough: the root element must be "endpoints", or the file is treated
    // as unreadable. error is empty in that case, which selects the "not an endpoint table" text.
    if (!JXFilePathManager::loadXmlFile(doc, path, &error) || doc.documentElement().tagName() != QLatin1String("endpoints")) {
        RuningLog::errorLog(QStringLiteral("endpoints: %1 is unreadable (%2); network features off")
                                .arg(path, error.isEmpty() ? QStringLiteral("not an endpoint table") : error));
        return t;
    }
    t.ok = true;
    // Only direct children of the root count. Entries without a key and unknown tags are passed
    // over, and when a key occurs twice under the same tag the later entry replaces the earlier
    // one, even with an empty text.
    for (QDomElement e = doc.documentElement().firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
        const QString key = e.attribute(QStringLiteral("key"));
        if (key.isEmpty())
            continue;
        if (e.tagName() == QLatin1String("endpoint"))
            t.endpoints.insert(key, e.attribute(QStringLiteral("url")).trimmed());
        else if (e.tagName() == QLatin1String("value"))
            t.values.insert(key, e.text().trimmed());
        else if (e.tagName() == QLatin1String("secret"))
            t.secrets.insert(key, e.text().trimmed());
    }
    // Runs after the loop because it changes the document that the loop walks through.
    if (!t.secrets.isEmpty())
        moveSecretsOut(doc, path, t.secrets);
    return t;
}

// An accepted address, optionally forced to end (or not) with "/".
QString address(const Table& t, const char* key, int slash)
{
    // An absent or empty entry is not an error: the result is empty, with no log line and no
    // refusal noted.
    const QString url = t.endpoints.value(QLatin1String(key));
    if (url.isEmpty())
        return QString();
    if (!SensitiveData::isAcceptedUrl(url)) {
        RuningLog::errorLog(QStringLiteral("endpoints: \"%1\" refused (https only)").arg(QLatin1String(key)));
        // Kept under the endpoint key, the name missingText is asked with. The log line above
        // names the key only; the address itself is shown through missingText.
        refusedAddresses().insert(QLatin1String(key), url);
        return QString();
    }
    // slash 1 adds a "/" if there is none, -1 removes all trailing ones and 0 keeps the text as
    // written. "x/v1" with 1 gives "x/v1/", and "x/v1//" with -1 gives "x/v1". Code that appends
    // to a field relies on the form chosen in parse.
    QString v = url;
    if (slash > 0 && !v.endsWith(QLatin1Char('/')))
        v += QLatin1Char('/');
    while (slash < 0 && v.endsWith(QLatin1Char('/')))
        v.chop(1);
    return v;
}

// A local page path: relative, no "..", no scheme; returned with a leading "/".
QString localPage(const Table& t, const char* key, const QString& fallback)
{
    // A page may be given as an endpoint's url or as a value's text; the endpoint wins if both are
    // set.
    QString v = t.endpoints.value(QLatin1String(key));
    if (v.isEmpty())
        v = t.values.value(QLatin1String(key));
    if (v.isEmpty())
        return fallback;
    // Backslashes are turned first, so the result has one form: "outline\index.html" becomes
    // "/outline/index.html". The test for ":" keeps out drive letters as well as schemes.
    const QString p = QString(v).replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (p.contains(QLatin1String("..")) || p.contains(QLatin1Char(':'))) {
        RuningLog::errorLog(QStringLiteral("endpoints: local page \"%1\" refused").arg(QLatin1String(key)));
        return fallback;
    }
    return p.startsWith(QLatin1Char('/')) ? p : QLatin1Char('/') + p;
}

} // namespace

QString SensitiveData::tablePath()
{
    // A path set in the environment is final: if that file does not exist the result is empty and
    // the other two places are not tried. An empty variable counts as not set.
    const QString env = qEnvironmentVariable("RAMIFLOW_ENDPOINTS");
    if (!env.isEmpty())
        return QFile::exists(env) ? env : QString();
    const QString user = JXFilePathManager::configPath(QStringLiteral("endpoints.xml"));
    if (QFile::exists(user))
        return user;
    const QString shipped = JXFilePathManager::appConfigDir() + QStringLiteral("endpoints.xml");
    return QFile::exists(shipped) ? shipped : QString();
}

bool SensitiveData::isAcceptedUrl(const QString& text)
{
    // Strict mode rejects malformed text instead of repairing it. A host is required, and an
    // address with a user name or password is refused whatever its scheme.
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty() || !url.userInfo().isEmpty())
        return false;
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("https"))
        return true;
    // Hosts are compared whole, so "localhost.example" over http is refused, as are other
    // spellings of the local machine such as "[::1]".
    const QString host = url.host().toLower();
    return scheme == QLatin1String("http") && (host == QLatin1String("127.0.0.1") || host == QLatin1String("localhost"));
}

QString SensitiveData::refusalReason(const QString& text)
{
    if (isAcceptedUrl(text))
        return QString();
    // The tests follow the order of isAcceptedUrl, so the first rule broken is the one reported. A
    // change to the rules there needs a matching branch here. The texts are only marked for
    // translation in the branches and are translated once at the end.
    const QUrl url(text, QUrl::StrictMode);
    const char* reason = QT_TRANSLATE_NOOP("SensitiveData", "it is not a valid web address.");
    if (url.isValid() && !url.host().isEmpty()) {
        if (!url.userInfo().isEmpty())
            reason = QT_TRANSLATE_NOOP("SensitiveData", "it carries a user name or password.");
        else if (url.scheme().compare(QLatin1String("http"), Qt::CaseInsensitive) == 0)
            reason = QT_TRANSLATE_NOOP("SensitiveData",
                                       "only https addresses are accepted, and http only to this computer "
                                       "(127.0.0.1 or localhost).");
        else
            reason = QT_TRANSLATE_NOOP("SensitiveData", "only https addresses are accepted.");
    }
    return QCoreApplication::translate("SensitiveData", reason);
}

QString SensitiveData::missingText(const char* key, const QString& noneText)
{
    // The lookup shows the state of the last parse. A key that was absent or accepted is not in
    // the map and gets the caller's noneText.
    const auto it = refusedAddresses().constFind(QLatin1String(key));
    if (it == refusedAddresses().constEnd())
        return noneText;
    // The three-argument arg() fills all markers in one pass, so a "%20" or "%2" inside the
    // address is not taken for a marker.
    return QCoreApplication::translate("SensitiveData", "The address \"%1\" of \"%2\" in endpoints.xml was refused: %3")
        .arg(it.value(), QLatin1String(key), refusalReason(it.value()));
}

QString SensitiveData::whereSetText()
{
    // With no table in use the message names the per-user file, a place where one can be created.
    QString file = tablePath();
    if (file.isEmpty())
        file = JXFilePathManager::configPath(QStringLiteral("endpoints.xml"));
    return QCoreApplication::translate("SensitiveData", "Service addresses are set in %1.")
        .arg(QDir::toNativeSeparators(file));
}

QString SensitiveData::join(const QString& base, const QString& path)
{
    // Without a base there is nothing to call; returning the bare path would look like a usable
    // address to the caller.
    if (base.isEmpty())
        return QString();
    if (path.startsWith(QLatin1Char('?')) || path.startsWith(QLatin1Char('#')))
        return base + path;
    // Slashes are trimmed on both sides before one is put back: "x//" and "//y" give "x/y", and an
    // empty path gives "x/". A query is appended above without trimming, so "x/" and "?q" give
    // "x/?q".
    int end = base.size();
    while (end > 0 && base.at(end - 1) == QLatin1Char('/'))
        --end;
    int start = 0;
    while (start < path.size() && path.at(start) == QLatin1Char('/'))
        ++start;
    return base.left(end) + QLatin1Char('/') + path.mid(start);
}

QStringList SensitiveData::serviceHosts()
{
    QStringList hosts;
    // This list decides which hosts isServiceUrl accepts; adding a field here widens that for all
    // its callers. It holds pointers, so the current values are read at each call.
    for (const QString* s : {&s_cn_userapi, &s_com_userapi, &s_cn_open, &s_com_open, &s_cn_community,
                             &s_com_community, &s_cn_openOnly, &s_com_openOnly, &s_cn_saveOnly, &s_com_saveOnly,
                             &s_ossBucketUrl, &s_s3BucketUrl, &s_updateUrl, &s_themeUrl, &s_viewerApi, &s_photoPageUrl, &s_photoStorageUrl,
                             &JXVersion::s_cloud,
                             &JXVersion::s_accountURL}) {
        // The fields are public and can be assigned without address(), so each is tested again
        // before its host counts.
        if (s->isEmpty() || !isAcceptedUrl(*s))
            continue;
        const QString host = QUrl(*s).host().toLower();
        if (!host.isEmpty() && !hosts.contains(host))
            hosts.append(host);
    }
    return hosts;
}

bool SensitiveData::isServiceUrl(const QUrl& url)
{
    // The URL must pass the same rules as a table address first, so a known host over plain http
    // is still refused unless it is this computer.
    if (!url.isValid() || !isAcceptedUrl(url.toString(QUrl::FullyEncoded)))
        return false;
    const QString host = url.host().toLower();
    // The dot in front makes the suffix match end at a label: with "a.example" allowed,
    // "img.a.example" passes and "xa.example" does not.
    for (const QString& allowed : serviceHosts())
        if (host == allowed || host.endsWith(QLatin1Char('.') + allowed))
            return true;
    return false;
}

void SensitiveData::clear()
{
    // A new field has to be added to one of these lists, or it keeps its value after clear().
    for (QString* s : {&s_cn_userapi, &s_com_userapi, &s_cn_open, &s_com_open, &s_cn_community, &s_com_community,
                       &s_cn_openOnly, &s_com_openOnly, &s_cn_saveOnly, &s_com_saveOnly, &s_com_formulaUrl,
                       &s_cn_formulaUrl, &s_latex_formulaUrl, &s_outLinerUrl, &s_ossBucketUrl, &s_s3BucketUrl,
                       &s_ossAccessKeyId, &s_updateUrl, &s_themeUrl, &s_viewerApi, &s_noteServiceUrl,
                       &s_noteRedirectUrl, &s_photoPageUrl, &s_photoStorageUrl, &s_googleClientId, &s_homeCnPage,
                       &s_webAppUrl, &s_supportRedirectUrl, &s_supportMail, &s_accountApiUrl, &s_accountAppKey,
                       &s_productInfoUrl, &s_productInfoAppId, &s_surveyUrl, &s_coopEditorUrl})
        s->clear();
    s_reportOssSuffix.clear();
    for (QString* s : {&s_diagnosticsTarget, &s_siblingApi, &s_diagnosticsToken, &s_diagnosticsToken2})
        s->clear();
    for (QString* s : {&s_drivePageUrl, &s_dropboxAuthUrl, &s_dropboxContentUrl, &s_googleAuthUrl,
                       &s_googleDriveApiUrl, &s_dropboxAppKey, &s_googleDriveClientId})
        s->clear();
    s_smsCodeSecret.clear();
    // Otherwise missingText would go on explaining refusals of a table that is no longer loaded.
    refusedAddresses().clear();
    JXVersion::s_cloud.clear();
    JXVersion::s_svg.clear();
    JXVersion::s_accountURL.clear();
    JXVersion::s_homePage.clear();
    clearShareEndpoints();
}

bool SensitiveData::parse()
{
    // Must come before the first address() call. Entries are only ever added there, so an address
    // corrected since the last parse would still be reported as refused.
    refusedAddresses().clear();
    const Table t = readTable();
    // Each field is assigned even if its key is gone, so a second parse leaves no old addresses
    // behind. The last argument is the trailing slash rule of address().
    JXVersion::s_cloud = address(t, "cloud", 1);
    JXVersion::s_svg = address(t, "svg", 0);
    JXVersion::s_accountURL = address(t, "account", 0);
    JXVersion::s_homePage = address(t, "home", 0);
    s_cn_userapi = address(t, "userapi_cn", 1);
    s_com_userapi = address(t, "userapi_com", 1);
    s_cn_open = address(t, "open_cn", 0);
    s_com_open = address(t, "open_com", 0);
    s_cn_community = address(t, "community_cn", 0);
    s_com_community = address(t, "community_com", 0);
    s_cn_openOnly = address(t, "openOnly_cn", 0);
    s_com_openOnly = address(t, "openOnly_com", 0);
    s_cn_saveOnly = address(t, "saveOnly_cn", 0);
    s_com_saveOnly = address(t, "saveOnly_com", 0);
    s_ossBucketUrl = address(t, "ossBucket", 1);
    s_s3BucketUrl = address(t, "s3Bucket", -1);
    s_updateUrl = address(t, "update", -1);
    s_themeUrl = address(t, "theme", 1);
    s_viewerApi = address(t, "viewer", -1);
    s_noteServiceUrl = address(t, "noteService", -1);
    s_noteRedirectUrl = address(t, "noteRedirect", 1);
    s_photoPageUrl = address(t, "photoPage", 0);
    s_photoStorageUrl = address(t, "photoStorage", 0);
    s_homeCnPage = address(t, "home_cn", -1);
    s_webAppUrl = address(t, "webApp", -1);
    s_supportRedirectUrl = address(t, "supportRedirect", -1);
    const QString mail = t.values.value(QStringLiteral("supportMail"));
    // The patterns here are anchored at both ends, so the whole value must fit; readTable has
    // already trimmed the spaces around it. A value that does not fit leaves its field empty, as
    // if it were not set.
    static const QRegularExpression mailPattern(QStringLiteral("^[A-Za-z0-9._%+-]{1,64}@[A-Za-z0-9.-]{1,190}$"));
    s_supportMail = mailPattern.match(mail).hasMatch() ? mail : QString();

    const QString keyId = t.values.value(QStringLiteral("ossAccessKeyId"));
    static const QRegularExpression keyPattern(QStringLiteral("^[A-Za-z0-9]{24}$"));
    s_ossAccessKeyId = keyPattern.match(keyId).hasMatch() ? keyId : QString();
    // An entry that is present but malformed is logged by name, without its value; an absent one
    // stays silent. The other keys below follow the same rule.
    if (!keyId.isEmpty() && s_ossAccessKeyId.isEmpty())
        RuningLog::errorLog(QStringLiteral("endpoints: \"ossAccessKeyId\" refused"));
    const QString googleId = t.values.value(QStringLiteral("googleClientId"));
    static const QRegularExpression idPattern(QStringLiteral("^[A-Za-z0-9._-]{1,200}$"));
    s_googleClientId = idPattern.match(googleId).hasMatch() ? googleId : QString();
    if (!googleId.isEmpty() && s_googleClientId.isEmpty())
        RuningLog::errorLog(QStringLiteral("endpoints: \"googleClientId\" refused"));
    const QString smsSecret = t.values.value(QStringLiteral("smsCodeSecret"));
    static const QRegularExpression secretPattern(QStringLiteral("^[A-Za-z0-9]{1,64}$"));
    s_smsCodeSecret = secretPattern.match(smsSecret).hasMatch() ? smsSecret : QString();
    if (!smsSecret.isEmpty() && s_smsCodeSecret.isEmpty())
        RuningLog::errorLog(QStringLiteral("endpoints: \"smsCodeSecret\" refused"));

    // Needs a leading dot and at least two labels: ".a.b" fits, ".com" and "a.b" do not.
    static const QRegularExpression suffixPattern(QStringLiteral("^\\.[A-Za-z0-9-]+(\\.[A-Za-z0-9-]+)+$"));
    const QString suffix = t.values.value(QStringLiteral("reportOssSuffix"));
    s_reportOssSuffix = suffixPattern.match(suffix).hasMatch() ? suffix : QString();
    if (!suffix.isEmpty() && s_reportOssSuffix.isEmpty())
        RuningLog::errorLog(QStringLiteral("endpoints: \"reportOssSuffix\" refused"));
    s_diagnosticsTarget = address(t, "diagnosticsTarget", -1);
    s_siblingApi = address(t, "siblingApi", 1);
    const QString testToken = t.values.value(QStringLiteral("diagnosticsToken"));
    static const QRegularExpression testTokenPattern(QStringLiteral("^[a-z0-9]{28}$"));
    s_diagnosticsToken = testTokenPattern.match(testToken).hasMatch() ? testToken : QString();
    const QString testToken2 = t.values.value(QStringLiteral("diagnosticsToken2"));
    static const QRegularExpression testToken2Pattern(QStringLiteral("^[a-z0-9]{27}$"));
    s_diagnosticsToken2 = testToken2Pattern.match(testToken2).hasMatch() ? testToken2 : QString();
    // One line covers both tokens and does not say which was refused.
    if ((!testToken.isEmpty() && s_diagnosticsToken.isEmpty()) || (!testToken2.isEmpty() && s_diagnosticsToken2.isEmpty()))
        RuningLog::errorLog(QStringLiteral("endpoints: a diagnostics token refused"));
    s_accountApiUrl = address(t, "accountApi", 1);
    s_productInfoUrl = address(t, "productInfo", -1);
    s_surveyUrl = address(t, "survey", -1);
    s_coopEditorUrl = address(t, "coopEditor", -1);
    // Does the check and the log line in one place for the keys below. The pattern is compiled at
    // each call, which is fine for a few keys per parse.
    const auto checkedValue = [&t](const char* key, const char* pattern) {
        const QString v = t.values.value(QLatin1String(key));
        if (QRegularExpression(QLatin1String(pattern)).match(v).hasMatch())
            return v;
        if (!v.isEmpty())
            RuningLog::errorLog(QStringLiteral("endpoints: \"%1\" refused").arg(QLatin1String(key)));
        return QString();
    };
    s_accountAppKey = checkedValue("accountAppKey", "^[0-9a-f]{32}$");
    s_productInfoAppId = checkedValue("productInfoAppId", "^[0-9]{15}$");

    bool pidOk = false;
    // A missing pid, one with other characters such as "12a" or one too large for an int becomes
    // 0.
    const int pid = t.values.value(QStringLiteral("pid")).toInt(&pidOk);
    JXVersion::s_pid = pidOk ? pid : 0;
    // -- cloud drives
    s_drivePageUrl = address(t, "drivePage", -1);
    s_dropboxAuthUrl = address(t, "dropboxAuth", -1);
    s_dropboxContentUrl = address(t, "dropboxContent", -1);
    s_googleAuthUrl = address(t, "googleAuth", -1);
    s_googleDriveApiUrl = address(t, "googleDriveApi", -1);
    // Keys are checked for their form; a refused one is named, never shown.
    static const QRegularExpression keyForm(QStringLiteral("^[A-Za-z0-9._-]{1,200}$"));
    const QString dropboxKey = t.values.value(QStringLiteral("dropboxAppKey"));
    s_dropboxAppKey = keyForm.match(dropboxKey).hasMatch() ? dropboxKey : QString();
    if (!dropboxKey.isEmpty() && s_dropboxAppKey.isEmpty())
        RuningLog::errorLog(QStringLiteral("endpoints: \"dropboxAppKey\" refused"));
    const QString driveId = t.values.value(QStringLiteral("googleDriveClientId"));
    s_googleDriveClientId = keyForm.match(driveId).hasMatch() ? driveId : QString();
    if (!driveId.isEmpty() && s_googleDriveClientId.isEmpty())
        RuningLog::errorLog(QStringLiteral("endpoints: \"googleDriveClientId\" refused"));
    // Reads the table a second time. By then the secrets have normally been moved out, so that
    // read has nothing to store or rewrite. It must follow the clearing of the refusals above, as
    // it adds its own.
    parseShareEndpoints();
    // Tells only whether the table could be read; it is true even if single entries were refused.
    return t.ok;
}

QString SensitiveData::secret(const char* name)
{
    // Asks the store, not the table. A secret newly written into the table is available here only
    // after one of the parse functions has read the table and moved it.
    return SecretStore::read(secretStoreKey(QLatin1String(name)));
}

// ---- sharing

void SensitiveData::parseShareEndpoints()
{
    // Can be called alone to refresh the sharing fields. It does not empty the noted refusals, so
    // those of other keys stay valid.
    const Table t = readTable();
    s_sharePublicBucket_cn = address(t, "sharePublicBucket_cn", 1);
    s_sharePublicBucket_com = address(t, "sharePublicBucket_com", 1);
    s_shareFacebook = address(t, "shareFacebook", -1);
    s_shareTwitter = address(t, "shareTwitter", -1);
    s_sharePinterest = address(t, "sharePinterest", -1);
    s_shareQZone = address(t, "shareQZone", -1);
    s_shareQQ = address(t, "shareQQ", -1);
    s_shareWeibo = address(t, "shareWeibo", -1);
    s_shareGoogle = address(t, "shareGoogle", -1);
    s_shareLinkedIn = address(t, "shareLinkedIn", -1);
    s_customerServicePage = address(t, "customerService", -1);
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,32}$"));
    // Each key is paired with the field it fills, so that the three ids share one check. An id is
    // kept as text, which preserves leading zeros and allows up to 32 digits.
    const struct { const char* key; QString* into; } ids[] = {
        {"facebookAppId", &s_facebookAppId}, {"weiboAppKey", &s_weiboAppKey}, {"weiboRelatedUid", &s_weiboRelatedUid}};
    for (const auto& id : ids) {
        const QString value = t.values.value(QLatin1String(id.key));
        *id.into = digits.match(value).hasMatch() ? value : QString();
        if (!value.isEmpty() && id.into->isEmpty())
            RuningLog::errorLog(QStringLiteral("endpoints: \"%1\" refused").arg(QLatin1String(id.key)));
    }
}

void SensitiveData::clearShareEndpoints()
{
    for (QString* s : {&s_sharePublicBucket_cn, &s_sharePublicBucket_com, &s_shareFacebook, &s_shareTwitter,
                       &s_sharePinterest, &s_shareQZone, &s_shareQQ, &s_shareWeibo, &s_shareGoogle, &s_shareLinkedIn,
                       &s_customerServicePage, &s_facebookAppId, &s_weiboAppKey, &s_weiboRelatedUid})
        s->clear();
}

bool SensitiveData::xmlUrlsParse()
{
    const Table t = readTable();
    // The two formula pages have no default and stay empty when not set, while the LaTeX editor
    // and the outliner fall back to fixed pages. Those two are therefore set even when this
    // returns false for want of a table.
    s_com_formulaUrl = localPage(t, "formula_com", QString());
    s_cn_formulaUrl = localPage(t, "formula_cn", QString());
    s_latex_formulaUrl = localPage(t, "formula_latex", QStringLiteral("/latexsdk/index.html"));
    s_outLinerUrl = localPage(t, "outliner", QStringLiteral("/outline/index.html"));
    return t.ok;
}

// The client serial: a random id made once and kept in configPath("client.id").
QString JXConnector::connectPort()
{
    static QMutex mutex;
    static QString serial;
    // Held through the reading and writing of the file, so two first calls at once cannot make two
    // different serials. Later calls return the cached text without touching the disk.
    QMutexLocker lock(&mutex);
    if (!serial.isEmpty())
        return serial;
    static const QRegularExpression pattern(QStringLiteral("^[0-9a-f]{32}$"));
    const QString path = JXFilePathManager::configPath(QStringLiteral("client.id"));
    QFile in(path);
    if (in.open(QIODevice::ReadOnly)) {
        // A serial has 32 characters; reading up to 64 bytes leaves room for a line end, which
        // trimmed() removes. Anything else in the file fails the pattern and is replaced by a new
        // serial below.
        const QString text = QString::fromLatin1(in.read(64)).trimmed();
        if (pattern.match(text).hasMatch())
            serial = text;
    }
    if (serial.isEmpty()) {
        // 16 bytes are filled as four 32-bit numbers and become 32 lower-case hex digits, the form
        // the pattern above accepts at the next start.
        QByteArray bytes(16, 0);
        QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(bytes.data()), 4);
        serial = QString::fromLatin1(bytes.toHex());
        QSaveFile out(path);
        // commit() is reached only after a complete write, so a partial serial never replaces the
        // file. If saving fails, the new serial still serves until the program ends, and the next
        // start makes another.
        if (out.open(QIODevice::WriteOnly) && out.write(serial.toLatin1()) == serial.size() && out.commit())
            QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        else
            RuningLog::errorLog(QStringLiteral("client serial: cannot write %1").arg(path));
    }
    return serial;
}
