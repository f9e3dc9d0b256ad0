/*
 * Construction saves the old RAMIFLOW_CONFIG_DIR and puts a temporary folder in its place, and
 * destruction undoes that; both reset JXFilePathManager after changing the variable. The file
 * helpers work relative to that folder.
 */
#include "TestConfigDir.h"

#include "JXFilePathManager.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

TestConfigDir::TestConfigDir()
    : m_dir(QDir::tempPath() + QStringLiteral("/rf_test_config_XXXXXX"))
{
    // Secrets stay in the folder's file, never in the user's keyring.
    if (!qEnvironmentVariableIsSet("RAMIFLOW_SECRETS"))
        qputenv("RAMIFLOW_SECRETS", "file");
    // Kept apart from the value, so that a variable set to nothing is told from one not set.
    m_hadPrevious = qEnvironmentVariableIsSet("RAMIFLOW_CONFIG_DIR");
    m_previous = qgetenv("RAMIFLOW_CONFIG_DIR");
    qputenv("RAMIFLOW_CONFIG_DIR", QFile::encodeName(m_dir.path()));
    JXFilePathManager::reset();
}

TestConfigDir::~TestConfigDir()
{
    if (m_hadPrevious)
        qputenv("RAMIFLOW_CONFIG_DIR", m_previous);
    else
        qunsetenv("RAMIFLOW_CONFIG_DIR");
    JXFilePathManager::reset();
}

bool TestConfigDir::writeFile(const QString& name, const QByteArray& data) const
{
    const QString path = m_dir.filePath(name);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    // A short write counts as failure too.
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(data) == data.size();
}

QByteArray TestConfigDir::readFile(const QString& name) const
{
    QFile file(m_dir.filePath(name));
    // A file that cannot be opened reads the same as an empty one.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
