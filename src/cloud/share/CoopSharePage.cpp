/*
 * Builds the page and drives one link request at a time through the states Idle, Uploading,
 * Linking and Done. createLink checks the document and the service and uploads the map; the
 * client's first signal leads to coopFileCreated, which asks for the link, and its second to
 * shareLinkArrived, which shows it. A single timer limits both steps, and failures go through
 * fail, which returns the page to Idle. The handlers test m_state before they act, and m_attempt
 * tells a late reply of an abandoned request from the current one, so the state has to be set
 * before a request is sent.
 */
#include "CoopSharePage.h"

#include "AppFrame.h"
#include "CoopRequestManager.h"
#include "CustomCheckBox.h"
#include "CustomComboBox.h"
#include "CustomMsgBox.h"
#include "JXCloudManager.h"
#include "JXDocument.h"
#include "MdiView.h"
#include "OfficeStyle.h"
#include "RuningLog.h"
#include "UnitUtil.h"
#include "../../widgets/style/ThemeStyle.h"

#include <QClipboard>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QNetworkReply>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Cuts off the fraction: 10 at a scale of 1.25 gives 12, not 13.
int coopPageScaled(double v)
{
    return int(v * UnitUtil::dpiScale());
}

bool coopPageDark()
{
    return Qtitan::OfficeStyle::s_isOffice2013Dark;
}

// The share dialog's green button.
QToolButton* coopPageGreenButton(const QString& text, const QFont& base)
{
    // Made without a parent; the layout it is added to hands it to the page.
    auto* b = new QToolButton;
    QFont f = base;
    f.setPointSizeF(UnitUtil::fontSize(10.5));
    b->setFont(f);
    b->setText(text);
    // The width is measured with the font set above plus a scaled margin: a text 60 pixels wide at
    // scale 1 gives a button of 80 by 36. It is worked out once, so a text set later would not
    // resize the button.
    b->setFixedSize(QFontMetrics(f).horizontalAdvance(text) + coopPageScaled(20), coopPageScaled(36));
    b->setStyleSheet(QStringLiteral("QToolButton{background-color:#00B67F; border-radius:6px; color:#ffffff;}"
                                    "QToolButton:disabled{background-color:#9ad9c5;}"));
    b->setAutoRaise(true);
    b->setCursor(Qt::PointingHandCursor);
    return b;
}

// The theme is read at the moment of the call, so a style made here keeps its colour until it is
// set again.
QString coopPageTextStyle(int px, const char* light, const char* dark)
{
    return QStringLiteral("font-size:%1px; color:%2;").arg(px).arg(QLatin1String(coopPageDark() ? dark : light));
}

} // namespace

CoopSharePage::CoopSharePage(QWidget* mainWindow, QWidget* parent) : QWidget(parent), m_mainWindow(mainWindow)
{
    // One start gives one expiry, and starting it again while it runs begins the wait anew.
    m_wait.setSingleShot(true);
    connect(&m_wait, &QTimer::timeout, this, &CoopSharePage::waitExpired);

    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(coopPageScaled(28), 0, coopPageScaled(28), 0);
    v->setSpacing(coopPageScaled(10));

    auto* header = new QHBoxLayout;
    auto* title = new QLabel(tr("Edit Together Online"));
    title->setStyleSheet(QStringLiteral("font-size:%1px; font-weight:bold;").arg(coopPageScaled(14)));
    title->setFixedHeight(coopPageScaled(18));
    header->addWidget(title);
    header->addStretch();
    m_copiedIcon = new QLabel;
    m_copiedIcon->setPixmap(themePixmap(7, QStringLiteral("select.png")));
    m_copiedLabel = new QLabel(tr("Copied Successfully"));
    m_copiedLabel->setStyleSheet(QStringLiteral("color:#00B67F; font-size:%1px;").arg(coopPageScaled(12)));
    header->addWidget(m_copiedIcon);
    header->addWidget(m_copiedLabel);
    m_copiedIcon->hide();
    m_copiedLabel->hide();
    v->addLayout(header);

    auto* about = new QLabel(tr("A copy of this map goes to the online editor; whoever has the link can open it there."));
    about->setWordWrap(true);
    about->setStyleSheet(coopPageTextStyle(coopPageScaled(12), "#7A7A7A", "#b0b0b0"));
    v->addWidget(about);

    auto* choice = new QHBoxLayout;
    choice->setSpacing(coopPageScaled(8));
    auto* anyone = new QLabel(tr("Anyone with the link"));
    anyone->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Preferred);
    choice->addWidget(anyone);
    // The order of the two entries matters, because role() works out the service's number from the
    // index.
    m_permission = new CustomComboBox;
    m_permission->addItem(tr("Can view"));
    m_permission->addItem(tr("Can edit"));
    m_permission->setFixedHeight(coopPageScaled(30));
    m_permission->setMinimumWidth(coopPageScaled(120));
    choice->addWidget(m_permission);
    choice->addStretch();
    v->addLayout(choice);

    auto* createRow = new QHBoxLayout;
    m_passwordCheck = new CustomCheckBox(tr("Require a password"));
    m_passwordCheck->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Preferred);
    createRow->addWidget(m_passwordCheck);
    createRow->addStretch();
    m_create = coopPageGreenButton(tr("Create Link"), font());
    connect(m_create, &QToolButton::clicked, this, &CoopSharePage::createLink);
    createRow->addWidget(m_create);
    v->addLayout(createRow);

    auto* linkRow = new QHBoxLayout;
    m_linkEdit = new QLineEdit;
    m_linkEdit->setReadOnly(true);
    m_linkEdit->setFixedHeight(coopPageScaled(36));
    m_linkEdit->setPlaceholderText(tr("The link appears here"));
    // arg fills every place with the same number, so the padding goes into both %1 and the grey
    // level into all three %2. The border is thus faint white on the dark theme (255) and faint
    // black on the light one (0).
    m_linkEdit->setStyleSheet(
        QStringLiteral("QLineEdit{border:1px solid rgba(%2, %2, %2, 0.15);border-radius:4px;padding-left: %1px; "
                       "padding-right: %1px;}")
            .arg(coopPageScaled(4))
            .arg(coopPageDark() ? 255 : 0));
    linkRow->addWidget(m_linkEdit);
    m_copy = coopPageGreenButton(tr("Copy"), font());
    // Stays disabled until shareLinkArrived has a link to copy.
    m_copy->setEnabled(false);
    connect(m_copy, &QToolButton::clicked, this, &CoopSharePage::copyLink);
    linkRow->addWidget(m_copy);
    v->addLayout(linkRow);

    m_passwordLabel = new QLabel;
    m_passwordLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_passwordLabel->setStyleSheet(QStringLiteral("font-size:%1px; font-weight:bold;").arg(coopPageScaled(13)));
    m_passwordLabel->hide();
    v->addWidget(m_passwordLabel);

    m_status = new QLabel;
    m_status->setWordWrap(true);
    v->addWidget(m_status);
    v->addStretch();
    setStatus(QString(), false);
}

// Index 0 (view) gives 1 and index 1 (edit) gives 2, the same numbers that shareLinkArrived
// compares with the granted role.
int CoopSharePage::role() const
{
    return m_permission->currentIndex() + 1;
}

bool CoopSharePage::wantsPassword() const
{
    return m_passwordCheck->isChecked();
}

QString CoopSharePage::statusText() const
{
    return m_status->text();
}

// Empty without a link. With link L and password P the result is L, a line break and "Password:
// P"; without a password it is L alone.
QString CoopSharePage::copyText() const
{
    if (m_link.isEmpty())
        return QString();
    return m_password.isEmpty() ? m_link : m_link + QLatin1Char('\n') + tr("Password: %1").arg(m_password);
}

// isHidden tells whether the labels themselves were hidden, so the answer holds even while the
// page is not on screen; isVisible would be false then.
bool CoopSharePage::copiedShown() const
{
    return !m_copiedIcon->isHidden() && !m_copiedLabel->isHidden();
}

void CoopSharePage::hideCopied()
{
    m_copiedIcon->hide();
    m_copiedLabel->hide();
}

void CoopSharePage::setStatus(const QString& text, bool error)
{
    m_status->setText(text);
    m_status->setStyleSheet(error ? QStringLiteral("font-size:%1px; color:#E5484D;").arg(coopPageScaled(12))
                                  : coopPageTextStyle(coopPageScaled(12), "#7A7A7A", "#b0b0b0"));
}

// Locks the choices while a request runs, so the role and password read in coopFileCreated are
// those that stood when the button was clicked. The Copy button is left out, as it depends on the
// link.
void CoopSharePage::setBusy(bool busy)
{
    m_create->setEnabled(!busy);
    m_permission->setEnabled(!busy);
    m_passwordCheck->setEnabled(!busy);
    setCursor(busy ? Qt::BusyCursor : Qt::ArrowCursor);
}

// The early return keeps the same client from being connected twice, which would run both handlers
// twice per signal. A former client is cut off first so that its answers no longer reach this
// page; if it has been deleted, the guarded pointer is null and there is nothing to cut.
void CoopSharePage::connectClient(CoopRequestManager* client)
{
    if (m_client == client)
        return;
    if (m_client)
        disconnect(m_client, nullptr, this, nullptr);
    m_client = client;
    connect(client, &CoopRequestManager::createCoopFileSuccess, this, &CoopSharePage::coopFileCreated);
    connect(client, &CoopRequestManager::shapreLinkFinished, this, &CoopSharePage::shareLinkArrived);
}

// Runs its checks from the cheapest to the writing of the map, before anything of the earlier
// result is cleared. A failed check therefore leaves the earlier link in its field, where it can
// still be copied. A call while a request is running is ignored.
void CoopSharePage::createLink()
{
    if (m_state == State::Uploading || m_state == State::Linking)
        return;
    hideCopied();
    AppFrame* frame = m_mainWindow ? AppFrame::of(m_mainWindow) : nullptr;
    MdiView* view = frame ? frame->mdiView() : nullptr;
    JXDocument* doc = view ? view->document() : nullptr;
    if (!doc) {
        fail(tr("No open document!"));
        return;
    }
    if (!doc->password.isEmpty()) {
        fail(tr("This file is encrypted, it is recommended to remove encryption and then share or publish."));
        return;
    }
    // The key "k" is a probe: the link built from it is thrown away, and only its being empty
    // counts.
    if (CoopRequestManager::serviceBase().isEmpty() || CoopRequestManager::shareLink(QStringLiteral("k")).isEmpty()) {
        fail(tr("Editing online needs the collaboration service's addresses (\"coop_api\" and \"coopEditor\" in "
                "endpoints.xml), and they are not set up."));
        return;
    }
    if (!JXCloudManager::isSignedIn()) {
        fail(tr("Please sign in to edit online."));
        return;
    }
    // The client the canvas's call-back sends with (same parent, same token).
    CoopRequestManager* client = CoopRequestManager::instance(view, JXCloudManager::liveUser().token);
    if (!client) {
        fail(tr("Please sign in to edit online."));
        return;
    }
    connectClient(client);
    QString name = doc->fileSaveName();
    if (name.isEmpty())
        name = tr("Untitled");
    // The ending is compared without regard to case: "Plan" becomes "Plan.rmfx", while "Plan.RMFX"
    // stays as it is.
    if (!name.endsWith(QLatin1String(".rmfx"), Qt::CaseInsensitive))
        name += QStringLiteral(".rmfx");
    const QByteArray data = doc->saveToCoopData();
    if (data.isEmpty()) {
        fail(tr("The map could not be written for the online editor. Please try again."));
        return;
    }
    // From here on the request is a new one, and a reply handler that holds an older number does
    // nothing.
    ++m_attempt;
    m_link.clear();
    m_password.clear();
    m_linkEdit->clear();
    m_passwordLabel->hide();
    m_copy->setEnabled(false);
    // Must be set before createCoopFile below, because coopFileCreated drops a success signal that
    // arrives in any other state.
    m_state = State::Uploading;
    setBusy(true);
    setStatus(tr("Uploading the map..."), false);
    m_wait.start(m_waitMs);
    RuningLog::log(QStringLiteral("coop: uploading %1 bytes").arg(data.size()));
    view->createCoopFile(name, data);
}

void CoopSharePage::coopFileCreated()
{
    // The canvas's call-back sends with the same client, so the signal is taken only while this
    // page waits for an upload.
    if (m_state != State::Uploading || !m_client)
        return;
    m_state = State::Linking;
    setStatus(tr("Creating the link..."), false);
    // Restarts the timer, so the link step gets a full wait of its own: with the default of 35000
    // ms, both steps together can take up to 70 seconds.
    m_wait.start(m_waitMs);
    QNetworkReply* reply = m_client->patchShareLink(role(), wantsPassword());
    if (!reply) {
        fail(tr("The link could not be created. Please try again."));
        return;
    }
    // The client handles the reply first; a reply that gave no link ends the wait at once.
    const int attempt = m_attempt;
    // The number is captured by value. If the wait has run out and a new request has reached
    // Linking by the time this reply finishes, the numbers differ and the new request is not
    // failed by the old reply. After a good answer the state is Done, and nothing happens here.
    connect(reply, &QNetworkReply::finished, this, [this, attempt] {
        if (m_state == State::Linking && m_attempt == attempt)
            fail(tr("The link could not be created. Please check your internet connection and try again."));
    });
}

void CoopSharePage::shareLinkArrived(int grantedRole, const QString& password, const QString& link)
{
    // An answer that comes after the wait has run out finds the state Idle and is dropped, so the
    // error message on show stays true to the state.
    if (m_state != State::Linking)
        return;
    if (link.isEmpty()) {
        fail(tr("The link could not be created. Please try again."));
        return;
    }
    m_wait.stop();
    m_state = State::Done;
    setBusy(false);
    m_link = link;
    m_password = password;
    m_linkEdit->setText(link);
    // Setting the text leaves the cursor at the end; moving it to 0 shows the start of a link
    // longer than the field.
    m_linkEdit->setCursorPosition(0);
    m_copy->setEnabled(true);
    if (password.isEmpty()) {
        m_passwordLabel->hide();
    } else {
        m_passwordLabel->setText(tr("Password: %1").arg(password));
        m_passwordLabel->show();
    }
    // The text follows the role the service granted, which need not be the one chosen. Values
    // other than 1 and 2 get the neutral sentence.
    setStatus(grantedRole == 2   ? tr("Anyone with the link can edit the map online.")
                  : grantedRole == 1 ? tr("Anyone with the link can view the map online.")
                                     : tr("The link is ready."),
              false);
}

void CoopSharePage::waitExpired()
{
    if (m_state == State::Uploading || m_state == State::Linking)
        fail(tr("The collaboration service did not answer. Please check your internet connection and try again."));
}

// Stops the timer so that a later expiry cannot replace this message, and raises m_attempt so that
// a reply still under way no longer matches. It also serves the checks in createLink, where
// nothing is running yet and unlocking the controls changes nothing.
void CoopSharePage::fail(const QString& text)
{
    m_wait.stop();
    m_state = State::Idle;
    ++m_attempt;
    setBusy(false);
    setStatus(text, true);
}

// The "copied" marks stay on until hideCopied is called, which createLink does at the start of the
// next request.
void CoopSharePage::copyLink()
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard) {
        CustomMsgBox::showInformationButtons(this, tr("Ramiflow"),
                                             tr("Copy failed. Unable to open the clipboard. Please try again."), tr("OK"));
        return;
    }
    if (m_link.isEmpty())
        return;
    clipboard->setText(copyText());
    m_copiedIcon->show();
    m_copiedLabel->show();
}
