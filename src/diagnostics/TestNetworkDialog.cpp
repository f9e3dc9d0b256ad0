/*
 * Runs a fixed list of HTTP requests one after another and writes their outcomes to a text log.
 * The constructor schedules runTests, which builds the pass; runProbe sends the next entry and is
 * called again when that one is done, until the list is used up. passFinished then starts the
 * second pass, with fewer probes and barer headers, or ends the run with testsFinished. No loop
 * drives this: a branch of runProbe that reached neither next nor passFinished would leave
 * m_running true for good. Position, numbering and manager are members, so two runs must not
 * overlap.
 */
#include "TestNetworkDialog.h"

#include <QApplication>
#include <QAuthenticator>
#include <QClipboard>
#include <QDateTime>
#include <QHBoxLayout>
#include <QHostInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QSslConfiguration>
#include <QSslSocket>
#include <QSysInfo>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>

#include "CloudRequest.h"
#include "CustomToolBtn.h"
#include "JXCloudManager.h"
#include "JXVersion.h"
#include "SensitiveData.h"
#include "UnitUtil.h"

int TestNetworkDialog::s_probeTimeoutMs = 20000;
int TestNetworkDialog::s_pauseMs = 100;

namespace {
const QString kDiagCopyText = QString::fromUtf8("复制信息");
const QString kDiagCopiedText = QString::fromUtf8("复制成功");

QString diagUserId()
{
    return JXCloudManager::liveUser().userId;
}

// An empty base gives an invalid QUrl instead of an address made from the path alone. runProbe
// recognises it, logs that no address is set up and goes on.
QUrl diagUrl(const QString& base, const QString& path, const CloudRequest::Pairs& query = {})
{
    if (base.isEmpty())
        return QUrl();
    return CloudRequest::address(base, path, query);
}

// Shared by the GET checks that differ in headers, TLS version or manager, so that their results
// can be compared. The query carries this computer's host name.
QUrl diagCheckAddress()
{
    return diagUrl(JXVersion::s_cloud, QStringLiteral("api/user/666/ramiflow/check"),
                   {{QStringLiteral("id"), QStringLiteral("777")},
                    {QStringLiteral("name"), QHostInfo::localHostName()}});
}
} // namespace

TestNetworkDialog::TestNetworkDialog(QWidget* parent) : CustomDialog(parent)
{
    const double s = UnitUtil::dpiScale();
    setWindowTitle(tr("Network Test"));
    setDialogMinimumSize(int(800 * s), int(650 * s));
    m_log = new QTextEdit(this);
    m_log->setReadOnly(true);
    m_log->setFont(JXVersion::menuFont());
    m_copy = new CustomToolBtn(false, kDiagCopyText, this);
    m_copy->setFixedHeight(int(32 * s));
    m_copy->setAutoRaise(false);
    QFont buttonFont = JXVersion::menuFont();
    buttonFont.setPointSize(11);
    m_copy->setFont(buttonFont);
    m_hint = new QLabel(QString::fromUtf8("请将复制的内容发送给客服。"), this);
    // The button confirms the copy in its own text for two seconds. m_copy is the timer's context,
    // so the text is not restored on a button that has been destroyed meanwhile.
    connect(m_copy, &QToolButton::clicked, this, [this] {
        QApplication::clipboard()->setText(m_log->toPlainText());
        m_copy->setText(kDiagCopiedText);
        QTimer::singleShot(2000, m_copy, [this] { m_copy->setText(kDiagCopyText); });
    });
    auto* lower = new QHBoxLayout;
    lower->setContentsMargins(0, 0, 0, 0);
    lower->setSpacing(int(6 * s));
    lower->addWidget(m_copy);
    lower->addWidget(m_hint);
    lower->addStretch(1);
    auto* body = new QVBoxLayout;
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(int(10 * s));
    body->addWidget(m_log, 1);
    body->addLayout(lower);
    setContentLayout(body);
    // Set here and not only in runTests, so isRunning is already true during the 200 ms before the
    // first probe. The dialog is the timer's context: deleting it in that time cancels the start.
    m_running = true;
    QTimer::singleShot(200, this, [this] { runTests(false); });
}

QString TestNetworkDialog::logText() const
{
    return m_log->toPlainText();
}

// Inserts at the end through a copy of the cursor and starts no new paragraph, so callers bring
// their own line breaks.
void TestNetworkDialog::append(const QString& text)
{
    QTextCursor cursor = m_log->textCursor();
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(text);
}

// User id, tokens and addresses are read when the list is built, so the second pass sees a change
// of user. The first pass has 21 entries, ids 0 to 20; the second leaves out 0 and 11 to 13, which
// makes 17. An id is not a position: runProbe and probeFinished test for 0, 15 and 20, so an id
// must stay with its request when entries are moved.
QVector<TestNetworkDialog::Probe> TestNetworkDialog::probes(bool repeat)
{
    const QString uid = diagUserId();
    const QString cloud = JXVersion::s_cloud;
    const QString sibling = SensitiveData::s_siblingApi;
    const QString token = SensitiveData::s_diagnosticsToken;
    const QString token2 = SensitiveData::s_diagnosticsToken2;
    const QString accountHost = QUrl(JXVersion::s_accountURL).host();
    const QString storage = QStringLiteral("api/oss/");
    const QByteArray saveBody = CloudRequest::formBody({{QStringLiteral("obj"), QStringLiteral("/Personal/")},
                                                        {QStringLiteral("size"), QStringLiteral("0")},
                                                        {QStringLiteral("platform"), QStringLiteral("pc")}});
    const QByteArray checkBody = CloudRequest::formBody(
        {{QStringLiteral("id"), QStringLiteral("11")}, {QStringLiteral("name"), QHostInfo::localHostName()}});
    // 3650 days ahead, that is 315,360,000 seconds added to the current time.
    const qint64 expires = QDateTime::currentSecsSinceEpoch() + 3650LL * 24 * 3600;
    const QByteArray shareBody = CloudRequest::formBody(
        {{QStringLiteral("title"), QStringLiteral("test")},
         {QStringLiteral("url"), QStringLiteral("test")},
         {QStringLiteral("author"), JXCloudManager::liveUser().nickName},
         {QStringLiteral("obj"), QStringLiteral("test")},
         {QStringLiteral("exp"), QString::number(expires)},
         {QStringLiteral("download"), QStringLiteral("1")},
         {QStringLiteral("cloud"), JXVersion::s_langPackingID == 4 ? QStringLiteral("oss") : QStringLiteral("aws")},
         {QStringLiteral("page_num"), QStringLiteral("1")}});

    QVector<Probe> list;
    auto add = [&list](Probe p) { list.append(p); };
    // Builds a GET to the common check address. The token given here shows only where requestFor
    // adds no bearer header of its own, as in the second pass. Protocol -1 leaves the TLS settings
    // of the request alone.
    auto check = [&](int id, const QString& label, int protocol, bool pipelining) {
        Probe p;
        p.id = id;
        p.label = label;
        p.url = diagCheckAddress();
        p.addressToken = token2;
        p.headers = 8;
        p.protocol = protocol;
        p.pipelining = pipelining;
        return p;
    };
    if (!repeat) {
        Probe p;
        p.id = 0;
        p.label = QStringLiteral("000 baidu --get test");
        p.url = QUrl(SensitiveData::s_diagnosticsTarget);
        p.numbered = false;
        add(p);
    }
    {
        Probe p;
        p.id = 1;
        p.label = QStringLiteral(". rf user info --get --/api/user");
        p.url = diagUrl(cloud, QStringLiteral("api/user/") + uid);
        p.addressToken = token;
        p.headers = 1;
        add(p);
        // The same Probe is changed and added again, and add stores a copy. Whatever is not
        // reassigned carries over, here the token and header level 1, so a new field set for one
        // probe also reaches those after it in the block.
        p.id = 2;
        p.label = QStringLiteral(". rf share obj list --get //api/user");
        p.url = diagUrl(cloud, QStringLiteral("api/user/") + uid + QStringLiteral("/objshare"));
        add(p);
    }
    {
        Probe p;
        p.id = 3;
        p.label = QStringLiteral(". rf share link --post //api/user");
        p.verb = "POST";
        p.url = diagUrl(JXVersion::s_svg, uid + QStringLiteral("/share"));
        p.body = shareBody;
        p.headers = 3;
        add(p);
    }
    {
        Probe p;
        p.id = 4;
        p.label = QStringLiteral(". rf cloud file info --get //api/oss/");
        p.url = diagUrl(cloud, storage + uid + QStringLiteral("/obj/info"),
                        {{QStringLiteral("obj"), QStringLiteral("/Personal/")}});
        p.addressToken = token;
        p.headers = 1;
        add(p);
    }
    {
        Probe p;
        p.id = 5;
        p.label = QStringLiteral(". rf file save sign --put //api/oss/");
        p.verb = "PUT";
        p.url = diagUrl(cloud, storage + uid);
        p.body = saveBody + "&encrypt=1";
        p.headers = 3;
        add(p);
        // PUT and header level 3 carry over from probe 5, while the body is replaced by the one
        // without the encrypt field.
        p.id = 6;
        p.label = QStringLiteral(". tess file save sign --put //api/oss/");
        p.url = diagUrl(sibling, storage + uid + QStringLiteral("/tess"));
        p.body = saveBody;
        add(p);
        p.id = 7;
        p.label = QStringLiteral(". rf create folder --post //api/oss/");
        p.verb = "POST";
        p.url = diagUrl(cloud, storage + uid + QStringLiteral("/obj"));
        p.body = CloudRequest::formBody({{QStringLiteral("prefix"), QStringLiteral("/Personal/")}});
        add(p);
    }
    add(check(8, QStringLiteral(". rf check 111 --get //api/user"), -1, false));
    {
        Probe p;
        p.id = 9;
        p.label = QStringLiteral(". rf check 222 --post //api/user");
        p.verb = "POST";
        p.url = diagUrl(cloud, QStringLiteral("api/user/666666/ramiflow/check"));
        p.body = checkBody;
        p.headers = 8;
        add(p);
        // Sends the verb, body and headers of probe 9 to the sibling base.
        p.id = 10;
        p.label = QStringLiteral(". tess check --post //api/user");
        p.url = diagUrl(sibling, QStringLiteral("api/user/666666/tess/check"));
        add(p);
    }
    if (!repeat) {
        const QString account = JXVersion::s_accountURL;
        const struct
        {
            int id;
            const char* label;
            const char* path;
        } site[] = {{11, ". rf check update --get //", "update/ramiflow.php"},
                    {12, ". rf buy --get //", "buy.html"},
                    {13, ". rf login --get //", "rflogin.html"}};
        for (const auto& row : site) {
            Probe p;
            p.id = row.id;
            p.label = QLatin1String(row.label) + accountHost;
            p.url = diagUrl(account, QLatin1String(row.path));
            add(p);
        }
    }
    add(check(14, QStringLiteral(". rf check 222222 --get //api/user ssl"), -1, false));
    add(check(15, QStringLiteral(". rf check 333333 --get //api/user ssl"), int(QSsl::TlsV1_0), false));
    add(check(16, QStringLiteral(". rf check 444444 --get //api/user ssl"), int(QSsl::TlsV1_1), false));
    add(check(17, QStringLiteral(". rf check 555555 --get //api/user ssl"), int(QSsl::TlsV1_2), true));
    // Labelled as the service's support expects; the certificate is verified all the same.
    add(check(18, QStringLiteral(". rf check 666666 --get //api/user ssl ignoreSslErrors"), -1, false));
    {
        // Takes the settings of probe 17 but drops the extra headers and uses a manager of its
        // own, so it shares no connection with the probes before it. With level 0 the check token
        // becomes the bearer in both passes.
        Probe p = check(19, QStringLiteral(". rf check 777777 --get //api/user ssl"), int(QSsl::TlsV1_2), true);
        p.headers = 0;
        p.ownManager = true;
        add(p);
    }
    {
        Probe p;
        p.id = 20;
        p.label = QStringLiteral(". rf Limit Type 888888 --get //api/oss");
        p.url = diagUrl(cloud, storage + uid + QStringLiteral("/nodelimit/detail/"));
        // The signed-in user's own token, not a diagnostics one. When it is empty, requestFor
        // sends no Authorization header.
        p.addressToken = JXCloudManager::liveUser().token;
        add(p);
    }
    return list;
}

// Header levels add up: 3 includes what 1 sets, and 8 includes both. The second pass forces level
// 0, so the address token decides the authorization. Probe 8, for example, sends the diagnostics
// token in the first pass and its address token in the second, while probe 3 has no address token
// and then goes out without authorization.
QNetworkRequest TestNetworkDialog::requestFor(const Probe& probe, bool repeat)
{
    QNetworkRequest request(probe.url);
    const int headers = repeat ? 0 : probe.headers;
    if (headers >= 1) {
        request.setHeader(QNetworkRequest::ContentTypeHeader, CloudRequest::contentType(CloudRequest::Content::Form));
        request.setRawHeader("X-Requested-With", "XMLHttpRequest");
    }
    if (headers >= 3)
        request.setRawHeader("Authorization", "Bearer " + SensitiveData::s_diagnosticsToken.toUtf8());
    if (headers >= 8) {
        request.setRawHeader("User-Agent", QSysInfo::prettyProductName().toUtf8());
        request.setRawHeader("VERSION", CloudRequest::kVersion);
    }
    // A token never travels in an address: the one the address would carry goes in the header.
    if (!request.hasRawHeader("Authorization") && !probe.addressToken.isEmpty())
        request.setRawHeader("Authorization", "Bearer " + probe.addressToken.toUtf8());
    // The change is made on a copy of the default configuration, so a fixed TLS version applies to
    // this one request and not to the rest of the program.
    if (probe.protocol >= 0) {
        QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
        tls.setProtocol(QSsl::SslProtocol(probe.protocol));
        request.setSslConfiguration(tls);
    }
    if (probe.pipelining)
        request.setAttribute(QNetworkRequest::HttpPipeliningAllowedAttribute, true);
    // This limit counts time in which no data moves, so a server that sends slowly but steadily
    // can outlast it. The timer in runProbe bounds the whole request.
    request.setTransferTimeout(s_probeTimeoutMs);
    return request;
}

// Each pass gets a new manager, so the second does not start on connections kept from the first.
// The first manager stays alive as a child of the dialog, since watchFirstPassManager connects to
// it later.
void TestNetworkDialog::runTests(bool repeat)
{
    m_repeat = repeat;
    m_running = true;
    // Probe 0 takes no number, so probe 1 is logged as 1 in the first pass and 101 in the second.
    // There, with 11 to 13 left out, probe 14 follows probe 10's 110 as 111.
    m_counter = repeat ? 101 : 1;
    if (!repeat) {
        m_log->setPlainText(QStringLiteral("Test Start ...\n"));
        if (QSslSocket::supportsSsl())
            append(QStringLiteral("supports Ssl\n"));
    }
    m_manager = new QNetworkAccessManager(this);
    if (!repeat)
        m_firstManager = m_manager;
    m_pass = probes(repeat);
    m_next = 0;
    runProbe();
}

void TestNetworkDialog::runProbe()
{
    if (m_next >= m_pass.size()) {
        passFinished();
        return;
    }
    // A copy, because the handlers below run after this method has returned, and m_pass is
    // replaced when the next pass starts. m_next moves on before sending, so whatever the outcome,
    // the next call takes the following entry.
    const Probe probe = m_pass.at(m_next++);
    QNetworkAccessManager* manager = m_manager;
    if (probe.ownManager)
        manager = new QNetworkAccessManager(this);
    QNetworkReply* reply = nullptr;
    if (probe.url.isValid() && !probe.url.host().isEmpty()) {
        const QNetworkRequest request = requestFor(probe, m_repeat);
        if (probe.verb == "GET")
            reply = manager->get(request);
        else
            reply = manager->sendCustomRequest(request, probe.verb, probe.body);
    }
    // Probe 19 is left out of the log when it has no open reply, and then takes no number. The
    // other probes are logged even without an address.
    const bool logged = !probe.ownManager || (reply && reply->isOpen());
    if (logged) {
        const QString number = probe.numbered ? QString::number(m_counter++) : QString();
        append(number + probe.label + QLatin1Char('\n'));
    }
    auto next = [this, probe] {
        // Dropping the kept connections after the TLS 1.0 probe makes the following ones connect
        // and negotiate again. Otherwise a reused connection would hide the effect of their own
        // protocol setting.
        if (probe.id == 15) {
            m_manager->clearAccessCache();
            m_manager->clearConnectionCache();
            append(QStringLiteral("------------------------------clearAccessCache clearConnectionCache"
                                  "------------------------------\n\n"));
        }
        // Probes 0 and 20 go on without a pause. After 20 the list is used up, so this call leads
        // straight to passFinished, which has its own pause before the second pass.
        if (probe.id == 0 || probe.id == 20)
            runProbe();
        else
            QTimer::singleShot(s_pauseMs, this, [this] { runProbe(); });
    };
    if (!reply) {
        if (logged)
            append(QStringLiteral("Status Code = 0\nReply Error = no address is set up for this test\n\n"));
        if (probe.ownManager)
            manager->deleteLater();
        next();
        return;
    }
    // The reply ends at the latest after the time-out: a silent server does not stop the run.
    QTimer::singleShot(s_probeTimeoutMs + 1000, reply, [reply] {
        // With the default limit this fires after 21,000 ms. abort makes the reply emit finished,
        // so the handler below still logs the result and moves on. The reply is the timer's
        // context, so nothing fires once it has been deleted.
        if (reply->isRunning())
            reply->abort();
    });
    connect(reply, &QNetworkReply::finished, this, [this, reply, probe, manager, logged, next] {
        if (logged)
            probeFinished(reply, probe);
        // The reply is still emitting its signal here, so it and its manager must not be deleted
        // directly; deleteLater waits for the event loop.
        reply->deleteLater();
        if (probe.ownManager)
            manager->deleteLater();
        next();
    });
}

void TestNetworkDialog::probeFinished(QNetworkReply* reply, const Probe& probe)
{
    // Without an HTTP answer, as after a time-out or a failed connection, the attribute is empty
    // and the status becomes 0.
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    QString text = QStringLiteral("Status Code = %1\n").arg(status);
    if (probe.id == 20) {
        const QJsonObject top = QJsonDocument::fromJson(reply->readAll()).object();
        // Anything but a JSON object whose status is "success" leaves the line out. Going through
        // QVariant lets the type be a number or a string: both 3 and "3" print as 3.
        if (top.value(QStringLiteral("status")).toString() == QLatin1String("success"))
            text += QStringLiteral("Limit Type = ")
                    + top.value(QStringLiteral("data")).toObject().value(QStringLiteral("type")).toVariant().toString()
                    + QLatin1Char('\n');
    }
    // Every status other than 200 gets the error line, so a 204 is listed with one too.
    if (status != 200)
        text += QStringLiteral("Reply Error = ") + reply->errorString() + QLatin1Char('\n');
    append(text + QLatin1Char('\n'));
}

// m_running stays true between the passes, and testsFinished comes only after the second. The
// pause also lets the last reply's handler return before runTests replaces the manager and the
// list.
void TestNetworkDialog::passFinished()
{
    if (!m_repeat) {
        QTimer::singleShot(s_pauseMs, this, [this] {
            runTests(true);
            watchFirstPassManager();
        });
        return;
    }
    append(diagUserId().isEmpty() ? QString::fromUtf8("未登录状态 ...\n") : QString::fromUtf8("登录状态 ...\n"));
    append(QStringLiteral("Test End ...\n"));
    m_running = false;
    emit testsFinished();
}

void TestNetworkDialog::watchFirstPassManager()
{
    QNetworkAccessManager* first = m_firstManager;
    if (!first)
        return;
    // The handlers only write to the log. They fill in no credentials, so a request for a login is
    // not answered from here.
    connect(first, &QNetworkAccessManager::proxyAuthenticationRequired, this,
            [this](const QNetworkProxy& proxy, QAuthenticator* auth) {
                append(QStringLiteral("proxyAuthenticationRequired = %1  user = %2\n")
                           .arg(int(proxy.type()))
                           .arg(auth ? auth->user() : QString()));
            });
    connect(first, &QNetworkAccessManager::authenticationRequired, this,
            [this](QNetworkReply* reply, QAuthenticator* auth) {
                append(QStringLiteral("authenticationRequired = %1  user = %2\n")
                           .arg(reply && reply->isRunning() ? 1 : 0)
                           .arg(auth ? auth->user() : QString()));
            });
    // ignoreSslErrors is not called, so a certificate error is recorded and still ends the
    // request. The first number is 1 while the reply is running, else 0; then one line follows for
    // each error.
    connect(first, &QNetworkAccessManager::sslErrors, this,
            [this](QNetworkReply* reply, const QList<QSslError>& errors) {
                QString text = QStringLiteral("sslErrors = %1\n").arg(reply && reply->isRunning() ? 1 : 0);
                for (int i = 0; i < errors.size(); ++i)
                    text += QStringLiteral("errors = %1  error = %2\n").arg(i).arg(errors.at(i).errorString());
                append(text);
            });
}
