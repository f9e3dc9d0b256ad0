/*
 * Declares a character table whose look is set through slots and whose result leaves through one
 * signal. Callers can read the current key at any time with selectedKey, but characterSelected
 * comes only from a double click on an assigned character.
 */
#pragma once
#include <QFont>
#include <QWidget>

// Grid of the characters of one font, 16 per row, starting at the space character.
class CharacterWidget : public QWidget
{
    Q_OBJECT
public:
    explicit CharacterWidget(QWidget* parent = nullptr);

    QSize sizeHint() const override;

    int selectedKey() const { return m_selectedKey; }
    int squareSize() const { return m_squareSize; }
    int columns() const { return m_columns; }
    QFont displayFont() const { return m_displayFont; }
    QColor glyphColor() const { return m_glyphColor; }
    // Row 2, column 1 gives 32 + 32 + 1 = 65, the letter A.
    static int keyAt(int row, int column) { return 32 + 16 * row + column; }
    static bool isAssigned(int key);

    void setColors(const QColor& background, const QColor& grid, const QColor& glyph,
                   const QColor& selection);

signals:
    void characterSelected(int key);

public slots:
    void updateSymbolColor(const QColor& color);
    void updateSymbolFont(const QFont& font);
    void updateSize(const QString& fontSize);
    void updateStyle(const QString& fontStyle);
    void updateFontMerging(bool enable);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    int keyAtPoint(const QPoint& pos) const;
    void calculateSquareSize();

    QFont m_displayFont;
    QColor m_backgroundColor = Qt::white;
    QColor m_gridColor = Qt::gray;
    QColor m_glyphColor = Qt::black;
    QColor m_selectionColor = QColor(190, 220, 255);
    // keyAt has 16 written into it, so another value here would make painted cells and clicked
    // keys disagree.
    int m_columns = 16;
    // Matches no cell, since keys start at 32, so nothing is highlighted at first.
    int m_selectedKey = -1;
    // Has no default here; the constructor sets it from the screen scale.
    int m_squareSize;
};
