#pragma once
// Builds the parts of a .pptx package: slides of a title, bullet text and
// pictures, the slide master, layout and theme.
#include "Ooxml.h"

#include <QImage>
#include <QString>
#include <QVector>

class PPTXDeck
{
public:
    explicit PPTXDeck(const QString& folder);

    struct Line
    {
        QString text;
        int level = 0;        // bullet indentation
        QString link;         // outside address, "" for none
        bool plain = false;   // no bullet
    };
    // One slide: title, optional lines, optional picture (PNG/JPEG bytes).
    bool addSlide(const QString& title, const QVector<Line>& lines, const QByteArray& picture = QByteArray(),
                  const QString& suffix = QStringLiteral("png"));
    int slideCount() const { return m_slides; }
    bool finish();
    QString error() const { return m_pkg.error(); }

    static const qint64 kWidth = 12192000;
    static const qint64 kHeight = 6858000;

private:
    Ooxml::Package m_pkg;
    int m_slides = 0;
    int m_pictures = 0;
    QMap<QString, bool> m_suffixes;
};
