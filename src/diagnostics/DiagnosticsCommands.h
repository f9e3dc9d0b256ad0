#pragma once
// The network diagnostics window on Ctrl+F10 and the usage reports, sent
// only once the user agreed to them.
#include <QPointer>

#include "AppFrame.h"

class QShortcut;
#include "TestNetworkDialog.h"

class DiagnosticsCommands : public FrameCommands
{
    Q_OBJECT
public:
    explicit DiagnosticsCommands(AppFrame& frame) : FrameCommands(frame) {}

    // The window's Ctrl+F10 (made by makeDiagnosticsKey; null before).
    QShortcut* diagnosticsKey() const { return m_key; }
    TestNetworkDialog* openDialog() const { return m_dialog; }
    // Usage reports go only in the partner edition after its consent.
    static bool reportsAllowed();

public slots:
    // Ctrl+F10 on the window: the timer panel while brainstorming in full screen, else the diagnostics.
    void makeDiagnosticsKey();
    void ctrlF10Pressed();
    // Runs the diagnostics window modally.
    void showNetworkDiagnostics();
    // The start-up usage report of a signed-out user, when allowed; false when none went.
    bool sendUserEvent();
    // The report on the window's thread for a signed-out user, when allowed.
    bool sendUserInfo();

private:
    QPointer<QShortcut> m_key;
    QPointer<TestNetworkDialog> m_dialog;
};
