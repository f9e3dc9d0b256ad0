#pragma once
#include <QString>

// A private (0700) folder under QDir::tempPath() named "ramif_temp_<random>",
// removed with its contents when the object ends.
class JXTemporaryDir
{
public:
    JXTemporaryDir();
    ~JXTemporaryDir();
    JXTemporaryDir(const JXTemporaryDir&) = delete;
    JXTemporaryDir& operator=(const JXTemporaryDir&) = delete;

    bool isValid() const { return !m_path.isEmpty(); }
    QString path() const { return m_path; }
    QString filePath(const QString& name) const;
    void setAutoRemove(bool on) { m_autoRemove = on; }
    bool remove();

private:
    QString m_path;
    bool m_autoRemove = true;
};
