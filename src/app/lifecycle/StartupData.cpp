#include "StartupData.h"

#include <QDateTime>
#include <QMutex>
#include <mutex>

#include "Analytics.h"
#include "DataFormat.h"
#include "JXConfig.h"
#include "JXDocument.h"
#include "JXMarkSheet.h"
#include "JXRecentFileManager.h"
#include "ThemeManager.h"

namespace StartupData {

namespace {

std::once_flag g_config, g_recent, g_marks, g_themes, g_formats;
// Guards loads after the first (a close empties the mark sheet, a test
// resets the configuration): the first load of each list is once-only,
// later ones run on the caller's thread under this lock.
QMutex g_reload;

} // namespace

void loadConfig()
{
    std::call_once(g_config, [] {
        if (!JXConfig::s_isLoaded)
            config().load(QStringLiteral("settings.xml"));
    });
}

void loadRecentFiles()
{
    loadConfig();
    auto load = [] {
        JXRecentFileManager& recent = config().recentFileManager();
        recent.setMaxCount(config().recentFileCount);
        if (!recent.isLoaded())
            recent.load();
    };
    std::call_once(g_recent, load);
    QMutexLocker lock(&g_reload);
    load();
}

void loadMarks()
{
    auto load = [] {
        if (!JXMarkSheet::s_isLoaded)
            JXMarkSheet::getInstance().load(QStringLiteral("marksheet.xml"));
    };
    std::call_once(g_marks, load);
    QMutexLocker lock(&g_reload);
    load();
}

void loadThemes()
{
    std::call_once(g_themes, [] {
        ThemeManager* manager = JXDocument::s_themeManager ? JXDocument::s_themeManager : &ThemeManager::instance();
        if (!ThemeManager::s_isLoaded)
            manager->load();
    });
}

void initFormats()
{
    std::call_once(g_formats, [] {
        if (!DataFormat::s_isLoaded)
            DataFormat::init();
    });
}

void waitForLoads()
{
    loadConfig();
    loadRecentFiles();
    initFormats();
    loadMarks();
    loadThemes();
}

} // namespace StartupData

bool InitDataThread::s_lookUpAddress = true;

InitDataThread::InitDataThread(QObject* parent) : QThread(parent)
{
    connect(this, &QThread::finished, this, &QObject::deleteLater);
}

void InitDataThread::run()
{
    JXConfig::s_startSoftTime = QDateTime::currentSecsSinceEpoch();
    StartupData::loadConfig();
    StartupData::loadRecentFiles();
    StartupData::initFormats();
    Analytics::initAnalytics(s_lookUpAddress);
    // The crash handler is installed by main before this thread starts.
    StartupData::loadMarks();
    StartupData::loadThemes();
}
