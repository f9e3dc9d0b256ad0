#pragma once
#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

// Points the configuration folder ($RAMIFLOW_CONFIG_DIR) at a fresh temporary
// folder for its lifetime; the previous value comes back afterwards.
class TestConfigDir
{
public:
    TestConfigDir();
    ~TestConfigDir();
    TestConfigDir(const TestConfigDir&) = delete;
    TestConfigDir& operator=(const TestConfigDir&) = delete;

    bool isValid() const { return m_dir.isValid(); }
    // The folder, without a trailing "/".
    QString path() const { return m_dir.path(); }
    QString filePath(const QString& name) const { return m_dir.filePath(name); }
    // Writes a file below the folder (creating sub-folders).
    bool writeFile(const QString& name, const QByteArray& data) const;
    QByteArray readFile(const QString& name) const;

private:
    QTemporaryDir m_dir;
    QByteArray m_previous;
    bool m_hadPrevious = false;
};
