/*
 * Chooses what a Ctrl+F10 press opens and sends two kinds of account report behind one gate. The
 * shortcut exists only after makeDiagnosticsKey has run. Both send methods need a cloud manager
 * and reportsAllowed, and return false without them.
 */
#include "DiagnosticsCommands.h"

#include <QShortcut>

#include "JXCloudManager.h"
#include "JXConfig.h"
#include "JXVersion.h"
#include "MdiView.h"
#include "TestNetworkDialog.h"

bool DiagnosticsCommands::reportsAllowed()
{
    return JXVersion::isKQTM() && !JXConfig::instance().termsConsentPending;
}

void DiagnosticsCommands::makeDiagnosticsKey()
{
    if (m_key)
        return;
    m_key = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_F10), window());
    m_key->setContext(Qt::WindowShortcut);
    connect(m_key, &QShortcut::activated, this, &DiagnosticsCommands::ctrlF10Pressed);
}

void DiagnosticsCommands::ctrlF10Pressed()
{
    MdiView* view = frame().mdiView();
    if (view && view->isViewFullScreen() && !view->isOnlyFullScreen()) {
        view->displayTimer();
        return;
    }
    showNetworkDiagnostics();
}

void DiagnosticsCommands::showNetworkDiagnostics()
{
    // exec runs its own event loop, so a second call can arrive while the dialog is open. m_dialog
    // turns it away and, being a QPointer, clears itself on delete.
    if (m_dialog)
        return;
    auto* dialog = new TestNetworkDialog(window());
    m_dialog = dialog;
    dialog->exec();
    delete dialog;
}

bool DiagnosticsCommands::sendUserEvent()
{
    JXCloudManager* cloud = JXCloudManager::of(&frame());
    if (!cloud || !reportsAllowed())
        return false;
    return cloud->sendThreadUserInfo();
}

bool DiagnosticsCommands::sendUserInfo()
{
    JXCloudManager* cloud = JXCloudManager::of(&frame());
    bool sent = false;
    if (cloud && reportsAllowed() && !cloud->isLogin())
        sent = cloud->sendUserInfo();
    // The cursor is reset even when nothing was sent.
    window()->unsetCursor();
    return sent;
}
