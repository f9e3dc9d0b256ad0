/*
 * Helpers for start and close of the main window: reading a file's end, comparing the program with
 * a stored digest, and small rules on dates, geometry, scale and names. writeMainExeHash and
 * programUnchanged form a pair that shares the file named by mainExeHashPath. The functions keep
 * no state between calls.
 */
#include "LifecycleUtil.h"

#include <QCryptographicHash>
#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cmath>

namespace LifecycleUtil {

QByteArray fileTail(const QString& path, qint64 maxBytes)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    // Example: of 10000 bytes with the default limit, reading starts at 3856.
    if (file.size() > maxBytes)
        file.seek(file.size() - maxBytes);
    QByteArray data = file.read(maxBytes);
    // Null is reserved for a file that could not be opened, so an empty file must give an empty,
    // non-null array.
    if (data.isNull())
        data = QByteArray("");
    return data;
}

QString fileMd5Hex(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    QCryptographicHash hash(QCryptographicHash::Md5);
    if (!hash.addData(&file))
        return QString();
    return QString::fromLatin1(hash.result().toHex());
}

QString mainExeHashPath(const QString& folder)
{
    return QDir(folder).filePath(QStringLiteral("MainExeHash"));
}

bool writeMainExeHash(const QString& folder, const QString& programFile)
{
    const QString digest = fileMd5Hex(programFile);
    if (digest.isEmpty())
        return false;
    const QString path = mainExeHashPath(folder);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    file.write(digest.toLatin1());
    return file.commit();
}

bool programUnchanged(const QString& folder, const QString& programFile)
{
    QFile program(programFile);
    if (!program.open(QIODevice::ReadOnly))
        return false;
    program.close();
    QFile stored(mainExeHashPath(folder));
    if (!stored.open(QIODevice::ReadOnly))
        return false;
    const QString text = QString::fromLatin1(stored.readAll());
    // Without the empty check, an empty stored file would match the empty digest of a program that
    // cannot be read.
    return !text.isEmpty() && text == fileMd5Hex(programFile);
}

bool sameDay(qint64 a, qint64 b)
{
    return QDateTime::fromSecsSinceEpoch(a).date() == QDateTime::fromSecsSinceEpoch(b).date();
}

QRect closeRect(const QRect& geometry, bool maximizedOrFullScreen, int screenCount, double scale96)
{
    if (maximizedOrFullScreen && screenCount <= 1)
        return QRect(0, 0, 0, 0);
    QRect r = geometry;
    // setTop keeps the bottom edge, so the rectangle grows: at scale 1.5 a top of 100 becomes 97
    // and the height gains 3.
    if (scale96 != 1.0)
        r.setTop(r.top() - int(2 * scale96));
    return r;
}

bool resolutionChanged(double logicalDpi, double startScale)
{
    // The tolerance absorbs rounding in the division.
    return std::abs(logicalDpi / 96.0 - startScale) > 1e-9;
}

QString exeName(const QString& programPath)
{
    QString name = programPath;
    name.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // Without a separator lastIndexOf gives -1, so the whole name is kept.
    name = name.mid(name.lastIndexOf(QLatin1Char('/')) + 1);
    const int dot = name.indexOf(QLatin1Char('.'));
    return dot >= 0 ? name.left(dot) : name;
}

} // namespace LifecycleUtil
