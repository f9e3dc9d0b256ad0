// settings.xml: loaded (a damaged file is moved aside) and written back.
#include "FuzzSupport.h"

#include "JXConfig.h"
#include "JXFilePathManager.h"
#include "RuningLog.h"

#include <QFile>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const QString name = QStringLiteral("fuzz-settings.xml");
    const QString path = JXFilePathManager::configPath(name);
    if (!Fuzz::writeFile(path, Fuzz::bytes(data, size)))
        return 0;
    {
        // The inner scope ends config before the files are removed.
        JXConfig config;
        if (config.load(name))
            config.save(QStringLiteral("fuzz-saved.xml"));
    }
    QFile::remove(path);
    // Both the damaged copy and the log go as well, so leftovers of one input do not pile up or
    // reach the next.
    QFile::remove(path + QStringLiteral(".bad"));
    QFile::remove(RuningLog::logFilePath());
    return 0;
}
