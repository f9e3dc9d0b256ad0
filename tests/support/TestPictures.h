#pragma once
#include <QDir>
#include <QString>

// Where a test puts a picture it draws: $RAMIFLOW_TEST_PICTURES/name when that
// folder is given (to look at them), else the test process's private home,
// which goes with the process.
inline QString testPicturePath(const QString& name)
{
    const QString folder = qEnvironmentVariable("RAMIFLOW_TEST_PICTURES");
    if (!folder.isEmpty() && QDir().mkpath(folder))
        return QDir(folder).filePath(name);
    return QDir::home().filePath(name);
}
