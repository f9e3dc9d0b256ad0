/*
 * Lets a signed-in user change the password or the nickname through two separate dialogs. Both
 * check the input locally, send a PUT request through LegacyRequest, start a 30 second timer and
 * then handle either the reply or the timeout. The reply becomes a child of its dialog, so it
 * cannot outlive it. In the password dialog the same timer also drives the countdown after a
 * success, and m_success tells the two uses apart. A nickname that the server accepted is also
 * passed on to the live cloud manager.
 */
#include "AccountEditDialogs.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QNetworkReply>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "CustomMsgBox.h"
#include "JXCloudManager.h"
#include "JXVersion.h"
#include "LegacyRequest.h"
#include "UnitUtil.h"

// The stack holds the form at index 0 and the success note at index 1; changeReplyFinished
// switches by that index, so the order of the addWidget calls matters.
ChangePassword::ChangePassword(const QString& userId, const QString& token, QWidget* parent)
    : CustomDialog(parent), m_userId(userId), m_token(token)
{
    const double s = UnitUtil::dpiScale96();
    setWindowTitle(tr("Change password"));
    setDialogSize(int(380 * s), int(300 * s));
    m_title = new QLabel(tr("Change password"), this);
    m_title->setTextFormat(Qt::PlainText);
    // The message label is in no layout. confirmChange positions it by hand and showMessage raises
    // it, so showing it does not shift the fields.
    m_message = new QLabel(this);
    m_message->setTextFormat(Qt::PlainText);
    m_message->setStyleSheet(QStringLiteral("color: rgb(230, 0, 0);"));
    m_message->hide();

    m_stack = new QStackedWidget(this);
    auto* form = new QWidget(m_stack);
    auto* v = new QVBoxLayout(form);
    v->setContentsMargins(0, 0, 0, 0);
    // Each call appends to the form's layout, so the order of the three calls below is the order
    // on screen.
    auto field = [&](const QString& placeholder) {
        auto* f = new QLineEdit(form);
        f->setEchoMode(QLineEdit::Password);
        f->setPlaceholderText(placeholder);
        f->setMinimumHeight(int(26 * s));
        v->addWidget(f);
        return f;
    };
    m_old = field(tr("Old password"));
    m_new = field(tr("New password"));
    m_confirm = field(tr("Confirm the new password"));
    v->addStretch();
    auto* buttons = new QHBoxLayout;
    m_ok = new QPushButton(tr("OK"), form);
    m_cancel = new QPushButton(tr("Cancel"), form);
    buttons->addWidget(m_ok);
    buttons->addStretch();
    buttons->addWidget(m_cancel);
    v->addLayout(buttons);
    m_stack->addWidget(form);
    auto* done = new QLabel(tr("The password has been changed."), m_stack);
    done->setStyleSheet(QStringLiteral("color: rgb(0, 190, 0);"));
    done->setAlignment(Qt::AlignCenter);
    m_stack->addWidget(done);

    auto* body = new QVBoxLayout;
    body->addWidget(m_title);
    body->addSpacing(int(16 * s));
    body->addWidget(m_stack);
    setContentLayout(body);

    // Left as a repeating timer because the countdown needs a tick for each step; a single-shot
    // timer would stop it after the first.
    m_timer = new QTimer(this);
    connect(m_timer, &QTimer::timeout, this, &ChangePassword::requestReplyTimedOut);
    connect(m_ok, &QPushButton::clicked, this, &ChangePassword::confirmChange);
    connect(m_cancel, &QPushButton::clicked, this, &ChangePassword::cancelChange);
    connect(this, &CustomDialog::closeClicked, this, &ChangePassword::deleteReply);
}

// Runs while the members and the child replies still exist; the base class deletes the children
// only afterwards.
ChangePassword::~ChangePassword()
{
    LegacyRequest::dropReplies(this);
}

void ChangePassword::showMessage(const QString& text, QWidget* focus)
{
    LegacyRequest::setPlainText(m_message, text);
    m_message->show();
    m_message->raise();
    if (focus)
        focus->setFocus();
}

// The checks run in order and the first failure returns, so one message shows at a time and
// nothing is sent until all have passed.
void ChangePassword::confirmChange()
{
    const double s = UnitUtil::dpiScale96();
    // With a label 20 pixels high and the stack starting at y 60 in the dialog, the label lands at
    // y 40.
    m_message->setMinimumWidth(m_old->width() + int(20 * s));
    // Just above the form, in the dialog's own coordinates (the form sits in the card).
    m_message->move(m_stack->mapTo(this, QPoint(0, -m_message->height())));
    const QString oldPw = m_old->text();
    const QString newPw = m_new->text();
    if (m_userId.isEmpty() || m_token.isEmpty()) {
        showMessage(tr("No login."));
        return;
    }
    // The length is counted in UTF-16 units: 50 pass, 51 are refused. The text is not trimmed, so
    // spaces count as part of the password.
    if (oldPw.isEmpty() || oldPw.size() > 50) {
        showMessage(tr("Password format incorrect."), m_old);
        return;
    }
    if (newPw.isEmpty() || newPw.size() > 50) {
        showMessage(tr("New password format incorrect."), m_new);
        return;
    }
    if (newPw != m_confirm->text()) {
        showMessage(tr("Two passwords do not match."), m_confirm);
        return;
    }
    // Compared as typed, before hashing, so an unchanged password costs no request.
    if (newPw == oldPw) {
        showMessage(tr("The new password is the same as the old one."), m_new);
        return;
    }
    // The request carries MD5 hex digests, not the typed texts. The same digest fills both the new
    // password and its confirmation, since the two fields are already known to match.
    const QString digest = LegacyRequest::md5Hex(newPw);
    QNetworkReply* reply =
        LegacyRequest::send(LegacyRequest::Method::Put,
                            LegacyRequest::address(JXVersion::s_cloud, QStringLiteral("api/user/update/")
                                                                           + LegacyRequest::segment(m_userId)),
                            {{QStringLiteral("pw"), LegacyRequest::md5Hex(oldPw)},
                             {QStringLiteral("npw"), digest},
                             {QStringLiteral("npw_confirmation"), digest}},
                            m_token);
    // Without a reply no timer has started and the buttons are still enabled, so the user can try
    // again at once.
    if (!reply) {
        showMessage(tr("The network request error."));
        return;
    }
    // A request still out when the dialog goes is aborted with it.
    reply->setParent(this);
    // The lambda hands over the very reply it was connected to, so the handler needs neither a
    // member nor sender(). With the dialog as context, the connection ends with the dialog.
    connect(reply, &QNetworkReply::finished, this, [this, reply] { changeReplyFinished(reply); });
    // m_success is still false here, so a timeout takes the timeout branch of
    // requestReplyTimedOut. Both buttons stay disabled during the wait, which keeps a second
    // request from being started.
    m_timer->start(30000);
    m_ok->setEnabled(false);
    m_cancel->setEnabled(false);
    setCursor(Qt::BusyCursor);
}

void ChangePassword::changeReplyFinished(QNetworkReply* reply)
{
    // The wait has to end before the success branch below, which starts the same timer again for
    // the countdown.
    LegacyRequest::endWait(this, m_timer);
    m_message->setStyleSheet(QStringLiteral("color: rgb(230, 0, 0);"));
    m_message->show();
    const LegacyRequest::Answer a = LegacyRequest::read(reply);
    // On a network error the texts go from general to specific: no connection, then a body that is
    // not JSON, then the server's own message.
    if (a.networkError) {
        if (a.unreachable())
            LegacyRequest::setPlainText(m_message, tr("The network request error."));
        else if (!a.json)
            LegacyRequest::setPlainText(m_message, QObject::tr("Unknown error."));
        else
            LegacyRequest::setPlainText(m_message, a.msg);
    } else if (a.json) {
        if (a.state == QLatin1String("success")) {
            // Sends the coming timer ticks into the countdown branch of requestReplyTimedOut.
            // Without it the first tick would report a timeout after a successful change.
            m_success = true;
            LegacyRequest::setPlainText(m_title, QString::number(m_counter) + QStringLiteral(" ... Automatic jump"));
            m_timer->start(m_tickMs);
            m_message->hide();
            m_stack->setCurrentIndex(1);
        } else {
            LegacyRequest::setPlainText(m_message, a.msg);
        }
    }
    m_ok->setEnabled(true);
    m_cancel->setEnabled(true);
}

// Serves two phases: the countdown once the change has succeeded, and the request timeout before
// that. From a counter of 6, the title shows 5 after the first tick and the sixth tick reaches 0
// and closes the dialog.
void ChangePassword::requestReplyTimedOut()
{
    if (m_success) {
        --m_counter;
        LegacyRequest::setPlainText(m_title, QString::number(m_counter) + QStringLiteral(" ... Automatic jump"));
        if (m_counter <= 0) {
            m_counter = 6;
            // Stopped before waitWithEvents, so that no further tick enters this slot during the
            // pause.
            m_timer->stop();
            waitWithEvents(200);
            // The countdown ends in reject() and cancelChange in accept(), so the dialog result
            // must not be read as whether the password changed.
            reject();
        }
        return;
    }
    LegacyRequest::endWait(this, m_timer);
    CustomMsgBox::showInformationButtons(this, tr("Change"), tr("Change password timed out."), tr("OK"));
}

// Empties the fields before closing, so a dialog object that is shown again does not still hold
// the passwords.
void ChangePassword::cancelChange()
{
    m_old->clear();
    m_new->clear();
    m_confirm->clear();
    accept();
}

void ChangePassword::deleteReply()
{
    LegacyRequest::endWait(this, m_timer);
}

// The label with Modify and the edit field with OK share one row. The closing showNickname call
// hides the editing pair, so the dialog opens in its reading state.
UserInfoDialog::UserInfoDialog(const QString& userId, const QString& token, const QString& account,
                               const QString& nickname, QWidget* parent)
    : CustomDialog(parent), m_userId(userId), m_token(token), m_account(account)
{
    const double s = UnitUtil::dpiScale96();
    setWindowTitle(tr("Account"));
    setDialogSize(int(380 * s), int(200 * s));
    auto* body = new QVBoxLayout;
    auto* accountLabel = new QLabel(this);
    LegacyRequest::setPlainText(accountLabel, account);
    body->addWidget(accountLabel);
    auto* row = new QHBoxLayout;
    m_label = new QLabel(this);
    m_label->setTextFormat(Qt::PlainText);
    m_modify = new QPushButton(tr("Modify"), this);
    m_edit = new QLineEdit(this);
    m_edit->setMaxLength(100);
    m_ok = new QPushButton(tr("OK"), this);
    row->addWidget(m_label, 1);
    row->addWidget(m_modify);
    row->addWidget(m_edit, 1);
    row->addWidget(m_ok);
    body->addLayout(row);
    body->addStretch();
    setContentLayout(body);
    m_timer = new QTimer(this);
    // This timer only guards the request, so one shot is enough.
    m_timer->setSingleShot(true);
    connect(m_timer, &QTimer::timeout, this, &UserInfoDialog::requestReplyTimedOut);
    connect(m_modify, &QPushButton::clicked, this, &UserInfoDialog::modifyUserName);
    connect(m_ok, &QPushButton::clicked, this, &UserInfoDialog::okBtnClicked);
    connect(m_edit, &QLineEdit::returnPressed, this, &UserInfoDialog::okBtnClicked);
    connect(this, &CustomDialog::closeClicked, this, &UserInfoDialog::deleteReply);
    showNickname(nickname);
}

UserInfoDialog::~UserInfoDialog()
{
    LegacyRequest::dropReplies(this);
}

// Returns to the reading state. The label is also the record of the current nickname: okBtnClicked
// compares against it, and a failed request restores from it.
void UserInfoDialog::showNickname(const QString& nickname)
{
    LegacyRequest::setPlainText(m_label, nickname);
    m_edit->hide();
    m_ok->hide();
    m_label->show();
    m_modify->show();
}

void UserInfoDialog::modifyUserName()
{
    m_label->hide();
    m_modify->hide();
    m_edit->show();
    m_ok->show();
    // Filled from the label each time, so text left over from an abandoned edit does not come
    // back.
    m_edit->setText(m_label->text());
    m_edit->setFocus();
    m_edit->selectAll();
}

void UserInfoDialog::okBtnClicked()
{
    // Trimmed before the comparisons: "  Ann " over a current "Ann" counts as unchanged and just
    // closes the editor without a request.
    const QString name = m_edit->text().trimmed();
    if (name.isEmpty() || m_account.isEmpty()) {
        m_edit->setFocus();
        return;
    }
    if (name == m_label->text()) {
        showNickname(name);
        return;
    }
    // The OK button and the Enter key both lead here and stay active during a request, so a
    // repeated press is dropped until networkReplyFinished clears m_reply.
    if (m_reply)
        return;
    QNetworkReply* reply = LegacyRequest::send(
        LegacyRequest::Method::Put,
        LegacyRequest::address(JXVersion::s_cloud, QStringLiteral("api/user/") + LegacyRequest::segment(m_userId)),
        {{QStringLiteral("name"), name}, {QStringLiteral("lang"), JXVersion::langBrev().toUpper()}}, m_token);
    if (!reply) {
        CustomMsgBox::showInformation(this, tr("Modify"), tr("The network request error!"));
        return;
    }
    // The name is kept apart from the edit field, which the user can still change while the
    // request runs; success must show the name that was sent.
    m_sending = name;
    m_reply = reply;
    // A request still out when the dialog goes is aborted with it.
    reply->setParent(this);
    connect(reply, &QNetworkReply::finished, this, &UserInfoDialog::networkReplyFinished);
    m_timer->start(30000);
    setCursor(Qt::BusyCursor);
}

void UserInfoDialog::networkReplyFinished()
{
    LegacyRequest::endWait(this, m_timer);
    QNetworkReply* reply = m_reply ? m_reply.data() : qobject_cast<QNetworkReply*>(sender());
    // Clearing m_reply opens the guard in okBtnClicked again; the local pointer keeps the reply
    // for reading.
    m_reply.clear();
    const LegacyRequest::Answer a = LegacyRequest::read(reply);
    if (a.networkError) {
        QString text;
        // An empty body is taken as a network failure, a JSON body as a refusal by the server, and
        // another body as an unknown error.
        if (!a.body.isEmpty())
            text = a.json ? tr("Failed to modify the nickname.") : QObject::tr("Unknown error.");
        else
            text = tr("The network request error!");
        CustomMsgBox::showInformation(this, tr("Modify"), text);
        // The label was not touched while editing, so this brings back the old nickname.
        showNickname(m_label->text());
    } else if (a.json && a.state == QLatin1String("success")) {
        showNickname(m_sending);
        // The signed-in user's record follows when it is this user.
        if (JXCloudManager* cloud = JXCloudManager::live()) {
            // The user id is compared because a different user may be signed in by the time the
            // reply arrives.
            if (cloud->isLogin() && cloud->userInfo().userId == m_userId)
                cloud->setNickName(m_sending);
        }
    }
}

void UserInfoDialog::requestReplyTimedOut()
{
    LegacyRequest::timedOut(this, m_timer, m_reply, tr("Modify"), tr("Modify the nickname timed out."));
}

void UserInfoDialog::deleteReply()
{
    LegacyRequest::endWait(this, m_timer);
}
