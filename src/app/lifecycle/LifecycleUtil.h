#pragma once
// Small rules of the main window's life cycle, kept apart for testing.
#include <QByteArray>
#include <QRect>
#include <QString>

namespace LifecycleUtil {

// The last maxBytes bytes of a file (all of a shorter one); null when it
// cannot be opened.
QByteArray fileTail(const QString& path, qint64 maxBytes = 6144);
// Lower-case hexadecimal MD5 of a file; empty when it cannot be read.
QString fileMd5Hex(const QString& path);
// "MainExeHash" in folder (the configuration folder: the program's own folder
// is not writable once installed).
QString mainExeHashPath(const QString& folder);
// Writes the digest of programFile (truncating first, no line end).
bool writeMainExeHash(const QString& folder, const QString& programFile);
// True when MainExeHash holds exactly the digest of programFile.
bool programUnchanged(const QString& folder, const QString& programFile);

// Whether two times (seconds since 1970) fall on the same local calendar day.
bool sameDay(qint64 a, qint64 b);
// Rectangle stored at close: the geometry (top raised by 2*scale when the
// scale is not 1), or the empty rectangle for a maximised or full-screen
// window on a single screen.
QRect closeRect(const QRect& geometry, bool maximizedOrFullScreen, int screenCount, double scale96);
// True when logicalDpi / 96 differs from the scale taken at start.
bool resolutionChanged(double logicalDpi, double startScale);
// "Exe name:" part: after the last separator, cut before its first dot.
QString exeName(const QString& programPath);

} // namespace LifecycleUtil
