/*
 * Holds the settings of one watermark as a plain copyable value, where kind decides whether text
 * or a picture is meant. A default object has kind 0, so it stands for no watermark until that is
 * changed.
 */
#pragma once
#include "JXColor.h"
#include <QByteArray>
#include <QPixmap>
#include <QRectF>
#include <QString>

class QPainter;

// Document watermark (value type).
class JXWatermark
{
public:
    int kind = 0;             // 0 none, 1 text, 2 picture
    QString text;
    QString fontFamily;
    int scale = 100;          // %
    int fontSize = -1;        // -1 auto
    int alpha = 128;          // 0-255
    JXColor color;
    qint16 diagonal = 1;
    QPixmap picture;
    QByteArray pictureBytes;  // original file bytes (kept for saving)
    QString pictureSuffix;

    JXWatermark();
    bool setImage(const QString& path);
    void setImageBytes(const QByteArray& bytes, const QString& suffix);
    void assign(const JXWatermark& o) { *this = o; }
    void draw(QPainter* p, const QTransform* t, unsigned flags, const QRectF& target) const;
    bool operator==(const JXWatermark& o) const;
    bool operator!=(const JXWatermark& o) const { return !(*this == o); }
};
