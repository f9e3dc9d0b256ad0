/*
 * Builds the update dialog from a kind number and the texts to show, and runs it as a modal box
 * whose answer is reduced to 1 for upgrade or install and 0 for everything else. The kind decides
 * the wording and which buttons exist. Skipping a version is recorded in the configuration, while
 * the show and hide events keep a static flag that tells other code whether a box is on screen.
 * The notices need no dialog of their own and go through CustomMsgBox.
 */
#include "UpgradeMsgBox.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "CustomMsgBox.h"
#include "DataFormat.h"
#include "JXConfig.h"
#include "JXDocument.h"
#include "JXVersion.h"
#include "style/ThemeStyle.h"
#include "UnitUtil.h"

bool UpgradeMsgBox::s_upgradeBoxShown = false;
bool UpgradeMsgBox::s_isLaster = false;
std::function<QDateTime()> UpgradeMsgBox::s_clock;

// An empty s_clock falls back to the system time; a replacement must return a whole QDateTime,
// since its result is passed on unchanged.
QDateTime UpgradeMsgBox::now()
{
    return s_clock ? s_clock() : QDateTime::currentDateTime();
}

UpgradeMsgBox::UpgradeMsgBox(int kind, const QString& version, const QString& title, const QString& content)
    : CustomDialog(nullptr)
    , m_kind(kind)
    , m_version(version)
{
    setObjectName(QStringLiteral("UpgradeMsgBox"));
    const double s = UnitUtil::dpiScale96();
    setWindowTitle(tr("%1 Update").arg(JXVersion::productName()));
    // The two flags are independent. Kind 2 gives mandatory false and downloaded true, so the user
    // sees "Skip this version", "Remind me later" and "Install Now"; kind 1 gives the reverse, so
    // "This update is required." appears with only "Later" and "Upgrade Now".
    const bool mandatory = kind == 1 || kind == 3;
    const bool downloaded = kind == 2 || kind == 3;

    auto* body = new QVBoxLayout;
    body->setSpacing(int(10 * s));
    auto* headline = new QLabel(version.isEmpty() ? tr("A new version is available.")
                                                  : tr("A new version %1 is available.").arg(version),
                                this);
    headline->setObjectName(QStringLiteral("upgradeHeadline"));
    QFont bold = headline->font();
    bold.setBold(true);
    headline->setFont(bold);
    body->addWidget(headline);
    if (!title.isEmpty())
        body->addWidget(new QLabel(title, this));
    if (!content.isEmpty()) {
        auto* text = new QLabel(content, this);
        text->setWordWrap(true);
        // Plain text keeps QLabel from detecting markup in the content, so tags would appear as
        // written.
        text->setTextFormat(Qt::PlainText);
        body->addWidget(text);
    }
    if (mandatory)
        body->addWidget(new QLabel(tr("This update is required."), this));
    body->addStretch();

    auto* row = new QHBoxLayout;
    row->addStretch();
    // A mandatory update can be put off but not skipped, so skipVersion() can't be reached for
    // kinds 1 and 3.
    if (!mandatory) {
        auto* skip = new QPushButton(tr("Skip this version"), this);
        skip->setStyleSheet(pushButtonStyleSheet(0));
        connect(skip, &QPushButton::clicked, this, &UpgradeMsgBox::skipVersion);
        row->addWidget(skip);
    }
    auto* later = new QPushButton(mandatory ? tr("Later") : tr("Remind me later"), this);
    later->setStyleSheet(pushButtonStyleSheet(0));
    connect(later, &QPushButton::clicked, this, [this] { done(0); });
    row->addWidget(later);
    auto* go = new QPushButton(downloaded ? tr("Install Now") : tr("Upgrade Now"), this);
    go->setStyleSheet(pushButtonStyleSheet(1));
    connect(go, &QPushButton::clicked, this, [this] { done(1); });
    row->addWidget(go);
    body->addLayout(row);
    setContentLayout(body);
    resizeDialog(int(460 * s), int(260 * s));
}

// Ends with the same result as the "later" button, so a caller of execUpdateBox() gets 0 for both
// and can tell a skip only from the configuration.
void UpgradeMsgBox::skipVersion()
{
    // The document's configuration is used when one is set, otherwise the shared instance.
    JXConfig& config = JXDocument::s_config ? *JXDocument::s_config : JXConfig::instance();
    config.updateReminder = false;
    config.skippedVersion = m_version;
    DataFormat::data_eventShence("S_ClickSkipVersion");
    done(0);
}

// The flag follows the window's visibility, not the life of the object: done() hides the dialog,
// which clears the flag through hideEvent().
void UpgradeMsgBox::showEvent(QShowEvent* event)
{
    s_upgradeBoxShown = true;
    CustomDialog::showEvent(event);
}

void UpgradeMsgBox::hideEvent(QHideEvent* event)
{
    s_upgradeBoxShown = false;
    CustomDialog::hideEvent(event);
}

int UpgradeMsgBox::execUpdateBox(QWidget* parent, int kind, const QString& text1, const QString& text2,
                                 const QString& text3, bool& flag1, bool& flag2, bool& flag3)
{
    Q_UNUSED(flag1)
    Q_UNUSED(flag2)
    Q_UNUSED(flag3)
    UpgradeMsgBox box(kind, text1, text2, text3);
    // No parent, but modal for the window that asked.
    if (parent)
        box.setWindowModality(Qt::ApplicationModal);
    // The box lives on the stack, so exec() must return before it goes. Closing it with Escape
    // gives 0, as "later" does.
    return box.exec() == 1 ? 1 : 0;
}

int UpgradeMsgBox::execLatestVersionNotice(QWidget* parent)
{
    return CustomMsgBox::showInformation(parent, JXVersion::productName(), tr("You are running the latest version."));
}

int UpgradeMsgBox::execAutoDownloadNotice(QWidget* parent)
{
    return CustomMsgBox::showInformation(parent, JXVersion::productName(),
                                         tr("The latest version has started to download automatically. After the "
                                            "download is complete, follow the instructions to install it."));
}

int UpgradeMsgBox::execUpgradeAdvice(QWidget* parent)
{
    // Any result other than 1 counts as declining, so callers can test for 1 just as with
    // execUpdateBox().
    const int r = CustomMsgBox::showQuestionButtons(
        parent, JXVersion::productName(),
        tr("To ensure the normal use of %1, it is recommended that you upgrade to the latest version.")
            .arg(JXVersion::productName()),
        tr("Upgrade Now"), tr("Maybe next time"), QString(), 1);
    return r == 1 ? 1 : 0;
}

int UpgradeMsgBox::execNoServiceNotice(QWidget* parent)
{
    return CustomMsgBox::showInformation(parent, JXVersion::productName(),
                                         tr("No update service is set up, so %1 cannot check for updates. New "
                                            "versions come with your system's packages.")
                                             .arg(JXVersion::productName()));
}

int UpgradeMsgBox::execCheckFailedNotice(QWidget* parent)
{
    return CustomMsgBox::showInformation(parent, JXVersion::productName(),
                                         tr("Could not reach the update service. Please check the network and try "
                                            "again."));
}
