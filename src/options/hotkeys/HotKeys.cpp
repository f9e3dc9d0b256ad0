// The system-wide key that brings the window forward. The hot key itself
// belongs to the shortcut table.
#include "HotKeys.h"

#include "GCustomShortcut.h"
#include "GlobalShortcut.h"
#include "WindowForHotKeys.h"

void HotKeys::install()
{
    GCustomShortcut* table = GCustomShortcut::instance();
    m_activationHotKey = table->hotKey();
    connect(table, &GCustomShortcut::hotKeyPress, this, &HotKeys::activationPressed, Qt::UniqueConnection);
    applyActivationHotKey();
}

void HotKeys::applyActivationHotKey()
{
    if (!m_activationHotKey)
        return;
    // The loaded key of the command; a switched-off entry registers nothing.
    const ShortcutEntry* e = GCustomShortcut::instance()->entry(QStringLiteral("ActivationWindow"));
    m_activationHotKey->unsetShortcut();
    if (e && e->enabled && !e->keys.isEmpty() && !e->keys.first().isEmpty())
        m_activationHotKey->setShortcut(e->keys.first());
}

void HotKeys::activationPressed()
{
    if (WindowForHotKeys* w = frame().get<WindowForHotKeys>())
        w->hotKeyOutline();
}
