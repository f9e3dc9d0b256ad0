/*
 * Declares a label that paints itself in one of two skin colours and handles hovering and clicks
 * in its event overrides.
 */
#pragma once
#include <QColor>
#include <QFont>
#include <QLabel>

// Hyperlink-looking label that reports a left click.
class LinkLabel : public QLabel
{
    Q_OBJECT
public:
    explicit LinkLabel(QWidget* parent = nullptr);
    explicit LinkLabel(const QString& text, QWidget* parent = nullptr);

    void setHoverEffect(bool on) { m_hoverEffect = on; }
    bool hoverEffect() const { return m_hoverEffect; }
    void setColors(const QColor& light, const QColor& dark);
    QColor currentTextColor() const;

    // Gates both the hover look and the released signal.
    bool m_clickable = true;
    bool m_underlineOnHover = true;

signals:
    void released();

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    // When false, entering changes neither font nor cursor, but clicks are still reported.
    bool m_hoverEffect = true;
    QColor m_lightColor = Qt::black;
    QColor m_darkColor = Qt::white;
    // Applied once in the constructor; the hover underline goes to the widget's font, not to this
    // copy.
    QFont m_font;
};
