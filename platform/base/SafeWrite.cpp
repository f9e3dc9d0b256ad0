/*
 * Replaces the content of a file through a temporary file and removes temporary files of processes
 * that have ended. writeFile follows a link, sweeps the target's folder, then writes, sets the
 * mode, syncs, closes and renames in that order. temporaryPath puts the process id into the name
 * and removeDead reads it back, so both depend on the same name form.
 */
#include "SafeWrite.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace SafeWrite {

namespace {

const char kSuffix[] = ".saving";

bool fail(QString* error, const QString& why)
{
    if (error)
        *error = why;
    return false;
}

QString systemError()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

} // namespace

// For "/d/a.rmfx" and process 123 this gives "/d/.a.rmfx.123.saving".
QString temporaryPath(const QString& path, qint64 pid)
{
    const QFileInfo info(path);
    return info.absolutePath() + QStringLiteral("/.") + info.fileName() + QLatin1Char('.') + QString::number(pid)
           + QLatin1String(kSuffix);
}

namespace {

// Removes the named temporary files ".<file>.<pid>.saving" whose writer no longer runs.
void removeDead(const QDir& dir, const QStringList& names)
{
    const int suffix = int(sizeof(kSuffix) - 1);
    for (const QString& name : names) {
        // The search starts just before the suffix. In ".a.rmfx.123.saving" (18 characters) it
        // starts at 10 and finds the dot at 7, so the id is the 3 characters from 8.
        const int dot = name.lastIndexOf(QLatin1Char('.'), name.size() - suffix - 1);
        if (dot < 2)
            continue;   // no file name before the process id
        bool ok = false;
        const qint64 pid = name.mid(dot + 1, name.size() - suffix - dot - 1).toLongLong(&ok);
        if (!ok || pid <= 0 || pid == qint64(::getpid()))
            continue;
        // Signal 0 only tests whether the process exists. A process of another user gives EPERM,
        // not ESRCH, and its file stays.
        if (::kill(pid_t(pid), 0) == -1 && errno == ESRCH)
            QFile::remove(dir.filePath(name));
    }
}

} // namespace

void removeLeftovers(const QString& path)
{
    const QFileInfo info(path);
    const QString prefix = QStringLiteral(".") + info.fileName() + QLatin1Char('.');
    const QDir dir(info.absolutePath());
    QStringList names = dir.entryList({prefix + QStringLiteral("*") + QLatin1String(kSuffix)},
                                      QDir::Files | QDir::Hidden | QDir::System);
    // ".a.rmfx.b.<pid>.saving" belongs to "a.rmfx.b", not to "a.rmfx"
    names.erase(std::remove_if(names.begin(), names.end(),
                               [&](const QString& n) {
                                   // The dot before the process id must be the one that ends the
                                   // prefix. For "a.rmfx" the prefix has 8 characters:
                                   // ".a.rmfx.123.saving" gives 7 + 1 and stays,
                                   // ".a.rmfx.b.123.saving" gives 9 + 1 and is taken off the list.
                                   return n.lastIndexOf(QLatin1Char('.'), n.size() - int(sizeof(kSuffix))) + 1
                                          != prefix.size();
                               }),
                names.end());
    removeDead(dir, names);
}

void removeFolderLeftovers(const QString& folder)
{
    const QDir dir(folder);
    removeDead(dir, dir.entryList({QStringLiteral(".*") + QLatin1String(kSuffix)},
                                  QDir::Files | QDir::Hidden | QDir::System));
}

bool writeFile(const QString& path, const QByteArray& bytes, QString* error)
{
    if (path.isEmpty())
        return fail(error, QStringLiteral("no file name"));
    // A link is followed: the file it points to is replaced, the link stays.
    const QFileInfo info(path);
    const QString target = info.isSymLink() ? info.symLinkTarget() : info.absoluteFilePath();
    removeFolderLeftovers(QFileInfo(target).absolutePath());
    const QByteArray tempName = QFile::encodeName(temporaryPath(target, ::getpid()));
    const QByteArray targetName = QFile::encodeName(target);

    // The new file keeps the permissions of the one it replaces.
    struct stat st;
    const bool existed = ::stat(targetName.constData(), &st) == 0;
    // When a file is replaced, the temporary one stays private to its owner until fchmod copies
    // the old mode. A new file gets 0666 less the umask.
    const int fd = ::open(tempName.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, existed ? 0600 : 0666);
    if (fd < 0)
        return fail(error, systemError());
    auto abandon = [&](const QString& why) {
        ::close(fd);
        ::unlink(tempName.constData());
        return fail(error, why);
    };
    const char* data = bytes.constData();
    qint64 left = bytes.size();
    // write may take only part of the data, so the loop goes on from where it stopped. Empty input
    // skips it and leaves an empty file.
    while (left > 0) {
        const ssize_t n = ::write(fd, data, size_t(left));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return abandon(systemError());
        }
        data += n;
        left -= n;
    }
    // Done before the rename, so the target never appears with the temporary mode. The mask strips
    // the file type bits.
    if (existed && ::fchmod(fd, st.st_mode & 07777) != 0)
        return abandon(systemError());
    // The data has to be on disk before the rename; otherwise a crash could leave the new name
    // with incomplete content.
    if (::fsync(fd) != 0)
        return abandon(systemError());
    // Does not use abandon, which would close the descriptor a second time.
    if (::close(fd) != 0) {
        ::unlink(tempName.constData());
        return fail(error, systemError());
    }
    if (::rename(tempName.constData(), targetName.constData()) != 0) {
        // Taken before unlink, which may change errno.
        const QString why = systemError();
        ::unlink(tempName.constData());
        return fail(error, why);
    }
    return true;
}

} // namespace SafeWrite
