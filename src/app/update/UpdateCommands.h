#pragma once
// The update check and the update prompt.
#include <QPointer>
#include <QString>

#include "AppFrame.h"

class QThread;
class ViVarurirTool;

class UpdateCommands : public FrameCommands
{
    Q_OBJECT
public:
    explicit UpdateCommands(AppFrame& frame) : FrameCommands(frame) {}

    ViVarurirTool* updateTool() const { return m_updateTool; }
    // Tests hand in a finished tool (kept, not owned).
    void setUpdateTool(ViVarurirTool* tool) { m_updateTool = tool; }

public slots:
    void popupUpgradeBox(bool isClick = false);
    void checkUpdateSlot();
    // The user's check: a waiting notice, then the prompt as for a click.
    void checkForUpdate();

signals:
    void startDownloadPackage();
    void startInstallPackage(QString upgradeVersion, QString cfgPath);

private:
    ViVarurirTool* m_updateTool = nullptr;
    QThread* m_updateThread = nullptr;
    bool m_updateClickPending = false;
    QPointer<QWidget> m_updateWaitNotice;
};
