/*
 * Holds the widgets for creating a team, finding and joining one, and listing its members. The
 * create dialog sends nothing: it checks the input and keeps it in members for the caller. In the
 * join dialog findTeam() and joinTeam() both hand their request to sent(), and
 * networkReplyFinished() tells the answers apart by m_kind; m_busy keeps it to one request at a
 * time. Joining needs the ids that a successful search stored. The small widgets at the end only
 * turn button and check box events into signals for their owner.
 */
#include "TeamDialogs.h"

#include <QHBoxLayout>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QNetworkReply>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "CustomCheckBox.h"
#include "CustomMsgBox.h"
#include "JXVersion.h"
#include "LegacyRequest.h"
#include "UnitUtil.h"

namespace {

const char* const kTeamBlue = "QPushButton { color: white; border: none; background: #4085e5; }"
                              "QPushButton:hover { background: #4791ff; }"
                              "QPushButton:pressed { background: #366ec2; }";

// Text as a JSON number's or string's decimal text.
QString teamIdText(const QJsonValue& v)
{
    // The cast to an integer avoids QString::number()'s six-digit form for doubles, which would
    // turn 1234567 into "1.23457e+06". A missing or null value gives an empty string, which
    // joinTeam() takes as no team found.
    return v.isDouble() ? QString::number(qint64(v.toDouble())) : v.toString();
}

} // namespace

CreateTeamDialog::CreateTeamDialog(QWidget* parent) : CustomDialog(parent)
{
    const double s = UnitUtil::dpiScale96();
    setWindowTitle(tr("Create a team"));
    setDialogSize(int(380 * s), int(320 * s));
    auto* body = new QVBoxLayout;
    m_nameEdit = new QLineEdit(this);
    m_nameEdit->setPlaceholderText(tr("Team name"));
    m_descriptionEdit = new QPlainTextEdit(this);
    m_descriptionEdit->setPlaceholderText(tr("Team description"));
    m_public = new QRadioButton(tr("Public: anyone with the team number may join"), this);
    m_private = new QRadioButton(tr("Private: members join by invitation"), this);
    // One choice is on from the start, and radio buttons with the same parent exclude each other,
    // so createTeamFinished() finds exactly one checked.
    m_public->setChecked(true);
    auto* ok = new QPushButton(tr("OK"), this);
    auto* cancel = new QPushButton(tr("Cancel"), this);
    ok->setStyleSheet(QString::fromLatin1(kTeamBlue));
    body->addWidget(m_nameEdit);
    body->addWidget(m_descriptionEdit);
    body->addWidget(m_public);
    body->addWidget(m_private);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(ok);
    buttons->addStretch();
    buttons->addWidget(cancel);
    body->addLayout(buttons);
    setContentLayout(body);
    connect(ok, &QPushButton::clicked, this, &CreateTeamDialog::createTeamFinished);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Stores the input in the members and closes with Accepted. When the description is too long the
// dialog stays open with the focus there, and m_name and m_description already hold the refused
// input, so they count only after Accepted.
void CreateTeamDialog::createTeamFinished()
{
    m_name = m_nameEdit->text().trimmed();
    m_description = m_descriptionEdit->toPlainText();
    // The limit is in bytes of the local encoding, not characters: 40 Chinese characters take 120
    // bytes in UTF-8 and are refused, while 100 ASCII letters just fit.
    if (m_description.toLocal8Bit().size() > 100) {
        m_descriptionEdit->setFocus();
        return;
    }
    // The values kept for the caller are 1 for public and 2 for private.
    if (m_public->isChecked())
        m_privacy = 1;
    else if (m_private->isChecked())
        m_privacy = 2;
    accept();
}

FindTeamJoinDialog::FindTeamJoinDialog(const QString& email, const QString& userId, const QString& token,
                                       QWidget* parent)
    : CustomDialog(parent), m_email(email), m_userId(userId), m_token(token)
{
    const double s = UnitUtil::dpiScale96();
    setWindowTitle(tr("Join a team"));
    setDialogSize(int(420 * s), int(200 * s));
    m_message = new QLabel(this);
    m_message->setTextFormat(Qt::PlainText);
    m_message->hide();

    m_number = new QLineEdit(this);
    m_number->setPlaceholderText(tr("Team number"));
    auto* search = new QPushButton(tr("Search"), this);
    search->setStyleSheet(QString::fromLatin1(kTeamBlue));
    auto* top = new QHBoxLayout;
    top->addWidget(m_number, 1);
    top->addWidget(search);

    m_stack = new QStackedWidget(this);
    auto* info = new QWidget(m_stack);
    auto* v = new QVBoxLayout(info);
    v->setContentsMargins(0, 0, 0, 0);
    m_teamArea = new QWidget(info);
    auto* t = new QVBoxLayout(m_teamArea);
    t->setContentsMargins(0, 0, 0, 0);
    // Plain text keeps markup in server-supplied names and descriptions from being rendered. Word
    // wrap also lets heightForWidth() give the height that networkReplyFinished() needs for a long
    // description.
    auto plainLabel = [this](QWidget* parent) {
        auto* l = new QLabel(parent);
        l->setTextFormat(Qt::PlainText);
        l->setWordWrap(true);
        return l;
    };
    m_name = plainLabel(m_teamArea);
    m_creator = plainLabel(m_teamArea);
    m_description = plainLabel(m_teamArea);
    m_permission = plainLabel(m_teamArea);
    m_application = new QPlainTextEdit(m_teamArea);
    m_application->setPlaceholderText(tr("A message to the team's creator"));
    m_join = new QPushButton(tr("Join"), m_teamArea);
    for (QWidget* w :
         {static_cast<QWidget*>(m_name), static_cast<QWidget*>(m_creator), static_cast<QWidget*>(m_description),
          static_cast<QWidget*>(m_permission), static_cast<QWidget*>(m_application)})
        t->addWidget(w);
    t->addWidget(m_join, 0, Qt::AlignRight);
    v->addWidget(m_teamArea);
    m_furtherArea = new QWidget(info);
    v->addWidget(m_furtherArea);
    v->addStretch();
    // Added first, so the team's details are page 0 and the result text below is page 1;
    // findTeam() and networkReplyFinished() select them by number.
    m_stack->addWidget(info);
    m_result = plainLabel(m_stack);
    m_result->setAlignment(Qt::AlignCenter);
    m_stack->addWidget(m_result);
    // Hidden until a search succeeds, which keeps the Join button out of reach while there is no
    // team to join.
    m_teamArea->hide();
    m_furtherArea->hide();

    auto* body = new QVBoxLayout;
    // Room for the message line above the number.
    body->addSpacing(int(20 * s));
    body->addLayout(top);
    body->addWidget(m_stack, 1);
    setContentLayout(body);

    m_timer = new QTimer(this);
    // This timer only limits the wait for a reply, so one timeout per request is enough.
    m_timer->setSingleShot(true);
    connect(m_timer, &QTimer::timeout, this, &FindTeamJoinDialog::requestReplyTimedOut);
    connect(search, &QPushButton::clicked, this, &FindTeamJoinDialog::findTeam);
    connect(m_number, &QLineEdit::returnPressed, this, &FindTeamJoinDialog::findTeam);
    connect(m_join, &QPushButton::clicked, this, &FindTeamJoinDialog::joinTeam);
    connect(this, &CustomDialog::closeClicked, this, &FindTeamJoinDialog::deleteReply);
}

FindTeamJoinDialog::~FindTeamJoinDialog()
{
    // Called while this class's members still exist; replies left to the base destructors would
    // outlive them.
    LegacyRequest::dropReplies(this);
}

void FindTeamJoinDialog::showMessage(const QString& text, bool red)
{
    m_message->setStyleSheet(red ? QStringLiteral("color: rgb(230, 0, 0);") : QStringLiteral("color: rgb(0, 190, 0);"));
    LegacyRequest::setPlainText(m_message, text);
    // The label is in no layout, so nothing else would fit its size to the new text.
    m_message->adjustSize();
    m_message->show();
    m_message->raise();
}

// Common end of both requests: records what was asked and starts the wait. The kind is 0 for a
// search, 1 for joining a public team and 2 for an application the creator has to confirm. With a
// null reply it shows the error and leaves m_busy unset, so the user can try again at once.
void FindTeamJoinDialog::sent(QNetworkReply* reply, int kind)
{
    m_kind = kind;
    if (!reply) {
        showMessage(tr("The network request error."), true);
        return;
    }
    m_reply = reply;
    // A request still out when the dialog goes is aborted with it.
    reply->setParent(this);
    connect(reply, &QNetworkReply::finished, this, &FindTeamJoinDialog::networkReplyFinished);
    m_timer->start(20000);
    m_busy = true;
    setCursor(Qt::BusyCursor);
}

void FindTeamJoinDialog::findTeam()
{
    // Search and the Return key both lead here, so without this test a second press during the
    // wait would send another request and overwrite m_reply and m_kind.
    if (m_busy)
        return;
    const double s = UnitUtil::dpiScale96();
    m_message->setMinimumWidth(m_number->width() + int(98 * s));
    m_message->move(m_number->mapTo(this, QPoint(0, -m_message->height())));
    m_stack->setCurrentIndex(0);
    // The ids of the last team found stay in the members, so its details and Join button are taken
    // away until a new answer has replaced them.
    m_teamArea->hide();
    m_furtherArea->hide();
    // Undoes the fixed height that an earlier, longer description may have left.
    m_description->setFixedHeight(int(17 * s));
    const QString number = m_number->text().trimmed();
    // The pattern also matches an empty string, hence the separate isEmpty() test, which picks the
    // message as well: "12a" is invalid, while spaces alone are trimmed away and count as empty.
    static const QRegularExpression digits(QStringLiteral("^[0-9]*$"));
    if (number.isEmpty() || !digits.match(number).hasMatch()) {
        showMessage(number.isEmpty() ? tr("Team number can not be empty.") : tr("Team number is invalid."), true);
        m_number->setFocus();
        return;
    }
    m_message->hide();
    // The token goes in the Authorization header, never in the address.
    QNetworkReply* reply = LegacyRequest::send(
        LegacyRequest::Method::Get,
        LegacyRequest::address(JXVersion::s_cloud,
                               QStringLiteral("api/oss/") + LegacyRequest::segment(m_userId) + QStringLiteral("/team"),
                               {{QStringLiteral("uuid"), number}}),
        {}, m_token);
    sent(reply, 0);
    // On a null reply sent() has already shown the error, which this text would cover up.
    if (reply)
        showMessage(tr("Searching for..."), false);
}

void FindTeamJoinDialog::joinTeam()
{
    // Both ids are empty until a search has succeeded, so there is nothing to join before that.
    if (m_busy || m_teamId.isEmpty() || m_creatorId.isEmpty())
        return;
    m_message->move(m_number->mapTo(this, QPoint(0, -m_message->height())));
    // The creator already belongs to the team, so no request is sent.
    if (m_userId == m_creatorId) {
        showMessage(tr("You are already in the team."), false);
        return;
    }
    const QString text = m_application->toPlainText().trimmed();
    if (text.toLocal8Bit().size() > 100) {
        showMessage(tr("No more than 200 words."), true);
        return;
    }
    m_message->hide();
    const QUrl url = LegacyRequest::address(
        JXVersion::s_cloud, QStringLiteral("api/oss/") + LegacyRequest::segment(m_userId) + QStringLiteral("/team/")
                                + LegacyRequest::segment(m_teamId) + QStringLiteral("/apply"));
    CloudRequest::Pairs form;
    // A public team is joined directly with the user's e-mail address; otherwise the text goes
    // along as an application, and an empty text is left out of the form.
    if (m_public)
        form.append({QStringLiteral("email"), m_email});
    else if (!text.isEmpty())
        form.append({QStringLiteral("msg"), text});
    // The kind carries the choice over to the answer, because networkReplyFinished() clears
    // m_public before it picks the result text.
    sent(LegacyRequest::send(LegacyRequest::Method::Post, url, form, m_token), m_public ? 1 : 2);
}

// Handles the answers to both requests. It ends the wait first, so that each early return below
// leaves the dialog ready for another try, then sorts out failures before it looks at m_kind.
void FindTeamJoinDialog::networkReplyFinished()
{
    m_busy = false;
    m_public = false;
    LegacyRequest::endWait(this, m_timer);
    // If the member has already been emptied, the reply that emitted the signal is used instead.
    QNetworkReply* reply = m_reply ? m_reply.data() : qobject_cast<QNetworkReply*>(sender());
    m_reply.clear();
    m_message->setStyleSheet(QStringLiteral("color: rgb(230, 0, 0);"));
    m_message->show();
    const LegacyRequest::Answer a = LegacyRequest::read(reply);
    const double s = UnitUtil::dpiScale96();
    if (a.networkError) {
        // A 404 or any body means that a server did answer, so the error is not put down to the
        // network. A refused connection has neither and gets the network message.
        if (a.status == 404 || !a.body.isEmpty()) {
            showMessage(QObject::tr("Unknown error."), true);
            m_number->setFocus();
        } else {
            showMessage(tr("The network request error."), true);
        }
        return;
    }
    if (!a.json) {
        showMessage(QObject::tr("Unknown error."), true);
        m_number->setFocus();
        return;
    }
    if (a.state != QLatin1String("success")) {
        showMessage(m_kind == 0 ? tr("The team does not exist!")
                                : tr("Failed to join in! You may have been in the team."),
                    true);
        return;
    }
    // A join or application ends here on the result page; the rest of the method is for a search.
    if (m_kind != 0) {
        m_message->hide();
        LegacyRequest::setPlainText(
            m_result, m_kind == 2 ? tr("The request has been sent. Please wait for the creator's confirmation.")
                                  : tr("Join the team successfully!"));
        m_stack->setCurrentIndex(1);
        m_teamArea->hide();
        return;
    }
    const QJsonObject data = a.object.value(QStringLiteral("data")).toObject();
    m_teamId = teamIdText(data.value(QStringLiteral("team_id")));
    m_creatorId = teamIdText(data.value(QStringLiteral("creator_id")));
    m_creatorEmail = data.value(QStringLiteral("creator_email")).toString();
    LegacyRequest::setPlainText(m_name, tr("Team name: ") + data.value(QStringLiteral("team_name")).toString());
    LegacyRequest::setPlainText(m_creator, tr("Team creator: ") + data.value(QStringLiteral("creator")).toString());
    // Only an explicit JSON null gives "No description"; a missing key is undefined rather than
    // null and leaves the text after the colon empty.
    const QJsonValue about = data.value(QStringLiteral("about"));
    LegacyRequest::setPlainText(m_description, QStringLiteral("Team description: ")
                                                   + (about.isNull() ? tr("No description") : about.toString()));
    const int width = int(360 * s);
    // heightForWidth() returns -1 when the label has no height that depends on its width, and then
    // the size hint is used.
    const int descriptionHeight = m_description->heightForWidth(width) > 0 ? m_description->heightForWidth(width)
                                                                           : m_description->sizeHint().height();
    m_description->setFixedHeight(descriptionHeight);
    const QString status = data.value(QStringLiteral("status")).toString();
    QString permission;
    // At a scale of 1, a description 34 pixels high makes the dialog 260 + 34 = 294 high, or 310 +
    // 34 = 344 when the message box is shown as well.
    int height = int(260 * s) + descriptionHeight;
    // PUBLIC can be joined at once, PRIVATE cannot be joined from here, and any other status, even
    // a missing one, is treated as needing the creator's confirmation.
    if (status == QLatin1String("PUBLIC")) {
        m_public = true;
        permission = tr("Public");
        m_application->hide();
        m_join->setEnabled(true);
        m_join->setStyleSheet(QString::fromLatin1(kTeamBlue));
    } else if (status == QLatin1String("PRIVATE")) {
        permission = tr("Private");
        m_application->hide();
        m_join->setEnabled(false);
        m_join->setStyleSheet(QString());
    } else {
        permission = tr("Verification");
        m_application->show();
        height = int(310 * s) + descriptionHeight;
        m_join->setEnabled(true);
        m_join->setStyleSheet(QString::fromLatin1(kTeamBlue));
    }
    // Equal minimum and maximum pin the height to the content, so a later search can make the
    // dialog shorter as well as taller.
    setDialogMinimumHeight(height);
    setDialogMaximumHeight(height);
    LegacyRequest::setPlainText(m_permission, tr("Team permission: ") + permission);
    m_message->hide();
    m_teamArea->show();
    m_application->setFocus();
}

void FindTeamJoinDialog::requestReplyTimedOut()
{
    LegacyRequest::timedOut(this, m_timer, m_reply, tr("Search team"), tr("Search timed out."));
}

void FindTeamJoinDialog::deleteReply()
{
    LegacyRequest::endWait(this, m_timer);
}

RefreshWidget::RefreshWidget(QWidget* parent) : QWidget(parent)
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* button = new QPushButton(tr("Refresh"), this);
    button->setFlat(true);
    layout->addWidget(button);
    connect(button, &QPushButton::clicked, this, &RefreshWidget::refreshSwitchCloud);
}

void RefreshWidget::refreshSwitchCloud()
{
    // Passes the inner button's click on as the widget's own signal, so an owner can connect
    // without knowing the button.
    emit clicked();
}

TeamMemberItem::TeamMemberItem(const QString& member, QWidget* parent) : QWidget(parent)
{
    // The signals carry the pressed widgets, also through queued connections.
    qRegisterMetaType<QPushButton*>();
    qRegisterMetaType<CustomCheckBox*>();
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* name = new QLabel(this);
    LegacyRequest::setPlainText(name, member);
    m_check = new CustomCheckBox(tr("Can edit"), this);
    m_check->setObjectName(QStringLiteral("checkBox"));
    m_close = new QPushButton(QStringLiteral("\u00D7"), this);
    m_close->setObjectName(QStringLiteral("closeBtn"));
    m_close->setFlat(true);
    layout->addWidget(name, 1);
    layout->addWidget(m_check);
    layout->addWidget(m_close);
    connect(m_close, &QPushButton::clicked, this, &TeamMemberItem::deleteTeamMember);
    // toggled also fires when code changes the state, so setting the box after construction emits
    // memberPermiss just as a user's click does.
    connect(m_check, &QCheckBox::toggled, this, &TeamMemberItem::modifyPermissions);
}

void TeamMemberItem::deleteTeamMember()
{
    // sender() is set only while a signal is being delivered; a direct call would emit a null
    // button.
    emit deleteItem(qobject_cast<QPushButton*>(sender()));
}

void TeamMemberItem::modifyPermissions()
{
    // The signal carries the box itself rather than its state, so the receiver reads the new state
    // from it. As above, this works only as a slot.
    emit memberPermiss(qobject_cast<CustomCheckBox*>(sender()));
}
