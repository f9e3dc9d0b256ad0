#pragma once
// Start of the embedded browser: its settings, the cache reset a web page may
// ask for, and the sub-process dispatch (none here: the browser's helper is a
// program of its own, so every start of this program is the main process).
#include <QString>

class JXConfig;

struct BrowserSettings
{
    bool sandboxDisabled = false;   // the sandbox stays on; only the environment may turn it off
    bool multiThreadedLoop = true;
    int logSeverity = 99;           // logging off
    QString cachePath;
    QString logFile;
    QString localesFolder;
    unsigned int backgroundColor = 0; // 0: the browser's default
};

namespace BrowserInit {

// -1: this process is not a browser sub-process.
int executeProcess();
BrowserSettings settingsFor(int skin);
// Removes the "CefCache" folder when a reset was asked for or never done;
// clears the request and sets the done flag. True when a folder was removed.
bool resetCacheIfRequested(JXConfig& config);
// Keeps the settings for the browser views created later.
void initialize(const BrowserSettings& settings);
const BrowserSettings& settings();

} // namespace BrowserInit
