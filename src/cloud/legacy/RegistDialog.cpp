/*
 * Builds the two-page sign-up dialog and drives its one request. accountRegist() checks the fields
 * in order, posts them to the cloud server and starts the wait; networkReplyFinished() then either
 * shows an error above the form or turns to the success page. One timer serves both stages, and
 * m_success tells requestReplyTimedOut() whether a timeout means a late server or a count-down
 * tick. The e-mail address and name stay in members, so the owner can read them after the dialog
 * closes.
 */
#include "RegistDialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QNetworkReply>
#include <QPushButton>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "CustomLineEdit.h"
#include "CustomMsgBox.h"
#include "JXVersion.h"
#include "LegacyRequest.h"
#include "OfficeStyle.h"
#include "UnitUtil.h"

namespace {

const char* const kRegistBlue = "QPushButton { color: white; border: none; background: #4085e5; }"
                                "QPushButton:hover { background: #4791ff; }"
                                "QPushButton:pressed { background: #366ec2; }";

QFont registFont(double pt)
{
    QFont f = JXVersion::menuFont();
    f.setPointSizeF(pt);
    return f;
}

} // namespace

RegistDialog::RegistDialog(QWidget* parent) : CustomDialog(parent)
{
    // Pixel sizes below are multiplied by this and cut to whole pixels: at a scale of 1.5 the
    // dialog is 570 wide and 496 high (331 * 1.5 = 496.5). Font sizes are in points and are passed
    // unscaled.
    const double s = UnitUtil::dpiScale96();
    setWindowTitle(tr("Sign up"));
    setDialogSize(int(380 * s), int(331 * s));
    setFont(JXVersion::menuFont());
    const bool dark = Qtitan::OfficeStyle::s_isOffice2013Dark;

    m_title = new QLabel(tr("Account sign up"), this);
    m_title->setTextFormat(Qt::PlainText);
    m_title->setFont(registFont(14));
    m_title->setStyleSheet(dark ? QStringLiteral("color: white;") : QStringLiteral("color: rgb(70, 100, 200);"));

    // Kept out of the layouts: accountRegist() places it by hand, so showing or hiding it does not
    // shift the form.
    m_message = new QLabel(this);
    m_message->setTextFormat(Qt::PlainText);
    m_message->setFixedHeight(int(18 * s));
    m_message->setStyleSheet(QStringLiteral("color: rgb(230, 0, 0);"));
    m_message->setFont(registFont(9));
    m_message->hide();

    m_stack = new QStackedWidget(this);
    auto* form = new QWidget(m_stack);
    auto* formLayout = new QVBoxLayout(form);
    formLayout->setContentsMargins(0, 0, 0, 0);
    formLayout->setSpacing(int(10 * s));
    // The field comes in as a reference to the member pointer, so a call both creates the edit and
    // stores it in its member.
    auto row = [&](CustomLineEdit*& field, const QString& placeholder, bool password) {
        field = new CustomLineEdit(form);
        field->setMinimumHeight(int(26 * s));
        field->setFont(registFont(9));
        field->setPlaceholderText(placeholder);
        if (password)
            field->setEchoMode(QLineEdit::Password);
        auto* star = new QLabel(QStringLiteral("*"), form);
        star->setStyleSheet(QStringLiteral("color: rgb(255, 0, 0);"));
        star->setFont(registFont(11));
        auto* h = new QHBoxLayout;
        h->setSpacing(int(4 * s));
        h->addWidget(field);
        h->addWidget(star);
        formLayout->addLayout(h);
    };
    row(m_emailEdit, tr("Email account"), false);
    row(m_nameEdit, tr("Name"), false);
    row(m_passwordEdit, tr("Password"), true);
    row(m_confirmEdit, tr("Password again"), true);
    formLayout->addStretch();
    m_signUp = new QPushButton(tr("Sign Up"), form);
    m_cancel = new QPushButton(tr("Cancel"), form);
    for (QPushButton* b : {m_signUp, m_cancel}) {
        b->setMinimumSize(int(100 * s), int(30 * s));
        b->setFont(registFont(10));
    }
    m_signUp->setStyleSheet(dark ? QString() : QString::fromLatin1(kRegistBlue));
    m_cancel->setStyleSheet(QStringLiteral("QPushButton { border: 1px solid #448df4; }"
                                           "QPushButton:hover { background: #d7e2f3; }"
                                           "QPushButton:pressed { background: #87c5ff; }"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_signUp);
    buttons->addStretch();
    buttons->addWidget(m_cancel);
    formLayout->addLayout(buttons);
    // The order of the addWidget() calls sets the page numbers: the form is 0 and the success page
    // 1, which networkReplyFinished() selects by number.
    m_stack->addWidget(form);

    auto* done = new QWidget(m_stack);
    auto* doneLayout = new QVBoxLayout(done);
    doneLayout->setContentsMargins(0, 0, 0, 0);
    doneLayout->setSpacing(int(10 * s));
    auto* sent = new QLabel(tr("The email has been sent successfully.") + QLatin1Char('\n')
                                + tr("Please go to your mailbox to activate immediately."),
                            done);
    sent->setTextFormat(Qt::PlainText);
    sent->setWordWrap(true);
    sent->setStyleSheet(QStringLiteral("color: rgb(0, 190, 0);"));
    sent->setFont(registFont(10));
    m_ok = new QPushButton(tr("OK"), done);
    m_ok->setMinimumSize(int(100 * s), int(30 * s));
    m_ok->setFont(registFont(10));
    m_ok->setStyleSheet(QString::fromLatin1(kRegistBlue));
    auto* okRow = new QHBoxLayout;
    okRow->setContentsMargins(0, 0, 0, 0);
    okRow->addStretch();
    okRow->addWidget(m_ok);
    doneLayout->addStretch(1);
    doneLayout->addWidget(sent);
    doneLayout->addStretch(5);
    doneLayout->addLayout(okRow);
    m_stack->addWidget(done);

    auto* body = new QVBoxLayout;
    body->setSpacing(int(6 * s));
    body->addWidget(m_title);
    body->addSpacing(int(16 * s));
    body->addWidget(m_stack);
    setContentLayout(body);

    // Left repeating, as QTimer is by default, because the count-down needs a tick for each step.
    m_timer = new QTimer(this);
    connect(m_timer, &QTimer::timeout, this, &RegistDialog::requestReplyTimedOut);
    connect(this, &CustomDialog::closeClicked, this, &RegistDialog::deleteReply);
    connect(m_signUp, &QPushButton::clicked, this, &RegistDialog::accountRegist);
    // Cancel ends with Accepted, while OK and the count-down end with Rejected, so the result code
    // does not tell whether the sign-up worked; isSignedUp() does.
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_ok, &QPushButton::clicked, this, &QDialog::reject);
    m_emailEdit->setFocus();
}

RegistDialog::~RegistDialog()
{
    // Done here while the dialog's members still exist; the base class would delete child replies
    // only after those members are gone.
    LegacyRequest::dropReplies(this);
}

void RegistDialog::showMessage(const QString& text, bool red)
{
    m_message->setStyleSheet(red ? QStringLiteral("color: rgb(230, 0, 0);") : QStringLiteral("color: rgb(0, 190, 0);"));
    m_message->setText(text);
    m_message->show();
    // Siblings created later lie above the label, so it has to be lifted to be seen where they
    // overlap.
    m_message->raise();
}

void RegistDialog::accountRegist()
{
    const double s = UnitUtil::dpiScale96();
    m_message->setMinimumWidth(m_emailEdit->width() + int(20 * s));
    // Just above the form, in the dialog's own coordinates (the form sits in the card).
    m_message->move(m_stack->mapTo(this, QPoint(0, -m_message->height())));

    // The untrimmed text is kept to pick the message: a field with only spaces is a format error,
    // an untouched one is empty.
    const QString typed = m_emailEdit->text();
    m_email = typed.trimmed();
    // A + before the @ is refused, and so is a host without a dot or one whose last part holds
    // anything but letters.
    static const QRegularExpression mail(QStringLiteral("^[0-9a-zA-Z._-]+@.+\\.[a-zA-Z]+$"));
    if (m_email.isEmpty() || m_email.size() > 180 || !mail.match(m_email).hasMatch()) {
        showMessage(typed.isEmpty() ? tr("Account can not be empty.") : tr("Account format error."), true);
        m_emailEdit->setFocus();
        return;
    }
    m_name = m_nameEdit->text();
    // Spaces alone are refused, but a name that passes is sent as typed, with any spaces around
    // it.
    if (m_name.trimmed().isEmpty()) {
        showMessage(tr("Name can not be empty."), true);
        m_nameEdit->setFocus();
        return;
    }
    const QString password = m_passwordEdit->text();
    if (password.isEmpty() || password.size() > 180) {
        showMessage(tr("Password can not be empty."), true);
        m_passwordEdit->setFocus();
        return;
    }
    if (password != m_confirmEdit->text()) {
        showMessage(tr("Two passwords are not the same."), true);
        m_passwordEdit->setFocus();
        return;
    }
    QNetworkReply* reply = LegacyRequest::send(LegacyRequest::Method::Post,
                                               LegacyRequest::address(JXVersion::s_cloud, QStringLiteral("api/user")),
                                               {{QStringLiteral("email"), m_email},
                                                {QStringLiteral("pw"), LegacyRequest::md5Hex(password)},
                                                {QStringLiteral("name"), m_name},
                                                {QStringLiteral("lang"), JXVersion::langBrev().toUpper()}});
    // No reply object means no finished signal will come, so it returns before the timer starts
    // and the buttons are locked.
    if (!reply) {
        showMessage(tr("The network request error!"), true);
        return;
    }
    m_reply = reply;
    // A request still out when the dialog goes is aborted with it.
    reply->setParent(this);
    connect(reply, &QNetworkReply::finished, this, &RegistDialog::networkReplyFinished);
    m_timer->start(30000);
    // Locked until networkReplyFinished() so that a second click cannot send the form again and
    // replace m_reply.
    m_signUp->setEnabled(false);
    m_cancel->setEnabled(false);
    setCursor(Qt::BusyCursor);
    showMessage(tr("Sending email..."), false);
}

void RegistDialog::networkReplyFinished()
{
    LegacyRequest::endWait(this, m_timer);
    if (m_reply) {
        // Taken out of the member before it is read, so a second call finds m_reply null and only
        // gives the buttons back.
        QNetworkReply* reply = m_reply;
        m_reply.clear();
        const LegacyRequest::Answer a = LegacyRequest::read(reply);
        if (a.unreachable()) {
            showMessage(tr("The network request error!"), true);
            m_emailEdit->setFocus();
        } else if (a.networkError) {
            // An error answer whose object holds a non-empty "email" array is read as an address
            // already in use.
            if (a.json && !a.object.value(QStringLiteral("email")).toArray().isEmpty()) {
                showMessage(tr("This mailbox has been signed up."), true);
                m_emailEdit->setFocus();
            }
        } else if (a.json) {
            if (a.state == QLatin1String("success")) {
                m_message->hide();
                // Must be set before the first tick, or requestReplyTimedOut() would treat that
                // tick as a request time-out.
                m_success = true;
                m_title->setText(QString::number(m_counter) + QStringLiteral(" ... Automatic jump"));
                m_timer->start(m_tickMs);
                m_stack->setCurrentIndex(1);
            }
        } else {
            showMessage(QObject::tr("Unknown error."), true);
            m_emailEdit->setFocus();
        }
    }
    m_signUp->setEnabled(true);
    m_cancel->setEnabled(true);
}

void RegistDialog::requestReplyTimedOut()
{
    if (m_success) {
        --m_counter;
        m_title->setText(QString::number(m_counter) + QStringLiteral(" ... Automatic jump"));
        // From 6 the title counts 5, 4, 3, 2, 1, 0, so the sixth tick ends it, about six seconds
        // at the default step. The timer stops before the pause so that no further tick comes in
        // during it, and the title stays at 0 until the dialog closes.
        if (m_counter <= 0) {
            m_counter = 6;
            m_timer->stop();
            waitWithEvents(200);
            reject();
        }
        return;
    }
    LegacyRequest::timedOut(this, m_timer, m_reply, tr("Sign up"), tr("Sign up timed out."));
}

void RegistDialog::deleteReply()
{
    LegacyRequest::endWait(this, m_timer);
}
