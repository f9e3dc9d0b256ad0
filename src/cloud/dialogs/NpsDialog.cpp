#include "NpsDialog.h"

#include "CefGeneralView.h"
#include "CefNpsView.h"
#include "CloudRequest.h"
#include "DataFormat.h"
#include "JXCloudManager.h"
#include "JXConfig.h"
#include "JXDocument.h"
#include "JXVersion.h"
#include "OfficeStyle.h"
#include "SensitiveData.h"
#include "SharedNetwork.h"
#include "SupportPage.h"
#include "UnitUtil.h"
#include "UserInfo.h"

#include <QCryptographicHash>
#include <QDesktopServices>
#include <QJsonDocument>
#include <QKeyEvent>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QRegularExpression>
#include <QShortcut>
#include <QToolButton>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

using Qtitan::OfficeStyle;

namespace {
JXConfig& npsConfig() { return JXDocument::s_config ? *JXDocument::s_config : JXConfig::instance(); }
void npsWriteSurveyDate() { npsConfig().surveyDate = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")); }
int npsScaled(int value) { return int(value * UnitUtil::dpiScale96()); }
QString npsPlatform()
{
#if defined(Q_OS_WIN)
    return QStringLiteral("win");
#elif defined(Q_OS_MACOS)
    return QStringLiteral("mac");
#else
    return QStringLiteral("linux");
#endif
}
const char* const kNpsProductMembers[] = {"product_id",    "product_name",  "brand_name",
                                          "category_id",   "category_name", "language_name",
                                          "home_page_url", "product_buy_page", "website"};
} // namespace

NpsDialog::NpsDialog(QWidget* parent, QWidget* mainWindow, const NpsIdentity& identity)
    : WebFloatDialog(parent, false), m_mainWindow(mainWindow),
      m_pageSize(npsScaled(440), npsScaled(561))
{
    npsWriteSurveyDate();
    if (!mainWindow)
        return;
    requestProductInfo();
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);

    const UserInfo& user = JXCloudManager::liveUser();
    const QString uid = (user.vtId.isEmpty() || user.vtId == QLatin1String("0")) ? QString() : user.vtId;
    m_address = surveyAddress(SensitiveData::s_surveyUrl, surveyLanguage(), JXVersion::s_langPackingID == 4,
                              OfficeStyle::s_isOffice2013Dark,
                              sourceJson(identity.clientSign, JXVersion::s_pid, identity.propertyId, uid));

    m_view = new CefNpsView(this, mainWindow, 10, m_address);
    m_view->setFixedSize(m_marginLeft + m_pageSize.width() + m_marginRight,
                         m_marginTop + m_pageSize.height() + m_marginBottom);
    connect(m_view, &CefNpsView::jsCallVTClientFunction, this, &NpsDialog::VTClientFunction);
    QTimer::singleShot(LoadCheckMs, this, &NpsDialog::shouldCloseDialog);

    setCornerRadius(8);
    setFixedSize(m_view->size());
    const QPoint corner = mainWindow->mapToGlobal(QPoint(mainWindow->width(), mainWindow->height()));
    move(corner - QPoint(width(), height()));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_view);

    auto* closeButton = new QToolButton(this);
    closeButton->setText(QStringLiteral("\u2715"));
    closeButton->setToolTip(tr("Close the survey"));
    closeButton->setAutoRaise(true);
    closeButton->setFocusPolicy(Qt::NoFocus);
    closeButton->setFixedSize(npsScaled(26), npsScaled(26));
    closeButton->setStyleSheet(OfficeStyle::s_isOffice2013Dark
                                   ? QStringLiteral("QToolButton{color:#e4e4e4; background:#4d4f50; border:none; border-radius:4px;}"
                                                    "QToolButton:hover{background:#646668;}")
                                   : QStringLiteral("QToolButton{color:#3c3c3c; background:#f0f0f0; border:none; border-radius:4px;}"
                                                    "QToolButton:hover{background:#d2d2d2;}"));
    connect(closeButton, &QToolButton::clicked, this, &NpsDialog::reject);
    m_closeButton = closeButton;
    placeCloseButton();
    // Escape closes the survey wherever the focus is, the page included.
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    escape->setContext(Qt::WindowShortcut);
    connect(escape, &QShortcut::activated, this, &NpsDialog::reject);
}

void NpsDialog::placeCloseButton()
{
    if (!m_closeButton)
        return;
    m_closeButton->move(width() - m_closeButton->width() - npsScaled(6), npsScaled(6));
    m_closeButton->raise();
}

NpsDialog::~NpsDialog() = default;

bool NpsDialog::surveyDue(const NpsFacts& f)
{
    if (f.partnerEdition || !f.consent || !f.haveAddress || !f.online)
        return false;
    if (f.folderAgeSeconds < 259200 || f.startCount < 2)
        return false;
    if (!JXVersion::npsCheckVersion(f.runningVersion, f.surveyVersion))
        return true;
    const QDate last = QDate::fromString(f.surveyDate, QStringLiteral("yyyy-MM-dd"));
    return !last.isValid() || last.daysTo(f.today) >= 90;
}

QString NpsDialog::surveyLanguage(const QString& langBrev)
{
    if (langBrev == QLatin1String("cn"))
        return QStringLiteral("zh");
    if (langBrev == QLatin1String("ch"))
        return QStringLiteral("zh-tw");
    if (langBrev == QLatin1String("jp"))
        return QStringLiteral("ja");
    return langBrev.isEmpty() ? QStringLiteral("en") : langBrev;
}

QString NpsDialog::surveyLanguage() { return surveyLanguage(JXVersion::langBrev()); }

QString NpsDialog::surveyAddress(const QString& base, const QString& lang, bool homeMarket, bool dark,
                                 const QString& sourceJson)
{
    if (base.isEmpty())
        return QString();
    return SensitiveData::join(base, QStringLiteral("nps2/?embed=desktop&lang=%1&contype=%2&theme=%3&source=%4"))
                      .arg(lang, homeMarket ? QStringLiteral("mobile") : QStringLiteral("email"),
                           dark ? QStringLiteral("dark") : QStringLiteral("light"), sourceJson);
}

QString NpsDialog::sourceJson(const QString& did, int pid, const QString& tid, const QString& uid)
{
    const QJsonObject o{{QStringLiteral("did"), did},
                        {QStringLiteral("pid"), pid},
                        {QStringLiteral("pv"), QLatin1String(CloudRequest::kVersion)},
                        {QStringLiteral("tid"), tid},
                        {QStringLiteral("uid"), uid},
                        {QStringLiteral("ut"), 1}};
    return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact));
}

QString NpsDialog::productInfoSign(const QString& signingText)
{
    return QString::fromLatin1(QCryptographicHash::hash(signingText.toUtf8(), QCryptographicHash::Sha256).toHex().toUpper());
}

void NpsDialog::requestProductInfo()
{
    const QString signText = SensitiveData::secret(SensitiveData::ProductInfoSignText);
    if (SensitiveData::s_productInfoUrl.isEmpty() || SensitiveData::s_productInfoAppId.isEmpty() || signText.isEmpty()) {
        m_productInfoDone = true;
        return;
    }
    const QUrl url = CloudRequest::address(SensitiveData::s_productInfoUrl,
                                           QStringLiteral("/v1/product/") + QString::number(JXVersion::s_pid),
                                           {{QStringLiteral("app_id"), SensitiveData::s_productInfoAppId},
                                            {QStringLiteral("sign"), productInfoSign(signText)}});
    QNetworkRequest request(url);
    request.setRawHeader("Content-Type", "application/x-www-form-urlencoded");
    request.setRawHeader("X-Requested-With", "XMLHttpRequest");
    request.setTransferTimeout(ProductInfoLimitMs);
    QNetworkReply* reply = sharedNetworkAccessManager()->get(request);
    connect(reply, &QNetworkReply::finished, this, [this, reply] { parseJson(reply); });
}

void NpsDialog::parseJson(QNetworkReply* reply)
{
    reply->deleteLater();
    m_productInfoDone = true;
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (reply->error() == QNetworkReply::NoError && status == 200)
        m_productInfo = QJsonDocument::fromJson(reply->readAll()).object().value(QStringLiteral("data")).toObject();
    // Version questions that came before the facts are answered now.
    const QStringList waiting = m_waitingVersion;
    m_waitingVersion.clear();
    for (const QString& session : waiting) {
        if (m_productInfo.isEmpty())
            break;
        const QJsonObject result = versionResult();
        replyToPage(QString::fromUtf8(QJsonDocument(QJsonObject{{QStringLiteral("action"), QStringLiteral("VT_APP_GET_VERSION")},
                                                                {QStringLiteral("msg"), QString()},
                                                                {QStringLiteral("result"), result},
                                                                {QStringLiteral("session_id"), session},
                                                                {QStringLiteral("status"), 200}})
                                          .toJson(QJsonDocument::Compact)));
    }
}

QJsonObject NpsDialog::versionResult()
{
    QJsonObject result{{QStringLiteral("platform"), npsPlatform()},
                       {QStringLiteral("version"), QLatin1String(CloudRequest::kVersion)}};
    for (const char* member : kNpsProductMembers) {
        const QString key = QLatin1String(member);
        const auto it = m_productInfo.constFind(key);
        if (it == m_productInfo.constEnd())
            continue;
        result.insert(key, it.value());
        m_productInfo.remove(key);
    }
    return result;
}

QString NpsDialog::collectLabel(const QString& label, bool addition, bool withUser)
{
    QJsonObject o = QJsonDocument::fromJson(label.toUtf8()).object();
    const double stars = o.value(QStringLiteral("StarReview")).toDouble();
    if (addition && withUser) {
        if (JXCloudManager::isSignedIn()) {
            const UserInfo& user = JXCloudManager::liveUser();
            if (!user.userId.isEmpty())
                o.insert(QStringLiteral("id"), user.userId);
            if (!user.userName.isEmpty()) {
                o.insert(QStringLiteral("username"), user.userName);
                // The phone number is never handed to the page's log.
                static const QRegularExpression mail(
                    QStringLiteral("^[a-zA-Z0-9_-]+@[a-zA-Z0-9_-]+(.[a-zA-Z0-9_-]+)+$"));
                if (mail.match(user.userName).hasMatch())
                    o.insert(QStringLiteral("email"), user.userName);
            }
        }
        o.insert(QStringLiteral("UserType"), 1);
        o.insert(QStringLiteral("lang"), surveyLanguage());
        o.insert(QStringLiteral("oslang"), JXVersion::langBrev());
        o.insert(QStringLiteral("MsgCode"), QString::number(stars, 'g', 15));
    }
    return o.isEmpty() ? QString() : QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact));
}

QUrl NpsDialog::feedbackAddress(const QString& supportBase, const QString& userName)
{
    if (supportBase.isEmpty())
        return QUrl();
    return QUrl(SensitiveData::join(supportBase, QStringLiteral("go.php?pid=%1&m=cm&custom=%2")
                                                     .arg(JXVersion::s_pid)
                                                     .arg(SupportPage::customParameter(userName))),
                QUrl::StrictMode);
}

bool NpsDialog::openAllowed(const QUrl& url) const
{
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return false;
    // Only the survey's own page may open pages.
    const QString surveyHost = QUrl(SensitiveData::s_surveyUrl).host().toLower();
    if (!m_view || surveyHost.isEmpty())
        return false;
    QUrl page = m_view->currentUrl();
    if (!page.isValid() || page.isEmpty())
        page = QUrl(m_view->address());
    const QString host = page.host().toLower();
    return host == surveyHost || host.endsWith(QLatin1Char('.') + surveyHost);
}

void NpsDialog::resizePage(int width, int height)
{
    if (!m_view)
        return;
    m_pageSize = QSize(int(width * UnitUtil::dpiScale96()), int(height * UnitUtil::dpiScale96()));
    m_view->setFixedSize(m_marginLeft + m_pageSize.width() + m_marginRight,
                         m_marginTop + m_pageSize.height() + m_marginBottom);
    setFixedSize(m_view->size());
    placeCloseButton();
}

void NpsDialog::VTClientFunction(QString data)
{
    npsWriteSurveyDate();
    QJsonParseError error;
    const QJsonObject message = QJsonDocument::fromJson(data.toUtf8(), &error).object();
    if (error.error != QJsonParseError::NoError)
        return;
    if (message.value(QStringLiteral("mode")).toString() != QLatin1String("h5_to_app"))
        return;
    const QString session = message.value(QStringLiteral("session_id")).toString();
    const QString action = message.value(QStringLiteral("action")).toString();
    const QJsonObject params = message.value(QStringLiteral("params")).toObject();

    int status = 200;
    QString msg;
    QJsonObject result;
    bool close = false;
    if (action == QLatin1String("VT_APP_GET_VERSION")) {
        if (m_productInfo.isEmpty()) {
            // Answered when the product facts come; never when they do not.
            if (!m_productInfoDone && !m_waitingVersion.contains(session))
                m_waitingVersion.append(session);
            return;
        }
        result = versionResult();
    } else if (action == QLatin1String("VT_APP_OPEN_BROWSER")) {
        const QString text = params.value(QStringLiteral("url")).toString();
        const QUrl url(text, QUrl::StrictMode);
        if (text.isEmpty()) {
            status = 403;
            msg = QStringLiteral("url is empty");
        } else if (!openAllowed(url)) {
            status = 403;
            msg = QStringLiteral("url is not allowed");
        } else if (!QDesktopServices::openUrl(url)) {
            status = 500;
            msg = QStringLiteral("open url failed");
        }
    } else if (action == QLatin1String("VT_APP_COLLECT_LOG")) {
        const QString act = params.value(QStringLiteral("act")).toString();
        const QString category = params.value(QStringLiteral("category")).toString();
        const int value = params.value(QStringLiteral("value")).toInt();
        const QString label = collectLabel(params.value(QStringLiteral("label")).toString(),
                                           params.value(QStringLiteral("addition")).toBool(), !m_mainWindow.isNull());
        DataFormat::data_event2_w(category, act, label, value);
        DataFormat::data_eventShence(category, act, label, nullptr, nullptr, 0);
        if (act == QLatin1String("FeedbackClick")) {
            const QString userName = JXCloudManager::liveUser().userName;
            const QUrl page = feedbackAddress(SensitiveData::s_supportRedirectUrl, userName);
            if (page.isValid())
                QDesktopServices::openUrl(page);
        }
    } else if (action == QLatin1String("VT_APP_RESIZE_WINDOW")) {
        const int w = params.value(QStringLiteral("width")).toInt();
        const int h = params.value(QStringLiteral("height")).toInt();
        if (w < 1 || h < 1)
            status = 403;
        else
            resizePage(w, h);
    } else if (action == QLatin1String("VT_APP_CLOSE_WINDOW")) {
        close = true;
    } else if (action != QLatin1String("VT_APP_SUBMIT") && action != QLatin1String("VT_APP_GOTO_SUPPORT")) {
        status = 404;
    }

    const QJsonObject reply{{QStringLiteral("action"), action},
                            {QStringLiteral("msg"), msg},
                            {QStringLiteral("result"), result},
                            {QStringLiteral("session_id"), session},
                            {QStringLiteral("status"), status}};
    replyToPage(QString::fromUtf8(QJsonDocument(reply).toJson(QJsonDocument::Compact)));
    if (close)
        reject();
}

void NpsDialog::replyToPage(const QString& text)
{
    if (text.isEmpty())
        return;
    emit pageReply(text);
    if (m_view)
        m_view->runJavaScript(QStringLiteral("VTAppInvoke('%1')").arg(CefGeneralView::jsSingleQuoted(text)));
}

void NpsDialog::shouldCloseDialog()
{
    if (!m_view || !m_view->loadFinished() || m_view->loadFailed())
        reject();
}

void NpsDialog::pageLoadFinished(bool isFinished)
{
    if (!isFinished)
        close();
}

void NpsDialog::reject()
{
    WebFloatDialog::reject();
    deleteLater();
}

void NpsDialog::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        reject();
        return;
    }
    QDialog::keyPressEvent(event);
}

void NpsDialog::keyReleaseEvent(QKeyEvent* event)
{
    // Closed on the press already.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    WebFloatDialog::keyReleaseEvent(event);
}

void NpsDialog::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        m_leftPressed = true;
        m_pressPos = event->pos();
    }
    FlatDialog::mousePressEvent(event);
}

void NpsDialog::mouseReleaseEvent(QMouseEvent* event)
{
    m_leftPressed = false;
    WebFloatDialog::mouseReleaseEvent(event);
}

void NpsDialog::mouseMoveEvent(QMouseEvent* event) { Q_UNUSED(event) }

void NpsDialog::paintEvent(QPaintEvent* event) { Q_UNUSED(event) }

void NpsDialog::showEvent(QShowEvent* event)
{
    m_leftPressed = false;
    WebFloatDialog::showEvent(event);
}
