/*
 * Makes a private temporary folder under a random name and deletes it on destruction. An empty
 * path marks an object without a folder.
 */
#include "JXTemporaryDir.h"

#include "JXFilePathManager.h"

#include <QDir>
#include <QFile>

#include <sys/stat.h>

JXTemporaryDir::JXTemporaryDir()
{
    const QString base = QDir::tempPath() + QStringLiteral("/ramif_temp_");
    for (int attempt = 0; attempt < 16; ++attempt) {
        const QString path = base + JXFilePathManager::fileRandName();
        // mkdir fails on an existing name, so another's folder is never adopted; only that failure
        // is worth a new name.
        if (::mkdir(QFile::encodeName(path).constData(), 0700) == 0) {
            m_path = path;
            return;
        }
        if (errno != EEXIST)
            return;
    }
}

JXTemporaryDir::~JXTemporaryDir()
{
    if (m_autoRemove)
        remove();
}

QString JXTemporaryDir::filePath(const QString& name) const
{
    if (m_path.isEmpty())
        return QString();
    return m_path + QLatin1Char('/') + name;
}

bool JXTemporaryDir::remove()
{
    // Needed because QDir("") means the current folder.
    if (m_path.isEmpty())
        return true;
    const bool ok = QDir(m_path).removeRecursively();
    if (ok)
        m_path.clear();
    return ok;
}
