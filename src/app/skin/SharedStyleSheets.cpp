/*
 * Keeps one set of style sheet texts for the current skin, attaches sheets to widgets and paints
 * the round avatar pictures. The texts are plain globals that stay empty until
 * buildSharedStyleSheets has run, so it must come before a widget reads them. Rebuilding does not
 * touch widgets already styled; they need the new text set again, for instance through
 * setSkinSheet. The avatar functions share no state with the sheets.
 */
#include "SharedStyleSheets.h"

#include <QApplication>
#include <QPainter>
#include <QPainterPath>
#include <QSet>
#include <QWidget>

#include "JXVersion.h"
#include "SkinStyleSheets.h"
#include "UnitUtil.h"

QString comboBoxQss;
QString spinBoxQss;
QString doubleSpinBoxQss;
QString labelQss;
QString lineEditQss;
QString vScrollBarQss;
QString hScrollBarQss;

void buildSharedStyleSheets(bool light)
{
    if (uiFontFamily.isEmpty())
        uiFontFamily = JXVersion::menuFont().family();
    const bool dark = !light;
    comboBoxQss = skinComboBoxStyleSheet(dark);
    spinBoxQss = skinSpinBoxStyleSheet(dark);
    doubleSpinBoxQss = skinDoubleSpinBoxStyleSheet(dark);
    labelQss = skinLabelStyleSheet(dark);
    lineEditQss = skinLineEditStyleSheet(dark);
    vScrollBarQss = verticalScrollBarSheet(dark);
    hScrollBarQss = horizontalScrollBarSheet(dark);
}

void setSkinSheet(QWidget* widget, const QString& sheet)
{
    if (!widget)
        return;
    // Set before the early return, so a repeated call still replaces the sheet while the palette
    // connection is made once per widget.
    widget->setStyleSheet(sheet);
    static QSet<const QWidget*> following;
    if (following.contains(widget) || !qApp)
        return;
    following.insert(widget);
    // Frees the address for reuse: a later widget allocated at the same place would otherwise
    // count as connected and miss palette changes.
    QObject::connect(widget, &QObject::destroyed, [widget] { following.remove(widget); });
    // Reads the sheet back from the widget instead of capturing it, so the latest one is
    // reapplied. The widget as context ends the connection with its life.
    QObject::connect(qApp, &QGuiApplication::paletteChanged, widget,
                     [widget] { widget->setStyleSheet(widget->styleSheet()); });
}

QString avatarInitial(const QString& nickName)
{
    return nickName.isEmpty() ? QStringLiteral("M") : nickName.left(1);
}

QPixmap avatarInitialPixmap(int radius, const QString& nickName, const QString& fontFamily)
{
    const double s = UnitUtil::dpiScale();
    const int d = 2 * radius;
    QPixmap pix(d, d);
    pix.fill(Qt::transparent);
    QPainter p(&pix);
    p.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    p.setPen(Qt::NoPen);
    QPainterPath outer;
    outer.addRoundedRect(QRectF(0, 0, d, d), radius, radius);
    p.fillPath(outer, QColor(175, 158, 131));
    QPainterPath inner;
    // Qt limits a corner radius to half the side, so this stays a circle: radius 20 with s = 1
    // gives a 38 wide square and an effective radius of 19.
    inner.addRoundedRect(QRectF(s, s, d - 2 * s, d - 2 * s), radius, radius);
    p.fillPath(inner, QColor(255, 248, 229));
    QFont font(fontFamily);
    font.setPointSize(9);
    font.setWeight(63);
    p.setFont(font);
    p.setPen(QColor(122, 89, 35));
    p.drawText(QRectF(4 * s, 4 * s, d - 8 * s, d - 8 * s), Qt::AlignCenter, avatarInitial(nickName));
    return pix;
}

QPixmap pictureAvatarPixmap(const QPixmap& picture, int radius)
{
    if (picture.isNull())
        return picture;
    const double s = UnitUtil::dpiScale();
    const int d = 2 * radius;
    // Stretches a picture that is not square to d by d instead of cropping it.
    QPixmap scaled = picture.scaled(d, d, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    scaled.setDevicePixelRatio(UnitUtil::s_pixelRatio);
    QPixmap pix(d, d);
    pix.fill(Qt::transparent);
    QPainter p(&pix);
    p.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    QPainterPath outer;
    outer.addRoundedRect(QRectF(0, 0, d, d), radius, radius);
    p.fillPath(outer, QColor(137, 215, 187));
    const QRectF innerRect(s, s, d - 2 * s, d - 2 * s);
    QPainterPath inner;
    inner.addRoundedRect(innerRect, radius, radius);
    p.setClipPath(inner);
    // The source rectangle counts the pixmap's own pixels, so the whole picture is shrunk into the
    // ring whatever its device pixel ratio.
    p.drawPixmap(innerRect, scaled, QRectF(QPointF(0, 0), QSizeF(scaled.size())));
    return pix;
}
