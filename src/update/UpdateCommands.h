#pragma once
// The update check and the update prompt.
#include <QPointer>
#include <QJsonDocument>
#include <QString>

#include "AppFrame.h"
#include "UpdateForCanvas.h"
#include "UpdateForFileMenu.h"

class QThread;
class ViVarurirTool;

class UpdateCommands : public FrameCommands, public UpdateForCanvas, public UpdateForFileMenu
{
    Q_OBJECT
public:
    using Provided = Provides<UpdateForCanvas, UpdateForFileMenu>;
    explicit UpdateCommands(AppFrame& frame) : FrameCommands(frame) {}

    ViVarurirTool* updateTool() const { return m_updateTool; }
    // Tests hand in a finished tool (kept, not owned).
    void setUpdateTool(ViVarurirTool* tool) { m_updateTool = tool; }

public slots:
    void popupUpgradeBox(bool isClick = false);
    // Asks the service; an answered check is the run's one, a failed one is asked again.
    void checkUpdateSlot();
    // The background check: only with the user's consent and the option on.
    void automaticCheck();
    // The user's check: a waiting notice, then the prompt as for a click.
    void checkForUpdate() override;
    // The start-up step after the first show: the reported version becomes
    // this build's and Ctrl+F10 opens the network diagnostics.
    void sendInstallOpenFirst();
    // An update notice {"version", "url"}: the pending text, and a reminder
    // when the version is newer than this build (or than the local manifest
    // while the reported version is older than this build).
    void replyUpdate(const QJsonDocument& reply);

public:
    // Whether a check may run without the user asking for it.
    static bool automaticCheckAllowed();
    // The version and address of a newer version ("version@@url"); "" when none.
    QString pendingUpdate() const { return m_pendingUpdate; }
    void clearPendingUpdate() { m_pendingUpdate.clear(); }
    // The local update manifest (the application folder's "rfupdate.xml" when empty).
    static QString s_manifestPath;
    // The manifest's version text; empty when it cannot be read.
    static QString manifestVersion(const QString& path);
    static QString reminderText(const QString& version);

signals:
    void checkUpgrade();
    void startDownloadPackage();
    void startInstallPackage(QString upgradeVersion, QString cfgPath);

private:
    ViVarurirTool* m_updateTool = nullptr;
    QThread* m_updateThread = nullptr;
    bool m_updateClickPending = false;
    QPointer<QWidget> m_updateWaitNotice;
    QString m_pendingUpdate;
    void showUpdateReminder(const QString& version);
};
