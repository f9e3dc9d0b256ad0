/*
 * Draws a table of 16 by 16 characters and lets the user pick one with the mouse. A character is
 * known by its code, the key: painting turns cells into keys with keyAt, and the mouse handlers
 * turn a position into a key with keyAtPoint. Both sides share m_squareSize, so the slots that
 * change it do so before adjustSize, which reads it through sizeHint.
 */
#include "CharacterWidget.h"

#include "UnitUtil.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QPaintEvent>

CharacterWidget::CharacterWidget(QWidget* parent)
    : QWidget(parent)
    , m_squareSize(int(32 * UnitUtil::dpiScale96()))
{
}

bool CharacterWidget::isAssigned(int key)
{
    // The range is tested first, since a negative key cast to uint would become a huge code.
    return key >= 0 && key <= 0x10FFFF && QChar::category(uint(key)) != QChar::Other_NotAssigned;
}

void CharacterWidget::setColors(const QColor& background, const QColor& grid, const QColor& glyph,
                                const QColor& selection)
{
    m_backgroundColor = background;
    m_gridColor = grid;
    m_glyphColor = glyph;
    m_selectionColor = selection;
    update();
}

QSize CharacterWidget::sizeHint() const
{
    return QSize(m_columns * m_squareSize, int(449 * UnitUtil::dpiScale96()));
}

void CharacterWidget::calculateSquareSize()
{
    // Three x-heights, but not below the scaled minimum: at scale 1 an x-height of 14 gives 42,
    // and one of 10 gives 32 rather than 30.
    m_squareSize = qMax(int(32 * UnitUtil::dpiScale96()), QFontMetrics(m_displayFont).xHeight() * 3);
}

void CharacterWidget::updateSymbolColor(const QColor& color)
{
    m_glyphColor = color;
    update();
}

void CharacterWidget::updateSymbolFont(const QFont& font)
{
    // Only the family is taken over; point size and style strategy stay as they were.
    m_displayFont.setFamily(font.family());
    m_squareSize = int(32 * UnitUtil::dpiScale96());
    adjustSize();
    update();
}

void CharacterWidget::updateSize(const QString& fontSize)
{
    // Text that is no number becomes 0, which QFont rejects with a warning, keeping the old size.
    m_displayFont.setPointSize(fontSize.toInt());
    calculateSquareSize();
    adjustSize();
    update();
}

void CharacterWidget::updateStyle(const QString& fontStyle)
{
    // The font database returns a fresh font, which would lose the choice made in
    // updateFontMerging, so the strategy is carried across.
    const QFont::StyleStrategy oldStrategy = m_displayFont.styleStrategy();
    m_displayFont = QFontDatabase().font(m_displayFont.family(), fontStyle, m_displayFont.pointSize());
    m_displayFont.setStyleStrategy(oldStrategy);
    calculateSquareSize();
    adjustSize();
    update();
}

void CharacterWidget::updateFontMerging(bool enable)
{
    m_displayFont.setStyleStrategy(enable ? QFont::PreferDefault : QFont::NoFontMerging);
    adjustSize();
    update();
}

int CharacterWidget::keyAtPoint(const QPoint& pos) const
{
    // With cells of 32 pixels, the point (70, 40) is column 2 of row 1, so 2 + 1 * 16 + 32 = 50,
    // the digit 2.
    return (pos.x() / m_squareSize) + (pos.y() / m_squareSize) * m_columns + 32;
}

void CharacterWidget::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    m_selectedKey = keyAtPoint(event->pos());
    if (isAssigned(m_selectedKey))
        update();
}

void CharacterWidget::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mouseDoubleClickEvent(event);
        return;
    }
    m_selectedKey = keyAtPoint(event->pos());
    if (isAssigned(m_selectedKey))
        emit characterSelected(m_selectedKey);
    update();
}

void CharacterWidget::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    const QRect exposed = event->rect();
    painter.fillRect(exposed, m_backgroundColor);
    m_displayFont.setPointSize(18);
    painter.setFont(m_displayFont);

    const int size = m_squareSize;
    const int beginRow = exposed.top() / size;
    // Only exposed cells are drawn. With cells of 32, an exposed strip from y 64 to 127 covers
    // rows 2 and 3; row 15 is the last, so the highest key is 287.
    const int endRow = qMin(exposed.bottom() / size, 15);
    const int beginColumn = exposed.left() / size;
    const int endColumn = qMin(exposed.right() / size, m_columns - 1);

    painter.setPen(QPen(m_gridColor));
    for (int row = qMax(0, beginRow - 2); row <= endRow; ++row) {
        for (int column = beginColumn; column <= endColumn; ++column)
            painter.drawRect(column * size, row * size, size, size);
    }

    const QFontMetrics metrics(m_displayFont);
    painter.setPen(QPen(m_glyphColor));
    for (int row = beginRow; row <= endRow; ++row) {
        for (int column = beginColumn; column <= endColumn; ++column) {
            const int key = keyAt(row, column);
            const QRect cell(column * size, row * size, size, size);
            // Keeps a wide or tall glyph from spilling into the neighbouring cells.
            painter.setClipRect(cell);
            if (key == m_selectedKey)
                painter.fillRect(cell.x() + 1, cell.y() + 1, size, size, m_selectionColor);
            if (!QChar::isNonCharacter(uint(key))) {
                const QString text = QString(QChar(key));
                // Centres the glyph: in a cell of 32, an advance of 10 starts it at 16 - 5 = 11.
                painter.drawText(column * size + size / 2 - metrics.horizontalAdvance(text) / 2,
                                 row * size + 4 + metrics.ascent(), text);
            }
        }
    }
    painter.setClipping(false);
    // The last column's right grid line falls on pixel 16 * size, so the width must exceed that
    // product.
    setMaximumWidth(m_columns * size + 2);
    setMinimumHeight(int(449 * UnitUtil::dpiScale96()));
}
