#pragma once
#include <QBuffer>
#include <QColor>
#include <QDir>
#include <QImage>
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

// The PNG bytes of a picture of that size in one colour.
inline QByteArray pngBytes(const QSize& size, const QColor& fill, QImage::Format format = QImage::Format_RGB32)
{
    QImage img(size, format);
    img.fill(fill);
    QByteArray bytes;
    QBuffer b(&bytes);
    b.open(QIODevice::WriteOnly);
    img.save(&b, "PNG");
    return bytes;
}
