/*
 * Draws a check box whose text can carry a picture to its right. setPixmap measures the text,
 * wraps it if it is too wide and works out the x position that paintEvent later draws at. Restyle
 * events rebuild the style sheet.
 */
#include "CustomCheckBox.h"

#include <QPainter>

#include "JXVersion.h"
#include "ThemeStyle.h"
#include "UnitUtil.h"
#include "WidgetSkin.h"

CustomCheckBox::CustomCheckBox(QWidget* parent) : QCheckBox(parent)
{
    setFont(JXVersion::menuFont());
    // Polished once with its sheet when first shown.
    setStyleSheet(radioCheckStyleSheet(CheckStyleParams(21)));
}

CustomCheckBox::CustomCheckBox(const QString& text, QWidget* parent) : QCheckBox(text, parent)
{
    setFont(JXVersion::menuFont());
    setFixedHeight(int(24 * UnitUtil::dpiScale()));
}

void CustomCheckBox::setPixmap(const QPixmap& picture, int maxWidth, bool keepExistingBreaks)
{
    const double d = UnitUtil::dpiScale();
    const QFontMetrics metrics(font());
    m_picture = picture;
    const int textWidth = metrics.horizontalAdvance(text());
    if (!m_picture.isNull())
        setFixedWidth(int(textWidth + 80 * d));
    // Assumes the text stays on one line; a wrap below moves it to the end of the first line.
    m_pictureX = int(textWidth + 28 * d);

    const QStringList words = text().split(QLatin1Char(' '));
    if (keepExistingBreaks && text().contains(QLatin1Char('\n')))
        return;

    // Word widths add up, each with its trailing space. With a limit of 100 and words of 60, 30
    // and 40, the sums are 60, 90 and 130, so the break goes before the third. Only one break is
    // inserted.
    const double limit = maxWidth * d;
    double accumulated = 0;
    QString result;
    for (const QString& word : words) {
        QString piece = word + QLatin1Char(' ');
        accumulated += metrics.horizontalAdvance(piece);
        if (accumulated > limit && !result.contains(QLatin1Char('\n')))
            piece.prepend(QLatin1Char('\n'));
        result += piece;
    }
    if (accumulated <= limit)
        return;
    if (JXVersion::langBrev() != QLatin1String("jp")) {
        setText(result);
        setFixedHeight(int(35 * d));
        m_pictureX = int(metrics.horizontalAdvance(result.section(QLatin1Char('\n'), 0, 0)) + 28 * d);
    } else if (maxWidth > 195) {
        // For "jp" the break goes by character count, after the fifteenth, or at the end of a
        // shorter text.
        QString current = text();
        current.insert(qMin(15, current.size()), QLatin1Char('\n'));
        setText(current);
        setFixedHeight(int(35 * d));
    }
}

bool CustomCheckBox::event(QEvent* event)
{
    if (WidgetSkin::takeRestyleEvent(event, false, [this] {
            WidgetSkin::restyleWith(this, radioCheckStyleSheet(CheckStyleParams(21)));
        }))
        return true;
    return QCheckBox::event(event);
}

void CustomCheckBox::paintEvent(QPaintEvent* event)
{
    if (!m_picture.isNull()) {
        QPainter painter(this);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
        // Converts device pixels to layout units: a picture 40 pixels high at ratio 2 counts as
        // 20, so in a box 35 high it starts at y = 7.
        const int pictureHeight = int(m_picture.height() / m_picture.devicePixelRatio());
        painter.drawPixmap(m_pictureX, (height() - pictureHeight) / 2, m_picture);
    }
    QCheckBox::paintEvent(event);
}
