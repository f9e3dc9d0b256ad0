// The sign-in dialog itself: pages, modes, account sign-in, verification
// codes and their count-down, code sign-in, the reply parser.
#include "LoginDialog.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QTime>
#include <QTimer>
#include <QToolTip>
#include <QVBoxLayout>

#include "AccountService.h"
#include "AppFrame.h"
#include "CefGeneralView.h"
#include "CustomCheckBox.h"
#include "CustomMsgBox.h"
#include "DataFormat.h"
#include "JXCloudManager.h"
#include "JXConfig.h"
#include "JXVersion.h"
#include "LegacyRequest.h"
#include "RegistDialog.h"
#include "SensitiveData.h"
#include "UnitUtil.h"
#include "UserInfo.h"

namespace legacylogin {

// A mode tab: its caption over an underline bar in a colour of its own.
class TabLabel : public QWidget
{
public:
    // The caption and the bar are children of the tab, so they are deleted with it.
    TabLabel(const QString& text, QWidget* parent) : QWidget(parent), m_label(new QLabel(text, this))
    {
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(4);
        m_label->setAlignment(Qt::AlignCenter);
        m_label->setTextFormat(Qt::PlainText);
        layout->addWidget(m_label);
        m_bar = new Bar(this);
        layout->addWidget(m_bar);
        setCursor(Qt::PointingHandCursor);
    }
    // Restyles both parts together: black caption over a black bar when active, grey caption over
    // a near-white bar otherwise. The bar's colour is a plain field, so update() is needed to get
    // it repainted. The pixel size is held at 1 or more because QFont rejects zero.
    void setActive(bool active)
    {
        QFont font = JXVersion::menuFont();
        font.setPixelSize(qMax(1, int(13 * UnitUtil::dpiScale())));
        font.setBold(true);
        m_label->setFont(font);
        m_label->setStyleSheet(active ? QStringLiteral("color: #000000;") : QStringLiteral("color: #7f7f7f;"));
        m_bar->colour = active ? QColor(0, 0, 0) : QColor(245, 245, 245);
        m_bar->update();
    }
    QColor barColour() const { return m_bar->colour; }
    QLabel* label() const { return m_label; }
    // A plain callback instead of a signal, so the class needs no Q_OBJECT. While it is unset,
    // clicks do nothing.
    std::function<void()> clicked;

protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton && clicked)
            clicked();
    }

private:
    // Paints its whole area in the current colour; the height is fixed at 2 pixels, so only the
    // width follows the layout.
    struct Bar : QWidget
    {
        explicit Bar(QWidget* parent) : QWidget(parent) { setFixedHeight(2); }
        void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), colour); }
        QColor colour = QColor(245, 245, 245);
    };
    QLabel* m_label;
    Bar* m_bar;
};

// A label that acts on a left click (the code request, page links).
class ClickLabel : public QLabel
{
public:
    ClickLabel(const QString& text, QWidget* parent) : QLabel(parent)
    {
        setTextFormat(Qt::PlainText);
        setText(text);
        setCursor(Qt::PointingHandCursor);
    }
    std::function<void()> clicked;

protected:
    // Acts on the press, not the release, and does not pass the event on to QLabel.
    void mousePressEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton && clicked)
            clicked();
    }
};

} // namespace legacylogin

namespace {

using legacylogin::ClickLabel;

// The macro only marks the text for translation; tr(kGetCode) looks it up at run time. The sign-in
// page and the end of the count-down share it, so the label returns to exactly its first caption.
const char* const kGetCode = QT_TRANSLATE_NOOP("LoginDialog", "Get a verification code");

// Word wrap lets a long message, such as the lock-out notice, run over several lines. The two
// spaces are the blank text that the handlers also write back to clear an error.
QLabel* legacyErrorLabel(QWidget* parent)
{
    auto* label = new QLabel(QStringLiteral("  "), parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setStyleSheet(QStringLiteral("color: rgb(230, 0, 0);"));
    return label;
}

// The eye icon, open (shown) or struck through (hidden).
QIcon legacyEyeIcon(bool shown)
{
    // Drawn in a fixed 20 by 20 grid. The brush is set only after the outer ellipse, which leaves
    // the eye's outline hollow and fills just the pupil.
    QPixmap pixmap(20, 20);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(120, 120, 120), 1.5));
    p.drawEllipse(QRectF(2, 6, 16, 8));
    p.setBrush(QColor(120, 120, 120));
    p.drawEllipse(QRectF(7.5, 7.5, 5, 5));
    if (!shown)
        p.drawLine(QPointF(3, 17), QPointF(17, 3));
    return QIcon(pixmap);
}


const QRegularExpression& legacyPhonePattern()
{
    // Compiled on the first call and shared by later ones. The anchors make the whole text count,
    // so a number written with "+86" in front does not match.
    static const QRegularExpression re(QStringLiteral("^(1[3|4|5|6|7|8|9][0-9]{9})$"));
    return re;
}

const QRegularExpression& legacyMailPattern()
{
    static const QRegularExpression re(QStringLiteral("^\\w+([-+.]\\w+)*@\\w+([-.]\\w+)*\\.\\w+([-.]\\w+)*$"));
    return re;
}

} // namespace

LoginDialog::LoginDialog(AppFrame* frame, bool international, QWidget* parent, LoginType type)
    : QDialog(parent), m_frame(frame), m_international(international)
{
    setWindowTitle(tr("Sign In"));
    setFont(JXVersion::menuFont());
    const double s = UnitUtil::dpiScale96();
    setFixedSize(int(380 * s), int(470 * s));

    m_timer = new QTimer(this);
    // Single-shot, with the 30 seconds given at each start, so one wait can time out only once.
    m_timer->setSingleShot(true);
    connect(m_timer, &QTimer::timeout, this, &LoginDialog::requestReplyTimedOut);
    m_countTimer = new QTimer(this);
    // Single-shot as well: changeVerifyCodeLable() starts it again for each further second, and
    // the count ends simply by not restarting it.
    m_countTimer->setSingleShot(true);
    m_countTimer->setInterval(1000);
    connect(m_countTimer, &QTimer::timeout, this, &LoginDialog::changeVerifyCodeLable);

    // The empty pages are added before their contents are built. Their indexes 0 to 3 have to
    // agree with the Page values, because showPage() casts a Page straight to an index.
    m_stack = new QStackedWidget(this);
    for (int i = 0; i < 4; ++i)
        m_stack->addWidget(new QWidget(m_stack));
    buildSignInPage(m_stack->widget(SignInPage));
    buildSignUpPage(m_stack->widget(SignUpPage));
    buildFindBackPage(m_stack->widget(FindBackPage));
    buildMailSentPage(m_stack->widget(MailSentPage));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(int(30 * s), int(20 * s), int(30 * s), int(20 * s));
    layout->addWidget(m_stack);

    // Has to follow the page building, which creates the tabs. It colours them directly because
    // normalLoginCilck() returns at once while m_quick is false.
    setTabActive(false);
    if (type == QuickLogin)
        quickLoginClick();
}

LoginDialog::~LoginDialog()
{
    // startRequest() makes the replies children of this dialog. Dropping them here, while the
    // members still exist, keeps a late finished signal from reaching a half-destroyed dialog.
    LegacyRequest::dropReplies(this);
}

// Both sign-in modes share one pair of fields: the first holds the account or the phone number,
// the second the password or the code. Switching modes only renames, shows and hides widgets, and
// the button calls accountLogin() in either mode, which forwards to verifyCodeLogin() when m_quick
// is set.
void LoginDialog::buildSignInPage(QWidget* page)
{
    auto* v = new QVBoxLayout(page);
    v->setContentsMargins(0, 0, 0, 0);
    auto* tabs = new QHBoxLayout;
    m_accountTab = new legacylogin::TabLabel(tr("Account sign in"), page);
    // Created for the international service too, where it stays hidden, because setTabActive()
    // styles both tabs without a null check.
    m_quickTab = new legacylogin::TabLabel(tr("Phone quick sign in"), page);
    m_accountTab->clicked = [this] { normalLoginCilck(); };
    m_quickTab->clicked = [this] { quickLoginClick(); };
    tabs->addWidget(m_accountTab);
    // The home-market service alone sends text-message codes.
    if (!m_international)
        tabs->addWidget(m_quickTab);
    else
        m_quickTab->hide();
    v->addLayout(tabs);
    v->addSpacing(16);

    auto* accountRow = new QHBoxLayout;
    m_account = LegacyRequest::field(tr("Account"), page);
    accountRow->addWidget(m_account);
    auto* recent = new QPushButton(QStringLiteral("\u25BE"), page);
    recent->setToolTip(tr("Recent accounts"));
    recent->setFixedWidth(int(26 * UnitUtil::dpiScale96()));
    connect(recent, &QPushButton::clicked, this, &LoginDialog::menuPopup);
    accountRow->addWidget(recent);
    v->addLayout(accountRow);
    m_accountError = legacyErrorLabel(page);
    v->addWidget(m_accountError);

    auto* passwordRow = new QHBoxLayout;
    m_password = LegacyRequest::field(tr("Password"), page, true);
    passwordRow->addWidget(m_password);
    m_eye = new QPushButton(page);
    m_eye->setFlat(true);
    // The struck-through icon matches the field above, which starts with its text hidden.
    m_eye->setIcon(legacyEyeIcon(false));
    connect(m_eye, &QPushButton::clicked, this, &LoginDialog::clickEye);
    passwordRow->addWidget(m_eye);
    // Shares the row with the eye button; the mode switch shows one of the two and hides the
    // other.
    m_countDown = new ClickLabel(tr(kGetCode), page);
    m_countDown->clicked = [this] { getVerifyCode(); };
    m_countDown->setStyleSheet(QStringLiteral("color: #14af78;"));
    m_countDown->hide();
    passwordRow->addWidget(m_countDown);
    v->addLayout(passwordRow);
    m_passwordError = legacyErrorLabel(page);
    v->addWidget(m_passwordError);

    // Wraps the links that belong to password sign-in, so one hide() or show() on it covers the
    // row.
    m_accountMode = new QWidget(page);
    auto* links = new QHBoxLayout(m_accountMode);
    links->setContentsMargins(0, 0, 0, 0);
    auto* forgot = new ClickLabel(tr("Forgot password?"), m_accountMode);
    forgot->setStyleSheet(QStringLiteral("color: #4085e5;"));
    forgot->clicked = [this] { showPage(FindBackPage); };
    links->addWidget(forgot);
    links->addStretch();
    v->addWidget(m_accountMode);

    m_signIn = new QPushButton(tr("Sign In"), page);
    m_signIn->setMinimumHeight(int(34 * UnitUtil::dpiScale96()));
    m_signIn->setDefault(true);
    connect(m_signIn, &QPushButton::clicked, this, &LoginDialog::accountLogin);
    v->addWidget(m_signIn);
    auto* signUp = new ClickLabel(tr("No account yet? Sign up"), page);
    signUp->setStyleSheet(QStringLiteral("color: #4085e5;"));
    signUp->clicked = [this] { showPage(SignUpPage); };
    v->addWidget(signUp, 0, Qt::AlignHCenter);
    v->addStretch();

    // Keeps m_signInKind in step with the field, including changes made by setText() and clear().
    // accountLogin() and getVerifyCode() rely on that stored kind.
    connect(m_account, &QLineEdit::textChanged, this, &LoginDialog::loginJudgeAccountType);
    connect(m_account, &QLineEdit::returnPressed, this, &LoginDialog::accountLogin);
    connect(m_password, &QLineEdit::returnPressed, this, &LoginDialog::accountLogin);
    m_recentMenu = new QMenu(this);
}

QLabel* LoginDialog::countDownLabel() const
{
    // ClickLabel is defined in this file, so its conversion to QLabel has to be compiled here and
    // not in the header.
    return m_countDown;
}

void LoginDialog::showPage(Page page)
{
    m_stack->setCurrentIndex(int(page));
}

LoginDialog::Page LoginDialog::currentPage() const
{
    return Page(m_stack->currentIndex());
}

// Sorts an account text into Empty, Phone, Email or Invalid. A phone number counts only for the
// home-market service; with international set the same digits give Invalid. A mail address may
// have up to 179 characters, so one of 180 is Invalid even if its form is right.
LoginDialog::AccountKind LoginDialog::classifyAccount(const QString& text, bool international)
{
    if (text.isEmpty())
        return Empty;
    const bool phone = legacyPhonePattern().match(text).hasMatch();
    if (phone && !international)
        return Phone;
    // A phone number that gets this far belongs to the international case, where it is refused.
    if (phone || !legacyMailPattern().match(text).hasMatch() || text.size() >= 180)
        return Invalid;
    return Email;
}

LoginDialog::AccountKind LoginDialog::classifyAccount(const QString& text) const
{
    return classifyAccount(text, m_international);
}

void LoginDialog::loginJudgeAccountType(const QString& text)
{
    // The kind is stored before the message is chosen. Empty shows no complaint, so clearing the
    // field also clears the error.
    m_signInKind = classifyAccount(text);
    LegacyRequest::setPlainText(m_accountError,
                                m_signInKind == Invalid ? tr("Please enter valid account.") : QStringLiteral("  "));
}

void LoginDialog::setTabActive(bool quick)
{
    m_accountTab->setActive(!quick);
    m_quickTab->setActive(quick);
}

void LoginDialog::quickLoginClick()
{
    // Without this return, a second click on the active tab would wipe what the user has typed.
    if (m_quick)
        return;
    m_quick = true;
    setTabActive(true);
    m_account->setPlaceholderText(tr("Please enter your phone number"));
    m_password->setPlaceholderText(tr("Verification code"));
    m_eye->hide();
    m_countDown->show();
    m_accountMode->hide();
    // Clearing a filled account field fires textChanged, which sets m_signInKind back to Empty and
    // blanks the account error.
    m_account->clear();
    m_password->clear();
    // The same field now takes the code, which is shown as it is typed whatever the eye was set
    // to.
    m_password->setEchoMode(QLineEdit::Normal);
}

void LoginDialog::normalLoginCilck()
{
    if (!m_quick)
        return;
    m_quick = false;
    setTabActive(false);
    m_account->setPlaceholderText(tr("Account"));
    m_password->setPlaceholderText(tr("Password"));
    m_eye->show();
    m_countDown->hide();
    m_accountMode->show();
    m_account->clear();
    m_password->clear();
    // Restores the echo mode from m_eyeShown, so the user's choice to show or hide the password
    // outlives a visit to the quick tab.
    setEye(m_eye, m_password, m_eyeShown);
}

// Sets the icon and the echo mode together so that they cannot disagree. If either pointer is
// null, nothing changes.
void LoginDialog::setEye(QPushButton* eye, QLineEdit* field, bool shown)
{
    if (!eye || !field)
        return;
    eye->setIcon(legacyEyeIcon(shown));
    field->setEchoMode(shown ? QLineEdit::Normal : QLineEdit::Password);
}

void LoginDialog::clickEye()
{
    m_eyeShown = !m_eyeShown;
    setEye(m_eye, m_password, m_eyeShown);
}

// The sign-up page's password has its own flag, so showing it leaves the sign-in password as it
// was.
void LoginDialog::clickEye1()
{
    m_eye1Shown = !m_eye1Shown;
    setEye(m_eye1, m_upPassword, m_eye1Shown);
}

QString LoginDialog::serviceBase() const
{
    // The phone requests do not go through this choice; they name the home-market address
    // directly.
    return m_international ? SensitiveData::s_com_userapi : SensitiveData::s_cn_userapi;
}

QString LoginDialog::lang() const
{
    // Upper case is used for the mail code request, for example "en" becomes "EN";
    // verifyCodeLogin() sends the abbreviation unchanged.
    return JXVersion::langBrev().toUpper();
}

// Puts the dialog into its waiting state and ties the reply to a handler. The handler gets no
// argument and finds its reply through sender(), so it has to be run by the signal and not called
// directly. A null reply undoes the wait at once and puts an error on the page being shown.
void LoginDialog::startRequest(QNetworkReply* reply, void (LoginDialog::*finished)())
{
    m_timer->start(30000);
    m_busy = true;
    setCursor(Qt::BusyCursor);
    if (reply) {
        // A request still out when the dialog goes is aborted with it.
        reply->setParent(this);
        connect(reply, &QNetworkReply::finished, this, finished);
        return;
    }
    // No service address is set up: nothing went out, so nothing will answer.
    endRequest();
    m_busy = false;
    LegacyRequest::setPlainText(activeAccountError(), tr("The network request error."));
}

void LoginDialog::endRequest()
{
    // Stops the timer and resets the cursor but leaves m_busy alone; whoever ends a request has to
    // clear that flag separately, or further requests are refused.
    LegacyRequest::endWait(this, m_timer);
}

void LoginDialog::showToolTip(const QString& text)
{
    m_lastToolTip = text;
    const double s = UnitUtil::dpiScale96();
    // pos() is in screen coordinates for a top-level window. At scale 1 the tip appears 97 pixels
    // right of and 30 below the dialog's corner; at scale 2 the offsets are 277 and 60.
    const QPoint at = pos() + QPoint(int(180 * s - 83), int(30 * s));
    // The tip goes after 3,000 ms, or sooner when the mouse leaves the given rectangle, which is
    // in the dialog's own coordinates.
    QToolTip::showText(at, text, this, QRect(0, 0, 240, 30), 3000);
}

// This method, activeAccountError() and activeKind() choose by the same page, so that the text,
// its error label and its kind belong together. A page added to one switch has to be added to the
// others.
QLineEdit* LoginDialog::activeAccountEdit() const
{
    switch (currentPage()) {
    case SignUpPage: return m_upAccount;
    case FindBackPage: return m_findAccount;
    default: return m_account;
    }
}

QLabel* LoginDialog::activeAccountError() const
{
    switch (currentPage()) {
    case SignUpPage: return m_upAccountError;
    case FindBackPage: return m_findAccountError;
    default: return m_accountError;
    }
}

LoginDialog::AccountKind LoginDialog::activeKind() const
{
    switch (currentPage()) {
    case SignUpPage: return m_signUpKind;
    case FindBackPage: return m_findKind;
    default: return m_signInKind;
    }
}

// Entry point of the sign-in button and the Return key for both modes. It validates, remembers the
// account, sends the login form and leaves the result to loginReplyFinished().
void LoginDialog::accountLogin()
{
    // An Invalid account already shows its message, put there by loginJudgeAccountType() while
    // typing.
    if (m_busy || m_signInKind == Invalid)
        return;
    if (m_quick) {
        verifyCodeLogin();
        return;
    }
    m_lastAccount = m_account->text();
    m_lastPassword = m_password->text();
    if (m_lastAccount.isEmpty() || m_lastPassword.isEmpty() || m_lastAccount.size() > 180
        || m_lastPassword.size() > 180) {
        // Two separate tests, so both messages appear when both fields are empty.
        if (m_lastAccount.isEmpty())
            LegacyRequest::setPlainText(m_accountError, tr("Account can not be empty."));
        if (m_lastPassword.isEmpty())
            LegacyRequest::setPlainText(m_passwordError, tr("Password can not be empty."));
        setCursor(Qt::ArrowCursor);
        return;
    }
    const bool phone = legacyPhonePattern().match(m_lastAccount).hasMatch();
    const bool email = !phone && legacyMailPattern().match(m_lastAccount).hasMatch() && m_lastAccount.size() < 180;
    // Done before the request goes out, so an account is listed even if the sign-in then fails.
    rememberAccount(m_lastAccount);
    if (!phone && !email)
        return;
    // The field's name tells the service which kind of account follows: "mobile" for a phone
    // number, "email" for an address.
    CloudRequest::Pairs form{{phone ? QStringLiteral("mobile") : QStringLiteral("email"), m_lastAccount},
                             {QStringLiteral("pw"), LegacyRequest::md5Hex(m_lastPassword)}};
    if (m_international)
        form.append({QStringLiteral("pw_ismd5"), QStringLiteral("1")});
    QNetworkReply* reply = LegacyRequest::send(LegacyRequest::Method::Post,
                                               LegacyRequest::address(serviceBase(), QStringLiteral("api/user/login")),
                                               form, QString(), true);
    // Cleared before the request starts, because loginReplyFinished() discards the answer while
    // this flag is set.
    m_lostPassword = false;
    startRequest(reply, &LoginDialog::loginReplyFinished);
}

// Turns the login answer into either an accepted dialog or one message under the account field.
// The cases are split by HTTP status first, then by network error and JSON content. An empty
// message clears the label, while keep leaves its present text in place.
void LoginDialog::loginReplyFinished()
{
    auto* reply = qobject_cast<QNetworkReply*>(sender());
    if (m_lostPassword) {
        // The discarded reply is not passed to read(), which would otherwise schedule its
        // deletion, so that is done here.
        if (reply)
            reply->deleteLater();
        return;
    }
    m_busy = false;
    endRequest();
    const LegacyRequest::Answer a = LegacyRequest::read(reply);
    const QString user = a.object.value(QStringLiteral("user")).toString();
    QString message;
    bool keep = false;
    if (a.status == 200 && a.networkError) {
        // Both mean a broken 200 answer: without a body the network is blamed, with one the "user"
        // text decides the message.
        if (a.unreachable())
            message = tr("The network request error.");
        else if (!a.json || user == QLatin1String("Email or password error."))
            message = tr("Incorrect account or password.");
        else
            message = user;
    } else if (a.status == 200 && a.json) {
        if (a.state == QLatin1String("success")) {
            if (acceptAfter(a.object))
                return;
            message = QObject::tr("Unknown error.");
        } else {
            // Each row pairs a fragment of the service's msg with the text to show. The search
            // uses contains() and stops at the first hit, so "password error, 2 left" gives
            // "Incorrect password.", and row order decides when a msg holds two fragments.
            static const char* const rows[][2] = {
                {"unknown error", QT_TRANSLATE_NOOP("LoginDialog", "Unknown error")},
                {"params error", QT_TRANSLATE_NOOP("LoginDialog", "Unknown error")},
                {"server error", QT_TRANSLATE_NOOP("LoginDialog", "Server error")},
                {"password error", QT_TRANSLATE_NOOP("LoginDialog", "Incorrect password.")},
                {"account try over limit",
                 QT_TRANSLATE_NOOP("LoginDialog", "You have entered the wrong passcode five times. You are "
                                                  "temporarily locked out from trying to sign in, please try 1 "
                                                  "hour later.")},
                {"not exists", QT_TRANSLATE_NOOP("LoginDialog", "Account does not exist.")},
                {"hx_pw not equal vt_pw",
                 QT_TRANSLATE_NOOP("LoginDialog",
                                   "Password incorrect. Please log in with the password of Vantory ID.")},
            };
            // Assumes no row will match; a msg that is not in the table then leaves the label as
            // it was.
            keep = true;
            for (const auto& row : rows) {
                if (a.msg.contains(QLatin1String(row[0]))) {
                    message = tr(row[1]);
                    keep = false;
                    break;
                }
            }
        }
    } else if (a.status == 200) {
        message = QObject::tr("Unknown error.");
    } else if (a.status == 404) {
        message = user == QLatin1String("Email or password error.") ? tr("Incorrect account or password.")
                                                                    : tr("Account does not exist.");
    } else {
        message = tr("Incorrect account or password.");
    }
    if (!keep)
        LegacyRequest::setPlainText(m_accountError, message);
}

bool LoginDialog::acceptAfter(const QJsonObject& object)
{
    // Only a reply that really signed someone in ends the dialog.
    const QJsonValue data = object.value(QStringLiteral("data"));
    // Parsing signs the user in, so accept() may only follow its success. On false the dialog
    // stays open and the caller writes the message.
    if (!data.isObject() || !parseLoginReply(data.toObject()))
        return false;
    accept();
    return true;
}

// Signs the user in from the reply's "data" object: it fills a UserInfo, corrects the fields this
// reply writes differently, stores the access token and informs the cloud manager and the account
// service. False means that none of this has happened.
bool LoginDialog::parseLoginReply(const QJsonObject& data)
{
    if (!JXCloudManager::of(m_frame))
        return false;
    JXCloudManager* cloud = JXCloudManager::of(m_frame);
    UserInfo info;
    CefGeneralView::SignInExtras extras;
    // The shared parser takes JSON text, so the object is serialised again before it is handed
    // over.
    if (!CefGeneralView::parseSignInReply(QJsonDocument(data).toJson(QJsonDocument::Compact), info, &extras))
        return false;
    // This reply's ids are JSON numbers and its mobile number a text.
    const QJsonValue id = data.value(QStringLiteral("user_id"));
    // Going through qint64 keeps large ids in plain digits: 1234567 gives "1234567", where
    // formatting the double directly would give "1.23457e+06". An id that is missing or is a text
    // gives "0".
    info.userId = QString::number(id.isDouble() ? qint64(id.toDouble()) : 0);
    const QJsonValue mobile = data.value(QStringLiteral("mobile"));
    // Text that is not a whole number converts to 0, the same value as for a missing number.
    info.mobile = mobile.isString() ? mobile.toString().toLongLong() : 0;
    config().googleAccessToken = data.value(QStringLiteral("googleAccessToken")).toString();
    cloud->signIn(info);
    AccountService::accountSignedIn(m_frame);
    const QString kind = CefGeneralView::loginKindOf(info.userName);
    const char* event = nullptr;
    const char* method = nullptr;
    // The order of the conditions matters: event is read only after signInSuccessEvent() has
    // returned true. Mail sign-ins are left out of this event.
    if (kind != QLatin1String("email") && CefGeneralView::signInSuccessEvent(kind, &event, &method))
        DataFormat::data_event2("Signin", event);
    return true;
}

// Moves the account to the front of a list of at most five without duplicates. With a, b, c, d, e
// stored, adding c gives c, a, b, d, e; adding f makes six entries for a moment, then e is
// dropped.
void LoginDialog::rememberAccount(const QString& account)
{
    const int at = m_recent.indexOf(account);
    if (at >= 0)
        m_recent.removeAt(at);
    m_recent.prepend(account);
    if (m_recent.size() >= 6)
        m_recent.removeLast();
    // The menu is a copy of the list and has to be rebuilt after each change.
    refillRecentMenu();
}

void LoginDialog::refillRecentMenu()
{
    m_recentMenu->clear();
    for (const QString& account : m_recent) {
        QAction* a = m_recentMenu->addAction(account);
        // The account is captured by value, since the loop's reference is long gone when the entry
        // is clicked. Setting the text also runs loginJudgeAccountType(), so the stored kind
        // follows the choice.
        connect(a, &QAction::triggered, this, [this, account] {
            m_account->setText(account);
            m_password->setFocus();
        });
    }
}

void LoginDialog::menuPopup()
{
    if (m_recent.isEmpty())
        return;
    QWidget* page = m_stack->widget(SignInPage);
    // The field's geometry is relative to the page, so the page has to do the mapping. The menu
    // opens 35 pixels below the field's top edge.
    const QPoint at = page->mapToGlobal(m_account->geometry().topLeft()) + QPoint(0, 35);
    // popup() returns at once, unlike exec(), so the focus moves to the field while the menu is
    // still open.
    m_recentMenu->popup(at);
    m_account->setFocus();
}

// Joins three parts: the first 13 digits of the digest, the 32 digits of a second hash and the
// milliseconds. The second hash covers digest characters 8 to 23 followed by the secret. With
// millisecond 7 the token has 46 characters, with 999 it has 48. An empty secret gives an empty
// token, which the caller has to check for.
QString LoginDialog::requestToken(const QString& phone, int millisecond)
{
    const QString secret = SensitiveData::s_smsCodeSecret;
    if (secret.isEmpty())
        return QString();
    const QString digest = LegacyRequest::md5Hex(phone + secret);
    // Values outside the range are clamped, so 1500 becomes 999 and the last part stays within
    // three digits.
    return digest.left(13) + LegacyRequest::md5Hex(digest.mid(8, 16) + secret)
           + QString::number(qBound(0, millisecond, 999));
}

// Serves the code buttons of all pages that ask for one, working on the fields of the page being
// shown. A phone number is sent a text message, a mail address a mail, each with its own reply
// handler.
void LoginDialog::getVerifyCode()
{
    // A counter other than 0 means that the count-down is running. At 15 the tip starts with "45S"
    // and no request goes out.
    if (m_counter != 0) {
        showToolTip(
            QStringLiteral("%1%2").arg(QString::number(60 - m_counter) + QStringLiteral("S"), tr("and try it later")));
        return;
    }
    if (m_busy)
        return;
    QLineEdit* field = activeAccountEdit();
    QLabel* error = activeAccountError();
    const QString account = field->text();
    if (account.isEmpty()) {
        LegacyRequest::setPlainText(error, tr("Email address can't be blank."));
        field->setFocus();
        return;
    }
    LegacyRequest::setPlainText(error, currentPage() == FindBackPage ? QStringLiteral("   ") : QStringLiteral("  "));
    const AccountKind kind = activeKind();
    if (kind == Phone) {
        const QString token = requestToken(account, QTime::currentTime().msec());
        // Returns before startRequest(), so there is no busy state to undo.
        if (token.isEmpty()) {
            LegacyRequest::setPlainText(error, tr("Text-message codes are not set up (endpoints.xml)."));
            return;
        }
        // The number and token travel in the query, and the form body stays empty.
        QNetworkReply* reply = LegacyRequest::send(
            LegacyRequest::Method::Post,
            LegacyRequest::address(SensitiveData::s_cn_userapi, QStringLiteral("api/mobile/app/"),
                                   {{QStringLiteral("mobile"), account}, {QStringLiteral("t"), token}}));
        startRequest(reply, &LoginDialog::getVerifyCodeFinished);
    } else if (kind == Email) {
        // The address checked as this page's account is the one asked for.
        CloudRequest::Pairs query{{QStringLiteral("lang"), lang()}};
        if (m_international)
            query.append({QStringLiteral("type"), QStringLiteral("REGISTER")});
        QNetworkReply* reply = LegacyRequest::send(
            LegacyRequest::Method::Get,
            LegacyRequest::address(serviceBase(),
                                   QStringLiteral("api/user/emailcode/") + LegacyRequest::segment(account), query));
        startRequest(reply, &LoginDialog::getEmailVerifyCodeFinished);
    } else {
        // Nothing is sent; the time-out ends the wait.
        m_timer->start(30000);
        m_busy = true;
        setCursor(Qt::BusyCursor);
    }
}

void LoginDialog::getVerifyCodeFinished()
{
    // Cleared first so that a new request is possible again whatever the answer says.
    m_busy = false;
    m_lostPassword = false;
    showCodeAnswer(LegacyRequest::read(qobject_cast<QNetworkReply*>(sender())), false);
}

void LoginDialog::getEmailVerifyCodeFinished()
{
    m_busy = false;
    showCodeAnswer(LegacyRequest::read(qobject_cast<QNetworkReply*>(sender())), true);
}

// Common end of both code requests; email chooses the wording. A successful answer starts the
// count-down. An answer that arrives without a network error but is not JSON changes no text.
void LoginDialog::showCodeAnswer(const LegacyRequest::Answer& a, bool email)
{
    endRequest();
    // Looked up when the answer arrives, so the message lands on the page shown now, even if the
    // user has changed pages since sending.
    QLabel* error = activeAccountError();
    if (a.networkError) {
        if (a.unreachable())
            LegacyRequest::setPlainText(error, tr("The network request error."));
        else if (a.json)
            LegacyRequest::setPlainText(error, email ? a.msg : tr("Failed to sent the verification code"));
        else
            LegacyRequest::setPlainText(error, QString());
    } else if (a.json && a.state == QLatin1String("success")) {
        if (email) {
            LegacyRequest::setPlainText(m_upAccountError, QStringLiteral("  "));
            showToolTip(tr("A verificaiton code has been sent to your email."));
        } else {
            showToolTip(tr("Verification code sent successfully"));
        }
        // The count starts from 0, and the first change of the label comes one timer interval,
        // 1,000 ms, later.
        m_counter = 0;
        m_countTimer->start();
        LegacyRequest::setPlainText(error, QStringLiteral("  "));
    } else if (a.json) {
        LegacyRequest::setPlainText(error, QObject::tr("Unknown error."));
    }
}

// One step of the count-down. With the counter at 0 the label turns grey and reads "60S"; at 59 it
// reads "1S"; at 60 the caption and the green colour come back, the counter returns to 0 and the
// timer is not restarted, which lets getVerifyCode() send again.
void LoginDialog::changeVerifyCodeLable()
{
    QFont font = JXVersion::menuFont();
    font.setPixelSize(qMax(1, int(13 * UnitUtil::dpiScale96())));
    // Filled only on the first and last step; in between it stays empty and the label keeps its
    // style.
    QString style;
    QString text;
    if (m_counter == 0)
        style = QStringLiteral("color: #d7d7d7;");
    if (m_counter < 60) {
        // The timer is single-shot, so without this call the count would stop after one step.
        m_countTimer->start();
        text = QString::number(60 - m_counter) + QStringLiteral("S");
        ++m_counter;
    } else {
        style = QStringLiteral("color: #14af78;");
        text = tr(kGetCode);
        m_counter = 0;
    }
    m_countDown->setFont(font);
    if (!style.isEmpty())
        m_countDown->setStyleSheet(style);
    LegacyRequest::setPlainText(m_countDown, text);
    // The sign-up and recovery pages' code buttons count with it.
    for (QPushButton* button : {m_upGetCode, m_findGetCode}) {
        button->setFont(font);
        button->setText(text);
    }
}

// Quick sign-in, reached through accountLogin(), which has already turned away an Invalid account.
// It checks the number and the code's length, then posts both as a form.
void LoginDialog::verifyCodeLogin()
{
    if (m_busy)
        return;
    const QString phone = m_account->text();
    const QString code = m_password->text();
    if (phone.isEmpty()) {
        LegacyRequest::setPlainText(m_accountError, tr("Email address can't be blank."));
        m_accountError->show();
        m_account->setFocus();
        return;
    }
    // Only the length is tested, so "12345" is refused here while six characters of any kind are
    // left for the service to judge.
    if (code.size() != 6) {
        LegacyRequest::setPlainText(m_passwordError, tr("Please enter valid verification code."));
        m_passwordError->show();
        m_password->setFocus();
        return;
    }
    rememberAccount(phone);
    QNetworkReply* reply = LegacyRequest::send(
        LegacyRequest::Method::Post,
        LegacyRequest::address(SensitiveData::s_cn_userapi, QStringLiteral("api/user/mobile/login/")),
        {{QStringLiteral("mobile"), phone},
         {QStringLiteral("code"), code},
         {QStringLiteral("lang"), JXVersion::langBrev()}});
    startRequest(reply, &LoginDialog::verifyCodeLoginFinished);
}

// Handles the answer to a code sign-in: success has to pass acceptAfter() before the dialog
// closes, and an answer with the state "error" shows the service's own msg.
void LoginDialog::verifyCodeLoginFinished()
{
    m_busy = false;
    m_lostPassword = false;
    endRequest();
    const LegacyRequest::Answer a = LegacyRequest::read(qobject_cast<QNetworkReply*>(sender()));
    if (a.networkError) {
        LegacyRequest::setPlainText(m_accountError, tr("The network request error."));
    } else if (a.json && a.state == QLatin1String("success")) {
        if (!acceptAfter(a.object))
            LegacyRequest::setPlainText(m_accountError, QObject::tr("Unknown error."));
    } else if (a.json && a.state == QLatin1String("error")) {
        // An empty msg leaves the label as it was.
        if (!a.msg.isEmpty())
            LegacyRequest::setPlainText(m_accountError, a.msg);
    } else {
        LegacyRequest::setPlainText(m_accountError, QObject::tr("Unknown error."));
    }
}

void LoginDialog::requestReplyTimedOut()
{
    // The timer is single-shot and has already stopped, so only the flag and the cursor need
    // resetting. Both come before the box, so the dialog is out of its waiting state when the
    // message appears.
    m_busy = false;
    setCursor(Qt::ArrowCursor);
    CustomMsgBox::showInformation(this, tr("Sign In"), tr("Sign in timed out."));
}

void LoginDialog::deleteReply()
{
    // Ends only the wait; m_busy and the replies are not touched.
    endRequest();
}

void LoginDialog::registerAccount()
{
    if (m_busy)
        return;
    RegistDialog dialog(this);
    // exec() runs its own event loop and returns when the registration dialog closes. That dialog
    // lives on the stack, so its values are fetched before this method ends.
    const int result = dialog.exec();
    // The account and name are taken over only when the dialog was closed without being accepted
    // although a sign-up had gone through.
    if (result != QDialog::Accepted && dialog.isSignedUp()) {
        m_lastAccount = dialog.accountEmail();
        m_lastName = dialog.accountName();
    }
}
