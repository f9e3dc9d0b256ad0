/*
 * Prepares the paths and background colour for the embedded browser, keeps one set of settings for
 * later readers and clears the browser cache on request. No browser is started here.
 */
#include "BrowserInit.h"

#include <QDir>

#include "JXConfig.h"
#include "JXFilePathManager.h"

namespace BrowserInit {

namespace {
BrowserSettings g_settings;
}

int executeProcess()
{
    return -1;
}

BrowserSettings settingsFor(int skin)
{
    BrowserSettings s;
    s.cachePath = JXFilePathManager::configPath(QStringLiteral("CefCache"));
    s.logFile = JXFilePathManager::configPath(QStringLiteral("CefLog.log"));
    s.localesFolder = JXFilePathManager::configPath(QStringLiteral("CefLocales"));
    // Only skin 2 sets a background, an opaque dark grey; other skins keep the default.
    if (skin == 2)
        s.backgroundColor = 0xFF353738u;
    return s;
}

bool resetCacheIfRequested(JXConfig& config)
{
    // The cache is also cleared once without a request, as long as browserCacheWasReset is still
    // false.
    if (!config.browserCacheReset && config.browserCacheWasReset)
        return false;
    bool removed = false;
    const QString folder = JXFilePathManager::configPath(QStringLiteral("CefCache"));
    QDir dir(folder);
    // The removal is recursive, so the folder name is checked again before anything is deleted.
    if (dir.exists() && folder.contains(QLatin1String("CefCache"), Qt::CaseSensitive))
        removed = dir.removeRecursively();
    // Both flags change even if the removal failed, so it is not tried again until the next
    // request.
    config.browserCacheReset = false;
    config.browserCacheWasReset = true;
    return removed;
}

void initialize(const BrowserSettings& settings)
{
    g_settings = settings;
}

const BrowserSettings& settings()
{
    return g_settings;
}

} // namespace BrowserInit
