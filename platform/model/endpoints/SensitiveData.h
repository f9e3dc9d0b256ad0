#pragma once
// The endpoint table: every service address of the program, read from
// "endpoints.xml" (nothing is built in). An empty value turns its feature off.

#include <QString>
#include <QStringList>

class QUrl;

class SensitiveData
{
public:
    // Reads the service addresses and the product id; fills the statics below
    // and JXVersion::s_cloud, s_svg, s_accountURL, s_homePage, s_pid.
    // False when no table was found or it could not be read.
    static bool parse();
    // Reads the local page paths (formula editors, outliner).
    static bool xmlUrlsParse();
    // The table in use: $RAMIFLOW_ENDPOINTS, else configPath("endpoints.xml"),
    // else appConfigDir() + "endpoints.xml".
    static QString tablePath();
    // Empties every value (tests).
    static void clear();

    // Accepts "https://..." and "http://" to 127.0.0.1 or localhost only.
    static bool isAcceptedUrl(const QString& url);
    // Why url is not accepted (see isAcceptedUrl); empty when it is.
    static QString refusalReason(const QString& url);
    // The message of an entry whose address (endpoint key) is missing: why the
    // table's address was refused, else noneText.
    static QString missingText(const char* key, const QString& noneText);
    // Where a user sets the service addresses: "Service addresses are set in <file>."
    static QString whereSetText();
    // base and path joined by exactly one "/"; a path starting "?" or "#" is
    // appended as it is. Empty when the base is empty.
    static QString join(const QString& base, const QString& path);

    // user API bases, ending "/"
    static QString s_cn_userapi;
    static QString s_com_userapi;
    static QString s_cn_open;
    static QString s_com_open;
    static QString s_cn_community;
    static QString s_com_community;
    static QString s_cn_openOnly;
    static QString s_com_openOnly;
    static QString s_cn_saveOnly;
    static QString s_com_saveOnly;
    // local pages: paths below the program folder, starting "/"
    static QString s_com_formulaUrl;
    static QString s_cn_formulaUrl;
    static QString s_latex_formulaUrl;
    static QString s_outLinerUrl;
    // update check service; theme packages and custom-theme uploads
    static QString s_updateUrl;
    static QString s_themeUrl;
    // viewer API (Google code exchange), no trailing "/"
    static QString s_viewerApi;
    // note service: its API host and the page it redirects to after authorising
    static QString s_noteServiceUrl;
    static QString s_noteRedirectUrl;
    // the page that takes pictures from a phone, and the storage it puts them
    // in (downloads only from its hosts)
    static QString s_photoPageUrl;
    static QString s_photoStorageUrl;
    // Web sites opened in the browser: the home-market site, the web app,
    // the parent company's support redirect; the support mail address.
    static QString s_homeCnPage;
    static QString s_webAppUrl;
    static QString s_supportRedirectUrl;
    static QString s_supportMail;
    // Hosts of every service address above (lower case, no duplicates).
    static QStringList serviceHosts();
    // An accepted address (see isAcceptedUrl) on one of the service hosts or below one.
    static bool isServiceUrl(const QUrl& url);
    // signed storage
    static QString s_ossBucketUrl;   // ends "/"
    static QString s_s3BucketUrl;    // no trailing "/"
    static QString s_ossAccessKeyId; // 24 letters and digits
    // OAuth client id of Google sign-in (letters, digits, ".", "-", "_")
    static QString s_googleClientId;

    // Issue report: the object-storage domain suffix after the region
    // (".example-storage.com"); its token comes from the account API below.
    static QString s_reportOssSuffix;
    // The network diagnostics: the public connectivity target, the sibling
    // product's API host, and the two test tokens (never logged).
    static QString s_diagnosticsTarget;
    static QString s_siblingApi;
    static QString s_diagnosticsToken;   // 28 lower-case letters and digits
    static QString s_diagnosticsToken2;  // 27 lower-case letters and digits
    // -- service clients: account API, push, survey, collaboration
    // The parent company's account API base (ends "/") and its application
    // key (32 lower-case hex digits); the application secret is a secret.
    static QString s_accountApiUrl;
    static QString s_accountAppKey;
    // The product-info API host (no trailing "/") and its application id (15 digits).
    static QString s_productInfoUrl;
    static QString s_productInfoAppId;
    // The survey page host (no trailing "/").
    static QString s_surveyUrl;
    // The online editor of collaboration files (no trailing "/").
    static QString s_coopEditorUrl;
    // Names of the secrets below, kept in the SecretStore (never in a log).
    static constexpr const char* AccountAppSecret = "accountAppSecret";
    static constexpr const char* ProductInfoSignText = "productInfoSignText";
    // A secret of the table. A "<secret key=...>" element of the table is
    // moved into the SecretStore when the table is read.
    static QString secret(const char* name);
    // -- cloud drives (Dropbox, Google Drive); no trailing "/"
    // the maker's site that serves the drive pages
    static QString s_drivePageUrl;
    // Dropbox: the authorization site and the content API
    static QString s_dropboxAuthUrl;
    static QString s_dropboxContentUrl;
    // Google: the authorization site and the Drive API
    static QString s_googleAuthUrl;
    static QString s_googleDriveApiUrl;
    // application keys of the drives (settings, never logged)
    static QString s_dropboxAppKey;
    static QString s_googleDriveClientId;
    // ---- sharing: the public buckets of share packages (ending "/"), the
    // social share hosts (no trailing "/"), the customer-service chat page
    // host; the Facebook application id and the Weibo keys (digits only,
    // never logged).
    static QString s_sharePublicBucket_cn;
    static QString s_sharePublicBucket_com;
    static QString s_shareFacebook;
    static QString s_shareTwitter;
    static QString s_sharePinterest;
    static QString s_shareQZone;
    static QString s_shareQQ;
    static QString s_shareWeibo;
    static QString s_shareGoogle;
    static QString s_shareLinkedIn;
    static QString s_customerServicePage;
    static QString s_facebookAppId;
    static QString s_weiboAppKey;
    static QString s_weiboRelatedUid;
    static void parseShareEndpoints();
    static void clearShareEndpoints();
    // The text-message code service's shared value for its request token
    // ("smsCodeSecret", letters and digits); empty: no text-message codes.
    static QString s_smsCodeSecret;
};
