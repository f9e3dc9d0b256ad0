// The update check and the rules of the update prompt: when, how and how
// often a new version is announced, and what declining a mandatory one does.
#include "UpdateCommands.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonObject>
#include <QThread>
#include <QXmlStreamReader>
#include <QWidget>

#include "CloudRequest.h"
#include "CustomLoadingDlg.h"
#include "DiagnosticsCommands.h"
#include "CustomMsgBox.h"
#include "DataFormat.h"
#include "JXConfig.h"
#include "JXDocument.h"
#include "JXVersion.h"
#include "RuningLog.h"
#include "ServiceClientCommands.h"
#include "UpgradeMsgBox.h"
#include "ViVarurirTool.h"
#include "WindowClosingForUpdate.h"

namespace {
// Prefers the document's configuration and falls back to the shared instance, so callers get a
// usable reference even before s_config is set.
JXConfig& updateConfig() { return JXDocument::s_config ? *JXDocument::s_config : JXConfig::instance(); }
} // namespace

// The first call builds the worker object, its thread and the connections; later calls reuse them
// and just emit checkUpgrade. The result arrives later through the worker's finished signal, which
// leads to popupUpgradeBox.
void UpdateCommands::checkUpdateSlot()
{
    if (!m_updateTool) {
        auto* tool = new ViVarurirTool;
        // Not a child: the end of these commands stops it before it goes.
        m_updateThread = new QThread;
        m_updateThread->setObjectName(QStringLiteral("updateThread"));
        // Works because the tool has no parent. From here on its queued slots run in the worker
        // thread and do not block the window.
        tool->moveToThread(m_updateThread);
        // The tool belongs to the worker thread, so its deletion is tied to that thread's end.
        connect(m_updateThread, &QThread::finished, tool, &QObject::deleteLater);
        connect(tool, &ViVarurirTool::finished, this, [this](bool) {
            // The flag is taken and cleared before the prompt opens. A dialog runs its own event
            // loop, and a new click made during it must be able to set the flag again.
            const bool click = m_updateClickPending;
            m_updateClickPending = false;
            // Gone at once: a check asked right after this one gets a notice of its own.
            if (QWidget* notice = m_updateWaitNotice) {
                m_updateWaitNotice = nullptr;
                notice->hide();
                notice->deleteLater();
            }
            popupUpgradeBox(click);
        }, Qt::QueuedConnection);
        connect(this, &UpdateCommands::checkUpgrade, tool, &ViVarurirTool::checkVersion, Qt::QueuedConnection);
        connect(this, &UpdateCommands::startDownloadPackage, tool, &ViVarurirTool::downloadPackage, Qt::QueuedConnection);
        connect(this, &UpdateCommands::startInstallPackage, tool, &ViVarurirTool::startInstallUpdate,
                Qt::QueuedConnection);
        // Having this object as context brings the lambda back to its thread, so the configuration
        // is not written from the worker.
        connect(tool, &ViVarurirTool::descriptionRead, this, [](const QString& path) {
            updateConfig().upgradeConfigPath = path;
        }, Qt::QueuedConnection);
        connect(tool, &ViVarurirTool::installNotSupported, this, [this] {
            CustomMsgBox::showInformation(window(), JXVersion::productName(),
                                          tr("Updates of %1 come with your system's packages: please update it "
                                             "with your package manager.")
                                              .arg(JXVersion::productName()));
        }, Qt::QueuedConnection);
        // The thread pointer is captured by value because the members are already gone when
        // destroyed is emitted. The order matters: quit ends the event loop, wait blocks until a
        // running slot has returned, and a QThread may be deleted only once it has stopped.
        connect(this, &QObject::destroyed, m_updateThread, [thread = m_updateThread] {
            thread->quit();
            thread->wait();
            delete thread;
        });
        m_updateThread->start();
        m_updateTool = tool;
    }
    emit checkUpgrade();
}

// The partner edition needs both the given consent and the option; other editions look at the
// single consent flag.
bool UpdateCommands::automaticCheckAllowed()
{
    const JXConfig& c = updateConfig();
    // Outside the partner edition ticking the option is the leave itself.
    if (!JXVersion::isKQTM())
        return c.updateCheckConsent;
    return ServiceClientCommands::consentGiven() && c.autoCheckUpgrade;
}

void UpdateCommands::automaticCheck()
{
    if (!automaticCheckAllowed()) {
        RuningLog::log(QStringLiteral("update check: no automatic check (no consent or option off)"));
        return;
    }
    // The click flag is left alone, so the result is handled as automatic unless a check by hand
    // is already waiting for it.
    checkUpdateSlot();
}

void UpdateCommands::checkForUpdate()
{
    DataFormat::data_event2("Help", "Check for Updates");
    // The run's one check is done: its result, at once. A failed check is
    // asked again.
    if (m_updateTool && m_updateTool->checkDone && !m_updateTool->checkFailed) {
        popupUpgradeBox(true);
        return;
    }
    // A second click during a running check is dropped, since the pending result will answer it.
    if (m_updateClickPending)
        return;
    m_updateClickPending = true;
    if (!m_updateWaitNotice) {
        auto* notice = new CustomLoadingDlg(window(), JXVersion::productName(), tr("Checking for updates, please wait..."));
        notice->setAttribute(Qt::WA_DeleteOnClose);
        notice->show();
        m_updateWaitNotice = notice;
    }
    checkUpdateSlot();
}

QString UpdateCommands::s_manifestPath;

// Storing the program's own version as reported makes replyUpdate stop before its manifest
// comparison from then on, until the program's version rises.
void UpdateCommands::sendInstallOpenFirst()
{
    updateConfig().reportedVersion = QString::fromLatin1(CloudRequest::kVersion);
    frame().commands<DiagnosticsCommands>()->makeDiagnosticsKey();
}

QString UpdateCommands::reminderText(const QString& version)
{
    return tr("Ramiflow new version ") + version
           + tr(" is available,<br /> would you like to update to the<br />latest version?");
}

// Gives an empty string when the file cannot be opened, has no matching element or is broken XML.
// The first start element read is the document's root, so "information" has to be the root: a root
// of that name holding a "version" child with " 1.2 " yields "1.2".
QString UpdateCommands::manifestVersion(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return QString();
    QXmlStreamReader xml(&file);
    // The first top-level "information" element, its first "version" child.
    while (xml.readNextStartElement()) {
        if (xml.name() != QLatin1String("information")) {
            xml.skipCurrentElement();
            continue;
        }
        while (xml.readNextStartElement()) {
            if (xml.name() == QLatin1String("version")) {
                const QString text = xml.readElementText(QXmlStreamReader::SkipChildElements).trimmed();
                // A file cut off inside the element sets the error state, so half a version number
                // is not returned.
                return xml.hasError() ? QString() : text;
            }
            xml.skipCurrentElement();
        }
        break;
    }
    return QString();
}

// Decides from the service's reply whether to remind. A version above the program's own prompts at
// once; otherwise the manifest on disk is compared, unless this version was already reported.
void UpdateCommands::replyUpdate(const QJsonDocument& reply)
{
    const QJsonObject top = reply.object();
    // A reply that is not a JSON object gives an empty one and ends here too.
    if (top.size() < 2)
        return;
    const QString version = top.value(QStringLiteral("version")).toString();
    const QString url = top.value(QStringLiteral("url")).toString();
    m_pendingUpdate = version + QStringLiteral("@@") + url;
    const QString own = QString::fromLatin1(CloudRequest::kVersion);
    if (JXVersion::strToVal(version) > JXVersion::strToVal(own)) {
        showUpdateReminder(version);
        return;
    }
    if (JXVersion::strToVal(updateConfig().reportedVersion) >= JXVersion::strToVal(own))
        return;
    const QString path = s_manifestPath.isEmpty()
                             ? QCoreApplication::applicationDirPath() + QStringLiteral("/rfupdate.xml")
                             : s_manifestPath;
    const QString local = manifestVersion(path);
    // With comparison values of own 5, reply 5, reported 4 and manifest 4, neither earlier return
    // applies and 5 > 4 shows the reminder.
    if (!local.isEmpty() && local != own && JXVersion::strToVal(version) > JXVersion::strToVal(local))
        showUpdateReminder(version);
}

void UpdateCommands::showUpdateReminder(const QString& version)
{
    // The one update prompt: accepting runs the user's update check.
    if (CustomMsgBox::showInformationButtons(window(), JXVersion::productName(), reminderText(version),
                                             tr("Update Now"), tr("Later"))
        == 1)
        checkForUpdate();
}

// Passes the last result through a fixed order of gates: failed check, no update, skipped version,
// option, three-day pause, then the mandatory or the optional prompt. isClick marks a check by
// hand, which gets past the gates that keep automatic prompts quiet.
void UpdateCommands::popupUpgradeBox(bool isClick)
{
    if (const WindowClosingForUpdate* w = frame().get<WindowClosingForUpdate>(); w && w->isWindowClosing())
        return;
    ViVarurirTool* tool = m_updateTool;
    if (!tool) {
        // No result exists yet; the finished handler calls this method again once there is one.
        checkUpdateSlot();
        return;
    }
    JXConfig& config = updateConfig();
    // A check that could not ask the service says so instead of "latest version".
    if (tool->checkFailed) {
        if (isClick && tool->noService)
            UpgradeMsgBox::execNoServiceNotice(window());
        else if (isClick)
            UpgradeMsgBox::execCheckFailedNotice(window(), tool->failureReason);
        // Leaves before any setting is touched, so a failed check neither resets the decline
        // counter nor forgets a skipped version. An automatic failure stays silent.
        return;
    }
    if (!tool->needUpgrade) {
        config.updateReminder = true;
        config.declinedMandatoryCount = 0;
        if (isClick)
            UpgradeMsgBox::showUpToDate(window());
        return;
    }
    if (!config.skippedVersion.isEmpty()) {
        // With 2.0 skipped, an offered 2.0 ends an automatic check here, while 2.1 goes on and
        // clears the skip.
        if (!JXVersion(tool->upgradeVersion).isNewerThan(JXVersion(config.skippedVersion))) {
            // Asked for by hand: the skipped version is still offered.
            if (!isClick || UpgradeMsgBox::askSkippedVersion(window(), tool->upgradeVersion) != 1)
                return;
        }
        config.skippedVersion.clear();
        // Needed along with clearing the skip: a reminder left switched off would still stop the
        // automatic prompt further down.
        config.updateReminder = true;
    }
    // The option rules the automatic prompts only; a check by hand always answers.
    if (!isClick && !config.autoCheckUpgrade && !tool->forceUpgrade)
        return;
    if (!isClick && !UpgradeMsgBox::s_abSkipVersion && !config.lastUpdateReminder.isEmpty()) {
        const QDateTime last = QDateTime::fromString(config.lastUpdateReminder, Qt::TextDate);
        // daysTo counts date changes, not full 24 hours: from the 10th at 23:00 to the 13th at
        // 01:00 is 3, enough to prompt. A stored date that cannot be parsed counts as 3, so it
        // cannot block prompts.
        const qint64 days = last.isValid() ? last.daysTo(UpgradeMsgBox::now()) : 3;
        RuningLog::log(QStringLiteral("------------------------- spend days %1").arg(days));
        if (days < 3)
            return;
        config.lastUpdateReminder.clear();
    }
    // Copied before a dialog opens, so the install signal carries the version that was offered
    // even if the tool's fields change meanwhile.
    const QString version = tool->upgradeVersion;
    const QString cfgPath = tool->cfgPath;
    // Mode 1 is the mandatory page, 0 the optional one with a package to download, 2 the optional
    // one without. A result of 1 means the user accepted.
    const auto page = [this, tool](int mode) {
        return UpgradeMsgBox::execPage(window(), mode, tool->whatsNewVersion, tool->whatsNewTitle,
                                       tool->whatsNewContent, tool->historyTitles, tool->historyContents,
                                       tool->featurePaths, tool->upgradeVersion);
    };
    if (tool->forceUpgrade) {
        // Nothing can be installed from here: a mandatory update only informs,
        // and declining it leaves the user working.
        if (page(1) == 1) {
            if (tool->packageSize > 0)
                emit startDownloadPackage();
            else
                emit startInstallPackage(version, cfgPath);
            return;
        }
        // Counts refusals until a check finds the program up to date, which sets the counter back
        // to 0.
        ++config.declinedMandatoryCount;
        return;
    }
    if (!config.updateReminder && !isClick)
        return;
    int result = 0;
    if (tool->packageSize > 0) {
        // Keeps a second upgrade box from opening over one already shown.
        if (UpgradeMsgBox::s_upgradeBoxShown)
            return;
        result = page(0);
        if (result == 1)
            emit startDownloadPackage();
    } else {
        result = page(2);
        if (result == 1)
            emit startInstallPackage(version, cfgPath);
    }
    // A refusal starts the three-day pause for automatic prompts. Accepting or skipping the
    // version records no date.
    if (result != 1 && !UpgradeMsgBox::s_abSkipVersion)
        config.lastUpdateReminder = UpgradeMsgBox::now().toString(Qt::TextDate);
}
