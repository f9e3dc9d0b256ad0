// The sign-in dialog's sign-up, recovery and mail-sent pages and the older
// lost-password request.
#include "LoginDialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QNetworkReply>
#include <QPushButton>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "CustomCheckBox.h"
#include "CustomMsgBox.h"
#include "JXVersion.h"
#include "LegacyRequest.h"
#include "SensitiveData.h"
#include "UnitUtil.h"

namespace {

// QT_TRANSLATE_NOOP only marks the text for the translation tools; the lookup happens later, where
// signUpClick() and emailSignUpFinished() pass it to tr(). The context has to stay "LoginDialog",
// the class whose tr() is used, or no translation would be found.
const char* const kPasswordRule = QT_TRANSLATE_NOOP(
    "LoginDialog", "Your password must be 6-32 characters. It must contain letter and digit. Supported special "
                   "characters are as follows: ~!@#$%^&*()_+=-{}.");

// Makes the red line under a field. It starts with two blanks, the same text the slots write back
// to clear a message. The format is fixed to plain text because some messages come from the
// service: markup in them then shows as characters.
QLabel* pagesErrorLabel(QWidget* parent)
{
    auto* label = new QLabel(QStringLiteral("  "), parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setStyleSheet(QStringLiteral("color: rgb(230, 0, 0);"));
    return label;
}


// A page link or the code request: a plain label acting on a click.
class PagesLink : public QPushButton
{
public:
    // Needs no Q_OBJECT, since it adds no signals or slots of its own and callers connect to the
    // inherited clicked signal.
    PagesLink(const QString& text, QWidget* parent) : QPushButton(text, parent)
    {
        setFlat(true);
        setCursor(Qt::PointingHandCursor);
        setStyleSheet(QStringLiteral("QPushButton { border: none; color: #4085e5; text-align: left; }"));
    }
};

} // namespace

// Builds the widgets that signUpJudgeAccountType() and signUpClick() work on. Password and code
// each sit in a row widget of their own, so the field and its button can be hidden in one call;
// the error labels stay outside the rows and have to be cleared separately.
void LoginDialog::buildSignUpPage(QWidget* page)
{
    auto* v = new QVBoxLayout(page);
    v->setContentsMargins(0, 0, 0, 0);
    auto* title = new QLabel(tr("Sign up"), page);
    QFont font = title->font();
    font.setBold(true);
    font.setPointSize(14);
    title->setFont(font);
    v->addWidget(title);
    m_upAccount = LegacyRequest::field(tr("Phone number or e-mail address"), page);
    v->addWidget(m_upAccount);
    m_upAccountError = pagesErrorLabel(page);
    v->addWidget(m_upAccountError);

    m_upPasswordRow = new QWidget(page);
    auto* pw = new QHBoxLayout(m_upPasswordRow);
    pw->setContentsMargins(0, 0, 0, 0);
    m_upPassword = LegacyRequest::field(tr("Password"), m_upPasswordRow, true);
    pw->addWidget(m_upPassword);
    m_eye1 = new QPushButton(m_upPasswordRow);
    m_eye1->setFlat(true);
    m_eye1->setText(tr("Show"));
    // The caption is chosen after clickEye1() has run, from m_eye1Shown as it stands then.
    // Swapping the two lines would label the button for the state before the click.
    connect(m_eye1, &QPushButton::clicked, this, [this] {
        clickEye1();
        m_eye1->setText(m_eye1Shown ? tr("Hide") : tr("Show"));
    });
    pw->addWidget(m_eye1);
    v->addWidget(m_upPasswordRow);
    m_upPasswordError = pagesErrorLabel(page);
    v->addWidget(m_upPasswordError);

    m_upCodeRow = new QWidget(page);
    auto* code = new QHBoxLayout(m_upCodeRow);
    code->setContentsMargins(0, 0, 0, 0);
    m_upCode = LegacyRequest::field(tr("Verification code"), m_upCodeRow);
    code->addWidget(m_upCode);
    m_upGetCode = new PagesLink(tr("Get a verification code"), m_upCodeRow);
    // The recovery page's link uses this same slot, so a change to getVerifyCode() reaches both
    // pages.
    connect(m_upGetCode, &QPushButton::clicked, this, &LoginDialog::getVerifyCode);
    code->addWidget(m_upGetCode);
    v->addWidget(m_upCodeRow);
    m_upCodeError = pagesErrorLabel(page);
    v->addWidget(m_upCodeError);
    // International e-mail sign-ups ask for a code only when the service says so.
    m_upCodeRow->setVisible(!m_international);

    m_terms = new CustomCheckBox(tr("I agree to the Terms && Conditions"), page);
    v->addWidget(m_terms);
    auto* signUp = new QPushButton(tr("Sign Up"), page);
    // The product is cut to a whole number, not rounded: a scale of 1.25 gives 42.5 and so a
    // minimum height of 42.
    signUp->setMinimumHeight(int(34 * UnitUtil::dpiScale96()));
    connect(signUp, &QPushButton::clicked, this, &LoginDialog::signUpClick);
    v->addWidget(signUp);
    auto* links = new QHBoxLayout;
    auto* back = new PagesLink(tr("Back to sign in"), page);
    connect(back, &QPushButton::clicked, this, [this] { showPage(SignInPage); });
    links->addWidget(back);
    links->addStretch();
    auto* byName = new PagesLink(tr("Sign up by e-mail and name"), page);
    connect(byName, &QPushButton::clicked, this, &LoginDialog::registerAccount);
    links->addWidget(byName);
    v->addLayout(links);
    v->addStretch();
    // Connected last, when the rows and labels that the slot shows, hides and writes to all exist.
    // From then on the account is classified again at each change of the text.
    connect(m_upAccount, &QLineEdit::textChanged, this, &LoginDialog::signUpJudgeAccountType);
}

// Builds the recovery page, whose lower half depends on the account: a phone number needs a code
// and a new password, an e-mail address neither. Confirm leads to clickFindBackBtn(), which uses
// the kind last found by findBackJudgeAccountType().
void LoginDialog::buildFindBackPage(QWidget* page)
{
    auto* v = new QVBoxLayout(page);
    v->setContentsMargins(0, 0, 0, 0);
    auto* title = new QLabel(tr("Find your password"), page);
    QFont font = title->font();
    font.setBold(true);
    font.setPointSize(14);
    title->setFont(font);
    v->addWidget(title);
    m_findAccount = LegacyRequest::field(tr("Phone number or e-mail address"), page);
    v->addWidget(m_findAccount);
    m_findAccountError = pagesErrorLabel(page);
    v->addWidget(m_findAccountError);

    m_findCodeRow = new QWidget(page);
    auto* code = new QHBoxLayout(m_findCodeRow);
    code->setContentsMargins(0, 0, 0, 0);
    m_findCode = LegacyRequest::field(tr("Verification code"), m_findCodeRow);
    code->addWidget(m_findCode);
    m_findGetCode = new PagesLink(tr("Get a verification code"), m_findCodeRow);
    connect(m_findGetCode, &QPushButton::clicked, this, &LoginDialog::getVerifyCode);
    code->addWidget(m_findGetCode);
    v->addWidget(m_findCodeRow);
    m_findCodeError = pagesErrorLabel(page);
    v->addWidget(m_findCodeError);

    m_findPasswordRow = new QWidget(page);
    auto* pw = new QHBoxLayout(m_findPasswordRow);
    pw->setContentsMargins(0, 0, 0, 0);
    m_findPassword = LegacyRequest::field(tr("New password"), m_findPasswordRow, true);
    pw->addWidget(m_findPassword);
    v->addWidget(m_findPasswordRow);
    m_findPasswordError = pagesErrorLabel(page);
    v->addWidget(m_findPasswordError);
    // An empty field fires no textChanged, so the starting state is set by hand. The rows come out
    // once findBackJudgeAccountType() finds a phone number.
    m_findCodeRow->hide();
    m_findPasswordRow->hide();

    auto* send = new QPushButton(tr("Confirm"), page);
    send->setMinimumHeight(int(34 * UnitUtil::dpiScale96()));
    connect(send, &QPushButton::clicked, this, &LoginDialog::clickFindBackBtn);
    v->addWidget(send);
    auto* back = new PagesLink(tr("Back to sign in"), page);
    connect(back, &QPushButton::clicked, this, [this] { showPage(SignInPage); });
    v->addWidget(back);
    v->addStretch();
    connect(m_findAccount, &QLineEdit::textChanged, this, &LoginDialog::findBackJudgeAccountType);
}

void LoginDialog::buildMailSentPage(QWidget* page)
{
    auto* v = new QVBoxLayout(page);
    v->setContentsMargins(0, 0, 0, 0);
    v->addStretch();
    auto* sent = new QLabel(tr("A mail to reset your password has been sent to:"), page);
    sent->setWordWrap(true);
    v->addWidget(sent);
    m_mailSent = new QLabel(page);
    // The label will hold an account as the user typed it, so it must not be read as rich text.
    m_mailSent->setTextFormat(Qt::PlainText);
    m_mailSent->setStyleSheet(QStringLiteral("color: rgb(0, 190, 0);"));
    v->addWidget(m_mailSent);
    v->addStretch();
    auto* back = new QPushButton(tr("Back to sign in"), page);
    connect(back, &QPushButton::clicked, this, [this] { showPage(SignInPage); });
    v->addWidget(back);
}

// Keeps the kind of the typed account in m_signUpKind, which signUpClick() relies on instead of
// classifying again, and fits the rows to it.
void LoginDialog::signUpJudgeAccountType(const QString& text)
{
    m_signUpKind = classifyAccount(text);
    // The home-market service always takes a code. The international one takes it only after
    // emailSignUpFinished() has set m_codeRequired; until then the code row must stay hidden,
    // whatever is typed.
    const bool codeInUse = !m_international || m_codeRequired;
    switch (m_signUpKind) {
    case Phone:
        m_upPasswordRow->show();
        if (!m_international)
            m_upCodeRow->show();
        LegacyRequest::setPlainText(m_upAccountError, QStringLiteral("  "));
        break;
    case Email:
        m_upPasswordRow->show();
        if (codeInUse)
            m_upCodeRow->show();
        LegacyRequest::setPlainText(m_upAccountError, QStringLiteral("  "));
        break;
    // Clearing the field removes the message but leaves the rows as they were: after an invalid
    // text they stay hidden until a valid account is typed, after a valid one they stay visible.
    case Empty: LegacyRequest::setPlainText(m_upAccountError, QStringLiteral("  ")); break;
    case Invalid:
        m_upPasswordRow->hide();
        if (codeInUse)
            m_upCodeRow->hide();
        LegacyRequest::setPlainText(m_upAccountError, tr("Please enter valid account."));
        break;
    }
}

// Checks the input in a fixed order and stops at the first failure: account kind, terms, blank
// account, blank password, password rule, code. Only then is one of the two requests sent, so
// these can count on a filled account and password and, where a code is in use, on one of six
// characters.
void LoginDialog::signUpClick()
{
    if (m_signUpKind == Invalid)
        return;
    const QString account = m_upAccount->text();
    const QString password = m_upPassword->text();
    const QString code = m_upCode->text();
    if (!m_terms->isChecked()) {
        CustomMsgBox::showInformation(this, tr("warning"), tr("Please agree to the Terms & Conditons first."));
        return;
    }
    // An empty account has the kind Empty, not Invalid, so it gets past the first test and needs
    // this one to be told what is wrong.
    if (account.isEmpty()) {
        LegacyRequest::setPlainText(m_upAccountError, tr("Username can't be blank!"));
        return;
    }
    if (password.isEmpty()) {
        LegacyRequest::setPlainText(m_upPasswordError, tr("Password can't be blank!"));
        return;
    }
    // The 6-16 rule is the home-market service's; the international one has its pattern.
    if (!m_international && (password.size() < 6 || password.size() > 16)) {
        // Both ends are allowed: 6 and 16 characters pass, 5 and 17 stop here.
        LegacyRequest::setPlainText(m_upPasswordError, tr("密码长度为6～16位。"));
        return;
    }
    // Static, so the pattern is compiled once and then reused. The two lookaheads refuse a
    // password made up only of digits or only of letters; the rest sets the allowed characters and
    // the length. "123456" and "abcdef" fail, "abc123" passes, and "abc12" fails for having five
    // characters.
    static const QRegularExpression rule(
        QStringLiteral("^(?![0-9]+$)(?![a-zA-Z]+$)[0-9A-Za-z~!@#$%^&()_+=\\-{}]{6,32}$"));
    if (m_international && !rule.match(password).hasMatch()) {
        LegacyRequest::setPlainText(m_upPasswordError, tr(kPasswordRule));
        return;
    }
    // The password has passed by now, so a message left by an earlier attempt is removed before
    // the code is checked.
    LegacyRequest::setPlainText(m_upPasswordError, QStringLiteral("  "));
    if (!m_international || m_codeRequired) {
        if (code.isEmpty()) {
            LegacyRequest::setPlainText(m_upCodeError, tr("Verification code can't be blank!"));
            return;
        }
        // Only the length is tested here; whether the code is the right one is for the service to
        // say.
        if (code.size() != 6) {
            LegacyRequest::setPlainText(m_upCodeError, tr("Invalid verification code."));
            return;
        }
    }
    LegacyRequest::setPlainText(m_upCodeError, QStringLiteral("  "));
    if (m_signUpKind == Phone)
        requestPhoneSignUp(account, password, code);
    else if (m_signUpKind == Email)
        requestEmailSignUp(account, password, code);
}

// Always addresses the home-market service, which fits because classifyAccount() reports a phone
// number for that service only. The password goes out as its MD5 digest in hex;
// requestPhonePasswordReset() sends the new one in the same form, so the two have to change
// together.
void LoginDialog::requestPhoneSignUp(const QString& account, const QString& password, const QString& code)
{
    QNetworkReply* reply =
        LegacyRequest::send(LegacyRequest::Method::Post,
                            LegacyRequest::address(SensitiveData::s_cn_userapi, QStringLiteral("api/user/code")),
                            {{QStringLiteral("mobile"), account},
                             {QStringLiteral("pw"), LegacyRequest::md5Hex(password)},
                             {QStringLiteral("code"), code},
                             {QStringLiteral("lang"), lang()},
                             {QStringLiteral("product"), QStringLiteral("ramif-rfl")},
                             {QStringLiteral("channel"), QStringLiteral("rfl")}});
    startRequest(reply, &LoginDialog::phoneNumberSignUpFinished);
}

// Sends one form to either service. Account and language are common to both; the international
// branch adds the password as typed and the code only if one was asked for, while the home-market
// branch adds the digest and always the code.
void LoginDialog::requestEmailSignUp(const QString& account, const QString& password, const QString& code)
{
    CloudRequest::Pairs form{{QStringLiteral("email"), account}, {QStringLiteral("lang"), lang()}};
    QString base;
    if (m_international) {
        // The typed password goes only to an HTTPS service (or a local test one), encoded.
        base = SensitiveData::s_com_userapi;
        form.append({QStringLiteral("t"), QStringLiteral("vt")});
        form.append({QStringLiteral("pw"), password});
        // The same condition under which signUpClick() checks the code for this service. Without
        // it the first attempt would send a code the user was never asked for.
        if (m_codeRequired)
            form.append({QStringLiteral("code"), code});
        form.append({QStringLiteral("product"), QStringLiteral("ramif-rfl")});
        form.append({QStringLiteral("channel"), QStringLiteral("rfl")});
        form.append({QStringLiteral("pid"), QString::number(JXVersion::s_pid)});
    } else {
        base = SensitiveData::s_cn_userapi;
        form.append({QStringLiteral("pw"), LegacyRequest::md5Hex(password)});
        form.append({QStringLiteral("code"), code});
        form.append({QStringLiteral("product"), QStringLiteral("ramif-rfl")});
        form.append({QStringLiteral("channel"), QStringLiteral("rfl")});
    }
    QNetworkReply* reply = LegacyRequest::send(LegacyRequest::Method::Post,
                                               LegacyRequest::address(base, QStringLiteral("api/user")), form);
    startRequest(reply, &LoginDialog::emailSignUpFinished);
}

namespace {
// The first text of an array, when it is a non-empty string.
QString pagesFirstText(const QJsonValue& array)
{
    // Needs no checks before it: a value that is no array turns into an empty one, and at(0) on an
    // empty array gives an undefined value, which is no string. So ["taken"] yields "taken", while
    // "taken" without the array, [] and [5] yield an empty text.
    const QJsonValue first = array.toArray().at(0);
    return first.isString() ? first.toString() : QString();
}
} // namespace

// Must run as a slot of the reply, because it finds the reply through sender(); a direct call
// would have none. It then tells apart a service that was not reached, a refusal with JSON
// details, and a normal answer whose state decides.
void LoginDialog::phoneNumberSignUpFinished()
{
    m_busy = false;
    endRequest();
    const LegacyRequest::Answer a = LegacyRequest::read(qobject_cast<QNetworkReply*>(sender()));
    if (a.unreachable()) {
        LegacyRequest::setPlainText(m_upAccountError, tr("The network request error."));
    } else if (a.networkError && a.json) {
        // A missing "errors" object or "mobile" entry needs no test of its own: each step then
        // yields an empty or undefined value, and the text ends up empty.
        const QString mobile =
            pagesFirstText(a.object.value(QStringLiteral("errors")).toObject().value(QStringLiteral("mobile")));
        // The service's own text serves as the translation key, so a known message appears in the
        // user's language and an unknown one as it was sent. The temporary byte array lives until
        // the end of the statement, long enough for tr().
        LegacyRequest::setPlainText(m_upAccountError,
                                    mobile.isEmpty() ? tr("Unknown error") : tr(mobile.toUtf8().constData()));
        const QString pw = pagesFirstText(a.object.value(QStringLiteral("pw")));
        LegacyRequest::setPlainText(m_upPasswordError,
                                    pw.isEmpty() ? tr("Unknown error") : tr(pw.toUtf8().constData()));
    } else if (!a.networkError && a.json) {
        if (a.state == QLatin1String("success")) {
            // The state "success" alone is not enough: if acceptAfter() turns the answer down, the
            // user sees an error.
            if (!acceptAfter(a.object))
                LegacyRequest::setPlainText(m_upAccountError, QObject::tr("Unknown error."));
        } else if (a.state == QLatin1String("error")) {
            LegacyRequest::setPlainText(m_upAccountError, tr(a.msg.toUtf8().constData()));
        }
    }
}

void LoginDialog::emailSignUpFinished()
{
    m_busy = false;
    endRequest();
    const LegacyRequest::Answer a = LegacyRequest::read(qobject_cast<QNetworkReply*>(sender()));
    // Switches the page to sign-up with a code. The first international attempt goes out without
    // one; if the answer's message contains "invalid code" (case matters), the flag is set and the
    // row appears. The next signUpClick() then demands six characters and requestEmailSignUp()
    // adds them to the form.
    auto askForCode = [this, &a] {
        if (m_international && a.msg.contains(QLatin1String("invalid code"))) {
            m_codeRequired = true;
            m_upCodeRow->show();
            return true;
        }
        return false;
    };
    if (a.unreachable()) {
        LegacyRequest::setPlainText(m_upAccountError, tr("The network request error."));
    } else if (a.networkError && a.json) {
        if (m_international) {
            // Here the result picks the message: the service's own text for the code, the full
            // password rule for a password lacking a number.
            if (askForCode())
                LegacyRequest::setPlainText(m_upAccountError, tr(a.msg.toUtf8().constData()));
            else if (a.msg.contains(QLatin1String("password format error: need number")))
                LegacyRequest::setPlainText(m_upAccountError, tr(kPasswordRule));
        } else {
            const QString email =
                pagesFirstText(a.object.value(QStringLiteral("errors")).toObject().value(QStringLiteral("email")));
            LegacyRequest::setPlainText(m_upAccountError,
                                        email.isEmpty() ? tr("Unkown error") : tr(email.toUtf8().constData()));
        }
    } else if (!a.networkError && a.json) {
        if (a.state == QLatin1String("success")) {
            if (!acceptAfter(a.object))
                LegacyRequest::setPlainText(m_upAccountError, QObject::tr("Unknown error."));
        } else if (a.state == QLatin1String("error")) {
            // The result is not needed in this branch, since the service's message is shown either
            // way; the call is made for the flag and the row.
            askForCode();
            LegacyRequest::setPlainText(m_upAccountError, tr(a.msg.toUtf8().constData()));
        } else {
            LegacyRequest::setPlainText(m_upAccountError, tr("Unkown error"));
        }
    }
}

// Keeps the kind for clickFindBackBtn() and shows the code and password rows for a phone number
// only. An e-mail account is reset through a mail, so there is nothing more to fill in here.
void LoginDialog::findBackJudgeAccountType(const QString& text)
{
    m_findKind = classifyAccount(text);
    switch (m_findKind) {
    case Phone:
        m_findPasswordRow->show();
        m_findCodeRow->show();
        LegacyRequest::setPlainText(m_findAccountError, QStringLiteral("  "));
        break;
    case Email:
        m_findPasswordRow->hide();
        m_findCodeRow->hide();
        LegacyRequest::setPlainText(m_findAccountError, QStringLiteral("  "));
        break;
    case Empty:
        LegacyRequest::setPlainText(m_findAccountError, QStringLiteral("  "));
        // The error labels lie outside the rows and would stay visible without them, so their
        // texts are cleared here.
        LegacyRequest::setPlainText(m_findPasswordError, QString());
        LegacyRequest::setPlainText(m_findCodeError, QString());
        break;
    case Invalid:
        m_findPasswordRow->hide();
        m_findCodeRow->hide();
        LegacyRequest::setPlainText(m_findAccountError, tr("Please enter valid account."));
        LegacyRequest::setPlainText(m_findPasswordError, QString());
        LegacyRequest::setPlainText(m_findCodeError, QString());
        break;
    }
}

// Sends the reset request that fits the account's kind. An e-mail address needs no further input;
// a phone number must come with a password and a code that pass the checks below, of which the
// first to fail ends the click.
void LoginDialog::clickFindBackBtn()
{
    if (m_findKind == Invalid)
        return;
    const QString account = m_findAccount->text();
    if (account.isEmpty()) {
        LegacyRequest::setPlainText(m_findAccountError, tr("Username can't be blank!"));
        return;
    }
    if (m_findKind == Phone) {
        const QString password = m_findPassword->text();
        const QString code = m_findCode->text();
        if (password.isEmpty()) {
            LegacyRequest::setPlainText(m_findPasswordError, tr("Password can't be blank!"));
            return;
        }
        if (code.isEmpty()) {
            LegacyRequest::setPlainText(m_findCodeError, tr("Verification code can't be blank!"));
            return;
        }
        if (code.size() != 6) {
            LegacyRequest::setPlainText(m_findCodeError, tr("Please enter valid verification code."));
            return;
        }
        // The same limits as a home-market sign-up, the only service for which an account counts
        // as a phone number.
        if (password.size() < 6 || password.size() > 16) {
            LegacyRequest::setPlainText(m_findPasswordError, tr("密码限制为6～16位"));
            return;
        }
        // Remembered before the request goes out, so the account is in the recent list even if the
        // reset fails.
        rememberAccount(account);
        requestPhonePasswordReset(account, code, password);
    } else if (m_findKind == Email) {
        rememberAccount(account);
        requestEmailPasswordReset(account);
    }
}

void LoginDialog::requestPhonePasswordReset(const QString& account, const QString& code, const QString& password)
{
    // The page has a single password field, so the same digest fills both the new password and its
    // confirmation.
    const QString digest = LegacyRequest::md5Hex(password);
    QNetworkReply* reply = LegacyRequest::send(
        LegacyRequest::Method::Put,
        LegacyRequest::address(SensitiveData::s_cn_userapi, QStringLiteral("api/user/resetbymobile")),
        {{QStringLiteral("mobile"), account},
         {QStringLiteral("code"), code},
         {QStringLiteral("npw"), digest},
         {QStringLiteral("npw_confirmation"), digest}});
    startRequest(reply, &LoginDialog::phoneNumberFindBackPswFinished);
}

// Serves both services: serviceBase() picks the address, and only the international one gets the
// language. The account is part of the path, where a raw "/" or "?" would divide the address, so
// it has to go through segment().
void LoginDialog::requestEmailPasswordReset(const QString& account)
{
    CloudRequest::Pairs query;
    if (m_international)
        query.append({QStringLiteral("lang"), lang()});
    QNetworkReply* reply = LegacyRequest::send(
        LegacyRequest::Method::Get,
        LegacyRequest::address(serviceBase(), QStringLiteral("api/user/forget/") + LegacyRequest::segment(account),
                               query));
    startRequest(reply, &LoginDialog::emailFindBackPswFinished);
}

void LoginDialog::phoneNumberFindBackPswFinished()
{
    m_busy = false;
    endRequest();
    const LegacyRequest::Answer a = LegacyRequest::read(qobject_cast<QNetworkReply*>(sender()));
    if (!a.networkError && a.json) {
        if (a.state == QLatin1String("success")) {
            // A reset does not sign the user in; after this message the dialog returns to the
            // sign-in page for the new password.
            CustomMsgBox::showInformation(this, QStringLiteral("Ramiflow"),
                                          tr("The password has been reset, please log in with the new password."));
            showPage(SignInPage);
        } else if (a.state == QLatin1String("error")) {
            LegacyRequest::setPlainText(m_findAccountError, tr(a.msg.toUtf8().constData()));
        }
    } else if (a.unreachable()) {
        LegacyRequest::setPlainText(m_findAccountError, tr("The network request error."));
    } else if (a.networkError && a.json) {
        LegacyRequest::setPlainText(m_findAccountError, tr("Failed to change password"));
    }
}

void LoginDialog::emailFindBackPswFinished()
{
    m_busy = false;
    endRequest();
    const LegacyRequest::Answer a = LegacyRequest::read(qobject_cast<QNetworkReply*>(sender()));
    if (!a.networkError && a.json) {
        if (a.state == QLatin1String("success")) {
            // Filled before the switch, so the page does not open with the address of an earlier
            // request.
            LegacyRequest::setPlainText(m_mailSent, m_findAccount->text());
            showPage(MailSentPage);
        }
    } else if (a.unreachable()) {
        LegacyRequest::setPlainText(m_findAccountError, tr("The network request error."));
    } else if (a.networkError && a.json) {
        LegacyRequest::setPlainText(m_findAccountError, tr("The account does not exist or the sending failed."));
    }
}

// Asks for a reset mail for the account on the sign-in page, always at the home-market service. It
// does nothing while another request is running or when the field is empty.
void LoginDialog::LostPassword()
{
    if (m_busy)
        return;
    m_lastAccount = m_account->text();
    if (m_lastAccount.isEmpty())
        return;
    // Same path as the other requests: base + "api/user/forget/" + the account.
    QNetworkReply* reply = LegacyRequest::send(
        LegacyRequest::Method::Get,
        LegacyRequest::address(SensitiveData::s_cn_userapi,
                               QStringLiteral("api/user/forget/") + LegacyRequest::segment(m_lastAccount)));
    // Both members are set before startRequest(), which may end the wait at once if there is no
    // reply. The QPointer turns null by itself when the reply is deleted, so findReplyFinished()
    // cannot pick up a dangling pointer.
    m_findReply = reply;
    m_lostPassword = reply != nullptr;
    startRequest(reply, &LoginDialog::findReplyFinished);
}

void LoginDialog::findReplyFinished()
{
    m_busy = false;
    m_lostPassword = false;
    endRequest();
    // The kept reply comes first and sender() is the fallback. Clearing the member afterwards
    // stops a later call from reading the same reply again.
    QNetworkReply* reply = m_findReply ? m_findReply.data() : qobject_cast<QNetworkReply*>(sender());
    m_findReply.clear();
    const LegacyRequest::Answer a = LegacyRequest::read(reply);
    // The busy flag and the kept reply are already reset at this point, so a LostPassword() call
    // made during the wait is not turned away.
    if (!a.networkError && a.json && a.state == QLatin1String("success"))
        waitWithEvents(5000);
}
