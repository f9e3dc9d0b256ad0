// Main window: the system-wide key that brings the window forward.
#include "MainWindow.h"

#include "GCustomShortcut.h"
#include "GlobalShortcut.h"

void MainWindow::installHotKeys()
{
    if (m_activationHotKey)
        return;
    m_activationHotKey = new GlobalShortcut(this);
    connect(m_activationHotKey, &GlobalShortcut::activated, this, &MainWindow::bringForward);
    applyActivationHotKey();
    connect(GCustomShortcut::instance(), &GCustomShortcut::changed, this, [this](const QString& id) {
        if (id == QLatin1String("ActivationWindow"))
            applyActivationHotKey();
    });
}

void MainWindow::applyActivationHotKey()
{
    if (!m_activationHotKey)
        return;
    // The first key of the command; an empty key text unsets the hot key.
    const QString key = GCustomShortcut::instance()->shortcutText(QStringLiteral("ActivationWindow"));
    m_activationHotKey->setShortcut(QKeySequence::fromString(key, QKeySequence::PortableText));
}
